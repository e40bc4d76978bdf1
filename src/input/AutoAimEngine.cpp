/*
 * Works out each frame whether the local pawn should be aimed for the player, and at which device
 * angle. TickAutoAim runs the behaviours in order: spawn aim, lock, then auto turn and auto
 * centre. Manual aim sits between the lock and the last two and makes the call return no angle.
 * The stages share time stamps: manual frames push back the turn and centre delays, and the end of
 * manual aim starts the lock's short wait. The locked pawn is kept as a raw pointer between
 * frames, so TickLock checks it against the match's current pawns before using it.
 */
#include "input/AutoAimEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/util/MathUtility.h"
#include "game/core/Ballistics.h"
#include "game/core/Vector2D.h"
#include "input/AimAngle.h"
#include "input/InputSettingsSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::input {

namespace {

// The bounds are uneven on purpose of the range: 180 and 0 count as right, 360 counts as left.
bool FacesLeft(float lookAngle) {
    return lookAngle > 180.0f && lookAngle <= 360.0f;
}

// fmod keeps the sign of its input, so a negative remainder needs one more turn: -30 becomes 330,
// while 360 becomes 0.
float Wrap360(float angle) {
    angle = std::fmod(angle, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
}

float SqrDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).SqrMagnitude();
}

// 1 − (t − 1)²  under the root: fast start, slow finish.
float CircOut(float t) {
    // t must lie in 0 to 1: beyond 2 or below 0 the root's argument turns negative and the result
    // is no number. Halfway, t = 0.5 already gives about 0.866.
    return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}

}  // namespace

// The raw pointers are borrowed and must outlive the engine; null is handled for each of them.
// Both clocks are called without a check, so they must hold a function.
AutoAimEngine::AutoAimEngine(std::shared_ptr<AutoAimTargetUpdatedSignal> targetUpdated,
                             const online::ISkyrendClientService* match,
                             const online::IViewportProjection* view, zarvo::IZarvoLog* logger, Clock now,
                             Clock deltaTime)
    : _targetUpdated(std::move(targetUpdated)),
      _match(match),
      _view(view),
      _logger(logger),
      _now(std::move(now)),
      _deltaTime(std::move(deltaTime)) {}

// The span looks into the shared _pawns buffer, which the next call clears and refills. Use it up
// before anything calls Pawns again.
std::span<const online::IClientPawn* const> AutoAimEngine::Pawns() const {
    _pawns.clear();
    if (_match == nullptr) return _pawns;
    for (const online::PawnEntry& entry : _match->PawnFacades())
        if (entry.Pawn != nullptr) _pawns.push_back(entry.Pawn);
    return _pawns;
}

// Fires on every call, even when the target is the same as last time, so listeners get repeated
// values.
void AutoAimEngine::AnnounceTarget(const online::IClientPawn* target) const {
    if (_targetUpdated)
        _targetUpdated->Fire(target != nullptr ? std::optional<std::int32_t>(target->PlayerID())
                                               : std::nullopt);
}

std::optional<float> AutoAimEngine::TickAutoAim(const AutoAimSettings& settings,
                                                const online::IClientPawn* localPawn, bool isAimingManually,
                                                bool moveLeft, bool moveRight) {
    if (localPawn == nullptr) {
        return std::nullopt;
    }
    const float now = _now();
    std::optional<float> angle;
    bool spawnAimed = false;
    if (settings.UseSpawnAim) {
        angle = TickSpawnAim(*localPawn);
        spawnAimed = angle.has_value();
    }
    // The lock is ticked even while the player aims manually, because a target it finds then takes
    // the aim over.
    bool manual = isAimingManually;
    if (settings.UseAutoAim && !spawnAimed) {
        angle = TickLock(*localPawn, isAimingManually);
        if (_lastTarget != nullptr) {
            manual = false;  // a lock overrides manual aim
        }
    }
    if (manual || _wasAimingManually) {
        // During manual aim and in the call after it the device uses the player's own aim.
        AnnounceTarget(nullptr);
        // Only the first call after manual aim stamps the start time; TickLock then gives no angle
        // until AutoAimStartDelay has passed.
        if (!manual) {
            _autoAimStartTime = now;
        }
        // Stamped on every manual frame, so both the turn and the centre delay count from the last
        // one.
        _lastFireReleaseTime = now;
        _autoCenterTime = now;
        _centering = false;
        _wasAimingManually = manual;
        return std::nullopt;
    }
    // A spawn or lock angle ends the call here, so turning and centring cannot pull against it.
    if (angle) {
        return angle;
    }
    if (settings.UseAutoTurn) {
        angle = TickAutoTurn(*localPawn, moveLeft, moveRight);
    }
    // Centring is skipped on a frame that turns the pawn, since the turn already lands on a
    // horizontal angle.
    if (settings.UseAutoCenter && !angle) {
        angle = TickAutoCenter(*localPawn);
    }
    return angle;
}

