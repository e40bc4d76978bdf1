/*
 * Plays a map vote against MapVotingModel by firing its signals and calling its methods, then
 * compares an ordered text log of the display calls, the requests and the votes sent. The model
 * tests share a rig that owns the signals, the results object and the display, so a test can act
 * as the server on one side and as the screen on the other. On a map change the visible model
 * stores candidates, counts and local vote in the results object; the replay tests start from such
 * an object and pass it to ReplayMapVotingResults. Because the log keeps call order, swapped calls
 * fail an expectation just as wrong values do.
 */
#include "ui/home/MapVoting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "foundation/util/ILocalization.h"
#include "support/RecordingTelemetry.h"

namespace skyrend::ui {
namespace {

using online::MapVoteCandidate;

// "key(p0,p1)": which term with which parameters.
class EchoLocalization final : public zarvo::ILocalization {
public:
    // An empty parameter list and a list holding one empty string give different texts: the first
    // returns the bare key, the second returns "key()". Expectations such as
    // "matchmaking.gamebegins()" rely on this to show that a parameter was passed but had no text.
    std::string Translate(std::string_view key, const std::vector<std::string>& parameters) const override {
        std::string text(key);
        if (parameters.empty()) return text;
        text += '(';
        for (std::size_t i = 0; i < parameters.size(); ++i) text += (i ? "," : "") + parameters[i];
        return text + ')';
    }
};

// The separator follows every value, so {0, 2, 1} becomes "0;2;1;" and an empty list becomes an
// empty string.
std::string Join(const std::vector<std::int32_t>& values) {
    std::string text;
    for (std::int32_t v : values) text += std::to_string(v) + ";";
    return text;
}

// Turns each display call into one string in a single list, so a whole exchange, including its
// order, can be checked with one vector comparison.
class RecordingDisplay final : public IMapVoteDisplay {
public:
    std::vector<std::string> calls;

    void SetTitle(const std::string& text) override { calls.push_back("title " + text); }
    void SetSubtitle(const std::string& text) override { calls.push_back("subtitle " + text); }
    // Writes map before mode, the reverse of the order in which the candidates are initialised:
    // {2, 5, 0} is logged as "5/2/0".
    void SetMapCandidates(const std::vector<MapVoteCandidate>& candidates) override {
        std::string text = "candidates ";
        for (const MapVoteCandidate& c : candidates)
            text += std::to_string(c.MapID) + "/" + std::to_string(c.ModeID) + "/" +
                    std::to_string(c.MutatorID) + ";";
        calls.push_back(text);
    }
    // The local index is logged as it arrives; -1 stands for no local vote.
    void SetMapVotes(const std::vector<std::int32_t>& votes, std::int32_t local) override {
        calls.push_back("votes " + Join(votes) + " local " + std::to_string(local));
    }
    void SetButtonsInteractable(bool on) override { calls.push_back(on ? "buttons on" : "buttons off"); }
    void SetMapChosen(std::int32_t index, bool hasVotes, bool localVoted) override {
        calls.push_back("chosen " + std::to_string(index) + (hasVotes ? " voted" : " unvoted") +
                        (localVoted ? " local" : " squad"));
    }
    void SetMutator(std::int32_t id, bool animate) override {
        calls.push_back("mutator " + std::to_string(id) + (animate ? " animated" : " still"));
    }
    void PlayLocalMapVoteAudio() override { calls.push_back("audio local"); }
    void OtherPlayerMapVoteAudio() override { calls.push_back("audio other"); }
    void MapVoteResultsAudio() override { calls.push_back("audio result"); }

    // Hands the log over and leaves an empty one behind, so the next check sees only the calls
    // made after this one. Tests also call it without using the result, to drop setup calls.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

// Member order matters here: the model is built from the signals, results and display declared
// above it, and is destroyed before them because destruction runs in reverse.
struct VoteRig {
    MapVoteSignals signals{std::make_shared<online::GameTimerChangedSignal>(),
                           std::make_shared<online::GameStateChangedSignal>(),
                           std::make_shared<online::MapChangedSignal>(),
                           std::make_shared<online::MutatorChangedSignal>(),
                           std::make_shared<online::SendMapVoteCandidateRequestSignal>(),
                           std::make_shared<online::MapVoteCandidateResponseSignal>(),
                           std::make_shared<online::SendMapVoteSignal>(),
                           std::make_shared<online::MapVotesUpdatedSignal>()};
    std::shared_ptr<online::MapVotingResults> results = std::make_shared<online::MapVotingResults>();
    RecordingDisplay display;
    // The display goes in as a plain pointer, so the rig keeps ownership and has to outlive the
    // model's use of it.
    MapVotingModel model{signals, results, std::make_shared<EchoLocalization>(), &display};
    int requests = 0;
    std::vector<std::int32_t> sent;

