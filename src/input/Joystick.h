#pragma once
// The stick logic of an on-screen joystick: value, zones, dead-zone timing and the aim-assist shift
// of an adaptive stick. Positions are in the UI camera's world space; the HUD's stick view projects
// touches into it, draws the backing and knob from Centre() and KnobPosition(), and forwards touches.
//
// Zones on the magnitude m and the dead-zone ratio r: dead m < r, aim r <= m < 0.99, fire m >= 0.99.

#include <functional>
#include <limits>
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"

namespace skyrend::input {

class Joystick {
public:
    static constexpr float AimAssistPull = 0.5f;
    static constexpr float FireZone = 0.99f;

    using Clock = std::function<float()>;  // seconds of scaled game time
    // `movementRange`: the knob's travel radius in UI world units; `fixed`: never adaptive.
    Joystick(float movementRange, bool fixed, Clock now);

    void SetDeadzone(float ratio) { _deadzoneRatio = ratio; }
    // Adaptive sticks centre on the touch; a fixed stick keeps `restCentre`.
    void FixedControl(bool adaptive);

    void ProcessTouchDown(int finger, engine::Vector2 touch, engine::Vector2 restCentre);
    void ProcessTouchDrag(int finger, engine::Vector2 touch);
    void ProcessTouchUp(int finger);
    // Releases whatever holds the stick; InputTouchUp is raised even when nothing did.
    void ProcessTouchUp();
    void SetActive(bool active);
    void Reset();
    // Every frame from the touch device: with an assisted aim, an adaptive stick's centre shifts so the
    // stick points along `pawnAngle` (device degrees), until the finger has moved away from its landing.
    void SetAimAssist(float pawnAngle, bool isAimAssisting);

    engine::Vector2 Value() const { return _value; }
    float Magnitude() const { return _magnitude; }
    bool InUse() const { return _inUse; }
    bool InDeadZone() const { return _magnitude < _deadzoneRatio; }
    bool InAimZone() const { return _magnitude >= _deadzoneRatio && _magnitude < FireZone; }
    bool InFireZone() const { return _magnitude >= FireZone; }
    float DeadzoneTimeElapsed() const { return _now() - _deadzoneEnterTime; }
    // The title over the stick: hidden until faded in (from transparent over TitleTweenDuration,
    // easing out); hiding it ends the fade.
    static constexpr float TitleTweenDuration = 0.25f;
    void UpdateTitle(std::string text) { _title = std::move(text); }
    void TweenTitle();
    void HideTitle() { _titleShown = false; }
    const std::string& Title() const { return _title; }
    bool TitleShown() const { return _titleShown; }
    float TitleAlpha() const;

    // The backing image is drawn only while shown (the secondary stick hides it while its weapon
    // recharges).
    void ToggleBacking(bool enable) { _backingShown = enable; }
    bool BackingShown() const { return _backingShown; }
    engine::Vector2 Centre() const { return _startPosition; }
    bool Adaptive() const { return _adaptiveControls; }
    // The centre's shift for an assisted aim along `angle` (degrees clockwise from up): half the
    // dead-zone radius, so the stick points that way while still in its dead zone.
    engine::Vector2 GetAimOffsetVector(float angle) const;
    engine::Vector2 KnobPosition() const { return _lastTouchPosition; }

    engine::Event<engine::Vector3> ValueChanged;
    engine::Event<> InputTouchDown;
    engine::Event<> InputTouchUp;

private:
    void UpdateLastTouchPosition(engine::Vector2 touch);
    void UpdateValue(engine::Vector2 position);

    float _movementRange;
    bool _fixed;
    Clock _now;
    bool _adaptiveControls;
    float _deadzoneRatio = 0.4f;
    bool _inUse = false;
    int _fingerIndex = -1;
    engine::Vector2 _startPosition{};
    engine::Vector2 _startPositionAtTouchDown{};
    engine::Vector2 _lastTouchPosition{};
    engine::Vector2 _value{};
    float _magnitude = 0.0f;
    bool _isAimAssisting = false;
    float _pawnAngle = 0.0f;
    bool _aimAssistOutOfDeadzone = false;
    bool _previouslyInDeadzone = false;
    float _deadzoneEnterTime = 0.0f;
    bool _backingShown = true;
    std::string _title;
    bool _titleShown = false;
    float _titleTweenStart = 0.0f;
};

}  // namespace skyrend::input
