#pragma once
// Practice: an endless warm-up that never leaves Skirmish by itself, with secondary weapons recharging at a
// fifth of the normal rate and perks needing one charge tier. Once the first human is in, the room adds two
// target dummies ("BOT") to shoot at.

#include <cstdint>

#include "game/modes/BotConfig.h"
#include "game/modes/GameModeBase.h"

namespace skyrend::game {

class GameModePractice final : public GameModeBase<GameModePractice> {
public:
    static constexpr std::int32_t DummyCount = 2;
    static constexpr const char* DummyName = "BOT";
    static constexpr std::int32_t DummyMaxHealth = 100;

    bool AutoStartFromSkirmish() const override { return false; }
    float SecondaryRechargeMultiplier() const override { return 0.2f; }
    std::int32_t PerkChargeTierRequirement() const override { return 1; }

    // The configuration of each dummy: the easy bot as a dummy, on the team the room picks.
    static BotConfig DummyConfig();
    bool DummiesCreated() const noexcept { return _isInitialized; }

    void Reset() override;

protected:
    void OnStart() override;
    void OnServerUpdate(float dt) override;

private:
    bool _isInitialized = false;
};

}  // namespace skyrend::game
