/*
 * A pop-up that its OK button closes, and the registration that lets a layout create it by name.
 * The component is added at once, but its animator and button are filled in by a deferred step.
 */
#include "ui/lobby/MenuTutorialPopups.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Selectable.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/lobby/AnimationEvents.h"

namespace skyrend::ui {

void FreeItemPopup::Initialize() {
    OtherMenu::Initialize();
    // A zero token means no listener, so a repeated Initialize does not add a second one.
    if (_okButton != nullptr && _okClick == 0) _okClick = _okButton->onClick.Add([this] { Close(); });
    if (_animator != nullptr) _animator->SetBool(ShowParam, true);
}

void FreeItemPopup::OnDestroy() {
    if (_okButton != nullptr && engine::IsAlive(_okButton) && _okClick != 0)
        _okButton->onClick.Remove(_okClick);
    _okClick = 0;
    OtherMenu::OnDestroy();
}

void RegisterMenuTutorialComponents(UiComponentRegistry& registry) {
    registry.Register("FreeItemPopup",
                      [](engine::GameObject& object, const nlohmann::json& fields, UiBuildContext& context) {
                          auto& popup = object.AddComponent<FreeItemPopup>();
                          // The fields are captured by copy because this runs after the factory
                          // has returned; the context is only referenced and must still exist
                          // then.
                          context.Defer([&popup, &context, fields] {
                              popup._animator = context.ComponentField<TriggerAnimator>(fields, "Animator");
                              popup._okButton = context.ComponentField<engine::ui::Button>(fields, "Ok");
                          });
                      });
}

}  // namespace skyrend::ui