// Answers only for a dead or ghosted pawn; nullopt lets the lock have its try.
std::optional<float> AutoAimEngine::TickSpawnAim(const online::IClientPawn& localPawn) {
    if (localPawn.IsAlive() && !localPawn.IsGhosted()) {
        return std::nullopt;
    }
    AnnounceTarget(nullptr);
    // Face the map's middle: right while the pawn stands left of the centre.
    const float centre = _match != nullptr ? _match->Arena().Center().X : 0.0f;
    // With the centre at 0, a pawn at x = -5 faces 90 (right); one exactly on the centre faces 270
    // (left).
    return localPawn.Position().x < centre ? AngleRight : AngleLeft;
}

// Keeps, replaces or drops the locked pawn and eases the aim toward it. The old lock stays in
// _lastTarget until the end of the update, because the steps before it compare old and new.
std::optional<float> AutoAimEngine::TickLock(const online::IClientPawn& localPawn, bool isAimingManually) {
    const float now = _now();
    // The locked pawn may have left the match since the last frame; never touch it then.
    if (_lastTarget != nullptr) {
        const auto pawns = Pawns();
        if (std::find(pawns.begin(), pawns.end(), _lastTarget) == pawns.end()) {
            _lastTarget = nullptr;
        }
    }
    std::optional<float> angle;
    // Carrying the bomb without the primary weapon in hand drops the lock at once.
    const bool bombBlocked = localPawn.IsCarryingBomb() && !localPawn.CurrentWeaponIsPrimary();
    // During this wait the lock is neither dropped nor searched anew, but no angle is given and no
    // target is announced.
    const bool tooEarly = now <= _autoAimStartTime + AutoAimStartDelay;
    if (bombBlocked) {
        _lastTarget = nullptr;
    } else if (!tooEarly) {
        _centering = false;
        const online::IClientPawn* target = _lastTarget;
        // The null test comes first, as the later tests read the pawn. Without a lock the search
        // runs each frame; a living target is reconsidered only after the interval, so one found
        // at 10.0 s is looked at again from 10.25 s.
        if (_lastTarget == nullptr || !_lastTarget->IsAlive() ||
            now >= _autoAimTargetSearchTime + AutoAimTargetSearchInterval || _lastTarget->IsGhosted()) {
            _autoAimTargetSearchTime = now;
            target = FindAutoAimTarget(localPawn, _lastTarget, isAimingManually);
        }
        // Gaining, switching or losing a target restarts the lock time, so the easing begins
        // slowly again.
        if (target != _lastTarget) {
            _newTargetSelectionTime = now;
        }
        const data::Weapon* weapon = localPawn.WeaponIn(online::PawnWeapon::Current);
        if (localPawn.IsFiring() && !_wasFiring && weapon && weapon->ForceBase > 0.0f &&
            weapon->ForceGravity > 0.0f) {
            _newTargetSelectionTime = now;  // every new lob starts the easing slow again
        }
        const float lock = now - _newTargetSelectionTime;
        if (target != nullptr) {
            const float origin = localPawn.IsAiming() && isAimingManually ? localPawn.InputJoystickAngle()
                                                                          : localPawn.LookAngle();
            angle = EaseAngleChanges(origin, LeadAngle(localPawn, *target),
                                     SqrDistance(localPawn.Position(), target->Position()), lock);
        } else if (_lastTarget != nullptr && localPawn.IsAiming()) {
            // Reached only on the frame a lock is lost, since _lastTarget becomes null below. The
            // lock time is 0 here, so the stick angle moves a tenth of the way toward the look
            // angle, or onto it within one degree.
            angle = EaseAngleChanges(localPawn.InputJoystickAngle(), localPawn.LookAngle(), 0.0f, lock);
        }
        // Must follow the comparisons above, which need the previous target.
        _lastTarget = target;
    }
    AnnounceTarget(tooEarly ? nullptr : _lastTarget);
    // Updated even while the lock is blocked, so a shot already held when the block ends is not
    // taken for a new one.
    _wasFiring = localPawn.IsFiring();
    return angle;
}

