// The menu tutorial scripter on the menus as the game composes them: a signed-in player's first-run
// tutorials start on arriving home, lift the control they point at above the scrim with a bubble beside
// it, complete (recorded, with their step) when it is pressed, and the next one plays on the next arrival.
// The change that starts a tutorial is not taken as its next change. A control that cannot be found, or a
// script without a flow, releases the menus: no scrim, no blocker, nothing recorded, one error. The first
// match restarts matchmaking away from the search and the vote, and the first rewards screen hides play
// again until it is left.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/boot/Telemetry.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "hud/feed/CoinFountainFactory.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingLog.h"
#include "support/RecordingTelemetry.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/home/HomeMeters.h"
#include "ui/home/HomeScreens.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/EnterAliasName.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/purchase/CurrencyView.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/store/StoreEntry.h"
#include "ui/tutorial/MenuTutorial.h"
#include "ui/tutorial/MenuTutorialPopups.h"
#include "ui/tutorial/MenuTutorialScripter.h"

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

    // The offline game data, changed by `edit` (its "storebundles" array), for the run's data service.
    void ConfigureShippedStore(const std::function<void(nlohmann::json& bundles)>& edit) {
        std::ifstream in(std::string(SKYREND_CONTENT_DIR) + "/StaticData/StaticData.json");
        nlohmann::json document = nlohmann::json::parse(in);
        edit(document.at("storebundles"));
        _project.Get<data::IDataService>()->Configure(data::ParseRecord<data::StaticData>(document.dump()));
    }

    void Open() {
        LoadMenusScene();
        _scripter = FromScene<MenuTutorialScripter>();
        ASSERT_TRUE(_scripter);
        EXPECT_EQ(_scripter->TelemetryService, _project.Get<app::ITelemetryService>())
            << "the steps go to the game's telemetry";
        _scripter->TelemetryService = _telemetry;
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

    std::string BubbleText() const {
        return FindUiNode(_scripter->View->Bubble(), "Text")->GetComponent<engine::ui::Text>()->GetText();
    }
    bool Lifted(const engine::GameObject& control) const {
        return control.GetTransform().GetParent() == &_scripter->View->Foreground().GetTransform();
    }
    bool OverlayShown() const {
        const MenuTutorialPopupView* view = _scripter->View;
        return view->ScrimShown() || view->BlockerShown() || view->BubbleShown();
    }
    void Go(app::ScreenTransitionType transition, ScreenId screen) {
        _project.Get<app::RequestActiveMenuSignal>()->Fire(transition, screen, nullptr);
        Frame();
    }
    // How many times `signal` fires while `act` runs.
    template <class Signal>
    static int Firings(Signal& signal, const std::function<void()>& act) {
        struct Counter {
            int count = 0;
            void On() { ++count; }
        } counter;
        signal.Register(&counter, &Counter::On);
        act();
        signal.UnRegister(&counter, &Counter::On);
        return counter.count;
    }
    // Steps frames until `done` holds, for at most `seconds` of game time.
    template <class Done>
    bool FramesUntil(Done done, float seconds = 10.0f) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // The menus' fountains in flight, from the home screen's pool.
    int ActiveFountains() const {
        const auto* home = dynamic_cast<HomeView*>(_controller->GetMenuById(S::Home));
        const auto pool =
            home != nullptr && home->CoinFountainFactory ? home->CoinFountainFactory->Get() : nullptr;
        return pool ? pool->GetTotalActive() : -1;
    }

    std::shared_ptr<test::RecordingLog> _log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<data::PlayerCache> _cache = _project.Get<data::PlayerCache>();
    std::shared_ptr<MenuTutorialScripter> _scripter;
    std::shared_ptr<MenuController> _controller;
    std::shared_ptr<test::RecordingTelemetry> _telemetry = std::make_shared<test::RecordingTelemetry>();
    std::vector<int>& _steps = _telemetry->Steps;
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

    // Play pressed completes the last tutorial: its step, then the end of the first-run tutorials.
    engine::GameObject::Find("PlayButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_EQ(_telemetry->Calls,
              (std::vector<std::string>{"step OpenStore", "step PressPlay", "tutorial finished"}));
    EXPECT_EQ(Completed(), (std::vector<std::string>{"OpenStoreTutorial", "PressPlayTutorial"}));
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
    // The create-clan button shows only on the social screen's Clan tab and the valor road's rows are not
    // made before it opens: their flows find nothing to point at from the home screen.
    for (const Case& c :
         {Case{static_cast<MenuTutorialScript>(99), "Script is not handled by the tutorial service: Unknown"},
          Case{MenuTutorialScript::None, "Tutorial has no script: Broken"},
          Case{MenuTutorialScript::CollectValorRoadReward, "Could not find ValorRewardEntry_Normal"},
          Case{MenuTutorialScript::CreateClan, "Could not find CreateClan_Button"},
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
    EXPECT_EQ(_log->Count(zarvo::LogLevel::Error), 5);
    EXPECT_TRUE(Completed().empty());
}

TEST_F(ComposedTutorials, TheClanTutorialLiftsTheSocialButtonAndCompletesWhenItOpensTheSocialScreen) {
    ASSERT_TRUE(_cache);
    SignIn({});
    Open();
    MenuTutorial clan;
    clan.Name = "OpenClanTutorial";
    clan.Script = MenuTutorialScript::OpenClan;
    _scripter->PlayTutorial(clan);
    ASSERT_TRUE(_scripter->IsActive());
    engine::GameObject* lifted = engine::GameObject::Find("Social_Button");
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->GetTransform().GetParent(), &_scripter->View->Foreground().GetTransform()) << "lifted";
    lifted->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(_controller->CurrentScreen(), S::Social);
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_EQ(_steps.empty() ? -1 : _steps.front(), 25);
}

TEST_F(ComposedTutorials, TheValorRoadTutorialLiftsTheValorMeterAndCompletesWhenItOpensTheRoad) {
    ASSERT_TRUE(_cache);
    SignIn({"OpenValorRoadTutorial"});
    _cache->UserData->Profile->ValorHighest = 150;
    Open();
    ASSERT_EQ(_controller->CurrentScreen(), S::Home);
    ASSERT_TRUE(_scripter->IsActive());
    EXPECT_EQ(_scripter->ActiveTutorial()->Name, "OpenValorRoadTutorial");
    engine::GameObject* lifted = engine::GameObject::Find("Collect_Button");
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->GetTransform().GetParent(), &_scripter->View->Foreground().GetTransform()) << "lifted";
    lifted->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(_controller->CurrentScreen(), S::ValorRoad);
    EXPECT_EQ(_steps.empty() ? -1 : _steps.front(), 21);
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
    EXPECT_EQ(_telemetry->Calls,
              (std::vector<std::string>{"tutorial started", "step AutoMatchmakeFirstGame"}))
        << "the first match's start, then its step";
    EXPECT_EQ(Completed(), std::vector<std::string>{"AutoMatchmakeFirstGameTutorial"});
}

