#pragma once
// The runtime state of one held weapon: ammunition, overheating and regeneration, the trigger behaviour the
// weapon's numbers select (charge, burst or full-auto), and the queue of shots waiting for their fire time.
// Every shot restarts the regeneration wait; emptying a primary weapon overheats it, and an overheated weapon
// refills at once when its wait ends. On a client the holder's own shots are delayed by the time until the
// server plays them, less a capped simulation delay that the predicted projectile works off.
//
// Used on the simulation thread of its match only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "game/entities/BaseTriggerBehavior.h"
#include "game/entities/IWeaponContext.h"

namespace skyrend::game {

class IRandom;
class SkyrendGameCore;

// The holder of a weapon context as the context reads it.
class IAimingEntity {
public:
    virtual ~IAimingEntity() = default;
    virtual Vector2D HolderVelocity() const = 0;
    // Muzzle position and aim angle (degrees) for a shot of `weapon`.
    virtual Vector2D GetShootPos(const data::Weapon* weapon, float& angle) = 0;
    // The next byte of the holder's shot sequence (numbered alike on client and server).
    virtual std::uint8_t GetNextShotID() = 0;
    // Only owned, input-driven holders (pawns) get firing delays and rewind times.
    virtual bool IsOwnedPlayable() const = 0;
    // Milliseconds: the owner's connection on the server, the game client's on a client.
    virtual float RoundTripTime() = 0;
    virtual std::int32_t HolderInputQueueCount() const = 0;
    virtual float RewindInterpolationBackTime() const = 0;
};

// A fresh projectile instance of the template `name`, not yet fired; none when the template is missing or
// is no launchable projectile.
ILaunchableProjectile* InstantiateProjectile(SkyrendGameCore& core, std::string_view name = "Projectile");

class WeaponContext final : public IWeaponContext, public IAmmoSource {
public:
    static constexpr float PredictedSimDelayMax = 0.15f;
    static constexpr float PredictedSimDelayMinLatency = 0.05f;
    static constexpr float PredictedSimDelayFactor = 0.5f;
    static constexpr float PredictedSimDelayKnockback = 10.0f;
    // Shots waiting for their fire time; a holder that stops draining loses the oldest.
    static constexpr std::size_t MaxQueuedShots = 64;

    // `core`, `holder` and `rng` must outlive the context.
    WeaponContext(SkyrendGameCore& core, IAimingEntity& holder, IRandom& rng);
    // The context keeps the holder adapter.
    WeaponContext(SkyrendGameCore& core, std::unique_ptr<IAimingEntity> holder, IRandom& rng);

    // ---- IWeaponContext ----
    void Reset(WeaponRef weapon) override;
    void Reset() override;
    void SetFire(bool fire) override;
    void SetFireCancel(bool cancel) override;
    void Update(float dt) override;
    bool DequeueProjectile(WeaponQueuedProjectile& shot) override;
    void SetMultiplier(float multiplier) override;
    float Multiplier() const override { return _multiplier; }
    void SetRegenMultiplier(float multiplier) override { _regenMultiplier = multiplier; }
    float RegenMultiplier() const override { return _regenMultiplier; }
    WeaponRef WeaponInfo() const override { return _weaponInfo; }
    std::int32_t AmmoRemaining() const override { return _ammoRemaining; }
    bool IsOverheated() const override { return _isOverheated; }
    void SetOverheated(bool overheated) override { _isOverheated = overheated; }
    bool UpdateAmmo(std::int32_t ammo, double time) override;
    float GetClientFiringDelay() override;
    float GetServerRewindTime() override;

    // ---- IAmmoSource ----
    bool HasAmmo() const override { return _ammoRemaining > 0; }
    void ConsumeAmmo() override;
    float ShotTimerDelay() const override { return _shotTimerDelay; }
    void SetShotTimerDelay(float seconds) override { _shotTimerDelay = seconds; }

    // Share of the magazine regenerated so far while regenerating, else 0.
    float ChargeAmount() const;
    bool IsRecharging() const noexcept { return _isRegen && _regenTimer <= 0.0f; }
    bool IsOneShot() const noexcept { return _weaponInfo && _weaponInfo->Ammo == 1; }
    // A weapon of a type (id 1 or above) marked primary.
    static bool IsPrimaryWeapon(const data::Weapon& weapon, const data::IDataService& data);

    const BaseTriggerBehavior* TriggerBehavior() const noexcept { return _triggerBehavior.get(); }
    std::size_t QueuedShots() const noexcept { return _fireQueue.size(); }

private:
    void Regenerate(float dt);
    void Shoot(float charge);
    double Now() const;

    SkyrendGameCore& _gameInstance;
    std::unique_ptr<IAimingEntity> _ownedHolder;
    IAimingEntity& _heldByEntity;
    IRandom& _rng;
    WeaponRef _weaponInfo;
    std::int32_t _ammoRemaining = 0;
    float _curAmmoRegenAmount = 0.0f;
    bool _isRegen = false;
    float _regenTimer = 0.0f;
    double _lastUpdatedAmmo = 0.0;
    std::deque<WeaponQueuedProjectile> _fireQueue;
    std::unique_ptr<BaseTriggerBehavior> _triggerBehavior;
    float _multiplier = 1.0f;
    float _regenMultiplier = 1.0f;
    float _shotTimerDelay = 0.0f;
    bool _isOverheated = false;
};

}  // namespace skyrend::game
