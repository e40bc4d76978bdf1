// The "Menus" scene as the game composes it (its recipe, the project's and the scene's installers, the
// shipped layouts): it opens on the home screen's layout, its navigation button and the back input move
// between screens, a deep link waiting at launch is carried out on arriving home (once, after the
// player's confirmation where it acts), the component table matches the game's builders exactly, and the
// canvas fitting's arithmetic.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/boot/MessageBox.h"
#include "app/scenes/SceneNames.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "netcode/service/ILoopbackService.h"
#include "online/client/ArenaCache.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "ui/composition/MenusInstaller.h"
#include "ui/home/HomeScreens.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/layout/UiLayoutDocument.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/CanvasFitting.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/DeepLinks.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::ui {
namespace {

using S = ScreenId;

class ComposedMenus : public skyrend::test::ComposedMenusTest {
protected:
    // The menus scene loaded, and its screen `id`.
    MenuView* LoadedScreen(S id) {
        LoadMenusScene();
        const auto controller = Controller();
        return controller ? controller->GetMenuById(id) : nullptr;
    }
};

// The console's entries, caught from before the project is composed (its logger writes to the handler
// set when it is made).
struct CaughtLog {
    engine::test::LogCapture _log;
};
class LoggedComposedMenus : protected CaughtLog, public ComposedMenus {};

TEST_F(ComposedMenus, OpenOnTheHomeLayoutNavigateByButtonEscapeAndBAndPlayThroughTheLocalGame) {
    std::vector<app::MenuChangeData> changes;
    struct Trace {
        std::vector<app::MenuChangeData>* seen;
        void On(const app::MenuChangeData& data) { seen->push_back(data); }
    } trace{&changes};
    const auto changed = _project.Get<app::MenuChangedSignal>();
    changed->Register(&trace, &Trace::On);
    engine::SceneManager::LoadScene(app::scenes::Menus);
    Frame();
    Frame();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->CurrentScreen(), S::Home);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].NewScreen, S::Home);
    EXPECT_EQ(changes[0].StackCount, 1);

    // The home screen is its layout, under the menus' root, with Play on its action bar.
    MenuView* home = controller->GetMenuById(S::Home);
    MenuView* playMode = controller->GetMenuById(S::PlayMode);
    MenuView* local = controller->GetMenuById(S::Loopback);
    ASSERT_TRUE(home && playMode && local);
    engine::GameObject* canvas = engine::GameObject::Find(app::MenuCanvasName);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(home->GetGameObject().GetTransform().GetParent(),
              &FindUiNode(*canvas, std::string("MenusRoot/") + MenusInstaller::MenuRootPath)->GetTransform());
    EXPECT_TRUE(home->Visible() && home->InView());
    EXPECT_FALSE(playMode->Visible());
    EXPECT_EQ(FindUiNode(home->GetGameObject(), "ActionBar/PlayButton/Label")
                  ->GetComponent<engine::ui::Text>()
                  ->GetText(),
              "Play");
    EXPECT_EQ(engine::FindObjectOfType<ui::LocalMatchStart>(), nullptr)
        << "the match starts from the local game screen";
    // Without the season's progress (no pilot signed in) the season meter is locked: its press asks for
    // nothing.
    struct Requests {
        std::vector<ScreenId> seen;
        void On(app::ScreenTransitionType, ScreenId screen, const void*) { seen.push_back(screen); }
    } requests;
    const auto request = _project.Get<app::RequestActiveMenuSignal>();
    request->Register(&requests, &Requests::On);
    FindUiNode(home->GetGameObject(), "TopBar/ShardMeter")
        ->GetComponent<engine::ui::Button>()
        ->onClick.Invoke();
    request->UnRegister(&requests, &Requests::On);
    EXPECT_TRUE(requests.seen.empty());
    EXPECT_EQ(controller->CurrentScreen(), S::Home);

    // Its navigation button opens the play-mode screen; Escape, and then the gamepad's B, come back.
    auto* open =
        FindUiNode(home->GetGameObject(), "ActionBar/PlayModeButton")->GetComponent<engine::ui::Button>();
    ASSERT_NE(open, nullptr);
    _input.QueueGamepadConnected(1, "Pad", engine::GamepadFamily::Xbox, 0);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "B");
        open->onClick.Invoke();
        Frame();
        EXPECT_EQ(controller->CurrentScreen(), S::PlayMode);
        EXPECT_TRUE(playMode->Visible());
        EXPECT_FALSE(home->Visible());
        EXPECT_EQ(FindUiNode(playMode->GetGameObject(), "Title")->GetComponent<engine::ui::Text>()->GetText(),
                  "Play Mode");
        // A fresh install's choice: versus with the four default modes, highlighted.
        const auto text = [&](const char* path) {
            return FindUiNode(playMode->GetGameObject(), path)->GetComponent<engine::ui::Text>()->GetText();
        };
        EXPECT_EQ(text("Cards/Versus/Subtitle"), "4 game modes");
        EXPECT_EQ(text("Cards/Versus/Description"),
                  "Free for All / Team Deathmatch / Battle Ball / Fuel Frenzy");
        EXPECT_TRUE(FindUiNode(playMode->GetGameObject(), "Cards/Versus/Selected")->ActiveSelf());
        EXPECT_FALSE(FindUiNode(playMode->GetGameObject(), "Cards/Survival/Selected")->ActiveSelf());
        if (escape)
            _input.QueueKey(engine::KeyCode::Escape, true);
        else
            _input.QueueGamepadButton(1, engine::GamepadButton::East, true);
        Frame();
        _input.QueueKey(engine::KeyCode::Escape, false);
        _input.QueueGamepadButton(1, engine::GamepadButton::East, false);
        Frame();
        EXPECT_EQ(controller->CurrentScreen(), S::Home);
        EXPECT_EQ(controller->Stack().size(), 1u);
        EXPECT_TRUE(home->Visible());
    }
    // The on-screen back button does the same.
    open->onClick.Invoke();
    FindUiNode(playMode->GetGameObject(), "BackButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(controller->CurrentScreen(), S::Home);
    changed->UnRegister(&trace, &Trace::On);

    // Return presses Play: without a backend it opens the local game screen, whose create button starts the
    // match (which, before the boot has read any arena, fails at once and says so).
    const auto box = _project.Get<app::MessageBox>();
    ASSERT_TRUE(box);
    _input.QueueKey(engine::KeyCode::Return, true);
    Frame();
    _input.QueueKey(engine::KeyCode::Return, false);
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), S::Loopback);
    auto* play = engine::FindObjectOfType<ui::LocalMatchStart>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(&play->GetGameObject(), FindUiNode(local->GetGameObject(), "CreateButton"));
    _input.QueueKey(engine::KeyCode::Return, true);
    Frame();
    _input.QueueKey(engine::KeyCode::Return, false);
    Frame();
    EXPECT_FALSE(box->Shown()) << "Return works the screen's controls, not the create button";
    // The stored mode (team deathmatch) with its defaults; no arena read yet, so the map stays the
    // server's draw.
    const auto value = [&](const char* path) {
        return FindUiNode(local->GetGameObject(), path)
            ->GetComponent<IteratingListView>()
            ->TextRef->GetText();
    };
    EXPECT_EQ(value("Panel/Mode"), "Team Deathmatch");
    EXPECT_EQ(value("Panel/Settings/Duration"), "8:00");
    EXPECT_EQ(value("Panel/Settings/Objective"), "50");
    EXPECT_EQ(value("Panel/Settings/Mutator"), "None");
    const auto build = _project.Get<data::BuildSettings>();
    ASSERT_TRUE(build);
    EXPECT_EQ(build->LoopbackMap, data::LoopbackMap::Random);
    EXPECT_EQ(build->LoopbackGameMode, data::LoopbackGameMode::TeamDeathmatch);
    FindUiNode(local->GetGameObject(), "CreateButton")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    ASSERT_TRUE(build->DynamicSessionParameters);
    EXPECT_EQ(*build->DynamicSessionParameters, nlohmann::json({{"DurationSeconds", 480},
                                                                {"PowerupSetting", 0},
                                                                {"GoalLimit", 50},
                                                                {"MutatorType", 0},
                                                                {"FillBots", false}}))
        << "create stored the screen's settings";
    EXPECT_TRUE(box->Shown());
    // Escape over the box is the box's: the screen stays.
    _input.QueueKey(engine::KeyCode::Escape, true);
    Frame();
    EXPECT_EQ(controller->CurrentScreen(), S::Loopback);
    EXPECT_TRUE(box->Shown());
}

