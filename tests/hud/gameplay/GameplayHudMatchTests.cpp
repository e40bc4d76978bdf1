// The gameplay HUD over a real offline match: the in-process server on loopback UDP against bots, the HUD
// built into the scene and bound by its installer in a scene container under the match's, as the gameplay
// scene composes it. Covers the spawn on joining, the cozy bar's start as the host, and the in-game menu's
// toggle and leave, its bar's tabs and how-to-play button, and the scoreboard while its key is held.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioEventLibrary.h"
#include "app/boot/MessageBox.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "foundation/di/Container.h"
#include "foundation/util/PlayerText.h"
#include "game/core/IInputController.h"
#include "hud/controls/EquippedWeaponImage.h"
#include "hud/controls/PerkButtonDisplay.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/gameplay/HudProjectBindings.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/overlay/ChargeIndicator.h"
#include "hud/overlays/CozyBar.h"
#include "hud/overlays/SeekerInstallers.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/GameplayUIStateService.h"
#include "hud/state/HudStateTestSupport.h"
#include "online/client/LoopbackSignals.h"
#include "presentation/pawns/PawnView.h"
#include "support/FakeVisualData.h"
#include "support/QuietAudio.h"
#include "support/online/FakeClientService.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::hud {
namespace {

using online::test::LoopbackMatch;

// The local pilot's input: standing still.
class IdleInput final : public game::IInputController {
public:
    game::PlayerInputState CurrentInput() const override { return {}; }
};

struct Recorder {
    std::vector<bool> Toggles;
    std::vector<NavigationEventType> Navigation;
    int LoadoutPicks = 0;
    void OnToggled(bool open) { Toggles.push_back(open); }
    void OnNavigation(NavigationEventType type) { Navigation.push_back(type); }
    void OnLoadout(std::int32_t) { ++LoadoutPicks; }
};

class RecordingHowToPlay final : public IHowToPlayPopup {
public:
    int Opened = 0;
    void OpenHowToPlay() override { ++Opened; }
};

// The published events with the match's sound table, as the content tool wrote them.
std::shared_ptr<app::AudioEventLibrary> ShippedSounds() {
    std::ifstream file(SKYREND_GENERATED_CONTENT_DIR "/Audio/AudioEvents.json");
    return std::make_shared<app::AudioEventLibrary>(nlohmann::json::parse(file));
}

class GameplayHudMatchTest : public ::testing::Test {
protected:
    GameplayHudMatchTest() {
        // What the project binds around the client service, then the gameplay scene's container.
        test::BindHudProject(match.Container, loader, box);
        match.Container.Bind<vireo::IVireoService>().AsSingle(
            std::shared_ptr<vireo::IVireoService>(match.Netcode));
        match.Container.Get<online::InGameMenuToggledSignal>()->Register(&recorder, &Recorder::OnToggled);
        match.Container.Get<vireo::RequestLoadoutSignal>()->Register(&recorder, &Recorder::OnLoadout);
        // The menus' pop-up layer and the run's audio, as the project binds them.
        match.Container.Bind<IHowToPlayPopup>().AsSingle(std::shared_ptr<IHowToPlayPopup>(howToPlay));
        match.Container.Bind<app::AudioService>().AsSingle(audio.service);
        match.Container.Bind<app::AudioEventLibrary>().AsSingle(ShippedSounds());
        installer.Objects = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
        installer.InstallBindings(scene);
        scene.CreateNoNLazyObjects();
    }
    ~GameplayHudMatchTest() override { scene.Dispose(); }

    bool Joined(double limit) {
        match.Netcode->ConnectToLoopback();
        if (!match.FrameUntil([&] { return match.Service->LocalPlayerHasJoined(); }, limit)) return false;
        match.Service->InputController = &input;
        match.Service->DelayedInitialize();  // the gameplay scene's start hands the core its input
        // What the scene loader announces once the match's arena is in: the HUD sets the mode up.
        match.Container.Get<online::ArenaLoadedSignal>()->Fire();
        return true;
    }

