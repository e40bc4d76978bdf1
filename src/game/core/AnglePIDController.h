#pragma once
// Turns an angle (degrees) toward a target with a PID step. With limits on, the arc strictly between
// LimitMin and LimitMax (on the side where they are less than 180 degrees apart) is forbidden: when the short
// way to the target crosses it, the controller steers the long way round.

namespace skyrend::game {

class AnglePIDController {
public:
    AnglePIDController(float kp, float ki, float kd) : _kp(kp), _ki(ki), _kd(kd) {}

    float P() const noexcept { return _kp; }
    void SetP(float value) noexcept { _kp = value; }
    float I() const noexcept { return _ki; }
    void SetI(float value) noexcept { _ki = value; }
    float D() const noexcept { return _kd; }
    void SetD(float value) noexcept { _kd = value; }
    bool EnableLimits() const noexcept { return _enableLimits; }
    void SetEnableLimits(bool value) noexcept { _enableLimits = value; }
    float LimitMin() const noexcept { return _limitMin; }
    void SetLimitMin(float value) noexcept { _limitMin = value; }
    float LimitMax() const noexcept { return _limitMax; }
    void SetLimitMax(float value) noexcept { _limitMax = value; }

    // One control step; updates the integral and the last error. A 0/0 derivative counts as 0.
    float Compute(float current, float target, float dt);
    bool ValidAngle(float angle) const;

    // True when `angle` lies strictly between a and b on their short side.
    static bool AngleInArc(float angle, float a, float b);
    static bool ArcIntersect(float a1, float a2, float b1, float b2);
    // Into [-180, 180].
    static float NormalizeAngle(float angle);

private:
    float _kp;
    float _ki;
    float _kd;
    float _limitMin = 0.0f;
    float _limitMax = 0.0f;
    bool _enableLimits = false;
    float _errorSum = 0.0f;
    float _lastError = 0.0f;
};

}  // namespace skyrend::game
