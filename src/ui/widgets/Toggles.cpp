/*
 * Runs tabs from pointer input to panel and animation state. A toggle turns its button's events
 * into animator triggers and passes a press on to its group, which selects that toggle, deselects
 * the others and reports the index. Selecting from code goes through Select or SetToggle and
 * raises no event, so an owner can answer TogglePressed with a selection without causing another
 * report. Gamepad stepping only computes an index and reports it.
 */
#include "ui/widgets/Toggles.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

void ZarvoToggle::Awake() {
    ZarvoBehaviour::Awake();
    if (ButtonRef == nullptr) {
        LogError("Button reference not set! GameObject: {0}", GetGameObject().GetName());
        return;
    }
    _pressed = ButtonRef->ButtonPressed.Add([this](PressedButton&) { TabButtonPressed.Invoke(*this); });
    _enter = ButtonRef->PointerEnter.Add([this] {
        // Mobile platforms get no highlight when a pointer enters.
        if (!engine::Platform::IsMobile()) Trigger("Highlighted");
    });
    _exit = ButtonRef->PointerExit.Add([this] {
        Trigger("Normal");
        // Withdraws a highlight still waiting in the animator, which could otherwise play after
        // the pointer has left.
        if (AnimatorRef != nullptr) AnimatorRef->ResetTrigger("Highlighted");
    });
    _down = ButtonRef->PointerDown.Add([this] { Trigger("Pressed"); });
}

void ZarvoToggle::OnDestroy() {
    if (ButtonRef != nullptr && engine::IsAlive(ButtonRef)) {
        ButtonRef->ButtonPressed.Remove(_pressed);
        ButtonRef->PointerEnter.Remove(_enter);
        ButtonRef->PointerExit.Remove(_exit);
        ButtonRef->PointerDown.Remove(_down);
    }
    ZarvoBehaviour::OnDestroy();
}

void ZarvoToggle::Trigger(const char* name) {
    if (AnimatorRef != nullptr) AnimatorRef->SetTrigger(name);
}

void ZarvoToggle::Flag(const char* name, bool value) {
    if (AnimatorRef != nullptr) AnimatorRef->SetBool(name, value);
}

void ZarvoToggle::Select() {
    _isSelected = true;
    // The selected state and the panel change even while the toggle is inactive; only the animator
    // flag waits on it being active and enabled.
    if (IsActiveAndEnabled()) Flag("Selected", true);
    if (Panel != nullptr) Panel->SetActive(true);
}

void ZarvoToggle::Deselect() {
    if (IsActiveAndEnabled()) Flag("Selected", false);
    _isSelected = false;
    // Deselecting makes the button respond to the pointer again, in case it was told to ignore it
    // while selected.
    if (ButtonRef != nullptr) ButtonRef->IgnorePointer = false;
    if (Panel != nullptr) Panel->SetActive(false);
}

void ZarvoToggle::SetSelected(bool selected) {
    if (selected)
        Select();
    else
        Deselect();
}

void ZarvoToggle::SetPressed() {
    Trigger("Pressed");
}
void ZarvoToggle::SetLockedState(bool enableLock) {
    Flag("Locked", enableLock);
}
void ZarvoToggle::SetDefaultState() {
    Trigger("Normal");
}

void ZarvoToggleGroup::Awake() {
    ZarvoBehaviour::Awake();
    // Only the index is taken over; no toggle is selected or panel shown until SetToggle or Select
    // is called.
    _toggleIndex = StartIndex;
    for (ZarvoToggle* toggle : Toggles) {
        if (toggle != nullptr) toggle->TabButtonPressed.Add([this](ZarvoToggle& t) { OnTogglePressed(t); });
    }
}

void ZarvoToggleGroup::OnTogglePressed(ZarvoToggle& toggle) {
    const auto found = std::find(Toggles.begin(), Toggles.end(), &toggle);
    SetToggle(found == Toggles.end() ? -1 : static_cast<int>(found - Toggles.begin()));
    // Sent after the selection, so listeners find the toggles already switched.
    TogglePressed.Invoke(_toggleIndex);
}

void ZarvoToggleGroup::SetToggle(int index) {
    if (index < 0 || index >= static_cast<int>(Toggles.size())) {
        LogError("Index is out of range: " + std::to_string(index));
        return;
    }
    _toggleIndex = index;
    for (std::size_t i = 0; i < Toggles.size(); ++i) {
        if (Toggles[i] == nullptr) continue;
        if (static_cast<int>(i) == index)
            Toggles[i]->Select();
        else
            Toggles[i]->Deselect();
    }
}

// An index of -1 means no tab and clears the selection; other values go on to SetToggle.
void ZarvoToggleGroup::Select(int index) {
    if (index == -1) {
        DeselectAll();
        return;
    }
    _toggleIndex = index;
    SetToggle(index);
}

void ZarvoToggleGroup::DeselectAll() {
    _toggleIndex = -1;
    for (ZarvoToggle* toggle : Toggles) {
        if (toggle != nullptr) toggle->Deselect();
    }
}

// Steps from the current tab in the given direction, wrapping at the ends, and skips toggles that
// are null or not active. With 4 toggles, index 0 and direction -1 it tries 3, then 2, then 1. If
// none qualifies the current index is returned; with an empty list the loop never runs, so there
// is no modulo by zero.
int ZarvoToggleGroup::GetActiveToggle(int direction) const {
    const int n = static_cast<int>(Toggles.size());
    for (int k = 1; k < n; ++k) {
        // In C++ the remainder of a negative number is not positive, so n is added again before
        // the last modulo to keep the candidate within 0 to n - 1.
        const int candidate = (((_toggleIndex + direction * k + n) % n) + n) % n;
        const ZarvoToggle* toggle = Toggles[static_cast<std::size_t>(candidate)];
        if (toggle != nullptr && toggle->IsActiveAndEnabled()) return candidate;
    }
    return _toggleIndex;
}

void ZarvoToggleGroup::TickCycling() {
    const engine::InputSystem* input = Input;
    // The fallback is looked up on each call and not stored, so a change of the UI's input takes
    // effect at once.
    if (input == nullptr) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        input = ui != nullptr ? ui->Input() : nullptr;
    }
    const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
    if (pad == nullptr) return;
    // The current index is reported even when there is no other tab to step to.
    if (pad->WasPressedThisFrame(engine::GamepadButton::LeftShoulder))
        TogglePressed.Invoke(GetActiveToggle(-1));
    if (pad->WasPressedThisFrame(engine::GamepadButton::RightShoulder))
        TogglePressed.Invoke(GetActiveToggle(1));
}

}  // namespace skyrend::ui
