/*
 * Ties a button's look, click event and sound together. Awake subscribes to the click and
 * OnDestroy removes that subscription; a press only reports, while Select and Deselect change the
 * look when called from outside.
 */
#include "ui/widgets/SelectionList.h"

#include "app/audio/AudioService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace skyrend::ui {

void SelectionButton::Awake() {
    ZarvoBehaviour::Awake();
    if (ButtonRef == nullptr) {
        LogError("Button reference not set! GameObject: {0}", GetGameObject().GetName());
        return;
    }
    _click = ButtonRef->onClick.Add([this] { OnButtonPressed(); });
}

void SelectionButton::OnDestroy() {
    // The button can be destroyed before this component, so it is checked for life before it is
    // touched.
    if (ButtonRef != nullptr && engine::IsAlive(ButtonRef)) ButtonRef->onClick.Remove(_click);
    ZarvoBehaviour::OnDestroy();
}

void SelectionButton::Select() {
    if (ImageRef != nullptr) ImageRef->sprite = Highlight;
    if (TextRef != nullptr) TextRef->color = SelectedTextColor;
    _selected = true;
}

void SelectionButton::Deselect() {
    if (ImageRef != nullptr) ImageRef->sprite = Disable;
    if (TextRef != nullptr) TextRef->color = DeselectedTextColor;
    _selected = false;
}

void SelectionButton::OnButtonPressed() {
    // Listeners run before the sound, so a list has already restyled its buttons when the sound
    // starts.
    ButtonPressed.Invoke(*this);
    if (AudioService && PressSound != nullptr) AudioService->Play(PressSound, nullptr, false);
}

}  // namespace skyrend::ui
