// Bot combat: target choice and base aggro for the AI engine, aiming with a wandering error, the firing
// gates with weapon switching, and the scan for projectiles worth dodging.

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "data/staticdata/Weapon.h"
#include "game/ai/BotPlayerEntity.h"
#include "game/ai/ISentryRobot.h"
#include "game/core/Ballistics.h"
#include "game/core/DamageMessage.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IProjectile.h"
#include "game/entities/IWeaponContext.h"
#include "game/entities/PawnEntity.h"
#include "game/modes/BombCapturePointEntity.h"

namespace skyrend::game {
namespace {

constexpr float NoFallLimit = std::numeric_limits<float>::max();

float LookAngle(const PawnEntity& pawn) {
    return pawn.GetFrame().LookAngle;
}

// A missing weapon context reads as empty, so the ammo gates in UpdateFiring need no null checks
// of their own.
std::int32_t Ammo(const IWeaponContext* context) {
    return context != nullptr ? context->AmmoRemaining() : 0;
}

}  // namespace

// ---- targeting ----

TargetAggro BotPlayerEntity::ChooseTarget(std::span<const TargetAggro> aggro, float minAggroNeeded) {
    const std::int32_t crowdLimit = InSurvival() ? MaxBotsOnTargetSurvival : MaxBotsOnTarget;
    TargetAggro result;
    // The bar rises to the aggro of each accepted entry, so the last one accepted is the
    // strongest. The strict comparison lets the first of two equal entries win. If nothing beats
    // minAggroNeeded, the result stays default-constructed.
    float min = minAggroNeeded;
    for (const TargetAggro& entry : aggro) {
        IMoveableEntity* target = entry.Target();
        if (target == nullptr || !(entry.Aggro > min)) continue;
        if (auto* targetable = KindOf<ITargetable>(target)) {
            const TargetSlotManager* slots = targetable->SlotManager();
            // Spreads a team over several targets: one that already has more than crowdLimit
            // attackers from this team is passed over unless its aggro exceeds 1. With a limit of
            // 2 and 3 attackers, an entry at 0.8 is skipped and one at 1.2 is kept.
            if (slots != nullptr && slots->GetTotalTargetting(Team) > crowdLimit && !(entry.Aggro > 1.0f))
                continue;
        }
        result = TargetAggro(target, entry.Aggro);
        min = entry.Aggro;
    }
    return result;
}

namespace {

// The pawn class is final: its exact type answers what a dynamic_cast would, without walking the bases
// (asked for every candidate target of every bot each step).
PawnEntity* AsPawn(IMoveableEntity* entity) {
    // The null check has to come first, because typeid on a dereferenced null pointer throws
    // std::bad_typeid.
    return entity != nullptr && typeid(*entity) == typeid(PawnEntity) ? static_cast<PawnEntity*>(entity)
                                                                      : nullptr;
}

}  // namespace

float BotPlayerEntity::GetBaseAggro(IMoveableEntity& entity) {
    // The known opposing bomb carrier gets a fixed score that skips the distance, sight and health
    // terms below.
    if (_aiEngine && _aiEngine->OpponentWithBomb() != nullptr &&
        static_cast<IMoveableEntity*>(_aiEngine->OpponentWithBomb()) == &entity) {
        return 5.0f;
    }
    std::int32_t cells = 0;
    float healthTerm = 0.0f;
    float bombTerm = 0.0f;
    auto* targetPawn = AsPawn(&entity);
    if (targetPawn != nullptr) {
        cells = targetPawn->FuelCells();
        // Full health adds nothing; a target at a quarter of its health adds 0.75 of the bias.
        healthTerm = (1.0f - targetPawn->HealthPercent()) * EnemyHealthAggroBias;
        if (targetPawn->IsCarryingBomb()) {
            // Half the bonus is the fallback for when a goal is unknown or both goals stand on the
            // same spot, which would make the division below impossible.
            bombTerm = BombCarrierAggroBonus * 0.5f;
            const BombCapturePointEntity* goal = _friendlyGoalToDefend.Get();
            const BombCapturePointEntity* enemyGoal = _nearestBombCap.Get();
            if (goal != nullptr && enemyGoal != nullptr) {
                const Vector2D goalAt = goal->Position();
                const float span = (goalAt - enemyGoal->Position()).Magnitude();
                if (MathUtils::NonZero(span)) {
                    // The closer the carrier is to the goal this bot defends, the larger the
                    // bonus. With the goals 40 apart, a carrier 10 from the defended goal gives
                    // 0.75 of it, one 40 away gives nothing, and one farther off lowers the total.
                    bombTerm =
                        (1.0f - (targetPawn->Position() - goalAt).Magnitude() / span) * BombCarrierAggroBonus;
                }
            }
        }
    }
    // A pawn is never a sentry: only other targets pay for the cross-cast.
    if (targetPawn == nullptr && dynamic_cast<ISentryRobot*>(&entity) != nullptr)
        return _botConfig.SentryAggro;

    const Vector2D position = entity.Position();
    const bool los = _aiEngine && _aiEngine->HasLOS(position);
    PawnEntity* pawn = Pawn();
    // The squared distance at which the distance term crosses zero: 50 units normally, 8 units for
    // an invisible or cloaked pawn. Farther targets score below zero.
    double reference = 2500.0;
    if (targetPawn != nullptr &&
        (targetPawn->IsInvisible || (pawn != nullptr && targetPawn->IsCloakedFrom(*pawn)))) {
        reference = 64.0;
    }
    const Vector2D from = pawn != nullptr ? pawn->Position() : position;
    float d2 = (position - from).SquareMagnitude();
    // Guards the logarithm: a zero distance would give minus infinity and so an endless aggro. It
    // also covers a bot without a pawn, which measures from the target's own position.
    if (MathUtils::ApproximatelyZero(d2)) d2 = MathUtils::EPSILON;
    // The divisor is the logarithm of 0.04, which scales the curve to 1 at 10 units: 100 / 2500 is
    // 0.04. At 50 units it gives 0, and a clear line of sight doubles the value.
    auto f =
        static_cast<float>((los ? 2.0 : 1.0) * std::log(static_cast<double>(d2) / reference) / -3.218876);
    if (cells > 0) {
        // Every carried cell adds a tenth, so 5 cells give a factor of 1.5, or 3 when
        // LosingFuelOvertime also holds.
        f *= 1.0f + 0.1f * static_cast<float>(cells);
        if (LosingFuelOvertime()) f *= 2.0f;
    }
    return bombTerm + healthTerm + f;
}

void BotPlayerEntity::OnCharacterTookDamage(const DamageMessage& damage) {
    if (damage.Instigator == nullptr || !_aiEngine) return;
    if (auto* body = KindOf<IMoveableEntity>(damage.Instigator->ControlledEntity())) {
        // A fifth of the damage goes to the attacker as aggro, so a hit of 30 passes on 6. Damage
        // without an instigator changes nothing.
        _aiEngine->UpdateAggro(*body, static_cast<float>(damage.Damage) * 0.2f);
    }
}

// ---- aiming ----

Vector2D BotPlayerEntity::ThrowAimPoint() const {
    vireo::GameEntity* target = _throwBombTarget.Get();
    // For a goal the position comes from _nearestBombCap, not from the stored throw target. A pawn
    // target is aimed at where it stands now. With neither, a default vector is returned.
    if (KindOf<const BombCapturePointEntity>(target) != nullptr) {
        const BombCapturePointEntity* goal = _nearestBombCap.Get();
        return goal != nullptr ? goal->Position() : Vector2D{};
    }
    if (const auto* pawn = KindOf<const PawnEntity>(target)) return pawn->Position();
    return Vector2D{};
}

void BotPlayerEntity::UpdateAiming(float dt) {
    PawnEntity* pawn = Pawn();
    const WeaponRef weapon = pawn != nullptr ? pawn->EquippedWeapon() : nullptr;
    if (pawn == nullptr || weapon == nullptr || !_aiEngine) return;
    const double now = Now();
    const Vector2D position = pawn->Position();
    // Starts from the current angle, so a branch that finds no new one leaves the aim alone. A
    // bomb throw takes precedence over a combat target, and a target out of range is treated like
    // none.
    float angle = _input.Angle;
    IMoveableEntity* target = _aiEngine->Target();
    const float aimRange = _botConfig.FiringRangePadding + AIEngine::MaxDistanceFire;

    if (_isCarryingBomb && _throwBombTarget.Get() != nullptr) {
        if (pawn->BombWeapon != nullptr) {
            Ballistics::GetLaunchAngle(position, ThrowAimPoint(), Vector2D{}, pawn->BombWeapon->Force,
                                       pawn->BombWeapon->ForceGravity, NoFallLimit, angle);
        }
    } else if (target != nullptr &&
               (target->Position() - position).SquareMagnitude() <= aimRange * aimRange) {
        const float d2 = (target->Position() - position).SquareMagnitude();
        // Movement of either side widens the error and distance narrows its angle. With both
        // standing still at a squared distance of 500, the spread is half of InaccuracyMaxAngle; a
        // target moving at speed 10 raises that to 0.6.
        float spread =
            _botConfig.InaccuracyMaxAngle *
            (1.0f + 0.002f * (target->Velocity().SquareMagnitude() + pawn->Velocity().SquareMagnitude())) /
            (1.0f + 0.002f * d2);
        auto* targetPawn = AsPawn(target);
        if (targetPawn != nullptr && (targetPawn->IsInvisible || targetPawn->IsCloakedFrom(*pawn))) {
            spread *= InvisibleTargetInaccuracyMultiplier;
        }
        MatchRandom* random = Random();
        // Without a random source 0.5 makes the step below zero, so the error holds its value.
        const double r = random != nullptr ? random->NextDouble() : 0.5;
        // The error is a random walk scaled by dt: it drifts from tick to tick and does not jump
        // to a fresh value, which makes the aim wander smoothly.
        _currentInaccuracyAngle +=
            spread * static_cast<float>((r - 0.5) * dt) * InaccuracyPropagationMultiplier;
        // Pulls the stored error back in when the spread has shrunk since the last tick. The
        // absolute values keep the lower bound from exceeding the upper one, which std::clamp
        // requires.
        _currentInaccuracyAngle = std::clamp(_currentInaccuracyAngle, -std::fabs(spread), std::fabs(spread));
        float launch = 0.0f;
        Ballistics::GetLaunchAngle(position, target->Position(), target->Velocity(), weapon->Force,
                                   weapon->ForceGravity, NoFallLimit, launch);
        angle = launch + _currentInaccuracyAngle;
    } else {
        _currentInaccuracyAngle = 0.0f;
        // Without a target the bot looks where it walks, 180 degrees for left and 0 for right. The
        // interval check keeps quick changes of direction from flipping the view at once.
        const float candidate = _input.MoveLeft ? 180.0f : (_input.MoveRight ? 0.0f : angle);
        if (now >= _lastAngleChange + IntervalAngleChangeNoTarget) angle = candidate;
    }

    // A NaN angle is dropped and the previous aim stays. The time is also stamped while tracking a
    // target, so after losing one the bot keeps its view for IntervalAngleChangeNoTarget before it
    // turns.
    if (!std::isnan(angle) && std::fabs(angle - _input.Angle) > MathUtils::EPSILON) {
        _lastAngleChange = now;
        _input.Angle = angle;
    }
}

// ---- firing ----

void BotPlayerEntity::UpdateFiring() {
    const double now = Now();
    // Decisions are made at intervals; between them _input keeps the last one, so a held trigger
    // stays held.
    if (now < _lastFireTime + IntervalFireTarget) return;
    _lastFireTime = now;
    PawnEntity* pawn = Pawn();
    if (pawn == nullptr || _behavior == BotBehavior::Quiet || !_aiEngine) {
        _input.IsSecondary = false;
        _input.Fire = false;
        return;
    }

    // While a throw target is set this branch decides alone, and the gates for ordinary fire below
    // are not reached. The arc is checked with the pawn's actual look angle, not with the angle
    // requested in _input.
    if (_isCarryingBomb && _throwBombTarget.Get() != nullptr) {
        const WeaponRef& bomb = pawn->BombWeapon;
        if (bomb != nullptr &&
            _aiEngine->CheckProjectileArc(LookAngle(*pawn), bomb->Force, bomb->ForceGravity,
                                          bomb->ExplodeTime, ThrowAimPoint(), 3.0f)) {
            // IsSecondary marks a charge in progress, so the press and its start time are set
            // once. When ShootCharge has passed since then, Fire is let go.
            if (!_input.IsSecondary) {
                _input.IsSecondary = true;
                _input.Fire = true;
                _lastWeaponSwitch = now;
            }
            if (now > _lastWeaponSwitch + bomb->ShootCharge) _input.Fire = false;
        } else {
            // Clearing the mark makes the next passing arc check start the charge time over.
            _input.IsSecondary = false;
        }
        return;
    }

    IMoveableEntity* target = _aiEngine->Target();
    const auto* damageable = KindOf<const IDamageable>(target);
    if (damageable == nullptr) {
        _input.Fire = false;
        return;
    }
    const Vector2D d = pawn->Position() - target->Position();
    const auto onTarget = static_cast<float>(now - _aiEngine->LastTargetChangeTime());
    const float healthCheck = _botConfig.HealthCheckTime;
    // The health check spares weakened targets at first and fades with time on target. With
    // HealthCheckTime 4, after 1 second a target must have at least 0.75 of its health; one at 0.6
    // can be shot at from 1.6 seconds on. Zero turns the check off.
    if (d.SquareMagnitude() < _botConfig.MinDistance || onTarget < _botConfig.MinAimTime ||
        (healthCheck > 0.0f && damageable->HealthPercent() < std::max(0.0f, 1.0f - onTarget / healthCheck))) {
        _input.Fire = false;
        return;
    }

    IWeaponContext* primary = pawn->PrimaryWeaponContext();
    IWeaponContext* secondary = pawn->SecondaryWeaponContext();
    // A zombie is kept on the secondary weapon. Other pawns leave it as soon as they carry the
    // bomb, without waiting for the switch interval.
    if (pawn->IsZombie) {
        _input.IsSecondary = true;
    } else if (pawn->IsCarryingBomb() && _input.IsSecondary) {
        _input.IsSecondary = false;
        _lastWeaponSwitch = now;
    } else if (now > _lastWeaponSwitch + IntervalSwitchWeapon && !pawn->IsCarryingBomb()) {
        if (_input.IsSecondary) {
            if (now > _forceSecondaryReleaseTime || Ammo(secondary) <= 0) {
                _input.IsSecondary = false;
                _lastWeaponSwitch = now;
            }
        } else if (Ammo(secondary) > 0 && Ammo(primary) <= 0) {
            // The secondary is drawn only once the primary is empty. A failed roll does not touch
            // _lastWeaponSwitch, so it is repeated at the next firing decision.
            MatchRandom* random = Random();
            if (random != nullptr && random->NextDouble() < _botConfig.SecondaryUseChance) {
                _input.IsSecondary = true;
                _lastWeaponSwitch = now;
                // Holds the secondary for 0.75 to 1.25 seconds, unless its ammunition runs out
                // sooner.
                _forceSecondaryReleaseTime = now + 0.75 + 0.5 * random->NextDouble();
            }
        }
    }

    const WeaponRef weapon = pawn->EquippedWeapon();
    const float range = weapon != nullptr ? AIEngine::GetWeaponRange(*weapon) : 0.0f;
    // Height has its own limit, so a target far above or below is refused even when the total
    // distance fits.
    const bool inRange = std::fabs(d.Y) < AIEngine::MaxDistanceFireVertical &&
                         d.Magnitude() < range + _botConfig.FiringRangePadding;
    const bool loaded = Ammo(_input.IsSecondary ? secondary : primary) >= 1;
    // The quarter second lets a weapon switch settle before firing. The arc check stands last
    // because it may simulate a whole flight, and the cheaper tests before it spare that work.
    _input.Fire = weapon != nullptr && loaded && inRange && now >= _lastWeaponSwitch + 0.25 &&
                  _aiEngine->CheckProjectileArc(LookAngle(*pawn), weapon->Force, weapon->ForceGravity,
                                                weapon->ExplodeTime, target->Position(), 3.0f);
}

// ---- projectile dodging ----

IProjectile* BotPlayerEntity::GetNearestProjectile(float& sqrDist) const {
    // Infinity stands for no projectile found; it is also the start value that the first dangerous
    // one undercuts.
    sqrDist = std::numeric_limits<float>::infinity();
    const PawnEntity* pawn = Pawn();
    SkyrendGameCore* core = GameInstance();
    if (pawn == nullptr || core == nullptr) return nullptr;
    IProjectile* nearest = nullptr;
    for (IProjectile* projectile : core->Projectiles()) {
        if (projectile == nullptr) continue;
        const PlayerEntity* owner = projectile->OwnerPlayer();
        // The bot's own and its team's projectiles are ignored, while one without an owner still
        // counts as a threat.
        if (owner == this || (owner != nullptr && CompareTeam(owner))) continue;
        const Vector2D d = pawn->Position() - projectile->CurrentPosition();
        const WeaponRef weapon = projectile->ProjectileWeapon();
        const auto* moving = dynamic_cast<const IMoveableEntity*>(projectile);
        const Vector2D velocity = moving != nullptr ? moving->Velocity() : Vector2D{};
        // d points from the projectile to the pawn, so a positive product means that the gap is
        // closing. With d (5, 0), a projectile at velocity (20, 0) and a resting pawn, it is 100.
        // Explosives count even when moving away.
        const bool dangerous = (weapon != nullptr && weapon->IsExploding) ||
                               Vector2D::Dot(velocity - pawn->Velocity(), d) >= MathUtils::EPSILON;
        if (!dangerous) continue;
        const float s = d.SquareMagnitude();
        if (s < sqrDist) {
            sqrDist = s;
            nearest = projectile;
        }
    }
    return nearest;
}

void BotPlayerEntity::ScanProjectiles() {
    const double now = Now();
    PawnEntity* pawn = Pawn();
    MatchRandom* random = Random();
    if (!(now - _scanProjectileTimer > IntervalDodgeProjectileScan) || pawn == nullptr || random == nullptr ||
        _dodgeTimer > 0.0f || !pawn->CanDodge()) {
        return;
    }
    // The roll comes before the timer is stamped, so a failed roll does not use up the scan
    // interval and the next call may try again.
    if (random->NextDouble() > _botConfig.DodgeUseChance) return;
    _scanProjectileTimer = now;
    float s = 0.0f;
    IProjectile* projectile = GetNearestProjectile(s);
    const WeaponRef weapon = projectile != nullptr ? projectile->ProjectileWeapon() : nullptr;
    // Small hits are ignored unless they would use up what is left: 30 damage is dodged with 25
    // health and shield together, but not with 80. From 50 damage on, a projectile always passes
    // this test.
    if (weapon == nullptr || weapon->Damage < std::min(pawn->Health() + pawn->Shield(), 50)) return;
    const float radius =
        weapon->IsExploding ? weapon->DamageRadius * ExplosiveAvoidRadiusMultiplier : NonExplosiveAvoidRadius;
    if (!(s < radius * radius)) return;
    const float dist = std::sqrt(s);
    const Vector2D at = projectile->CurrentPosition();
    const Vector2D position = pawn->Position();
    Vector2D direction;
    if (dist > MathUtils::EPSILON) {
        // Pushes away from the projectile horizontally, and upward too unless it is at least 1
        // unit above the pawn. Dodging up would then lead into it.
        direction = {(position.X - at.X) / dist, at.Y - position.Y < 1.0f ? 1.0f : 0.0f};
    } else {
        // The projectile is practically on top of the pawn, so there is no direction to flee in
        // and dividing by dist would fail; a random one is used.
        const auto x = static_cast<float>(random->NextDouble() * 2.0 - 1.0);
        const auto y = static_cast<float>(random->NextDouble() * 2.0 - 1.0);
        direction = {x, y};
    }
    RequestDodge(direction, 0.5f);
}

}  // namespace skyrend::game