TEST_F(ComposedMenus, ALaunchLinkIsCarriedOutOnArrivingHomeOnceAndAnActingOneAsksFirst) {
    struct Requests {
        std::vector<std::pair<app::ScreenTransitionType, S>> seen;
        void On(const app::ScreenTransitionType& t, const S& screen, const void* const&) {
            seen.emplace_back(t, screen);
        }
    } requests;
    const auto request = _project.Get<app::RequestActiveMenuSignal>();
    const auto parser = _project.Get<DeepLinkParser>();
    const auto links = _project.Get<DeepLinkContext>();
    const auto box = _project.Get<app::MessageBox>();
    ASSERT_TRUE(request && parser && links && box);
    EXPECT_FALSE(parser->ProcessDeepLink("skyrend://squad/AB<1>")) << "refused by the parser";
    ASSERT_TRUE(parser->ProcessDeepLink("skyrend://leaderboard"));
    request->Register(&requests, &Requests::On);
    engine::SceneManager::LoadScene(app::scenes::Menus);
    for (int i = 0; i < 3; ++i) Frame();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    using T = app::ScreenTransitionType;
    EXPECT_EQ(requests.seen, (std::vector<std::pair<T, S>>{{T::Push, S::Home}, {T::Push, S::Leaderboard}}))
        << "the linked screen is asked for after arriving home";
    EXPECT_FALSE(links->HasPendingDeeplink);
    EXPECT_FALSE(links->Screen.has_value()) << "cleared once carried out";
    EXPECT_EQ(controller->CurrentScreen(), S::Leaderboard) << "the linked screen opens";
    request->Fire(T::Pop, S::Back, nullptr);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(controller->CurrentScreen(), S::Home);

    // A squad join waiting when the player comes home again asks first, naming the squad; declined, it
    // does nothing and is gone.
    ASSERT_TRUE(parser->ProcessDeepLink("skyrend://squad/ab12cd"));
    request->Fire(T::Push, S::PlayMode, nullptr);
    Frame();
    request->Fire(T::Pop, S::Back, nullptr);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(controller->CurrentScreen(), S::Home);
    ASSERT_TRUE(box->Shown());
    EXPECT_NE(box->Current()->Description.find("AB12CD"), std::string::npos) << box->Current()->Description;
    box->Cancel();
    Frame();
    EXPECT_FALSE(links->JoinParty.has_value());
    EXPECT_FALSE(links->HasPendingDeeplink);
    request->UnRegister(&requests, &Requests::On);
}