// Aims where the projectile will meet the moving target, when the ballistics find such an angle.
float AutoAimEngine::LeadAngle(const online::IClientPawn& localPawn,
                               const online::IClientPawn& target) const {
    const data::Weapon* weapon = localPawn.WeaponIn(online::PawnWeapon::Current);
    if (weapon && weapon->Force > 0.0f) {
        const engine::Vector3 from = localPawn.Position();
        const engine::Vector3 to = target.Position();
        const engine::Vector3 velocity = target.ServerVelocity();
        float launch = 0.0f;
        if (game::Ballistics::GetLaunchAngle({from.x, from.y}, {to.x, to.y}, {velocity.x, velocity.y},
                                             weapon->Force, weapon->ForceGravity, target.DistanceFromGround(),
                                             launch)) {
            // A launch of 0 (right) becomes 90, 90 (up) becomes 0, and 180 (left) becomes -90,
            // wrapped to 270.
            return Wrap360(90.0f - launch);  // counter-clockwise from +x into the device convention
        }
    }
    // Out of reach (or no projectile speed): aim along the direct line instead of a meaningless 0.
    return GetTargetAngle(localPawn, &target);
}

// Chooses in one of two ways: during manual aim the best score inside a cone around the stick,
// otherwise the nearest visible enemy. Returns null when no pawn qualifies.
const online::IClientPawn* AutoAimEngine::FindAutoAimTarget(const online::IClientPawn& localPawn,
                                                            const online::IClientPawn* currentTarget,
                                                            bool isAimingManually) const {
    const data::Weapon* weapon = localPawn.WeaponIn(online::PawnWeapon::Current);
    const float range = weapon && weapon->Range() < AutoAimMaxDistance ? weapon->Range() : AutoAimMaxDistance;
    // Distances are compared squared, which spares a root for each candidate.
    const float range2 = range * range;
    const bool cone = localPawn.IsAiming() && isAimingManually;
    const float a = localPawn.InputJoystickAngle() * zarvo::MathUtility::DegRad;
    // Device angles run clockwise from up, hence sine for x and cosine for y: 90 gives (1, 0).
    const engine::Vector2 aim{std::sin(a), std::cos(a)};
    const online::IClientPawn* chosen = nullptr;
    float bestScore = 0.0f;
    float bestD2 = InitialMaxDistance;
    for (const online::IClientPawn* candidate : Pawns()) {
        if (candidate == nullptr || candidate->IsOwner() || candidate->IsInvisible() ||
            !candidate->IsAlive() || candidate->IsGhosted() || candidate->SameTeam(localPawn)) {
            continue;
        }
        const float d2 = SqrDistance(localPawn.Position(), candidate->Position());
        // The range test comes first, so the line of sight is traced only for pawns within reach.
        if (!(d2 < range2) || !IsTargetVisible(localPawn, candidate)) {
            continue;
        }
        if (cone) {
            const engine::Vector3 p = candidate->Position() - localPawn.Position();
            const engine::Vector2 dir = engine::Vector2{p.x, p.y}.Normalized();
            const float dot = dir.x * aim.x + dir.y * aim.y;
            // The current target, or any pawn when there is none, needs a dot above 0.866, about
            // 30 degrees. Another pawn needs 0.996, about 5 degrees, which keeps the lock from
            // flickering between neighbours.
            const float t = currentTarget == nullptr || candidate == currentTarget
                                ? AutoAimSingleTargetThreshold
                                : AutoAimSwitchTargetThreshold;
            // n is the share of the squared range. At 10 units of 20, n is 0.25: the wide
            // threshold rises to about 0.9, and a dot of 0.95 scores 0.75 * 0.95 = 0.71.
            const float n = d2 / range2;
            const float score = (1.0f - n) * dot;
            // The cone narrows from t at the pawn to a line at full range.
            if (dot > t + n * (1.0f - t) && score > bestScore) {
                bestScore = score;
                chosen = candidate;
            }
        } else if (chosen == nullptr || d2 < bestD2) {
            // The first candidate enters whatever its distance; of two equally near pawns the
            // earlier one stays.
            bestD2 = d2;
            chosen = candidate;
        }
    }
    return chosen;
}

