// The social screens' arithmetic: the presence line of a player row, the search checks, the valor order
// with the local entry pinned, the sub-tab choice, the friends order, the rename checks and the install
// reward progress.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/webservices/ClanData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserPresenceData.h"
#include "ui/social/SocialRules.h"

namespace skyrend::ui {
namespace {

using Kind = SocialRules::StatusKind;

// Time is passed in as a number, so the boundaries can be tested to the second without a real
// clock.
TEST(SocialRules, PlayerStatusReadsPresenceFirstThenTheTimeSinceTheLastLogin) {
    constexpr std::int64_t Now = 1'800'000'000;
    data::UserPresenceData inGame, matchmaking, offline;
    inGame.Status = data::UserPresenceStatus::InGame;
    matchmaking.Status = data::UserPresenceStatus::Matchmaking;
    offline.Status = data::UserPresenceStatus::Offline;
    // A missing clock and a clock that reads 0 are different cases. Without a clock the status is
    // Empty, since nothing can be worked out; with a clock at 0 it is Offline.
    struct Case {
        const data::UserPresenceData* presence;
        bool clock;
        std::int64_t now, lastLogin;
        Kind kind;
        std::int32_t seconds;
    };
    // A presence that shows activity decides alone, even without a clock. Offline or missing
    // presence falls through to now minus last login, which counts only from 1 to 5,183,999
    // seconds. 60 days are 60 * 86,400 = 5,184,000 seconds, the first value that reads as Offline
    // again.
    const std::vector<Case> cases{
        {&inGame, true, Now, Now - 59, Kind::InBattle, 0},
        {&matchmaking, true, Now, Now - 59, Kind::Online, 0},
        {&offline, true, Now, Now - 59, Kind::LastOnline, 59},
        {nullptr, true, Now, Now, Kind::Offline, 0},  // 0 seconds reads as offline
        {nullptr, true, Now, Now - 1, Kind::LastOnline, 1},
        {nullptr, true, Now, Now - 5'183'999, Kind::LastOnline, 5'183'999},
        {nullptr, true, Now, Now - 5'184'000, Kind::Offline, 0},  // 60 days
        {nullptr, true, Now, Now + 10, Kind::Offline, 0},         // a login in the future
        {nullptr, true, 0, Now, Kind::Offline, 0},                // a clock that does not know the time
        {nullptr, false, Now, Now - 59, Kind::Empty, 0},
        {&inGame, false, 0, 0, Kind::InBattle, 0},
    };
    for (const Case& c : cases) {
        const auto status = SocialRules::PlayerStatus(c.presence, c.clock, c.now, c.lastLogin);
        EXPECT_EQ(status.Kind, c.kind) << "now " << c.now << " last login " << c.lastLogin;
        EXPECT_EQ(status.Seconds, c.seconds) << "now " << c.now << " last login " << c.lastLogin;
    }
}

// The second text is the last search that was made, so typing the same name twice does not send it
// twice.
TEST(SocialRules, PlayerSearchRefusesEmptyShortAndRepeatedNames) {
    using Check = SocialRules::SearchCheck;
    struct Case {
        const char* text;
        const char* last;
        Check check;
    };
    // The order of the checks shows where two apply. An empty text equals the empty last search
    // but is reported as EmptyText, and "ab" after "ab" is Repeated although it is also too short.
    // Length counts characters, not bytes.
    const std::vector<Case> cases{
        {"", "", Check::EmptyText},
        {"ab", "", Check::TooShort},
        {"abc", "", Check::Send},
        {"abc", "abc", Check::Repeated},
        {"abcd", "abc", Check::Send},
        {"ab", "ab", Check::Repeated},
        {"\xc3\xa9\xc3\xa9", "", Check::TooShort},  // two letters in four bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(SocialRules::CheckPlayerSearch(c.text, c.last), c.check) << '"' << c.text << '"';
    // A negative place stands for an entry that is not in the list, which is the -1 PinLocal
    // returns.
    EXPECT_EQ(SocialRules::PlaceText(-1), "--");
    EXPECT_EQ(SocialRules::PlaceText(12), "12");
    EXPECT_EQ(SocialRules::MemberCountText(12), "12/20");
}

std::shared_ptr<data::ProfileData> Player(std::int32_t id, std::int32_t valor) {
    auto p = std::make_shared<data::ProfileData>();
    p->UserID = id;
    p->Valor = valor;
    return p;
}

// PinLocal expects a list that is already sorted, because the place it returns is the entry's
// position in it.
TEST(SocialRules, ResultListsSortByValorStablyAndPinTheLocalEntry) {
    // Valor 30 and 10 each occur twice, so the result shows both the descending order and that
    // ties are left alone.
    std::vector<std::shared_ptr<data::ProfileData>> users{Player(1, 10), Player(2, 30), Player(3, 10),
                                                          Player(4, 30)};
    SocialRules::SortByValor(users);
    std::vector<std::int32_t> ids;
    for (const auto& u : users) ids.push_back(u->UserID);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 4, 1, 3})) << "equal valor keeps the server's order";

