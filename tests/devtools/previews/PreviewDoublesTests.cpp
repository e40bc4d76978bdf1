// The preview doubles answer from their own values: the leaderboard's conversion and its one kept
// handler, the stamp that lets a screen take an edit once, the pack's first-item counts, the profile's
// presence and its canned friend and clan replies, and the end-of-round model's weapons, votes and rematch
// window on a test clock.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "data/caches/RemoteUserData.h"
#include "data/webservices/UserPresenceData.h"
#include "devtools/previews/PreviewDoubles.h"

namespace skyrend::devtools {
namespace {

// One pilot goes into the context's plain Users list and comes back twice: as a board row whose
// ClanID reads 0, and as a friend row that keeps clan 12. The two rows are checked separately,
// because a conversion that shared one row between both lists would get one of the clans wrong.
TEST(TestLeaderboardContextTest, EachReadConvertsItsValuesWithEveryListedPilotAlsoAFriendWithAClan) {
    TestLeaderboardContext context;
    // Emptied first, because a new context already lists users; the sizes of one below then count
    // only what this test adds.
    context._leaderboardData = {};
    context._leaderboardData.SeasonData.ID = 4;
    data::UserProfile winner;
    winner.rank = 1;
    winner.Alias = "Elder";
    winner.ClanID = 9;
    context._leaderboardData.SeasonData.PreviousWinners = {winner};
    data::UserProfile pilot;
    pilot.Valor = 900;
    pilot.UserID = 77;
    pilot.ClanID = 12;
    pilot.Alias = "Wren";
    pilot.LevelID = 8;
    pilot.BadgeID = 3;
    pilot.AvatarID = 2;
    context._leaderboardData.Users = {pilot};
    data::ClanProfile clan;
    clan.ClanID = 12;
    clan.Name = "Kestrels";
    clan.Tag = "KST";
    clan.Valor = 5000;
    context._leaderboardData.Clans = {clan};

    // A reference, not a copy, and another read converts again, so the checks on it all come
    // before the next read.
    ui::LeaderboardContextData& data = context.CachedLeaderboardData();
    ASSERT_TRUE(data.SeasonData);
    EXPECT_EQ(data.SeasonData->ID, 4);
    // The season and its winners can both be null, so each is tested before it is followed. A
    // failed ASSERT ends the test instead of dereferencing null.
    ASSERT_TRUE(data.SeasonData->PreviousWinners && data.SeasonData->PreviousWinners->size() == 1u);
    EXPECT_EQ((*data.SeasonData->PreviousWinners)[0]->Alias, "Elder");
    EXPECT_EQ((*data.SeasonData->PreviousWinners)[0]->ClanID, 9) << "a winner keeps its clan";
    ASSERT_EQ(data.Users.size(), 1u);
    EXPECT_EQ(data.Users[0]->Alias, "Wren");
    EXPECT_EQ(data.Users[0]->Valor, 900);
    EXPECT_EQ(data.Users[0]->BadgeID, 3);
    EXPECT_EQ(data.Users[0]->ClanID, 0) << "the board's rows carry no clan";
    ASSERT_EQ(data.Friends.size(), 1u);
    EXPECT_EQ(data.Friends[0]->UserID, 77);
    EXPECT_EQ(data.Friends[0]->ClanID, 12) << "the friends' rows do";
    ASSERT_EQ(data.Clans.size(), 1u);
    EXPECT_EQ(data.Clans[0]->Name, "Kestrels");
    EXPECT_EQ(data.Clans[0]->tag, "KST");
    // The pilot feeds Users and Friends only; no row of it appears in the survival, game mode or
    // lookup collections.
    EXPECT_TRUE(data.Survival.empty() && data.GameModes.empty() && data.ClanLookup.empty());

    // A later read sees an edit.
    context._leaderboardData.Users[0].Alias = "Wren II";
    EXPECT_EQ(context.CachedLeaderboardData().Users[0]->Alias, "Wren II");
}

// A screen skips a record whose stamp it has shown: the stamp is set and stands still while nothing is
// edited (the screens ask every frame), and moves with an edit.
TEST(TestLeaderboardContextTest, ItsStampMovesOnlyWithAnEdit) {
    TestLeaderboardContext context;
    // Kept as a number, so the later comparisons are with the stamp as first read, whatever the
    // record holds by then.
    const std::int64_t first = context.CachedLeaderboardData().ReceivedTimestamp;
    EXPECT_NE(first, 0) << "a screen that starts at 0 would never take the first record";
    // This read converts once more, yet must not restamp: a stamp taken at each conversion would
    // make the same record look new every frame.
    EXPECT_EQ(context.CachedLeaderboardData().ReceivedTimestamp, first);
    // No field is changed here, so it is the call alone that moves the stamp.
    context.MarkEdited();
    EXPECT_NE(context.CachedLeaderboardData().ReceivedTimestamp, first);
}

// Registering replaces the handler instead of adding to a list, and unregistering clears it
// without matching the number it is given: 12345 is made up here, not obtained from a
// registration.
TEST(TestLeaderboardContextTest, ItKeepsOneHandlerAndAnyUnregisteringForgetsIt) {
    TestLeaderboardContext context;
    std::vector<char> calls;
    context.RegisterForLeaderboardUpdates([&](ui::LeaderboardContextData&) { calls.push_back('a'); });
    context.RegisterForLeaderboardUpdates([&](ui::LeaderboardContextData& data) {
        calls.push_back('b');
        EXPECT_FALSE(data.Users.empty()) << "handed a fresh conversion";
    });
    // Only 'b' is recorded; a list of handlers would have given 'a' and 'b'.
    context.UpdateLeaderboard();
    EXPECT_EQ(calls, std::vector<char>{'b'}) << "the second replaced the first";
    context.UnRegisterForLeaderboardUpdates(12345);
    // With no handler left the update must still be callable, and the record stays at the single
    // 'b'.
    context.UpdateLeaderboard();
    EXPECT_EQ(calls, std::vector<char>{'b'});
}

TEST(TestPackOpenContextTest, BlueprintCountsAreTheFirstMatchingItemsAmountWhateverTheId) {
    TestPackOpenContext pack;
    // The two perk items differ in amount so that the rule shows: a lookup by ID would give 7 for
    // perk 9 and find nothing for 1000, while taking the first item of the type gives 3 for all
    // three.
    pack._items = {{.Type = data::StoreBundleItemType::Gold, .ID = 0, .Amount = 50},
                   {.Type = data::StoreBundleItemType::PerkBlueprint, .ID = 4, .Amount = 3},
                   {.Type = data::StoreBundleItemType::PerkBlueprint, .ID = 9, .Amount = 7}};
    for (const std::int32_t perk : {4, 9, 1000}) EXPECT_EQ(pack.GetPerkBlueprintCount(perk), 3) << perk;
    // ID 4 does exist, but as a perk item, so the 0 shows that the type decides and that other
    // types are not counted.
    EXPECT_EQ(pack.GetWeaponTypeBlueprintCount(4), 0) << "no weapon type item";
    const std::vector<data::PackItemData>& items = pack.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].ID, 9);
    EXPECT_EQ(items[2].Amount, 7);
    // SetItems leaves the list alone, so the three items set through the field are still there.
    pack.SetItems({});
    EXPECT_EQ(pack.Items().size(), 3u) << "the items are the preview's";
}

