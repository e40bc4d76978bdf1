// Lifecycle, configuration and the per-tick driver of the bot player.

#include "game/ai/BotPlayerEntity.h"
#include "game/entities/EntityKinds.h"

#include <cmath>
#include <limits>

#include "data/staticdata/IDataService.h"
#include "data/staticdata/Weapon.h"
#include "game/core/DamageMessage.h"
#include "game/core/GameState.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IDamageable.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PerkType.h"
#include "game/entities/WeaponContext.h"
#include "game/modes/IGameMode.h"
#include "netcode/io/ObjectPool.h"

namespace skyrend::game {

BotPlayerEntity::BotPlayerEntity() = default;
BotPlayerEntity::~BotPlayerEntity() = default;

// ---- configuration ----

void BotPlayerEntity::SetBotConfig(const BotConfig& config) {
    _botConfig = config;
    ApplyBotConfig();
}

// Copies the configuration into the player's own fields. Ids that are not positive leave the
// current avatar, jetpack or weapons in place, and the weapons change only when both ids are given
// and known.
void BotPlayerEntity::ApplyBotConfig() {
    if (_botConfig.AvatarID > 0) SetAvatarID(_botConfig.AvatarID);
    if (_botConfig.JetID > 0) JetpackID = _botConfig.JetID;
    if (_botConfig.PrimaryWeaponID < 1 || _botConfig.SecondaryWeaponID < 1) return;
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;

    std::shared_ptr<const data::Weapon> primary = core->GameData().GetWeapon(_botConfig.PrimaryWeaponID);
    const std::shared_ptr<const data::Weapon> secondary =
        core->GameData().GetWeapon(_botConfig.SecondaryWeaponID);
    // An unknown id would arm the bot with nothing; it keeps the loadouts it has instead.
    if (primary == nullptr || secondary == nullptr) {
        core->Logger().LogError(
            "Bot {0}: unknown weapon id in its configuration (primary {1}, secondary {2})", PlayerName,
            _botConfig.PrimaryWeaponID, _botConfig.SecondaryWeaponID);
        return;
    }

    const float damageScale = _botConfig.WeaponDamageScale;
    const float fireRateScale = _botConfig.WeaponFireRateScale;
    if (fireRateScale != 1.0f || damageScale != 1.0f) {
        // The looked-up weapon is shared, read-only data, so scaling works on a clone. Without
        // scaling the shared object is used directly.
        std::shared_ptr<data::Weapon> scaled = primary->Clone();
        // The cast truncates: 15 damage at a scale of 1.5 becomes 22.
        scaled->Damage = static_cast<std::int32_t>(static_cast<float>(scaled->Damage) * damageScale);
        // A weapon with at least two rounds gets its rate scaled through the magazine, so 10
        // rounds at 1.5 become 15. One with fewer gets a shorter interval instead, so 1.0 at a
        // scale of 2 becomes 0.5. The cooldown values are scaled in both cases.
        if (scaled->Ammo >= 2) {
            scaled->Ammo = static_cast<std::int32_t>(static_cast<float>(scaled->Ammo) * fireRateScale);
        } else {
            scaled->ShootInterval /= fireRateScale;
        }
        scaled->ShootCooldown /= fireRateScale;
        scaled->ShootCooldownDelay /= fireRateScale;
        primary = std::move(scaled);
    }

    // Grows the list but does not shrink it. Every slot up to LoadoutCount receives the same pair,
    // so a random pick among them cannot change the bot's weapons.
    if (Loadouts.size() < static_cast<std::size_t>(LoadoutCount)) Loadouts.resize(LoadoutCount);
    for (std::size_t i = 0; i < static_cast<std::size_t>(LoadoutCount); ++i)
        Loadouts[i] = LoadoutInfo{primary, secondary};
}

BotPawnSettings BotPlayerEntity::PawnSettings() const {
    // A never-configured bot (all-zero record) would otherwise get no pickups and no self damage for its
    // first life only, until the per-tick difficulty pass sets the flags.
    if (_botConfig == BotConfig{}) return BotPawnSettings{};
    return BotPawnSettings{_botConfig.MaxHealth, _botConfig.CanHealthRecharge, _botConfig.CanDamageItself,
                           _botConfig.SuppressSpawns, _botConfig.CanCollectPickups};
}

// The limits are inclusive and tested in rising order. The result is the base level;
// ResolveDifficulty derives the level in effect from it on each active tick.
void BotPlayerEntity::UpdateDifficultyBasedOnValor() {
    if (Valor <= TutorialBehaviorMaxValor) {
        _difficulty = BotDifficulty::Tutorial;
    } else if (Valor <= EasyBehaviorMaxValor) {
        _difficulty = BotDifficulty::Easy;
    } else if (Valor <= MediumBehaviorMaxValor) {
        _difficulty = BotDifficulty::Medium;
    } else {
        _difficulty = BotDifficulty::Hard;
    }
}

// Reports an empty tank when no pawn is controlled.
float BotPlayerEntity::FuelPercent() const {
    PawnEntity* pawn = Pawn();
    return pawn != nullptr ? pawn->FuelPercent() : 0.0f;
}

// Counts as grounded without a pawn, so FollowPath then takes its strafing branch, where Strafe
// itself stops on the missing pawn.
bool BotPlayerEntity::IsGrounded() const {
    const PawnEntity* pawn = Pawn();
    return pawn == nullptr || pawn->IsGrounded();
}

// Null both when nothing is controlled and when the controlled entity is not a pawn, so callers
// have to check.
PawnEntity* BotPlayerEntity::Pawn() const {
    return KindOf<PawnEntity>(ControlledEntity());
}

// Points at the generator owned by the game core, so callers must not free it; null without a
// core.
MatchRandom* BotPlayerEntity::Random() const {
    SkyrendGameCore* core = GameInstance();
    return core != nullptr ? &core->RNG() : nullptr;
}

// Only records the request, and a new one replaces whatever was left of the previous one.
void BotPlayerEntity::RequestDodge(const Vector2D& direction, float seconds) noexcept {
    _dodgeVector = direction;
    _dodgeTimer = seconds;
}

// ---- lifecycle ----

void BotPlayerEntity::OnStart() {
    PlayerEntity::OnStart();
    _aimController = AnglePIDController(10.0f, 0.0f, 0.0f);
    PlayerEntity::SetIsReady(true);
    // The state cleared from here on overlaps with Reset, but _botConfig is left alone, so a
    // configuration applied before the start is kept.
    _scheduler.Clear();
    _buttonMashTimer = 0.0f;
    _forceWaitRecharge = 0.0;
    _disperseTimer = 0.0;
    _dodgeTimer = 0.0f;
    _scanProjectileTimer = 0.0;
    _replaceOnReconnect = false;
    _isReplacementForDisconnectedHuman = false;
    _lastMoveUpChange = _lastMoveLeftChange = _lastMoveRightChange = 0.0;
    _lastAngleChange = _lastPathfindTime = _lastFollowTime = 0.0;
    _lastFireTime = _lastWeaponSwitch = 0.0;
    _groundTarget.reset();
    ResetPath();
    _nearestBombCap = {};
    // Built again by Control, or by the first server update that reaches the thinking stage.
    _aiEngine.reset();
    _testDetails = TestDetails{};
}

// The engine is rebuilt for each new entity, and before ControlPawn sets up the tasks. A null
// entity leaves the present engine untouched.
void BotPlayerEntity::Control(vireo::GameEntity* entity) {
    PlayerEntity::Control(entity);
    if (entity == nullptr) return;
    _aiEngine.reset();
    _aiEngine.emplace(AIEngine::ForBot(*this, *this, _aimController));
    if (auto* pawn = KindOf<PawnEntity>(entity)) ControlPawn(*pawn);
}

// Ties the bot to a pawn: damage callback, configured weight and shot delay, then the query points
// and tasks. EndControl undoes the changes made to the pawn.
void BotPlayerEntity::ControlPawn(PawnEntity& pawn) {
    // A pawn taken without ending the earlier control must not keep feeding this bot.
    if (PawnEntity* previous = _subscribedPawn.Get(); previous != nullptr && previous != &pawn) {
        previous->OnTookDamage = nullptr;
    }
    // The callback captures this bot by raw pointer, so it must be removed before the bot goes
    // away. The handle stored next is what lets EndControl find the pawn again.
    pawn.OnTookDamage = [this](const DamageMessage& damage) { OnCharacterTookDamage(damage); };
    _subscribedPawn = EntityHandle<PawnEntity>(&pawn);

    pawn.BaseWeight = _botConfig.Weight;
    if (auto* context = dynamic_cast<WeaponContext*>(pawn.PrimaryWeaponContext())) {
        context->SetShotTimerDelay(_botConfig.ShotDelay);
    }
    // Emptied before the lists are built, so points from the previous pawn do not pile up.
    _tempQueryTestPoints.clear();
    if (GameInstance() != nullptr) BuildTestLists();
    BuildTasks();
    // As a bit mask this is every bit set except bit 16.
    _testDetails.RaycastCollisionMask = -65537;
    _testDetails.OwnerTeam = Team;
    _testDetails.OwnerPlayerID = PlayerID;
}

// Restores the pawn to neutral values so a later controller does not inherit the bot's settings.
// The entity is fetched first and the base call comes last, because the cleanup needs the pawn
// while it is still controlled.
void BotPlayerEntity::EndControl() {
    vireo::GameEntity* entity = ControlledEntity();
    // The callback is cleared only if the controlled entity is the very pawn subscribed to.
    if (PawnEntity* subscribed = _subscribedPawn.Get(); subscribed != nullptr && subscribed == entity) {
        subscribed->OnTookDamage = nullptr;
        _subscribedPawn = {};
    }
    if (auto* pawn = KindOf<PawnEntity>(entity)) {
        pawn->BaseWeight = 0.0f;
        if (auto* context = dynamic_cast<WeaponContext*>(pawn->PrimaryWeaponContext()))
            context->SetShotTimerDelay(0.0f);
        pawn->CanHealthRecharge = true;
    }
    PlayerEntity::EndControl();
}

// Control ends first, so the pawn's callback no longer points at this bot when the rest is torn
// down.
void BotPlayerEntity::OnDestroy() {
    EndControl();
    _aiEngine.reset();
    PlayerEntity::OnDestroy();
}

// Returns every field to its starting state for reuse from the pool. A new member that carries
// match state needs a line here too.
void BotPlayerEntity::Reset() {
    _difficulty = BotDifficulty::Medium;
    PlayerEntity::Reset();
    // A pooled bot joins its next match with a fresh clock: no timer or reference of this match may survive.
    _botConfig = BotConfig{};
    _behavior = BotBehavior::Active;
    _advantage = BotAdvantage::None;
    _sourceBot = nullptr;
    _replaceOnReconnect = _isReplacementForDisconnectedHuman = _hasEnteredTeleport = false;
    _input = PlayerInputState{};
    _wasAlive = false;
    _currentDifficulty = BotDifficulty::Tutorial;
    _aiEngine.reset();
    _distanceTraveled = _previousPosition = Vector2D{};
    _bombCapturePts.clear();
    _nearestBombCap = _friendlyGoalToDefend = {};
    _isCarryingBomb = false;
    _throwBombTarget = {};
    // This only forgets the handle. The callback on the pawn is cleared by EndControl, which
    // therefore has to run before.
    _subscribedPawn = {};
    _scheduler.Clear();
    _scheduler.ResetTimers();
    _nextPosQueryTest = _nextDistanceCheckTime = _disperseTimer = 0.0;
    _groundTarget.reset();
    _closestBomb = {};
    _mostFuelCarryingAlly = {};
    _testDetails = TestDetails{};
    _tempQueryTestPoints.clear();
    _bestPoint = TestPoint{};
    _lastWaypointIndex = _waypointIndex = 0;
    _startTime = 0.0;
    ResetPath();
    _targetNode = PathWaypoint{};
    _lastPathfindTime = _lastFollowTime = _forceWaitRecharge = 0.0;
    _lastMoveUpChange = _lastMoveLeftChange = _lastMoveRightChange = 0.0;
    _buttonMashTimer = _buttonMashNext = 0.0f;
    _debugFollowState.clear();
    _lastFireTime = _lastWeaponSwitch = _forceSecondaryReleaseTime = _lastAngleChange = 0.0;
    _currentInaccuracyAngle = 0.0f;
    _scanProjectileTimer = 0.0;
    _dodgeVector = Vector2D{};
    _dodgeTimer = 0.0f;
}

// The clone comes from the pool and takes over just the name; configuration and match state are
// not copied.
vireo::Pooled<PlayerEntity> BotPlayerEntity::CloneEntity() const {
    vireo::Pooled<BotPlayerEntity> clone = vireo::ObjectPool<BotPlayerEntity>::Get();
    clone->SetName(Name());
    return vireo::PooledCast<PlayerEntity>(std::move(clone));
}

// ---- server update ----

void BotPlayerEntity::ClearMoves(bool clearAngle) {
    _input.MoveUp = _input.MoveDown = _input.MoveLeft = _input.MoveRight = false;
    // FireCancel and UsePerk are not touched here, so callers that need them off clear them
    // separately.
    _input.Fire = _input.IsSecondary = _input.Dodge = false;
    if (clearAngle) _input.Angle = 0.0f;
}

// Drives the bot once per tick. A series of early exits handles a missing, disabled, dead or idle
// body; past them it settles difficulty, picks a target, and then runs tasks, aiming, firing and
// the projectile scan in that order.
void BotPlayerEntity::OnServerUpdate(float dt) {
    PlayerEntity::OnServerUpdate(dt);
    // A dummy gets the base update and nothing else.
    if (_botConfig.Type == BotType::Dummy || MathUtils::ApproximatelyZero(dt)) return;
    SkyrendGameCore* core = GameInstance();
    vireo::GameEntity* entity = ControlledEntity();
    if (entity == nullptr || core == nullptr) {
        _scheduler.DropActiveTask();
        // Zeroed times let path search and following start without delay once an entity is
        // controlled again.
        _lastPathfindTime = _lastFollowTime = 0.0;
        if (_aiEngine) _aiEngine->ResetAIEngine();
        return;
    }
    PawnEntity* pawn = KindOf<PawnEntity>(entity);
    if (pawn != nullptr && (pawn->IsGhosted || pawn->IsDowned || pawn->IsEnteringSurvivalBase())) {
        ClearMoves(false);
        return;
    }
    if (const auto* damageable = KindOf<IDamageable>(entity);
        damageable != nullptr && !damageable->IsAlive()) {
        // The flag limits this to the first tick after death; later ticks while dead find it false
        // and keep the chosen loadout.
        if (_wasAlive) SelectRandomLoadout();
        ClearMoves(true);
        _distanceTraveled = Vector2D{};
        // A zero position means "no sample yet", so the jump from the place of death to the spawn
        // point is not counted as travel.
        _previousPosition = Vector2D{};
        _wasAlive = false;
        _scheduler.DropActiveTask();
        return;
    }
    IGameMode* mode = core->GameMode();
    const bool gameplay = mode != nullptr && GameStateExtensions::IsGameplay(mode->State());
    if (_behavior == BotBehavior::Still || !gameplay) {
        ClearMoves(false);
        _input.FireCancel = _input.UsePerk = false;
        // Holds the pawn's current look angle so the view does not turn while the bot is idle.
        _input.Angle = pawn != nullptr ? pawn->GetFrame().LookAngle : _input.Angle;
        return;
    }
    if (_behavior == BotBehavior::Jumping) {
        ClearMoves(true);
        _input.FireCancel = _input.UsePerk = false;
        // Alternates one second up and one second off: at 4.5 the remainder is 0.5 and up is held,
        // at 5.5 it is 1.5 and up is released.
        _input.MoveUp = std::fmod(Now(), 2.0) <= 1.0;
        return;
    }

    if (!_aiEngine) _aiEngine.emplace(AIEngine::ForBot(*this, *this, _aimController));
    // Runs before this tick's target scan, so it judges the target chosen earlier.
    ResolveDifficulty();
    // In PvE the configured values stand and the resolved level is not written over them.
    if (!mode->IsPvE()) ApplyDifficulty(_botConfig, _currentDifficulty);

    if (CanUsePerk()) {
        const PerkRef perk = UsePerk();
        if (perk != nullptr && pawn != nullptr) pawn->ApplyPerk(static_cast<PerkType>(perk->ID));
    }
    _wasAlive = true;

    PlayerEntity* overrideTarget = core->Cheats().BotTargetOverride.Get();
    // The override is ignored for a player on the bot's own team, and the normal scan runs
    // instead.
    if (overrideTarget != nullptr && !CompareTeam(overrideTarget)) {
        _aiEngine->SetTarget(KindOf<IMoveableEntity>(overrideTarget->ControlledEntity()));
    } else {
        _aiEngine->ScanTargets(dt);
    }

    if (pawn != nullptr) UpdateBattleBallState(*pawn);

    if (const auto* moveable = KindOf<IMoveableEntity>(entity)) {
        const Vector2D position = moveable->Position();
        // Adds signed steps of old minus new position: going from x = 2 to x = 5 adds -3, and
        // coming back cancels it. The sum is net displacement, not path length.
        if (!(_previousPosition == Vector2D{}))
            _distanceTraveled = _distanceTraveled + (_previousPosition - position);
        _previousPosition = position;
    }

    UpdateTasks(dt);
    UpdateAiming(dt);
    UpdateFiring();
    ScanProjectiles();
}

void BotPlayerEntity::ResolveDifficulty() {
    _currentDifficulty = _difficulty;
    // Only Medium and Hard respond to the state of the match: a losing Medium bot plays as Hard, a
    // winning Hard bot as Medium. Tutorial and Easy stay as they are.
    if (_difficulty == BotDifficulty::Medium || _difficulty == BotDifficulty::Hard) {
        if (_advantage == BotAdvantage::Losing) _currentDifficulty = BotDifficulty::Hard;
        if (_advantage == BotAdvantage::Winning) _currentDifficulty = BotDifficulty::Medium;
    }
    auto* targetPawn = _aiEngine ? KindOf<PawnEntity>(_aiEngine->Target()) : nullptr;
    const PlayerEntity* owner = targetPawn != nullptr ? targetPawn->Owner() : nullptr;
    // A low-valor human target overrides everything above: valor 9 gives Tutorial, 10 to 99 gives
    // Easy, and from 100 the level already found is kept. Bots as targets have no influence.
    if (owner != nullptr && owner->IsHuman()) {
        if (owner->Valor < 10) {
            _currentDifficulty = BotDifficulty::Tutorial;
        } else if (owner->Valor <= 99) {
            _currentDifficulty = BotDifficulty::Easy;
        }
    }
}

}  // namespace skyrend::game
