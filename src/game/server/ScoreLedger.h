#pragma once
// The room's record of what every human earned in a round; with the room's quit list it becomes at game over
// one score submission with per-user statistics, and the backend's reply becomes message 28 for every listed
// user. Room work thread only: the submitter the room supplies must deliver the reply on that thread.
//
// A failed submission is retried with back-off from Update (the room's tick); the ledger is kept until a
// submission succeeds or the attempts are spent, then the results are logged as lost.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/webservices/APIResponse.h"
#include "data/webservices/ServerScoreResponseUserData.h"
#include "data/webservices/ServerSubmitScoresPayload.h"
#include "game/core/ScoreAward.h"
#include "game/server/RetryBackoff.h"

namespace vireo {
class IDataWriter;
}

namespace skyrend::game {

class PlayerEntity;
class SkyrendGameCore;

class ScoreLedger {
public:
    using ScoreReply = data::APIResponse<std::vector<data::ServerScoreResponseUserData>>;
    using ReplyHandler = std::function<void(const ScoreReply&)>;
    // Posts the body to the backend; calls the handler with the reply on the room thread.
    using Submitter = std::function<void(const data::ServerSubmitScoresPayload&, ReplyHandler)>;

    struct SubmitContext {
        std::string ServerID;
        std::string Region;
        std::int32_t GameVersion = 0;
        std::vector<std::int32_t> Quits;  // users who left the round while it was in progress
    };
    struct PartyEntry {
        std::int32_t UserID = 0;
        std::string PartyCode;
    };

    static constexpr std::int32_t MaxSubmitAttempts = RetryBackoff::DefaultMaxAttempts;
    static constexpr double FirstRetryDelay =
        RetryBackoff::DefaultFirstDelay;  // doubles with every further attempt

    // The core's score-awarded event.
    void AddScoreEvent(SkyrendGameCore& core, const ScoreAward& award);
    void AddScore(const data::ServerSubmitUserScoreInfo& scoreInfo);

    // Builds the statistics and the body. With a submitter (the API service holds a JWT) posts it; without
    // one, or once posted, bounty results are cleared; the scores without one.
    void SubmitScores(SkyrendGameCore& core, const SubmitContext& context, Submitter submitter);
    // Runs a due retry.
    void Update(SkyrendGameCore& core);
    void OnSubmitScores(SkyrendGameCore& core, const ScoreReply& response);
    void SendRoundStats(SkyrendGameCore& core, const data::ServerScoreResponseUserData& data);

    static void GetChallengeDeltas(std::vector<data::ChallengeDelta>& challenges, const PlayerEntity& player);
    // Message 28's body.
    static void WriteRoundStats(vireo::IDataWriter& writer, const data::ServerSubmitUserStatsInfo& stats,
                                const data::ServerScoreResponseUserData& reply,
                                const std::vector<PartyEntry>& party);

    const std::vector<data::ServerSubmitUserScoreInfo>& Scores() const noexcept { return _scores; }
    const std::vector<data::ServerSubmitUserStatsInfo>& RoundStats() const noexcept {
        return _tempRoundStats;
    }
    bool IsSubmissionPending() const noexcept { return _pending.has_value(); }

private:
    void Post(SkyrendGameCore& core);

    std::vector<data::ServerSubmitUserScoreInfo> _scores;
    std::vector<data::ServerSubmitUserStatsInfo> _tempRoundStats;
    std::optional<data::ServerSubmitScoresPayload> _pending;
    Submitter _submitter;
    RetryBackoff _retry{MaxSubmitAttempts, FirstRetryDelay};
};

}  // namespace skyrend::game
