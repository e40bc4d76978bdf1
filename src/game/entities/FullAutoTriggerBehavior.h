#pragma once
// The default trigger: while the button is held (and not cancelled) it fires one shot of full charge every
// FiringInterval x Multiplier seconds, at most one per step.

#include "game/entities/BaseTriggerBehavior.h"

namespace skyrend::game {

class FullAutoTriggerBehavior final : public BaseTriggerBehavior {
public:
    using BaseTriggerBehavior::BaseTriggerBehavior;

    float FiringInterval = 0.0f;

    void Update(float dt) override;
};

}  // namespace skyrend::game