// The home screen shows a match's earnings only once the home events have nothing left to show: while a
// launch link's question waits they are kept; answered, they are played and consumed.
TEST_F(ComposedMenus, TheHomeScreenTakesItsEarningsOnceTheWaitingQuestionsAreAnswered) {
    const auto parser = _project.Get<DeepLinkParser>();
    const auto box = _project.Get<app::MessageBox>();
    const auto accrued = _project.Get<data::AccruedPlayerStats>();
    ASSERT_TRUE(parser && box && accrued);
    accrued->AccruedValor = 40;
    accrued->AccruedShards = 6;
    ASSERT_TRUE(parser->ProcessDeepLink("skyrend://squad/ab12cd"));
    engine::SceneManager::LoadScene(app::scenes::Menus);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(box->Shown()) << "the squad join asks first";
    EXPECT_EQ(accrued->AccruedValor, 40) << "kept while a question waits";
    EXPECT_EQ(accrued->AccruedShards, 6);
    // Declined; whatever else the queue asks next is declined too.
    for (int asked = 0; asked < 4 && box->Shown(); ++asked) {
        box->Cancel();
        for (int i = 0; i < 3; ++i) Frame();
    }
    ASSERT_FALSE(box->Shown()) << box->Current()->Description;
    EXPECT_EQ(accrued->AccruedValor, 0) << "taken once nothing is left to show";
    EXPECT_EQ(accrued->AccruedShards, 0);
}

