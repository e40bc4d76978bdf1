#pragma once
// The runtime state of one weapon of a pawn (ammo, heat, trigger, queued shots) as the pawn drives it.
// WeaponContext implements it, made by the weapon-context maker of the pawn's core (CombatFactories); in a
// core without one a pawn carries its weapon records but fires nothing.

#include <cstdint>

#include "game/core/StaticRows.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

// One shot a weapon context produced.
struct WeaponQueuedProjectile {
    float AngleOffset = 0.0f;
    float Force = 0.0f;
    double ScheduledFireTime = 0.0;
    float SimDelayTime = 0.0f;
    float ShootAngle = 0.0f;
    Vector2D ShootPos;
    std::uint8_t ShotID = 0;
};

class IWeaponContext {
public:
    virtual ~IWeaponContext() = default;
    // Takes the weapon and refills; the weapon may be absent.
    virtual void Reset(WeaponRef weapon) = 0;
    // Drops queued shots and refills.
    virtual void Reset() = 0;
    virtual void SetFire(bool fire) = 0;
    virtual void SetFireCancel(bool cancel) = 0;
    virtual void Update(float dt) = 0;
    // The next queued shot whose time has come.
    virtual bool DequeueProjectile(WeaponQueuedProjectile& shot) = 0;
    // Fire-interval and regeneration multiplier (below 1 is faster).
    virtual void SetMultiplier(float multiplier) = 0;
    virtual float Multiplier() const = 0;
    // A further regeneration multiplier.
    virtual void SetRegenMultiplier(float multiplier) = 0;
    virtual float RegenMultiplier() const = 0;
    virtual WeaponRef WeaponInfo() const = 0;
    virtual std::int32_t AmmoRemaining() const = 0;
    virtual bool IsOverheated() const = 0;
    virtual void SetOverheated(bool overheated) = 0;
    // A server ammo count as of `time`; false (and ignored) when a local change is newer.
    virtual bool UpdateAmmo(std::int32_t ammo, double time) = 0;
    // Seconds until the server plays a shot fired now (0 for holders without input).
    virtual float GetClientFiringDelay() = 0;
    // Server: how far the hit tests of this holder's shots rewind the other entities (before clamping).
    virtual float GetServerRewindTime() = 0;
};

// A projectile entity as the pawn launches it.
class ILaunchableProjectile {
public:
    virtual ~ILaunchableProjectile() = default;
    virtual void SetLaunchPosition(const Vector2D& position) = 0;
    virtual void SetWeaponInfo(WeaponRef weapon) = 0;
    virtual void SetDoubleDamage(bool doubleDamage) = 0;
    virtual void SetShotSequence(std::uint8_t sequence) = 0;
    virtual void SetSimDelayTime(float seconds) = 0;
    virtual void Fire(class PlayerEntity* instigator, float angle, float force, bool predicted,
                      bool firedByCharacter) = 0;
    virtual void Fire(class PlayerEntity* instigator, const Vector2D& velocity, float spin, bool predicted,
                      bool firedByCharacter) = 0;
};

}  // namespace skyrend::game
