/*
 * Turns trigger input into queued shots and tracks the ammunition behind them. Setting a weapon
 * selects a trigger behaviour; each Update regenerates ammo, advances the trigger and turns every
 * release into one or more queue entries with a fire time. DequeueProjectile hands them out once
 * due. Fire times and ammo stamps both use the network clock.
 */
#include "game/entities/WeaponContext.h"

#include <algorithm>
#include <cmath>

#include "game/core/IRandom.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/BurstTriggerBehavior.h"
#include "game/entities/ChargeTriggerBehavior.h"
#include "game/entities/FullAutoTriggerBehavior.h"

namespace skyrend::game {

// Both casts are checked on the template, so nothing is instantiated when the name is unknown or
// has the wrong type.
ILaunchableProjectile* InstantiateProjectile(SkyrendGameCore& core, std::string_view name) {
    const vireo::INetworkedEntity* found = core.Engine().EntityTable().FindByName(name);
    const auto* source = dynamic_cast<const vireo::GameEntity*>(found);
    if (source == nullptr || dynamic_cast<const ILaunchableProjectile*>(found) == nullptr) return nullptr;
    return &dynamic_cast<ILaunchableProjectile&>(core.Instantiate<vireo::GameEntity>(source));
}

WeaponContext::WeaponContext(SkyrendGameCore& core, IAimingEntity& holder, IRandom& rng)
    : _gameInstance(core), _heldByEntity(holder), _rng(rng) {}

// Members initialize in declaration order, so _ownedHolder must stay declared before the reference
// bound to its target.
WeaponContext::WeaponContext(SkyrendGameCore& core, std::unique_ptr<IAimingEntity> holder, IRandom& rng)
    : _gameInstance(core), _ownedHolder(std::move(holder)), _heldByEntity(*_ownedHolder), _rng(rng) {}

double WeaponContext::Now() const {
    return _gameInstance.NetworkTime();
}

// ShootCharge wins over BurstAmount, and a burst of 1 counts as full-auto. The plain Reset comes
// last because it reads the new weapon's Ammo and resets the new trigger. With an empty weapon,
// Update does nothing.
void WeaponContext::Reset(WeaponRef weapon) {
    _weaponInfo = std::move(weapon);
    if (!_weaponInfo) return;
    const data::Weapon& w = *_weaponInfo;
    // A new trigger starts at multiplier 1: the next SetMultiplier sets it.
    if (w.ShootCharge > 0.0f) {
        auto charge = std::make_unique<ChargeTriggerBehavior>(*this);
        charge->MinCharge = w.ShootDelay;
        charge->MaxCharge = w.ShootCharge;
        charge->MaxRelease = w.ShootRelease;
        charge->FiringInterval = w.ShootInterval;
        _triggerBehavior = std::move(charge);
    } else if (w.BurstAmount > 1) {
        auto burst = std::make_unique<BurstTriggerBehavior>(*this);
        burst->FiringInterval = w.ShootInterval;
        burst->BurstAmount = w.BurstAmount;
        burst->BurstInterval = w.BurstInterval;
        _triggerBehavior = std::move(burst);
    } else {
        auto automatic = std::make_unique<FullAutoTriggerBehavior>(*this);
        automatic->FiringInterval = w.ShootInterval;
        _triggerBehavior = std::move(automatic);
    }
    Reset();
}

void WeaponContext::Reset() {
    if (!_weaponInfo) return;
    _fireQueue.clear();
    _isOverheated = false;
    _isRegen = false;
    _ammoRemaining = _weaponInfo->Ammo;
    _regenTimer = 0.0f;
    _lastUpdatedAmmo = Now();
    if (_triggerBehavior) _triggerBehavior->Reset();
}

void WeaponContext::SetFire(bool fire) {
    if (_triggerBehavior) _triggerBehavior->SetFiringState(fire);
}

void WeaponContext::SetFireCancel(bool cancel) {
    if (_triggerBehavior) _triggerBehavior->SetFireCancellingState(cancel);
}

void WeaponContext::SetMultiplier(float multiplier) {
    _multiplier = multiplier;
    if (_triggerBehavior) _triggerBehavior->Multiplier = multiplier;
}

void WeaponContext::Update(float dt) {
    if (!_weaponInfo || !_triggerBehavior) return;
    // Regeneration runs before the trigger, so a round regained in this step already counts when
    // the trigger updates.
    if (_isRegen) {
        _regenTimer -= dt;
        if (_regenTimer <= 0.0f) Regenerate(dt);
    }
    _triggerBehavior->Update(dt);
    float charge = 0.0f;
    while (_triggerBehavior->DequeueProjectile(charge)) Shoot(charge);
}

void WeaponContext::Regenerate(float dt) {
    const std::int32_t ammo = _weaponInfo->Ammo;
    if (_ammoRemaining >= ammo) {
        _isRegen = false;
        return;
    }
    if (_isOverheated) {
        _isOverheated = false;
        _ammoRemaining = ammo;
    } else {
        // Seconds per round. At 0.5 s and a dt of 0.05, each update adds 0.1, so a whole round
        // appears after about ten; the fraction is carried in _curAmmoRegenAmount and truncated
        // for _ammoRemaining.
        const float unitTime = _weaponInfo->ShootCooldown * _multiplier * _regenMultiplier;
        // No cooldown refills at once rather than dividing by zero.
        _curAmmoRegenAmount = unitTime > 0.0f
                                  ? std::min(_curAmmoRegenAmount + dt / unitTime, static_cast<float>(ammo))
                                  : static_cast<float>(ammo);
        _ammoRemaining = static_cast<std::int32_t>(std::trunc(_curAmmoRegenAmount));
    }
    _lastUpdatedAmmo = Now();
}

// A type already attached to the weapon is used before the lookup by id; an unknown type counts as
// not primary.
bool WeaponContext::IsPrimaryWeapon(const data::Weapon& weapon, const data::IDataService& data) {
    if (weapon.WeaponTypeID < 1) return false;
    if (weapon.WeaponType) return weapon.WeaponType->IsPrimary;
    const auto type = data.GetWeaponType(weapon.WeaponTypeID);
    return type && type->IsPrimary;
}

// Needs a weapon set; Update checks that before calling. One random roll serves all projectiles of
// the shot.
void WeaponContext::Shoot(float charge) {
    const data::Weapon& w = *_weaponInfo;
    const std::int32_t n = std::max(1, w.ShootAmount);
    const float b = static_cast<float>(_rng.NextDouble()) - 0.5f;
    const float forceScale =
        _gameInstance.Session != nullptr ? _gameInstance.Session->WeaponForceScale : 1.0f;
    const bool delayed = !_gameInstance.IsServer() && _heldByEntity.IsOwnedPlayable();
    for (std::int32_t i = 0; i < n; ++i) {
        // Several projectiles form an even fan with ShootInaccuracy as the spacing: 3 at 10 give
        // -10, 0 and 10, and 2 give -5 and 5. A single one uses the random roll instead.
        float offset = w.ShootAmount < 2 ? w.ShootInaccuracy * b
                                         : w.ShootInaccuracy *
                                               (static_cast<float>(i) + 0.5f - static_cast<float>(n) * 0.5f);
        if (w.ShootSway > 0.0f) offset += b * _heldByEntity.HolderVelocity().Magnitude() * w.ShootSway;
        WeaponQueuedProjectile shot;
        shot.AngleOffset = offset;
        // Charge blends from ForceBase to Force: 10 and 30 at charge 0.5 give 20 before scaling.
        shot.Force = (w.ForceBase + (w.Force - w.ForceBase) * charge) * forceScale;
        shot.ShootPos = _heldByEntity.GetShootPos(&w, shot.ShootAngle);
        float wait = 0.0f;
        if (delayed) {
            // Splits the delay d into a wait before firing and a simulation delay, which add up to
            // d. With d = 0.11 an ordinary shot gets s = 0.03 and waits 0.08. An explosive with
            // strong knockback puts all of d into s up to the cap: d = 0.2 gives 0.15 and a wait
            // of 0.05.
            const float d = GetClientFiringDelay();
            float s = 0.0f;
            if (w.DamageRadius > 0.0f && w.HitKnockback >= PredictedSimDelayKnockback) {
                s = d;
            } else if (d > PredictedSimDelayMinLatency) {
                s = (d - PredictedSimDelayMinLatency) * PredictedSimDelayFactor;
            }
            s = std::min(s, PredictedSimDelayMax);
            shot.SimDelayTime = s;
            wait = d - s;
        }
        shot.ScheduledFireTime = Now() + wait;
        shot.ShotID = _heldByEntity.GetNextShotID();
        if (_fireQueue.size() >= MaxQueuedShots) _fireQueue.pop_front();
        _fireQueue.push_back(shot);
    }
    const bool primary = IsPrimaryWeapon(w, _gameInstance.GameData());
    if (primary && _ammoRemaining == 0) _isOverheated = true;
    _isRegen = true;
    // Regeneration restarts from whole rounds, dropping any fraction gained before this shot.
    _curAmmoRegenAmount = static_cast<float>(_ammoRemaining);
    float delay = w.ShootCooldownDelay;
    // An emptied primary waits for the whole magazine: 5 rounds at 0.4 s take 2 s, then Regenerate
    // refills it in one go. A single-round primary waits its firing interval instead.
    if (primary) {
        if (w.Ammo == 1) {
            delay = w.ShootInterval;
        } else if (_isOverheated) {
            delay = w.ShootCooldown * static_cast<float>(w.Ammo);
        }
    }
    _regenTimer = delay * _multiplier * _regenMultiplier;
}

bool WeaponContext::DequeueProjectile(WeaponQueuedProjectile& shot) {
    // Looks at the front entry alone, so shots leave in queue order.
    if (_fireQueue.empty() || _fireQueue.front().ScheduledFireTime > Now()) {
        shot = {};
        return false;
    }
    shot = _fireQueue.front();
    _fireQueue.pop_front();
    return true;
}

void WeaponContext::ConsumeAmmo() {
    --_ammoRemaining;
    _lastUpdatedAmmo = Now();
}

bool WeaponContext::UpdateAmmo(std::int32_t ammo, double time) {
    // A value stamped before the last local change cannot include it: after a shot at 12.0, a
    // state from 11.9 would bring the spent round back.
    if (time < _lastUpdatedAmmo) return false;
    _ammoRemaining = ammo;
    return true;
}

float WeaponContext::ChargeAmount() const {
    if (!_isRegen || !_weaponInfo || _weaponInfo->Ammo <= 0) return 0.0f;
    return _curAmmoRegenAmount / static_cast<float>(_weaponInfo->Ammo);
}

// Half the round trip in seconds plus one step per queued input: 80 ms, 2 inputs and a 0.02 s step
// give 0.08.
float WeaponContext::GetClientFiringDelay() {
    if (!_heldByEntity.IsOwnedPlayable()) return 0.0f;
    return _heldByEntity.RoundTripTime() * 0.5f * 0.001f +
           _gameInstance.Timestep() * static_cast<float>(_heldByEntity.HolderInputQueueCount());
}

float WeaponContext::GetServerRewindTime() {
    if (!_heldByEntity.IsOwnedPlayable()) return 0.0f;
    const float step = _gameInstance.Timestep();
    // The queued inputs cancel out against the firing delay, leaving half the round trip, the
    // interpolation time and two steps. With 80 ms, 0.1 s and a 0.02 s step that is 0.18 s.
    return _heldByEntity.RoundTripTime() * 0.001f +
           step * static_cast<float>(_heldByEntity.HolderInputQueueCount()) +
           _heldByEntity.RewindInterpolationBackTime() + 2.0f * step - GetClientFiringDelay();
}

}  // namespace skyrend::game