    skyrend::test::QuietAudio audio;  // outlives the match, whose container holds its service
    LoopbackMatch match{online::test::LoopbackMatchOptions{.Stepped = true}};
    IdleInput input;
    std::shared_ptr<test::FakeSceneLoader> loader = std::make_shared<test::FakeSceneLoader>();
    std::shared_ptr<app::MessageBox> box = std::make_shared<app::MessageBox>();
    std::shared_ptr<RecordingHowToPlay> howToPlay = std::make_shared<RecordingHowToPlay>();
    Recorder recorder;
    zarvo::Container scene{&match.Container};
    GameplayHudInstaller& installer =
        engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();
};

// The HUD's weapon images, perk button and phase service look their records up in the project's visual
// data catalogue; without one they have none.
TEST(GameplayHudInstallerTest, TheHudLooksRecordsUpInTheProjectsVisualDataCatalogue) {
    engine::Engine engine;
    for (const bool withCatalogue : {true, false}) {
        SCOPED_TRACE(withCatalogue);
        zarvo::Container project;
        std::shared_ptr<app::IVisualDataService> catalogue;
        if (withCatalogue) {
            catalogue = std::make_shared<skyrend::test::FakeVisualData>();
            project.Bind<app::IVisualDataService>().AsSingle(catalogue);
        }
        zarvo::Container scene{&project};
        auto& installer = engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();
        installer.Objects = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
        installer.InstallBindings(scene);
        ASSERT_TRUE(scene.Get<PerkButtonDisplay>());
        EXPECT_EQ(scene.Get<PerkButtonDisplay>()->Visuals, catalogue);
        auto* image =
            installer.Objects.PrimaryGauge->GetGameObject().GetComponentInChildren<EquippedWeaponImage>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Visuals, catalogue);
        ASSERT_TRUE(scene.Get<GameplayUIStateService>());
        EXPECT_EQ(scene.Get<GameplayUIStateService>()->VisualDataService, catalogue);
        scene.Dispose();
        project.Dispose();
    }
}

// The pawn views of the scene's pilots take the XP coin and bounty token pools from the scene container,
// filled when the scene is built.
TEST(GameplayHudInstallerTest, ThePawnViewsFindTheScenesSeekerPools) {
    engine::Engine engine;
    zarvo::Container project;
    zarvo::Container scene{&project};
    engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>().InstallBindings(scene);
    scene.CreateNoNLazyObjects();
    auto coins = scene.Get<effects::XPCoinFactory>();
    auto bounties = scene.Get<effects::BountyIndicatorFactory>();
    ASSERT_TRUE(coins);
    ASSERT_TRUE(bounties);
    EXPECT_EQ(coins->Available(), XPCoinInstaller::PoolSize);
    EXPECT_EQ(bounties->Available(), BountyIndicatorInstaller::PoolSize);
    auto& view = engine::GameObject::Create("View").AddComponent<presentation::PawnView>();
    view.PullInject(scene);
    EXPECT_EQ(view.Seekers.XPCoinFactory, coins);
    EXPECT_EQ(view.Seekers.BountyIndicatorFactory, bounties);
    scene.Dispose();
    project.Dispose();
}

// The gameplay settings views fire the scene's settings signals; every pilot's view listens to them.
TEST(GameplayHudInstallerTest, ThePawnViewsListenToTheScenesSettingsSignals) {
    engine::Engine engine;
    zarvo::Container project;
    zarvo::Container scene{&project};
    auto& installer = engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();
    installer.Objects = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
    installer.InstallBindings(scene);
    auto& view = engine::GameObject::Create("View").AddComponent<presentation::PawnView>();
    view.PullInject(scene);
    view.Initialize();
    const auto heard = [](const auto& signal) { return signal != nullptr && signal->ListenerCount() == 1u; };
    EXPECT_TRUE(heard(scene.Get<presentation::ShowAliasSignal>()));
    EXPECT_TRUE(heard(scene.Get<presentation::ShowHealthBarsSignal>()));
    EXPECT_TRUE(heard(scene.Get<presentation::ShowGoreSignal>()));
    EXPECT_TRUE(heard(scene.Get<presentation::ShowDecalsSignal>()));
    view.Dispose();
    scene.Dispose();
    project.Dispose();
}

