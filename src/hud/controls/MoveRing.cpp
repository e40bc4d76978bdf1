/*
 * Moves and turns an arrow to follow the movement joystick and shows it only while the stick is in
 * use and the ring is switched on. SetJoystick subscribes to the stick, each of its events goes
 * through SetPosition, and RefreshVisibility combines the two conditions.
 */
#include "hud/controls/MoveRing.h"

#include <algorithm>

#include "foundation/util/MathUtility.h"

namespace skyrend::hud {
namespace {

constexpr float RadToDeg = 57.29578f;

float Snap(float value, float deadzone) {
    return value > deadzone ? 1.0f : value < -deadzone ? -1.0f : 0.0f;
}

}  // namespace

void MoveRing::Awake() {
    ZarvoBehaviour::Awake();
    RefreshVisibility();
}

void MoveRing::OnDestroy() {
    Unbind();
    ZarvoBehaviour::OnDestroy();
}

// The tokens belong to the current joystick, so they are removed before the pointer is cleared or
// replaced. The callbacks capture this, which is why OnDestroy calls it too.
void MoveRing::Unbind() {
    if (_joystick == nullptr) return;
    _joystick->ValueChanged.Remove(_changedToken);
    _joystick->InputTouchUp.Remove(_releasedToken);
    _joystick = nullptr;
}

void MoveRing::SetJoystick(input::Joystick* moveStick, float movementDeadzone, float jetpackDeadzone) {
    Unbind();
    _joystick = moveStick;
    _movementDeadzone = movementDeadzone;
    _jetpackDeadzone = jetpackDeadzone;
    if (_joystick == nullptr) return;
    _changedToken = _joystick->ValueChanged.Add([this](engine::Vector3 value) {
        SetPosition({value.x, value.y});
    });
    // Releasing the stick counts as zero input, which a positive deadzone turns into a hidden,
    // centred arrow.
    _releasedToken = _joystick->InputTouchUp.Add([this] { SetPosition({}); });
}

void MoveRing::SetPosition(engine::Vector2 input) {
    if (Arrow == nullptr) return;
    engine::Transform& arrow = Arrow->GetTransform();
    if (input.Magnitude() < _movementDeadzone) {
        _inUse = false;
        arrow.SetLocalPosition({});
    } else {
        _inUse = true;
        // Only direction and colour use the snapped axes: with both deadzones at 0.2, input (0.9,
        // 0.3) points along the diagonal (1, 1), while the position below follows the raw values.
        const float sx = Snap(input.x, _movementDeadzone);
        const float sy = Snap(input.y, _jetpackDeadzone);
        Arrow->color = sy > 0.0f ? JetpackOnColor : JetpackOffColor;
        // Counter-clockwise from straight up: the angle from straight down of the opposite direction.
        arrow.SetLocalEulerAngles({0.0f, 0.0f, zarvo::MathUtility::GetAngle(-sx, -sy) * RadToDeg});
        const engine::Vector3 from = arrow.GetLocalPosition();
        const engine::Vector3 to{input.x * RingMaxRadius, input.y * RingMaxRadius, 0.0f};
        // Each event covers a fixed share of the remaining way: with a factor of 0.5 and a target
        // 100 away the arrow goes to 50, then 75. The clamp prevents overshooting.
        const float t = std::clamp(RingSmoothingFactor, 0.0f, 1.0f);
        arrow.SetLocalPosition(from + (to - from) * t);
    }
    RefreshVisibility();
}

// Leaves _inUse alone, so switching the ring back on while the stick is held shows the arrow at
// once.
void MoveRing::SetActive(bool newActive) {
    _isVisible = newActive;
    RefreshVisibility();
}

void MoveRing::RefreshVisibility() {
    if (Arrow != nullptr) Arrow->SetEnabled(_inUse && _isVisible);
}

}  // namespace skyrend::hud
