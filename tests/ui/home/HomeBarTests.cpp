// The home screen's action bar and its surroundings as the game composes them (the "Menus" scene with the
// shipped layouts): the mode button's icon per mode, its "Swap" flash and the new-event marker; the ready
// lock of the listed controls with the ready band, the ready-error toast and its restore; the pilot's
// take-off when matchmaking gets a server and its landing on the return; the connection status indicator.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BuildPaths.h"
#include "app/content/AnimatorControllerContent.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/SceneContext.h"
#include "localization/catalogue/Loc.h"
#include "online/matchmaking/MatcherSignals.h"
#include "support/ComposedMenus.h"
#include "ui/home/ConnectionStatusView.h"
#include "ui/home/HomeAction.h"
#include "ui/home/HomeScreens.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/menus/MenuNavigation.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OverlayView.h"
#include "ui/widgets/BindingIcons.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {
namespace {

using online::MatcherState;
using skyrend::test::ShownAt;

// A squad of `Count` whose host is someone else only when `Host` is false.
struct FakeSquad final : IHomeSquad {
    std::int32_t Count = 2;
    bool IsPaused() const override { return false; }
    bool IsConnected() const override { return true; }
    std::int32_t PartyCount() const override { return Count; }
    bool CanControlPlayMode() const override { return true; }
    bool LocalUserReady() const override { return false; }
    std::optional<std::string> SpectateableServerID() const override { return std::nullopt; }
    std::int32_t PlayModeID() const override { return 1; }
    std::optional<std::string> PlaySelection() const override { return std::nullopt; }
    std::optional<std::int32_t> LowestStageUnlocked() const override { return std::nullopt; }
    void ClearPings() override {}
    void SendPlaySelection(std::int32_t, const std::string&) override {}
    void Leave() override {}
};

// Connecting and connected.
struct Link {
    bool Connecting = false;
    bool Connected = false;
};

struct FakeConnection final : online::IConnectionState {
    explicit FakeConnection(Link link) : State(link) {}
    Link State;
    bool IsConnecting() const override { return State.Connecting; }
    bool IsConnected() const override { return State.Connected; }
};

// Every T of every object, shown or not.
template <class T>
std::vector<T*> Everywhere() {
    std::vector<T*> found;
    for (engine::GameObject* object : engine::GameObject::All())
        for (T* component : object->GetComponents<T>()) found.push_back(component);
    return found;
}

class ComposedHomeBar : public skyrend::test::ComposedMenusTest {
protected:
    void SetUp() override {
        engine::PlayerPrefs::DeleteKey(HomeActionModel::LastEventEndDateSeen);
        LoadMenusScene();
        const auto controller = Controller();
        ASSERT_TRUE(controller);
        home = dynamic_cast<HomeView*>(controller->GetMenuById(ScreenId::Home));
        ASSERT_NE(home, nullptr);
        root = &home->GetGameObject();
        engine::GameObject* barNode = FindUiNode(*root, "ActionBar");
        ASSERT_NE(barNode, nullptr);
        bar = barNode->GetComponent<HomeActionView>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->Model);
        cache = FromScene<data::PlayerCache>();
        ASSERT_TRUE(cache);
    }
    void TearDown() override { engine::PlayerPrefs::DeleteKey(HomeActionModel::LastEventEndDateSeen); }

    void Request(app::ScreenTransitionType transition, ScreenId screen, const void* context) {
        _project.Get<app::RequestActiveMenuSignal>()->Fire(transition, screen, context);
    }

    // The bar's model again over the composed services with a squad of two in matchmaking state `state`.
    void InSquad(const MatcherState* state) {
        zarvo::IContainer* scene = nullptr;
        for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
            if (context->GetContainer() != nullptr && context->GetContainer()->Get<MenuController>())
                scene = context->GetContainer();
        ASSERT_NE(scene, nullptr);
        HomeActionModel::Services services = bar->MakeServices(*scene);
        services.Squad = std::make_shared<FakeSquad>();
        services.MatchmakingState = [state] { return *state; };
        auto listed = std::move(bar->Model->ReadyInteractables);
        bar->Model = std::make_unique<HomeActionModel>(std::move(services), bar->_buttonView);
        bar->Model->ReadyInteractables = std::move(listed);
        bar->Model->SetVisible(true);
    }

    engine::ui::Selectable* Control(const char* path) {
        engine::GameObject* node = FindUiNode(*root, path);
        return node != nullptr ? node->GetComponent<engine::ui::Selectable>() : nullptr;
    }

