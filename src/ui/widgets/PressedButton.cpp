/*
 * Each pointer handler first runs the engine button's own handling, then raises the typed event,
 * so listeners act after the button has updated itself.
 */
#include "ui/widgets/PressedButton.h"

#include "engine/GameObject.h"

namespace skyrend::ui {

using engine::ui::InputButton;

void PressedButton::Display(bool show) {
    GetGameObject().SetActive(show);
}

void PressedButton::OnPointerDown(engine::ui::PointerEventData& e) {
    if (IgnorePointer) return;
    Button::OnPointerDown(e);
    PointerDown.Invoke();
    if (!IsInteractable() || e.button != InputButton::Left) return;
    // Left presses on an interactable button count in every mode, and nothing here resets the
    // count. It rises before the event, so a listener to the first press already reads TapCount()
    // as 1.
    const int count = _currentTapCount++;
    if (Type == ButtonType::MultiTap || (Type == ButtonType::Single && count == 0))
        ButtonPressed.Invoke(*this);
}

void PressedButton::OnPointerUp(engine::ui::PointerEventData& e) {
    if (IgnorePointer) return;
    Button::OnPointerUp(e);
    PointerUp.Invoke();
}

void PressedButton::OnPointerClick(engine::ui::PointerEventData& e) {
    if (IgnorePointer) return;
    Button::OnPointerClick(e);
    if (IsInteractable() && e.button == InputButton::Left && Type == ButtonType::OnRelease)
        ButtonPressed.Invoke(*this);
}

void PressedButton::OnPointerEnter(engine::ui::PointerEventData& e) {
    if (IgnorePointer) return;
    Button::OnPointerEnter(e);
    PointerEnter.Invoke();
}

// Exit ignores IgnorePointer so that a button made deaf while hovered can still drop its hover
// state.
void PressedButton::OnPointerExit(engine::ui::PointerEventData& e) {
    Button::OnPointerExit(e);
    PointerExit.Invoke();
}

void PressedButton::OnDeselect(engine::ui::BaseEventData& e) {
    Button::OnDeselect(e);
    Deselected.Invoke();
}

}  // namespace skyrend::ui
