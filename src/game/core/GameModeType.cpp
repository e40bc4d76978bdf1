/*
 * Maps a mode record to its enum value by key and derives the default powerup setting from that
 * value. GetDefaultPowerupSetting goes through ToGameModeType, so a new key needs a row in the
 * table before it can have a case of its own in the switch.
 */
#include "game/core/GameModeType.h"

#include <array>
#include <string_view>
#include <utility>

namespace skyrend::game {

GameModeType GameModeTypeExtensions::ToGameModeType(const data::GameMode* mode) noexcept {
    static constexpr std::array<std::pair<std::string_view, GameModeType>, 9> Keys{{
        {"FFA", GameModeType::FreeForAll},
        {"TDM", GameModeType::TeamDeathmatch},
        {"BB", GameModeType::BattleBall},
        {"FF", GameModeType::FuelFrenzy},
        {"DUEL", GameModeType::Duel},
        {"FTUE", GameModeType::FTUE},
        {"SV", GameModeType::Survival},
        {"INF", GameModeType::Infected},
        {"PR", GameModeType::Practice},
    }};
    if (mode == nullptr) return GameModeType::Invalid;
    for (const auto& [key, type] : Keys) {
        if (mode->Key == key) return type;
    }
    return GameModeType::Invalid;
}

PowerupSetting GameModeTypeExtensions::GetDefaultPowerupSetting(const data::GameMode* mode) noexcept {
    switch (ToGameModeType(mode)) {
        case GameModeType::BattleBall:
        case GameModeType::FuelFrenzy:
        case GameModeType::Duel:
            return PowerupSetting::DefensiveOnly;
        case GameModeType::Survival:
            return PowerupSetting::AllOff;
        // Also taken for Invalid, so a null record or an unknown key yields AllOn rather than an
        // error.
        default:
            return PowerupSetting::AllOn;
    }
}

}  // namespace skyrend::game