TEST_F(ComposedTutorials, TheFirstRewardsScreenHidesPlayAgainAndCompletesWhenLeft) {
    ASSERT_TRUE(_cache);
    SignIn({});
    Open();
    MenuTutorial first;
    first.Name = "HideFirstPlayAgainTutorial";
    first.Script = MenuTutorialScript::HideFirstPlayAgain;
    EXPECT_EQ(Firings(*_project.Get<online::HideEndRoundPlayAgainSignal>(),
                      [&] { _scripter->PlayTutorial(first); }),
              1);
    EXPECT_EQ(_steps, std::vector<int>{2});
    EXPECT_TRUE(_scripter->IsActive());
    app::MenuChangeData change;
    change.NewScreen = S::Home;
    _project.Get<app::MenuChangedSignal>()->Fire(change);
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_EQ(_steps, (std::vector<int>{2, 3}));
    EXPECT_EQ(Completed(), std::vector<std::string>{"HideFirstPlayAgainTutorial"});
}

TEST_F(ComposedTutorials, CollectShardsPointsAtThePlayShardsThenTheShardMeterAndEndsOnTheNextScreen) {
    ASSERT_TRUE(_cache);
    SignIn({"CollectShardsTutorial"});
    Open();
    ASSERT_TRUE(_scripter->IsActive());
    EXPECT_EQ(_scripter->ActiveTutorial()->Script, MenuTutorialScript::CollectShards);
    engine::GameObject* shards = engine::GameObject::Find("PlayShards");
    ASSERT_NE(shards, nullptr);
    EXPECT_TRUE(Lifted(*shards));
    EXPECT_TRUE(_scripter->View->ScrimShown());
    EXPECT_EQ(BubbleText(), "Collect your shards.");
    engine::GameObject* ok = FindUiNode(_scripter->View->Bubble(), "OkButton");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->ActiveSelf()) << "the bubble asks for OK";

    // OK puts the play shards back and lifts the shard meter; once the shards have flown to it (20 when
    // none were earned) it is pointed at, its button usable again.
    ok->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_EQ(shards->GetTransform().GetParent(),
              &_controller->GetMenuById(S::Home)->GetGameObject().GetTransform())
        << "put back";
    EXPECT_EQ(_steps, std::vector<int>{4});
    engine::GameObject* meter = engine::GameObject::Find("ShardMeter");
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(Lifted(*meter));
    auto* meterButton = meter->GetComponent<engine::ui::Button>();
    EXPECT_EQ(ActiveFountains(), 1) << "the shards fly";
    EXPECT_FALSE(meterButton->IsInteractable()) << "not while the shards fly";
    EXPECT_FALSE(_scripter->View->BubbleShown());
    ASSERT_TRUE(FramesUntil([&] { return _scripter->View->BubbleShown(); }));
    EXPECT_EQ(ActiveFountains(), 0);
    EXPECT_EQ(BubbleText(), "Open your shard pack.");
    EXPECT_FALSE(ok->ActiveSelf()) << "no OK at the meter";
    EXPECT_TRUE(meterButton->IsInteractable());

    // Pressing the meter lets the menus go; the next screen ends the tutorial.
    meterButton->onClick.Invoke();
    Frame();
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(meter->GetTransform().GetParent(), &Node(S::Home, "TopBar").GetTransform());
    EXPECT_TRUE(_scripter->IsActive());
    EXPECT_TRUE(Completed().empty());
    Go(app::ScreenTransitionType::Push, S::Store);
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_EQ(_steps, (std::vector<int>{4, 5}));
    EXPECT_EQ(Completed(), std::vector<std::string>{"CollectShardsTutorial"});
    EXPECT_EQ(_log->Count(zarvo::LogLevel::Error), 0);
}