    float AlphaAt(const char* path) {
        engine::GameObject* node = FindUiNode(*root, path);
        const auto* graphic = node != nullptr ? node->GetComponent<engine::ui::Graphic>() : nullptr;
        return graphic != nullptr ? graphic->color.a : -1.0f;
    }

    // Gives `animator` the shipped controller `name`, as the effects bundle (not opened headless) would.
    static void Publish(engine::Animator& animator, const std::string& name) {
        std::ifstream file(std::string(SKYREND_SOURCE_CONTENT_DIR) + "/Animation/" + name + ".json");
        const nlohmann::json source = nlohmann::json::parse(file, nullptr, false);
        ASSERT_TRUE(source.is_object()) << name;
        std::string error;
        auto controller = app::ReadAnimatorController(source.at("Controller").dump(), error);
        ASSERT_TRUE(controller) << error;
        animator.SetController(std::move(controller));
    }

    // Frames until `done` holds, at most `frames` of them.
    template <class Done>
    bool FramesUntil(Done done, int frames = 240) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }

    HomeView* home = nullptr;
    engine::GameObject* root = nullptr;
    HomeActionView* bar = nullptr;
    std::shared_ptr<data::PlayerCache> cache;
};

TEST_F(ComposedHomeBar, TheModeButtonShowsTheModesIconAndFlashesOnceTheChoiceChanges) {
    struct Case {
        data::PlayModeType mode;
        bool versus, survival, custom;
    };
    const Case cases[] = {
        {data::PlayModeType::Survival, false, true, false},
        {data::PlayModeType::Custom, false, false, true},
        {data::PlayModeType::Versus, true, false, false},
    };
    engine::Animator* animator = bar->_buttonView->_playModeButtonAnimator;
    ASSERT_NE(animator, nullptr);
    Publish(*animator, HomeActionView::PlayModeButtonController);
    // The menus' animators run on the game's animation system; here the frames step this one.
    const auto glowUntil = [&](auto done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) {
            Frame();
            animator->Update(1.0f / 60.0f);
        }
        return done();
    };
    const auto glow = [&] { return AlphaAt("ActionBar/PlayModeButton/Glow"); };
    bar->Model->RefreshUI();
    EXPECT_FALSE(glowUntil([&] { return glow() > 0.05f; }, 30)) << "the first refresh never swaps";
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        cache->SavePlayModeSelection(c.mode);
        bar->Model->RefreshUI();
        EXPECT_EQ(ShownAt(*root, "ActionBar/PlayModeButton/VersusIcon"), c.versus);
        EXPECT_EQ(ShownAt(*root, "ActionBar/PlayModeButton/SurvivalIcon"), c.survival);
        EXPECT_EQ(ShownAt(*root, "ActionBar/PlayModeButton/CustomIcon"), c.custom);
        // The flash lights the glow a few frames in and fades it out again.
        EXPECT_TRUE(glowUntil([&] { return glow() > 0.5f; }, 20));
        EXPECT_TRUE(glowUntil([&] { return glow() < 0.05f; }, 60));
    }
    // An unchanged choice does not flash again.
    bar->Model->RefreshUI();
    EXPECT_FALSE(glowUntil([&] { return glow() > 0.05f; }, 30));
}

TEST_F(ComposedHomeBar, TheNewEventMarkerShowsWhileTheServerTimeIsPastTheLastEventSeen) {
    const auto time = FromScene<data::ServerTime>();
    ASSERT_TRUE(time);
    bar->Model->RefreshUI();
    EXPECT_FALSE(ShownAt(*root, "ActionBar/PlayModeButton/NewEvent")) << "no server time yet";
    time->SetServerTimestamp(2'000'000);
    engine::PlayerPrefs::SetInt(HomeActionModel::LastEventEndDateSeen, 1'999'000);
    bar->Model->RefreshUI();
    EXPECT_TRUE(ShownAt(*root, "ActionBar/PlayModeButton/NewEvent"));
    engine::PlayerPrefs::SetInt(HomeActionModel::LastEventEndDateSeen, 2'000'100);
    bar->Model->RefreshUI();
    EXPECT_FALSE(ShownAt(*root, "ActionBar/PlayModeButton/NewEvent")) << "the running event was seen";
}

