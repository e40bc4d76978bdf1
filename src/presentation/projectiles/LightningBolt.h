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
#include "game/core/GameTeam.h"

namespace skyrend::data {
class Weapon;
}
namespace skyrend::game {
class ICollider;
class PlayerEntity;
class SkyrendGameCore;
}  // namespace skyrend::game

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

// Whether a bolt shot by a member of `team` may strike `collider`: in a match of `core` (none: its mode is
// unknown) without teams never a pawn or sentry robot of the shooter's own player (`shooter`, none when
// unknown); only something damageable, alive and able to take damage; only one of a team sharing no bit
// with `team`.
bool BoltMayHit(game::ICollider& collider, game::GameTeam team, const game::PlayerEntity* shooter,
                const game::SkyrendGameCore* core);

// One shot of a lightning weapon: a scan of `core` from `start` along `angle` (the view's y-up degrees)
// over the weapon's range (ExplodeTime x Force) plus the bolt's fade, with the weapon's projectile size;
// the bolt is drawn to the hit point, or to the scan's end when nothing is hit.
void DisplayWeaponBolt(LightningBolt& bolt, game::SkyrendGameCore& core, const data::Weapon& weapon,
                       engine::Vector3 start, float angle, game::GameTeam team,
                       const game::PlayerEntity* shooter, engine::Color colour);

}  // namespace skyrend::presentation
