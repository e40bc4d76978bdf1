// The leaderboard context against a local HTTP server answering "/api/leaderboard/current-season" with
// recorded replies, on a server clock the test moves: when it asks, what it hands its listeners, and how a
// failed or dropped answer leaves the cache.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/caches/RemoteCache.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "ui/leaderboard/LeaderboardContext.h"
#include "ui/overlays/BackendRig.h"

namespace skyrend::ui {
namespace {

constexpr std::int64_t SeasonEnd = 1800000000;
// Now lies between the two end dates above: past season 2's 1700000000 and short of season 1's
// 1800000000. The season id a test puts in its answer therefore decides whether the context sees a
// running or an ended season. Moving this value across either date changes what the tests below
// mean.
constexpr std::int64_t Now = 1790000000;

const std::string SeasonPath = test::BackendRig::Versioned("/api/leaderboard/current-season");

// Season 1 runs until SeasonEnd; season 2 has ended.
constexpr const char* Seasons = R"({"seasons": [
    {"id": 1, "name": "seasons/name.season1", "description": "seasons/description.season1",
     "date_start": 1700000000, "date_end": 1800000000},
    {"id": 2, "name": "seasons/name.season2", "description": "", "date_start": 1600000000,
     "date_end": 1700000000}]})";

// The rows are out of rank order (users 7, 1, 2 and clans 2, 1), so a board that merely copied the
// reply would fail the ordering checks. Two users share clan 9 and one has clan 0, which is what
// the clan lookup test counts on. The season id is spliced in between two raw strings, so the text
// has to stay valid JSON on both sides of it.
std::string Answer(int season) {
    return R"({"success": true, "data": {"valor": 5, "season": {"id": )" + std::to_string(season) +
           R"(, "previous_winners": []},
      "users": [
        {"rank": 7, "user_id": 70, "alias": "Seventh", "valor": 300, "level_id": 4, "badge_id": 2, "avatar_id": 1,
         "clan_id": 9, "league_id": 2, "tag": "NINE", "tag_symbol": 3, "tag_color1": 1, "tag_color2": 2},
        {"rank": 1, "user_id": 10, "alias": "First", "valor": 900, "level_id": 9, "badge_id": 1, "avatar_id": 1,
         "clan_id": 9, "league_id": 3, "tag": "NINE", "tag_symbol": 3, "tag_color1": 1, "tag_color2": 2},
        {"rank": 2, "user_id": 20, "alias": "Second", "valor": 800, "level_id": 8, "badge_id": 1, "avatar_id": 1,
         "clan_id": 0, "league_id": 3, "tag": "", "tag_symbol": 0, "tag_color1": 0, "tag_color2": 0}],
      "clans": [
        {"rank": 2, "clan_id": 4, "valor": 50, "name": "Later", "tag": "LT", "tag_symbol": 1, "tag_color1": 1,
         "tag_color2": 1, "member_amount": 3},
        {"rank": 1, "clan_id": 9, "valor": 90, "name": "Nine", "tag": "NINE", "tag_symbol": 3, "tag_color1": 1,
         "tag_color2": 2, "member_amount": 12}],
      "survival": [{"stage_id": 1, "player_count": 1, "rankings": []}],
      "gamemodes": [{"gamemode_id": 2, "rankings": []}]}})";
}

struct ContextRig {
    test::BackendRig backend;
    float realTime = 0;
    // The clock reads realTime through the captured `this`, so a test moves server time by
    // assigning realTime. The rig must not be copied or moved, because the clock would go on
    // reading the old object. realTime is declared first so that it holds 0 before the clock can
    // read it.
    std::shared_ptr<data::ServerTime> serverTime =
        std::make_shared<data::ServerTime>([this] { return realTime; });
    std::shared_ptr<data::RemoteCache> remote = std::make_shared<data::RemoteCache>();
    LeaderboardContext context;
    std::vector<std::int64_t> heard;  // the timestamp of each record handed out
    // Points at the very object the listener was given, not at a copy, so a test can compare its
    // address with the cached record. It is null until the first call.
    LeaderboardContextData* record = nullptr;