    const auto fresher = Player(1, 11);
    // Places count from 1: user 1 sits at index 2 after the sort and so has place 3. The entry is
    // replaced by the fresher profile but the list is not sorted again, which keeps the row where
    // the server's result put it.
    EXPECT_EQ(SocialRules::PinLocal(users, 1, fresher), 3);
    EXPECT_EQ(users[2], fresher) << "the row shows the local player's own profile";
    // An id that is not listed gives -1, and so does 0.
    EXPECT_EQ(SocialRules::PinLocal(users, 9, fresher), -1);
    EXPECT_EQ(SocialRules::PinLocal(users, 0, fresher), -1);

    auto clan = [](std::int32_t id, std::int32_t valor) {
        auto c = std::make_shared<data::ClanData>();
        c->ClanID = id;
        c->Valor = valor;
        return c;
    };
    // Sorted, this becomes 6, 5, 7: clans 5 and 7 tie at valor 1 and keep their order. The local
    // clan 7 therefore has place 3.
    std::vector<std::shared_ptr<data::ClanData>> clans{clan(5, 1), clan(6, 9), clan(7, 1)};
    SocialRules::SortByValor(clans);
    EXPECT_EQ(clans[0]->ClanID, 6);
    EXPECT_EQ(clans[1]->ClanID, 5);
    EXPECT_EQ(SocialRules::PinLocal(clans, 7, nullptr), 3) << "without a cached clan the row stays";
    EXPECT_EQ(clans[2]->ClanID, 7);
}

