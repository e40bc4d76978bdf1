#pragma once
// A game mode row: limits, goal and the comma-separated map ids it plays, which the data service parses
// into ParsedMapIDs. Time limits are minutes; the goal type travels as its enumerator's name.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

enum class GameModeGoalType : std::int32_t { Kills = 0, Points = 1 };

// "Kills" or "Points"; any other value fails the read.
void from_json(const nlohmann::json& j, GameModeGoalType& value);
void to_json(nlohmann::json& j, GameModeGoalType value);

struct GameMode : BaseAssetData {
    std::string Asset;
    std::string Key;  // "FFA", "TDM", "BB", "FF", "DUEL", "FTUE", "SV", "INF", "PR"
    std::int32_t MaxRounds = 0;
    std::int32_t TimeLimit = 0;
    std::int32_t GoalLimit = 0;
    GameModeGoalType GoalType = GameModeGoalType::Kills;
    std::string MapList;
    bool IsTeamBased = false;
    bool IsVisible = false;
    std::vector<std::int32_t> ParsedMapIDs;  // set by the data service

    static void Describe(zarvo::BuilderOf<GameMode> auto& t) {
        t.Name("GameMode")
            .template Base<BaseAssetData>()
            .Field("asset", &GameMode::Asset)
            .Field("key", &GameMode::Key)
            .Field("max_rounds", &GameMode::MaxRounds)
            .Field("time_limit", &GameMode::TimeLimit)
            .Field("goal_limit", &GameMode::GoalLimit)
            .Field("goal_type", &GameMode::GoalType)
            .Field("map_list", &GameMode::MapList)
            .Field("is_teambased", &GameMode::IsTeamBased)
            .Field("is_visible", &GameMode::IsVisible);
    }
};

}  // namespace skyrend::data
