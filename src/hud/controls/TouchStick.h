#pragma once
// An on-screen stick of the touch HUD: its touch area, the backing drawn at the stick's centre and the
// knob, over the stick logic the touch device reads. Touches arrive in screen pixels and are taken into
// the area's own rectangle, where the stick works. Main thread only.

#include <memory>
#include <optional>
#include <utility>

#include "engine/MonoBehaviour.h"
#include "engine/Sprite.h"
#include "engine/animation/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/Joystick.h"
#include "input/TouchEventService.h"

namespace skyrend::hud {

class TouchStick final : public engine::MonoBehaviour {
public:
    // Designer references: the area is required, backing and knob are drawn when present. The backing
    // and knob are children of the area; the backing's designer place is the stick's rest centre.
    engine::ui::RectTransform* Area = nullptr;
    engine::ui::RectTransform* Backing = nullptr;
    engine::ui::RectTransform* Knob = nullptr;
    // The stick's title, shown and faded as the stick says.
    engine::ui::Text* Title = nullptr;
    // The knob image's sprites while held and idle, and the animation controller whose bool "Pressed"
    // follows the hold; each may be absent.
    std::shared_ptr<engine::Sprite> KnobOn;
    std::shared_ptr<engine::Sprite> KnobOff;
    engine::Animator* Animator = nullptr;
    // The knob's travel in the area's units, and whether the stick stays at its rest centre, for
    // ConfigureDesigned.
    float MovementRange = 100.0f;
    bool Fixed = false;

    // Makes the stick: `movementRange` is the knob's travel in the area's units. A missing backing or
    // knob is logged.
    void Configure(float movementRange, bool fixed, input::Joystick::Clock now);
    void ConfigureDesigned(input::Joystick::Clock now) { Configure(MovementRange, Fixed, std::move(now)); }
    input::Joystick& Stick() { return *_stick; }
    const input::Joystick& Stick() const { return *_stick; }
    // For readers that may outlive this component (the pawn's rings).
    std::shared_ptr<input::Joystick> SharedStick() const { return _stick; }

    bool InUse() const { return _stick && _stick->InUse(); }
    // Replaces both knob sprites and shows the idle one.
    void UpdateSprites(std::shared_ptr<engine::Sprite> on, std::shared_ptr<engine::Sprite> off);
    // Whether the screen point lies in the touch-down area.
    bool InArea(engine::Vector2 screenPoint) const;
    // The screen rectangle that takes a new touch: the whole area while the stick is adaptive, else
    // the backing (the area when there is none).
    engine::Rect GetTouchDownArea() const;
    // The fixed stick's centre (the backing's rest place) on the screen; the origin without an area.
    engine::Vector2 GetJoystickScreenCenter() const;
    engine::Vector2 GetAimOffsetVector(float angle) const;
    static engine::Vector2 GetTouchPadOffset() { return {}; }
    static engine::Vector2 GetNobOffset() { return {}; }
    // Shows the held or idle knob sprite.
    void ToggleNob(bool held);

    // Tutorial hooks for scene data: the reset clears the four step parameters while the stick is
    // active and enabled; each step sets its own ("MoveLeftRight", "MoveFly", "Shoot", "Throw").
    void ResetFTUEAnimatorParams();
    void SetFTUEWalkingStepParam();
    void SetFTUEFlyingStepParam();
    void SetFTUEShootingStepParam();
    void SetFTUEGrenadeStepParam();
    void ProcessTouchDown(const input::InputEventData& data);
    void ProcessTouchDrag(const input::InputEventData& data);
    void ProcessTouchUp(const input::InputEventData& data);
    // Shows or hides the backing and the title as the stick asks, and the knob's held look.
    void Update() override;

private:
    bool ToArea(engine::Vector2 screenPoint, engine::Vector2& local) const;
    void Draw();
    void SetAnimatorBool(int id, bool value);
    void DrawHeld();

    std::shared_ptr<input::Joystick> _stick;
    engine::Vector2 _restCentre{};
    bool _backingShown = true;
    std::optional<bool> _drawnHeld;
};

}  // namespace skyrend::hud
