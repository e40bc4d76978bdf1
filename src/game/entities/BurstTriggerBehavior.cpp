#include "game/entities/BurstTriggerBehavior.h"

namespace skyrend::game {

void BurstTriggerBehavior::Update(float dt) {
    BaseTriggerBehavior::Update(dt);
    _shotTimer = _shotTimer > 0.0f ? _shotTimer - dt : 0.0f;
    if ((!_isFiring || _isFireCancelling) && _shotCount <= 0) return;
    if (!_ammoSrc.HasAmmo()) {
        _shotCount = 0;
        return;
    }
    if (_shotTimer > 0.0f) return;
    ++_shotCount;
    _shotTimer = FiringInterval * Multiplier;
    if (_shotCount >= BurstAmount) _shotTimer += Multiplier * BurstInterval;
    // A burst amount below 1 would make the modulo undefined; such a weapon fires single shots.
    _shotCount = BurstAmount > 0 ? _shotCount % BurstAmount : 0;
    _ammoSrc.ConsumeAmmo();
    QueueShot(1.0f);
}

void BurstTriggerBehavior::Reset() {
    BaseTriggerBehavior::Reset();
    _shotCount = 0;
}

}  // namespace skyrend::game
