#pragma once
// OverlayView lifts chosen UI elements out of their screen into a foreground layer (its own transform)
// without disturbing the screen's layout: a placeholder keeps the element's slot and covers its rect on
// screen, and putting the element back gives it the placeholder's place. A press of a lifted element's button
// may be routed to a callback (its ButtonPressed, or its plain click), and the button's own press handling
// runs as well (the guided tutorials spotlight the control to press next).
//
// DisplayErrorOnUIPress shows the squad's ready-error toast when one of the first two fingers touches a
// button while the home screen has disabled its actions; objects on its ignore lists raise nothing.
// IgnoreObjectsOnErrorDisplay adds its objects to the menus' shared ignore list.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/overlays/MenuToast.h"

namespace engine {
class GameObject;
class InputSystem;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class EventSystem;
}  // namespace engine::ui

namespace skyrend::ui {

class PressedButton;

using CustomButtonPressedHandler = std::function<void(PressedButton& button)>;

class OverlayView final : public zarvo::ZarvoBehaviour {
public:
    struct OverlayData {
        engine::Transform* Transform = nullptr;
        engine::Transform* DummyTransform = nullptr;
        engine::Transform* Parent = nullptr;
        PressedButton* Button = nullptr;
        engine::EventToken Pressed = 0;  // on ButtonPressed
        engine::EventToken Click = 0;    // on the plain click (press on click)
    };

    void MoveToForeground(engine::Transform& rootTransform,
                          CustomButtonPressedHandler buttonPressedCallback = {}, bool pressOnClick = false);
    void Reset(engine::Transform& rootTransform);
    void ResetAll();
    std::size_t Lifted() const { return _foregroundElements.size(); }

private:
    void Reset(const OverlayData& overlayData);

    std::vector<OverlayData> _foregroundElements;
};

// The objects whose touches never raise the ready-error toast, shared by the menus.
struct ErrorDisplayIgnoreList {
    std::vector<engine::GameObject*> Objects;
};

class DisplayErrorOnUIPress final : public zarvo::ZarvoBehaviour {
public:
    static constexpr int MaxTouches = 2;

    std::vector<engine::GameObject*> IgnoreObjects;  // designer data
    // Injected.
    std::shared_ptr<IMenuToast> Message;
    std::shared_ptr<ErrorDisplayIgnoreList> MenuIgnoreList;
    const engine::InputSystem* Input = nullptr;
    // Whether the toast shows now (a touch then raises nothing).
    std::function<bool()> MessageShown;

    bool IsTouchingUI(engine::Vector2 position) const;
    void DisplayMessage();

protected:
    void Update() override;
};

class IgnoreObjectsOnErrorDisplay final : public zarvo::ZarvoBehaviour {
public:
    std::vector<engine::GameObject*> IgnoreObjects;
    std::shared_ptr<ErrorDisplayIgnoreList> MenuIgnoreList;
    void Initialize();
};

}  // namespace skyrend::ui
