#pragma once
// The signals of a pilot's presentation: the state flags the pawn facade fires, the per-pawn values it
// reports (shields, perk charge, kill streak, fuel cells, health of the local pawn), the actor signals that
// every actor facade fires for its own view (angle, incline, spawn, death, velocity) and the weapon
// signals between the facade and the weapon views. Each is a class of its own bound as one instance;
// the facade skips a signal that is not bound.
//
// The match signals the facade also fires or hears (LocalPawnCreatedSignal, LoadoutConfirmedSignal,
// PawnAmmoChangedSignal, PawnAssetsLoadedSignal, ...) are declared once in online/client/GameSignals.h
// and brought into this namespace below.

#include <cstdint>
#include <memory>

#include "data/staticdata/Weapon.h"
#include "foundation/signals/Signal.h"
#include "game/core/Vector2D.h"
#include "online/client/GameSignals.h"

namespace skyrend::app {
class WeaponVisualData;
}

namespace skyrend::presentation {

// The pilot's state flags; fired only by the pawn facade with whether the state is on.
enum class PawnFlag : std::int32_t {
    Still = 0,
    MoveLeft = 1,
    MoveRight = 2,
    Jetpacking = 3,
    Jump = 4,
    Grounded = 5,
    WeaponHoldingFire = 6,
    WeaponOverheating = 7,
    IsInvisible = 8,
    IsDoubleDamage = 9,
    OnFire = 10,
    IsStunned = 11,
    IsSuperSpeed = 12,
    IsSuperShield = 13,
    IsSelfHeal = 14,
    IsTriggerHappy = 15,
    IsCarryingBomb = 16,
    FireCancel = 17,
    IsDowned = 18,
    IsExoMelee = 19,
    IsExoReflector = 20,
    IsTeleporting = 21,
    IsZombie = 22,
    IsEnteringSurvivalBase = 23,
};

// How an actor died, for its view.
struct ActorDeathInfo {
    game::Vector2D PawnVelocity;
    bool IsGibbed = false;
    bool IsJetpackDeath = false;
    bool IsTeleported = false;
    // The actor was already dead when its view finished loading.
    bool IsInitialLoad = false;
    bool operator==(const ActorDeathInfo&) const = default;
};

using WeaponRecord = std::shared_ptr<const data::Weapon>;
using WeaponVisualRecord = std::shared_ptr<const app::WeaponVisualData>;

class PawnFlagChangedSignal : public zarvo::Signal<PawnFlag, bool> {};
// Each a fraction of the pawn's maximum.
class PawnShieldChangedSignal : public zarvo::Signal<float> {};
class PawnSuperShieldChangedSignal : public zarvo::Signal<float> {};
class PawnReflectorChangedSignal : public zarvo::Signal<float> {};
// Aim angle in the view's y-up degrees.
class ActorAngleChangedSignal : public zarvo::Signal<float> {};
// Ground incline in degrees.
class ActorInclineChangedSignal : public zarvo::Signal<float> {};
// (ghosted, owned by this client, initial spawn)
class ActorSpawnedSignal : public zarvo::Signal<bool, bool, bool> {};
class ActorDiedSignal : public zarvo::Signal<ActorDeathInfo> {};
// (velocity, owned by this client)
class ActorCurrentVelocitySignal : public zarvo::Signal<game::Vector2D, bool> {};
// (primary, weapon record, its visual record or none)
class PawnWeaponChangedSignal : public zarvo::Signal<bool, WeaponRecord, WeaponVisualRecord> {};
// (primary, charge level 0..1) of the local weapon
class WeaponChargeChangedSignal : public zarvo::Signal<bool, float> {};
// (health, maximum health) of the local pawn
class PlayerHealthChangedSignal : public zarvo::Signal<std::int32_t, std::int32_t> {};
// (player id, kill streak)
class PawnKillStreakChangedSignal : public zarvo::Signal<std::int32_t, std::int32_t> {};
// Fuel cells carried.
class PawnFuelCellsChangedSignal : public zarvo::Signal<std::int32_t> {};
// (player id, perk charge, charge per tier)
class PawnPerkChargeChangedSignal : public zarvo::Signal<std::int32_t, std::int32_t, std::int32_t> {};

using online::ChatMessageReceivedSignal;
using online::ChatWindowToggledSignal;
using online::JumperHitSignal;
using online::LoadoutConfirmedSignal;
using online::LocalPawnCreatedSignal;
using online::LocalPlayerKilledInfo;
using online::LocalPlayerKilledSignal;
using online::LocalZombieChangedSignal;
using online::PawnAmmoChangedSignal;
using online::PawnAssetsLoadedSignal;
using online::PawnKilledSignal;
using online::PlayerShotFiredSignal;
using online::PortalEnterSignal;
using online::PortalExitSignal;
using online::PostGameTickSignal;
using online::PredictedProjectileSpawnedSignal;

}  // namespace skyrend::presentation