    ContextRig() {
        backend.dataService->Configure(data::ParseRecord<data::StaticData>(Seasons));
        backend.cache->UserData->Profile->UserID = 5;
        backend.cache->UserData->Profile->Valor = 500;
        // Set while realTime is 0, so the server clock afterwards reads Now + realTime: with
        // realTime at 31 it reads Now + 31.
        serverTime->SetServerTimestamp(Now);
        context.ClientAPIService = backend.client;
        context.PlayerCache = backend.cache;
        context.ServerTime = serverTime;
        context.DataService = backend.dataService;
        context.RemoteCache = remote;
        context.Logger = backend.log;
        // Registering does not call the handler by itself; the first entry in heard comes from an
        // update. That is why the tests can compare heard with exact lists.
        context.RegisterForLeaderboardUpdates([this](LeaderboardContextData& data) {
            heard.push_back(data.ReceivedTimestamp);
            record = &data;
        });
    }
    // Counts what the rig's own server has received. A request sent to another server, as in the
    // dropped case further down, does not show here.
    std::size_t Asked() const { return backend.server.Requests().size(); }
    // One update, then the answer it asked for (if it asked).
    void UpdateAndAnswer() {
        // Taken before the update because a cached answer reaches the listener inside
        // UpdateLeaderboard itself. Nothing is outstanding in that case and no stepping is needed.
        const std::size_t before = heard.size();
        context.UpdateLeaderboard();
        if (context.Waiting()) {
            // A failed ASSERT leaves this helper but not the test that called it, so the checks
            // after the call still run.
            ASSERT_TRUE(backend.StepUntil([&] { return heard.size() > before; }));
        }
    }
};

TEST(LeaderboardContext, AsksFirstThenAnswersFromTheCacheFor30ServerSecondsWhileTheSeasonRuns) {
    ContextRig r;
    r.backend.server.Route("POST", SeasonPath, test::Json(200, Answer(1)));

    r.UpdateAndAnswer();
    EXPECT_EQ(r.Asked(), 1u);
    EXPECT_TRUE(r.context.IsNewSeason()) << "before the first answer the cached season counts as ended";
    ASSERT_EQ(r.heard, (std::vector<std::int64_t>{Now}));

    // Twice within 30 s: the same record, the same timestamp, nothing sent.
    r.realTime = 10;
    r.context.UpdateLeaderboard();
    // The limit is inclusive. The record was stamped at Now, so here it is exactly 30 s old and
    // still served from the cache; at 31 s it is too old and a request goes out.
    r.realTime = 30;
    r.context.UpdateLeaderboard();
    EXPECT_EQ(r.Asked(), 1u);
    EXPECT_EQ(r.heard, (std::vector<std::int64_t>{Now, Now, Now}));
    EXPECT_EQ(r.record, &r.context.CachedLeaderboardData()) << "the same record every time";

    r.realTime = 31;
    r.UpdateAndAnswer();
    EXPECT_EQ(r.Asked(), 2u);
    // The new stamp is the server clock's time when the answer came in, which starts a fresh 30 s
    // window.
    EXPECT_EQ(r.heard.back(), Now + 31);
    EXPECT_FALSE(r.context.IsNewSeason()) << "asked because the cache was old, not the season";
}

TEST(LeaderboardContext, AfterTheSeasonEndEveryIdleUpdateAsksAndNoneIsHeardWhileOneIsOutstanding) {
    ContextRig r;
    r.backend.server.Route("POST", SeasonPath, test::Json(200, Answer(2)));

    // The clock stands still throughout this test, so the cached record never ages. Whatever is
    // asked after this first answer is asked because of the season's end, not the 30 s limit.
    r.UpdateAndAnswer();
    r.context.UpdateLeaderboard();  // season 2 has ended: asks again at once
    ASSERT_TRUE(r.context.Waiting());
    const std::size_t heard = r.heard.size();
    r.context.UpdateLeaderboard();  // outstanding: no request, no listener
    r.context.UpdateLeaderboard();
    EXPECT_EQ(r.heard.size(), heard);
    // Waits for the request to finish and then counts. Two in total means that the updates made
    // while it was outstanding were dropped, not queued for later.
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.context.Waiting(); }));
    EXPECT_EQ(r.Asked(), 2u);
    EXPECT_TRUE(r.context.IsNewSeason());
}

TEST(LeaderboardContext, AnAnswerBecomesRankOrderedBoardsTheFriendListAndTheClanLookup) {
    ContextRig r;
    r.backend.server.Route("POST", SeasonPath, test::Json(200, Answer(1)));
    auto friendProfile = std::make_shared<data::ProfileData>();
    friendProfile->UserID = 33;
    friendProfile->Valor = 700;
    // Added before the update, so the friend is already known when the answer is turned into
    // boards. Valor 700 puts this friend above the local player, who has 500 from the rig.
    r.remote->AddFriend(friendProfile);

    r.UpdateAndAnswer();
    const LeaderboardContextData& data = r.context.CachedLeaderboardData();
    ASSERT_EQ(data.Users.size(), 3u);
    EXPECT_EQ(data.Users[0]->Alias, "First");
    EXPECT_EQ(data.Users[1]->Alias, "Second");
    // Third in the list but ranked 7: the text carries the rank the server sent, not the row's
    // place.
    EXPECT_EQ(data.Users[2]->ValorRanked, "7");
    EXPECT_EQ(data.Users[2]->ClanID, 9);
    ASSERT_EQ(data.Clans.size(), 2u);
    EXPECT_EQ(data.Clans[0]->Name, "Nine");
    EXPECT_EQ(data.Clans[0]->ValorRanking, "1");
    EXPECT_EQ(data.Clans[0]->MemberAmount, 12);
    ASSERT_EQ(data.Friends.size(), 2u);
    EXPECT_EQ(data.Friends[0]->UserID, 33) << "by valor, highest first";
    EXPECT_EQ(data.Friends[1]->UserID, 5) << "the local player is among the friends";
    // Clan 4 is on the clan board, yet it gets no entry. The lookup follows the clans of the
    // listed users, where 9 occurs twice and 0 stands for no clan.
    ASSERT_EQ(data.ClanLookup.size(), 1u) << "one entry per clan, none for clan 0";
    EXPECT_EQ(data.ClanLookup.at(9)->tag, "NINE");
    EXPECT_EQ(data.ClanLookup.at(9)->TagSymbol, 3);
    EXPECT_EQ(data.Survival.size(), 1u);
    EXPECT_EQ(data.GameModes.size(), 1u);
}

