#pragma once
// A held button charges the shot; releasing it after MinCharge seconds fires with a charge that grows from
// 0 at MinCharge to 1 at MaxCharge (times Multiplier), an earlier release fires nothing, and holding until
// MaxRelease (when above 0) fires by itself. Fire-cancel while charging discards the charge. The holder must
// report the button every step: a release is told apart from a press by the previous step's state.

#include "game/entities/BaseTriggerBehavior.h"

namespace skyrend::game {

class ChargeTriggerBehavior final : public BaseTriggerBehavior {
public:
    using BaseTriggerBehavior::BaseTriggerBehavior;

    float MinCharge = 0.0f;
    float MaxCharge = 0.0f;
    float MaxRelease = 0.0f;
    float FiringInterval = 0.0f;

    void SetFiringState(bool firing) override;
    void Update(float dt) override;
    void Reset() override;

    float ChargeTimer() const noexcept { return _chargeTimer; }

private:
    void Fire();

    float _chargeTimer = 0.0f;
    bool _prevIsFiring = false;
};

}  // namespace skyrend::game