TEST(TestProfileViewModelTest, TheFullUserCarriesAPresenceInAGameOnlyWhileThePreviewSaysSo) {
    TestProfileViewModel model;
    for (const bool inGame : {true, false}) {
        model._isInGame = inGame;
        // Declared inside the loop, so a call that never answered would leave it null instead of
        // showing the previous round's user.
        std::shared_ptr<data::RemoteUserData> user;
        // The answer has to arrive before the call returns, since the next check reads it without
        // stepping anything.
        model.RequestFullUser(
            [&](std::shared_ptr<data::RemoteUserData> answer) { user = std::move(answer); });
        ASSERT_TRUE(user && user->Presence) << inGame;
        // Only the presence is filled in, and it exists in both rounds: out of a game it is a
        // presence with game mode 0, not a null one.
        EXPECT_FALSE(user->Profile);
        EXPECT_EQ(user->Presence->GameModeID, inGame ? 1 : 0);
        EXPECT_EQ(user->Presence->ServerID, inGame ? TestProfileViewModel::InGameServerID : "");
    }
}

// Every friend and clan call answers at once, succeeding exactly when the preview says calls succeed.
TEST(TestProfileViewModelTest, FriendAndClanCallsAnswerAtOnceByThePreviewsSetting) {
    TestProfileViewModel model;
    using Call = void (TestProfileViewModel::*)(data::ResponseHandler<data::RequestFriendResponse>);
    // The four calls share one signature, so a table of member pointers puts each through the same
    // checks.
    const Call calls[] = {&TestProfileViewModel::AddFriend, &TestProfileViewModel::RemoveFriend,
                          &TestProfileViewModel::AcceptFriend, &TestProfileViewModel::RejectFriend};
    for (const bool succeed : {true, false}) {
        model._shouldApiCallsSucceed = succeed;
        for (const Call call : calls) {
            // Optional, so that no answer differs from a failure: a plain bool starting at false
            // would pass the failing round even if the handler never ran.
            std::optional<bool> success;
            (model.*call)([&](const data::RequestFriendResponse& reply) { success = reply.Success(); });
            EXPECT_EQ(success, succeed);
            (model.*call)(nullptr);  // no handler: nothing to answer
        }
        // InviteToClan answers with another reply type, so it stands outside the table; its status
        // code is checked along with Success.
        std::optional<int> status;
        model.InviteToClan([&](const data::APIResponse<data::NoData>& reply) {
            status = reply.StatusCode;
            EXPECT_EQ(reply.Success(), succeed);
        });
        EXPECT_EQ(status, succeed ? 200 : 400);
    }
}

