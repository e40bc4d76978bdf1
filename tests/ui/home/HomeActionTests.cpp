/*
 * Drives a HomeActionModel through hand-written fakes and checks what it sends to them. State goes
 * in through the fake squad, the fake matcher's state and the offline flag, and the model picks it
 * up on RefreshUI or a press of play. Its answers come out as recorded button states, connects,
 * screen pushes, signals and sounds. These records only grow, so each scenario builds a Bar of its
 * own.
 */
#include "ui/home/HomeAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "online/party/PartyEventType.h"
#include "support/NullVireoService.h"

namespace skyrend::ui {
namespace {

using online::MatcherState;

// A squad whose answers are plain fields that a test sets directly. The defaults describe a player
// alone: no members, no connection, no server to watch. Count and Connected are independent, so a
// test can have a squad of two without a connection.
struct FakeSquad final : IHomeSquad {
    std::int32_t Count = 0;
    bool Connected = false;
    bool Host = true;
    bool Ready = false;
    std::optional<std::string> Server;
    std::vector<std::pair<std::int32_t, std::string>> Sent;
    int Cleared = 0;

    bool IsPaused() const override { return false; }
    bool IsConnected() const override { return Connected; }
    std::int32_t PartyCount() const override { return Count; }
    // Without a connection the player controls the play mode whatever Host says; Host counts only
    // once connected.
    bool CanControlPlayMode() const override { return !Connected || Host; }
    bool LocalUserReady() const override { return Ready; }
    std::optional<std::string> SpectateableServerID() const override { return Server; }
    std::int32_t PlayModeID() const override { return 1; }
    std::optional<std::string> PlaySelection() const override { return Selection; }
    // Together with PlayModeID this is the host's choice as a member sees it. A host's own choice
    // does not come from here, which the sending test relies on.
    std::optional<std::string> Selection = std::string("2");
    std::optional<std::int32_t> LowestStageUnlocked() const override { return std::nullopt; }
    void ClearPings() override { ++Cleared; }
    void SendPlaySelection(std::int32_t mode, const std::string& selection) override {
        Sent.emplace_back(mode, selection);
    }
    void Leave() override {}
};

// The netcode service where a play connects, and the matcher's state the bar reads.
struct FakeMatch final : skyrend::test::NullVireoService {
    MatcherState Now = MatcherState::Idle;
    std::vector<std::int32_t> Playlists;
    std::vector<std::string> Servers;
    // Both connects only note their argument, so a test can tell matchmaking from joining a known
    // server by which list grew.
    void ConnectViaMatchmaking(std::int32_t playlistID) override { Playlists.push_back(playlistID); }
    void ConnectWithServerID(const std::string& serverID) override { Servers.push_back(serverID); }
};

// Notes each call, even one that repeats the last value. The length of a list therefore tells how
// often the bar was refreshed, and back() gives the latest state.
struct FakeButtons final : IHomeActionButtons {
    std::vector<HomeActionState> States;
    std::vector<bool> Swaps;
    void SetState(HomeActionState state) override { States.push_back(state); }
    void SetPlayModeState(std::int32_t, const std::string&, const std::string&, bool swapped, bool) override {
        Swaps.push_back(swapped);
    }
    void SetLocalPlayerReady(bool) override {}
};

struct Pushes {
    std::vector<vireo::ScreenId> Screens;
    // Checks the transition on every request, so a screen opened in any way but a push fails the
    // test that caused it.
    void On(app::ScreenTransitionType transition, vireo::ScreenId screen, const void*) {
        EXPECT_EQ(transition, app::ScreenTransitionType::Push);
        Screens.push_back(screen);
    }
};

struct Counter {
    int Fired = 0;
    void On() { ++Fired; }
};

// Wires a model to the fakes. It must stay where it was built, because the lambdas hold its
// address and the signals hold those of its listeners. The model is declared last and so destroyed
// first, while the buttons it points to still exist.
struct Bar {
    std::shared_ptr<FakeSquad> squad = std::make_shared<FakeSquad>();
    std::shared_ptr<FakeMatch> match = std::make_shared<FakeMatch>();
    FakeButtons buttons;
    std::shared_ptr<app::RequestActiveMenuSignal> request = std::make_shared<app::RequestActiveMenuSignal>();
    std::shared_ptr<app::GameplayStartRequestedSignal> start =
        std::make_shared<app::GameplayStartRequestedSignal>();
    std::shared_ptr<app::MatchmakingActiveSignal> active = std::make_shared<app::MatchmakingActiveSignal>();
    Pushes pushes;
    Counter started, matchmaking;
    int sounds = 0;
    bool offline = false;
    std::unique_ptr<HomeActionModel> model;

