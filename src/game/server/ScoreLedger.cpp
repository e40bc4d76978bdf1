/*
 * Collects score entries while a match is in progress, merging repeats, and at game over turns
 * them and the player list into one payload. The payload stays in _pending while attempts run:
 * Post sends it, OnSubmitScores receives the reply, and Update posts again when the back-off says
 * so. A successful reply empties the ledger and sends round statistics to the listed users still
 * connected, using the _tempRoundStats that SubmitScores built. That list must therefore survive
 * until the reply arrives, and it is rebuilt at the next SubmitScores.
 */
#include "game/server/ScoreLedger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "game/core/CoreMessages.h"
#include "game/core/IMatchRoom.h"
#include "game/core/KillScoring.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/UserPlayers.h"
#include "game/modes/IGameMode.h"
#include "game/modes/IWaveMode.h"

namespace skyrend::game {
namespace {

constexpr std::size_t MaxCountedEntries = 255;  // message 28 counts its lists in one byte

// A core without a game mode counts as not in progress, so awards arriving before a mode exists
// are dropped.
bool InProgress(const SkyrendGameCore& core) {
    return core.GameMode() != nullptr && GameStateExtensions::IsInProgress(core.GameMode()->State());
}

// Writes a two-bit tag that tells the reader which value follows: 2 for a string, 1 for a double,
// 0 for a 32-bit integer. The tag and the value type have to change together.
void WriteAmount(vireo::IDataWriter& writer, const nlohmann::json& amount) {
    if (amount.is_string()) {
        writer.WriteBits(2, 2);
        writer.WriteString(amount.get_ref<const std::string&>());
    } else if (amount.is_number_float()) {
        writer.WriteBits(1, 2);
        writer.WriteDouble(amount.get<double>());
    } else {
        // Null, arrays and objects fall through to 0, so a value still follows the tag and the
        // rest of the message stays aligned.
        std::int64_t value = 0;
        if (amount.is_number_integer()) value = amount.get<std::int64_t>();
        if (amount.is_boolean()) value = amount.get<bool>() ? 1 : 0;
        // Clamping saturates instead of wrapping in the cast below: 3000000000 is sent as
        // 2147483647.
        value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max());
        writer.WriteBits(0, 2);
        writer.WriteInt32(static_cast<std::int32_t>(value));
    }
}

}  // namespace

void ScoreLedger::AddScoreEvent(SkyrendGameCore& core, const ScoreAward& award) {
    if (!InProgress(core) || award.Player == nullptr) return;
    PlayerEntity& user = *award.Player;
    const std::int32_t victimID = award.Affected != nullptr ? award.Affected->UserID : 0;
    std::int32_t itemID = award.ID;
    if (award.Type == ScoreType::Medal) {
        // An unknown medal leaves before the counter and the ledger are touched, so neither holds
        // an ID the game data lacks.
        if (!core.GameData().GetMedal(award.ID)) {
            core.Logger().LogError("Unknown medal type: {0}", award.ID);
            return;
        }
        // Counted ahead of the human check, so a bot's medals show in its own counter although it
        // gets no ledger entry.
        ++user.MedalsEarned;
    } else if (award.Type == ScoreType::Action && award.Action == ScoreActionType::Destroy) {
        // A destroy is filed under the victim's user ID instead of the award's ID, or under 0 when
        // there is no victim. Repeated destroys of one victim thus merge into one entry, while
        // different victims stay apart.
        itemID = victimID;
    }
    if (!user.IsHuman()) return;
    AddScore({static_cast<std::int32_t>(award.Type), static_cast<std::int32_t>(award.Action), itemID, 1,
              award.Points, user.UserID});
}

// Entries are keyed by user, item, action and type. Two destroys of user 42 by the same player,
// worth 100 points each, become one entry with Amount 2 and points still 100.
void ScoreLedger::AddScore(const data::ServerSubmitUserScoreInfo& scoreInfo) {
    const auto same =
        std::find_if(_scores.begin(), _scores.end(), [&](const data::ServerSubmitUserScoreInfo& entry) {
            return entry.UserID == scoreInfo.UserID && entry.ItemID == scoreInfo.ItemID &&
                   entry.Action == scoreInfo.Action && entry.Type == scoreInfo.Type;
        });
    if (same == _scores.end()) {
        _scores.push_back(scoreInfo);
    } else {
        same->Amount += scoreInfo.Amount;  // the XP of the first event of the kind stands
    }
}

// Appends to the list without clearing it. Challenges that gained less than 1 this round are left
// out, so an unchanged one is not submitted.
void ScoreLedger::GetChallengeDeltas(std::vector<data::ChallengeDelta>& challenges,
                                     const PlayerEntity& player) {
    for (const RoundChallengeProgress& progress : player.RoundChallengeProgresses) {
        if (progress.DeltaProgress >= 1) challenges.push_back({progress.ID, progress.DeltaProgress});
    }
}