bool AutoAimEngine::IsTargetVisible(const online::IClientPawn& localPawn,
                                    const online::IClientPawn* target) const {
    if (target == nullptr || !target->IsAlive() || target->IsGhosted()) {
        return false;
    }
    if (_match == nullptr || _view == nullptr) return false;
    const engine::Vector3 from = localPawn.Position();
    const engine::Vector3 to = target->Position();
    return _match->Arena().HasLineOfSightOnScreen({from.x, from.y}, {to.x, to.y}, *_view);
}

// Moves part of the way from origin to target. Both angles should lie within 0 to 360, because
// only one full turn is corrected: from 350 to 10 the difference of -340 becomes +20.
float AutoAimEngine::EaseAngleChanges(float originAngle, float targetAngle, float sqrMagnitude,
                                      float targetLockTimeElapsed) {
    float delta = targetAngle - originAngle;
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    // Within one degree it lands on the target, as fractions alone would never quite reach it.
    if (std::fabs(delta) < 1.0f) {
        return Wrap360(targetAngle);
    }
    const float closeness = 1.0f - std::min(1.0f, sqrMagnitude / (AutoAimMaxDistance * AutoAimMaxDistance));
    // Runs from 0.1 to 0.5, growing with lock time and nearness. At 12.5 units closeness is 0.75;
    // after 0.5 s the fraction is 0.1 + 0.4 * 0.5 * 0.75 = 0.25, so 350 moves 5 of 20 degrees to
    // 355. The capped lock time serves as a 0 to 1 factor only because AutoAimLockOnDuration is 1.
    const float fraction = AutoAimSmoothingMin + (AutoAimSmoothingMax - AutoAimSmoothingMin) *
                                                     std::min(targetLockTimeElapsed, AutoAimLockOnDuration) *
                                                     closeness;
    return Wrap360(originAngle + delta * fraction);
}

float AutoAimEngine::GetTargetAngle(const online::IClientPawn& localPawn,
                                    const online::IClientPawn* target) const {
    if (target == nullptr) {
        if (_logger != nullptr) {
            _logger->LogError("Target is null");
        }
        return 0.0f;
    }
    const engine::Vector3 d = target->Position() - localPawn.Position();
    return DeviceAngle({d.x, d.y});
}

std::optional<float> AutoAimEngine::TickAutoTurn(const online::IClientPawn& localPawn, bool moveLeft,
                                                 bool moveRight) {
    if (!(_now() > _lastFireReleaseTime + AutoTurnDelay)) {
        return std::nullopt;
    }
    const bool facingLeft = FacesLeft(localPawn.LookAngle());
    // Answers only when the walking side differs from the facing side, or both flags are set, in
    // which case left wins.
    if ((moveLeft && !facingLeft) || (moveRight && facingLeft)) {
        _centering = false;
        return moveLeft ? AngleLeft : AngleRight;
    }
    return std::nullopt;
}

std::optional<float> AutoAimEngine::TickAutoCenter(const online::IClientPawn& localPawn) {
    // _autoCenterTime starts at the largest float: nothing centres before the first manual aim.
    if (!(_now() >= _autoCenterTime + AutoCenterIdleTime)) {
        return std::nullopt;
    }
    if (!_centering) {
        const float look = localPawn.LookAngle();
        const float target = FacesLeft(look) ? AngleLeft : AngleRight;
        // A pawn already level starts no ease.
        if (std::fabs(look - target) > std::numeric_limits<float>::epsilon()) {
            _centering = true;
            _centerFrom = look;
            _centerTo = target;
            _centerElapsed = 0.0f;
        }
    }
    if (!_centering) {
        return std::nullopt;
    }
    // The cap keeps CircOut's input at or below 1 and makes the last step end on the target.
    _centerElapsed = std::min(AutoCenterDuration, _centerElapsed + _deltaTime());
    // The target is on the facing side, at most 90 degrees away, so no wrap is needed in between.
    // From 30 to 90, halfway through the time gives 30 + 60 * 0.866, about 82.
    const float value =
        _centerFrom + (_centerTo - _centerFrom) * CircOut(_centerElapsed / AutoCenterDuration);
    if (_centerElapsed >= AutoCenterDuration) {
        _centering = false;
    }
    return Wrap360(value);
}

}  // namespace skyrend::input
