// The search screen's model on the project's own matchmaking service, whose backend calls go through the
// real backend client to a local HTTP server answering with recorded JSON: searching shows the players the
// ticket found, each poll updates them, and the matched ticket's server shows the full ticket, plays the
// match-found sound once and closes the open pop-up.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/webservices/ClientRig.h"
#include "online/matchmaking/ClientAPIMatcherBackend.h"
#include "online/matchmaking/MatcherService.h"
#include "online/matchmaking/MatcherTestSupport.h"
#include "ui/home/MatchmakingSearch.h"

namespace skyrend::ui {
namespace {

using namespace std::chrono_literals;
using data::clienttest::ClientRig;
using data::clienttest::Json;
using online::MatcherState;

// Builds the ticket as the backend would send it. Two teams of four make 8 places, so slotsUsed 8
// is a full ticket. Without a server the serverUid key is left out altogether rather than sent as
// null.
std::string Ticket(int slotsUsed, const char* server = nullptr) {
    nlohmann::json ticket = {{"uid", "t-1"},   {"status", "SEARCHING"}, {"teamSize", 4},
                             {"numTeams", 2},  {"hostUid", 42},         {"slotsUsed", slotsUsed},
                             {"criteria", {}}, {"statistics", {}},      {"users", {{{"userId", 42}}}}};
    if (server != nullptr) ticket["serverUid"] = server;
    return ticket.dump();
}

// Listens to the matcher's signals: the states in the order they came, and a count of polls that
// the waits below can watch.
struct Search {
    std::vector<MatcherState> states;
    int polls = 0;
    void OnState(const MatcherState& state) { states.push_back(state); }
    void OnPoll() { ++polls; }
};

TEST(SearchScreenOverTheMatcher, PlayersFoundFollowTheTicketAndAFoundMatchEndsTheSearch) {
    ClientRig rig;
    rig.LogIn(42, "tok");
    rig.HoldUserData(R"({"profile": {"user_id": 42}})");
    rig.server.Route("POST", ClientRig::Versioned("/matcher/tickets"), Json(200, Ticket(3)));
    rig.server.Route("GET", ClientRig::Versioned("/portal/servers/srv-1"),
                     Json(200, R"({"uid":"srv-1","serverStatus":"AWAITING_CONNECTIONS",
                       "networkAddress":"127.0.0.1:7777","shortCode":"ABC7","teamSize":4,"numTeams":2,
                       "criteria":[],"teams":[]})"));
    // The route's handler captures this counter by reference. The first poll answers with 5
    // players and no server; each later one answers with 8 players and srv-1, whose own route is
    // set up above.
    int ticketPolls = 0;
    rig.server.Route("GET", ClientRig::Versioned("/matcher/tickets/t-1"), [&ticketPolls](const auto&) {
        return Json(200, ++ticketPolls == 1 ? Ticket(5) : Ticket(8, "srv-1"));
    });

    // Declared before the matcher, whose pinger is handed the dispatcher itself; the matcher is
    // then destroyed first.
    zarvo::CallbackDispatcher dispatcher;
    const auto log = std::make_shared<skyrend::test::RecordingLog>();
    const auto lookup = std::make_shared<online::test::ManualLookup>();
    const auto pings = std::make_shared<online::test::ManualPings>();
    online::MatcherService matcher{std::make_unique<online::MultiPinger>(
        dispatcher, std::make_shared<online::test::FakeReachability>(), lookup, pings, log)};
    const auto environment = std::make_shared<online::test::FakeEnvironment>();
    // The one region's host name, host0, is the name the manual lookup has to answer for further
    // down.
    environment->RegionList = {{0, "US East", "host0"}};
    matcher.Logger = log;
    matcher.Backend = std::make_shared<online::ClientAPIMatcherBackend>(rig.client);
    matcher.Environment = environment;
    const auto party = std::make_shared<online::test::FakeParty>();
    // A player on their own: no party and no members, so the search depends on nobody else.
    party->InParty = false;
    party->MemberList.clear();
    matcher.PartyService = party;
    matcher.VireoService = std::make_shared<online::test::RecordingVireo>();
    matcher.MatchmakingContext = std::make_shared<vireo::MatchmakingContext>();
    matcher.StateChangedSignal = std::make_shared<online::MatcherStateChangedSignal>();
    matcher.TicketPolledSignal = std::make_shared<online::MatcherTicketPolledSignal>();
    matcher.ExitButtonPressedSignal = std::make_shared<online::MatchmakingExitButtonPressedSignal>();
    Search seen;
    // Registered before Initialize and StartMatching, so that the recorded list starts with the
    // very first state change.
    matcher.StateChangedSignal->Register(&seen, &Search::OnState);
    matcher.TicketPolledSignal->Register(&seen, &Search::OnPoll);
    matcher.Initialize();
    matcher.OnUserDataReceived();

    // The screen's model, told what the screen would read from the matcher.
    MatchmakingSearchModel model({matcher.ExitButtonPressedSignal, nullptr, nullptr, log, nullptr}, {}, 0.0f);
    // Counted rather than flagged, so that a match-found sound played twice would be noticed.
    int found = 0, closed = 0;
    model.MatchFound = [&found] { ++found; };
    model.ClosePopup = [&closed] { ++closed; };
    // Reads the matcher afresh on each call. The model is given a snapshot and sees later changes
    // only when it is handed another.
    const auto status = [&] { return ReadMatchmakingStatus(matcher, 0.0, false); };
    model.OnMenuActive(status(), 0.0);

    // Pings answered, the ticket filed: searching with the players it found.
    matcher.StartMatching(3);
    // The lookup is asked some time after StartMatching, so the answer has to wait for the
    // question.
    ASSERT_TRUE(skyrend::test::WaitUntil([&] { return lookup->Asked() >= 1; }, 10s));
    ASSERT_TRUE(lookup->Answer("host0", {"127.0.0.1"}));
    // The answer comes back through the dispatcher's queue; the ping is not started until Update
    // runs the queued work on this thread.
    ASSERT_TRUE(skyrend::test::WaitUntil([&] { return dispatcher.QueuedCount() > 0; }, 10s));
    dispatcher.Update();
    ASSERT_EQ(pings->Started.size(), 1u);
    // Finishes the ping by hand with 20 ms; the matcher picks the result up in the ticks that
    // follow.
    pings->Started[0].second->Done = true;
    pings->Started[0].second->Ms = 20;
    matcher.Tick(0.0f);
    matcher.Tick(0.0f);
    // Filing the ticket is a real HTTP call, so the rig is stepped until the reply has moved the
    // matcher on. The log is printed if that never happens.
    ASSERT_TRUE(rig.StepUntil([&] { return matcher.CurrentState() == MatcherState::Matching; }))
        << ::testing::PrintToString(log->Lines());
    // The model is not registered on the matcher's signals here; the test passes each change on
    // itself.
    model.OnMatcherStateChanged(status());
    EXPECT_EQ(model.Title, "matchmaking.searching");
    EXPECT_EQ(model.PlayerCount, "matchmaking.playersfound 3");
    EXPECT_TRUE(model.RunnerShown);
    EXPECT_TRUE(model.ExitInteractable);

    // A poll: five found.
    matcher.Tick(0.016f);
    // Waiting for the poll signal makes sure the second ticket has arrived before the status is
    // read; otherwise the count could still be 3.
    ASSERT_TRUE(rig.StepUntil([&] { return seen.polls >= 1; }));
    model.UpdatePlayerCount(status());
    EXPECT_EQ(model.PlayerCount, "matchmaking.playersfound 5");

    // Matched: the server is fetched and joined; the full ticket shows and the search's pop-up closes.
    matcher.Tick(2.0f);
    ASSERT_TRUE(rig.StepUntil([&] { return matcher.CurrentState() == MatcherState::Connecting; }));
    // Stepping may run through GettingServer before the test can look, so both states are replayed
    // to the model. They share the data read at Connecting, with State overwritten by hand.
    for (MatcherState state : {MatcherState::GettingServer, MatcherState::Connecting}) {
        MatchmakingStatus now = status();
        now.State = state;
        model.OnMatcherStateChanged(now);
    }
    EXPECT_EQ(model.Title, "matchmaking.loading");
    // The count now has a total as well: 8 places used out of 4 per team times 2 teams.
    EXPECT_EQ(model.PlayerCount, "matchmaking.playersfound 8/8");
    EXPECT_FALSE(model.RunnerShown);
    EXPECT_FALSE(model.HowToPlayShown);
    EXPECT_FALSE(model.ExitInteractable);
    // Two states were reported after the match, yet the sound is asked for once. Closing the
    // pop-up may be asked for more than once, so that count has just a lower bound.
    EXPECT_EQ(found, 1);
    EXPECT_GE(closed, 1);
    // The exact list also rules out a repeated or skipped state, which the separate waits above
    // would not notice.
    EXPECT_EQ(seen.states,
              (std::vector<MatcherState>{MatcherState::InitialPinging, MatcherState::CreatingTicket,
                                         MatcherState::Matching, MatcherState::GettingServer,
                                         MatcherState::Connecting}));
    // The signals were given the address of seen, which is destroyed before the matcher, so it is
    // taken off them while both still exist.
    matcher.StateChangedSignal->UnRegister(&seen, &Search::OnState);
    matcher.TicketPolledSignal->UnRegister(&seen, &Search::OnPoll);
    matcher.Dispose();
}

}  // namespace
}  // namespace skyrend::ui