// Each row gives the same inputs to three choices: the sub-tab within friends, the one within
// clan, and the one to open on when nothing was asked for.
TEST(SocialRules, SubTabDecisionTable) {
    using T = SocialMenuTab;
    using In = SocialRules::TabInputs;
    // The starting tab is listed separately because it is not always one of the other two. In a
    // clan without friends the friends side picks FriendsSuggested and the clan side
    // ClanMembersList, but the start is FriendsList.
    struct Case {
        const char* what;
        In in;
        T friends, clan, starting;
    };
    // FriendRequests, ClanInvites, MemberRequests, HasClan, IsOwner, HasFriends
    const std::vector<Case> cases{
        {"a friend request",
         {1, 0, 0, false, false, true},
         T::FriendsInvites,
         T::ClanSuggested,
         T::FriendsInvites},
        {"no friends, no clan",
         {0, 0, 0, false, false, false},
         T::FriendsSuggested,
         T::ClanSuggested,
         T::FriendsSuggested},
        {"a clan invite", {0, 1, 0, false, false, true}, T::FriendsList, T::ClanInvites, T::ClanInvites},
        {"owner with a member request",
         {0, 0, 1, true, true, true},
         T::FriendsList,
         T::ClanRequests,
         T::ClanRequests},
        {"member with a member request",
         {0, 0, 1, true, false, true},
         T::FriendsList,
         T::ClanMembersList,
         T::FriendsList},
        {"in a clan without friends",
         {0, 0, 0, true, false, false},
         T::FriendsSuggested,
         T::ClanMembersList,
         T::FriendsList},
        {"a clan invite while in a clan",
         {0, 2, 0, true, true, true},
         T::FriendsList,
         T::ClanMembersList,
         T::FriendsList},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SocialRules::ChooseFriendSubTab(c.in), c.friends) << c.what;
        // Member requests lead to ClanRequests only for the owner, and clan invites lead to
        // ClanInvites only while the player has no clan. Two invites received while in a clan
        // change nothing.
        EXPECT_EQ(SocialRules::ChooseClanSubTab(c.in), c.clan) << c.what;
        EXPECT_EQ(SocialRules::ChooseStartingSubTab(c.in), c.starting) << c.what;
    }

    // One waiting clan invite, no clan and some friends: the automatic choice is ClanInvites on
    // the clan side and FriendsList on the friends side. This lets the checks below tell which
    // rule was applied.
    const In invites{0, 1, 0, false, false, true};
    EXPECT_EQ(SocialRules::TabOnTransitionIn(T::FriendsSuggested, T::MainTabClan, false, invites),
              T::ClanInvites);
    EXPECT_EQ(SocialRules::TabOnTransitionIn(T::FriendsSuggested, T::MainTabClan, true, invites),
              T::FriendsSuggested)
        << "a pop keeps the sub-tab and ignores the context";
    // Without a context the starting choice decides, and here it finds the clan invite.
    EXPECT_EQ(SocialRules::TabOnTransitionIn(T::ChooseAutomatically, std::nullopt, false, invites),
              T::ClanInvites);
    // A sub-tab given as context is taken as it is, even though an invite is waiting. A main tab,
    // as in the next check, is first resolved to one of its sub-tabs.
    EXPECT_EQ(SocialRules::TabOnTransitionIn(T::ClanInvites, T::FriendsList, false, invites), T::FriendsList);
    EXPECT_EQ(SocialRules::TabOnTransitionIn(T::ClanInvites, T::MainTabFriends, false, invites),
              T::FriendsList);
}

TEST(SocialRules, FriendsOrderOnlineThenOfflineThenUnknownNewestFirstWithTheOwnRowOnTop) {
    using Key = SocialRules::FriendSortKey;
    // A online with an old login, B offline but newest, C presence unknown, D offline without a profile.
    const std::vector<Key> friends{
        {3, std::nullopt, 900}, {4, false, std::nullopt}, {2, false, 1000}, {1, true, 10}};
    // Friend 1 is online and comes first despite a login time of 10. Among the offline ones, 2
    // with a time of 1000 goes before 4, which has none. Friend 3 has no known presence and is
    // last, although 900 is newer than the login of friend 1. The own id, 99, is put in front
    // afterwards.
    EXPECT_EQ(SocialRules::OrderFriends(friends, 99), (std::vector<std::int32_t>{99, 1, 2, 4, 3}));
    EXPECT_EQ(SocialRules::OrderFriends({}, 99), (std::vector<std::int32_t>{}))
        << "no own row on an empty list";
    // Equal presence and equal login times keep the order of the input.
    const std::vector<Key> ties{{5, true, 7}, {6, true, 7}};
    EXPECT_EQ(SocialRules::OrderFriends(ties, 1), (std::vector<std::int32_t>{1, 5, 6}));
}