void ScoreLedger::SubmitScores(SkyrendGameCore& core, const SubmitContext& context, Submitter submitter) {
    _tempRoundStats.clear();
    const IGameMode* mode = core.GameMode();
    // Party sizes are counted over the whole player list before any statistics are built, because
    // SquadSize needs the full total: three players sharing a code each get 3, and a player
    // without a code gets 1.
    std::map<std::string, std::int32_t> partySizes;
    for (const PlayerEntity* player : core.Players()) {
        if (player != nullptr && !player->PartyCode.empty()) ++partySizes[player->PartyCode];
    }
    const bool tied = mode != nullptr && mode->IsTied();
    const auto* waves = dynamic_cast<const IWaveMode*>(mode);
    // Modes without waves report 0; otherwise the wave number is raised by one, so a current
    // number of 4 is submitted as 5.
    const std::int32_t lastWave = waves != nullptr ? waves->CurrentWaveNumber() + 1 : 0;

    for (const PlayerEntity* player : core.Players()) {
        if (player == nullptr || !CountsAsUser(*player)) continue;
        data::ServerSubmitUserStatsInfo stats;
        stats.UserID = player->UserID;
        const float timePlaying = player->TimePlaying();
        stats.TimePlayed = static_cast<std::int32_t>(std::trunc(timePlaying));
        stats.Tied = tied;
        stats.Won = mode != nullptr && mode->IsPlayerWinning(*player);
        stats.Score = player->Score;
        stats.Kills = player->Kills;
        stats.Assists = player->Assists;
        stats.Deaths = player->Deaths;
        stats.Suicides = player->Suicides;
        stats.Killstreak = player->BestKillSpree;
        stats.Medals = player->MedalsEarned;
        // The fraction is scaled to a percentage and cut, not rounded: 0.567 becomes 56.
        stats.Accuracy = static_cast<std::int32_t>(std::trunc(player->Accuracy() * 100.0f));
        stats.HasBounty = player->BountyResultValue.has_value();
        stats.BountyComplete = player->BountyResultValue.has_value() && player->BountyResultValue->WonBounty;
        stats.SquadSize = player->PartyCode.empty() ? 1 : partySizes[player->PartyCode];
        stats.Placement = mode != nullptr ? mode->GetPlayerPlacement(*player) : 0;
        std::vector<data::ChallengeDelta> challenges;
        GetChallengeDeltas(challenges, *player);
        stats.Challenges = std::move(challenges);
        stats.LastWave = lastWave;
        // The negated comparison also catches zero and NaN. It just logs; the player's statistics
        // are submitted all the same.
        if (!(timePlaying > 0.0f)) {
            core.Logger().LogError(
                "Player has a negative time playing!! {0} - time playing: {1}, time started: {2}",
                player->Name(), timePlaying, player->TimeStartedPlaying);
        }
        _tempRoundStats.push_back(std::move(stats));
    }

    data::ServerSubmitScoresPayload payload;
    data::ServerSubmitScoresPayloadData& body = payload.Data;
    body.ServerID = context.ServerID;
    body.Region = context.Region;
    body.GameVersion = context.GameVersion;
    body.StageID = core.Stage != nullptr ? core.Stage->ID : 0;
    body.PlaylistID = core.Playlist().ID;
    if (core.Session != nullptr) {
        body.MapID = core.Session->MapID;
        body.GameModeID = core.Session->ModeID;
        body.IsCustom = core.Session->IsCustom;
        body.MaxPlayers = core.Session->MaxPlayers;
    }
    body.TimeElapsed = mode != nullptr ? static_cast<std::int32_t>(std::trunc(mode->TimeElapsed())) : 0;
    // Scores and statistics are copied, not moved: the ledger must outlast a failed attempt, and
    // SendRoundStats reads the statistics after the reply.
    body.Scores = _scores;
    body.Stats = _tempRoundStats;
    body.Quits = context.Quits;

    // Has to follow the loop above, which reads the bounty results into HasBounty and
    // BountyComplete.
    KillScoring::ClearAllBounties(core);
    if (!submitter) {
        _scores.clear();
        return;
    }
    // The payload is a snapshot, so a retry sends the same body as the first attempt. Resetting
    // the back-off gives this submission its full number of attempts, whatever the previous one
    // used up.
    _pending = std::move(payload);
    _submitter = std::move(submitter);
    _retry.Reset();
    Post(core);
}

// Needs a pending payload and a submitter; both callers ensure that. The handler keeps the ledger
// and the core by reference, so both must still exist when the reply arrives.
void ScoreLedger::Post(SkyrendGameCore& core) {
    _retry.OnAttempt();
    _submitter(*_pending, [this, &core](const ScoreReply& response) { OnSubmitScores(core, response); });
}