// The home events do not run while a tutorial does, so the shards tutorial shows the last matches' earnings
// itself: the valor flies to its meter at once, the earned shards to the shard meter once OK is pressed, and
// the home screen does not show them again afterwards.
TEST_F(ComposedTutorials, CollectShardsShowsTheEarningsItselfTheValorAtOnceAndTheShardsAtTheMeter) {
    ASSERT_TRUE(_cache);
    SignIn({"CollectShardsTutorial"});
    _cache->UserData->Profile->Valor = 140;
    _cache->UserData->Profile->ValorHighest = 140;
    const auto accrued = _project.Get<data::AccruedPlayerStats>();
    ASSERT_TRUE(accrued);
    accrued->AccruedValor = 30;
    accrued->AccruedShards = 7;
    accrued->OldHighestValor = 110;
    Open();
    ASSERT_TRUE(_scripter->IsActive());
    auto* home = dynamic_cast<HomeView*>(_controller->GetMenuById(S::Home));
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->_valorView, nullptr);
    EXPECT_FALSE(home->AutoPlayFountains) << "the tutorial took the fountains over";
    EXPECT_EQ(accrued->AccruedValor, 0) << "taken once";
    EXPECT_EQ(accrued->AccruedShards, 0);
    EXPECT_EQ(ActiveFountains(), 1) << "the valor flies at once";
    const engine::ui::Text* valor = home->_valorView->_valor;
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->GetText(), "10/100") << "the valor before the match (milestones every 100)";
    ASSERT_TRUE(FramesUntil([&] { return ActiveFountains() == 0 && valor->GetText() == "40/100"; }))
        << valor->GetText();
    EXPECT_TRUE(_scripter->View->BubbleShown()) << "the play shards still wait for OK";

    FindUiNode(_scripter->View->Bubble(), "OkButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    Frame();
    auto* meterButton = engine::GameObject::Find("ShardMeter")->GetComponent<engine::ui::Button>();
    EXPECT_EQ(ActiveFountains(), 1) << "the earned shards fly";
    EXPECT_FALSE(meterButton->IsInteractable());
    ASSERT_TRUE(FramesUntil([&] { return _scripter->View->BubbleShown(); }));
    EXPECT_EQ(BubbleText(), "Open your shard pack.");
    EXPECT_TRUE(meterButton->IsInteractable());

    // Once the tutorial has ended, coming home again shows no earnings twice.
    Go(app::ScreenTransitionType::Push, S::Store);
    EXPECT_FALSE(_scripter->IsActive());
    Go(app::ScreenTransitionType::Pop, S::Back);
    ASSERT_EQ(_controller->CurrentScreen(), S::Home);
    EXPECT_TRUE(home->AutoPlayFountains) << "handed back on leaving";
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(ActiveFountains(), 0);
    EXPECT_EQ(valor->GetText(), "40/100");
    EXPECT_EQ(_steps, (std::vector<int>{4, 5}));
    EXPECT_EQ(_log->Count(zarvo::LogLevel::Error), 0);
}

