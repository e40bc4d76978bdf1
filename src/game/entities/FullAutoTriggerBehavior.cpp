/*
 * Runs the cooldown down every step, button held or not, and consumes ammo before queuing the
 * shot.
 */
#include "game/entities/FullAutoTriggerBehavior.h"

namespace skyrend::game {

void FullAutoTriggerBehavior::Update(float dt) {
    BaseTriggerBehavior::Update(dt);
    _shotTimer = _shotTimer > 0.0f ? _shotTimer - dt : 0.0f;
    if (_isFiring && !_isFireCancelling && _ammoSrc.HasAmmo() && _shotTimer <= 0.0f) {
        _ammoSrc.ConsumeAmmo();
        QueueShot(1.0f);
        // Set anew, so overshoot is lost: 0.1 s with steps of 0.04 s fires every 0.12 s.
        _shotTimer = FiringInterval * Multiplier;
    }
}

}  // namespace skyrend::game