TEST_F(ComposedHomeBar, ReadyingLocksTheListedControlsOnceAndLeavingReadyRestoresWhatTheyWere) {
    MatcherState state = MatcherState::Idle;
    InSquad(&state);
    engine::ui::Selectable* mode = Control("TopBar/SettingsButton");
    engine::ui::Selectable* store = Control("TopBar/StoreButton");
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(store, nullptr);
    store->SetInteractable(false);  // locked by something else before the squad readied up
    auto* error = FindUiNode(*root, "ActionBar")->GetComponent<DisplayErrorOnUIPress>();
    ASSERT_NE(error, nullptr);
    ASSERT_NE(bar->_statusAnimator, nullptr);
    Publish(*bar->_statusAnimator, HomeActionView::StatusController);

    struct Step {
        MatcherState state;
        bool locked;
    };
    // Readied in pinging, waiting for the squad and creating the ticket; the lock is applied and lifted only
    // on a change, so a second ready state keeps the saved flags.
    const Step steps[] = {
        {MatcherState::InitialPinging, true},  {MatcherState::WaitingForParty, true},
        {MatcherState::CreatingTicket, true},  {MatcherState::Matching, false},
        {MatcherState::WaitingForParty, true}, {MatcherState::Idle, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(int(step.state));
        state = step.state;
        bar->Model->RefreshUI();
        EXPECT_EQ(mode->interactable(), !step.locked);
        EXPECT_FALSE(store->interactable()) << "kept off while locked and restored off";
        EXPECT_EQ(error->IsEnabled(), step.locked) << "the ready-error toast is armed while readied";
        EXPECT_EQ(bar->_statusAnimator->GetBool(HomeActionView::ActiveParameter), step.locked);
    }
    // Hiding the bar lifts a lock and the next showing applies it afresh.
    state = MatcherState::InitialPinging;
    bar->Model->RefreshUI();
    bar->SetVisible(false);
    EXPECT_TRUE(mode->interactable());
    EXPECT_FALSE(error->IsEnabled());
    bar->SetVisible(true);
    EXPECT_FALSE(mode->interactable());
}

TEST_F(ComposedHomeBar, APressOnALockedControlWhileReadiedShowsTheReadyError) {
    MatcherState state = MatcherState::InitialPinging;
    InSquad(&state);
    for (int i = 0; i < 3; ++i) Frame();
    engine::GameObject* settings = FindUiNode(*root, "TopBar/SettingsButton");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->GetComponent<engine::ui::Selectable>()->interactable()) << "locked";
    const auto corners = settings->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    auto* toast = dynamic_cast<BlockingMessage*>(FromScene<IMenuToast>().get());
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->Shown());
    _input.QueueTouch(0, engine::TouchPhase::Began, centre);
    Frame();
    EXPECT_TRUE(toast->Shown());
    ASSERT_NE(toast->TextRef, nullptr);
    EXPECT_EQ(toast->TextRef->GetText(), Loc::TranslateOrKey("party.readyerror"));
    _input.QueueTouch(0, engine::TouchPhase::Ended, centre);
    Frame();
    EXPECT_EQ(Controller()->CurrentScreen(), ScreenId::Home) << "the locked button opened nothing";
}

TEST_F(ComposedHomeBar, ThePilotTakesOffWhenMatchmakingGetsAServerAndLandsOnTheReturn) {
    int takeoffs = 0;
    int landings = 0;
    home->_characterTakeoffEvent = [&] { ++takeoffs; };
    home->_characterLandingEvent = [&] { ++landings; };
    const auto matcher = _project.Get<online::MatcherStateChangedSignal>();
    ASSERT_TRUE(matcher);
    matcher->Fire(MatcherState::Matching);
    EXPECT_EQ(takeoffs, 0) << "only GettingServer takes off";
    // Matching took the player to the search screen: the home screen is in the background.
    matcher->Fire(MatcherState::GettingServer);
    EXPECT_EQ(takeoffs, 0) << "not while another screen is in front";

    // Back home (matchmaking cancelled), then a squad member's matchmaking gets a server with Home in front.
    Request(app::ScreenTransitionType::Pop, ScreenId::Home, nullptr);
    Frame();
    Frame();
    ASSERT_EQ(Controller()->CurrentScreen(), ScreenId::Home);
    matcher->Fire(MatcherState::GettingServer);
    EXPECT_EQ(takeoffs, 1);
    EXPECT_TRUE(home->PilotTookOff());
    EXPECT_EQ(landings, 0);

    // The search screen comes over the home screen and goes: the pilot lands once.
    Request(app::ScreenTransitionType::Push, ScreenId::MatchmakingSearching, nullptr);
    Frame();
    Request(app::ScreenTransitionType::Pop, ScreenId::Home, nullptr);
    Frame();
    Frame();
    EXPECT_EQ(landings, 1);
    EXPECT_FALSE(home->PilotTookOff());
    Request(app::ScreenTransitionType::Push, ScreenId::Settings, nullptr);
    Frame();
    Request(app::ScreenTransitionType::Pop, ScreenId::Home, nullptr);
    Frame();
    EXPECT_EQ(landings, 1) << "a plain return shows the pilot in place";
}

