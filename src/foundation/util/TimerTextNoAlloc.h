#pragma once
// A timer label for texts that change every frame: whole seconds as "m:ss" in one label and the
// milliseconds (no leading zeros) in another, both from the shared look-up texts.

#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/ITextLabel.h"

namespace zarvo {

class TimerTextNoAlloc : public ZarvoBehaviour {
public:
    // Non-owning; either may be null (then that part is not shown).
    void SetLabels(ITextLabel* text, ITextLabel* msText) {
        _text = text;
        _msText = msText;
    }

    // 12.345 s shows "0:12" and "345"; 3.007 s shows "0:03" and "7".
    void SetTime(float time);

private:
    ITextLabel* _text = nullptr;
    ITextLabel* _msText = nullptr;
};

}  // namespace zarvo
