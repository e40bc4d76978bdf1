#pragma once
// The bot side of a player record: its identity, its standing for AI tuning and the configuration values
// the core applies to its pawns.

#include <cstdint>
#include <memory>

#include "game/core/BotAdvantage.h"
#include "game/core/StaticRows.h"
#include "game/modes/BotConfig.h"

namespace skyrend::game {

struct BotPawnSettings {
    std::int32_t MaxHealth = 0;  // 0 or less: the pilot's health
    bool CanHealthRecharge = true;
    bool CanDamageItself = true;
    bool SuppressSpawns = false;
    bool CanCollectPickups = true;
};

class IBotPlayer {
public:
    virtual ~IBotPlayer() = default;

    virtual std::shared_ptr<const data::BotData> SourceBot() const = 0;
    virtual BotAdvantage Advantage() const = 0;
    virtual void SetAdvantage(BotAdvantage advantage) = 0;
    // Set while the bot plays for a human who dropped.
    virtual bool IsReplacementForDisconnectedHuman() const = 0;
    virtual BotPawnSettings PawnSettings() const = 0;
    // Re-reads the bot's difficulty from its valor (after the room dealt it a kit).
    virtual void UpdateDifficultyBasedOnValor() {}
    // The bot's configuration; setting it applies the pilot, jetpack and weapons it names.
    virtual BotConfig GetBotConfig() const { return {}; }
    virtual void SetBotConfig(const BotConfig&) {}
    virtual BotDifficulty Difficulty() const { return BotDifficulty::Medium; }
    virtual void SetDifficulty(BotDifficulty) {}
};

}  // namespace skyrend::game