TEST(TestEndRoundRewardsViewModelTest, AWeaponInTwoLoadoutsIsOnePreviousEntryAndTwoCurrentOnes) {
    TestEndRoundRewardsViewModel model;
    // Weapon 5 has different old values in the two loadouts, 2 and 10 against 9 and 99, so the
    // stats show which loadout they came from.
    model._loadouts = {
        {.Primary = {.WeaponID = 5, .OldLevel = 2, .NewLevel = 3, .OldXP = 10}, .Secondary = {.WeaponID = 6}},
        {.Primary = {.WeaponID = 5, .OldLevel = 9, .NewLevel = 9, .OldXP = 99}, .Secondary = {}}};
    // Two entries per loadout, primary before secondary, with repeats kept: the IDs run 5, 6, 5,
    // 0, so index 2 is the second loadout's primary. Their level is the new one, 3 for the first.
    const ui::CurrentWeaponTypes current = model.WeaponTypes();
    ASSERT_EQ(current.size(), 4u);
    EXPECT_EQ(current[0]->ID, 5);
    EXPECT_EQ(current[0]->LevelID, 3);
    EXPECT_EQ(current[2]->ID, 5);
    const online::RoundEndStats* stats = model.RoundEndStats();
    ASSERT_NE(stats, nullptr);
    // Keyed by weapon ID, so the second 5 adds nothing and does not overwrite the first. The empty
    // secondary still counts, under ID 0.
    EXPECT_EQ(stats->PreviousWeaponTypes.size(), 3u) << "weapons 5, 6 and 0";
    EXPECT_EQ(stats->PreviousWeaponTypes.at(5).LevelID, 2) << "the first loadout's";
    EXPECT_EQ(stats->PreviousWeaponTypes.at(5).XP, 10);
}

