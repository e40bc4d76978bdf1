#pragma once
// The pop-ups the menu tutorials open: FreeItemPopup, the free daily item's notice (its OK button closes
// it; its animator's bool "Show" is set while it is up). RegisterMenuTutorialComponents declares its
// layout component "FreeItemPopup".

#include "engine/Event.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine::ui {
class Button;
}

namespace skyrend::ui {

class UiAnimator;
class UiComponentRegistry;

class FreeItemPopup final : public OtherMenu {
public:
    static constexpr const char* Layout = "FreeItemPopup";
    static constexpr const char* ShowParam = "Show";

    // Designer data; either may be unset.
    UiAnimator* _animator = nullptr;
    engine::ui::Button* _okButton = nullptr;

    void Initialize() override;

protected:
    void OnDestroy() override;

private:
    engine::EventToken _okClick = 0;
};

void RegisterMenuTutorialComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
