/*
 * Splits one time in seconds over two labels, each updated independently.
 */
#include "foundation/util/TimerTextNoAlloc.h"

#include "foundation/util/LUTUtility.h"
#include "foundation/util/MathUtility.h"

namespace zarvo {

void TimerTextNoAlloc::SetTime(float time) {
    if (_text != nullptr) {
        _text->SetText(LUTUtility::GetMinuteAndSecondsString(MathUtility::TruncateToInt(time)));
    }
    if (_msText != nullptr) {
        // The remainder drops the whole seconds: 12345 % 1000 leaves 345.
        _msText->SetText(LUTUtility::GetIntStringFromLUT(MathUtility::TruncateToInt(time * 1000.0f) % 1000));
    }
}

}  // namespace zarvo
