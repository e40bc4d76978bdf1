#pragma once
// One pulse of a lightning weapon's bolt from the muzzle to what the shot hit: a Bezier ribbon through
// the start, two jittered inner points and the end, opaque over the weapon's range and fading out over
// `rangeFade` units beyond it, then dimmed to half over the pulse and hidden. One instance per weapon
// view, reused for every shot.

#include <cstdint>
#include <random>

#include "engine/Color.h"
#include "engine/Math.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::presentation {

class BezierRibbon;

class LightningBolt : public zarvo::ZarvoBehaviour {
public:
    BezierRibbon* ribbon = nullptr;
    float pulseDuration = 0.25f;
    // The largest sideways jitter of the inner points, in units, reached at full range.
    float movementRangeMin = 0.1f;
    float rangeFade = 3.0f;
    // Units per ribbon segment.
    float segmentSpread = 1.0f;

    void Display(engine::Vector3 start, engine::Vector3 end, engine::Color colour, float range);
    void SetSeed(std::uint32_t seed) { _rand.seed(seed); }

    engine::Vector3 _point1{}, _point2{}, _point3{}, _point4{};
    engine::Vector3 _point2Offset{}, _point3Offset{};
    float _pulseStartTime = 0.0f;

private:
    float Jitter(float limit);
    std::mt19937 _rand{std::random_device{}()};
};

}  // namespace skyrend::presentation
