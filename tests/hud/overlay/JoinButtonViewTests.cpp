// The join button of a custom skirmish and the spectating notice.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "hud/overlay/JoinButtonView.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

using game::GameState;

// Holds a match description that the view reads through a function, and a recorder on the join
// signal, so tests can change the match and count the requests that come out.
class JoinButtonViewTest : public ::testing::Test {
protected:
    // The defaults describe a match in which the button may show: a custom skirmish with 7 of 8
    // places taken. Initialize is left to the tests, because one of them needs different match
    // data in place first.
    void SetUp() override {
        info.HasGame = true;
        info.State = GameState::Skirmish;
        info.IsCustom = true;
        info.HumanPlayers = 7;
        info.MaxPlayers = 8;
        engine::GameObject& object = engine::GameObject::Create("join");
        view = &object.AddComponent<JoinButtonView>();
        view->PressedButton = &engine::GameObject::Create("button").AddComponent<engine::ui::Button>();
        view->RequestJoinSignal = join;
        view->GameplayStateChangeSignal = phases;
        // Match data and the south button are read through functions at the time of the call, so
        // changing the members is enough to change what the view sees.
        view->Match = [this] { return info; };
        view->SouthPressedThisFrame = [this] { return south; };
        join->Register(&requests, &Requests::On);
    }
    // Runs after each test, including the one that never initializes the view and the one that has
    // already disposed it once, so Dispose has to cope with both.
    void TearDown() override { view->Dispose(); }

    struct Requests {
        std::vector<std::uint8_t> Teams;
        void On(const std::uint8_t& team) { Teams.push_back(team); }
    } requests;
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    JoinMatchInfo info;
    bool south = false;
    JoinButtonView* view = nullptr;
    std::shared_ptr<vireo::RequestJoinSignal> join = std::make_shared<vireo::RequestJoinSignal>();
    std::shared_ptr<GameplayUIStateChangeSignal> phases = std::make_shared<GameplayUIStateChangeSignal>();
};

// Calls HandleVisibility directly, without signals, and changes the conditions row by row from a
// match where the button shows.
TEST_F(JoinButtonViewTest, TheButtonShowsOnlyInACustomSkirmishWithAFreeSlotToAWatcher) {
    struct Case {
        const char* name;
        GameState State;
        bool Custom;
        std::int32_t Humans;
        GameplayUIState Phase;
        bool Shown;
    };
    // The limit stays at 8, so 8 humans leave no place. The public game has only 2 of 8, which
    // leaves the custom flag as the one reason to hide the button.
    const std::vector<Case> cases{
        {"a spectator with a free slot", GameState::Skirmish, true, 7, GameplayUIState::Spectating, true},
        {"a waiting client", GameState::Skirmish, true, 7, GameplayUIState::Pending, true},
        {"a full room", GameState::Skirmish, true, 8, GameplayUIState::Spectating, false},
        {"a public game", GameState::Skirmish, false, 2, GameplayUIState::Spectating, false},
        {"a dead player", GameState::Skirmish, true, 7, GameplayUIState::Dead, false},
        {"a spawned player", GameState::Skirmish, true, 7, GameplayUIState::Spawned, false},
        {"after the skirmish", GameState::Progress, true, 7, GameplayUIState::Spectating, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        info.IsCustom = c.Custom;
        info.HumanPlayers = c.Humans;
        // State and phase are passed in, while the match data still says Skirmish. The last row is
        // therefore hidden because of the argument.
        view->HandleVisibility(c.State, c.Phase);
        EXPECT_EQ(view->PressedButton->GetGameObject().ActiveSelf(), c.Shown);
    }
}

// Covers the south button through a full cycle: a public match, a second Initialize in a custom
// one, and a spawn that takes the button away.
TEST_F(JoinButtonViewTest, TheSouthButtonJoinsOnlyWhileTheButtonIsShownAndInteractable) {
    info.IsCustom = false;  // a public match: the button is neither shown nor interactable
    view->Initialize();
    // Stays true for the rest of the test, so every later Tick counts as a press and only the
    // button's state decides whether a request goes out.
    south = true;
    view->Tick();
    EXPECT_TRUE(requests.Teams.empty()) << "a south press during play asks for nothing";

    view->Dispose();
    info.IsCustom = true;
    view->Initialize();
    ASSERT_TRUE(view->Shown());
    view->Tick();
    EXPECT_EQ(requests.Teams, std::vector<std::uint8_t>{0}) << "no preferred team";

    // A spawned player has no button, and the south button is his own again.
    phases->Fire(GameplayUIState::Spawned);
    EXPECT_FALSE(view->Shown());
    view->Tick();
    // The count is still 1 although the press is still reported: the hidden button added no second
    // request.
    EXPECT_EQ(requests.Teams.size(), 1u);
}

// The notice object and its text are separate: the phase shows or hides the notice, while a
// granted join switches off the text alone.
TEST(SpectateTextViewTest, TheNoticeShowsWhileWatchingAndLosesItsTextOnceAJoinIsGranted) {
    auto engine = test::MakeHeadlessEngine();
    engine::GameObject& notice = engine::GameObject::Create("notice");
    engine::GameObject& text = engine::GameObject::Create("text");
    auto& view = notice.AddComponent<SpectateTextView>();
    view.SpectateTextObject = &text;
    view.StateChangeSignal = std::make_shared<GameplayUIStateChangeSignal>();
    view.JoinRequestGranted = std::make_shared<online::JoinRequestGrantedSignal>();
    auto phases = view.StateChangeSignal;
    auto granted = view.JoinRequestGranted;
    view.Initialize();
    phases->Fire(GameplayUIState::Spawned);
    EXPECT_FALSE(notice.ActiveSelf());
    phases->Fire(GameplayUIState::Spectating);
    EXPECT_TRUE(notice.ActiveSelf());
    // The grant comes while the notice is up. The Pending phase that follows keeps the notice
    // active, which shows that the text is held back by the grant and not by the phase.
    granted->Fire(3);
    phases->Fire(GameplayUIState::Pending);
    EXPECT_TRUE(notice.ActiveSelf());
    EXPECT_FALSE(text.ActiveSelf()) << "the text does not come back";
    view.Dispose();
}

}  // namespace
}  // namespace skyrend::hud
