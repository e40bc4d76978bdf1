// The scoreboard's header strip over a fake match and static data rows made in the test: the mode, map and
// mutator painted at Initialize and on a mode change, the phase words, the round timer (rounded up, written
// once a second, only while the round is in progress), the results word at the end, and the in-game menu
// closed at game over only while the header is on screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/Map.h"
#include "data/staticdata/Mutator.h"
#include "data/staticdata/StaticData.h"
#include "engine/GameObject.h"
#include "hud/scoreboard/ScoreboardHeader.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud::test {
namespace {

// Returns the key when the catalogue has no text for it, so the comparisons below hold with or
// without a translation.
std::string Term(std::string_view key) {
    return std::string(Loc::Translate(key).value_or(key));
}

// Keeps the navigation events in the order they arrive, so a test can check both their kind and
// that there was no extra one.
struct Navigation {
    std::vector<NavigationEventType> Fired;
    void On(NavigationEventType type) { Fired.push_back(type); }
};

// Makes a static data row of whichever type has an ID and a Name. The name is a localization key,
// not display text.
template <class T>
std::shared_ptr<T> Row(std::int32_t id, std::string name) {
    auto row = std::make_shared<T>();
    row->ID = id;
    row->Name = std::move(name);
    return row;
}

// Wires a controller to a view, a fake match and signals but leaves Initialize to the test, so a
// test can still change the match before the first paint. The view is declared before the
// controller, which takes its address.
struct Header {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("ScoreboardHeader");
    ScoreboardHeaderView& view = object.AddComponent<ScoreboardHeaderView>();
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<data::DataService> data = std::make_shared<data::DataService>(nullptr);
    std::shared_ptr<online::GameModeChangedSignal> modeChanged =
        std::make_shared<online::GameModeChangedSignal>();
    std::shared_ptr<online::GameStateChangedSignal> stateChanged =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<online::GameTimerChangedSignal> timer =
        std::make_shared<online::GameTimerChangedSignal>();
    std::shared_ptr<GameEndCompletedSignal> completed = std::make_shared<GameEndCompletedSignal>();
    std::shared_ptr<NavigationBarSignal> navigation = std::make_shared<NavigationBarSignal>();
    Navigation navigated;
    ScoreboardHeaderController controller{&view};

    Header() {
        // The second letter picks the view's field, as Mode, Map and Mutator share their first: i
        // is the timer, o the mode, a the map, and the u of Mutator falls through to the last
        // branch.
        for (const char* name : {"Timer", "Mode", "Map", "Mutator"}) {
            auto& text = engine::GameObject::Create(name).AddComponent<engine::ui::Text>();
            text.GetTransform().SetParent(&object.GetTransform(), false);
            (name[1] == 'i'   ? view.TimerText
             : name[1] == 'o' ? view.GameModeText
             : name[1] == 'a' ? view.MapText
                              : view.MutatorText) = &text;
        }
        auto& icon = engine::GameObject::Create("ModeIcon").AddComponent<engine::ui::Image>();
        icon.GetTransform().SetParent(&object.GetTransform(), false);
        view.GameModeIcon = &icon;
        auto rows = std::make_shared<data::StaticData>();
        // The tables start out absent, so each is created empty before rows are pushed through it.
        rows->GameModes.emplace();
        rows->Maps.emplace();
        rows->Mutators.emplace();
        // Two modes are needed: the match starts in mode 3, and 4 is there for a mode change to
        // move to. Any other id, such as 99, has no row.
        for (auto [id, name] : {std::pair{3, "mode.teamdeathmatch"}, std::pair{4, "mode.battleball"}})
            rows->GameModes->push_back(Row<data::GameMode>(id, name));
        rows->Maps->push_back(Row<data::Map>(5, "map.bastion"));
        rows->Mutators->push_back(Row<data::Mutator>(2, "mutator.lowgravity"));
        data->Configure(rows);

        match->Info.HasGameMode = match->Info.HasSession = true;
        match->Info.ModeID = 3;
        match->Info.MapID = 5;
        match->Info.State = game::GameState::Skirmish;
        controller.GameModeChangedSignal = modeChanged;
        controller.GameStateChangedSignal = stateChanged;
        controller.GameTimerChangedSignal = timer;
        controller.GameEndCompletedSignal = completed;
        controller.NavigationBarSignal = navigation;
        controller.Match = match;
        controller.DataService = data;
        navigation->Register(&navigated, &Navigation::On);
    }
    // Stops the controller listening while the view and signals still exist, as members are
    // destroyed after this body. A test may already have called Dispose, so a second call has to
    // be harmless.
    ~Header() { controller.Dispose(); }

