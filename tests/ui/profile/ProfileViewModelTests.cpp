// The profile view model over the shipped static data and a remote cache filled from the local user data,
// its backend calls ("/api/user/{id}/data", the friend request answers, the clan invite) answered by a local
// HTTP server with recorded replies, failures included.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/RemoteCacheFixture.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "ui/overlays/BackendRig.h"
#include "ui/profile/ProfileViewModel.h"

namespace skyrend::ui {
namespace {

using data::test::Message;
using data::test::Profile;

constexpr std::int32_t LocalID = 1;

// Sets up a local player at level 7 who owns clan 50, has player 3 as a friend, a friend request
// from player 30 and a clan invite sent to player 31. The tests choose their ids from these; any
// other id is a player the cache does not hold.
struct ModelRig {
    test::BackendRig backend;
    std::shared_ptr<data::UserSettingsData> settings = std::make_shared<data::test::CountingSettings>();
    std::shared_ptr<data::RemoteCache> remote = std::make_shared<data::RemoteCache>();
    ProfileViewModel model;
    // Arguments of the two reporting events, one inner list per call, so a test can check both the
    // values and the number of reports.
    std::vector<std::vector<std::int32_t>> clanInvites;
    std::vector<std::vector<std::int32_t>> responses;

    ModelRig() {
        std::ifstream file(std::string(SKYREND_CONTENT_DIR) + "/StaticData/StaticData.json");
        backend.dataService->Configure(data::ParseRecord<data::StaticData>(
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())));
        backend.cache->UserSettings = settings;
        auto& user = *backend.cache->UserData;
        user.Profile->UserID = LocalID;
        user.Profile->LevelID = 7;
        user.Profile->ClanID = 50;
        user.ClanData = std::make_shared<data::ClanWithMembersData>();
        user.ClanData->Clan = data::test::Clan(50, LocalID);
        user.Friends = std::vector{Profile(3)};
        // The message type and the profile attached to it are what later tell the model that 30 is
        // asking to be a friend and that 31 has been invited.
        user.Inbox = std::vector{Message("m1", "friend-request-received", Profile(30)),
                                 Message("m2", "clan-invite-sent", Profile(31))};
        remote->Logger = backend.log;
        remote->PlayerCache = backend.cache;
        remote->APIService = backend.client;
        remote->UserSettings = settings;
        remote->ServerTime = std::make_shared<data::ServerTime>([] { return 0.0f; });
        // Initialize wires the cache, then the local user data set above is taken in. The friends
        // and inbox must be complete by now, as the model is queried straight after construction.
        remote->Initialize();
        remote->OnLocalUserDataReceived();