TEST_F(GameplayHudMatchTest, JoiningSendsTheLoadoutPickOnceThePlayersPawnHasReachedTheClient) {
    ASSERT_TRUE(Joined(20)) << ::testing::PrintToString(match.Content.log->Lines());
    // The join's answer comes before the player's pawn: the pick goes with the first step that has it.
    ASSERT_TRUE(match.FrameUntil([&] { return recorder.LoadoutPicks > 0; }, 2.0));
    EXPECT_EQ(recorder.LoadoutPicks, 1);
    const auto* player = match.Service->LocalPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(dynamic_cast<const game::PawnEntity*>(player->ControlledEntity()), nullptr);
    const auto& lines = match.Content.log->Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Log: SkyrendClientService - Requesting loadout: 0"),
              lines.end())
        << ::testing::PrintToString(lines);
}

TEST_F(GameplayHudMatchTest, TheCozyBarShowsTheHostsStartAndItsButtonStartsTheMatch) {
    // The bar's project bindings, in a container of their own: building the match's own would make its
    // non-lazy services a second time.
    zarvo::Container project{&match.Container};
    auto& cozyInstaller = engine::GameObject::Create("Project").AddComponent<CozyBarInstaller>();
    cozyInstaller.CozyBarTemplate = &CozyBarTemplate();
    cozyInstaller.InstallBindings(project);
    project.CreateNoNLazyObjects();
    auto controller = project.Get<CozyBarController>();
    ASSERT_TRUE(controller);
    // The project's player cache (whose own bindings need the whole backend client): the match's.
    controller->PlayerCache = match.PlayerCache;
    CozyBarView* bar = controller->CozyBar.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->Button, nullptr);
    // The match's client service resolved its signals before the bar's were bound; the project binds the
    // bar's first.
    struct Relay {
        online::SkyrendClientService* Service;
        void Pressed() { Service->OnCozyBarPressed(); }
    } relay{match.Service.get()};
    project.Get<vireo::CozyBarPressedSignal>()->Register(&relay, &Relay::Pressed);

    struct States {
        std::vector<game::GameState> Seen;
        void On(game::GameState state) { Seen.push_back(state); }
    } states;
    match.Container.Get<online::GameStateChangedSignal>()->Register(&states, &States::On);
    ASSERT_TRUE(Joined(20));
    ASSERT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::Skirmish); }, 20));
    EXPECT_FALSE(bar->Visible()) << states.Seen.size();
    // The gameplay scene has loaded: a custom game's bar shows the ready count and the host's action.
    loader->SceneChanged().Raise(std::string("LoadingScreen"), std::string(CozyBarController::GameplayScene));
    match.Frame();
    const CozyBarMatchInfo info = CozyBarMatchOf(match.Service.get());
    ASSERT_TRUE(bar->Visible()) << info.HasPlayers << info.HasSession << info.IsCustom << info.IsPractice
                                << states.Seen.size();
    EXPECT_EQ(bar->TitleText->GetText(), "game.startmatch");

    bar->Button->onClick.Invoke();
    EXPECT_TRUE(match.FrameUntil([&] { return match.InState(game::GameState::Progress); }, 20))
        << ::testing::PrintToString(match.Content.log->Lines());
    project.Dispose();
}

