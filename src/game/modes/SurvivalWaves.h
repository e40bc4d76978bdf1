#pragma once
// The built-in content of survival matches: 18 wave compositions and 60 bot configurations (five bot types
// for each of twelve stages), and the rules that draw the next wave, its variants and the bot pool a match
// creates in advance. Every draw comes from the match generator handed in, in a fixed order, so a seeded
// match replays the same waves. Wave numbers count from 0.

#include <cstdint>
#include <span>
#include <vector>

#include "game/core/MatchRandom.h"
#include "game/modes/BotConfig.h"

namespace skyrend::game {

enum class WaveType : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Boss = 3, SuicideRobot = 4 };

// Flags; their effect on a wave's bots belongs to the survival mode and the bots.
enum class WaveVariant : std::int32_t { None = 0, IncendiaryWeapons = 1, Goo = 2, Fast = 4, Stunning = 8 };

constexpr WaveVariant operator|(WaveVariant a, WaveVariant b) noexcept {
    return static_cast<WaveVariant>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

struct Wave {
    WaveType Type = WaveType::Easy;
    StageType Stage = StageType::None;
    std::vector<BotType> Bots;
};

class SurvivalWaves {
public:
    // `random` is shared with the caller and must outlive this object.
    explicit SurvivalWaves(MatchRandom& random) : _random(random) {}

    static StageType GetStageType(std::int32_t stageID) noexcept;
    static WaveType GetWaveType(std::int32_t waveNumber) noexcept;
    static std::span<const Wave> BotWaves();
    static std::span<const BotConfig> BotConfigs();

    // One wave of the type due at `waveNumber`, grown by half its size for every player beyond the first,
    // shuffled. `playerCount` is the session's enemy amount when set, else the number of humans.
    Wave GenerateWave(std::int32_t playerCount, std::int32_t stageID, std::int32_t waveNumber);
    WaveVariant GenerateVariants(std::int32_t playerCount, std::int32_t stageID, std::int32_t waveNumber);
    // Never None.
    WaveVariant GetRandomVariant();
    // At least three of every bot type the stage's waves use, in type order.
    std::vector<BotType> GetBotPool(std::int32_t playerCount, std::int32_t stageID) const;
    // The first record of the type whose stages hold the stage; a default record when none does.
    static BotConfig GetBotConfig(BotType type, std::int32_t stageID);

private:
    MatchRandom& _random;
};

}  // namespace skyrend::game
