// The social screen's model over a remote cache filled from recorded user data and a local HTTP server
// answering the friend and clan endpoints: the tab it opens on, the lists it builds (order, limits, late
// answers), the clan invites that settle whatever their fetches answer, the friend limit, and the invite
// link it shares.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/caches/RemoteCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/RecordJson.h"
#include "data/webservices/UserData.h"
#include "ui/overlays/BackendRig.h"
#include "ui/social/SocialMenuModel.h"
#include "ui/social/SocialShare.h"

namespace skyrend::ui {
namespace {

using Tab = SocialMenuTab;
using test::BackendRig;

// The account's settings kept in memory.
struct Settings final : data::UserSettingsData {
    // Does nothing on purpose: marking a message as read changes this object alone, and no test
    // leaves settings behind for the next.
    void Save() override {}
};

// Records what would be handed to the platform's share sheet. Title and text are joined by one
// space, so a test can compare each share as a single string.
struct Shared final : INativeShareService {
    std::vector<std::string> Texts;
    void Share(const std::string& title, const std::string& text) override {
        Texts.push_back(title + " " + text);
    }
};

// The local player 1 (level `level`); friends 2 (online, old login), 3 (offline, newest) and 4 (presence not
// cached); and the given inbox.
std::string UserDataJson(int level, const std::string& inbox, int friends = 3) {
    std::string list;
    const char* three[] = {R"({"user_id": 2, "alias": "Online", "date_last_login": 100})",
                           R"({"user_id": 3, "alias": "Newest", "date_last_login": 900})",
                           R"({"user_id": 4, "alias": "Unknown", "date_last_login": 500})"};
    // Takes the first `friends` entries of the table: 2 gives users 2 and 3, 0 gives an empty
    // list, and more than 3 still gives three. The comma goes before each entry but the first,
    // which keeps the JSON valid for every length.
    for (int i = 0; i < friends && i < 3; ++i) list += (i ? "," : "") + std::string(three[i]);
    return R"({"profile": {"user_id": 1, "alias": "Me", "level_id": )" + std::to_string(level) +
           R"(}, "friends": [)" + list + R"(],
      "friend_presence": [{"user_id": 2, "status": 1}, {"user_id": 3, "status": 0}],
      "inbox": [)" +
           inbox + "]}";
}

// Builds one inbox entry. ClanInvite("a", 31) yields message "a" for clan 31 named "C31". The
// message id and the clan id are independent, so two invites can name the same clan.
std::string ClanInvite(const std::string& id, int clanID) {
    return R"({"id": ")" + id + R"(", "type": "clan-invite-received", "user": {"user_id": 9, "alias": "Boss"},
      "clan": {"clan_id": )" +
           std::to_string(clanID) + R"(, "name": "C)" + std::to_string(clanID) + R"("}})";
}

// Connects a real model to the local server and to the two caches. The members are destroyed in
// reverse order, so the model goes before the backend and the caches it uses. The hooks capture
// `this`, so a rig must stay where it was built and not be copied or moved.
struct ModelRig {
    BackendRig backend;
    std::shared_ptr<data::RemoteCache> remote = std::make_shared<data::RemoteCache>();
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    SocialMenuModel model;
    // The value of spins is starts minus stops: 1 while one wait is shown and 0 once every start
    // has been matched. A missing stop leaves it above 0 and a surplus stop takes it below.
    int spins = 0, changes = 0;

