// The pawn's weapons, perks, melee, damage, death and respawn.

#include <algorithm>
#include <cmath>

#include "game/ai/RobotEntities.h"
#include "game/ai/SentryRobotBase.h"
#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/GameModeType.h"
#include "game/core/IMatchRoom.h"
#include "game/core/KillScoring.h"
#include "game/core/MathUtils.h"
#include "game/core/PlayerDamageMessage.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/CloakRingEntity.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IPickup.h"
#include "game/entities/IProjectile.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/entities/WeaponContext.h"
#include "game/entities/WeaponPickup.h"
#include "game/modes/IGameMode.h"
#include "game/modes/IWaveMode.h"

namespace skyrend::game {
namespace {

using M = SkyrendNetworkMessages;

// Runs the combat life of a pawn. Per-tick input charges the weapon contexts, and their queued
// shots become projectiles; a carried bomb takes over the secondary trigger. Flames, drowning,
// melee and fatal world damage all go through the one damage entry point, which filters by state
// and team, reports the hit, drains the shields, then health, and hands over to the death code at
// zero. Death fires off charged shots, scatters pickups and records the killer and respawn time;
// respawning then resets the same fields. Much of the spawning, perk and scoring work is done on
// the server only.
constexpr const char* ProjectileTemplateName = "Projectile";
constexpr const char* CloakRingTemplateName = "CloakRing";

// Returns null when the projectile template can't be instantiated, so both callers check the
// result before they configure a launch.
ILaunchableProjectile* NewProjectile(SkyrendGameCore& core) {
    return InstantiateProjectile(core, ProjectileTemplateName);
}

// Serves the error log in ApplyPerk only, so it names just the robot perks; a value outside that
// group reads "Unknown".
const char* PerkTypeName(PerkType type) {
    switch (type) {
        case PerkType::SentryMachinegun:
            return "SentryMachinegun";
        case PerkType::SentryRocket:
            return "SentryRocket";
        case PerkType::SentryRailgun:
            return "SentryRailgun";
        case PerkType::DroneMachinegun:
            return "DroneMachinegun";
        case PerkType::DroneLightning:
            return "DroneLightning";
        case PerkType::DroneRocket:
            return "DroneRocket";
        case PerkType::DroneFlame:
            return "DroneFlame";
        default:
            return "Unknown";
    }
}

// An entity from `entityTemplate` at the pawn, owned by its player, for the perk's duration, with the perk id
// as visual id.
template <class T>
void SpawnPerkEntity(PawnEntity& pawn, SkyrendGameCore& core, const data::Perk& perk,
                     const T& entityTemplate) {
    // The copy is positioned, owned and timed before Spawn, so it enters the world complete. The
    // owner is the player and not the pawn, which lets a sentry or ring keep its side when the
    // pawn dies.
    T& entity = core.Instantiate<T>(&entityTemplate);
    entity.SetPosition(pawn.Position());
    entity.SetOwner(pawn.Owner());
    entity.SetExplodeTime(static_cast<float>(perk.DurationTime));
    entity.VisualID = perk.ID;
    core.Spawn(entity);
}

// A ring from the "CloakRing" template at the pawn, owned by its player, for the perk's duration.
void SpawnCloakRing(PawnEntity& pawn, SkyrendGameCore& core, const data::Perk& perk) {
    const vireo::INetworkedEntity* found = core.Engine().EntityTable().FindByName(CloakRingTemplateName);
    const auto* ringTemplate = dynamic_cast<const CloakRingEntity*>(found);
    if (ringTemplate == nullptr) {
        core.Logger().LogError("Missing entity template {0}", std::string(CloakRingTemplateName));
        return;
    }
    SpawnPerkEntity(pawn, core, perk, *ringTemplate);
}

// A robot from the template `templateName`; false when the table holds no robot of that name.
bool SpawnRobot(PawnEntity& pawn, SkyrendGameCore& core, const data::Perk& perk,
                std::string_view templateName) {
    // The cast also turns a found entity of another kind into null, so a wrong template name and a
    // wrong template type both end as false, and the caller logs the perk.
    const auto* robotTemplate =
        dynamic_cast<const SentryRobotBase*>(core.Engine().EntityTable().FindByName(templateName));
    if (robotTemplate == nullptr) return false;
    SpawnPerkEntity(pawn, core, perk, *robotTemplate);
    return true;
}

// Without a session there is no mode to look up and the result is Invalid, which matches none of
// the Duel, Infected or Survival checks made by the callers.
GameModeType ModeTypeOf(const SkyrendGameCore& core) {
    if (core.Session == nullptr) return GameModeType::Invalid;
    const auto mode = core.GameData().GetGameMode(core.Session->ModeID);
    return GameModeTypeExtensions::ToGameModeType(mode.get());
}

// Upgraded stats count only in PvE modes. Elsewhere, and also while no mode exists yet, the weapon
// is swapped for its base-stats form. A null weapon passes through, which lets a slot be emptied.
WeaponRef ForMode(const WeaponRef& weapon, const IGameMode* mode) {
    if (!weapon || (mode != nullptr && mode->IsPvE())) return weapon;
    return weapon->BaseStatsWeapon();
}

// The pickup's weapon replaces the pawn's weapon of its slot and that slot of the owner's active loadout.
void TakeWeapon(PawnEntity& pawn, SkyrendGameCore& core, WeaponPickup& pickup) {
    // The pickup carries its weapon ID in VisualID. An unknown ID returns before OnPickedUp, so
    // the pickup isn't consumed for nothing.
    const WeaponRef weapon = core.GameData().GetWeapon(pickup.VisualID);
    if (!weapon) return;
    const bool primary = WeaponContext::IsPrimaryWeapon(*weapon, core.GameData());
    if (primary) {
        pawn.SetPrimaryWeapon(weapon);
    } else {
        pawn.SetSecondaryWeapon(weapon);
    }
    if (PlayerEntity* owner = pawn.Owner()) {
        // The loadout gets the weapon as looked up, while the pawn's own slot went through ForMode
        // in the setter. Writing it to the loadout matters because Respawn equips the pawn from
        // the owner's active loadout again. A negative or too large selection leaves the loadouts
        // alone.
        const auto index = static_cast<std::size_t>(owner->SelectedLoadoutIndex);
        if (owner->SelectedLoadoutIndex >= 0 && index < owner->Loadouts.size()) {
            (primary ? owner->Loadouts[index].PrimaryWeapon : owner->Loadouts[index].SecondaryWeapon) =
                weapon;
        }
    }
    pickup.OnPickedUp(pawn);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Weapons

void PawnEntity::SetLoadout(const LoadoutInfo& loadout) {
    SetPrimaryWeapon(loadout.PrimaryWeapon);
    SetSecondaryWeapon(loadout.SecondaryWeapon);
}

// The context is reset with the filtered _primaryWeapon and not with the argument, so the firing
// logic and the projectile data use the same stats. The context may not exist yet; then only the
// weapon is stored.
void PawnEntity::SetPrimaryWeapon(WeaponRef weapon) {
    SkyrendGameCore* core = Core();
    _primaryWeapon = ForMode(weapon, core != nullptr ? core->GameMode() : nullptr);
    if (_primaryWeaponContext) _primaryWeaponContext->Reset(_primaryWeapon);
}

void PawnEntity::SetSecondaryWeapon(WeaponRef weapon) {
    SkyrendGameCore* core = Core();
    _secondaryWeapon = ForMode(weapon, core != nullptr ? core->GameMode() : nullptr);
    if (_secondaryWeaponContext) _secondaryWeaponContext->Reset(_secondaryWeapon);
}

// Stores the multiplier without the perk's share, so ApplyPerk and DisableActivePerk can pass
// _baseReloadMultiplier back in and the Trigger Happy factor never compounds. With a base of 2, a
// perk factor of 3 and a mode scale of 0.5, the primary gets 6 and the secondary 3; once the perk
// ends they get 2 and 1.
void PawnEntity::SetBaseWeaponMultiplier(float multiplier) {
    _baseReloadMultiplier = multiplier;
    const float primary =
        _activePerk == PerkType::TriggerHappy ? multiplier * TriggerHappyRechargeMultiplier : multiplier;
    SkyrendGameCore* core = Core();
    const float secondaryScale = core != nullptr && core->GameMode() != nullptr
                                     ? core->GameMode()->SecondaryRechargeMultiplier()
                                     : 1.0f;
    if (_primaryWeaponContext) _primaryWeaponContext->SetMultiplier(primary);
    if (_secondaryWeaponContext) _secondaryWeaponContext->SetMultiplier(primary * secondaryScale);
}

// The height of the muzzle scales with the body radius, so a pawn resized by SetRadius shoots from
// a matching spot. Stances 0 and 1 use the shooting offset and stance 2 the throwing one; an
// unknown weapon type or any other stance shoots from the centre line.
float PawnEntity::GetWeaponOffset(const data::Weapon* weapon) {
    SkyrendGameCore* core = Core();
    if (weapon == nullptr || core == nullptr) return 0.0f;
    const auto type = core->GameData().GetWeaponType(weapon->WeaponTypeID);
    if (!type) return 0.0f;
    const float radius = _mainContext.Character ? _mainContext.Character->Radius() : _radius;
    if (type->StanceID == 0 || type->StanceID == 1) return ShootVerticalOffset * radius;
    if (type->StanceID == 2) return ThrowVerticalOffset * radius;
    return 0.0f;
}

Vector2D PawnEntity::GetShootOffset(const data::Weapon* weapon, float angle, const Vector2D& offset) {
    // The ray starts on the vertical axis at muzzle height and runs along the aim until it meets a
    // circle just inside the body. offset.Y raises the start, while offset.X shrinks the circle
    // and so pulls the shot inwards. The 0.01 keeps the result within the character's own radius.
    const Vector2D origin(0.0f, offset.Y + GetWeaponOffset(weapon));
    const Vector2D direction = Vector2D::Rotate(Vector2D(1.0f, 0.0f), angle);
    const float radius =
        (_mainContext.Character ? _mainContext.Character->Radius() : _radius) - 0.01f - offset.X;
    return MathUtils::ProjectRayOntoCircle(origin, direction, radius);
}

// The angle is an output: it is overwritten with the aim of the last UpdateWeapon call that got
// past the ghost check, and the position is computed from that same value, so the two agree.
Vector2D PawnEntity::GetShootPos(const data::Weapon* weapon, float& angle) {
    angle = _currentAimAngle;
    const Vector2D centre = _mainContext.Character ? _mainContext.Character->Position() : Position();
    return centre + GetShootOffset(weapon, angle, Vector2D::Zero);
}

std::uint8_t PawnEntity::GetNextShotID() {
    // The ID wraps from 255 to 0. Seeding _rng with it makes the random numbers of a shot depend
    // on the ID alone, so equal IDs give equal sequences wherever this runs.
    _shotID = static_cast<std::uint8_t>(_shotID + 1);
    _timeLastModifiedShootCount = Now();
    _rng.SetSeed(_shotID);
    return _shotID;
}

void PawnEntity::ConfigureBombTrigger() {
    // The bomb uses the same charge timing as a weapon, taken from BombWeapon. Without one the
    // limits are all zero, and the final Reset discards any charge built up under the earlier
    // limits.
    _bombCharge.MinCharge = BombWeapon ? BombWeapon->ShootDelay : 0.0f;
    _bombCharge.MaxCharge = BombWeapon ? BombWeapon->ShootCharge : 0.0f;
    _bombCharge.MaxRelease = BombWeapon ? BombWeapon->ShootRelease : 0.0f;
    _bombCharge.FiringInterval = BombWeapon ? BombWeapon->ShootInterval : 0.0f;
    _bombCharge.Reset();
}

void PawnEntity::ResetSecondaryWeaponCharge() {
    if (_secondaryWeaponContext) _secondaryWeaponContext->Reset();
    _bombCharge.Reset();
}

// Feeds the triggers first, advances the contexts next and only then drains their queues, so a
// shot released by this tick's input also leaves in this tick.
void PawnEntity::UpdateWeapon(const PlayerInputState& input, float dt) {
    IWeaponContext* primary = _primaryWeaponContext.get();
    IWeaponContext* secondary = _secondaryWeaponContext.get();
    // A ghosted or teleporting pawn can't shoot, yet the contexts still advance with the trigger
    // released, so their timers keep running. The early return also leaves the aim angle as it was
    // and drains no queue.
    if (IsGhosted || IsTeleporting()) {
        for (IWeaponContext* context : {primary, secondary}) {
            if (context == nullptr) continue;
            context->SetFire(false);
            context->Update(dt);
        }
        _bombCharge.SetFiringState(false);
        _bombCharge.Update(dt);
        _isSecondarySelected = false;
        return;
    }
    _currentAimAngle = input.Angle;
    _isSecondarySelected = input.IsSecondary;
    // Read once, so all triggers below are routed by the same answer even though ThrowBomb clears
    // the flag later in this call.
    const bool carrying = _mainContext.IsCarryingBomb;
    if (primary != nullptr) {
        primary->SetFire(input.Fire && !input.IsSecondary);
        primary->SetFireCancel(input.FireCancel && !input.IsSecondary);
        primary->Update(dt);
    }
    if (secondary != nullptr) {
        secondary->SetFire(input.Fire && input.IsSecondary && !carrying);
        // Carrying the bomb counts as a cancel for the secondary weapon, so a charge begun before
        // the bomb was picked up isn't fired off when the bomb takes over the trigger.
        secondary->SetFireCancel((input.FireCancel && input.IsSecondary) || carrying);
        secondary->Update(dt);
    }
    _bombCharge.SetFiringState(input.Fire && input.IsSecondary && carrying);
    _bombCharge.SetFireCancellingState(input.FireCancel && input.IsSecondary && carrying);
    _bombCharge.Update(dt);
    const bool server = IsServer();
    WeaponQueuedProjectile shot;
    if (primary != nullptr) {
        while (primary->DequeueProjectile(shot)) FireProjectile(server, _primaryWeapon, shot);
    }
    if (secondary != nullptr) {
        while (secondary->DequeueProjectile(shot)) FireProjectile(server, _secondaryWeapon, shot);
    }
    // Only the server throws; a client drops its releases so they do not pile up.
    float charge = 0.0f;
    bool thrown = false;
    while (_bombCharge.DequeueProjectile(charge)) {
        // The loop goes on after a throw to empty the queue, but a pawn has one bomb, so further
        // releases are dropped. The carrying flag is tested again because it may have changed
        // since the charge began.
        if (!server || thrown || !_mainContext.IsCarryingBomb) continue;
        ThrowBomb(input.Angle, charge);
        thrown = true;
    }
}

// Used for ordinary shots, for the Reflector's counter shot and for the charge released at death,
// so all of these count in the owner's TotalShotsFired. That counter moves on the server only.
void PawnEntity::FireProjectile(bool isServer, const WeaponRef& weapon, const WeaponQueuedProjectile& shot) {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    PlayerEntity* owner = Owner();
    if (isServer && owner != nullptr) ++owner->TotalShotsFired;
    ILaunchableProjectile* launched = NewProjectile(*core);
    if (launched == nullptr) {
        LogError("Missing projectile template {0}", std::string(ProjectileTemplateName));
        return;
    }
    ILaunchableProjectile& projectile = *launched;
    // Position, weapon, damage and shot data are set before Fire, which launches with them.
    // AngleOffset is added to the aim here, so the stored ShootAngle stays the plain aim
    // direction.
    projectile.SetLaunchPosition(shot.ShootPos);
    projectile.SetWeaponInfo(weapon);
    projectile.SetDoubleDamage(_hasDoubleDamage);
    projectile.SetShotSequence(shot.ShotID);
    projectile.SetSimDelayTime(shot.SimDelayTime);
    projectile.Fire(owner, shot.ShootAngle + shot.AngleOffset, shot.Force, !isServer, true);
}

void PawnEntity::ThrowBomb(float angle, float charge) {
    SkyrendGameCore* core = Core();
    if (core == nullptr || !BombWeapon) return;
    // The charge blends between ForceBase at 0 and Force at 1. With a base of 10, a force of 30
    // and a charge of 0.5 the throw has 20, which GetForceScale then scales.
    const float force =
        (BombWeapon->ForceBase + (BombWeapon->Force - BombWeapon->ForceBase) * charge) * GetForceScale();
    const Vector2D velocity = Vector2D::Rotate(Vector2D(1.0f, 0.0f), angle) * force;
    if (auto* mode = dynamic_cast<ILogicalEntity*>(core->GameMode())) {
        mode->SendMessage(DropBombMessage{Owner(), Position(), velocity, true});
    }
    // Clearing the flag here is what stops the later steps of Die from dropping the same bomb a
    // second time.
    _mainContext.IsCarryingBomb = false;
    _timeThrewBomb = Now();
}

// ---------------------------------------------------------------------------------------------------------
// Perks

void PawnEntity::ApplyPerk(PerkType perkType) {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    const auto perk = core->GameData().GetPerk(static_cast<std::int32_t>(perkType));
    if (!perk || !_mainContext.Character) return;
    // Set before the multiplier call below, because SetBaseWeaponMultiplier reads _activePerk to
    // decide whether the Trigger Happy factor applies.
    _activePerk = perkType;
    _mainContext.IsPerkActive = true;
    if (perkType == PerkType::TriggerHappy) SetBaseWeaponMultiplier(_baseReloadMultiplier);
    if (perkType == PerkType::Melee) {
        _dodgeIntervalScale = ExoMeleeDodgeIntervalScale;
        _dodgeEffectDurationScale = ExoMeleeDodgeEffectScale;
    }
    if (!IsServer()) return;
    switch (perkType) {
        case PerkType::SuperShield:
            _shield = MaxShield();
            SuperShield = MaxShield();
            break;
        case PerkType::SelfHeal:
            _health = static_cast<float>(MaxHealth);
            break;
        case PerkType::Reflector:
            _reflectorCharge = ReflectorFullCharge;
            break;
        case PerkType::SentryMachinegun:
        case PerkType::SentryRocket:
        case PerkType::SentryRailgun:
        case PerkType::DroneMachinegun:
        case PerkType::DroneLightning:
        case PerkType::DroneRocket:
        case PerkType::DroneFlame:
            // Two failures share one log line: the perk has no robot template name, or the table
            // holds no robot of that name. Either way the perk stays active and is still
            // announced.
            if (const auto name = RobotTemplateForPerk(perkType);
                !name || !SpawnRobot(*this, *core, *perk, *name)) {
                LogError("Unsupported robot type: {0}", PerkTypeName(perkType));
            }
            break;
        case PerkType::AirstrikeRocket:
        case PerkType::AirstrikeNapalm:
            if (PlayerEntity* owner = Owner()) {
                KillScoring::StartAirstrike(*core, *owner, static_cast<std::int32_t>(perkType));
            }
            break;
        case PerkType::CloakRing:
            SpawnCloakRing(*this, *core, *perk);
            break;
        default:
            break;
    }
    _activePerkExpireTime = Now() + perk->DurationTime;
    PlayerEntity* owner = Owner();
    // Announced only for an owner with a connected client, but sent through the room. The reliable
    // channel fits because the message is sent once, at activation.
    if (owner != nullptr && owner->OwnerClient != nullptr && core->Room() != nullptr) {
        auto writer = core->Room()->BeginMessage(MessageId(M::MsgPerkActivated));
        writer->WriteUInt16(owner->PlayerID);
        writer->WriteUInt16(static_cast<std::uint16_t>(_activePerk));
        core->Room()->EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
    }
}

// Undoes the lasting effects of ApplyPerk. The kind is remembered and _activePerk cleared first,
// so that the multiplier is recomputed without Trigger Happy. Ending Super Shield takes away only
// the extra layer; the ordinary _shield keeps what is left of it.
void PawnEntity::DisableActivePerk() {
    _mainContext.IsPerkActive = false;
    const PerkType ending = _activePerk;
    _activePerk = PerkType::None;
    if (ending == PerkType::TriggerHappy) SetBaseWeaponMultiplier(_baseReloadMultiplier);
    if (ending == PerkType::Melee) _dodgeIntervalScale = _dodgeEffectDurationScale = 1.0f;
    if (IsServer() && ending == PerkType::SuperShield) SuperShield = 0;
    _activePerkExpireTime = 0.0;
}

bool PawnEntity::CanChargePerk() {
    const PlayerEntity* owner = Owner();
    return _activePerk == PerkType::None && owner != nullptr && !owner->IsPerkChargeFull();
}

void PawnEntity::UsePerkAndPickUp(const PlayerInputState& input) {
    PlayerEntity* owner = Owner();
    // CanUsePerk is asked before UsePerk, and the perk that UsePerk returns decides what is
    // applied; a null result applies nothing.
    if (owner != nullptr && input.UsePerk && owner->CanUsePerk()) {
        if (const PerkRef perk = owner->UsePerk()) ApplyPerk(static_cast<PerkType>(perk->ID));
    }
    if (input.MoveDown) PickUpHovered();
}

// Takes at most one pickup per call: the first one that lists this pawn as hovering and accepts
// it. One that refuses is passed over, so the search can still reach another lying at the same
// spot.
void PawnEntity::PickUpHovered() {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    // The member vector serves as scratch space that keeps its capacity between calls. It is
    // cleared again at the end so that no pointers to pickups stay behind.
    _pickupsHovered.clear();
    core->GetEntitiesOfType<IPickup>(_pickupsHovered);
    for (IPickup* pickup : _pickupsHovered) {
        const auto& hovering = pickup->HoveringEntities();
        if (std::find(hovering.begin(), hovering.end(), static_cast<IPlayableEntity*>(this)) ==
            hovering.end())
            continue;
        if (!pickup->CanPickUp(*this)) continue;
        // Any other kind is left where it lies, and still ends the search. The wave-continue marker stays
        // too: it only tells the mode that this player wants the next wave.
        if (pickup->PickupType() == SpawnItemType::Weapon) {
            // TakeWeapon calls OnPickedUp itself, after the weapon is known to exist, which is why
            // this branch doesn't.
            if (auto* weapon = dynamic_cast<WeaponPickup*>(pickup)) TakeWeapon(*this, *core, *weapon);
        } else if (pickup->PickupType() == SpawnItemType::WaveContinue) {
            if (auto* waves = dynamic_cast<IWaveMode*>(core->GameMode())) waves->PlayerIsReady(*this);
        } else if (pickup->PickupType() == SpawnItemType::Upgrade) {
            pickup->OnPickedUp(*this);
        }
        break;
    }
    _pickupsHovered.clear();
}

bool PawnEntity::IsCloakedFrom(PawnEntity& enemy) {
    SkyrendGameCore* core = Core();
    return core != nullptr && CloakRingEntity::IsCloakedFrom(*core, *this, enemy);
}

// ---------------------------------------------------------------------------------------------------------
// Melee

void PawnEntity::MeleeSweep(SimContext& context) {
    // Melee is open to the Melee perk and to zombies, who need no perk.
    if (!_meleeWeapon || (_activePerk != PerkType::Melee && !IsZombie)) return;
    // The weapon's ExplodeTime serves as the length of the swing, counted from the last dodge.
    // With 0.3, a pawn that dodged 0.2 seconds ago still hits and one that dodged 0.3 seconds ago
    // doesn't.
    if (context.TimeSinceLastDodge >= _meleeWeapon->ExplodeTime) return;
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    // A connected human swings at the others where its client showed them: every other pawn is rewound by
    // that client's rendering delay for the test and put back right after.
    const PlayerEntity* owner = Owner();
    const bool rewind = IsServer() && owner != nullptr && owner->IsHuman() && owner->OwnerClient != nullptr;
    // The same walk serves the rewind, the test and the restore, so the pawns moved back in time
    // are the ones put right again. A return inside a visitor skips one pawn only, so it can't
    // jump over the restore.
    const auto forOtherPawns = [&](auto&& visit) {
        for (PlayerEntity* player : core->Players()) {
            auto* pawn = dynamic_cast<PawnEntity*>(player->ControlledEntity());
            if (pawn != nullptr && pawn != this) visit(*player, *pawn);
        }
    };
    if (rewind) {
        const double toTime = core->NetworkTime() - GetClientEnemyRenderingDelay();
        forOtherPawns([toTime](PlayerEntity&, PawnEntity& pawn) {
            pawn.Rewind(toTime);
            pawn.UpdatePositionWithContext();
        });
    }
    const Vector2D p = context.Character->Position();
    forOtherPawns([&](PlayerEntity& player, PawnEntity& pawn) {
        const std::int32_t id = player.PlayerID;
        // A player already queued isn't tested again, so touching the same target over several
        // ticks of a swing gives a single entry.
        if (std::find(_meleeQueuedHitList.begin(), _meleeQueuedHitList.end(), id) !=
            _meleeQueuedHitList.end())
            return;
        RayHit2D hit;
        // Start and end are the same point, so this is an overlap test of a circle of
        // ProjectileSize around the attacker and not a sweep along its path.
        if (pawn.SweepCircle(p, p, _meleeWeapon->ProjectileSize, CollisionUtils::MaskAll, hit)) {
            _meleeQueuedHitList.push_back(id);
        }
    });
    if (rewind) {
        forOtherPawns([](PlayerEntity&, PawnEntity& pawn) {
            pawn.Restore();
            pawn.UpdatePositionWithContext();
        });
    }
}

// Turns queued hits into damage, once per player ID for as long as the ID stays in the executed
// list. This function empties neither list, so it can be called repeatedly during a swing without
// hitting anyone twice.
void PawnEntity::ExecuteMeleeHits() {
    SkyrendGameCore* core = Core();
    if (core == nullptr || !_meleeWeapon) return;
    for (const std::int32_t id : _meleeQueuedHitList) {
        if (std::find(_meleeExecutedHitList.begin(), _meleeExecutedHitList.end(), id) !=
            _meleeExecutedHitList.end()) {
            continue;
        }
        // Recorded before the target is looked up, so a player who has left or controls no pawn is
        // used up as well and isn't searched for on the next call.
        _meleeExecutedHitList.push_back(id);
        PlayerEntity* player = core->FindPlayerByID(static_cast<std::uint16_t>(id));
        auto* pawn = player != nullptr ? dynamic_cast<PawnEntity*>(player->ControlledEntity()) : nullptr;
        if (pawn == nullptr) continue;
        // The knockback follows the attacker's movement and not the line to the target. The melee
        // weapon goes along as the cause, which Die compares with MeleeWeaponID.
        pawn->ReceiveMessage(DamageMessage(_meleeWeapon->Damage, 0.0f, 0.0f, _meleeWeapon->CanGib, Owner(),
                                           nullptr, _meleeWeapon,
                                           Velocity().Normalized() * _meleeWeapon->HitKnockback));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Damage

void PawnEntity::SendDamageMessage(const DamageMessage& m) {
    SkyrendGameCore* core = Core();
    PlayerEntity* owner = Owner();
    if (core == nullptr || core->Room() == nullptr || owner == nullptr) return;
    PlayerDamageMessage report = PlayerDamageMessage::Of(PlayerDamageForm::Pawn, m);
    report.PlayerID = owner->PlayerID;
    if (auto* projectileEntity = dynamic_cast<vireo::GameEntity*>(m.Projectile)) {
        Vector2D offset;
        // The projectile's place is sent relative to the pawn, so a receiver that shows the pawn
        // somewhat elsewhere can still put the hit on its body.
        if (const auto* moving = dynamic_cast<IMoveableEntity*>(m.Projectile))
            offset = moving->Position() - Position();
        report.Projectile = PlayerDamageMessage::ProjectileHit{projectileEntity->NetworkID().Value, offset};
    }
    report.Push = m.ForcePush;
    report.InputSequence = LastInputPlayed();
    auto writer = core->Room()->BeginMessage(MessageId(M::MsgPlayerDamage));
    report.Write(*writer);
    core->Room()->EndMessage(std::move(writer), vireo::QoSChannel::Unreliable);
}

// The single entry for damage to a pawn. The order matters: state and team rules may cut the
// damage, the game rules see the result, the report goes out, and only then do heat, stun, shields
// and health change. Working on a copy keeps the sender's message intact.
void PawnEntity::ReceiveMessage(const DamageMessage& message) {
    SkyrendGameCore* core = Core();
    PlayerEntity* owner = Owner();
    if (owner == nullptr || core == nullptr) return;
    DamageMessage m = message;
    IGameMode* mode = core->GameMode();
    const bool gameplay = mode == nullptr || GameStateExtensions::IsGameplay(mode->State());
    // The damage is zeroed instead of returning, so an invulnerable pawn is still pushed and the
    // hit is still reported.
    if (owner->GodMode || IsZombie || !CanTakeDamage() || !gameplay) {
        m.Damage = 0;
        m.StunFactor = 0.0f;
    }
    if (IsZombie) m.ForcePush = m.ForcePush * ZombieKnockbackMultiplier;
    AddForce(m.ForcePush);
    if (m.Instigator != nullptr && owner->CompareTeam(m.Instigator)) {
        // A hit on oneself is scaled and truncated to a whole number, while a teammate's hit loses
        // its damage and stun. With a self multiplier of 0.5, 25 damage becomes 12.
        if (m.Instigator == owner) {
            m.Damage = MathUtils::TruncateToInt32(static_cast<float>(m.Damage) * SelfHitDamageMultiplier);
            m.ForcePush = m.ForcePush * SelfHitForceMultiplier;
        } else {
            m.Damage = 0;
            m.StunFactor = 0.0f;
        }
    }
    // A missing instigator counts as self-inflicted here, so the flag also blocks world damage
    // such as drowning. ReceiveFatalWorldDamage lifts it for that reason.
    if (DisableSelfDamage && (m.Instigator == nullptr || m.Instigator == owner)) {
        m.Damage = 0;
        m.StunFactor = 0.0f;
    }
    core->Rules().ProcessDamageDealt(*core, m, *owner);
    SendDamageMessage(m);
    // A dead pawn gets this far, so a body is still pushed and its hits reported, but it can't
    // burn, be stunned or die twice.
    if (_health <= 0.0f) return;
    // From here on a self-inflicted hit has no instigator, so it earns no damage credit, no
    // Reflector shot and no killer entry in Die.
    if (m.Instigator == owner) m.Instigator = nullptr;
    if (m.Heat > MathUtils::EPSILON) ApplyHeat(m.Heat, m.WeaponInfo, m.Instigator);
    if (m.StunFactor > MathUtils::EPSILON) ApplyStun(m.StunFactor);
    if (m.Damage < 1) return;

    if (_activePerk == PerkType::Reflector) {
        // The charge falls by the full damage, before the reduction below. When it runs out it is
        // refilled whether or not a counter shot can be fired, and damage beyond the remaining
        // charge isn't carried over.
        _reflectorCharge -= static_cast<float>(m.Damage);
        if (_reflectorCharge <= 0.0f) {
            _reflectorCharge = ReflectorFullCharge;
            const auto* target = m.Instigator != nullptr
                                     ? dynamic_cast<IMoveableEntity*>(m.Instigator->ControlledEntity())
                                     : nullptr;
            const WeaponRef counter = core->GameData().GetWeapon(ReflectorWeaponID);
            if (target != nullptr && target->Position() != Vector2D::Zero && counter) {
                const Vector2D d = target->Position() - Position();
                WeaponQueuedProjectile shot;
                shot.ShootPos = Position();
                shot.ShootAngle = std::atan2(d.Y, d.X) * MathUtils::Rad2Deg;
                shot.Force = counter->Force;
                FireProjectile(true, counter, shot);
            }
        }
        // Truncated to a whole number: with 50 percent passing, 25 damage becomes 12. A small hit
        // can fall to 0, and then neither the shields nor health change.
        m.Damage = static_cast<std::int32_t>(m.Damage * ReflectorPassedPercent / 100);
    }

    std::int32_t passed = m.Damage;
    const bool shielded = SuperShield + _shield >= 1;
    // SuperShield is used up before the ordinary shield, and each layer passes on what it couldn't
    // absorb. With 30 and 50 in the layers, 100 damage leaves 70 after the first and 20 after the
    // second, so health loses 20. Damage equal to a layer empties it and stops there.
    for (std::int32_t* layer : {&SuperShield, &_shield}) {
        if (passed <= 0) break;
        *layer -= passed;
        if (*layer < 0) {
            passed = -*layer;
            *layer = 0;
        } else {
            passed = 0;
        }
    }
    // Reported only on the change from some shield to none, so hits on an unshielded pawn don't
    // count as breaks.
    if (shielded && SuperShield + _shield < 1) core->Rules().ProcessShieldBreak(*core, m, *owner);
    if (passed <= 0) return;
    _health -= static_cast<float>(passed);
    // Zero means no floor. A positive MinHealth keeps health above zero, so such a pawn can't
    // reach Die through damage.
    if (MinHealth != 0) _health = std::max(_health, static_cast<float>(MinHealth));
    if (OnTookDamage) OnTookDamage(m);
    if (m.Instigator != nullptr) {
        owner->UpdateDamageList(m.Instigator, m.WeaponInfo);
        m.Instigator->UpdateVictimList(*owner);
        // Health is negative by the overkill at this point, and adding it back credits only the
        // health really taken. A hit of 50 on 20 health leaves -30, so 50 - 30 = 20 is counted.
        m.Instigator->DamageDealt += passed + std::min(0, static_cast<std::int32_t>(std::trunc(_health)));
    }
    const double regenDelay = _activePerk == PerkType::SelfHeal ? SelfHealRegenDelay
                              : core->Session != nullptr        ? core->Session->HealthRegenDelay
                                                                : 0.0;
    // Each hit that reaches health pushes regeneration back again; a hit absorbed by the shields
    // returns earlier and doesn't.
    _healthRegenTime = Now() + regenDelay;
    if (_health > 0.0f) return;
    Die(m);
}

// Runs once per life, called from ReceiveMessage after health reached zero; core and owner were
// checked there and are used here without a test. The order of the steps matters, since several of
// them read state that later ones clear.
void PawnEntity::Die(const DamageMessage& m) {
    SkyrendGameCore* core = Core();
    PlayerEntity* owner = Owner();
    IGameMode* mode = core->GameMode();
    const double now = Now();
    owner->HasDiedThisRound = true;

    // A melee kill redeems an attacker who has died this round: the flag that makes Respawn create
    // a zombie in Infected mode is cleared, and a living attacker stops being a zombie at once.
    // The victim's own flag was set just above.
    if (m.WeaponInfo && m.WeaponInfo->ID == MeleeWeaponID && m.Instigator != nullptr &&
        m.Instigator->HasDiedThisRound) {
        m.Instigator->HasDiedThisRound = false;
        if (auto* pawn = dynamic_cast<PawnEntity*>(m.Instigator->ControlledEntity());
            pawn != nullptr && pawn->IsAlive()) {
            pawn->IsZombie = false;
        }
    }
    // Health still holds the overkill here. It has to be read before the reset to zero further
    // down, which would hide how hard the last hit was.
    _isGib = m.CanGib && _health <= GibHealthThreshold;
    if (m.WeaponInfo && !m.WeaponInfo->IsExploding) {
        if (ForceJetpackDeath) {
            _isGib = false;
            SpawnJetpackDeath();
        } else if (!_isGib && Velocity().Y > -1.0f && (mode == nullptr || !mode->IsPvE()) &&
                   (core->Session == nullptr || !core->Session->IsCustom) &&
                   core->RNG().NextDouble() <= JetpackDeathChance) {
            const Vector2D p = Position();
            bool clear = true;
            if (Arena* arena = CurrentArena()) {
                // The launch needs five units of free space overhead, and below it no other moving
                // player entity may be too near. Distances are compared squared, which spares the
                // square root.
                clear = !arena->Raycast(p, p + Vector2D(0.0f, 5.0f), CollisionUtils::MaskPenetrateBridge);
            }
            for (PlayerEntity* player : core->Players()) {
                const auto* other = dynamic_cast<IMoveableEntity*>(player->ControlledEntity());
                if (other == nullptr || other == static_cast<IMoveableEntity*>(this)) continue;
                if ((other->Position() - p).SquareMagnitude() < JetpackDeathMinSqrDistance) clear = false;
            }
            if (clear) SpawnJetpackDeath();
        }
    }
    _health = 0.0f;
    // A charging shot goes off with its base force.
    if (const WeaponRef selected = EquippedWeapon(); selected && selected->ShootCharge > 0.0f) {
        IWeaponContext* context =
            _isSecondarySelected ? _secondaryWeaponContext.get() : _primaryWeaponContext.get();
        if (context != nullptr) {
            // Releasing the trigger and updating with zero time makes the context queue its
            // charged shot without moving its timers on.
            context->SetFire(false);
            context->Update(0.0f);
            WeaponQueuedProjectile shot;
            while (context->DequeueProjectile(shot)) {
                shot.Force = selected->ForceBase;
                FireProjectile(true, selected, shot);
            }
        }
    }
    // A charging bomb throw goes off at zero charge.
    if (_mainContext.IsCarryingBomb) {
        _bombCharge.SetFiringState(false);
        _bombCharge.Update(0.0f);
        float charge = 0.0f;
        bool thrown = false;
        while (_bombCharge.DequeueProjectile(charge)) {
            if (thrown) continue;
            // ThrowBomb clears the carrying flag, so the drop further down runs only when no
            // release was queued here.
            ThrowBomb(_currentAimAngle, 0.0f);
            thrown = true;
        }
    }
    if (_hasDoubleDamage) {
        // The pickup takes over what is left of the effect, as both the lifetime on the ground and
        // the duration for the finder. If it expires at 100 and the pawn dies at 88, it lies there
        // until 100 and is worth 12 seconds.
        DropPickup("DoubleDamagePickup", _doubleDamageExpireTime,
                   static_cast<float>(_doubleDamageExpireTime - now), 0);
    }
    const MutatorType mutator = core->Session != nullptr ? core->Session->MutatorType : MutatorType::None;
    if (mutator == MutatorType::Transfusion || (mode != nullptr && mode->DropHealthPickupOnDeath())) {
        DropPickup("HealthPickup", now + PickupDropDuration, static_cast<float>(PickupDropDuration), 0);
    }
    KillScoring::NotifyPlayerDeath(*core, PlayerDeathInfo{owner, m.Instigator, m.Projectile, m.WeaponInfo});

    if (_mainContext.IsCarryingBomb) {
        const auto r = static_cast<float>(core->RNG().NextDouble());
        if (auto* modeEntity = dynamic_cast<ILogicalEntity*>(mode)) {
            // An unthrown bomb pops up with a random sideways speed from -5 to 5: a draw of 0.75
            // gives (1.5 - 1) * 5 = 2.5. The last field is false here and true in ThrowBomb, which
            // tells the mode a drop from a throw.
            modeEntity->SendMessage(
                DropBombMessage{owner, Position(), Vector2D((r * 2.0f - 1.0f) * 5.0f, 8.0f), false});
        }
        _mainContext.IsCarryingBomb = false;
        if (m.Instigator != nullptr && now > owner->LastTimeBombCarrierKillAward + 10.0) {
            KillScoring::GiveAward(*core, *m.Instigator, nullptr, AwardActionType::BombCarrierKill,
                                   KillScoring::GetXP(*core, 1.0f), 0);
            owner->LastTimeBombCarrierKillAward = now;
        }
    }
    DropFuelCells();
    _killer = PlayerEntity::PlayerRef(m.Instigator);
    _killerWeapon = m.WeaponInfo;
    // With no credited killer the entering flag stays set, which covers a pawn that died by
    // entering the base. A pawn killed by another player loses it. In both cases the base is free
    // for the next pawn.
    ClearEnteringPortal(m.Instigator == nullptr);
    ScheduledRespawnTime = now + (mode != nullptr ? mode->GetRespawnTime(*owner) : 0.0);
    TimeDied = now;
    // Disabling goes through the normal path so that the weapon multiplier and dodge scales are
    // restored before the next life; Respawn clears only the perk fields.
    if (_activePerk != PerkType::None) DisableActivePerk();
    owner->ResetPerkTier();
    _mainContext.WasGrounded = true;
}

// Server only. The despawn time is absolute, while the duration is a length that is handed to the
// pickup's Drop.
void PawnEntity::DropPickup(const char* name, double despawnTime, float duration, std::int32_t visualID) {
    SkyrendGameCore* core = Core();
    if (core == nullptr || !IsServer()) return;
    const vireo::INetworkedEntity* source = core->Engine().EntityTable().FindByName(name);
    const auto* pickupTemplate = dynamic_cast<const vireo::GameEntity*>(source);
    // The template has to be both a game entity and a pickup, because the reference cast on the
    // new instance below throws when the type doesn't match.
    if (pickupTemplate == nullptr || dynamic_cast<const IPickup*>(source) == nullptr) {
        LogError("Missing pickup template {0}", std::string(name));
        return;
    }
    const auto r1 = static_cast<float>(core->RNG().NextDouble());
    const auto r2 = static_cast<float>(core->RNG().NextDouble());
    // Part of the pawn's speed plus a random kick. The sideways kick is even around zero, while
    // the vertical one varies around PickupDropExplosionForceY: draws of 0.5 give no sideways kick
    // and exactly that force upwards.
    const Vector2D velocity =
        Velocity() * PickupDropVelocityInheritance +
        Vector2D((r1 * 2.0f - 1.0f) * PickupDropExplosionForceX,
                 (r2 * 2.0f - 1.0f) * PickupDropExplosionForceYRand + PickupDropExplosionForceY);
    vireo::GameEntity& entity = core->Instantiate<vireo::GameEntity>(pickupTemplate);
    auto& pickup = dynamic_cast<IPickup&>(entity);
    pickup.PlaceAt(Position());
    pickup.Drop(velocity, despawnTime, duration, visualID);
    pickup.SetWasDropped(true);
    core->Spawn(entity);
}

void PawnEntity::SpawnJetpackDeath() {
    // Set before the lookups, so the death still counts as a jetpack death when the blast weapon
    // or the projectile is missing.
    _isJetpackDeath = true;
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    const WeaponRef blast = core->GameData().GetWeapon(JetpackDeathWeaponId);
    if (!blast) return;
    ILaunchableProjectile* launched = NewProjectile(*core);
    if (launched == nullptr) return;
    ILaunchableProjectile& projectile = *launched;
    const auto r = static_cast<float>(core->RNG().NextDouble());
    projectile.SetLaunchPosition(Position());
    projectile.SetWeaponInfo(blast);
    // Launched by a velocity and not by an angle and force: some of the pawn's speed plus the
    // blast's force straight up. The number after it is random from -3 to 3, so a draw of 0.5
    // gives 0.
    projectile.Fire(Owner(), Velocity() * JetpackDeathVelocityInheritance + Vector2D(0.0f, blast->Force),
                    r * 6.0f - 3.0f, false, false);
}

// Each cell becomes its own pickup and counts as one drop for the owner, but the mode gets a
// single message with the total. A pawn without cells sends nothing.
void PawnEntity::DropFuelCells() {
    SkyrendGameCore* core = Core();
    PlayerEntity* owner = Owner();
    const std::int32_t cells = _fuelCellsCarried;
    for (std::int32_t i = 0; i < cells; ++i) {
        DropPickup("FuelCellPickup", -1.0, 0.0f, 0);
        if (owner != nullptr) owner->AddDrop();
    }
    if (cells > 0 && core != nullptr) {
        if (auto* mode = dynamic_cast<ILogicalEntity*>(core->GameMode())) {
            mode->SendMessage(
                PlayerDroppedFuelCellMsg{owner != nullptr ? owner->Team : GameTeam::None, cells});
        }
    }
    _fuelCellsCarried = 0;
}

void PawnEntity::ApplyHeat(float heat, const WeaponRef& weapon, PlayerEntity* instigator) {
    // Heat adds up over hits, and each hit gives it another second before UpdateIgnition clears
    // it. Three hits of 0.4 in quick succession reach 1.2 and ignite; with more than a second
    // between them the sum starts over each time. On a burning pawn any heat renews the fire.
    _ignitionHeat += heat;
    _ignitionTimer = Now() + 1.0;
    if (_ignitionHeat >= 1.0f || IsIgnited) Ignite(weapon, instigator);
}

void PawnEntity::Ignite(const WeaponRef& weapon, PlayerEntity* instigator) {
    _ignitionHeat = 1.0f;
    IsIgnited = true;
    _ignitionWeapon = weapon;
    // The timer has two meanings: while IsIgnited is set it is the end of the burn, otherwise the
    // moment the gathered heat is lost. The value from ApplyHeat is overwritten here. A renewed
    // fire also passes to the latest weapon and instigator.
    _ignitionTimer = Now() + IgnitionTime;
    _ignitionInstigator = PlayerEntity::PlayerRef(instigator);
}

void PawnEntity::ApplyStun(float) {
    // Starting below zero makes the time since the stun reach 0 only after StunStartTime has
    // passed.
    _mainContext.TimeSinceLastStun = -StunStartTime;
    // The cost is the pilot's full fuel capacity, so the stun drains the tank along with both
    // shield layers.
    if (const data::AvatarType* pilot = PilotType())
        ConsumeFuel(_mainContext, static_cast<float>(pilot->Fuel));
    _shield = 0;
    SuperShield = 0;
}

void PawnEntity::UpdateIgnition(float dt) {
    const double now = Now();
    // The three branches are burning, burnt out, and not burning with heat that has gone stale.
    // Flame damage goes through ReceiveMessage, so shields, teams and invulnerability apply to it
    // as to any hit, and it can kill.
    if (IsIgnited && now < _ignitionTimer) {
        _flameDamageTimer += dt;
        if (_flameDamageTimer >= FlameDamageInterval) {
            _flameDamageTimer = 0.0f;
            ReceiveMessage(DamageMessage(FlameDamageAmount, 0.0f, false, _ignitionInstigator.Get(), nullptr,
                                         _ignitionWeapon, {}));
        }
    } else if (IsIgnited) {
        _ignitionHeat = 0.0f;
        IsIgnited = false;
    } else if (now >= _ignitionTimer) {
        _ignitionHeat = 0.0f;
    }
}

void PawnEntity::UpdateKillHeight(float dt) {
    if (!IsPlayerSubmerged()) return;
    // Time counts only under the surface, and a surfaced pawn keeps what it has gathered. The pace
    // is borrowed from FlameDamageInterval. The damage has no instigator, so drowning credits
    // nobody.
    _submergedHeightTimer += dt;
    if (_submergedHeightTimer >= FlameDamageInterval) {
        _submergedHeightTimer = 0.0f;
        ReceiveMessage(DamageMessage(SubmergedDamagePerInterval, 0.0f, false, nullptr, nullptr, nullptr, {}));
    }
}

// Lets bots in a wave mode attack the base by standing inside it for EnterSurvivalBaseDuration.
// Only the first living base is considered, and the pawn pays for a finished entry with its life.
void PawnEntity::UpdateEnteringSurvivalBase() {
    SkyrendGameCore* core = Core();
    PlayerEntity* owner = Owner();
    if (core == nullptr || owner == nullptr || owner->IsHuman() || core->GameModeAs<IWaveMode>() == nullptr)
        return;
    std::vector<SurvivalBaseEntity*> bases;
    core->GetEntitiesOfType(bases);
    const auto standing =
        std::find_if(bases.begin(), bases.end(), [](const SurvivalBaseEntity* b) { return b->IsAlive(); });
    if (standing == bases.end()) return;
    SurvivalBaseEntity& base = **standing;
    // One pawn at a time; the defending side (a bot standing in for a human) never enters its own base.
    const vireo::GameEntity* inside = base.EnteringPawn.Get();
    const bool entering =
        owner->Team != base.Team() && (inside == nullptr || inside == this) && base.ContainsPoint(Position());
    // The countdown starts on the step from outside to inside. Setting it on every tick would keep
    // pushing the deadline away.
    if (entering && !_isEnteringSurvivalBase) _scheduledEnterSurvivalBase = Now() + EnterSurvivalBaseDuration;
    _isEnteringSurvivalBase = entering;
    if (!entering) {
        ClearEnteringPortal(false);
        return;
    }
    // Claiming the base makes other pawns wait outside. The claim is given up by
    // ClearEnteringPortal when this pawn leaves or dies.
    base.EnteringPawn = vireo::GameEntityReference<vireo::GameEntity>(this);
    if (!(Now() > _scheduledEnterSurvivalBase)) return;
    base.ReceiveMessage(DamageMessage(SurvivalBaseEntryDamage, 0.0f, false, owner, nullptr, nullptr, {}));
    // The entry costs the pawn its life: one that lived on would take a health off the base on every tick.
    ReceiveFatalWorldDamage(EnteredSurvivalBaseSelfDamage);
    // Refused all the same (god mode, a state without damage): one health per stay, not per tick.
    if (IsAlive()) _scheduledEnterSurvivalBase = Now() + EnterSurvivalBaseDuration;
}

// Lifts DisableSelfDamage for one hit, since damage without an instigator would be dropped under
// it, and then puts the caller's setting back. The hit still passes the other checks in
// ReceiveMessage, and shields absorb their part, so the amount must cover them too.
void PawnEntity::ReceiveFatalWorldDamage(std::int32_t damage) {
    const bool noSelfDamage = DisableSelfDamage;
    DisableSelfDamage = false;
    ReceiveMessage(DamageMessage(damage, 0.0f, false, nullptr, nullptr, nullptr, {}));
    DisableSelfDamage = noSelfDamage;
}

// ---------------------------------------------------------------------------------------------------------
// Respawn

void PawnEntity::Respawn() {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    PlayerEntity* owner = Owner();
    IGameMode* mode = core->GameMode();
    const PlayerSpawnAnchor* spawn = owner != nullptr ? core->GetSpawnPoint(*owner) : nullptr;
    if (spawn == nullptr) {
        LogError("Failed to find spawn point for player!! Player's team: {0} Has owner? {1}",
                 static_cast<std::int32_t>(owner != nullptr ? owner->Team : GameTeam::None),
                 std::string(owner != nullptr ? "True" : "False"));
        if (owner == nullptr) {
            LogError("Tried to respawn character with no owner, aborting");
            return;
        }
        // Only a missing team in a team mode can be repaired, by assigning one and asking once
        // more. In other cases the pawn respawns where it is, since a null spawn point just skips
        // the placement.
        if (mode != nullptr && mode->IsTeamBased() && owner->Team == GameTeam::None) {
            LogError("{0}",
                     "Player " + owner->PlayerName +
                         " was not assigned to a team, but is playing in a team-based mode! Forcing team and "
                         "picking new spawn point");
            owner->Team = core->AutoAssignTeam();
            spawn = core->GetSpawnPoint(*owner);
        }
    }
    if (spawn != nullptr) {
        SetPosition(spawn->Position);
        // A pawn faces the middle of the arena: with a right edge at 100, a spawn at 30 faces
        // right and one at 70 faces left.
        SetAngle(spawn->Position.X <= core->GameArena().Bounds().Max().X / 2.0f ? FacingRightAngle
                                                                                : FacingLeftAngle);
    }
    SetVelocity(Vector2D::Zero);
    _mainContext.IsCarryingBomb = _mainContext.IsPerkActive = false;
    // Ten seconds makes these events look long past, so the new life doesn't begin in the middle
    // of a dodge, stun or portal passage.
    _mainContext.TimeSinceLastDodge = _mainContext.TimeSinceLastPortal = _mainContext.TimeSinceLastStun =
        _mainContext.TimeSinceLastFuelConsume = 10.0;
    const data::AvatarType* pilot = PilotType();
    _mainContext.Fuel = pilot != nullptr ? static_cast<float>(pilot->Fuel) : 0.0f;
    StepDown();

    // Loading the weapons from the loadout also resets existing contexts through the setters. It
    // has to come before the zombie check at the end, which replaces the secondary weapon.
    if (owner != nullptr) SetLoadout(owner->ActiveLoadout());
    _meleeWeapon = core->GameData().GetWeapon(MeleeWeaponID);
    if (_meleeWeapon && mode != nullptr && mode->IsPvE() && owner != nullptr) {
        // As with the carried weapons, melee upgrades apply in PvE only; elsewhere the plain
        // weapon from the game data is used.
        _meleeWeapon = _meleeWeapon->ApplyUpgrades(owner->AvatarTypeUpgradeLevelID);
    }
    ResetWeaponContexts();
    _timeThrewBomb = -1.0;
    if (owner != nullptr) {
        owner->ClearDamageList();
        owner->ClearVictimList();
        owner->ClearKillList();
    }

    const MutatorType mutator = core->Session != nullptr ? core->Session->MutatorType : MutatorType::None;
    _shield = 0;
    SuperShield = 0;
    _ignitionTimer = 0.0;
    _ignitionHeat = 0.0f;
    IsIgnited = false;
    _health = static_cast<float>(MaxHealth);
    // The pawn starts as a ghost, and UpdateWeapon holds its fire for as long as this is set.
    IsGhosted = true;
    _hasDoubleDamage = false;
    IsDowned = false;
    _downedEndTime = 0.0;
    _isGib = _isJetpackDeath = false;
    _activePerk = PerkType::None;
    CanConsumeFuel = true;
    IsInvisible = mutator == MutatorType::Camouflaged;
    _activePerkExpireTime = 0.0;
    _fuelCellNextAward = 0.0;
    ScheduledRespawnTime = Now();
    if (owner != nullptr) owner->LastTimeBombCarrierKillAward = 0.0;

    const GameModeType modeType = ModeTypeOf(*core);
    // A player on a losing streak starts with full shields, except in a duel. This must follow the
    // zeroing of _shield above.
    if (owner != nullptr && owner->ConsecutiveDeaths >= PityShieldDeathThreshold &&
        modeType != GameModeType::Duel) {
        ReceiveMessage(FillShieldsMessage{MaxShield()});
    }
    if (mutator == MutatorType::HighOctane) {
        ApplyPerk(PerkType::SuperSpeed);
        ApplyPerk(PerkType::TriggerHappy);
    }
    // The flag set by Die turns a player who has fallen this round into a zombie in Infected mode,
    // unless a melee kill cleared it. Zombies take no damage in ReceiveMessage.
    IsZombie = modeType == GameModeType::Infected && owner != nullptr && owner->HasDiedThisRound;
    if (IsZombie) SetSecondaryWeapon(core->GameData().GetWeapon(ZombieWeaponID));
    if (mutator == MutatorType::Micro) SetRadius(MicroMutatorRadius);
}

// Releases this pawn's claim on any base so another can enter, and leaves claims held by others
// alone. Outside Survival it does nothing. With keepEntering the claim goes but the pawn's own
// flag stays, as Die wants for a death without a killer.
void PawnEntity::ClearEnteringPortal(bool keepEntering) {
    SkyrendGameCore* core = Core();
    if (core == nullptr || ModeTypeOf(*core) != GameModeType::Survival) return;
    std::vector<SurvivalBaseEntity*> bases;
    core->GetEntitiesOfType(bases);
    for (SurvivalBaseEntity* base : bases) {
        if (base->EnteringPawn.Get() == static_cast<vireo::GameEntity*>(this)) base->EnteringPawn = {};
    }
    if (!keepEntering) _isEnteringSurvivalBase = false;
}

}  // namespace skyrend::game
