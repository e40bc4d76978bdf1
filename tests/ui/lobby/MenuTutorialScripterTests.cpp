// The menu tutorial scripter on the menus as the game composes them: a signed-in player's first-run
// tutorials start on arriving home, lift the control they point at above the scrim with a bubble beside
// it, complete (recorded, with their step) when it is pressed, and the next one plays on the next arrival.
// The change that starts a tutorial is not taken as its next change. A control that cannot be found, or a
// script without a flow, releases the menus: no scrim, no blocker, nothing recorded, one error. The first
// match restarts matchmaking away from the search and the vote, and the first rewards screen hides play
// again until it is left.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "online/client/GameSignals.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingLog.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/lobby/MenuTutorial.h"
#include "ui/lobby/MenuTutorialScripter.h"
#include "ui/menus/MenuController.h"

namespace skyrend::ui {
namespace {

using S = ScreenId;

class ComposedTutorials : public skyrend::test::ComposedMenusTest {
protected:
    // A player back from the first match, whom the backend enables the first-run tutorials for.
    void SignIn(std::vector<std::string> tutorials) {
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->UserID = 31;
        user->Profile->TotalGames = 1;
        user->Profile->PlayShards = 4;
        user->TutorialList = std::move(tutorials);
        _cache->UserData = user;
    }

    void Open() {
        LoadMenusScene();
        _scripter = FromScene<MenuTutorialScripter>();
        ASSERT_TRUE(_scripter);
        _scripter->ReportStep = [this](FTUEStep step) { _steps.push_back(static_cast<int>(step)); };
        _scripter->Logger = _log;
        const auto service = FromScene<MenuTutorialService>();
        ASSERT_TRUE(service);
        service->Logger = _log;
        _controller = FromScene<MenuController>();
        ASSERT_TRUE(_controller);
    }

    std::vector<std::string> Completed() const {
        const auto settings = _cache->GetOrCreateUserSettings();
        return settings ? settings->CompletedTutorials : std::vector<std::string>{};
    }

