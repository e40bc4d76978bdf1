/*
 * Builds up a charge while fire is held and shoots on release, or by itself once MaxRelease is
 * reached. SetFiringState must run once before each Update, because the two together detect press
 * and release.
 */
#include "game/entities/ChargeTriggerBehavior.h"

#include <algorithm>

namespace skyrend::game {

void ChargeTriggerBehavior::SetFiringState(bool firing) {
    // Saved before the base call overwrites it.
    _prevIsFiring = _isFiring;
    BaseTriggerBehavior::SetFiringState(firing);
}

void ChargeTriggerBehavior::Update(float dt) {
    BaseTriggerBehavior::Update(dt);
    if (!_ammoSrc.HasAmmo()) {
        _chargeTimer = 0.0f;
        // Clears the delay the base Update has just re-armed.
        _shotTimer = 0.0f;
        return;
    }
    const float m = Multiplier;
    if (_shotTimer <= 0.0f) {
        if (_prevIsFiring && !_isFiring) {
            // A cancelled or too short hold fires nothing and spends no ammunition.
            if (!_isFireCancelling && _chargeTimer >= MinCharge * m) Fire();
        } else if (!_prevIsFiring && _isFiring) {
            _chargeTimer = 0.0f;
        }
    }
    if (_ammoSrc.HasAmmo() && _isFiring && _shotTimer <= 0.0f) {
        if (_isFireCancelling) {
            _chargeTimer = 0.0f;
        } else {
            _chargeTimer += dt;
            if (MaxRelease > 0.0f && _chargeTimer >= MaxRelease * m) Fire();
        }
    }
    _shotTimer = std::max(0.0f, _shotTimer - dt);
}

void ChargeTriggerBehavior::Fire() {
    const float m = Multiplier;
    // With MinCharge 0.5, MaxCharge 1.5 and Multiplier 1, holding for 1.0 gives a charge of 0.5.
    const float span = MaxCharge * m - MinCharge * m;
    // No charging span (MaxCharge not above MinCharge) is a full charge, not 0/0.
    const float charge = span > 0.0f ? std::clamp((_chargeTimer - MinCharge * m) / span, 0.0f, 1.0f) : 1.0f;
    QueueShot(charge);
    _ammoSrc.ConsumeAmmo();
    _chargeTimer = 0.0f;
    _shotTimer = FiringInterval * m;
}

void ChargeTriggerBehavior::Reset() {
    BaseTriggerBehavior::Reset();
    _chargeTimer = 0.0f;
}

}  // namespace skyrend::game