    // Updates the match before firing, so the state read from the match and the one carried by the
    // signal agree.
    void Enter(game::GameState state) {
        match->Info.State = state;
        stateChanged->Fire(state);
    }
};

TEST(ScoreboardHeaderTest, InitializePaintsTheMatchAtOnceAndAModeChangeRepaintsItsTexts) {
    Header h;
    h.match->Info.MutatorType = 2;
    h.controller.Initialize();
    // The mode's text is the row's key in capitals, whereas the map and mutator texts are expected
    // exactly as Term returns them.
    EXPECT_EQ(h.view.GameModeText->GetText(), "MODE.TEAMDEATHMATCH");
    EXPECT_EQ(h.view.MapText->GetText(), Term("map.bastion"));
    EXPECT_EQ(h.view.MutatorText->GetText(), Term("mutator.lowgravity"));
    EXPECT_EQ(h.view.TimerText->GetText(), Term("scoreboard.skirmish"));
    EXPECT_FALSE(h.view.GameModeIcon->IsEnabled()) << "no mode icon to show: no blank square either";

    h.match->Info.MutatorType = 0;
    // The match still says mode 3 here, so the new text must come from the id in the signal. The
    // mutator is read from the match again, which is why it was cleared first.
    h.modeChanged->Fire(4);
    EXPECT_EQ(h.view.GameModeText->GetText(), "MODE.BATTLEBALL");
    EXPECT_EQ(h.view.MutatorText->GetText(), "") << "no mutator";
    h.modeChanged->Fire(99);  // no such mode: the texts stay
    EXPECT_EQ(h.view.GameModeText->GetText(), "MODE.BATTLEBALL");
}

TEST(ScoreboardHeaderTest, ThePhaseWordsAndTheRoundTimerRoundedUpOnceASecond) {
    Header h;
    h.controller.Initialize();
    h.timer->Fire(42.0);
    EXPECT_EQ(h.view.TimerText->GetText(), Term("scoreboard.skirmish")) << "the warm-up keeps its word";
    h.Enter(game::GameState::Starting);
    EXPECT_EQ(h.view.TimerText->GetText(), Term("scoreboard.starting"));
    h.Enter(game::GameState::MapVote);
    EXPECT_EQ(h.view.TimerText->GetText(), Term("scoreboard.waiting"));

    h.Enter(game::GameState::Progress);
    EXPECT_EQ(h.view.TimerText->GetText(), Term("scoreboard.waiting")) << "the timer signal fills it";
    struct Case {
        double Seconds;
        const char* Shown;
    };
    // Each time is rounded up and then split into minutes and seconds: 59.2 becomes 60 and reads
    // 1:00, and 125.5 becomes 126, or 2:06. Neighbouring rows round to different seconds, so each
    // one causes a new write.
    for (const Case c : {Case{59.2, "1:00"}, Case{59.0, "0:59"}, Case{125.5, "2:06"}, Case{0.0, "0:00"}}) {
        h.timer->Fire(c.Seconds);
        EXPECT_EQ(h.view.TimerText->GetText(), c.Shown) << c.Seconds;
    }
    // Within the same whole second the label is not written again.
    h.timer->Fire(10.0);
    // 10.0 and 9.4 both round up to 10, so the marker survives unless the label is rewritten
    // needlessly.
    h.view.TimerText->SetText("marker");
    h.timer->Fire(9.4);
    EXPECT_EQ(h.view.TimerText->GetText(), "marker");
    h.Enter(game::GameState::Overtime);
    // 8.5 rounds up to 9, a new second, so the marker is replaced. It also shows that the timer
    // runs on in overtime.
    h.timer->Fire(8.5);
    EXPECT_EQ(h.view.TimerText->GetText(), "0:09");
}

TEST(ScoreboardHeaderTest, GameOverClosesTheMenuOnlyWhileTheHeaderShowsAndTheEndShowsTheResults) {
    Header h;
    h.controller.Initialize();
    h.object.SetActive(false);
    h.Enter(game::GameState::GameOver);
    EXPECT_TRUE(h.navigated.Fired.empty()) << "the menu is closed: nothing to close";
    h.object.SetActive(true);
    // The same state is entered a second time, now with the header active. Comparing the whole
    // list proves that exactly one event was sent and that the hidden pass added none.
    h.Enter(game::GameState::GameOver);
    EXPECT_EQ(h.navigated.Fired, std::vector<NavigationEventType>{NavigationEventType::GameBack});

    // Hidden again so that the completion signal has to bring the header up by itself, not just
    // change its text.
    h.object.SetActive(false);
    h.completed->Fire();
    EXPECT_TRUE(h.object.ActiveSelf());
    EXPECT_EQ(h.view.TimerText->GetText(), Term(ScoreboardHeaderView::ResultsTerm));
    h.controller.Dispose();
    // Skirmish would normally put its own word in the timer label, so the unchanged results text
    // shows that Dispose ended the subscription.
    h.Enter(game::GameState::Skirmish);
    EXPECT_EQ(h.view.TimerText->GetText(), Term(ScoreboardHeaderView::ResultsTerm)) << "no longer listening";
}

}  // namespace
}  // namespace skyrend::hud::test