void ScoreLedger::Update(SkyrendGameCore& core) {
    if (_pending && _retry.TakeDue(core.NetworkTime())) Post(core);
}

void ScoreLedger::OnSubmitScores(SkyrendGameCore& core, const ScoreReply& response) {
    // A reply that arrives once the submission is settled is ignored, so a duplicate neither sends
    // statistics twice nor clears scores collected since.
    if (!_pending) return;
    if (response.Success()) {
        _pending.reset();
        _scores.clear();
        for (const data::ServerScoreResponseUserData& user : *response.Data) {
            core.Logger().Log("User data: ID {0} Level {1} Won Bounty {2}", user.UserID, user.LevelID,
                              user.WonBounty);
            SendRoundStats(core, user);
        }
        return;
    }
    if (response.ErrorMessage.empty()) {
        core.Logger().LogError("Failed to submit scores. Error object null. Code: {0}", response.StatusCode);
    } else {
        core.Logger().LogError("Failed to submit scores. Code: {0} Message: {1}", response.StatusCode,
                               response.ErrorMessage);
    }
    // A true result leaves the payload pending for Update to post again; false means the attempts
    // are spent, and payload and scores are dropped so the next round starts empty.
    if (!_retry.OnFailure(core.NetworkTime())) {
        core.Logger().LogError("Scores of this match are lost after {0} submission attempts",
                               _retry.Attempts());
        _pending.reset();
        _scores.clear();
    }
}

// Users who have left, or whose player has no client, are skipped. A user in the reply without a
// statistics entry still gets the message, with default statistics.
void ScoreLedger::SendRoundStats(SkyrendGameCore& core, const data::ServerScoreResponseUserData& data) {
    const PlayerEntity* player = core.FindPlayerByUserID(data.UserID);
    IMatchRoom* room = core.Room();
    if (player == nullptr || player->OwnerClient == nullptr || room == nullptr) return;
    const auto stats =
        std::find_if(_tempRoundStats.begin(), _tempRoundStats.end(),
                     [&](const data::ServerSubmitUserStatsInfo& s) { return s.UserID == data.UserID; });
    std::vector<PartyEntry> party;
    for (const PlayerEntity* member : core.Players()) {
        if (member != nullptr && CountsAsUser(*member)) party.push_back({member->UserID, member->PartyCode});
    }
    CoreMessages::Send(room, player->OwnerClient, SkyrendNetworkMessages::MsgRoundStats,
                       vireo::QoSChannel::Reliable, [&](vireo::IDataWriter& writer) {
                           WriteRoundStats(
                               writer,
                               stats != _tempRoundStats.end() ? *stats : data::ServerSubmitUserStatsInfo{},
                               data, party);
                       });
}

// The write order is the message layout, so a field added, removed or moved here must change in
// the reader too.
void ScoreLedger::WriteRoundStats(vireo::IDataWriter& writer, const data::ServerSubmitUserStatsInfo& stats,
                                  const data::ServerScoreResponseUserData& reply,
                                  const std::vector<PartyEntry>& party) {
    writer.WriteBool(stats.Won);
    writer.WriteBool(stats.Tied);
    for (std::int32_t value :
         {stats.LastWave, stats.Kills, stats.Deaths, stats.Assists, stats.Suicides, stats.Medals, stats.Score,
          stats.Accuracy, stats.Killstreak, reply.ValorDelta, reply.EventBonus}) {
        writer.WriteInt32(value);
    }
    writer.WriteBool(stats.HasBounty);
    writer.WriteBool(stats.BountyComplete);
    writer.WriteInt32(reply.FirstWinXP);
    writer.WriteSingle(reply.SquadSizeBonusXPPercent);
    writer.WriteSingle(reply.PlayAgainBonusXPPercent);
    // The same capped number drives the count byte and the loop. With 300 members, 255 is written
    // and 255 entries follow; an uncapped count would wrap to 44 in the byte and misalign what
    // comes after.
    const std::size_t members = std::min(party.size(), MaxCountedEntries);
    writer.WriteByte(static_cast<std::uint8_t>(members));
    for (std::size_t i = 0; i < members; ++i) {
        writer.WriteInt32(party[i].UserID);
        writer.WriteString(party[i].PartyCode);
    }
    // A reply without inventory updates writes a count of 0, so the byte is present either way.
    const std::size_t updates =
        reply.InventoryUpdates ? std::min(reply.InventoryUpdates->size(), MaxCountedEntries) : 0;
    writer.WriteByte(static_cast<std::uint8_t>(updates));
    for (std::size_t i = 0; i < updates; ++i) {
        const data::InventoryUpdate& update = (*reply.InventoryUpdates)[i];
        writer.WriteString(update.Path);
        WriteAmount(writer, update.Amount);
    }
}

}  // namespace skyrend::game
