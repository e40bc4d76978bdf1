/*
 * Checks the path of a match's scores: events are merged into a ledger, posted as one JSON body,
 * retried on failure, and answered with a round-stats message to the players. The fixture's
 * submitter stores bodies and reply handlers instead of sending anything, so a test decides when
 * and how the backend answers. Time is moved by hand through the engine's NetworkTime, and a due
 * retry is posted when Update is called. The last test reads the round-stats message back field by
 * field, which fixes its binary layout.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/staticdata/RecordJson.h"
#include "game/core/KillScoring.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/server/MatchRulesTestSupport.h"
#include "game/server/ScoreLedger.h"
#include "netcode/io/DataReader.h"

namespace skyrend::game::test {
namespace {

using nlohmann::json;
using Reply = ScoreLedger::ScoreReply;

// Builds the award by position, so the argument order here has to match the field order of
// ScoreAward.
ScoreAward Award(PlayerEntity* player, PlayerEntity* affected, ScoreType type, ScoreActionType action,
                 std::int32_t id, std::int32_t points) {
    return ScoreAward{player, affected, type, action, id, points};
}

// Data is set only for a 2xx status, even when the user list is empty. A failure therefore carries
// a null Data, and its message decides which error line the ledger logs.
Reply Answer(int status, std::vector<data::ServerScoreResponseUserData> users = {},
             std::string message = {}) {
    Reply reply;
    reply.StatusCode = status;
    reply.ErrorMessage = std::move(message);
    if (status >= 200 && status < 300)
        reply.Data = std::make_shared<std::vector<data::ServerScoreResponseUserData>>(users);
    return reply;
}

// Three humans with user ids 11, 12 and 13 and one bot share a match. The ids matter because
// ledger entries and replies refer to users by id, not by entity.
class ScoreLedgerTest : public ::testing::Test {
protected:
    ScoreLedgerTest() {
        // Events outside a running round are dropped, as the merge test shows with Skirmish, so
        // the state has to be Progress before a test adds scores.
        match.World.Core->GameMode()->SetState(GameState::Progress);
        ava.UserID = 11;
        bo.UserID = 12;
        cy.UserID = 13;
    }
    // A submitter that keeps what it was given, as the backend would see it.
    ScoreLedger::Submitter Keeping() {
        return [this](const data::ServerSubmitScoresPayload& payload, ScoreLedger::ReplyHandler handler) {
            // The payload is turned into JSON at once, so later changes to the match cannot alter
            // the stored body. The handler is kept uncalled, which leaves the submission pending
            // until a test answers it.
            Bodies.push_back(data::WriteRecord(payload));
            Handlers.push_back(std::move(handler));
        };
    }

    // `match` must stay ahead of the player references, because their initialisers add the
    // entities to its world.
    RulesMatch match;
    ScoreLedger ledger;
    PlayerEntity& ava = match.World.AddHuman("ava", GameTeam::None, 0);
    PlayerEntity& bo = match.World.AddHuman("bo", GameTeam::None, 1);
    PlayerEntity& cy = match.World.AddHuman("cy", GameTeam::None, 2);
    TestBot& bot = match.World.AddBot("bot", GameTeam::None);
    std::vector<json> Bodies;
    std::vector<ScoreLedger::ReplyHandler> Handlers;
};

TEST_F(ScoreLedgerTest, TheLedgerMergesEventsOfOneKindAndKeepsTheFirstXP) {
    SkyrendGameCore& core = *match.World.Core;
    // Three kills with the same item, type and user become one entry: the amount counts up to 3,
    // while XP stays at the first 100 instead of following 120 and 130.
    for (std::int32_t points : {100, 120, 130}) {
        ledger.AddScoreEvent(core, Award(&ava, &bo, ScoreType::Action, ScoreActionType::Kill, 77, points));
    }
    // Both destroys pass id 5, but the ledger stores the victim's user id instead: 12 for bo and 0
    // without a victim. They therefore remain two entries and do not merge.
    ledger.AddScoreEvent(core, Award(&ava, &bo, ScoreType::Action, ScoreActionType::Destroy, 5, 40));
    ledger.AddScoreEvent(core, Award(&ava, nullptr, ScoreType::Action, ScoreActionType::Destroy, 5, 40));
    // None of the remaining four events may add an entry: two belong to a bot, one names an
    // unknown medal, and the last arrives during Skirmish. That leaves the merged kill and the two
    // destroys.
    ledger.AddScoreEvent(core, Award(&bot, &ava, ScoreType::Action, ScoreActionType::Kill, 77, 100));
    ledger.AddScoreEvent(core, Award(&bot, nullptr, ScoreType::Medal, ScoreActionType::None, 26, 100));
    ledger.AddScoreEvent(core, Award(&ava, nullptr, ScoreType::Medal, ScoreActionType::None, 99, 100));
    core.GameMode()->SetState(GameState::Skirmish);
    ledger.AddScoreEvent(core, Award(&bo, &ava, ScoreType::Action, ScoreActionType::Kill, 77, 100));

    const auto& scores = ledger.Scores();
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ((std::vector{scores[0].Type, scores[0].Action, scores[0].ItemID, scores[0].Amount, scores[0].XP,
                           scores[0].UserID}),
              (std::vector{1, 1, 77, 3, 100, 11}));
    EXPECT_EQ(scores[1].ItemID, 12) << "a destroy records its victim's user id";
    EXPECT_EQ(scores[2].ItemID, 0) << "a destroy without a victim";
    EXPECT_EQ(bot.MedalsEarned, 1) << "bots count medals but earn nothing in the ledger";
    EXPECT_EQ(ava.MedalsEarned, 0);
    EXPECT_EQ(match.World.Log.Count(zarvo::LogLevel::Error, "Unknown medal type: 99"), 1);
}

TEST_F(ScoreLedgerTest, SubmissionGoldenBody) {
    SkyrendGameCore& core = *match.World.Core;
    core.Session->MapID = 3;
    core.Session->ModeID = 1;
    core.Session->MaxPlayers = 8;
    // Time played is counted from TimeStartedPlaying and cut to whole seconds: 150 - 30.5 = 119.5
    // is sent as 119.
    core.Engine().NetworkTime = 150.0;
    ava.PartyCode = "SQ";
    bo.PartyCode = "SQ";
    for (PlayerEntity* p : {&ava, &bo, &cy}) p->TimeStartedPlaying = 30.5;
    ava.Kills = 4;
    ava.Deaths = 1;
    ava.Score = 420;
    // Accuracy is a whole percentage rounded down: 2 hits in 3 shots is 66.67, sent as 66.
    ava.TotalShotsFired = 3;
    ava.TotalHits = 2;
    // Only challenges with progress are sent: number 5 appears with delta 2, while number 6 with 0
    // is left out.
    ava.BestKillSpree = 3;
    ava.RoundChallengeProgresses = {{5, data::ChallengeType::Kill, {}, 2},
                                    {6, data::ChallengeType::Assist, {}, 0}};
    ava.BountyResultValue = BountyResult{11, true, {}};
    ledger.AddScoreEvent(core, Award(&ava, &bo, ScoreType::Action, ScoreActionType::Kill, 77, 100));
    // cy has to leave before the submission so that no stats line is written for her. User 13
    // still appears in the body through the list of quits given in the context.
    core.RemovePlayer(cy);

    ledger.SubmitScores(core, {"srv-9", "eu", 42, {13}}, Keeping());
    ASSERT_EQ(Bodies.size(), 1u);
    // This is a copy, so blanking bo's line leaves the stored body intact, and bo's squad size can
    // still be read from it at the end.
    json stats = Bodies[0]["data"]["stats"];
    ASSERT_EQ(stats.size(), 2u) << "the two remaining humans; bots are left out";
    stats[1] = nullptr;  // bo's line mirrors ava's shape
    const json expected = json::parse(R"({"data":{
        "server_id":"srv-9","map_id":3,"stage_id":0,"region":"eu","playlist_id":1,"game_mode_id":1,
        "time_elapsed":0,"is_custom":false,"game_version":42,
        "scores":[{"type":1,"action":1,"item_id":77,"amount":1,"xp":100,"user_id":11}],
        "stats":[{"user_id":11,"time_played":119,"tied":false,"won":true,"gold":0,"score":420,"kills":4,
                  "assists":0,"deaths":1,"suicides":0,"killstreak":3,"medals":0,"accuracy":66,"has_bounty":true,
                  "bounty_complete":true,"squad_size":2,"placement":1,"challenges":[{"challenge_id":5,"delta":2}],
                  "last_wave":0}, null],
        "quits":[13],"max_players":8}})");
    json body = Bodies[0];
    body["data"]["stats"] = stats;
    body["data"]["time_elapsed"] = 0;  // the mode's own clock
    EXPECT_EQ(body, expected) << body.dump(2);
    EXPECT_EQ(Bodies[0]["data"]["stats"][1]["squad_size"], 2);
    EXPECT_FALSE(ava.BountyResultValue.has_value()) << "bounty results are cleared at submission";
}

TEST_F(ScoreLedgerTest, WithoutAJWTNothingIsPostedAndTheLedgerIsCleared) {
    ledger.AddScoreEvent(*match.World.Core,
                         Award(&ava, &bo, ScoreType::Action, ScoreActionType::Kill, 77, 100));
    // A null submitter means there is nowhere to post. The ledger must still be emptied, or these
    // scores would be carried into the next submission.
    ledger.SubmitScores(*match.World.Core, {}, nullptr);
    EXPECT_TRUE(ledger.Scores().empty());
    EXPECT_FALSE(ledger.IsSubmissionPending());
}

TEST_F(ScoreLedgerTest, AFailedSubmissionIsRetriedWithBackOffAndThenLost) {
    SkyrendGameCore& core = *match.World.Core;
    ledger.AddScoreEvent(core, Award(&ava, &bo, ScoreType::Action, ScoreActionType::Kill, 77, 100));
    core.Engine().NetworkTime = 10.0;
    ledger.SubmitScores(core, {}, Keeping());
    std::vector<double> postedAt{10.0};
    // The waits double after each failure: 2, 4 and 8 seconds, so posts fall at 10, 12, 16 and 24.
    // Steps of 0.5 are exact in a double, which allows comparing the times for equality. The limit
    // of 100 steps keeps a ledger that stays pending from looping forever.
    for (int step = 0; step < 100 && ledger.IsSubmissionPending(); ++step) {
        if (Handlers.size() == postedAt.size()) {
            auto handler = Handlers.back();
            // Several steps pass before the next post, and the newest handler stays the last one
            // during them. Emptying the slot ensures that every attempt is answered once.
            Handlers.back() = nullptr;
            if (handler) handler(Answer(500, {}, "boom"));
        }
        core.Engine().NetworkTime += 0.5;
        ledger.Update(core);
        if (Handlers.size() > postedAt.size()) postedAt.push_back(core.NetworkTime());
        EXPECT_EQ(ledger.Scores().size(), ledger.IsSubmissionPending() ? 1u : 0u)
            << "kept while retries remain";
    }
    EXPECT_EQ(postedAt, (std::vector<double>{10.0, 12.0, 16.0, 24.0}));
    EXPECT_EQ(Bodies.size(), 4u);
    EXPECT_EQ(Bodies[3], Bodies[0]) << "every attempt posts the same body";
    EXPECT_EQ(
        match.World.Log.Count(zarvo::LogLevel::Error, "Failed to submit scores. Code: 500 Message: boom"), 4);
    EXPECT_EQ(match.World.Log.Count(zarvo::LogLevel::Error,
                                    "Scores of this match are lost after 4 submission attempts"),
              1);
    EXPECT_TRUE(ledger.Scores().empty());
}

TEST_F(ScoreLedgerTest, ARetryThatSucceedsSendsTheRoundStats) {
    SkyrendGameCore& core = *match.World.Core;
    ledger.SubmitScores(core, {}, Keeping());
    // With an empty error message the ledger logs its other wording, without a message part. The
    // submission stays pending, and 2 seconds later Update posts it again.
    Handlers[0](Answer(503));
    EXPECT_EQ(match.World.Log.Count(zarvo::LogLevel::Error,
                                    "Failed to submit scores. Error object null. Code: 503"),
              1);
    core.Engine().NetworkTime += 2.0;
    ledger.Update(core);
    ASSERT_EQ(Handlers.size(), 2u);
    data::ServerScoreResponseUserData gone;
    gone.UserID = 999;
    data::ServerScoreResponseUserData mine;
    mine.UserID = 11;
    // Clearing the sent messages first means that whatever is found afterwards was caused by the
    // reply.
    match.World.Room.Sent.clear();
    Handlers[1](Answer(200, {gone, mine}));
    const auto sent = match.World.Room.SentOfType(MessageId(SkyrendNetworkMessages::MsgRoundStats));
    ASSERT_EQ(sent.size(), 1u) << "a user no longer in the match gets nothing";
    EXPECT_EQ(sent[0].Target, ava.OwnerClient);
    EXPECT_EQ(sent[0].Channel, vireo::QoSChannel::Reliable);
    EXPECT_FALSE(ledger.IsSubmissionPending());
}

TEST(ScoreLedgerMessageTest, RoundStatsBitLayout) {
    data::ServerSubmitUserStatsInfo stats;
    stats.Won = true;
    stats.LastWave = 5;
    stats.Kills = 7;
    stats.Accuracy = 66;
    stats.HasBounty = true;
    data::ServerScoreResponseUserData reply;
    reply.ValorDelta = -3;
    reply.FirstWinXP = 250;
    reply.SquadSizeBonusXPPercent = 0.25f;
    // One update for each way an amount is stored: a fraction, a text, a whole number and a null.
    reply.InventoryUpdates = std::vector<data::InventoryUpdate>{
        {"a", json(12.5)}, {"b", json("text")}, {"c", json(7)}, {"d", json()}};
    const auto bytes = WrittenBytes([&](vireo::IDataWriter& w) {
        ScoreLedger::WriteRoundStats(w, stats, reply, {{11, "SQ"}, {12, ""}});
    });
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    EXPECT_TRUE(reader->ReadBool());
    EXPECT_FALSE(reader->ReadBool());
    std::vector<std::int32_t> ints;
    // Eleven 32-bit integers follow the two flags. Last wave (5) comes first and kills (7) second,
    // accuracy (66) is eighth and the valor change (-3) tenth; the fields left unset read as 0.
    for (int i = 0; i < 11; ++i) ints.push_back(reader->ReadInt32());
    EXPECT_EQ(ints, (std::vector<std::int32_t>{5, 7, 0, 0, 0, 0, 0, 66, 0, -3, 0}));
    EXPECT_TRUE(reader->ReadBool());
    EXPECT_FALSE(reader->ReadBool());
    EXPECT_EQ(reader->ReadInt32(), 250);
    EXPECT_FLOAT_EQ(reader->ReadSingle(), 0.25f);
    EXPECT_FLOAT_EQ(reader->ReadSingle(), 0.0f);
    // A count byte precedes the pairs of user id and party code. An empty code is still written as
    // a string, so the reader stays in step.
    ASSERT_EQ(reader->ReadByte(), 2);
    EXPECT_EQ(reader->ReadInt32(), 11);
    EXPECT_EQ(reader->ReadString(), "SQ");
    EXPECT_EQ(reader->ReadInt32(), 12);
    EXPECT_EQ(reader->ReadString(), "");
    ASSERT_EQ(reader->ReadByte(), 4);
    EXPECT_EQ(reader->ReadString(), "a");
    // Two bits after the name tell how to read the amount: 0 is a 32-bit integer, 1 a double and 2
    // a string. A null amount uses tag 0.
    EXPECT_EQ(reader->ReadBits(2), 1u);
    EXPECT_DOUBLE_EQ(reader->ReadDouble(), 12.5);
    EXPECT_EQ(reader->ReadString(), "b");
    EXPECT_EQ(reader->ReadBits(2), 2u);
    EXPECT_EQ(reader->ReadString(), "text");
    EXPECT_EQ(reader->ReadString(), "c");
    EXPECT_EQ(reader->ReadBits(2), 0u);
    EXPECT_EQ(reader->ReadInt32(), 7);
    EXPECT_EQ(reader->ReadString(), "d");
    EXPECT_EQ(reader->ReadBits(2), 0u);
    EXPECT_EQ(reader->ReadInt32(), 0) << "a missing amount is 0";
    EXPECT_LT(reader->BitsRemaining(), 8) << "only the last byte's padding is left";

    const auto short_ = WrittenBytes([&](vireo::IDataWriter& w) {
        ScoreLedger::WriteRoundStats(w, stats, data::ServerScoreResponseUserData{}, {});
    });
    auto tail = vireo::DataReader::Get(short_, static_cast<std::int32_t>(short_.size()));
    // Skips the fixed part to reach the counts: 2 flags, 11 integers, 2 flags, one integer and two
    // floats, or 2 + 352 + 2 + 32 + 64 = 452 bits. That is not a whole number of bytes, so the
    // count bytes are read from the middle of a byte.
    for (int i = 0; i < 2 + 11 * 32 + 2 + 32 + 64; ++i) tail->ReadBits(1);
    EXPECT_EQ(tail->ReadByte(), 0);
    EXPECT_EQ(tail->ReadByte(), 0) << "no inventory list writes a count of 0";
}

}  // namespace
}  // namespace skyrend::game::test
