/*
 * Draws survival waves from fixed tables. The wave and bot tables are built once, on first use,
 * and only read afterwards; what changes between calls is the shared generator. GenerateWave picks
 * a composition by the cycle of wave types and the stage bit, then grows and shuffles a copy,
 * while GenerateVariants rolls the modifiers separately. GetBotPool and GetBotConfig draw nothing,
 * so calling them does not disturb the sequence of a seeded match.
 */
#include "game/modes/SurvivalWaves.h"

#include <algorithm>
#include <array>
#include <utility>

namespace skyrend::game {

namespace {

using enum BotType;

Wave MakeWave(WaveType type, std::initializer_list<BotType> bots) {
    return Wave{type, StageType::AllStages, std::vector<BotType>(bots)};
}

// Row order is part of a seeded match: GenerateWave draws an index among the matching rows, so
// moving or inserting a row can change which wave a seed produces. The vector is not modified once
// built, which lets callers keep pointers and spans into it.
const std::vector<Wave>& WaveTable() {
    static const std::vector<Wave> waves = {
        MakeWave(WaveType::Easy, {Light, Light, Light, Closeup}),
        MakeWave(WaveType::Easy, {Light, Light, Closeup, Closeup}),
        MakeWave(WaveType::Easy, {Light, Light, Light, Sniper}),
        MakeWave(WaveType::Easy, {Light, Light, Sniper, Sniper}),
        MakeWave(WaveType::Easy, {Light, Closeup, Closeup, Sniper}),
        MakeWave(WaveType::Medium, {Sniper, Sniper, Heavy, Heavy, Heavy}),
        MakeWave(WaveType::Medium, {Closeup, Sniper, Sniper, Heavy, Heavy}),
        MakeWave(WaveType::Medium, {Closeup, Closeup, Heavy, Heavy, Heavy}),
        MakeWave(WaveType::Medium, {Closeup, Closeup, Sniper, Heavy, Heavy}),
        MakeWave(WaveType::Hard, {Sniper, Sniper, Sniper, Heavy, Heavy, Heavy}),
        MakeWave(WaveType::Hard, {Light, Light, Closeup, Sniper, Heavy, Heavy}),
        MakeWave(WaveType::Hard, {Light, Closeup, Closeup, Closeup, Heavy, Heavy, Heavy}),
        MakeWave(WaveType::Hard, {Light, Light, Closeup, Closeup, Heavy, Heavy, Heavy}),
        MakeWave(WaveType::Hard, {Light, Closeup, Closeup, Sniper, Sniper, Heavy, Heavy}),
        MakeWave(WaveType::Boss, {Light, Heavy, Heavy, Heavy, Boss}),
        MakeWave(WaveType::Boss, {Light, Sniper, Sniper, Sniper, Boss}),
        MakeWave(WaveType::Boss, {Light, Light, Closeup, Closeup, Boss}),
        MakeWave(WaveType::Boss, {Light, Light, Light, Heavy, Boss}),
    };
    return waves;
}

// The values of one type that do not change with the stage.
struct TypeTuning {
    std::int32_t SecondaryWeaponID;
    float SecondaryUseChance, SurvivalBaseAggro, WeaponDamageScale, WeaponFireRateScale, Weight, XPMultiplier,
        ShotDelay;
    std::int32_t MaxHealth;
    float Radius;
};

// Filled by position and indexed by the numeric value of BotType, so the rows must follow the
// enum's order. The Boss row's secondary 0 is not used, because each Boss loadout below names its
// own.
constexpr std::array<TypeTuning, 5> Tunings = {{
    {21, 0.0f, 2.0f, 1.0f, 0.25f, 1.0f, 0.25f, 0.75f, 40, 1.0f},  // Light
    {21, 0.0f, 2.0f, 0.5f, 0.5f, 1.0f, 0.25f, 0.75f, 50, 1.0f},   // Closeup
    {21, 0.0f, 1.5f, 1.0f, 0.4f, 1.25f, 0.5f, 1.0f, 40, 1.0f},    // Sniper
    {21, 0.0f, 3.0f, 1.0f, 0.4f, 1.25f, 0.75f, 1.0f, 60, 1.15f},  // Heavy
    {0, 0.5f, 4.0f, 1.5f, 1.0f, 1.25f, 1.5f, 0.0f, 200, 1.4f},    // Boss (secondary by stage)
}};

struct StageLoadout {
    std::int32_t AvatarID, PrimaryWeaponID, SecondaryWeaponID;  // secondary 0: the type's own
};

// [stage - 1][type]: Light, Closeup, Sniper, Heavy, Boss.
constexpr StageLoadout Loadouts[12][5] = {
    {{79, 2, 0}, {27, 6, 0}, {53, 9, 0}, {1, 14, 0}, {209, 18, 21}},
    {{106, 1, 0}, {27, 5, 0}, {53, 10, 0}, {209, 13, 0}, {209, 20, 24}},
    {{79, 3, 0}, {27, 7, 0}, {53, 11, 0}, {1, 13, 0}, {209, 17, 21}},
    {{79, 1, 0}, {27, 5, 0}, {53, 10, 0}, {1, 13, 0}, {209, 20, 24}},
    {{79, 2, 0}, {27, 6, 0}, {53, 9, 0}, {1, 14, 0}, {209, 18, 21}},
    {{183, 17, 0}, {183, 5, 0}, {183, 11, 0}, {183, 1302, 0}, {183, 17, 39}},
    {{79, 1, 0}, {27, 5, 0}, {53, 10, 0}, {1, 13, 0}, {209, 20, 24}},
    {{79, 2, 0}, {27, 6, 0}, {53, 9, 0}, {1, 14, 0}, {209, 18, 21}},
    {{79, 1, 0}, {27, 5, 0}, {53, 10, 0}, {1, 13, 0}, {209, 20, 24}},
    {{79, 3, 0}, {27, 7, 0}, {53, 11, 0}, {1, 13, 0}, {209, 17, 21}},
    {{79, 1, 0}, {27, 5, 0}, {53, 10, 0}, {1, 13, 0}, {209, 20, 24}},
    {{79, 1773, 0}, {27, 19, 0}, {53, 9, 0}, {1, 14, 0}, {183, 7, 21}},
};

const std::vector<BotConfig>& ConfigTable() {
    static const std::vector<BotConfig> configs = [] {
        std::vector<BotConfig> table;
        table.reserve(60);
        // k walks the stages with the five types inside each one: k = 37 gives stage 37 / 5 + 1 =
        // 8 and type 37 % 5 = 2, the Sniper column, with avatar 53 and primary weapon 9. Both
        // arrays are indexed unchecked, so 60 must stay equal to 12 stages times 5 types.
        for (std::int32_t k = 0; k < 60; ++k) {
            const TypeTuning& tuning = Tunings[k % 5];
            const StageLoadout& loadout = Loadouts[k / 5][k % 5];
            BotConfig config;
            config.Type = static_cast<BotType>(k % 5);
            config.Stage = SurvivalWaves::GetStageType(k / 5 + 1);
            config.JetID = 1;
            config.AvatarID = loadout.AvatarID;
            config.PrimaryWeaponID = loadout.PrimaryWeaponID;
            config.SecondaryWeaponID =
                loadout.SecondaryWeaponID != 0 ? loadout.SecondaryWeaponID : tuning.SecondaryWeaponID;
            config.SecondaryUseChance = tuning.SecondaryUseChance;
            config.SurvivalBaseAggro = tuning.SurvivalBaseAggro;
            config.WeaponDamageScale = tuning.WeaponDamageScale;
            config.WeaponFireRateScale = tuning.WeaponFireRateScale;
            config.Weight = tuning.Weight;
            config.XPMultiplier = tuning.XPMultiplier;
            config.ShotDelay = tuning.ShotDelay;
            config.MaxHealth = tuning.MaxHealth;
            config.Radius = tuning.Radius;
            table.push_back(std::move(config));
        }
        return table;
    }();
    return configs;
}

// Also the order in which GetBotPool adds types. Dummy and SuicideRobot have no row in the tables
// above, so GetBotConfig answers them with a default record.
constexpr BotType AllBotTypes[] = {Light, Closeup, Sniper, Heavy, Boss, Dummy, SuicideRobot};

}  // namespace

// Stage 1 becomes the value 1 and stage 12 the value 2048; stage 33 wraps round to the value of
// stage 1.
StageType SurvivalWaves::GetStageType(std::int32_t stageID) noexcept {
    // Only the low five bits of the shift count matter, so out-of-range ids wrap instead of overflowing.
    const auto shift = static_cast<std::uint32_t>(stageID - 1) & 31u;
    return static_cast<StageType>(static_cast<std::int32_t>(1u << shift));
}

// The cycle is Easy, Medium, Medium, Hard, Boss: wave 7 leaves 2 and is Medium, wave 9 leaves 4
// and is Boss.
WaveType SurvivalWaves::GetWaveType(std::int32_t waveNumber) noexcept {
    switch (waveNumber % 5) {
        case 0:
            return WaveType::Easy;
        case 1:
        case 2:
            return WaveType::Medium;
        case 3:
            return WaveType::Hard;
        case 4:
            return WaveType::Boss;
        default:
            return WaveType::Easy;  // negative wave numbers
    }
}

std::span<const Wave> SurvivalWaves::BotWaves() {
    return WaveTable();
}

std::span<const BotConfig> SurvivalWaves::BotConfigs() {
    return ConfigTable();
}

// The number of draws depends only on the chosen size n and the player count: one to choose, n / 2
// for each extra player, and one less than the final size to shuffle. A seven-bot wave for three
// players grows to 7 + 2 * 3 = 13 bots and takes 1 + 6 + 12 = 19 draws. The result's Stage stays
// None, since just Type and Bots are filled in.
Wave SurvivalWaves::GenerateWave(std::int32_t playerCount, std::int32_t stageID, std::int32_t waveNumber) {
    Wave result;
    result.Type = GetWaveType(waveNumber);
    const StageType stage = GetStageType(stageID);
    std::vector<const Wave*> candidates;
    for (const Wave& wave : WaveTable()) {
        if (wave.Type == result.Type && ContainsStage(wave.Stage, stage)) candidates.push_back(&wave);
    }
    // Without a match the caller gets the type with no bots, and the generator has not advanced.
    if (candidates.empty()) return result;
    const Wave& chosen =
        *candidates[static_cast<std::size_t>(_random.Next(static_cast<std::int32_t>(candidates.size())))];
    result.Bots = chosen.Bots;
    const auto n = static_cast<std::int32_t>(chosen.Bots.size());
    for (std::int32_t extra = 1; extra < playerCount; ++extra) {
        // Extras come from the chosen composition, not from the growing result, so the odds stay
        // the same throughout and repeats are possible. The half rounds down: a five-bot wave adds
        // two.
        for (std::int32_t i = 0; i < n / 2; ++i)
            result.Bots.push_back(chosen.Bots[static_cast<std::size_t>(_random.Next(n))]);
    }
    // Shuffles from the back. j may equal i - 1, leaving that bot in place; without that case some
    // orders could not occur.
    for (std::size_t i = result.Bots.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(_random.Next(static_cast<std::int32_t>(i)));
        std::swap(result.Bots[i - 1], result.Bots[j]);
    }
    return result;
}

WaveVariant SurvivalWaves::GenerateVariants(std::int32_t playerCount, std::int32_t, std::int32_t waveNumber) {
    WaveVariant result = WaveVariant::None;
    if (waveNumber <= 5) return result;
    auto r = static_cast<float>(_random.NextDouble());
    // Four players at wave 20 start at 0.2 + 0.2 = 0.4. The wave's share stops growing at 0.4,
    // reached at wave 40.
    float a =
        static_cast<float>(playerCount) * 0.05f + std::min(0.4f, static_cast<float>(waveNumber) / 100.0f);
    while (a > 0.0f) {
        // A new r is drawn only after a hit. After a miss r stays while a shrinks, so no later
        // round can hit and the first miss settles the result.
        if (r < a) {
            // The same flag can come up twice; it is then simply set already, so there may be
            // fewer variants than hits.
            result = result | GetRandomVariant();
            r = static_cast<float>(_random.NextDouble());
        }
        a -= 0.1f;
    }
    return result;
}

WaveVariant SurvivalWaves::GetRandomVariant() {
    constexpr WaveVariant Variants[] = {WaveVariant::IncendiaryWeapons, WaveVariant::Goo, WaveVariant::Fast,
                                        WaveVariant::Stunning};
    return Variants[_random.Next(4)];
}

std::vector<BotType> SurvivalWaves::GetBotPool(std::int32_t, std::int32_t stageID) const {
    const StageType stage = GetStageType(stageID);
    std::vector<BotType> pool;
    for (const Wave& wave : WaveTable()) {
        if (!ContainsStage(wave.Stage, stage)) continue;
        for (BotType type : AllBotTypes) {
            const auto wanted = std::max<std::ptrdiff_t>(3, std::ranges::count(wave.Bots, type));
            // Tops the pool up to the largest need of a single wave instead of adding the waves
            // together. Since no built-in wave holds more than three of a type, the floor of three
            // decides.
            for (auto held = std::ranges::count(pool, type); held < wanted; ++held) pool.push_back(type);
        }
    }
    return pool;
}

BotConfig SurvivalWaves::GetBotConfig(BotType type, std::int32_t stageID) {
    const StageType stage = GetStageType(stageID);
    for (const BotConfig& config : ConfigTable()) {
        // Returns a copy, so a caller may adjust the record without touching the shared table.
        if (config.Type == type && ContainsStage(config.Stage, stage)) return config;
    }
    return BotConfig{};
}

}  // namespace skyrend::game