TEST_F(GameplayHudMatchTest, TheMenuKeyTogglesThePauseMenuAndLeavingReturnsHomeAndDisconnects) {
    ASSERT_TRUE(Joined(20));
    NavigationBar& pause = *installer.Objects.PauseMenu;
    auto key = match.Container.Get<input::ActivateNavbarButtonSignal>();

    key->Fire(1);
    EXPECT_TRUE(pause.Visible());
    EXPECT_EQ(pause.SelectedTab(), 1);
    EXPECT_EQ(recorder.Toggles, (std::vector<bool>{true, true}));
    key->Fire(1);
    EXPECT_FALSE(pause.Visible());
    EXPECT_EQ(recorder.Toggles, (std::vector<bool>{true, true, false, false}));

    // The menu button opens it, the leave button asks first and the confirmation leaves.
    installer.Objects.MenuRow->ScoreboardButton->onClick.Invoke();
    ASSERT_TRUE(pause.Visible());
    pause.QuitButton->onClick.Invoke();
    ASSERT_TRUE(box->Current().has_value());
    EXPECT_TRUE(loader->Loads.empty());
    box->Confirm();
    EXPECT_EQ(loader->Loads, std::vector<vireo::ScreenId>{vireo::ScreenId::Home});
    EXPECT_TRUE(match.FrameUntil([&] { return !match.Service->Connected(); }, 5));
}

// The bar's row of tabs: the selected tab's button gives way to its lit look, the others' buttons show; the
// settings tab hands its page to the settings panel's host, which gives the first page back as it closes.
TEST_F(GameplayHudMatchTest, TheBarsTabsSwitchBetweenThePausePageAndTheSettingsPage) {
    ASSERT_TRUE(Joined(20));
    NavigationBar& bar = *installer.Objects.PauseMenu;
    ASSERT_EQ(bar.Tabs.size(), 2u);
    ASSERT_TRUE(bar.Tabs[0] && bar.Tabs[1] && bar.Background && bar.ContainerCanvasGroup && bar.Panel);
    ASSERT_FALSE(bar.Animators.empty());
    scene.Get<NavigationBarSignal>()->Register(&recorder, &Recorder::OnNavigation);
    const auto shown = [](const TabButton* tab) {
        return std::vector<bool>{tab->IsSelected(), tab->GetGameObject().ActiveSelf(),
                                 tab->SelectedLook != nullptr && tab->SelectedLook->ActiveSelf()};
    };
    const std::vector<bool> selected{true, false, true}, other{false, true, false};
    EXPECT_FALSE(bar.Visible());
    EXPECT_FALSE(bar.Background->ActiveSelf());
    EXPECT_FALSE(bar.Animators[0]->IsEnabled()) << "the bar's animators rest while it is hidden";
    EXPECT_TRUE(bar.Tabs[1]->GetGameObject().ActiveSelf()) << "a match has the settings tab";

    // The menu button opens the bar on its first page.
    installer.Objects.MenuRow->ScoreboardButton->onClick.Invoke();
    ASSERT_TRUE(bar.Visible());
    EXPECT_GT(bar.ContainerCanvasGroup->alpha, 0.0f);
    EXPECT_EQ(bar.SelectedTab(), 0);
    EXPECT_EQ(shown(bar.Tabs[0]), selected);
    EXPECT_EQ(shown(bar.Tabs[1]), other);
    EXPECT_TRUE(bar.Background->ActiveSelf());
    EXPECT_TRUE(bar.Animators[0]->IsEnabled());
    EXPECT_TRUE(bar.Panel->ActiveSelf());

    // The settings tab: the settings page opens, the pause page gives way; pressing it again changes nothing.
    bar.Tabs[1]->ButtonRef->onClick.Invoke();
    EXPECT_EQ(bar.SelectedTab(), 1);
    EXPECT_EQ(shown(bar.Tabs[0]), other);
    EXPECT_EQ(shown(bar.Tabs[1]), selected);
    EXPECT_FALSE(bar.Panel->ActiveSelf());
    EXPECT_EQ(recorder.Navigation, std::vector<NavigationEventType>{NavigationEventType::Settings});
    bar.ActivateButton(1, false);
    EXPECT_EQ(bar.SelectedTab(), 1) << "a selected tab is left alone";
    bar.ActivateButton(1, true);
    EXPECT_EQ(recorder.Navigation.size(), 1u);

    // The settings panel closes by its own button: back on the first page.
    scene.Get<HideChatMenuSignal>()->Fire(false);
    EXPECT_EQ(bar.SelectedTab(), 0);
    EXPECT_EQ(shown(bar.Tabs[0]), selected);
    EXPECT_TRUE(bar.Panel->ActiveSelf());

    // The menu key closes it (all tabs deselected, the animators at rest) and opens it on the settings tab.
    auto key = match.Container.Get<input::ActivateNavbarButtonSignal>();
    key->Fire(1);
    EXPECT_FALSE(bar.Visible());
    EXPECT_EQ(bar.SelectedTab(), std::nullopt);
    EXPECT_FALSE(bar.Background->ActiveSelf());
    EXPECT_FALSE(bar.Animators[0]->IsEnabled());
    key->Fire(1);
    EXPECT_TRUE(bar.Visible());
    EXPECT_EQ(bar.SelectedTab(), 1);
    EXPECT_EQ(recorder.Navigation.back(), NavigationEventType::Settings);
}

