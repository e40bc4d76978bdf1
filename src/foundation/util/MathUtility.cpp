/*
 * Answers sine and cosine from one shared table and does the other angle, range and projection
 * work in plain float arithmetic. Sin, Cos, SinDeg and CosDeg scale the angle to a table position,
 * which TableAt truncates and masks; Tan divides two such lookups. The table is filled on the
 * first SinTable call and constant afterwards. Zero points right, down or up depending on the
 * method, so check the convention before combining two of them.
 */
#include "foundation/util/MathUtility.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "foundation/util/ISceneCameras.h"

namespace zarvo {

namespace {

constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

std::array<float, MathUtility::SIN_COUNT> BuildSinTable() {
    std::array<float, MathUtility::SIN_COUNT> table{};
    for (int i = 0; i < MathUtility::SIN_COUNT; ++i) {
        const float angle =
            (static_cast<float>(i) + 0.5f) * (1.0f / MathUtility::SIN_COUNT) * MathUtility::TwoPi;
        table[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(static_cast<double>(angle)));
    }
    // The quarter turns are exact so that sin(0), cos(0) and friends give 0 and ±1.
    for (float degrees = 0.0f; degrees < 360.0f; degrees += 90.0f) {
        const float radians = degrees * MathUtility::DegRad;
        const int index =
            MathUtility::TruncateToInt(degrees * MathUtility::DegToIndex) & MathUtility::SIN_MASK;
        table[static_cast<std::size_t>(index)] = static_cast<float>(std::sin(static_cast<double>(radians)));
    }
    return table;
}

// Masking wraps whole turns, negative ones too: -90 degrees scales to -4096, which masks to 12288,
// the entry for 270 degrees. NaN and values beyond int become INT32_MIN, which masks to entry 0.
float TableAt(float scaled) {
    return MathUtility::SinTable()[static_cast<std::size_t>(MathUtility::TruncateToInt(scaled) &
                                                            MathUtility::SIN_MASK)];
}

}  // namespace

const std::array<float, MathUtility::SIN_COUNT>& MathUtility::SinTable() {
    static const std::array<float, SIN_COUNT> table = BuildSinTable();
    return table;
}

std::int32_t MathUtility::TruncateToInt(float value) {
    if (value > -2147483648.0f && value < 2147483648.0f) {
        return static_cast<std::int32_t>(value);
    }
    return std::numeric_limits<std::int32_t>::min();
}

float MathUtility::Sin(float radians) {
    return TableAt(radians * RadToIndex);
}
float MathUtility::Cos(float radians) {
    return TableAt((radians + PIOverTwo) * RadToIndex);
}
float MathUtility::SinDeg(float degrees) {
    return TableAt(degrees * DegToIndex);
}
float MathUtility::CosDeg(float degrees) {
    return TableAt((degrees + 90.0f) * DegToIndex);
}

float MathUtility::Tan(float angle) {
    float cosine = Cos(angle);
    // Keeps the division finite where the table cosine is 0: at -PIOverTwo the result is -1 / 0.05
    // = -20.
    if (cosine == 0.0f) {
        cosine = 0.05f;
    }
    return Sin(angle) / cosine;
}

float MathUtility::Atan2(float y, float x) {
    if (x == 0.0f) {
        if (y > 0.0f) return PIOverTwo;
        if (y == 0.0f) return 0.0f;
        return -PIOverTwo;
    }
    const float z = y / x;
    // Two approximations meet at |z| = 1, each used where its error stays small. For (1, 1) the
    // second gives π/2 - 1 / 1.28 = 0.7896, against the true 0.7854. The π terms then move the
    // result into the half plane that the signs of x and y call for.
    if (std::fabs(z) < 1.0f) {
        const float atan = z / (1.0f + 0.28f * z * z);
        if (x < 0.0f) {
            return y < 0.0f ? atan - PI : atan + PI;
        }
        return atan;
    }
    const float atan = PIOverTwo - z / (z * z + 0.28f);
    return y < 0.0f ? atan - PI : atan;
}

float MathUtility::ToDegrees(float radians) {
    return radians * 57.29578f;
}

float MathUtility::GetAngle(float x, float y) {
    return GetAngle(x, y, std::sqrt(x * x + y * y));
}

float MathUtility::GetAngle(float x, float y, float magnitude) {
    // The negated test also catches NaN. A magnitude passed in must be the length of (x, y), or
    // asin can leave its domain and return NaN.
    if (!(magnitude > 0.0f)) {
        return 0.0f;
    }
    float angle = std::asin(y / magnitude);
    // A point other than the origin meets exactly one of these four tests, axes included. For (-1,
    // 0) asin gives 0 and the third test makes it π/2 - 0 + π = 3π/2.
    if (x >= 0.0f && y <= 0.0f) angle += PIOverTwo;
    if (y > 0.0f && x > 0.0f) angle += PIOverTwo;
    if (y >= 0.0f && x <= 0.0f) angle = PIOverTwo - angle + PI;
    if (x < 0.0f && y < 0.0f) angle = PIOverTwo - angle + PI;
    return angle;
}

float MathUtility::GetAngle(engine::Vector2 vector1, engine::Vector2 vector2) {
    float angle = std::acos(vector1.x * vector2.x + vector1.y * vector2.y);
    // Unsigned angle between +x and vector2, as the engine measures it (zero for a zero vector).
    const float length = std::sqrt(vector2.x * vector2.x + vector2.y * vector2.y);
    float fromRight = 0.0f;
    if (length >= 1e-15f) {
        const float cosine = std::fmax(-1.0f, std::fmin(1.0f, vector2.x / length));
        fromRight = std::acos(cosine) * RadDeg;
    }
    // acos cannot tell left from right. A vector2 more than 90 degrees from +x lies in the left
    // half, so the angle goes the long way round: up and left give 2π - π/2, which is 270 degrees.
    if (fromRight > 90.0f) {
        angle = TwoPi - angle;
    }
    return angle * 57.29578f;
}

float MathUtility::GetAngle(std::int8_t angle) {
    const int unsignedValue = angle < 0 ? angle + 256 : angle;
    return static_cast<float>(unsignedValue) / 255.0f * TwoPi;
}

float MathUtility::ConvertVireoToYUpAngle(float degrees) {
    // Reverses the direction and shifts zero by a quarter turn: 0 gives 90, 90 gives 0, 180 gives
    // 270. Inputs up to 450 land in [0, 360).
    return std::fmod(360.0f - degrees + 90.0f, 360.0f);
}

std::uint8_t MathUtility::ConvertAngleToSignedByte(float radians) {
    const float scaled = radians / TwoPi * 255.0f;
    const double rounded = std::nearbyint(static_cast<double>(scaled));  // default mode: ties to even
    // Written so that NaN fails too. An angle of π scales to 127.5, which the tie rule rounds to
    // 128.
    if (!(rounded >= 0.0 && rounded <= 255.0)) {
        throw std::overflow_error("Value was either too large or too small for an unsigned byte.");
    }
    return static_cast<std::uint8_t>(rounded);
}

float MathUtility::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float MathUtility::Fmod(float numerator, float denominator) {
    return numerator - std::trunc(numerator / denominator) * denominator;
}

bool MathUtility::Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude. The floor of eight smallest denormals
    // lets 0 and 0 pass the strict comparison.
    return std::fabs(b - a) < std::fmax(0.000001f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float MathUtility::RemapNumber(float num, float inputLow, float inputHigh, float outputLow,
                               float outputHigh) {
    return (num - inputLow) * (outputHigh - outputLow) / (inputHigh - inputLow) + outputLow;
}

float MathUtility::NormalizeValueRange(float value, float minA, float maxA, float minB, float maxB) {
    return RemapNumber(value, minA, maxA, minB, maxB);
}

float MathUtility::RemapNumberClamped(float num, float low1, float high1, float low2, float high2) {
    // The output bounds are sorted because the range may run downward: 15 from 0..10 onto 1..0
    // remaps to -0.5 and is held at 0.
    return Clamp(RemapNumber(num, low1, high1, low2, high2), std::fmin(low2, high2), std::fmax(low2, high2));
}

engine::Vector2 MathUtility::WorldToCanvas(const CanvasSize* canvas, const ICamera* camera,
                                           engine::Vector3 worldPosition) {
    if (canvas == nullptr || camera == nullptr) {
        return engine::Vector2{0.0f, 0.0f};
    }
    const engine::Vector3 viewport =
        camera->WorldToViewportPoint(engine::Vector3{worldPosition.x, worldPosition.y, 0.0f});
    return engine::Vector2{viewport.x * canvas->width - canvas->width * 0.5f,
                           viewport.y * canvas->height - canvas->height * 0.5f};
}

engine::Vector3 MathUtility::ProjectRay(const Ray& ray, engine::Vector3 planeNormal,
                                        engine::Vector3 planeOrigin) {
    const auto dot = [](engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const engine::Vector3 toPlane{planeOrigin.x - ray.origin.x, planeOrigin.y - ray.origin.y,
                                  planeOrigin.z - ray.origin.z};
    // Solves for the t at which the ray meets the plane. Neither vector needs unit length, and a
    // negative t gives a point behind the origin. The ray must not be parallel to the plane, since
    // the divisor is then 0.
    const float t = dot(planeNormal, toPlane) / dot(planeNormal, ray.direction);
    return engine::Vector3{ray.origin.x + ray.direction.x * t, ray.origin.y + ray.direction.y * t,
                           ray.origin.z + ray.direction.z * t};
}

std::chrono::sys_seconds MathUtility::FromUnixTime(std::int64_t seconds) {
    return UnixStartTime + std::chrono::seconds(seconds);
}

}  // namespace zarvo
