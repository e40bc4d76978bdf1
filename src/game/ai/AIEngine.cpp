/*
 * Picks and holds the target of a bot or robot. A scan first decays the aggro records, then raises
 * them from the entities in the engine, then lets the targetter choose, and for bots finally
 * refreshes the tracked pickups. Decay comes first because it also removes records of invalid
 * targets before the list reaches the targetter. Damage enters between scans through UpdateAggro
 * and is weighed at the next choice. Raising, adding and decaying aggro also adjust the total kept
 * by the target itself.
 */
#include "game/ai/AIEngine.h"

#include <algorithm>
#include <typeinfo>

#include "game/ai/ITargetable.h"
#include "game/core/Ballistics.h"
#include "game/core/MathUtils.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/DoubleDamagePickup.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/FuelCellPickup.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/IDamageable.h"
#include "game/entities/ILogicalEntity.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/IPawn.h"
#include "game/entities/InvisibilityPickup.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ShieldPickup.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/modes/GameModeFuelFrenzy.h"
#include "netcode/entities/GameEngine.h"

namespace skyrend::game {
namespace {

// The side an entity fights for: the survival base defends its team, everything owned fights for its
// owner's team, anything else for none (and so is everybody's enemy).
GameTeam TeamOf(vireo::GameEntity& entity) {
    if (const auto* base = entity.As<SurvivalBaseEntity>()) return base->Team();
    if (auto* ownable = entity.As<IOwnableEntity>()) {
        if (const PlayerEntity* owner = ownable->Owner()) return owner->Team;
    }
    return GameTeam::None;
}

// A tracked pickup is kept while it exists, even when another one has come nearer.
void Track(EntityHandle<IPickup>& tracked, IPickup* nearest) {
    // A null nearest clears the slot. The IsDestroyed test covers a pickup that is already
    // destroyed but still returned by Get.
    if (tracked.Get() == nullptr || nearest == nullptr || tracked.IsDestroyed())
        tracked = EntityHandle<IPickup>(nearest);
}

}  // namespace

AIEngine::AIEngine(vireo::GameEntity& owner) : _ownerEntity(&owner), _gameEngine(owner.Engine()) {}

AIEngine::AIEngine(vireo::GameEntity& owner, AIEngineBinding binding, const AIEngineSettings& settings)
    : _ownerEntity(&owner),
      _ownerPlayerEntity(binding.OwnerPlayer),
      _ownerMoveable(binding.OwnerMoveable),
      _targettingEntity(binding.Targetter),
      _gameEngine(owner.Engine()),
      _gameInstance(binding.GameInstance),
      _aimController(binding.AimController),
      _weapon(std::move(binding.Weapon)),
      _settings(settings) {}

AIEngine AIEngine::ForRobot(vireo::GameEntity& robot, PlayerEntity* owner, IMoveableEntity& body,
                            ITargetter& targetter, SkyrendGameCore& core,
                            const AnglePIDController& aimController, std::function<WeaponRef()> weapon) {
    // The robot is the owning entity while its player supplies the team; in ForBot the player
    // fills both roles.
    return AIEngine(robot,
                    AIEngineBinding{owner, &body, &targetter, &core, &aimController, std::move(weapon)},
                    AIEngineSettings::Robot());
}

AIEngine AIEngine::ForBot(PlayerEntity& bot, ITargetter& targetter, const AnglePIDController& aimController) {
    vireo::GameEntity* controlled = bot.ControlledEntity();
    auto* body = KindOf<IMoveableEntity>(controlled);
    // The body is fixed at construction, so an engine made here stays inert even if the bot gains
    // a pawn later; a new engine is needed then.
    if (body == nullptr) return AIEngine(bot);
    AIEngineBinding binding{&bot, body, &targetter, bot.GameInstance(), &aimController, {}};
    // For a body that is not an IPawn the weapon function stays empty, which stops ScanTargets at
    // its first check.
    if (auto* holder = KindOf<IPawn>(controlled)) {
        // Holds a handle, not the raw pointer, because the function can outlive the pawn. Once the
        // pawn is gone the weapon reads as none.
        binding.Weapon = [pawn = EntityHandle<IPawn>(holder)]() -> WeaponRef {
            const IPawn* current = pawn.Get();
            return current != nullptr ? current->EquippedWeapon() : nullptr;
        };
    }
    return AIEngine(bot, std::move(binding), AIEngineSettings::Bot());
}

// ---- targeting ----

void AIEngine::ScanTargets(float) {
    if (_gameEngine == nullptr || _aimController == nullptr || !_weapon || _targettingEntity == nullptr)
        return;
    // Done before the interval check, so losing a dead or departed target allows a rescan in this
    // same call instead of after the rest of the interval.
    if (IsInvalidForTargeting(Target())) SetTarget(nullptr);
    if (Target() != nullptr && !(NetworkTime() > _lastScanTime + TargetScanInterval)) return;
    if (OwnerMoveable() == nullptr || OwnerPlayer() == nullptr) return;
    // Stamped only once the owner checks have passed, so a call that finds no body or player does
    // not use up the interval.
    _lastScanTime = NetworkTime();

    DecayAggro();
    // A weapon function that returns none skips only the candidates: the existing records still
    // decay and can still be chosen from.
    if (const WeaponRef weapon = _weapon()) AddCandidates(weapon);
    ChooseTarget();
    if (!_settings.UseSimpleAggro) UpdatePickups();
}

void AIEngine::DecayAggro() {
    // Runs backwards so that an erase shifts only records already visited. Comparing before the
    // decrement also makes an empty list end at once despite the unsigned index.
    for (std::size_t i = _aggro.size(); i-- > 0;) {
        IMoveableEntity* target = _aggro[i].Target();
        if (IsInvalidForTargeting(target)) {
            _aggro.erase(_aggro.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const auto* pawn = KindOf<const PawnEntity>(target);
        // With the default interval of 0.5 an invisible pawn loses 1.0 per scan, other targets
        // 0.5.
        const float rate = pawn != nullptr && pawn->IsInvisible ? InvisibleTargetAggroDegradationRate
                                                                : BaseAggroDegradationRate;
        // The loss is limited to what the record holds, so aggro stops at 0 and the target's total
        // gives back no more than this record had: at rate 1, 2.0 falls to 1.5 and 0.3 to 0.
        UpdateAggro(_aggro[i], -std::min(_aggro[i].Aggro, rate * TargetScanInterval));
    }
}

void AIEngine::AddCandidates(const WeaponRef& weapon) {
    PlayerEntity* ownerPlayer = OwnerPlayer();
    const Vector2D from = OwnerMoveable()->Position();
    // By index and re-read each step: the owner's judgement may add entities to the engine.
    for (std::size_t i = 0; i < _gameEngine->Entities().size(); ++i) {
        vireo::GameEntity* entity = _gameEngine->Entities()[i].get();
        if (entity == nullptr || entity->IsDestroyed()) continue;
        auto* moveable = entity->As<IMoveableEntity>();
        const auto* damageable = entity->As<IDamageable>();
        if (moveable == nullptr || damageable == nullptr || !damageable->CanTakeDamage() ||
            !damageable->IsAlive())
            continue;
        if (GameTeamExtensions::Compare(TeamOf(*entity), ownerPlayer->Team)) continue;
        // Tested apart from the team, so the owner's own belongings are left out whatever the team
        // comparison says.
        if (auto* ownable = entity->As<IOwnableEntity>();
            ownable != nullptr && ownable->Owner() == ownerPlayer)
            continue;
        if (_settings.LimitAimRange) {
            float angle = 0.0f;
            // All three conditions must hold to skip a candidate. When GetLaunchAngle returns
            // false there is no angle to test, and the candidate stays in.
            if (Ballistics::GetLaunchAngle(from, moveable->Position(), weapon->Force, weapon->ForceGravity,
                                           angle) &&
                _aimController->EnableLimits() &&
                AnglePIDController::AngleInArc(angle, _aimController->LimitMin(), _aimController->LimitMax()))
                continue;
        }
        // The base aggro is a level to restore, not an amount to add, so repeated scans do not
        // pile it up: a record decayed from 2.0 to 1.5 returns to 2.0 when the base is 2.0.
        IncreaseOrAddAggro(*moveable, _targettingEntity->GetBaseAggro(*moveable));
    }
}

void AIEngine::ChooseTarget() {
    float threshold = 0.0f;
    if (IMoveableEntity* current = Target()) {
        const float aggro = GetAggro(current);
        // A target worn down to almost nothing is released before the choice, leaving only a tiny
        // threshold. Otherwise the margin is added to guard against flickering between near
        // equals: a bot holding a target at 2.0 passes 2.1.
        if (aggro < MathUtils::EPSILON) {
            SetTarget(nullptr);
            threshold = MathUtils::EPSILON;
        } else {
            threshold = aggro + _settings.SwitchTargetsMinAggroDiff;
        }
    }
    const TargetAggro chosen = _targettingEntity->ChooseTarget(_aggro, threshold);
    // An empty choice keeps the current target; it does not clear it.
    if (IMoveableEntity* target = chosen.Target(); target != nullptr && target != Target()) SetTarget(target);
}

void AIEngine::UpdatePickups() {
    // Cleared before the core is checked, because these are raw pointers from an earlier tick and
    // must not remain when no new list can be fetched.
    _pickups.clear();
    if (_gameInstance == nullptr) return;
    _gameInstance->GetEntitiesOfType<IPickup>(_pickups);
    // A destroyed pickup only waits for the end of the tick to leave; it is no longer there to collect.
    std::erase_if(_pickups, [](IPickup* pickup) {
        const vireo::GameEntity* entity = pickup->PickupGameEntity();
        return entity != nullptr && entity->IsDestroyed();
    });
    Track(_closestHealthPickup, GetClosestPickup(typeid(HealthPickup)));
    Track(_closestShieldPickup, GetClosestPickup(typeid(ShieldPickup)));
    // Invisibility is considered only when no double-damage pickup is found. Once tracked, though,
    // it is kept by Track even if a double-damage pickup appears later.
    IPickup* powerup = GetClosestPickup(typeid(DoubleDamagePickup));
    Track(_closestPowerupPickup, powerup != nullptr ? powerup : GetClosestPickup(typeid(InvisibilityPickup)));
    if (_gameInstance->GameModeAs<GameModeFuelFrenzy>() != nullptr)
        Track(_closestFuelCellPickup, GetClosestPickup(typeid(FuelCellPickup)));
}

void AIEngine::SetTarget(IMoveableEntity* target) {
    PlayerEntity* ownerPlayer = OwnerPlayer();
    IMoveableEntity* old = Target();
    // The slot counts are kept per team, so a change needs the owner player. Returning on an
    // unchanged target keeps its slot from being counted twice and its change time from
    // restarting.
    if (ownerPlayer == nullptr || target == old) return;
    if (auto* targetable = KindOf<ITargetable>(old)) {
        if (TargetSlotManager* slots = targetable->SlotManager()) slots->Remove(ownerPlayer->Team);
    }
    if (auto* targetable = KindOf<ITargetable>(target)) {
        if (TargetSlotManager* slots = targetable->SlotManager()) slots->Add(ownerPlayer->Team);
    }
    // Stores the directly preceding value, which may be none: going from one target to none and
    // then to another leaves PreviousTarget empty.
    _previousTarget = EntityHandle<IMoveableEntity>(old);
    _target = EntityHandle<IMoveableEntity>(target);
    _lastTargetChangeTime = NetworkTime();
}

bool AIEngine::IsInvalidForTargeting(IMoveableEntity* target) const {
    if (target == nullptr || _ownerEntity == nullptr) return true;
    // Only a damageable target can fail here; one without IDamageable goes on to the remaining
    // tests.
    if (const auto* damageable = KindOf<const IDamageable>(target);
        damageable != nullptr && !damageable->IsAlive())
        return true;
    if (const vireo::GameEntity* entity = target->MovingEntity()) {
        // Catches an entity that is destroyed but still reachable, and one that now belongs to
        // another engine or to none.
        if (entity->IsDestroyed() || entity->Engine() != _ownerEntity->Engine()) return true;
    }
    auto* ownable = KindOf<IOwnableEntity>(target);
    if (ownable == nullptr) return false;
    const PlayerEntity* owner = ownable->Owner();
    // A target without an owner stays valid; an owned one is judged by its owner's team at the
    // time of the call.
    return owner != nullptr && owner->CompareTeam(OwnerPlayer());
}

void AIEngine::IncreaseOrAddAggro(IMoveableEntity& entity, float aggro) {
    if (TargetAggro* record = FindRecord(entity)) {
        if (aggro > record->Aggro) {
            const float raised = std::min(aggro, MaxAggro);
            // The total receives just what the record gains after the cap: raising 1.0 to a
            // requested 7.0 stores 5.0 and adds 4.0.
            AddTotalAggro(&entity, raised - record->Aggro);
            record->SetAggro(raised);
        }
        return;
    }
    const float initial = std::min(aggro, MaxAggro);
    _aggro.emplace_back(&entity, initial);
    AddTotalAggro(&entity, initial);
}

void AIEngine::UpdateAggro(IMoveableEntity& entity, float aggro) {
    TargetAggro* record = FindRecord(entity);
    // Adding a record can reallocate the list, so record pointers and AggroList spans taken
    // earlier must not be used afterwards.
    if (record == nullptr) record = &_aggro.emplace_back(&entity, 0.0f);
    // Damage beyond the cap is lost to the total as well: 4.8 plus 0.5 stores 5.0 and adds 0.2.
    const float updated = std::min(record->Aggro + aggro, MaxAggro);
    AddTotalAggro(&entity, updated - record->Aggro);
    record->SetAggro(updated);
}

// The full amount goes to both the record and the total, so the caller must bound it, as
// DecayAggro does.
void AIEngine::UpdateAggro(TargetAggro& targetAggro, float aggro) {
    targetAggro.SetAggro(targetAggro.Aggro + aggro);
    AddTotalAggro(targetAggro.Target(), aggro);
}

float AIEngine::GetAggro(IMoveableEntity* entity) const {
    if (entity == nullptr || _targettingEntity == nullptr) return 0.0f;
    if (const TargetAggro* record = FindRecord(*entity)) return record->Aggro;
    // The base aggro is only returned, not recorded, so asking about an entity does not make it a
    // candidate.
    return _targettingEntity->GetBaseAggro(*entity);
}

// Assigns the handles directly instead of using SetTarget, so the change time stays as it was.
// With no target left, the next ScanTargets call does not wait for the interval.
void AIEngine::ResetAIEngine() {
    _target = {};
    _previousTarget = {};
    _aggro.clear();
}

TargetAggro* AIEngine::FindRecord(const IMoveableEntity& entity) {
    const auto found =
        std::find_if(_aggro.begin(), _aggro.end(), [&](const TargetAggro& r) { return r.IsFor(&entity); });
    return found != _aggro.end() ? &*found : nullptr;
}

const TargetAggro* AIEngine::FindRecord(const IMoveableEntity& entity) const {
    // The cast is sound because the other overload only searches the list and changes nothing.
    return const_cast<AIEngine*>(this)->FindRecord(entity);
}

void AIEngine::AddTotalAggro(IMoveableEntity* target, float amount) {
    // A target that is not ITargetable keeps no total; its aggro then lives only in this engine's
    // record.
    if (auto* targetable = KindOf<ITargetable>(target))
        targetable->SetTotalAggro(targetable->GetTotalAggro() + amount);
}

double AIEngine::NetworkTime() const {
    return _gameEngine != nullptr ? _gameEngine->NetworkTime : 0.0;
}

PlayerEntity* AIEngine::OwnerPlayer() const {
    return _ownerPlayerEntity.Get();
}

void AIEngine::SetOpponentWithBomb(PawnEntity* pawn) {
    _opponentWithBomb = EntityHandle<PawnEntity>(pawn);
}

void AIEngine::SetTeammateWithBomb(PawnEntity* pawn) {
    _teammateWithBomb = EntityHandle<PawnEntity>(pawn);
}

// ---- pickups ----

IPickup* AIEngine::GetClosestPickup(std::type_index pickupType) const {
    // Compares run-time classes, so a class derived from the requested one does not match.
    return Closest(std::span<IPickup* const>(_pickups),
                   [&](const IPickup& pickup) { return std::type_index(typeid(pickup)) == pickupType; });
}

HealthPickup* AIEngine::ClosestHealthPickup() const {
    // Tracked pickups are stored as IPickup so that Track can serve every kind; the typed getters
    // narrow them on reading.
    return KindOf<HealthPickup>(_closestHealthPickup.Get());
}

// A pickup set here follows the same rule as a tracked one: later scans keep it while it exists,
// but clear it if they find no pickup of this kind.
void AIEngine::SetClosestHealthPickup(HealthPickup* pickup) {
    _closestHealthPickup = EntityHandle<IPickup>(pickup);
}

ShieldPickup* AIEngine::ClosestShieldPickup() const {
    return KindOf<ShieldPickup>(_closestShieldPickup.Get());
}

void AIEngine::SetClosestShieldPickup(ShieldPickup* pickup) {
    _closestShieldPickup = EntityHandle<IPickup>(pickup);
}

FuelCellPickup* AIEngine::ClosestFuelCellPickup() const {
    return KindOf<FuelCellPickup>(_closestFuelCellPickup.Get());
}

// Outside fuel frenzy no scan touches this slot, so a pickup set here stays until it leaves the
// match or is set again.
void AIEngine::SetClosestFuelCellPickup(FuelCellPickup* pickup) {
    _closestFuelCellPickup = EntityHandle<IPickup>(pickup);
}

}  // namespace skyrend::game