        model.DataService = backend.dataService;
        model.PlayerCache = backend.cache;
        model.RemoteCache = remote;
        model.Logger = backend.log;
        model.ClientAPIService = backend.client;
        model.BlockingMessage = backend.toasts;
        // The handlers capture this rig, so the rig has to outlive the model's use of them; the
        // destructor disposes the model first.
        model.ClanInviteEvent = [this](std::int32_t clan, std::int32_t a, std::int32_t b, std::int32_t c,
                                       std::int32_t d) {
            clanInvites.push_back({clan, a, b, c, d});
        };
        model.FriendRequestResponseEvent = [this](std::int32_t a, std::int32_t b, std::int32_t c,
                                                  std::int32_t d, data::AnalyticsRequestType type) {
            // The request type is stored as a number so that it fits in the same list as the ids.
            responses.push_back({a, b, c, d, static_cast<std::int32_t>(type)});
        };
        model.Initialize();
    }
    ~ModelRig() {
        model.Dispose();
        remote->Dispose();
    }
    // Builds the versioned friend address from the id and the action: 30 with "/request/deny"
    // answers "/api/friend/30/request/deny".
    void Route(std::int32_t userID, const std::string& action, data::test::CannedReply reply) {
        backend.server.Route("POST",
                             test::BackendRig::Versioned("/api/friend/" + std::to_string(userID) + action),
                             std::move(reply));
    }
};

// Id 0 selects the local player, and the profile is then edited through a reference, so the
// figures have to be worked out on each call and not kept from the selection.
TEST(ProfileViewModel, FiguresFollowTheViewedProfileAndTheStaticData) {
    ModelRig r;
    r.model.SetBasicProfile(0);
    ASSERT_TRUE(r.model.IsSelf());
    auto& profile = *r.model.GetProfile();
    const auto last = r.backend.dataService->GetLevel(30);
    ASSERT_TRUE(last && r.backend.dataService->GetLevel(7) && r.backend.dataService->GetLevel(8));

    // With 0 deaths the divisor becomes 1, so 12 kills give 12.0. XP is shown from the start of
    // the level, hence 40 and 900. At level 30 there is no next level to subtract from and the
    // requirement is -1. A top weapon of 0 falls back to weapon 2.
    const struct {
        const char* name;
        std::int32_t level, xp, kills, deaths, topWeapon, armory;
        float kd;
        std::int32_t xpRequired, xpShown, weaponShown;
    } cases[] = {
        {"0 deaths count as one", 7, r.backend.dataService->GetLevel(7)->XPRequired + 40, 12, 0, 5, 0, 12.0f,
         r.backend.dataService->GetLevel(8)->XPRequired - r.backend.dataService->GetLevel(7)->XPRequired, 40,
         5},
        {"the last level", 30, last->XPRequired + 900, 10, 4, 0, 113, 2.5f, -1, 900, 2},
    };
    // The expected armory ratio divides by the total from the loaded static data, so the check
    // still holds when the shipped armory grows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile.LevelID = c.level;
        profile.XP = c.xp;
        profile.TotalKills = c.kills;
        profile.TotalDeaths = c.deaths;
        profile.TopWeapon = c.topWeapon;
        profile.TotalArmoryUnlocks = c.armory;
        EXPECT_FLOAT_EQ(r.model.AverageKDRatio(), c.kd);
        EXPECT_EQ(r.model.XPRequired(), c.xpRequired);
        EXPECT_EQ(r.model.XP(), c.xpShown);
        ASSERT_TRUE(r.model.GetTopWeapon());
        EXPECT_EQ(r.model.GetTopWeapon()->ID, c.weaponShown);
        EXPECT_FLOAT_EQ(
            r.model.ArmoryCompletionRatio(),
            static_cast<float>(c.armory) / static_cast<float>(r.backend.dataService->TotalArmoryCount()));
    }
    // Without an armory total the completion is 0, not a division by zero.
    r.model.DataService = std::make_shared<data::DataService>(r.backend.log);
    // The replacement data service was never configured, so it has no armory entries to count.
    EXPECT_EQ(r.model.ArmoryCompletionRatio(), 0.0f);
}

// Each selection replaces the relation flags of the one before: 30 is requesting, 3 is a friend
// and no longer requesting, 31 has been invited.
TEST(ProfileViewModel, SelectingAPlayerTracksTheirRequestAndAnUncachedOneIsAPlaceholderOfThatId) {
    ModelRig r;
    r.model.SetBasicProfile(30);
    EXPECT_EQ(r.model.UserID(), 30);
    EXPECT_TRUE(r.model.IsRequestingToBeFriend());
    EXPECT_FALSE(r.model.IsFriend());

    r.model.SetBasicProfile(3);
    EXPECT_TRUE(r.model.IsFriend());
    EXPECT_FALSE(r.model.IsRequestingToBeFriend());

    r.model.SetBasicProfile(31);
    EXPECT_TRUE(r.model.HasInvitedToClan());

    // Not in the cache: the actions fall on player 77, not on the player shown before.
    r.model.SetBasicProfile(77);
    EXPECT_EQ(r.model.UserID(), 77);
    EXPECT_FALSE(r.model.IsSelf());
    // The rig's own clan must not show through for a player about whom nothing is known yet.
    EXPECT_FALSE(r.model.GetClan());
    r.backend.server.Route(
        "POST", test::BackendRig::Versioned("/api/user/77/data"),
        test::Json(200, R"({"user_id": 77, "alias": "Fetched", "level_id": 4, "total_kills": 9})"));
    // Kept outside the callback because the answer arrives in a later step; `answered` is separate
    // so that a null user still ends the wait and then fails on its own assert.
    std::shared_ptr<data::RemoteUserData> received;
    bool answered = false;
    r.model.RequestFullUser([&](std::shared_ptr<data::RemoteUserData> user) {
        received = std::move(user);
        answered = true;
    });
    ASSERT_TRUE(r.backend.StepUntil([&] { return answered; }));
    ASSERT_TRUE(received);
    // The model itself now shows the fetched profile in place of the placeholder, without
    // selecting player 77 again.
    EXPECT_EQ(r.model.Alias(), "Fetched");
    EXPECT_EQ(r.model.TotalKills(), 9);
}

