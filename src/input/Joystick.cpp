/*
 * Follows one finger at a time and turns its position into a stick value measured from a centre.
 * Touch down picks the centre, then it and each drag go through UpdateLastTouchPosition and
 * UpdateValue, which clamp the knob, set the value and time the dead zone. SetAimAssist moves the
 * centre instead of the knob, and release frees the finger but keeps the last value.
 */
#include "input/Joystick.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/util/Easing.h"
#include "foundation/util/MathUtility.h"

namespace skyrend::input {

Joystick::Joystick(float movementRange, bool fixed, Clock now)
    : _movementRange(movementRange), _fixed(fixed), _now(std::move(now)), _adaptiveControls(!fixed) {}

// The reset lets go of a held finger without raising InputTouchUp.
void Joystick::FixedControl(bool adaptive) {
    _adaptiveControls = adaptive && !_fixed;
    Reset();
}

void Joystick::TweenTitle() {
    _titleShown = true;
    _titleTweenStart = _now();
}

float Joystick::TitleAlpha() const {
    if (!_titleShown) return 0.0f;
    const float elapsed = std::clamp(_now() - _titleTweenStart, 0.0f, TitleTweenDuration);
    return zarvo::Easing::Cubic::EaseOut(elapsed, 0.0f, 1.0f, TitleTweenDuration);
}

void Joystick::Reset() {
    _inUse = false;
    _fingerIndex = -1;
    _aimAssistOutOfDeadzone = false;
    // The value and the dead-zone timing stay until the next touch.
}

// Sine goes to x and cosine to y because the angle runs clockwise from up. With range 100, ratio
// 0.4 and angle 90 the result is (20, 0).
engine::Vector2 Joystick::GetAimOffsetVector(float angle) const {
    const float a = angle * zarvo::MathUtility::DegRad;
    const float length = _movementRange * _deadzoneRatio * AimAssistPull;
    return {std::sin(a) * length, std::cos(a) * length};
}

// A second finger is ignored while one holds the stick. The centre must be set before the position
// update, which measures from it. ValueChanged and InputTouchDown are both raised before InUse()
// turns true.
void Joystick::ProcessTouchDown(int finger, engine::Vector2 touch, engine::Vector2 restCentre) {
    if (_inUse) {
        return;
    }
    _fingerIndex = finger;
    const engine::Vector2 centre = _adaptiveControls ? touch : restCentre;
    _startPositionAtTouchDown = centre;
    _startPosition = centre;
    if (_adaptiveControls && _isAimAssisting) {
        _startPosition = centre - GetAimOffsetVector(_pawnAngle);  // the knob starts along the assisted aim
    }
    UpdateLastTouchPosition(touch);
    InputTouchDown.Invoke();
    _inUse = true;
}

void Joystick::ProcessTouchDrag(int finger, engine::Vector2 touch) {
    if (!_inUse || finger != _fingerIndex) {
        return;
    }
    UpdateLastTouchPosition(touch);
    _aimAssistOutOfDeadzone =
        engine::Vector2::Distance(_startPositionAtTouchDown, _lastTouchPosition) > _deadzoneRatio * 0.5f;
}

void Joystick::ProcessTouchUp(int finger) {
    if (_inUse && finger == _fingerIndex) {
        ProcessTouchUp();
    }
}

void Joystick::ProcessTouchUp() {
    // Resetting first means listeners find the stick free, yet can still read the value it was
    // released with.
    Reset();
    InputTouchUp.Invoke();
}

void Joystick::SetActive(bool active) {
    if (!active) {
        ProcessTouchUp();
    }
}

void Joystick::UpdateLastTouchPosition(engine::Vector2 touch) {
    engine::Vector2 offset = touch - _startPosition;
    // Beyond the range the knob stops on the rim: with range 100, a touch 250 to the right gives
    // value (1, 0), which is in the fire zone.
    if (offset.Magnitude() > _movementRange) {
        offset = offset.Normalized() * _movementRange;
    }
    _lastTouchPosition = _startPosition + offset;
    UpdateValue(_lastTouchPosition);
}

void Joystick::UpdateValue(engine::Vector2 position) {
    const engine::Vector2 offset = position - _startPosition;
    _value = {offset.x / _movementRange, offset.y / _movementRange};
    _magnitude = _value.Magnitude();
    ValueChanged.Invoke(engine::Vector3{_value.x, _value.y, 0.0f});
    const bool inDeadzone = _magnitude < _deadzoneRatio;
    // Only the step into the dead zone stamps the time, so staying inside lets the elapsed time
    // grow. ValueChanged has already run by then, so its listeners still see the earlier stamp.
    if (inDeadzone && !_previouslyInDeadzone) {
        _deadzoneEnterTime = _now();
    }
    _previouslyInDeadzone = inDeadzone;
}

void Joystick::SetAimAssist(float pawnAngle, bool isAimAssisting) {
    _pawnAngle = pawnAngle;
    _isAimAssisting = isAimAssisting;
    if (!_inUse || !isAimAssisting || !_adaptiveControls || _aimAssistOutOfDeadzone) {
        return;
    }
    // Measured from the knob each time, so calls on every frame do not add up. At ratio 0.4 the
    // magnitude becomes 0.2, inside the dead zone. ValueChanged is not raised and the dead-zone
    // timing is left alone.
    _startPosition = _lastTouchPosition - GetAimOffsetVector(pawnAngle);
    const engine::Vector2 offset = _lastTouchPosition - _startPosition;
    _value = {offset.x / _movementRange, offset.y / _movementRange};
    _magnitude = _value.Magnitude();
}

}  // namespace skyrend::input
