#pragma once
// Table-driven sine and cosine (16384 samples per turn, each sampling the middle of its bin, with
// the four quarter turns exact), a fast arctangent, angle conversions between the netcode's
// convention and the screen's, and linear remaps. Every operation is a pure function and safe on
// any thread: the table is built before first use.

#include <array>
#include <chrono>
#include <cstdint>

#include "engine/Math.h"

namespace zarvo {

class ICamera;

// The 2D size of a UI canvas in canvas units.
struct CanvasSize {
    float width = 0;
    float height = 0;
};

struct Ray {
    engine::Vector3 origin;
    engine::Vector3 direction;
};

class MathUtility {
public:
    static constexpr float PIOverTwo = 1.5707964f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float PI = 3.1415927f;
    static constexpr float RadDeg = 57.295776f;
    static constexpr float DegRad = 0.017453292f;
    static constexpr float ThreeSixtyDegrees = 360.0f;
    static constexpr float DegFull = 360.0f;
    static constexpr float DegreeHalf = 180.0f;
    static constexpr int SIN_BITS = 14;
    static constexpr int SIN_MASK = 16383;
    static constexpr int SIN_COUNT = 16384;
    static constexpr float RadToIndex = 2607.5945f;
    static constexpr float DegToIndex = 45.511112f;

    static constexpr float RightFacingAngle = 0.0f;
    static constexpr float LeftFacingAngle = 180.0f;
    static constexpr std::chrono::sys_seconds UnixStartTime{};

    static const std::array<float, SIN_COUNT>& SinTable();

    static float Sin(float radians);
    static float Cos(float radians);
    static float SinDeg(float degrees);
    static float CosDeg(float degrees);
    // A table cosine of exactly 0 is replaced by 0.05.
    static float Tan(float angle);
    // Within about 0.005 rad of the true value.
    static float Atan2(float y, float x);
    static float ToDegrees(float radians);

    // Counter-clockwise from straight down, in [0, 2π): down 0, right π/2, up π, left 3π/2; 0 for (0, 0).
    static float GetAngle(float x, float y);
    static float GetAngle(float x, float y, float magnitude);
    // Degrees; for unit vectors. With vector1 = up: a clockwise heading, up 0, right 90, down 180, left 270.
    static float GetAngle(engine::Vector2 vector1, engine::Vector2 vector2);
    // Radians from a byte angle (0..255 over the full turn; a negative byte counts from 256).
    static float GetAngle(std::int8_t angle);

    static float ConvertVireoToYUpAngle(float degrees);
    // Throws std::overflow_error when the angle does not round into 0..255.
    static std::uint8_t ConvertAngleToSignedByte(float radians);

    static float Clamp(float value, float min, float max);
    static float Fmod(float numerator, float denominator);
    static bool Approximately(float a, float b);

    static float RemapNumber(float num, float inputLow, float inputHigh, float outputLow, float outputHigh);
    static float NormalizeValueRange(float value, float minA, float maxA, float minB, float maxB);
    static float RemapNumberClamped(float num, float low1, float high1, float low2, float high2);

    // The world point through the camera's viewport, scaled to the canvas and centred; (0, 0) when
    // either is missing.
    static engine::Vector2 WorldToCanvas(const CanvasSize* canvas, const ICamera* camera,
                                         engine::Vector3 worldPosition);
    static engine::Vector3 ProjectRay(const Ray& ray, engine::Vector3 planeNormal,
                                      engine::Vector3 planeOrigin);
    static std::chrono::sys_seconds FromUnixTime(std::int64_t seconds);

    // Float to int truncating toward zero; values outside the int range (and NaN) give INT32_MIN,
    // the hardware's answer, instead of undefined behaviour.
    static std::int32_t TruncateToInt(float value);
};

}  // namespace zarvo
