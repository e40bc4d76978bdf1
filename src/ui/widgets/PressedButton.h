#pragma once
// The push button of every menu and HUD control: the engine's button with typed events. The press
// mode decides when ButtonPressed fires (Single: the first primary pointer-down of the button's life;
// MultiTap: every primary pointer-down; OnRelease: every primary click). IgnorePointer makes it deaf to
// pointer down, up, enter and click, while exit and deselection still pass. A keyboard or gamepad submit
// runs only the engine button's own click event, never ButtonPressed.

#include <functional>

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace skyrend::ui {

enum class ButtonType { Single = 0, MultiTap = 1, OnRelease = 2 };

// The kit's small callback types, with which views announce their presses onwards.
using UIPressedButtonHandler = std::function<void()>;
using GenericHandler = std::function<void()>;
using VisibilityChangedEvent = std::function<void()>;
using ButtonClickedEvent = std::function<void()>;
template <class T>
using UIElementHandler = std::function<void(T& element)>;

class PressedButton : public engine::ui::Button {
public:
    engine::Event<> PointerDown;
    engine::Event<> PointerUp;
    engine::Event<PressedButton&> ButtonPressed;
    engine::Event<> Deselected;
    engine::Event<> PointerEnter;
    engine::Event<> PointerExit;

    ButtonType Type = ButtonType::MultiTap;
    bool IgnorePointer = false;

    int TapCount() const { return _currentTapCount; }
    // Raises ButtonPressed at once, whatever the interactable flag, the mode and the tap count.
    void InvokeEvents() { ButtonPressed.Invoke(*this); }
    // Shows or hides the button's whole object.
    void Display(bool show);
    void ClearState() { InstantClearState(); }

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    void OnDeselect(engine::ui::BaseEventData& e) override;

private:
    int _currentTapCount = 0;
};

}  // namespace skyrend::ui