    Bar() {
        HomeActionModel::Services services;
        services.Squad = squad;
        services.Netcode = match;
        services.MatchmakingState = [match = match] { return match->Now; };
        services.RequestActiveMenu = request;
        services.GameplayStartRequested = start;
        services.MatchmakingActive = active;
        services.Offline = [this] { return offline; };
        services.PlaySound = [this] { ++sounds; };
        // The listeners are registered before the model becomes visible, so nothing sent by the
        // first refresh would be missed.
        request->Register(&pushes, &Pushes::On);
        start->Register(&started, &Counter::On);
        active->Register(&matchmaking, &Counter::On);
        model = std::make_unique<HomeActionModel>(std::move(services), &buttons);
        // Becoming visible runs one refresh, so the lists of the fake buttons already hold an
        // entry when a test starts.
        model->SetVisible(true);
    }
};

TEST(HomeActionBar, PlayMatchmakesSoloCancelsAReadiedMemberJoinsAKnownServerOrOpensTheLocalGame) {
    {
        SCOPED_TRACE("solo online");
        Bar bar;
        bar.model->OnPlayPressed();
        EXPECT_EQ(bar.match->Playlists, std::vector<std::int32_t>{3}) << "the stored playlist's default";
        EXPECT_EQ(bar.pushes.Screens, std::vector<vireo::ScreenId>{vireo::ScreenId::MatchmakingSearching});
        EXPECT_EQ(bar.started.Fired, 1);
        EXPECT_EQ(bar.matchmaking.Fired, 1);
        EXPECT_EQ(bar.sounds, 1);
        EXPECT_EQ(bar.buttons.States.back(), HomeActionState::PlayCustom);
    }
    {
        SCOPED_TRACE("a readied squad member");
        Bar bar;
        bar.squad->Count = 2;
        // For a member who is ready, play means taking that back: the press clears the pings and
        // must not start a search.
        bar.squad->Ready = true;
        bar.model->OnPlayPressed();
        EXPECT_EQ(bar.squad->Cleared, 1);
        EXPECT_TRUE(bar.match->Playlists.empty());
        EXPECT_TRUE(bar.pushes.Screens.empty());
        EXPECT_EQ(bar.started.Fired + bar.matchmaking.Fired + bar.sounds, 0) << "only the pings are cleared";
    }
    {
        SCOPED_TRACE("a member in a game on a known server; a squad stays on the home screen");
        Bar bar;
        bar.squad->Count = 2;
        // A known server turns the same press into a join by its id. Once the server is cleared,
        // the next press goes to matchmaking again, without a refresh in between. Unlike the solo
        // player, the squad gets no search screen pushed.
        bar.squad->Server = "server-7";
        bar.model->RefreshUI();
        EXPECT_EQ(bar.buttons.States.back(), HomeActionState::Spectate);
        bar.model->OnPlayPressed();
        EXPECT_EQ(bar.match->Servers, std::vector<std::string>{"server-7"});
        EXPECT_TRUE(bar.match->Playlists.empty());
        bar.squad->Server.reset();
        bar.model->OnPlayPressed();
        EXPECT_EQ(bar.match->Playlists.size(), 1u);
        EXPECT_TRUE(bar.pushes.Screens.empty());
    }
    {
        SCOPED_TRACE("offline");
        Bar bar;
        // Offline outranks the squad: even with two members the press opens the local game's
        // screen and contacts no matchmaker.
        bar.offline = true;
        bar.squad->Count = 2;
        bar.model->RefreshUI();
        bar.model->OnPlayPressed();
        EXPECT_EQ(bar.pushes.Screens, std::vector<vireo::ScreenId>{vireo::ScreenId::Loopback});
        EXPECT_TRUE(bar.match->Playlists.empty());
    }
}

// The rows fix which condition wins. A solo player online gets PlayCustom even while matching. In
// a squad, pinging, waiting for the party and creating a ticket show Cancel, and waiting does so
// even with a server known; the server gives Spectate only when idle, and Matching shows Ready.
TEST(HomeActionBar, TheLabelFollowsTheSquadAndMatchmakingState) {
    struct Case {
        std::int32_t count;
        bool offline;
        MatcherState state;
        std::optional<std::string> server;
        HomeActionState shown;
    };
    const Case cases[] = {
        {0, false, MatcherState::Matching, std::nullopt, HomeActionState::PlayCustom},
        {0, true, MatcherState::Idle, std::nullopt, HomeActionState::Play},
        {2, false, MatcherState::InitialPinging, std::nullopt, HomeActionState::Cancel},
        {2, false, MatcherState::WaitingForParty, "s", HomeActionState::Cancel},
        {2, false, MatcherState::CreatingTicket, std::nullopt, HomeActionState::Cancel},
        {2, false, MatcherState::Idle, "s", HomeActionState::Spectate},
        {2, false, MatcherState::Matching, std::nullopt, HomeActionState::Ready},
    };
    for (const Case& c : cases) {
        Bar bar;
        bar.squad->Count = c.count;
        bar.offline = c.offline;
        bar.match->Now = c.state;
        bar.squad->Server = c.server;
        // The fields were set after the Bar's first refresh, so a second one is needed before the
        // label can reflect them.
        bar.model->RefreshUI();
        EXPECT_EQ(bar.buttons.States.back(), c.shown) << int(c.state) << " in a squad of " << c.count;
    }
}

TEST(HomeActionBar, TheFirstRefreshNeverSwapsAndAHostSendsItsChoiceWhenTheConnectionComes) {
    {
        SCOPED_TRACE("host");
        Bar bar;  // visible: one refresh ran
        bar.model->RefreshUI();
        EXPECT_EQ(bar.buttons.Swaps, (std::vector<bool>{false, false}));
        EXPECT_TRUE(bar.squad->Sent.empty()) << "not connected";
        // Nothing is sent at the moment of connecting; the next refresh notices the change and
        // sends the choice, although the choice itself is the same as before.
        bar.squad->Connected = true;
        bar.model->RefreshUI();
        ASSERT_EQ(bar.squad->Sent.size(), 1u) << "the connection came: sent again";
        // The default choice without a player cache: no mode, an empty selection.
        EXPECT_EQ(bar.squad->Sent[0], std::make_pair(std::int32_t(0), std::string()));
        bar.model->RefreshUI();
        EXPECT_EQ(bar.squad->Sent.size(), 1u) << "unchanged: not sent";
        // A creating custom game session brings the search screen on every refresh.
        bar.match->Now = online::MatcherState::CreatingCustomGameSession;
        bar.model->RefreshUI();
        bar.model->RefreshUI();
        // Two refreshes give two pushes, which also shows that the earlier refreshes in this
        // scenario pushed nothing.
        EXPECT_EQ(bar.pushes.Screens.size(), 2u);
    }
    {
        SCOPED_TRACE("a member who is not the host shows the host's choice");
        Bar bar;
        bar.squad->Connected = true;
        bar.squad->Host = false;
        bar.model->RefreshUI();  // the host's mode 1 replaces the first refresh's: the first real mode
        bar.model->RefreshUI();
        bar.squad->Selection = "3";
        bar.model->RefreshUI();
        // The four entries are the refresh on becoming visible, the host's mode arriving, an
        // unchanged refresh and the change of selection from 2 to 3. Only the last replaces one
        // real choice with another and counts as a swap.
        EXPECT_EQ(bar.buttons.Swaps, (std::vector<bool>{false, false, false, true}));
        EXPECT_TRUE(bar.squad->Sent.empty()) << "only a host sends";
    }
}

TEST(HomeActionBar, HiddenItRefreshesNothing) {
    Bar bar;
    bar.model->SetVisible(false);
    // Counted after hiding, so an entry made by the hiding itself would not matter. From here on
    // neither a direct refresh nor a party event may add one.
    const std::size_t shown = bar.buttons.States.size();
    bar.model->RefreshUI();
    bar.model->OnPartyEventReceived(std::int32_t(online::PartyEventType::State));
    EXPECT_EQ(bar.buttons.States.size(), shown);
}

}  // namespace
}  // namespace skyrend::ui