// While the scoreboard key holds the scoreboard (and with it the bar) open, the bar's back button raises
// nothing; released, the key closes both and the back button works again.
TEST_F(GameplayHudMatchTest, TheBackButtonIsSilentWhileTheScoreboardKeyHoldsTheBarOpen) {
    ASSERT_TRUE(Joined(20));
    NavigationBar& bar = *installer.Objects.PauseMenu;
    scene.Get<NavigationBarSignal>()->Register(&recorder, &Recorder::OnNavigation);
    auto scoreboard = match.Container.Get<input::ActivateScoreboardSignal>();
    auto menu = match.Container.Get<input::MenuButtonPressedSignal>();

    // What the desktop's scoreboard key sends as it goes down.
    scoreboard->Fire(true);
    menu->Fire(true);
    ASSERT_TRUE(bar.IsScoreboardActivatedExternally());
    ASSERT_TRUE(bar.Visible()) << "the scoreboard stands for the bar";
    EXPECT_EQ(bar.ContainerCanvasGroup->alpha, 0.0f);
    bar.BackButton->onClick.Invoke();
    EXPECT_TRUE(recorder.Navigation.empty());
    EXPECT_TRUE(bar.Visible());

    menu->Fire(false);
    scoreboard->Fire(false);
    EXPECT_FALSE(bar.IsScoreboardActivatedExternally());
    EXPECT_FALSE(bar.Visible());
    installer.Objects.MenuRow->ScoreboardButton->onClick.Invoke();
    bar.BackButton->onClick.Invoke();
    EXPECT_EQ(recorder.Navigation, std::vector<NavigationEventType>{NavigationEventType::GameBack});
    EXPECT_FALSE(bar.Visible());
}

// The how-to-play button opens the guide on the menus' pop-up layer and sounds the table's press.
TEST_F(GameplayHudMatchTest, TheHowToPlayButtonOpensTheGuideAndSounds) {
    ASSERT_TRUE(Joined(20));
    NavigationBar& bar = *installer.Objects.PauseMenu;
    ASSERT_NE(bar.HowToPlayButton, nullptr);
    const auto pressed = ShippedSounds()->Assigned("Hud.HowToPlayPressed");
    ASSERT_NE(pressed, nullptr) << "the shipped table assigns the press";
    installer.Objects.MenuRow->ScoreboardButton->onClick.Invoke();
    ASSERT_TRUE(bar.HowToPlayButton->GetGameObject().ActiveInHierarchy());
    audio.service->StopAll();

    bar.HowToPlayButton->onClick.Invoke();
    EXPECT_EQ(howToPlay->Opened, 1);
    EXPECT_TRUE(audio.service->IsPlaying(pressed->_name));
    EXPECT_TRUE(bar.Visible()) << "the guide opens over the bar";
}