    explicit ModelRig(const std::string& userData) {
        remote->APIService = backend.client;
        remote->PlayerCache = backend.cache;
        remote->Logger = backend.log;
        // The clock stands still at 1 second, so no result depends on how long a test runs.
        remote->ServerTime = std::make_shared<data::ServerTime>([] { return 1.0f; });
        // The read marks live in the account's settings record (kept in memory here).
        backend.cache->UserSettings = std::make_shared<Settings>();
        backend.cache->UpdateUserData(data::ParseRecord<data::UserData>(userData));
        // Called by hand once the record is in the player cache, so the remote cache takes up the
        // friends, presences and inbox from it before the model starts.
        remote->OnLocalUserDataReceived();
        model.PlayerCache = backend.cache;
        model.RemoteCache = remote;
        model.APIService = backend.client;
        model.Toast = backend.toasts;
        model.Share = shared;
        model.ShareLinkBase = "https://links.example/";
        model.BusySpinner = [this](bool on, SpinnerTarget*) { spins += on ? 1 : -1; };
        model.Changed = [this] { ++changes; };
        model.Active = true;
        // Comes last, when the caches, the client and the hooks are all in place, so nothing the
        // model does at its start meets an unset member.
        model.Initialize();
    }
    // Compares the full versioned path, so a request to a similar endpoint is not counted. Each
    // comparison adds 0 or 1.
    std::size_t Sent(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : backend.server.Requests())
            n += request.Path == BackendRig::Versioned(path);
        return n;
    }
};

TEST(SocialMenuModel, OpensOnTheChosenTabAndOrdersFriendsWithTheOwnRowFirst) {
    ModelRig r(UserDataJson(4, ""));
    r.model.TransitionIn(std::nullopt, false);
    EXPECT_EQ(r.model.SubTab(), Tab::FriendsList);
    // The own row, 1, leads. Friend 2 comes next because being online outweighs its oldest login,
    // then 3, who is offline, and last 4, whose presence is unknown even though nothing else is
    // wrong with the entry.
    EXPECT_EQ(r.model.UserIDs, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(r.model.Header, "social.friendscount") << "no localisation: the key";
    EXPECT_FALSE(r.model.Empty.Shown);

    // Level 4: the Clan tab is locked.
    r.model.OnMainTabPressed(Tab::MainTabClan);
    EXPECT_EQ(r.model.MainTab(), Tab::MainTabClan);
    // The tab can still be selected while it is locked: the main tab changes and the lock is
    // reported separately.
    EXPECT_TRUE(r.model.ClanLocked());

    // A pop comes back to the sub-tab that was shown, whatever the context.
    r.model.SetTab(Tab::FriendsInvites);
    // The second argument marks a return from another screen. The clan tab is passed along to show
    // that it has no effect in that case.
    r.model.TransitionIn(Tab::MainTabClan, true);
    EXPECT_EQ(r.model.SubTab(), Tab::FriendsInvites);
    EXPECT_TRUE(r.model.Empty.Shown);
    EXPECT_EQ(r.model.Empty.Text, "social.inviteemptytext");
}

TEST(SocialMenuModel, SuggestedFriendsAreCappedAtTenAndALateAnswerChangesNothing) {
    // Users 100 to 111, two more than the list may hold.
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += (i ? "," : "") + std::string(R"({"user_id": )") + std::to_string(100 + i) + "}";
    const auto answer = test::Json(200, R"({"success": true, "data": [)" + twelve + "]}");
    const std::string path = BackendRig::Versioned("/api/friend/get-suggested");
    {
        // This rig lives in a block of its own, so its server and client are gone before the
        // second half starts with a fresh model.
        ModelRig r(UserDataJson(10, ""));
        r.backend.server.Route("POST", path, answer);
        r.model.SetTab(Tab::FriendsSuggested);
        EXPECT_TRUE(r.model.Empty.Shown) << "the empty panel shows while waiting";
        ASSERT_TRUE(r.backend.StepUntil([&] { return !r.model.Waiting(); }));
        EXPECT_EQ(r.model.SuggestedFriends.size(), 10u);
        EXPECT_FALSE(r.model.Empty.Shown);
    }
    // The answer comes after the player moved on.
    ModelRig late(UserDataJson(10, ""));
    late.backend.server.Route("POST", path, answer);
    late.model.SetTab(Tab::FriendsSuggested);
    // The tab changes before the backend is stepped, so the answer is handled only when another
    // tab is already shown.
    late.model.SetTab(Tab::FriendsList);
    // Waiting must end here as well: an answer that is no longer wanted still completes its
    // request.
    ASSERT_TRUE(late.backend.StepUntil([&] { return !late.model.Waiting(); }));
    EXPECT_EQ(late.model.SubTab(), Tab::FriendsList);
    EXPECT_TRUE(late.model.SuggestedFriends.empty());
    EXPECT_EQ(late.model.UserIDs.front(), 1);
}

TEST(SocialMenuModel, ClanInvitesWithTwoUncachedClansSettleEvenWhenAFetchFails) {
    // Three invites but two clans, since "a" and "c" both name 31. Read from the last invite
    // backwards that gives 31, then 32, then 31 again, which is skipped; hence the expected {31,
    // 32}.
    ModelRig r(UserDataJson(10, ClanInvite("a", 31) + "," + ClanInvite("b", 32) + "," + ClanInvite("c", 31)));
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/31/data"),
                           test::Json(200, R"({"clan": {"clan_id": 31, "name": "Full"}, "members": []})"));
    // This clan's fetch fails, so the wait can end only if a failure counts as settled just as a
    // success does.
    r.backend.server.Route("POST", BackendRig::Versioned("/api/clan/32/data"),
                           test::Json(500, R"({"status": 500, "message": "api/responseerror"})"));
    r.model.TransitionIn(Tab::MainTabClan, false);
    EXPECT_EQ(r.model.SubTab(), Tab::ClanInvites);
    EXPECT_EQ(r.model.PendingInviteClans(), (std::vector<std::int32_t>{31, 32}))
        << "once per clan, last first";
    // One spinner covers both fetches. A start for each clan would make this 2.
    EXPECT_EQ(r.spins, 1);
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.model.Waiting(); }));
    EXPECT_EQ(r.spins, 0) << "the spinner stops although one clan could not be fetched";
    // All three invites are listed, including "b", whose clan could not be fetched.
    ASSERT_EQ(r.model.Messages.size(), 3u);
    EXPECT_EQ(r.model.Messages.front()->ID, "c") << "newest first";
    EXPECT_EQ(r.Sent("/api/clan/31/data"), 1u);
}

