#pragma once
// What a game server submits to the backend at the end of a match: rewards and statistics per user.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/settings/AuthPayload.h"
#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct ChallengeDelta {
    std::int32_t ChallengeID = 0;
    std::int32_t Delta = 0;  // progress gained in the match

    static void Describe(zarvo::BuilderOf<ChallengeDelta> auto& t) {
        t.Name("ChallengeDelta")
            .Field("challenge_id", &ChallengeDelta::ChallengeID)
            .Field("delta", &ChallengeDelta::Delta);
    }
};

struct ServerSubmitUserScoreInfo {
    std::int32_t Type = 0;
    std::int32_t Action = 0;
    std::int32_t ItemID = 0;
    std::int32_t Amount = 0;
    std::int32_t XP = 0;
    std::int32_t UserID = 0;

    static void Describe(zarvo::TypeBuilder<ServerSubmitUserScoreInfo>& t);
};

struct ServerSubmitUserStatsInfo {
    std::int32_t UserID = 0;
    std::int32_t TimePlayed = 0;
    bool Tied = false;
    bool Won = false;
    std::int32_t Gold = 0;
    std::int32_t Score = 0;
    std::int32_t Kills = 0;
    std::int32_t Assists = 0;
    std::int32_t Deaths = 0;
    std::int32_t Suicides = 0;
    std::int32_t Killstreak = 0;
    std::int32_t Medals = 0;
    std::int32_t Accuracy = 0;
    bool HasBounty = false;
    bool BountyComplete = false;
    std::int32_t SquadSize = 0;
    std::int32_t Placement = 0;
    std::optional<std::vector<ChallengeDelta>> Challenges;
    std::int32_t LastWave = 0;

    static void Describe(zarvo::TypeBuilder<ServerSubmitUserStatsInfo>& t);
};

struct ServerSubmitScoresPayloadData {
    std::string ServerID;
    std::int32_t MapID = 0;
    std::int32_t StageID = 0;  // 0 outside survival
    std::string Region;
    std::int32_t PlaylistID = 0;
    std::int32_t GameModeID = 0;
    std::int32_t TimeElapsed = 0;  // whole seconds
    bool IsCustom = false;
    std::int32_t GameVersion = 0;
    std::optional<std::vector<ServerSubmitUserScoreInfo>> Scores;
    std::optional<std::vector<ServerSubmitUserStatsInfo>> Stats;
    std::optional<std::vector<std::int32_t>> Quits;  // ids of the players who quit
    std::int32_t MaxPlayers = 0;

    static void Describe(zarvo::TypeBuilder<ServerSubmitScoresPayloadData>& t);
};

struct ServerSubmitScoresPayload : Payload {
    ServerSubmitScoresPayloadData Data;

    static void Describe(zarvo::BuilderOf<ServerSubmitScoresPayload> auto& t) {
        t.Name("ServerSubmitScoresPayload").Field("data", &ServerSubmitScoresPayload::Data);
    }
};

// A tournament platform's match settings, filled by the server room from the join data; never sent.
struct SkillzMatchData {
    std::int32_t MapID = 0;
    std::int32_t ModeID = 0;
    std::int32_t Duration = 0;
};

}  // namespace skyrend::data
