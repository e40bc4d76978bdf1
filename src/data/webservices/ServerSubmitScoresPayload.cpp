/*
 * Ties the records of a score submission to their snake-case keys. ServerSubmitScoresPayloadData
 * is the outer one and nests the other two as lists under "scores" and "stats"; the payload struct
 * in the header then places it under "data".
 */
#include "data/webservices/ServerSubmitScoresPayload.h"

namespace skyrend::data {

// The scores form a flat list: each entry carries its own user_id, and nothing groups the entries
// by user.
void ServerSubmitUserScoreInfo::Describe(zarvo::TypeBuilder<ServerSubmitUserScoreInfo>& t) {
    using S = ServerSubmitUserScoreInfo;
    t.Name("ServerSubmitUserScoreInfo")
        .Field("type", &S::Type)
        .Field("action", &S::Action)
        .Field("item_id", &S::ItemID)
        .Field("amount", &S::Amount)
        .Field("xp", &S::XP)
        .Field("user_id", &S::UserID);
}

// "won" and "tied" are separate flags, so with won false it is tied that tells a draw from a loss.
// "challenges" nests ChallengeDelta records, whose keys are set in the header.
void ServerSubmitUserStatsInfo::Describe(zarvo::TypeBuilder<ServerSubmitUserStatsInfo>& t) {
    using S = ServerSubmitUserStatsInfo;
    t.Name("ServerSubmitUserStatsInfo")
        .Field("user_id", &S::UserID)
        .Field("time_played", &S::TimePlayed)
        .Field("tied", &S::Tied)
        .Field("won", &S::Won)
        .Field("gold", &S::Gold)
        .Field("score", &S::Score)
        .Field("kills", &S::Kills)
        .Field("assists", &S::Assists)
        .Field("deaths", &S::Deaths)
        .Field("suicides", &S::Suicides)
        .Field("killstreak", &S::Killstreak)
        .Field("medals", &S::Medals)
        .Field("accuracy", &S::Accuracy)
        .Field("has_bounty", &S::HasBounty)
        .Field("bounty_complete", &S::BountyComplete)
        .Field("squad_size", &S::SquadSize)
        .Field("placement", &S::Placement)
        .Field("challenges", &S::Challenges)
        .Field("last_wave", &S::LastWave);
}

void ServerSubmitScoresPayloadData::Describe(zarvo::TypeBuilder<ServerSubmitScoresPayloadData>& t) {
    using S = ServerSubmitScoresPayloadData;
    // Scores, stats and quits are optionals, so a list that was never set is distinct from an
    // empty one. "quits" holds bare user ids, unlike the other two lists, which hold records.
    t.Name("ServerSubmitScoresPayloadData")
        .Field("server_id", &S::ServerID)
        .Field("map_id", &S::MapID)
        .Field("stage_id", &S::StageID)
        .Field("region", &S::Region)
        .Field("playlist_id", &S::PlaylistID)
        .Field("game_mode_id", &S::GameModeID)
        .Field("time_elapsed", &S::TimeElapsed)
        .Field("is_custom", &S::IsCustom)
        .Field("game_version", &S::GameVersion)
        .Field("scores", &S::Scores)
        .Field("stats", &S::Stats)
        .Field("quits", &S::Quits)
        .Field("max_players", &S::MaxPlayers);
}

}  // namespace skyrend::data
