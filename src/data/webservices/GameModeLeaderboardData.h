#pragma once
// A per-mode leaderboard: each row a player with games played and wins, and the win ratio and score the
// leaderboard screen sorts by.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

// A player as the rankings show one.
struct UserProfile {
    std::int32_t rank = 0;
    std::int32_t Valor = 0;
    std::int32_t UserID = 0;
    std::int32_t ClanID = 0;
    std::string Alias;
    std::int32_t LevelID = 0;
    std::int32_t BadgeID = 0;
    std::int32_t AvatarID = 0;
    std::string Tag;
    std::int32_t TagSymbol = 0;
    std::int32_t TagColor1 = 0;
    std::int32_t TagColor2 = 0;
    std::int32_t LeagueID = 0;

    static void Describe(zarvo::TypeBuilder<UserProfile>& t);
};

struct GameModeRankingData {
    std::int32_t GamesPlayed = 0;
    std::int32_t Wins = 0;
    std::shared_ptr<UserProfile> User;

    float WLRatio() const;         // 0 without games
    std::int32_t WLScore() const;  // 2 × wins − games

    static void Describe(zarvo::BuilderOf<GameModeRankingData> auto& t) {
        t.Name("GameModeRankingData")
            .Field("games_played", &GameModeRankingData::GamesPlayed)
            .Field("wins", &GameModeRankingData::Wins)
            .Field("user", &GameModeRankingData::User);
    }
};

struct GameModeLeaderboardData {
    std::int32_t GameModeID = 0;
    std::optional<std::vector<GameModeRankingData>> Rankings;

    static void Describe(zarvo::BuilderOf<GameModeLeaderboardData> auto& t) {
        t.Name("GameModeLeaderboardData")
            .Field("gamemode_id", &GameModeLeaderboardData::GameModeID)
            .Field("rankings", &GameModeLeaderboardData::Rankings);
    }
};

}  // namespace skyrend::data
