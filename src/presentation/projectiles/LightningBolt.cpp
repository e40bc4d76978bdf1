/*
 * Draws a lightning weapon's shot as a jittered ribbon. DisplayWeaponBolt scans the game world
 * along the aim, with BoltMayHit as the filter that decides which colliders can stop the bolt, and
 * passes the resulting end point to Display. Display shapes the curve, draws it and starts its
 * fade.
 */
#include "presentation/projectiles/LightningBolt.h"

#include <algorithm>

#include "data/staticdata/Weapon.h"
#include "effects/BezierRibbon.h"
#include "engine/Time.h"
#include "foundation/util/MathUtility.h"
#include "game/ai/SentryRobot.h"
#include "game/core/HitQueries.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::presentation {

using engine::Vector3;

float LightningBolt::Jitter(float limit) {
    // The negated test also turns away NaN, and the distribution needs its lower bound not to
    // exceed its upper one.
    if (!(limit > 0.0f)) return 0.0f;
    return std::uniform_real_distribution<float>(-limit, limit)(_rand);
}

void LightningBolt::Display(Vector3 start, Vector3 end, engine::Color colour, float range) {
    if (ribbon == nullptr) return;
    const Vector3 span = end - start;
    _point1 = start;
    _point2 = start + span * 0.33f;
    _point3 = start + span * 0.66f;
    _point4 = end;
    const float length = span.Magnitude();
    // A weapon without range jitters fully rather than dividing by zero.
    const float reach = range > 0.0f ? std::clamp(length / range, 0.0f, 1.0f) : 1.0f;
    // Jitter grows with the bolt's length: 5 units of a range of 10 give half of
    // `movementRangeMin`, 0.05 by default. A bolt reaching into the fade zone is longer than the
    // range, hence the clamp to 1.
    const float j = reach * movementRangeMin;
    _point2Offset = _point2 + Vector3{Jitter(j), Jitter(j), 0.0f};
    _point3Offset = _point3 + Vector3{Jitter(j), Jitter(j), 0.0f};
    _pulseStartTime = engine::Time::ScaledTime();
    // Segments are counted in float first: a tiny spread must not overflow the integer. The ribbon
    // clamps the count to what its storage holds.
    const float wanted =
        segmentSpread > 0.0f ? length / segmentSpread : static_cast<float>(BezierRibbon::MaxSegments);
    const int count = static_cast<int>(std::min(wanted, static_cast<float>(BezierRibbon::MaxSegments)));
    // The count is cut to whole segments: at a spread of 1, a length of 7.5 asks for 7, while 0.5
    // asks for 0 and is raised to the minimum of 2.
    ribbon->Init(std::max(2, count));
    ribbon->SetTintColor(colour);
    ribbon->Draw(_point1, _point2Offset, _point3Offset, _point4, range, range + rangeFade, 1.0f,
                 _pulseStartTime, 1.0f);
    ribbon->FadeAlpha(pulseDuration, 1.0f, 0.5f);
}

bool BoltMayHit(game::ICollider& collider, game::GameTeam team, const game::PlayerEntity* shooter,
                const game::SkyrendGameCore* core) {
    vireo::GameEntity* entity = collider.ColliderEntity();
    auto* owned = dynamic_cast<game::IOwnableEntity*>(entity);
    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    if (mode != nullptr && !mode->IsTeamBased() && shooter != nullptr && owned != nullptr &&
        owned->Owner() == shooter) {
        // Other things the shooter owns are not exempt here and go on to the tests below.
        const bool pawnOrSentry = dynamic_cast<game::PawnEntity*>(entity) != nullptr ||
                                  dynamic_cast<game::SentryRobot*>(entity) != nullptr;
        if (pawnOrSentry) return false;
    }
    const auto* damageable = dynamic_cast<const game::IDamageable*>(entity);
    // A collider without an entity ends here as well, because casting a null pointer gives null.
    if (damageable == nullptr || !damageable->IsAlive() || !damageable->CanTakeDamage()) return false;
    game::PlayerEntity* owner = owned != nullptr ? owned->Owner() : nullptr;
    // A target without an owner is compared as team None.
    const game::GameTeam targetTeam = owner != nullptr ? owner->Team : game::GameTeam::None;
    return !game::GameTeamExtensions::Compare(targetTeam, team);
}

void DisplayWeaponBolt(LightningBolt& bolt, game::SkyrendGameCore& core, const data::Weapon& weapon,
                       Vector3 start, float angle, game::GameTeam team, const game::PlayerEntity* shooter,
                       engine::Color colour) {
    const game::Vector2D from{start.x, start.y};
    // Back to the simulation's convention (the conversion is its own inverse).
    const float direction = zarvo::MathUtility::ConvertVireoToYUpAngle(angle);
    // For example, an ExplodeTime of 0.5 and a Force of 20 give a range of 10, and with the
    // default fade of 3 the scan covers 13 units.
    const float range = weapon.ExplodeTime * weapon.Force;
    game::Vector2D end;
    game::RayHit2D hit;
    const auto filter = [shooter, &core](game::ICollider& collider, game::GameTeam shooterTeam) {
        return BoltMayHit(collider, shooterTeam, shooter, &core);
    };
    if (game::HitQueries(core).ProjectileScanForPlayersAndEnvironment(
            from, direction, range + bolt.rangeFade, weapon.ProjectileSize, end, hit, team, filter))
        end = hit.Point;
    // Display gets the range without the fade, since it adds `rangeFade` itself.
    bolt.Display({from.X, from.Y, 0.0f}, {end.X, end.Y, 0.0f}, colour, range);
}

}  // namespace skyrend::presentation
