/*
 * Runs the free item pop-up's OK button and "Show" flag, and ties its fields to the layout
 * component.
 */
#include "ui/tutorial/MenuTutorialPopups.h"

#include "engine/ui/Selectable.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/endround/EndRoundComponents.h"

namespace skyrend::ui {

void FreeItemPopup::Initialize() {
    OtherMenu::Initialize();
    // The token test keeps a repeated Initialize from adding a second listener.
    if (_okButton != nullptr && _okClick == 0) _okClick = _okButton->onClick.Add([this] { Close(); });
    if (_animator != nullptr) _animator->SetBool(ShowParam, true);
}

void FreeItemPopup::OnDestroy() {
    // The button may be destroyed before the pop-up, hence the IsAlive test.
    if (_okButton != nullptr && engine::IsAlive(_okButton) && _okClick != 0)
        _okButton->onClick.Remove(_okClick);
    _okClick = 0;
    OtherMenu::OnDestroy();
}

void RegisterMenuTutorialComponents(UiComponentRegistry& registry) {
    registry.Declare<FreeItemPopup>("FreeItemPopup", [](LayoutOf<FreeItemPopup>& t) {
        AnimatorField(t, "Animator", &FreeItemPopup::_animator);
        t.Field("Ok", &FreeItemPopup::_okButton).Required();
    });
}

}  // namespace skyrend::ui