    engine::GameObject& Node(ScreenId screen, const char* path) const {
        engine::GameObject* node = FindUiNode(_controller->GetMenuById(screen)->GetGameObject(), path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }

    std::shared_ptr<test::RecordingLog> _log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<data::PlayerCache> _cache = _project.Get<data::PlayerCache>();
    std::shared_ptr<MenuTutorialScripter> _scripter;
    std::shared_ptr<MenuController> _controller;
    std::vector<int> _steps;
};

TEST_F(ComposedTutorials, TheStoreTutorialPointsAtTheStoreButtonCompletesOnItsPressAndPlayFollows) {
    ASSERT_TRUE(_cache);
    SignIn({"OpenStoreTutorial", "PressPlayTutorial"});
    Open();
    ASSERT_EQ(_controller->CurrentScreen(), S::Home);

    // Arriving home started the store tutorial; that arrival did not also count as its next change.
    ASSERT_TRUE(_scripter->IsActive());
    EXPECT_EQ(_scripter->ActiveTutorial()->Name, "OpenStoreTutorial");
    // Lifted out of the home screen's top bar into the overlay's layer.
    EXPECT_EQ(FindUiNode(_controller->GetMenuById(S::Home)->GetGameObject(), "TopBar/StoreButton"), nullptr);
    engine::GameObject* lifted = engine::GameObject::Find("StoreButton");
    ASSERT_NE(lifted, nullptr);
    engine::GameObject& storeButton = *lifted;
    const MenuTutorialPopupView* view = _scripter->View;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(storeButton.GetTransform().GetParent(), &view->Foreground().GetTransform()) << "lifted";
    EXPECT_TRUE(view->ScrimShown());
    EXPECT_TRUE(view->BlockerShown());
    ASSERT_TRUE(view->BubbleShown());
    EXPECT_EQ(FindUiNode(view->Bubble(), "Text")->GetComponent<engine::ui::Text>()->GetText(),
              "Open the store.");
    EXPECT_TRUE(_steps.empty());
    EXPECT_TRUE(Completed().empty());

    // Its press opens the store as ever, and completes the tutorial with its step.
    storeButton.GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(_controller->CurrentScreen(), S::Store);
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_EQ(_steps, std::vector<int>{9});
    EXPECT_EQ(Completed(), std::vector<std::string>{"OpenStoreTutorial"});
    EXPECT_EQ(storeButton.GetTransform().GetParent(), &Node(S::Home, "TopBar").GetTransform()) << "put back";
    EXPECT_FALSE(view->ScrimShown() || view->BlockerShown() || view->BubbleShown());

    // Back home, the next one points at Play; the store tutorial never plays again.
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Pop, S::Back, nullptr);
    Frame();
    ASSERT_EQ(_controller->CurrentScreen(), S::Home);
    ASSERT_TRUE(_scripter->IsActive());
    EXPECT_EQ(_scripter->ActiveTutorial()->Name, "PressPlayTutorial");
    EXPECT_EQ(engine::GameObject::Find("PlayButton")->GetTransform().GetParent(),
              &view->Foreground().GetTransform());
    EXPECT_NE(
        FindUiNode(_controller->GetMenuById(S::Home)->GetGameObject(), "ActionBar/PlayButtonPlaceholder"),
        nullptr)
        << "Play's placeholder holds its slot";
    EXPECT_EQ(FindUiNode(view->Bubble(), "Text")->GetComponent<engine::ui::Text>()->GetText(),
              "Press Play to jump into a match!");
    EXPECT_EQ(_log->Count(zarvo::LogLevel::Error), 0) << "nothing went wrong in the tutorials";
}

TEST_F(ComposedTutorials, AMissingControlOrAScriptWithoutAFlowReleasesTheMenusUnrecorded) {
    ASSERT_TRUE(_cache);
    SignIn({});
    Open();
    ASSERT_FALSE(_scripter->IsActive());
    const MenuTutorialPopupView* view = _scripter->View;
    ASSERT_NE(view, nullptr);

    struct Case {
        MenuTutorialScript script;
        const char* error;
    };
    for (const Case& c : {Case{MenuTutorialScript::CollectShards,
                               "Script is not handled by the tutorial service: CollectShards"},
                          Case{MenuTutorialScript::None, "Tutorial has no script: Broken"},
                          Case{MenuTutorialScript::OpenStore, "Could not find StoreButton"}}) {
        SCOPED_TRACE(c.error);
        if (c.script == MenuTutorialScript::OpenStore)
            _scripter->FindObject = [](std::string_view) { return nullptr; };
        MenuTutorial broken;
        broken.Name = "Broken";
        broken.Script = c.script;
        _scripter->PlayTutorial(broken);
        EXPECT_FALSE(_scripter->IsActive());
        EXPECT_FALSE(view->ScrimShown() || view->BlockerShown() || view->BubbleShown());
        EXPECT_EQ(_log->Count(zarvo::LogLevel::Error, c.error), 1);
    }
    EXPECT_EQ(_log->Count(zarvo::LogLevel::Error), 3);
    EXPECT_TRUE(Completed().empty());
}

TEST_F(ComposedTutorials, TheFirstMatchRestartsMatchmakingAwayFromTheSearchAndCompletesWhenTheMapIsSet) {
    ASSERT_TRUE(_cache);
    SignIn({});
    Open();
    std::vector<std::int32_t> connects;
    _scripter->ConnectViaMatchmaking = [&connects](std::int32_t playlist) { connects.push_back(playlist); };
    MenuTutorial first;
    first.Name = "AutoMatchmakeFirstGameTutorial";
    first.Script = MenuTutorialScript::AutoMatchmake;
    _scripter->PlayTutorial(first);
    const auto changed = _project.Get<app::MenuChangedSignal>();
    for (const S screen : {S::MatchmakingSearching, S::MapVoting, S::Home}) {
        app::MenuChangeData change;
        change.NewScreen = screen;
        changed->Fire(change);
    }
    EXPECT_EQ(connects, std::vector<std::int32_t>{0}) << "only the return home restarts it";
    _project.Get<online::MapChangedSignal>()->Fire(3);
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_EQ(_steps, std::vector<int>{0});
    EXPECT_EQ(Completed(), std::vector<std::string>{"AutoMatchmakeFirstGameTutorial"});
}

TEST_F(ComposedTutorials, TheFirstRewardsScreenHidesPlayAgainAndCompletesWhenLeft) {
    ASSERT_TRUE(_cache);
    SignIn({});
    Open();
    struct Hidden {
        int count = 0;
        void On() { ++count; }
    } hidden;
    const auto hide = _project.Get<online::HideEndRoundPlayAgainSignal>();
    hide->Register(&hidden, &Hidden::On);
    MenuTutorial first;
    first.Name = "HideFirstPlayAgainTutorial";
    first.Script = MenuTutorialScript::HideFirstPlayAgain;
    _scripter->PlayTutorial(first);
    EXPECT_EQ(hidden.count, 1);
    EXPECT_EQ(_steps, std::vector<int>{2});
    EXPECT_TRUE(_scripter->IsActive());
    app::MenuChangeData change;
    change.NewScreen = S::Home;
    _project.Get<app::MenuChangedSignal>()->Fire(change);
    hide->UnRegister(&hidden, &Hidden::On);
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_EQ(_steps, (std::vector<int>{2, 3}));
    EXPECT_EQ(Completed(), std::vector<std::string>{"HideFirstPlayAgainTutorial"});
}

}  // namespace
}  // namespace skyrend::ui