TEST_F(ComposedMenus, AStaleStoredLocalGameFallsBackToTheDefaultModeAndMap) {
    const auto build = _project.Get<data::BuildSettings>();
    ASSERT_TRUE(build);
    build->LoopbackGameMode = data::LoopbackGameMode(42);
    build->LoopbackMap = data::LoopbackMap(77);
    engine::SceneManager::LoadScene(app::scenes::Menus);
    Frame();
    Frame();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    MenuView* local = controller->GetMenuById(S::Loopback);
    ASSERT_NE(local, nullptr);
    const auto value = [&](const char* path) {
        return FindUiNode(local->GetGameObject(), path)
            ->GetComponent<IteratingListView>()
            ->TextRef->GetText();
    };
    EXPECT_EQ(value("Panel/Mode"), "Team Deathmatch");
    EXPECT_EQ(build->LoopbackGameMode, data::LoopbackGameMode::TeamDeathmatch);
    EXPECT_EQ(value("Panel/Settings/Objective"), "50") << "its defaults";
    // No arena read: the default map is not one a match can be made on, so the stored choice stays.
    EXPECT_EQ(build->LoopbackMap, data::LoopbackMap(77));
}

TEST_F(ComposedMenus, TheLocalGameKeepsItsChoicesWhenTheMenusAreBuiltAgain) {
    const auto build = _project.Get<data::BuildSettings>();
    ASSERT_TRUE(build);
    const auto local = [&] {
        LoadMenusScene();
        const auto controller = Controller();
        return controller ? controller->GetMenuById(S::Loopback) : nullptr;
    };
    const auto picker = [](MenuView* screen, const char* path) {
        return FindUiNode(screen->GetGameObject(), path)->GetComponent<IteratingListView>();
    };
    const auto bots = [](MenuView* screen) {
        return FindUiNode(screen->GetGameObject(), "Panel/Settings/FillBots")->GetComponent<ToggleButton>();
    };
    MenuView* first = local();
    ASSERT_NE(first, nullptr);
    picker(first, "Panel/Mode")->SetIterator(0, false);  // free for all
    picker(first, "Panel/Settings/Duration")->SetIterator(2, false);
    picker(first, "Panel/Settings/Objective")->SetIterator(0, false);
    picker(first, "Panel/Settings/Mutator")->SetIterator(1, false);
    bots(first)->SetToggle(true);
    const std::string mode = picker(first, "Panel/Mode")->TextRef->GetText();
    const std::string objective = picker(first, "Panel/Settings/Objective")->TextRef->GetText();
    const std::string mutator = picker(first, "Panel/Settings/Mutator")->TextRef->GetText();
    ASSERT_NE(mutator, "None");
    static_cast<LoopbackMenu*>(first)->StoreParameters();
    ASSERT_TRUE(build->DynamicSessionParameters);
    const nlohmann::json stored = *build->DynamicSessionParameters;
    EXPECT_EQ(stored.value("DurationSeconds", 0), 180);
    EXPECT_EQ(stored.value("FillBots", false), true);

    // As after a match: the menus scene is built again.
    MenuView* again = local();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(picker(again, "Panel/Mode")->TextRef->GetText(), mode);
    EXPECT_EQ(picker(again, "Panel/Settings/Duration")->TextRef->GetText(), "3:00");
    EXPECT_EQ(picker(again, "Panel/Settings/Objective")->TextRef->GetText(), objective);
    EXPECT_EQ(picker(again, "Panel/Settings/Mutator")->TextRef->GetText(), mutator);
    EXPECT_TRUE(bots(again)->IsToggled());
    static_cast<LoopbackMenu*>(again)->StoreParameters();
    EXPECT_EQ(*build->DynamicSessionParameters, stored) << "a create stores the same settings again";

    // Another mode chosen now takes that mode's defaults; the bots stay.
    picker(again, "Panel/Mode")->SetIterator(1, false);
    EXPECT_EQ(picker(again, "Panel/Settings/Objective")->TextRef->GetText(), "50");
    EXPECT_TRUE(bots(again)->IsToggled());
}