// Failures hand out the unchanged cache and the next update asks again.
TEST(LeaderboardContext, AFailedOrDroppedAnswerKeepsTheCacheAndTheNextUpdateAsksAgain) {
    // The refusal comes with status 200, so the body's success flag has to be read as well as the
    // status. The dropped body is JSON cut off in the middle, matching a connection that ends
    // during the reply.
    const struct {
        const char* name;
        int status;
        const char* body;
        bool drop;
    } cases[] = {
        {"server error", 500, R"({"success": false})", false},
        {"refusal", 200, R"({"success": false, "error": {"message": "no"}})", false},
        {"dropped", 200, R"({"success": true, "data":)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContextRig r;
        // Held in an optional so the test can destroy the server in the middle of a reply with
        // reset().
        std::optional<data::test::TestHttpServer> dropping;
        if (c.drop) {
            dropping.emplace();
            dropping->Route(
                "POST", SeasonPath,
                data::test::CannedReply{c.status, c.body, "application/json", data::test::Stall::DuringBody});
            r.backend.settings->APIURL = dropping->BaseUrl() + "/";
            // The client takes up the changed address through this reload; assigning the setting
            // is not enough by itself.
            r.backend.api->ReloadSettings();
        } else {
            r.backend.server.Route("POST", SeasonPath, test::Json(c.status, c.body));
        }
        r.context.UpdateLeaderboard();
        ASSERT_TRUE(r.context.Waiting());
        if (c.drop) {
            // The server may go only after the request has reached it. Taken down earlier, it
            // would give a refused connection in place of a reply cut short.
            ASSERT_TRUE(r.backend.StepUntil([&] { return !dropping->Requests().empty(); }));
            dropping.reset();
        }
        // The next request goes to a server that answers (one that is gone would refuse it before the
        // check below could see it outstanding).
        const auto restoreServer = [&] {
            // The other two cases never left the rig's own server, so there is nothing to put
            // back.
            if (!c.drop) return;
            r.backend.server.Route("POST", SeasonPath, test::Json(500, R"({"success": false})"));
            r.backend.settings->APIURL = r.backend.server.BaseUrl() + "/";
            r.backend.api->ReloadSettings();
        };
        ASSERT_TRUE(r.backend.StepUntil([&] { return !r.heard.empty(); }));
        EXPECT_TRUE(r.context.LastRequestFailed());
        // The stamp is still 0: a failure calls the listeners but does not mark the record as
        // received, so no 30 s window starts and the next update can ask at once.
        EXPECT_EQ(r.heard, (std::vector<std::int64_t>{0}));
        EXPECT_FALSE(r.context.CachedLeaderboardData().SeasonData);
        restoreServer();
        r.context.UpdateLeaderboard();
        EXPECT_TRUE(r.context.Waiting()) << "asks again at once";
    }
}

TEST(LeaderboardContext, OfflineOrWithoutAServerTimeNothingIsSentAndTheListenersHearTheCache) {
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "no server time");
        ContextRig r;
        if (offline)
            r.context.ServiceAvailable = [] { return false; };
        else
            r.context.ServerTime = std::make_shared<data::ServerTime>([] { return 0.0f; });
        r.context.UpdateLeaderboard();
        // Gives a request sent by mistake the chance to reach the server before the count is read.
        r.backend.Step(5);
        EXPECT_FALSE(r.context.Waiting());
        // The two causes differ here. Being offline counts as a failed request, while a missing
        // server time just skips the request and leaves the flag false.
        EXPECT_EQ(r.context.LastRequestFailed(), offline) << "offline is a failed call";
        EXPECT_EQ(r.heard.size(), 1u);
        EXPECT_EQ(r.Asked(), 0u);
    }
}

}  // namespace
}  // namespace skyrend::ui
