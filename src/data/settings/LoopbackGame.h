#pragma once
// Game mode and map of the developer loopback game. The numbers are those of the static data's game
// modes and maps; modes and maps that the loopback game does not offer have no member. Read from data
// by number or member name; written as the number.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "data/settings/EnumNames.h"

namespace skyrend::data {

enum class LoopbackGameMode : std::int32_t {
    FreeForAll = 1,
    TeamDeathmatch = 2,
    BattleBall = 3,
    FuelFrenzy = 4,
    Duel = 5,
    Survival = 7,
    Practice = 9,
};

// Random picks one of the mode's maps at each start.
enum class LoopbackMap : std::int32_t {
    Random = 0,
    Magma = 1,
    Temple = 2,
    Canyon = 3,
    SnowBase = 4,
    District = 5,
    Moon = 8,
    Factory = 9,
    Laboratory = 10,
    Dunes = 11,
    Practice = 99,
};

template <>
struct EnumNames<LoopbackGameMode> {
    static constexpr std::array<std::pair<LoopbackGameMode, std::string_view>, 7> Table{{
        {LoopbackGameMode::FreeForAll, "FreeForAll"},
        {LoopbackGameMode::TeamDeathmatch, "TeamDeathmatch"},
        {LoopbackGameMode::BattleBall, "BattleBall"},
        {LoopbackGameMode::FuelFrenzy, "FuelFrenzy"},
        {LoopbackGameMode::Duel, "Duel"},
        {LoopbackGameMode::Survival, "Survival"},
        {LoopbackGameMode::Practice, "Practice"},
    }};
};

template <>
struct EnumNames<LoopbackMap> {
    static constexpr std::array<std::pair<LoopbackMap, std::string_view>, 11> Table{{
        {LoopbackMap::Random, "Random"},
        {LoopbackMap::Magma, "Magma"},
        {LoopbackMap::Temple, "Temple"},
        {LoopbackMap::Canyon, "Canyon"},
        {LoopbackMap::SnowBase, "SnowBase"},
        {LoopbackMap::District, "District"},
        {LoopbackMap::Moon, "Moon"},
        {LoopbackMap::Factory, "Factory"},
        {LoopbackMap::Laboratory, "Laboratory"},
        {LoopbackMap::Dunes, "Dunes"},
        {LoopbackMap::Practice, "Practice"},
    }};
};

void to_json(nlohmann::json& j, LoopbackGameMode value);
void from_json(const nlohmann::json& j, LoopbackGameMode& value);
void to_json(nlohmann::json& j, LoopbackMap value);
void from_json(const nlohmann::json& j, LoopbackMap& value);

}  // namespace skyrend::data