TEST_F(ComposedTutorials, TheDailyItemPopupOpensTheFreeItemNoticeWhoseOkClosesItAndCompletes) {
    ASSERT_TRUE(_cache);
    SignIn({"DailyItemPopupTutorial"});
    Open();
    ASSERT_TRUE(_scripter->IsActive());
    const auto popups = _project.Get<OtherMenuSystem>();
    ASSERT_TRUE(popups);
    auto* popup = dynamic_cast<FreeItemPopup*>(popups->OpenMenu());
    ASSERT_NE(popup, nullptr) << "the free item's notice is open";
    ASSERT_NE(popup->_okButton, nullptr);
    const auto* animator = dynamic_cast<const TriggerAnimator*>(popup->_animator);
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool(FreeItemPopup::ShowParam));
    EXPECT_EQ(FindUiNode(popup->GetGameObject(), "Panel/Title")->GetComponent<engine::ui::Text>()->GetText(),
              "Free Daily Item");
    EXPECT_FALSE(OverlayShown()) << "the notice needs no scrim";

    popup->_okButton->onClick.Invoke();
    Frame();
    EXPECT_EQ(popups->OpenMenu(), nullptr);
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_EQ(_steps, std::vector<int>{15});
    EXPECT_EQ(Completed(), std::vector<std::string>{"DailyItemPopupTutorial"});
    EXPECT_EQ(_log->Count(zarvo::LogLevel::Error), 0);
}

TEST_F(ComposedTutorials, CollectDailyItemScrollsTheStoreToTheFreeItemLiftsItAndEndsOnTheNextScreen) {
    ASSERT_TRUE(_cache);
    // A tile under the free item's bundle id: the offline game data has no daily deals.
    ConfigureShippedStore([](nlohmann::json& bundles) {
        for (const nlohmann::json& bundle : nlohmann::json(bundles))
            if (bundle.at("id") == PurchaseHelper::SmallPackBundleID) {
                nlohmann::json free = bundle;
                free["id"] = MenuTutorialScripter::FreeItemBundleID;
                bundles.push_back(free);
            }
    });
    SignIn({"CollectDailyItemTutorial"});
    Open();
    ASSERT_FALSE(_scripter->IsActive()) << "it plays in the store";
    Go(app::ScreenTransitionType::Push, S::Store);
    ASSERT_TRUE(_scripter->IsActive());
    EXPECT_TRUE(_scripter->View->BlockerShown());
    EXPECT_FALSE(_scripter->View->ScrimShown()) << "no scrim while the store scrolls";

    // Once the scroll ends, the free item's tile stands lifted with its bubble, its animator switched off
    // so that it stays in place (the shipped tiles have none: each tile is given one as it comes).
    std::vector<engine::Animator*> animators;
    ASSERT_TRUE(FramesUntil([&] {
        for (StoreEntry* entry : engine::FindObjectsOfType<StoreEntry>())
            if (entry->_animator == nullptr)
                animators.push_back(entry->_animator =
                                        &entry->GetGameObject().AddComponent<engine::Animator>());
        return _scripter->View->BubbleShown();
    }));
    StoreEntry* tile = nullptr;
    for (StoreEntry* entry : engine::FindObjectsOfType<StoreEntry>())
        if (entry->BundleID() == MenuTutorialScripter::FreeItemBundleID) tile = entry;
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(Lifted(tile->GetGameObject()));
    EXPECT_TRUE(_scripter->View->ScrimShown());
    EXPECT_EQ(BubbleText(), "Collect your free daily item.");
    ASSERT_NE(tile->_animator, nullptr) << "the tile was made before the scroll ended";
    EXPECT_FALSE(tile->_animator->IsEnabled());
    EXPECT_EQ(
        std::count_if(animators.begin(), animators.end(), [](engine::Animator* a) { return a->IsEnabled(); }),
        static_cast<std::ptrdiff_t>(animators.size()) - 1)
        << "only the lifted tile's";

    // Its press puts it back; the screen it leads to (or any other) ends the tutorial.
    tile->GetGameObject().GetComponentInChildren<engine::ui::Button>()->onClick.Invoke();
    Frame();
    EXPECT_FALSE(Lifted(tile->GetGameObject()));
    if (_scripter->IsActive()) Go(app::ScreenTransitionType::Pop, S::Back);
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(_steps, std::vector<int>{10});
    EXPECT_EQ(Completed(), std::vector<std::string>{"CollectDailyItemTutorial"});
}