// A map without an arena (here one the static data names and no arena file has): the local game screen
// does not offer it, and a start on it anyway (a stale stored choice) says why instead of naming a
// connection problem, with no server started.
TEST_F(ComposedMenus, TheLocalGameOffersOnlyMapsWithAnArenaAndOneWithoutSaysItCannotBePlayedOffline) {
    constexpr std::int32_t Uncharted = 300;
    const auto data = _project.Get<data::IDataService>();
    const auto storage = _project.Get<data::IStorageService>();
    const auto arenas = _project.Get<online::ArenaCache>();
    const auto loopback = _project.Get<vireo::ILoopbackService>();
    ASSERT_TRUE(data && storage && arenas && loopback);
    auto map = std::make_shared<data::Map>();
    map->ID = Uncharted;
    map->Asset = "Uncharted";
    data->AddMap(Uncharted, map);
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Arena" / "Skyline.dat", std::ios::binary);
    const std::vector<std::uint8_t> skyline{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(skyline.empty());
    ASSERT_TRUE(
        storage->WriteBytes(skyline, data::LocationDirectory::AppData, "Arena/Skyline.dat").IsSuccess());
    arenas->LoadArenas(*data, *storage);
    ASSERT_TRUE(loopback->CanHostMap(3));
    ASSERT_FALSE(loopback->CanHostMap(Uncharted));

    LoadMenusScene();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    MenuView* local = controller->GetMenuById(S::Loopback);
    ASSERT_NE(local, nullptr);
    auto* picker = FindUiNode(local->GetGameObject(), "Panel/Map")->GetComponent<IteratingListView>();
    ASSERT_NE(picker, nullptr);
    std::vector<std::string> offered;
    for (int i = 0; i < picker->IteratorCount(); ++i) {
        picker->SetIterator(i, true);
        offered.push_back(picker->TextRef->GetText());
    }
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Skyline"), offered.end());
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "Uncharted"), offered.end());
    for (const std::string& asset : offered) {
        const auto row = std::find_if(data->Maps()->begin(), data->Maps()->end(),
                                      [&](const auto& m) { return m->Asset == asset; });
        ASSERT_NE(row, data->Maps()->end());
        EXPECT_TRUE(loopback->CanHostMap((*row)->ID)) << asset << " is offered without an arena";
    }

    const auto build = _project.Get<data::BuildSettings>();
    const auto box = _project.Get<app::MessageBox>();
    ASSERT_TRUE(build && box);
    build->LoopbackMap = data::LoopbackMap(Uncharted);
    engine::GameObject* create = FindUiNode(local->GetGameObject(), "CreateButton");
    create->GetComponent<engine::ui::Button>()->onClick.Invoke();
    ASSERT_TRUE(box->Shown());
    EXPECT_EQ(box->Current()->Title, "Map Unavailable");
    EXPECT_EQ(box->Current()->Description, "This map cannot be played offline");
    EXPECT_FALSE(loopback->IsRunning());
    auto* play = create->GetComponent<ui::LocalMatchStart>();
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->Starting()) << "the create button can be pressed again";
}