// The opt-in on a clock the test moves: a Yes opens a 10 s rematch window whose end reads as one
// disconnect; a vote sent again unchanged is not announced; a Yes taken back closes the window.
class OptInVotesTest : public ::testing::Test {
protected:
    // The model reads its time through Now, so a test moves the clock by assigning `now`, with no
    // waiting.
    OptInVotesTest() {
        model.Now = [this] { return now; };
        model.AddOptInVotesUpdated(this, [this] { ++updates; });
        model.AddDisconnected(this, [this](vireo::ConnectionStatus status, const std::string& message) {
            disconnects.emplace_back(status, message);
        });
        model._optInPlayers.resize(1);
        // The vote map is keyed by this ID, which is why the tests look up 4.
        model._optInPlayers[0].PlayerID = 4;
    }

    double now = 100.0;
    int updates = 0;
    std::vector<std::pair<vireo::ConnectionStatus, std::string>> disconnects;
    // Declared last, so it is destroyed first, while the counters and the list its handlers write
    // to still exist.
    TestEndRoundRewardsViewModel model;
};

TEST_F(OptInVotesTest, AYesOpensATenSecondWindowWhoseEndIsOneDisconnect) {
    EXPECT_EQ(model._optInPlayers[0].OptInVote, game::OptInVote::Waiting);
    model.PlayAgain();
    EXPECT_EQ(updates, 1);
    ASSERT_TRUE(model.OptInRematchingCompleteTime());
    // The clock stands at 100, and 100 + 10 gives 110.
    EXPECT_FLOAT_EQ(*model.OptInRematchingCompleteTime(), 110.0f);
    EXPECT_EQ(model.OptInVotes().at(4).Vote, game::OptInVote::Yes);
    model.ValidateOptInVotes();
    EXPECT_EQ(updates, 1) << "nothing changed";

    // 109.9 and 110.1 lie on either side of the end, so the window may close neither early nor
    // late.
    now = 109.9;
    model.Tick();
    EXPECT_TRUE(disconnects.empty());
    now = 110.1;
    model.Tick();
    // The second tick is also past the end; it must not report another disconnect.
    model.Tick();
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0].first, vireo::ConnectionStatus::Disconnected);
    EXPECT_EQ(disconnects[0].second, "");
    EXPECT_FALSE(model.OptInRematchingCompleteTime());
}

TEST_F(OptInVotesTest, AYesTakenBackClosesTheWindowAndExitingForgetsTheVotes) {
    model.PlayAgain();
    // Written straight to the player, so the model learns of it only in ValidateOptInVotes, which
    // finds the vote changed and announces it: the second update.
    model._optInPlayers[0].OptInVote = game::OptInVote::No;
    model.ValidateOptInVotes();
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(model.OptInRematchingCompleteTime());
    // Well past the old end of 110, so a window left open would disconnect on this tick.
    now = 200.0;
    model.Tick();
    EXPECT_TRUE(disconnects.empty());

    struct Requests {
        std::vector<std::pair<app::ScreenTransitionType, vireo::ScreenId>> seen;
        void On(const app::ScreenTransitionType& t, const vireo::ScreenId& s, const void* const&) {
            seen.emplace_back(t, s);
        }
    } requests;
    // The fixture leaves this signal unset; it has to be in place before ExitEndOfRound for the
    // request to be seen.
    model.RequestActiveMenuSignal = std::make_shared<app::RequestActiveMenuSignal>();
    model.RequestActiveMenuSignal->Register(&requests, &Requests::On);
    model.ExitEndOfRound();
    EXPECT_TRUE(model.OptInVotes().empty());
    ASSERT_EQ(requests.seen.size(), 1u);
    EXPECT_EQ(requests.seen[0].first, app::ScreenTransitionType::Pop);
    EXPECT_EQ(requests.seen[0].second, vireo::ScreenId::EndRoundRewards);
    // `requests` is a local and goes before the model, which still holds the signal, so it must
    // not stay registered.
    model.RequestActiveMenuSignal->UnRegister(&requests, &Requests::On);

    model._optInPlayers.clear();
    model.PlayAgain();
    // Still 2 also means that ExitEndOfRound dropped the votes without announcing an update.
    EXPECT_EQ(updates, 2) << "no players: nothing to vote";
}

}  // namespace
}  // namespace skyrend::devtools
