#pragma once
// Team bits. Two teams match when they share a bit, so None matches nothing.

#include <cstdint>

namespace skyrend::game {

enum class GameTeam : std::uint8_t { None = 0, Team1 = 1, Team2 = 2, Team3 = 4, Team4 = 8, All = 255 };

struct GameTeamExtensions {
    static constexpr bool Compare(GameTeam a, GameTeam b) noexcept {
        return (static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b)) != 0;
    }
};

}  // namespace skyrend::game
