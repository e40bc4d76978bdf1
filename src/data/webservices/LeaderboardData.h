#pragma once
// The current season's leaderboards: the player's valor, the season with its previous winners, and the
// player, clan, survival and per-mode rankings.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/webservices/GameModeLeaderboardData.h"

namespace skyrend::data {

struct SeasonData {
    std::int32_t ID = 0;
    std::optional<std::vector<std::shared_ptr<UserProfile>>> PreviousWinners;

    static void Describe(zarvo::BuilderOf<SeasonData> auto& t) {
        t.Name("SeasonData")
            .Field("id", &SeasonData::ID)
            .Field("previous_winners", &SeasonData::PreviousWinners);
    }
};

struct ClanProfile {
    std::int32_t rank = 0;
    std::int32_t Valor = 0;
    std::int32_t ClanID = 0;
    std::string Name;
    std::int32_t MemberAmount = 0;
    std::string Tag;
    std::int32_t TagSymbol = 0;
    std::int32_t TagColor1 = 0;
    std::int32_t TagColor2 = 0;

    static void Describe(zarvo::BuilderOf<ClanProfile> auto& t) {
        t.Name("ClanProfile")
            .Field("rank", &ClanProfile::rank)
            .Field("valor", &ClanProfile::Valor)
            .Field("clan_id", &ClanProfile::ClanID)
            .Field("name", &ClanProfile::Name)
            .Field("member_amount", &ClanProfile::MemberAmount)
            .Field("tag", &ClanProfile::Tag)
            .Field("tag_symbol", &ClanProfile::TagSymbol)
            .Field("tag_color1", &ClanProfile::TagColor1)
            .Field("tag_color2", &ClanProfile::TagColor2);
    }
};

struct SurvivalRankingData {
    std::int32_t Score = 0;
    std::int32_t Waves = 0;
    std::int32_t Time = 0;
    std::optional<std::vector<std::shared_ptr<UserProfile>>> Users;  // the squad

    static void Describe(zarvo::BuilderOf<SurvivalRankingData> auto& t) {
        t.Name("SurvivalRankingData")
            .Field("score", &SurvivalRankingData::Score)
            .Field("waves", &SurvivalRankingData::Waves)
            .Field("time", &SurvivalRankingData::Time)
            .Field("users", &SurvivalRankingData::Users);
    }
};

struct SurvivalLeaderboardData {
    std::int32_t StageID = 0;
    std::int32_t PlayerCount = 0;  // squad size of this ranking
    std::optional<std::vector<std::shared_ptr<SurvivalRankingData>>> Rankings;

    static void Describe(zarvo::BuilderOf<SurvivalLeaderboardData> auto& t) {
        t.Name("SurvivalLeaderboardData")
            .Field("stage_id", &SurvivalLeaderboardData::StageID)
            .Field("player_count", &SurvivalLeaderboardData::PlayerCount)
            .Field("rankings", &SurvivalLeaderboardData::Rankings);
    }
};

struct LeaderboardData {
    std::int32_t Valor = 0;
    std::shared_ptr<data::SeasonData> SeasonData;
    std::optional<std::vector<std::shared_ptr<UserProfile>>> Users;
    std::optional<std::vector<std::shared_ptr<ClanProfile>>> Clans;
    std::optional<std::vector<std::shared_ptr<SurvivalLeaderboardData>>> Survival;
    std::optional<std::vector<std::shared_ptr<GameModeLeaderboardData>>> GameModes;

    static void Describe(zarvo::BuilderOf<LeaderboardData> auto& t) {
        t.Name("LeaderboardData")
            .Field("valor", &LeaderboardData::Valor)
            .Field("season", &LeaderboardData::SeasonData)
            .Field("users", &LeaderboardData::Users)
            .Field("clans", &LeaderboardData::Clans)
            .Field("survival", &LeaderboardData::Survival)
            .Field("gamemodes", &LeaderboardData::GameModes);
    }
};

}  // namespace skyrend::data