// The pack flow up to the purchase, which the offline game cannot make: its failure reloads, unrecorded.
TEST_F(ComposedTutorials, BuyParagonPackLiftsThePackAndTheBalanceAndItsOfflinePurchaseReloads) {
    ASSERT_TRUE(_cache);
    // The offline game data sells its medium pack under the tutorial's bundle id.
    SignIn({"BuyParagonPackTutorial"});
    _cache->UserData->Profile->TotalGames = 2;
    _cache->UserData->Profile->Paragon = 500;
    Open();
    Go(app::ScreenTransitionType::Push, S::Store);
    ASSERT_TRUE(_scripter->IsActive());
    EXPECT_EQ(_scripter->ActiveTutorial()->Script, MenuTutorialScript::BuyParagonPack);
    ASSERT_TRUE(FramesUntil([this] { return _scripter->View->BubbleShown(); }))
        << ::testing::PrintToString(_log->Lines());

    // The pack's tile and the balance stand lifted.
    StoreEntry* tile = nullptr;
    for (StoreEntry* entry : engine::FindObjectsOfType<StoreEntry>())
        if (entry->BundleID() == MenuTutorialScripter::BusterPackBundleID) tile = entry;
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(Lifted(tile->GetGameObject()));
    CurrencyView* balance = _project.Get<TopBarCurrency>()->Get();
    ASSERT_NE(balance, nullptr);
    EXPECT_TRUE(Lifted(balance->GetGameObject()));
    EXPECT_EQ(BubbleText(), "Paragon Pack");

    // Its press puts both back and buys at once (no confirmation screen), which fails offline.
    EXPECT_EQ(
        Firings(
            *_project.Get<data::ApplicationReloadSignal>(),
            [&] { tile->GetGameObject().GetComponentInChildren<engine::ui::Button>()->onClick.Invoke(); }),
        1);
    EXPECT_FALSE(Lifted(tile->GetGameObject()));
    EXPECT_FALSE(Lifted(balance->GetGameObject()));
    EXPECT_FALSE(OverlayShown());
    EXPECT_NE(_controller->CurrentScreen(), S::PurchaseConfirmation);
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_TRUE(_steps.empty());
    EXPECT_TRUE(Completed().empty());
    EXPECT_EQ(_log->Count(zarvo::LogLevel::Error), 0);
}

// A failed server action during a flow reloads the application with the error shown, and records nothing.
struct FailCase {
    MenuTutorialScript script;
    const char* how;
};

class ComposedTutorialFails : public ComposedTutorials, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ComposedTutorialFails, ReloadWithTheErrorShownAndNothingRecorded) {
    SCOPED_TRACE(GetParam().how);
    ASSERT_TRUE(_cache);
    SignIn({});
    Open();
    const auto message = std::dynamic_pointer_cast<BlockingMessage>(_project.Get<vireo::IBlockingMessage>());
    ASSERT_TRUE(message);
    const auto popups = _project.Get<OtherMenuSystem>();
    ASSERT_TRUE(popups);