// Every mode the local game offers is one the in-process server runs: the tutorial's record, which names no
// game mode the server has, is not among them.
TEST_F(ComposedMenus, TheLocalGameOffersOnlyTheModesTheServerRuns) {
    MenuView* screen = LoadedScreen(S::Loopback);
    ASSERT_NE(screen, nullptr);
    auto* modes = FindUiNode(screen->GetGameObject(), "Panel/Mode")->GetComponent<IteratingListView>();
    ASSERT_NE(modes, nullptr);
    std::vector<std::string> offered;
    for (int i = 0; i < modes->IteratorCount(); ++i) {
        modes->SetIterator(i, false);
        offered.push_back(modes->TextRef->GetText());
    }
    EXPECT_EQ(offered.size(), 8u);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Tutorial"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Practice"), 1);
}

// The home's top bar: the valor meter opens the valor road, the coins and the gems the store; the season
// meter without the season's progress is locked and the play shards are a readout, no button.
TEST_F(ComposedMenus, TheHomesMetersAndBalancesOpenTheirScreensAndThePlayShardsAreNoButton) {
    MenuView* home = LoadedScreen(S::Home);
    ASSERT_NE(home, nullptr);
    const auto controller = Controller();
    const auto request = _project.Get<app::RequestActiveMenuSignal>();
    ASSERT_TRUE(request);
    struct Case {
        const char* button;
        S opens;
    };
    for (const Case& c :
         {Case{"TopBar/Valor/Collect_Button", S::ValorRoad}, Case{"TopBar/Currency/Gold", S::Store},
          Case{"TopBar/Currency/Paragon", S::Store}}) {
        SCOPED_TRACE(c.button);
        auto* button = FindUiNode(home->GetGameObject(), c.button)->GetComponent<engine::ui::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsInteractable());
        button->onClick.Invoke();
        Frame();
        Frame();
        EXPECT_EQ(controller->CurrentScreen(), c.opens);
        request->Fire(app::ScreenTransitionType::PopToRoot, S::Home, nullptr);
        Frame();
        Frame();
        ASSERT_EQ(controller->CurrentScreen(), S::Home);
    }
    auto* season = FindUiNode(home->GetGameObject(), "TopBar/ShardMeter")->GetComponent<engine::ui::Button>();
    ASSERT_NE(season, nullptr);
    EXPECT_FALSE(season->IsInteractable()) << "no season progress offline: the road stays shut";
    for (engine::Transform* node = &FindUiNode(home->GetGameObject(), "PlayShards")->GetTransform();
         node != &home->GetGameObject().GetTransform(); node = node->GetParent())
        EXPECT_EQ(node->GetGameObject().GetComponent<engine::ui::Selectable>(), nullptr)
            << node->GetGameObject().GetName();
}

// Flipping through every offered mode: each shows its goal under its own label, a mode whose match has no
// goal (survival, infected, practice) no goal row, one without a time limit no duration, and the log
// stays clean.
TEST_F(LoggedComposedMenus, EachLocalGameModeShowsItsOwnGoalRowAndFlippingThemLogsNothing) {
    const engine::test::LogCapture& log = _log;
    MenuView* screen = LoadedScreen(S::Loopback);
    ASSERT_NE(screen, nullptr);
    engine::GameObject& root = screen->GetGameObject();
    auto* modes = FindUiNode(root, "Panel/Mode")->GetComponent<IteratingListView>();
    ASSERT_NE(modes, nullptr);
    struct Goal {
        const char* label;  // nullptr: no goal row
        const char* value;
        bool duration;
    };
    const std::map<std::string, Goal> goals{
        {"Free for All", {"Kills:", "25", true}},  {"Team Deathmatch", {"Kills:", "50", true}},
        {"Battle Ball", {"Captures:", "5", true}}, {"Fuel Frenzy", {"Fuel Cells", "10", false}},
        {"Duel", {"Kills:", "5", true}},           {"Survival", {nullptr, "", false}},
        {"Infected", {nullptr, "", true}},         {"Practice", {nullptr, "", false}},
    };
    // The screen is not in front: a row's own activity says whether it shows.
    const auto shown = [&root](const char* path) { return FindUiNode(root, path)->ActiveSelf(); };
    const std::size_t errorsBefore = log.Count(engine::LogType::Error) + log.Count(engine::LogType::Warning);
    std::set<std::string> seen;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < modes->IteratorCount(); ++i) {
            modes->SetIterator(i, false);
            const std::string mode = modes->TextRef->GetText();
            SCOPED_TRACE(mode);
            seen.insert(mode);
            const auto goal = goals.find(mode);
            ASSERT_NE(goal, goals.end()) << "a mode of its own";
            EXPECT_EQ(shown("Panel/Settings/Objective"), goal->second.label != nullptr);
            if (goal->second.label != nullptr) {
                EXPECT_EQ(test::TextAt(root, "Panel/Settings/Objective/Title"), goal->second.label);
                EXPECT_EQ(test::TextAt(root, "Panel/Settings/Objective/Value"), goal->second.value);
            }
            EXPECT_EQ(shown("Panel/Settings/Duration"), goal->second.duration);
        }
    }
    EXPECT_EQ(seen.size(), goals.size());
    EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Warning), errorsBefore)
        << log.Entries().back().message;
}

