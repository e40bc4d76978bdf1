/*
 * Turns button presses and the ammunition state into a shared shot timer, and hands shots to the
 * holder first in, first out.
 */
#include "game/entities/BaseTriggerBehavior.h"

namespace skyrend::game {

void BaseTriggerBehavior::SetFiringState(bool firing) {
    // Only the press re-arms the delay; if a held button did so every step, a positive delay would
    // never run out.
    if (!_isFiring && firing) ResetFiringDelay();
    _isFiring = firing;
}

void BaseTriggerBehavior::Update(float) {
    if (!_ammoSrc.HasAmmo()) ResetFiringDelay();
}

void BaseTriggerBehavior::Reset() {
    _shotTimer = _ammoSrc.ShotTimerDelay();
    _isFiring = false;
    _projectileQueue.clear();
}

bool BaseTriggerBehavior::DequeueProjectile(float& charge) {
    if (_projectileQueue.empty()) return false;
    charge = _projectileQueue.front();
    _projectileQueue.pop_front();
    return true;
}

void BaseTriggerBehavior::ResetFiringDelay() {
    const float delay = _ammoSrc.ShotTimerDelay();
    // A zero delay leaves the running timer alone.
    if (delay > 0.0f) _shotTimer = delay;
}

void BaseTriggerBehavior::QueueShot(float charge) {
    if (_projectileQueue.size() >= MaxQueuedShots) _projectileQueue.pop_front();
    _projectileQueue.push_back(charge);
}

}  // namespace skyrend::game