TEST(SocialRules, InstallRewardProgressTable) {
    // Done marks a step whose reward has been collected, and ready marks a step that has been
    // reached, collected or not. A step that is done is therefore ready too.
    struct Case {
        std::int32_t attributed, toCollect, progress;
        bool done1, ready1, done2, ready2, ready3;
    };
    // The rows fit rounds of three. For 5 attributed and 0 to collect, 5 were collected: three
    // complete the first round, so progress is 2 and both steps are done. For 6 and 1, again 5
    // were collected, progress is 3 and the third step is ready but not done. For 3 and 3 nothing
    // was collected, so the first round still stands.
    const std::vector<Case> cases{
        {4, 0, 1, true, true, false, false, false}, {3, 3, 3, false, true, false, true, true},
        {2, 2, 2, false, true, false, true, false}, {5, 0, 2, true, true, true, true, false},
        {6, 1, 3, true, true, true, true, true},    {0, 0, 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const auto p = SocialRules::InstallRewardProgress(c.attributed, c.toCollect);
        const auto what = "A " + std::to_string(c.attributed) + " C " + std::to_string(c.toCollect);
        EXPECT_EQ(p.Progress, c.progress) << what;
        EXPECT_EQ(p.Done[0], c.done1) << what;
        EXPECT_EQ(p.Ready[0], c.ready1) << what;
        EXPECT_EQ(p.Done[1], c.done2) << what;
        EXPECT_EQ(p.Ready[1], c.ready2) << what;
        // The third step is not done in any row: once its reward is collected, the next round
        // begins, as 4 and 0 shows with a progress of 1.
        EXPECT_FALSE(p.Done[2]) << what;
        EXPECT_EQ(p.Ready[2], c.ready3) << what;
    }
}

TEST(SocialRules, RenameChecksComeInOrder) {
    using R = SocialRules::RenameCheck;
    using In = SocialRules::RenameInputs;
    // Fills the inputs by position, so a reordered field would change the meaning of every case.
    // The two numbers are the costs, 100 paragon for a clan rename and 50 for a player rename. The
    // service is present by default, which leaves each case with only its own reason to be
    // refused.
    const auto clan = [](std::string text, std::int32_t paragon, bool hasClan = true) {
        return In{SocialMenuContext::Clan, std::move(text), true, hasClan, paragon, 100, 50, false};
    };
    const auto player = [](std::string text, std::int32_t paragon, bool free) {
        return In{SocialMenuContext::Player, std::move(text), true, false, paragon, 100, 50, free};
    };
    struct Case {
        const char* what;
        In in;
        R check;
    };
    // Where two checks fail, the first in order is reported: "Abc" with 99 paragon is too short
    // and too poor, and the answer is InsufficientParagon. Clan names take 5 to 20 characters,
    // both ends included. The player name "Ace" passes with 3, so that minimum is not applied to
    // players. The cost itself is enough, and a free rename passes with 0 paragon.
    const std::vector<Case> cases{
        {"empty clan name", clan("", 100), R::EnterClanName},
        {"empty player name", player("", 50, false), R::EnterPlayerName},
        {"4 characters", clan("Abcd", 100), R::ClanNameLength},
        {"5 characters", clan("Abcde", 100), R::ConfirmClanName},
        {"20 characters", clan(std::string(20, 'a'), 100), R::ConfirmClanName},
        {"21 characters", clan(std::string(21, 'a'), 100), R::ClanNameLength},
        {"paragon before length", clan("Abc", 99), R::InsufficientParagon},
        {"a clan rename without a clan", clan("Abcde", 100, false), R::InsufficientParagon},
        {"the free player rename", player("Ace", 0, true), R::SendAlias},
        {"paragon exactly the cost", player("Ace", 50, false), R::SendAlias},
        {"one paragon short", player("Ace", 49, false), R::InsufficientParagon},
    };
    for (const Case& c : cases) EXPECT_EQ(SocialRules::CheckRename(c.in), c.check) << c.what;
    // Name and paragon would pass, as the same inputs do in the table, so the missing service is
    // the only cause of the refusal.
    In offline = player("Ace", 50, false);
    offline.HasService = false;
    EXPECT_EQ(SocialRules::CheckRename(offline), R::NoService);
}

}  // namespace
}  // namespace skyrend::ui