TEST(SocialMenuModel, TheFriendLimitIsCheckedWithoutACall) {
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += (i ? "," : "") + std::string(R"({"user_id": )") + std::to_string(1000 + i) + "}";
    const std::string request =
        R"({"id": "f", "type": "friend-request-received", "user": {"user_id": 7, "alias": "Asker"}})";
    // Starts with no friends so that the empty list can be swapped for the 500 below. The searched
    // text must match the builder's output to the letter, spaces included; otherwise find returns
    // npos and replace throws.
    std::string data = UserDataJson(10, request, 0);
    const std::string none = R"("friends": [])";
    data.replace(data.find(none), none.size(), R"("friends": [)" + many + "]");
    ModelRig r(data);
    r.model.TransitionIn(std::nullopt, false);
    ASSERT_EQ(r.model.SubTab(), Tab::FriendsInvites);
    ASSERT_EQ(r.model.Messages.size(), 1u);
    // Accepting a request and sending one both add a friend, so each must check the limit and show
    // its own toast.
    r.model.AcceptPlayer(r.model.Messages[0]->Profile, r.model.Messages[0]);
    r.model.AddFriend(8);
    EXPECT_EQ(r.backend.toasts->Shown,
              (std::vector<std::string>{"social.friendslistfull", "social.friendslistfull"}));
    // The refusal comes from the cached list alone; with 500 friends nothing reaches the server.
    EXPECT_TRUE(r.backend.server.Requests().empty());
}

// The accept address carries the id of the asking user, 7, and not the message id "f". The message
// is passed along as well because it has to be marked as read afterwards.
TEST(SocialMenuModel, AcceptingAFriendStopsTheSpinnerOnItsAnswerAndMarksTheRequestRead) {
    const std::string request =
        R"({"id": "f", "type": "friend-request-received", "user": {"user_id": 7, "alias": "Asker"}})";
    ModelRig r(UserDataJson(10, request));
    r.backend.server.Route("POST", BackendRig::Versioned("/api/friend/7/request/accept"),
                           test::Json(200, R"({"success": true, "data": {}})"));
    r.model.TransitionIn(std::nullopt, false);
    ASSERT_EQ(r.model.SubTab(), Tab::FriendsInvites);
    r.model.AcceptPlayer(r.model.Messages[0]->Profile, r.model.Messages[0]);
    EXPECT_EQ(r.spins, 1);
    // Nothing but the HTTP answer arrives in this test, so a spinner that waited for a later
    // notification would never stop.
    ASSERT_TRUE(r.backend.StepUntil([&] { return r.spins == 0; })) << "no wait on the notification";
    EXPECT_EQ(r.backend.toasts->Shown, (std::vector<std::string>{"social.friendaccepted"}));
    EXPECT_TRUE(r.model.Messages.empty()) << "the answered request is read";
}

TEST(SocialMenuModel, TheFriendInviteLinkIsTheBaseAddressTheKindAndTheCode) {
    ModelRig r(UserDataJson(10, ""));
    r.backend.server.Route("POST", BackendRig::Versioned("/api/friend/link/create"),
                           test::Json(200, R"({"success": true, "data": "ABC"})"));
    r.model.SetTab(Tab::FriendsList);
    r.model.ShareInvite();
    // The code has to be fetched first, so the share happens only once the server has answered.
    ASSERT_TRUE(r.backend.StepUntil([&] { return !r.shared->Texts.empty(); }));
    EXPECT_EQ(r.shared->Texts,
              (std::vector<std::string>{"social.sharefriendinvite https://links.example/friendcode/ABC"}));

    // InviteLink yields nothing rather than a link that leads nowhere: here for a plain HTTP base,
    // below for a base without a host and for an empty code.
    EXPECT_EQ(InviteLink("http://plain.example", "/friendcode/", "ABC"), std::nullopt) << "only HTTPS";
    EXPECT_EQ(InviteLink("https://", "/friendcode/", "ABC"), std::nullopt);
    EXPECT_EQ(InviteLink("https://a.example", "/clancode/", ""), std::nullopt);
}

}  // namespace
}  // namespace skyrend::ui