    // OnRequest and OnSent listen where the server side would, counting candidate requests and
    // keeping the vote indices in the order they were sent.
    void OnRequest() { ++requests; }
    void OnSent(const std::int32_t& index) { sent.push_back(index); }

    // The listeners are registered before the model starts, so nothing it sends from Initialize
    // onwards can be missed. The model is then made visible, because the map change and mutator
    // handling tested below depend on visibility.
    explicit VoteRig(game::GameState state = game::GameState::MapVote) {
        signals.SendMapVoteCandidateRequest->Register(this, &VoteRig::OnRequest);
        signals.SendMapVote->Register(this, &VoteRig::OnSent);
        model.Initialize(state);
        model.SetVisible(true);
    }
    // Registration used this rig's address, so it is taken back while the rig still exists; the
    // signals are shared pointers and could outlive it.
    ~VoteRig() {
        signals.SendMapVoteCandidateRequest->UnRegister(this, &VoteRig::OnRequest);
        signals.SendMapVote->UnRegister(this, &VoteRig::OnSent);
    }
};

// The fields run mode, map, mutator. Index 1, mode 3 on map 6, is the candidate for which the
// later tests set up data records.
const std::vector<MapVoteCandidate> ThreeCandidates{{2, 5, 0}, {3, 6, 1}, {4, 7, 0}};

// Silence belongs to the activation, not to the model's lifetime: the first count update after
// OnMenuActive sets the numbers without a sound, and a later one with a new vote plays the other
// player's sound.
TEST(MapVotingModelTest, EachActivationAsksForCandidatesAndOnlyItsFirstCountUpdateIsSilent) {
    VoteRig rig;
    rig.model.OnMenuActive();
    EXPECT_EQ(rig.requests, 1);
    rig.signals.MapVoteCandidateResponse->Fire(ThreeCandidates);
    // All zeros still reaches the display, but as the first update it makes no sound. The next one
    // raises index 0 from 0 to 1 with no local vote cast, hence "audio other".
    rig.signals.MapVotesUpdated->Fire({0, 0, 0});
    rig.signals.MapVotesUpdated->Fire({1, 0, 0});
    EXPECT_EQ(rig.display.Take(),
              (std::vector<std::string>{"title matchmaking.mapvotingheader", "candidates 5/2/0;6/3/1;7/4/0;",
                                        "votes 0;0;0; local -1", "votes 1;0;0; local -1", "audio other"}));
    // The second activation sends a new request and silences the next update again: the count at
    // index 1 goes from 0 to 1, yet no audio call follows.
    rig.model.OnMenuActive();
    rig.signals.MapVotesUpdated->Fire({1, 1, 0});
    EXPECT_EQ(rig.requests, 2);
    EXPECT_EQ(rig.display.Take(),
              (std::vector<std::string>{"title matchmaking.mapvotingheader", "votes 1;1;0; local -1"}));
}

// The shown number is the time left rounded up, and the display is called only when that number
// changes.
TEST(MapVotingModelTest, TheCountdownChangesOncePerWholeSecondAndOnlyDuringTheVote) {
    VoteRig rig;
    struct Step {
        double secondsLeft;
        const char* shown;  // nullptr: no change
    };
    // 6.2 and 6.01 both round up to 7, so the second makes no call; 5.9 gives 6 and 0.4 gives 1.
    // At 0.0 the text gets an empty parameter, logged as "()", and going below zero changes
    // nothing more.
    const Step steps[] = {
        {6.2, "subtitle matchmaking.gamebegins(7)"}, {6.01, nullptr},
        {5.9, "subtitle matchmaking.gamebegins(6)"}, {0.4, "subtitle matchmaking.gamebegins(1)"},
        {0.0, "subtitle matchmaking.gamebegins()"},  {-0.5, nullptr}};
    for (const Step& step : steps) {
        rig.signals.GameTimerChanged->Fire(step.secondsLeft);
        const std::vector<std::string> calls = rig.display.Take();
        if (step.shown == nullptr)
            EXPECT_TRUE(calls.empty()) << step.secondsLeft;
        else
            EXPECT_EQ(calls, std::vector<std::string>{step.shown}) << step.secondsLeft;
    }
    // One check covers two signals: leaving the vote state switches the buttons off, and the timer
    // value of 30 that follows adds no subtitle. Returning to MapVote switches the buttons on
    // again.
    rig.signals.GameStateChanged->Fire(game::GameState::Skirmish);
    rig.signals.GameTimerChanged->Fire(30.0);
    EXPECT_EQ(rig.display.Take(), std::vector<std::string>{"buttons off"});
    rig.signals.GameStateChanged->Fire(game::GameState::MapVote);
    EXPECT_EQ(rig.display.Take(), std::vector<std::string>{"buttons on"});
}

// The vote is kept in the model and outlives an activation, so a player who leaves the screen and
// comes back cannot vote twice.
TEST(MapVotingModelTest, OnlyTheFirstPressCastsAVoteEvenAcrossActivations) {
    VoteRig rig;
    rig.model.OnMenuActive();
    rig.signals.MapVoteCandidateResponse->Fire(ThreeCandidates);
    rig.display.Take();
    rig.model.OnMapVotePressed(2);
    EXPECT_EQ(rig.display.Take(), (std::vector<std::string>{"buttons off", "audio local"}));
    // Both later presses, one before and one after the new activation, are ignored: the sent list
    // still holds just index 2.
    rig.model.OnMapVotePressed(1);
    rig.model.OnMenuActive();
    rig.model.OnMapVotePressed(0);
    EXPECT_EQ(rig.sent, std::vector<std::int32_t>{2});
    EXPECT_EQ(rig.model.LocalVoteIndex(), 2);
    // Looking at the last entry skips the title call from the activation. It works because this is
    // the first count update since then, so no audio call comes after the votes line.
    rig.signals.MapVotesUpdated->Fire({0, 0, 1});
    EXPECT_EQ(rig.display.Take().back(), "votes 0;0;1; local 2");
}

// The shared results are written at the map change, not while votes come in, and a hidden model
// leaves them alone.
TEST(MapVotingModelTest, TheMapChangeKeepsTheVoteInTheSharedResultsOnlyWhileVisible) {
    VoteRig rig;
    rig.results->Candidates = {{9, 9, 9}};  // left from an earlier vote: emptied at initialisation
    rig.results->Votes = {4};
    rig.results->LocalPlayerVote = 3;
    // The rig's own model was initialised before the leftovers were written, so a second model on
    // the same results is needed to show Initialize emptying them. It also shows that Initialize
    // and Dispose work with neither localization nor display.
    MapVotingModel fresh{rig.signals, rig.results, nullptr, nullptr};
    fresh.Initialize(game::GameState::Idle);
    EXPECT_TRUE(rig.results->Candidates.empty());
    EXPECT_TRUE(rig.results->Votes.empty());
    // Disposed so that only the rig's model answers the signals fired below.
    fresh.Dispose();

    rig.model.OnMenuActive();
    rig.signals.MapVoteCandidateResponse->Fire(ThreeCandidates);
    rig.model.OnMapVotePressed(1);
    rig.signals.MapVotesUpdated->Fire({0, 2, 1});
    // While hidden, the map change stores nothing, although candidates, counts and a local vote
    // are all known.
    rig.model.SetVisible(false);
    rig.signals.MapChanged->Fire(6);
    EXPECT_TRUE(rig.results->Candidates.empty());
    rig.model.SetVisible(true);
    // Drops everything logged so far, so the final check shows that the visible map change makes
    // exactly one display call, the result sound.
    rig.display.Take();
    rig.signals.MapChanged->Fire(6);
    EXPECT_EQ(rig.results->Candidates, ThreeCandidates);
    EXPECT_EQ(rig.results->Votes, (std::vector<std::int32_t>{0, 2, 1}));
    EXPECT_EQ(rig.results->LocalPlayerVote, 1);
    EXPECT_EQ(rig.display.Take(), std::vector<std::string>{"audio result"});
}

// 0 and -1 produce no call, the repeated 3 is announced once, and 4 arrives while hidden and is
// not shown later when the model becomes visible. 5 is then announced as usual.
TEST(MapVotingModelTest, AMutatorIsAnnouncedOnceAndOnlyARealOneWhileVisible) {
    VoteRig rig;
    for (std::int32_t id : {0, -1, 3, 3}) rig.signals.MutatorChanged->Fire(id);
    rig.model.SetVisible(false);
    rig.signals.MutatorChanged->Fire(4);
    rig.model.SetVisible(true);
    rig.signals.MutatorChanged->Fire(5);
    EXPECT_EQ(rig.display.Take(), (std::vector<std::string>{"mutator 3 animated", "mutator 5 animated"}));
}

// The log is read without clearing it first, so this also shows that Initialize and SetVisible
// alone make no display calls.
TEST(MapVotingModelTest, ADisposedModelNoLongerFollowsTheSignals) {
    VoteRig rig;
    rig.model.Dispose();
    rig.signals.MapVoteCandidateResponse->Fire(ThreeCandidates);
    rig.signals.GameStateChanged->Fire(game::GameState::Skirmish);
    EXPECT_TRUE(rig.display.calls.empty());
    EXPECT_TRUE(rig.model.Candidates().empty());
}

// Builds a data row of any type with ID and Name. The pointer is returned non-const so that a
// caller can fill further fields, such as the mode's Key.
template <class T>
std::shared_ptr<T> Named(std::int32_t id, const char* name) {
    auto row = std::make_shared<T>();
    row->ID = id;
    row->Name = name;
    return row;
}

// The local vote is reported once, with its candidate's mode key and map name, at the first count update
// that knows it; a candidate whose records are missing is not reported, and neither is a later one. The
// map-choice tutorial step goes as the vote is cast, once however often the tiles are pressed.
TEST(MapVotingModelTest, TheLocalVoteIsReportedOnceWithItsModeKeyAndMapName) {
    // The tables have to be created with emplace before rows can be pushed into them. Only mode 3
    // and map 6 get a record, so candidate 1 can be reported, while candidate 0, mode 2 on map 5,
    // cannot.
    auto rows = std::make_shared<data::StaticData>();
    rows->GameModes.emplace();
    rows->Maps.emplace();
    auto mode = Named<data::GameMode>(3, "mode.teamdeathmatch");
    mode->Key = "TDM";
    rows->GameModes->push_back(mode);
    rows->Maps->push_back(Named<data::Map>(6, "map.bastion"));
    auto data = std::make_shared<data::DataService>(nullptr);
    data->Configure(rows);
    struct Case {
        const char* name;
        std::int32_t vote;  // -1: none
        std::vector<std::string> reported;
    };
    // The tutorial step depends on the press alone, so it appears for candidate 0 even though its
    // records are absent. Without a press there is neither a step nor a report.
    const Case cases[] = {
        {"KnownRecords", 1, {"step FreePlayMapChoose", "map vote TDM map.bastion"}},
        {"MissingRecords", 0, {"step FreePlayMapChoose"}},
        {"NoLocalVote", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh rig, since a model that has voted once accepts no further vote.
        VoteRig rig;
        const auto telemetry = std::make_shared<test::RecordingTelemetry>();
        rig.model.SetTelemetry(data, telemetry);
        rig.model.OnMenuActive();
        rig.signals.MapVotesUpdated->Fire({0, 0, 0});  // before the candidates: nothing to report
        rig.signals.MapVoteCandidateResponse->Fire(ThreeCandidates);
        if (c.vote >= 0) {
            rig.model.OnMapVotePressed(c.vote);
            rig.model.OnMapVotePressed(2);  // one vote per screen
        }
        // This is the first update with both candidates and local vote known, so the report is due
        // here. The next one must not repeat it.
        rig.signals.MapVotesUpdated->Fire({0, 1, 0});
        rig.signals.MapVotesUpdated->Fire({1, 1, 0});
        EXPECT_EQ(telemetry->Calls, c.reported);
    }
}

// Replay shows title, subtitle, candidates, votes and disabled buttons first, then marks the
// candidate that fits the entered match, and empties the results at the end.
TEST(MapVotingResultsReplayTest, TheChosenCandidateIsMarkedByWhoVotedForIt) {
    auto rows = std::make_shared<data::StaticData>();
    rows->GameModes.emplace();
    rows->Maps.emplace();
    rows->GameModes->push_back(Named<data::GameMode>(3, "mode.teamdeathmatch"));
    rows->Maps->push_back(Named<data::Map>(6, "map.bastion"));
    data::DataService data(nullptr);
    data.Configure(rows);
    const EchoLocalization localization;

    struct Case {
        const char* name;
        std::vector<std::int32_t> votes;
        std::int32_t localVote;
        std::optional<EnteredMatch> match;
        std::vector<std::string> expected;  // after the shared opening calls
    };
    const std::string title = "title matchmaking.enteringmode(mode.teamdeathmatch)";
    // A candidate is found by mode and map alone: index 1 carries mutator 1, yet matches with
    // mutator 0 and 4 both select it. With votes {1, 0} the chosen index 1 has none, hence
    // "unvoted", and local vote 0 differs from it, hence "squad". Mode 2 on map 6 fits no
    // candidate, so nothing is marked.
    const Case cases[] = {
        {"LocalVoteWon", {0, 2, 1}, 1, EnteredMatch{3, 6, 0}, {"chosen 1 voted local"}},
        {"SquadVoteWon", {0, 2, 1}, -1, EnteredMatch{3, 6, 0}, {"chosen 1 voted squad"}},
        {"NoVotesForTheChosen", {1, 0}, 0, EnteredMatch{3, 6, 0}, {"chosen 1 unvoted squad"}},
        {"WithMutator", {0, 1, 0}, 1, EnteredMatch{3, 6, 4}, {"chosen 1 voted local", "mutator 4 still"}},
        {"NoCandidateMatches", {0, 1, 0}, 1, EnteredMatch{2, 6, 0}, {}},
    };
    for (const Case& c : cases) {
        // Built anew for each case because the replay empties it.
        online::MapVotingResults results{ThreeCandidates, c.votes, c.localVote};
        RecordingDisplay display;
        ASSERT_TRUE(ReplayMapVotingResults(results, c.match, display, &localization, &data)) << c.name;
        // Mode 2 has no record, so its title gets an empty name and is logged as "enteringmode()",
        // while the subtitle still resolves from map 6.
        std::vector<std::string> expected{c.match->ModeID == 3 ? title : "title matchmaking.enteringmode()",
                                          "subtitle map.bastion", "candidates 5/2/0;6/3/1;7/4/0;",
                                          "votes " + Join(c.votes) + " local " + std::to_string(c.localVote),
                                          "buttons off"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(display.calls, expected) << c.name;
        EXPECT_TRUE(results.Candidates.empty()) << c.name;
    }
}

// Lacking either the candidates or the match, the replay returns false before any display call,
// which is why null localization and data are accepted here. The results are emptied all the same,
// so old votes cannot turn up in a later replay.
TEST(MapVotingResultsReplayTest, WithoutAMatchOrAVoteTheStandardLayoutShowsAndTheResultsEmpty) {
    struct Case {
        const char* name;
        std::vector<MapVoteCandidate> candidates;
        std::optional<EnteredMatch> match;
    };
    const Case cases[] = {{"NoVoteHeld", {}, EnteredMatch{3, 6, 0}},
                          {"NoMatch", ThreeCandidates, std::nullopt}};
    for (const Case& c : cases) {
        // Both cases start with counts, so the emptiness check on Votes has something to prove
        // even when there are no candidates.
        online::MapVotingResults results{c.candidates, {1, 2, 3}, 2};
        RecordingDisplay display;
        EXPECT_FALSE(ReplayMapVotingResults(results, c.match, display, nullptr, nullptr)) << c.name;
        EXPECT_TRUE(display.calls.empty()) << c.name;
        EXPECT_TRUE(results.Candidates.empty() && results.Votes.empty()) << c.name;
    }
}

}  // namespace
}  // namespace skyrend::ui