    MenuTutorial tutorial;
    tutorial.Name = MenuTutorialScriptName(GetParam().script);
    tutorial.Script = GetParam().script;
    _cache->UserData->Profile->NeedNewAlias = true;
    const bool milestone = GetParam().script == MenuTutorialScript::CollectValorRoadReward;
    if (milestone)  // no valor road screen: the home's play shards stand in for its controls
        _scripter->FindObject = [](std::string_view) { return engine::GameObject::Find("PlayShards"); };
    _scripter->PlayTutorial(tutorial);
    ASSERT_TRUE(_scripter->IsActive()) << ::testing::PrintToString(_log->Lines());
    ASSERT_TRUE(GetParam().script != MenuTutorialScript::EnterNameTutorial ||
                dynamic_cast<EnterAliasName*>(popups->OpenMenu()) != nullptr);
    EXPECT_EQ(Firings(*_project.Get<data::ApplicationReloadSignal>(),
                      [&] {
                          if (GetParam().script == MenuTutorialScript::EnterNameTutorial)
                              popups->Close();
                          else if (milestone)
                              _project.Get<online::MilestoneCollectedSignal>()->Fire({});
                          else
                              _project.Get<online::PurchaseCompleteSignal>()->Fire(false);
                      }),
              1);
    // Checked before the reload takes the menus away.
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(message->Shown());
    EXPECT_EQ(message->TextRef->GetText(), Loc::TranslateOrKey("api/responseerror"));
    EXPECT_TRUE(Completed().empty());
    EXPECT_TRUE(_steps.empty());
    message->Hide();
}

INSTANTIATE_TEST_SUITE_P(
    Flows, ComposedTutorialFails,
    ::testing::Values(FailCase{MenuTutorialScript::EnterNameTutorial,
                               "name pop-up closed, a name still needed"},
                      FailCase{MenuTutorialScript::CollectShards, "a failed purchase"},
                      FailCase{MenuTutorialScript::CollectDailyItem, "a failed purchase"},
                      FailCase{MenuTutorialScript::BuyParagonPack, "a failed purchase"},
                      FailCase{MenuTutorialScript::CollectValorRoadReward, "a failed milestone collection"}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return MenuTutorialScriptName(info.param.script); });

// The name given, the name pop-up's close completes its tutorial; a store that never scrolls to the pack's
// tile lets the menus go after a while, unrecorded.
TEST_F(ComposedTutorials, TheNamePopupCompletesOnceNamedAndAStoreThatNeverScrollsLetsTheMenusGo) {
    ASSERT_TRUE(_cache);
    SignIn({});
    Open();
    const auto popups = _project.Get<OtherMenuSystem>();
    ASSERT_TRUE(popups);
    MenuTutorial name;
    name.Name = "EnterNameTutorial";
    name.Script = MenuTutorialScript::EnterNameTutorial;
    _scripter->PlayTutorial(name);
    ASSERT_NE(dynamic_cast<EnterAliasName*>(popups->OpenMenu()), nullptr);
    popups->Close();
    EXPECT_FALSE(_scripter->IsActive());
    EXPECT_EQ(_steps, std::vector<int>{16});
    EXPECT_EQ(Completed(), std::vector<std::string>{"EnterNameTutorial"});

    // A store without the pack's tile to scroll to.
    ConfigureShippedStore([](nlohmann::json& bundles) {
        bundles.erase(std::remove_if(bundles.begin(), bundles.end(),
                                     [](const nlohmann::json& bundle) {
                                         return bundle.at("id") == MenuTutorialScripter::BusterPackBundleID;
                                     }),
                      bundles.end());
    });
    Go(app::ScreenTransitionType::Push, S::Store);
    FramesUntil([] { return false; }, 1.0f);  // the store settles
    MenuTutorial pack;
    pack.Name = "BuyParagonPackTutorial";
    pack.Script = MenuTutorialScript::BuyParagonPack;
    _scripter->PlayTutorial(pack);
    EXPECT_TRUE(_scripter->View->BlockerShown());
    EXPECT_TRUE(FramesUntil([this] { return !_scripter->IsActive(); },
                            MenuTutorialScripter::StoreScrollTimeout + 2.0f));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(_log->Count(zarvo::LogLevel::Error, "The store did not scroll for BuyParagonPack"), 1);
    EXPECT_EQ(Completed(), std::vector<std::string>{"EnterNameTutorial"});
}

}  // namespace
}  // namespace skyrend::ui
