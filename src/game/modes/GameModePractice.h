#pragma once
// Practice: an endless warm-up that never leaves Skirmish by itself, with secondary weapons recharging at a
// fifth of the normal rate and perks needing one charge tier.

#include "game/modes/GameModeBase.h"

namespace skyrend::game {

class GameModePractice final : public GameModeBase<GameModePractice> {
public:
    bool AutoStartFromSkirmish() const override { return false; }
    float SecondaryRechargeMultiplier() const override { return 0.2f; }
    std::int32_t PerkChargeTierRequirement() const override { return 1; }
};

}  // namespace skyrend::game
