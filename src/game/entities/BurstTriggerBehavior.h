#pragma once
// Fires BurstAmount shots FiringInterval apart per press, then rests BurstInterval more (both times
// Multiplier). A burst once begun finishes after the button is released; running dry ends it.

#include <cstdint>

#include "game/entities/BaseTriggerBehavior.h"

namespace skyrend::game {

class BurstTriggerBehavior final : public BaseTriggerBehavior {
public:
    using BaseTriggerBehavior::BaseTriggerBehavior;

    float FiringInterval = 0.0f;
    std::int32_t BurstAmount = 1;
    float BurstInterval = 0.0f;

    void Update(float dt) override;
    void Reset() override;

    std::int32_t ShotCount() const noexcept { return _shotCount; }

private:
    std::int32_t _shotCount = 0;
};

}  // namespace skyrend::game