// Rejecting clears the request with status 500 just as with 200: the flag drops, the inbox message
// counts as read and one report goes out. The response given to the handler still tells success
// from failure.
TEST(ProfileViewModel, ARejectedRequestIsReadAndReportedWhateverTheAnswer) {
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        ModelRig r;
        r.Route(30, "/request/deny",
                test::Json(status, status == 200 ? R"({"success": true, "data": {"user_id": 30}})" : "{}"));
        r.model.SetBasicProfile(30);
        ASSERT_TRUE(r.model.IsRequestingToBeFriend());
        bool answered = false;
        r.model.RejectFriend([&](const data::RequestFriendResponse& response) {
            answered = true;
            EXPECT_EQ(response.Success(), status == 200);
        });
        ASSERT_TRUE(r.backend.StepUntil([&] { return answered; }));
        EXPECT_FALSE(r.model.IsRequestingToBeFriend());
        EXPECT_TRUE(r.remote->GetAllMessagesOfType("friend-request-received").empty()) << "marked read";
        // The list starts with the local player, their level 7 and the rejected player 30; the
        // last entry is the request type as a number. Comparing the whole list also proves that
        // there was a single report.
        EXPECT_EQ(r.responses, (std::vector<std::vector<std::int32_t>>{{LocalID, 7, 30, 300, 1}}));
    }
}

// Three tries in a row: without a request, with a failing server and with a working one. Unlike a
// rejection, a failed accept leaves the request in place so that it can be tried again.
TEST(ProfileViewModel, AcceptingNeedsARequestAndClearsItOnlyOnSuccess) {
    ModelRig r;
    r.model.SetBasicProfile(3);  // a friend: no request
    data::RequestFriendResponse unsent;
    r.model.AcceptFriend([&](const data::RequestFriendResponse& response) { unsent = response; });
    // No step has run since the call, so the refusal is decided locally; status 0 means that no
    // server answered, and the one error line in the log records why.
    EXPECT_FALSE(unsent.Success());
    EXPECT_EQ(unsent.StatusCode, 0);
    EXPECT_EQ(
        r.backend.log->Count(zarvo::LogLevel::Error, "Trying to accept a friend without a friend request"),
        1);

    r.model.SetBasicProfile(30);
    r.Route(30, "/request/accept", test::Json(500, "{}"));
    bool answered = false;
    r.model.AcceptFriend([&](const data::RequestFriendResponse&) { answered = true; });
    ASSERT_TRUE(r.backend.StepUntil([&] { return answered; }));
    EXPECT_TRUE(r.model.IsRequestingToBeFriend()) << "a failed accept keeps the request";

    // The same address now answers with success, so the second accept differs from the first in
    // nothing but the reply.
    r.Route(30, "/request/accept", test::Json(200, R"({"success": true, "data": {"user_id": 30}})"));
    answered = false;
    r.model.AcceptFriend([&](const data::RequestFriendResponse&) { answered = true; });
    ASSERT_TRUE(r.backend.StepUntil([&] { return answered; }));
    EXPECT_FALSE(r.model.IsRequestingToBeFriend());
    // Two requests for three tries: the one for player 3, who had no request pending, never
    // reached the server.
    EXPECT_EQ(r.backend.server.Requests().size(), 2u);
}

// The analytics report must go out on a refusal as well as on success, and before the caller's
// handler, which may change the selection. Player 40 is not cached, so this also covers inviting
// from a placeholder.
TEST(ProfileViewModel, AClanInviteAnswerIsReportedOnceBeforeTheHandlerRuns) {
    for (const int status : {200, 403}) {
        SCOPED_TRACE(status);
        ModelRig r;
        r.backend.server.Route(
            "POST", test::BackendRig::Versioned("/api/clan/members/40/invite"),
            test::Json(status, status == 200 ? R"({"ok": true})" : R"({"message": "no"})"));
        r.model.SetBasicProfile(40);
        // 99 marks that the handler has not run yet. The handler replaces it with the number of
        // reports made so far, so 1 means the report came first and 0 would mean it came too late.
        std::size_t reportedBefore = 99;
        r.model.InviteToClan(
            [&](const data::APIResponse<data::NoData>&) { reportedBefore = r.clanInvites.size(); });
        ASSERT_TRUE(r.backend.StepUntil([&] { return reportedBefore != 99; }));
        EXPECT_EQ(reportedBefore, 1u);
        // Checked after the handler, so a second report would show up as another list. The values
        // include clan 50, the local player at level 7 and the invited player 40.
        EXPECT_EQ(r.clanInvites, (std::vector<std::vector<std::int32_t>>{{50, LocalID, 7, 40, 0}}));
    }
}

}  // namespace
}  // namespace skyrend::ui