TEST_F(ComposedHomeBar, TheConnectionStatusShowsMissingAndConnectingConnectionsOutsideProduction) {
    auto* status = FindUiNode(*root, "ConnectionStatus")->GetComponent<ConnectionStatusView>();
    ASSERT_NE(status, nullptr);
    auto* rtnImage = status->_rtnStatusImage;
    auto* squadImage = status->_partyStatusImage;
    ASSERT_TRUE(rtnImage && squadImage);
    const engine::Color connecting = status->_connectingColor;
    const engine::Color missing = status->_connectedColor;
    EXPECT_NE(connecting, missing);

    struct Case {
        data::EnvironmentTarget environment;
        Link rtn, squad;
        bool rtnShown, squadShown;
        std::optional<engine::Color> rtnColor, squadColor;
    };
    const Case cases[] = {
        // Production hides both whatever the connections.
        {data::EnvironmentTarget::prod, {true, false}, {false, false}, false, false, {}, {}},
        {data::EnvironmentTarget::skillzprod, {false, false}, {false, false}, false, false, {}, {}},
        // A squad setup still waiting (timed out or not) shows the connecting colour.
        {data::EnvironmentTarget::sandbox, {false, true}, {true, false}, false, true, {}, connecting},
        // No squad at all: the squad image stays in the other colour.
        {data::EnvironmentTarget::sandbox, {true, false}, {false, false}, true, true, connecting, missing},
        {data::EnvironmentTarget::sandbox, {false, true}, {false, true}, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << int(c.environment) << " rtn " << c.rtn.Connecting << c.rtn.Connected << " squad "
                     << c.squad.Connecting << c.squad.Connected);
        status->RTNService = std::make_shared<FakeConnection>(c.rtn);
        status->PartyService = std::make_shared<FakeConnection>(c.squad);
        status->Environment = c.environment;
        status->Bind();
        Frame();
        EXPECT_EQ(rtnImage->GetGameObject().ActiveSelf(), c.rtnShown);
        EXPECT_EQ(squadImage->GetGameObject().ActiveSelf(), c.squadShown);
        if (c.rtnColor) {
            EXPECT_EQ(rtnImage->color, *c.rtnColor);
        }
        if (c.squadColor) {
            EXPECT_EQ(squadImage->color, *c.squadColor);
        }
    }
}

TEST_F(ComposedHomeBar, TheMenusHintTheirGamepadActionsWhereTheyAre) {
    // The play button's main action, every back button's back and both ends of every tab bar.
    const auto actionsOn = [](engine::GameObject& node) {
        std::vector<input::BindingIconAction> actions;
        for (MenuHint* hint : node.GetComponents<MenuHint>()) {
            EXPECT_NE(hint->Icon, nullptr) << node.GetName() << ": the hint's layout was made";
            if (hint->Icon != nullptr) actions.push_back(hint->Icon->Type);
        }
        return actions;
    };
    using A = input::BindingIconAction;
    EXPECT_EQ(actionsOn(*FindUiNode(*root, "ActionBar/PlayButton")), std::vector<A>{A::MenuAccept});
    int backs = 0;
    for (MenusBackButton* back : Everywhere<MenusBackButton>()) {
        EXPECT_EQ(actionsOn(back->GetGameObject()), std::vector<A>{A::MenuBack})
            << back->GetGameObject().GetName();
        ++backs;
    }
    EXPECT_GT(backs, 10);
    int bars = 0;
    for (ZarvoToggleGroup* tabs : Everywhere<ZarvoToggleGroup>()) {
        EXPECT_EQ(actionsOn(tabs->GetGameObject()), (std::vector<A>{A::MenuTabLeft, A::MenuTabRight}));
        ++bars;
    }
    EXPECT_GT(bars, 0);
}

}  // namespace
}  // namespace skyrend::ui