TEST_F(ComposedMenus, TheGamesBuildersMatchTheComponentTableExactly) {
    const auto layouts = _project.Get<UiLayouts>();
    ASSERT_TRUE(layouts);
    const UiRegistryMismatch mismatch = layouts->CheckRegistry();
    EXPECT_TRUE(mismatch.WithoutBuilder.empty()) << mismatch.WithoutBuilder.front();
    EXPECT_TRUE(mismatch.NotInTable.empty()) << mismatch.NotInTable.front();
    EXPECT_TRUE(mismatch.NotAsDeclared.empty()) << mismatch.NotAsDeclared.front();
    // A screen field offers every screen but Back.
    for (const char* type : {"MenuScreen", "MenusNavButton"}) {
        const UiComponentSchema* schema = layouts->Schema().Find(type);
        ASSERT_NE(schema, nullptr) << type;
        std::string choices;
        for (const std::string& choice : schema->Fields.at("Screen").Choices)
            choices += (choices.empty() ? "" : "|") + choice;
        EXPECT_EQ(choices, ScreenIdChoices()) << type;
    }
}

TEST(CanvasFitting, AspectAndSafeAreaArithmetic) {
    const struct {
        int width, height;
        float match;
    } aspects[] = {{2520, 1080, 1.0f}, {1024, 768, 0.0f}, {1920, 1080, 0.0f}, {1921, 1080, 1.0f}};
    for (const auto& a : aspects)
        EXPECT_EQ(CanvasAspectRatio::MatchWidthOrHeight(a.width, a.height), a.match)
            << a.width << "x" << a.height;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        engine::Rect area;
        int width, height;
        bool applied;
        engine::Vector2 min, max;
    } areas[] = {
        {"notch", {80, 0, 2200, 1080}, 2400, 1080, true, {80.0f / 2400, 0}, {2280.0f / 2400, 1}},
        {"larger than the screen", {0, 0, 4000, 3000}, 1920, 1080, true, {0, 0}, {1, 1}},
        {"a zero screen", {0, 0, 0, 0}, 0, 0, false, {}, {}},
        {"not a number", {nan, 0, 100, 100}, 1920, 1080, false, {}, {}},
    };
    for (const auto& a : areas) {
        SCOPED_TRACE(a.what);
        engine::Rect area = a.area;
        const auto anchors = CanvasSafeArea::SafeAnchors(area, a.width, a.height);
        ASSERT_EQ(anchors.has_value(), a.applied);
        if (!anchors) continue;
        EXPECT_FLOAT_EQ(anchors->Min.x, a.min.x);
        EXPECT_FLOAT_EQ(anchors->Min.y, a.min.y);
        EXPECT_FLOAT_EQ(anchors->Max.x, a.max.x);
        EXPECT_FLOAT_EQ(anchors->Max.y, a.max.y);
    }
}

}  // namespace
}  // namespace skyrend::ui
