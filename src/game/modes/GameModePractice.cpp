/*
 * Adds the target dummies to a practice room on the first server update that finds a human
 * present, guarded by a flag that Reset and OnStart clear.
 */
#include "game/modes/GameModePractice.h"

#include "game/core/SkyrendGameCore.h"

namespace skyrend::game {

BotConfig GameModePractice::DummyConfig() {
    BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Easy);
    config.Type = BotType::Dummy;
    config.Team = GameTeam::None;
    config.Name = DummyName;
    config.MaxHealth = DummyMaxHealth;
    return config;
}

void GameModePractice::Reset() {
    GameModeBase::Reset();
    _isInitialized = false;
}

void GameModePractice::OnStart() {
    GameModeBase::OnStart();
    _isInitialized = false;
}

void GameModePractice::OnServerUpdate(float dt) {
    GameModeBase::OnServerUpdate(dt);
    SkyrendGameCore* core = ModeCore();
    // With no human yet, the check simply repeats on the next update; once the flag is set, no
    // more dummies are made.
    if (_isInitialized || core == nullptr || core->HumanPlayerCount < 1) return;
    _isInitialized = true;
    const BotConfig config = DummyConfig();
    for (std::int32_t i = 0; i < DummyCount; ++i) core->Rules().CreateBot(*core, nullptr, config);
}

}  // namespace skyrend::game
