#pragma once
// Tab toggles and tab bars. A ZarvoToggle is a PressedButton with an animation state and an optional
// panel shown while it is selected. A ZarvoToggleGroup keeps an ordered array of toggles of which at most
// one is selected, reports presses as tab indices, and steps with the gamepad's shoulders to the previous
// or next toggle that is active and enabled (stepping only reports; the owner selects what it is told).

#include <vector>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Animator;
class GameObject;
class InputSystem;
}  // namespace engine

namespace skyrend::ui {

class PressedButton;

class ZarvoToggle : public zarvo::ZarvoBehaviour {
public:
    engine::Event<ZarvoToggle&> TabButtonPressed;

    // Designer data: the button (required), the panel shown while selected and the animation state.
    PressedButton* ButtonRef = nullptr;
    engine::GameObject* Panel = nullptr;
    engine::Animator* AnimatorRef = nullptr;

    bool IsSelected() const { return _isSelected; }
    PressedButton* Button() const { return ButtonRef; }

    void SetSelected(bool selected);
    void Select();
    void Deselect();
    void SetPressed();
    void SetLockedState(bool enableLock);
    void SetDefaultState();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Trigger(const char* name);
    void Flag(const char* name, bool value);

    bool _isSelected = false;
    engine::EventToken _pressed = 0;
    engine::EventToken _enter = 0;
    engine::EventToken _exit = 0;
    engine::EventToken _down = 0;
};

class ZarvoToggleGroup : public zarvo::ZarvoBehaviour {
public:
    engine::Event<int> TogglePressed;

    // Designer data, in tab order; the index the designer gives (-1: none).
    std::vector<ZarvoToggle*> Toggles;
    int StartIndex = -1;
    // The shoulders are read here; the UI's input when not set.
    engine::InputSystem* Input = nullptr;

    int Index() const { return _toggleIndex; }
    void Select(int index);
    void DeselectAll();
    void SetToggle(int index);
    // Called every frame by the owning screen.
    void TickCycling();
    int GetLeftTabIndex() const { return GetActiveToggle(-1); }
    int GetRightTabIndex() const { return GetActiveToggle(1); }
    int GetActiveToggle(int direction) const;

protected:
    void Awake() override;

private:
    void OnTogglePressed(ZarvoToggle& toggle);

    int _toggleIndex = -1;
};

}  // namespace skyrend::ui