TEST_F(GameplayHudMatchTest, HoldingTheScoreboardKeyShowsTheMatchsPlayersWithTheLocalPlayerHighlighted) {
    ASSERT_TRUE(Joined(20));
    // The join's answer can come before the snapshot that marks the local player.
    ASSERT_TRUE(match.FrameUntil([&] { return match.Service->LocalPlayer() != nullptr; }, 5.0));
    const game::PlayerEntity* local = match.Service->LocalPlayer();
    std::shared_ptr<ScoreboardViewV2> view = scene.Get<ScoreboardViewV2>();
    ASSERT_NE(view, nullptr);
    auto key = match.Container.Get<input::ActivateScoreboardSignal>();

    key->Fire(true);
    EXPECT_TRUE(view->Visible());
    std::vector<ScoreboardEntryView*> rows = view->Rows(game::GameTeam::Team1);
    const auto& second = view->Rows(game::GameTeam::Team2);
    rows.insert(rows.end(), second.begin(), second.end());
    EXPECT_EQ(rows.size(), match.Service->GameInstance()->Players().size());
    const auto mine = std::find_if(rows.begin(), rows.end(), [](auto* row) { return row->IsLocalPlayer; });
    ASSERT_NE(mine, rows.end());
    EXPECT_EQ((*mine)->NameText->GetText(), zarvo::PlayerText::Name(local->PlayerName));
    EXPECT_EQ((*mine)->NameText->color, view->LocalNameColor());
    EXPECT_EQ((*mine)->Background->color, view->FriendlyColor());
    key->Fire(false);
    EXPECT_FALSE(view->Visible());
}

// The leave button goes, from the bar's start, only in a matchmade versus match on a real server that the
// player has joined; a custom game, a survival game and the in-process server keep it.
TEST(NavigationBarQuitTest, TheLeaveButtonGoesOnlyInAJoinedMatchmadeVersusMatchOnARealServer) {
    const struct {
        const char* What;
        bool Custom, PvE, Loopback, Kept;
    } cases[] = {
        {"custom game", true, false, false, true},
        {"survival", false, true, false, true},
        {"loopback server", false, false, true, true},
        {"matchmade versus, joined", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        engine::Engine engine;
        auto client = std::make_shared<online::test::FakeClientService>();
        client->Info.HasSession = true;
        client->Info.HasGameMode = true;
        client->Info.IsCustomSession = c.Custom;
        client->Info.IsPvE = c.PvE;
        client->OnLoopback = c.Loopback;
        client->HasJoined = true;
        zarvo::Container project;
        test::BindHudProject(project, std::make_shared<test::FakeSceneLoader>(),
                             std::make_shared<app::MessageBox>());
        project.Bind<online::ISkyrendClientService>().AsSingle(
            std::shared_ptr<online::ISkyrendClientService>(client));
        zarvo::Container scene{&project};
        auto& installer = engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();
        installer.Objects = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene());
        installer.InstallBindings(scene);
        scene.CreateNoNLazyObjects();
        NavigationBar& bar = *installer.Objects.PauseMenu;
        ASSERT_NE(bar.QuitButton, nullptr);
        EXPECT_EQ(bar.QuitButton->GetGameObject().ActiveSelf(), c.Kept) << "at the bar's start";
        client->Info.IsCustomSession = true;  // the removal lasts for the bar's life
        bar.Display(true);
        EXPECT_EQ(bar.QuitButton->GetGameObject().ActiveSelf(), c.Kept);
        scene.Dispose();
        project.Dispose();
    }
}

}  // namespace
}  // namespace skyrend::hud
