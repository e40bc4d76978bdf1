// The gameplay scene as the game composes it, headless: the menus' "Play" starts an offline match, the scene
// loader brings the gameplay scene up, and its HUD answers the pointer through the scene's own event system,
// opens its chat input and emoji picker from the button row and holds the scoreboard's game-over place. The
// pause panel's leave asks in the message box drawn over the match, which the pointer and the keys answer.
// The match is stepped with the frames, so it plays the same however loaded the machine is.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/audio/AudioEvent.h"
#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioSlots.h"
#include "app/audio/MusicSignals.h"
#include "app/boot/BootLoader.h"
#include "app/boot/MessageBox.h"
#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "app/scenes/SceneLoader.h"
#include "app/scenes/SceneNames.h"
#include "camera/CameraInstaller.h"
#include "data/caches/PlayerCache.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderFrame.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "game/core/GameState.h"
#include "game/core/MutatorType.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/GameModeFuelFrenzy.h"
#include "hud/chat/ChatMenuView.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/overlays/CountdownTimerView.h"
#include "hud/overlays/HUDView.h"
#include "hud/overlays/SeekerInstallers.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/HudSignals.h"
#include "input/GameplayInputInstaller.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/VireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ArenaCache.h"
#include "online/client/GameSignals.h"
#include "online/client/SkyrendClientService.h"
#include "presentation/pawns/AnimatedLights.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/projectiles/LightningBolt.h"
#include "presentation/projectiles/ProjectileTrailInstaller.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/PickupFuelCellSpawner.h"
#include "presentation/world/SurvivalBaseFacade.h"
#include "presentation/world/WorldObjects.h"
#include "presentation/world/WorldTemplates.h"
#include "rendering/DynamicResolutionScaler.h"
#include "rendering/GameplayCameraView.h"
#include "rendering/Lights.h"
#include "rendering/PostEffects.h"
#include "rendering/PropRenderer.h"
#include "skyrend/composition/Composition.h"
#include "skyrend/composition/UserSettingsFile.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/PlatformEvents.h"
#include "support/online/ComposedSteppedFrames.h"
#include "ui/endround/EndRoundRewardsScreen.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/settings/InMatchSettings.h"

namespace skyrend::app::test {
namespace {

using engine::test::ScopedEnv;
using engine::test::TempDir;

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;

engine::GameObject* InScene(engine::Scene& scene, const std::string& name) {
    for (engine::GameObject* object : engine::GameObject::All()) {
        if (object->GetName() == name && &object->GetScene() == &scene) return object;
    }
    return nullptr;
}

class GameplaySceneTest : public ::testing::Test {
protected:
    static std::unique_ptr<engine::Engine> MakeEngine(engine::InputSystem& input,
                                                      engine::HeadlessBackend*& backend) {
        return engine::test::MakeUiEngine(
            input, engine::HeadlessBackend::Options{ScreenWidth, ScreenHeight, false}, &backend);
    }
    bool Register() {
        RegisterComposition({}, frames.Clocks());
        return true;
    }

    // Stepped frames (each 1/60 s of the engine's and the match's time) until `done`, at most `seconds` of
    // engine time.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        return frames.Until(*engine, done, seconds);
    }
    void Frames(int n) { frames.Frames(*engine, n); }
    // A left click at the centre of `rect`, through the platform's event queue.
    void Click(const engine::ui::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        const float x = (corners[0].x + corners[2].x) / 2.0f;
        const float y = (corners[0].y + corners[2].y) / 2.0f;
        backend->QueueEvent(skyrend::test::MouseMove(x, y));
        Frames(1);
        backend->QueueEvent(skyrend::test::MouseButton(1, true));
        Frames(1);
        backend->QueueEvent(skyrend::test::MouseButton(1, false));
        Frames(1);
    }

    // The menus loaded, with the arenas and the local pilot an offline start needs; their "Play" in `play`.
    void OpenMenus(ui::LocalMatchStart*& play) {
        engine::SceneManager::LoadScene(scenes::Menus);
        Frames(2);
        // Offline, the home screen's Play opens the local game screen, whose create button starts the match.
        project.Get<RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, vireo::ScreenId::Loopback,
                                                     nullptr);
        Frames(1);
        play = engine::FindObjectOfType<ui::LocalMatchStart>();
        ASSERT_NE(play, nullptr);
        project.Get<online::ArenaCache>()->LoadArenas(*project.Build<data::IDataService>(),
                                                      *project.Build<data::IStorageService>());
        project.Build<data::PlayerCache>()->UserData = UserSettingsFile::LocalPilot();
    }

    // Up to the gameplay scene with its container built, as "Play" in the menus gets there.
    void EnterGameplay() {
        ui::LocalMatchStart* play = nullptr;
        ASSERT_NO_FATAL_FAILURE(OpenMenus(play));
        play->Press();
        ASSERT_TRUE(StepUntil(
            [&] {
                engine::Scene* scene = engine::SceneManager::GetSceneByName(scenes::Gameplay);
                if (scene == nullptr || engine::SceneManager::GetSceneByName(scenes::Menus) != nullptr)
                    return false;
                engine::GameObject* context = InScene(*scene, "SceneContext");
                auto* sceneContext =
                    context != nullptr ? context->GetComponent<zarvo::SceneContext>() : nullptr;
                container = sceneContext != nullptr ? sceneContext->GetContainer() : nullptr;
                gameplay = scene;
                return container != nullptr && container->Get<hud::ScoreboardViewV2>() != nullptr &&
                       !project.Get<SceneLoader>()->IsLoading();
            },
            60))
            << "the gameplay scene has come up with its HUD";
        Frames(2);
    }

    // Typed text through the platform's event queue, in pieces that fit one event.
    void Type(const std::string& text) {
        for (std::size_t at = 0; at < text.size(); at += 16) {
            engine::PlatformEvent e;
            e.type = engine::PlatformEvent::Type::TextInput;
            const std::string piece = text.substr(at, 16);
            piece.copy(e.text, piece.size());
            backend->QueueEvent(e);
        }
        Frames(1);
    }
    void Press(const char* name) {
        engine::GameObject* button = InScene(*gameplay, name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->ActiveInHierarchy()) << name << " shows";
        Click(*button->GetComponent<engine::ui::RectTransform>());
    }

    void Key(int code) {
        backend->QueueEvent(skyrend::test::KeyEvent(code, true));
        Frames(1);
        backend->QueueEvent(skyrend::test::KeyEvent(code, false));
        Frames(1);
    }

    // The pause panel's leave button, which asks in the message box; the box's view once it is drawn.
    MessageBoxView* AskToLeave() {
        EXPECT_NO_FATAL_FAILURE(Press("MenuButton"));
        EXPECT_NO_FATAL_FAILURE(Press("Leave"));
        box = project.Get<MessageBox>();
        EXPECT_TRUE(box && box->Shown()) << "the leave asks first";
        Frames(1);
        return box ? box->View() : nullptr;
    }

    // On the screen: active, inside the screen and in the UI's draw list of its canvas.
    static void ExpectOnScreen(const engine::ui::Graphic& graphic, const char* what) {
        EXPECT_TRUE(graphic.GetGameObject().ActiveInHierarchy()) << what;
        const auto corners =
            graphic.GetGameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        EXPECT_GE(corners[0].x, 0.0f) << what;
        EXPECT_GE(corners[0].y, 0.0f) << what;
        EXPECT_LE(corners[2].x, float(ScreenWidth)) << what;
        EXPECT_LE(corners[2].y, float(ScreenHeight)) << what;
        EXPECT_GT(corners[2].x - corners[0].x, 10.0f) << what;
        bool drawn = false;
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        for (const engine::ui::Canvas* canvas : ui->Canvases()) {
            const engine::ui::CanvasDrawList* list = ui->DrawList(*canvas);
            if (list == nullptr) continue;
            for (const auto& entry : list->graphics) drawn = drawn || entry.graphic == &graphic;
        }
        EXPECT_TRUE(drawn) << what << " is in a canvas's draw list";
    }

    ~GameplaySceneTest() override { project.Get<vireo::IVireoService>()->Disconnect(); }

    TempDir data;
    ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    // The in-process match's clocks, stepped with the frames.
    online::test::ComposedSteppedFrames frames;
    engine::InputSystem input;  // outlives the engine, as in the game
    engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<engine::Engine> engine = MakeEngine(input, backend);
    bool registered = Register();  // before the project container is first asked for
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    engine::Scene* gameplay = nullptr;
    zarvo::IContainer* container = nullptr;
    std::shared_ptr<MessageBox> box;
};

TEST_F(GameplaySceneTest, AClickOnTheMenusPlayButtonStartsTheMatch) {
    ui::LocalMatchStart* play = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenMenus(play));
    ASSERT_FALSE(play->Starting());
    Click(*play->GetGameObject().GetComponent<engine::ui::RectTransform>());
    EXPECT_TRUE(play->Starting()) << "the pointer reaches the menus' button";
}

TEST_F(GameplaySceneTest, AClickReachesTheHudsMenuButtonAndThePausePanelsButtons) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    engine::GameObject* menu = InScene(*gameplay, "MenuButton");
    engine::GameObject* pause = InScene(*gameplay, "NavigationBar");
    engine::GameObject* resume = InScene(*gameplay, "Resume");
    ASSERT_TRUE(menu && pause && resume);
    auto* bar = pause->GetComponent<hud::NavigationBar>();
    ASSERT_NE(bar, nullptr);
    int menuClicks = 0;
    menu->GetComponent<engine::ui::Button>()->onClick.Add([&] { ++menuClicks; });
    EXPECT_FALSE(bar->Visible());

    Click(*menu->GetComponent<engine::ui::RectTransform>());
    EXPECT_EQ(menuClicks, 1);
    EXPECT_TRUE(bar->Visible()) << "the menu button opens the pause panel";
    Click(*resume->GetComponent<engine::ui::RectTransform>());
    EXPECT_FALSE(bar->Visible()) << "its resume button closes it";

    // The clicks came through the gameplay scene's own event system.
    engine::GameObject* events = InScene(*gameplay, "EventSystem");
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(engine::ui::EventSystem::Current(), events->GetComponent<engine::ui::EventSystem>());
}

TEST_F(GameplaySceneTest, ThePausePanelsSettingsButtonOpensTheSettingsPanelOverTheMatch) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    const auto host = container->Get<ui::GameplaySettingsView>();
    ASSERT_TRUE(host && host->Panel);
    EXPECT_FALSE(host->Shown());
    ASSERT_NO_FATAL_FAILURE(Press("MenuButton"));
    ASSERT_NO_FATAL_FAILURE(Press("Settings"));
    Frames(1);
    EXPECT_TRUE(host->Shown()) << "the pause panel's settings button opens it";
    engine::GameObject* close = ui::FindUiNode(*host->Panel, "CloseButton");
    ASSERT_NE(close, nullptr);
    Click(*close->GetComponent<engine::ui::RectTransform>());
    EXPECT_FALSE(host->Shown()) << "its back button closes it";
}

struct MenuRecord {
    std::vector<std::string> Sent;
    std::vector<bool> Toggles;
    std::vector<std::int32_t> Emojis;
    void OnSent(const std::string& text) { Sent.push_back(text); }
    void OnToggled(bool open) { Toggles.push_back(open); }
    void OnEmoji(std::int32_t id) { Emojis.push_back(id); }
};

TEST_F(GameplaySceneTest, TheRowsChatButtonOpensTheChatInputAndReturnSendsWhatWasTyped) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    MenuRecord record;
    container->Get<vireo::SendChatMessageSignal>()->Register(&record, &MenuRecord::OnSent);
    container->Get<hud::InGameMenuToggledSignal>()->Register(&record, &MenuRecord::OnToggled);
    engine::GameObject* row = InScene(*gameplay, "InGameMenu");
    engine::GameObject* chat = InScene(*gameplay, "ChatMenu");
    ASSERT_TRUE(row && chat);
    auto* view = chat->GetComponent<hud::ChatMenuView>();
    ASSERT_TRUE(view && view->Panel);
    engine::GameObject* panel = view->Panel;
    EXPECT_FALSE(panel->ActiveSelf());

    ASSERT_NO_FATAL_FAILURE(Press("ChatButton"));
    EXPECT_TRUE(panel->ActiveInHierarchy()) << "the chat button opens the chat input";
    EXPECT_FALSE(row->GetComponent<hud::InGameMenuView>()->Visible()) << "the row gives way to it";
    EXPECT_EQ(record.Toggles, std::vector<bool>{true});

    // A line longer than the chat takes: focus is in the field at once, Return ends the edit.
    Type(std::string(90, 'a'));
    backend->QueueEvent(skyrend::test::KeyEvent(13, true));
    Frames(1);
    backend->QueueEvent(skyrend::test::KeyEvent(13, false));
    Frames(2);
    ASSERT_EQ(record.Sent.size(), 1u) << "one message goes to the room";
    EXPECT_EQ(record.Sent[0], std::string(hud::ChatMenuController::MaxMessageSize, 'a'));
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(row->GetComponent<hud::InGameMenuView>()->Visible()) << "the row is back";
    EXPECT_EQ(record.Toggles, (std::vector<bool>{true, false}));

    // Closed by its button with nothing typed: nothing is sent.
    ASSERT_NO_FATAL_FAILURE(Press("ChatButton"));
    ASSERT_NO_FATAL_FAILURE(Press("ChatClose"));
    Frames(2);
    EXPECT_EQ(record.Sent.size(), 1u);
    EXPECT_FALSE(panel->ActiveSelf());
    container->Get<vireo::SendChatMessageSignal>()->UnRegister(&record, &MenuRecord::OnSent);
    container->Get<hud::InGameMenuToggledSignal>()->UnRegister(&record, &MenuRecord::OnToggled);
}

TEST_F(GameplaySceneTest, TheRowsEmojiButtonOpensThePickerAndAPickGoesToTheRoom) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    const auto controller = container->Get<hud::InGameMenuController>();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->ChatMenu != nullptr && controller->Emoji != nullptr)
        << "the controller has both sub-menus";
    MenuRecord record;
    const auto emojis = container->Get<online::InGameAnimatedEmojiButtonPressedSignal>();
    ASSERT_TRUE(emojis);
    emojis->Register(&record, &MenuRecord::OnEmoji);
    engine::GameObject* picker = InScene(*gameplay, "EmojiMenu");
    ASSERT_NE(picker, nullptr);
    auto* menu = picker->GetComponent<hud::EmojiMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->Visible());

    int presses = 0;
    InScene(*gameplay, "EmojiButton")->GetComponent<engine::ui::Button>()->onClick.Add([&] { ++presses; });
    ASSERT_NO_FATAL_FAILURE(Press("EmojiButton"));
    EXPECT_EQ(presses, 1) << "the click reaches the button, clear of the cozy bar";
    EXPECT_EQ(controller->Emoji, menu);
    EXPECT_TRUE(menu->Visible()) << "the emoji button opens the picker";
    ASSERT_NO_FATAL_FAILURE(Press("Emoji3"));
    EXPECT_EQ(record.Emojis, std::vector<std::int32_t>{3}) << "the pick's id goes to the client service";
    EXPECT_FALSE(menu->Visible()) << "a pick closes the picker";
    ASSERT_NO_FATAL_FAILURE(Press("EmojiButton"));
    ASSERT_NO_FATAL_FAILURE(Press("EmojiButton"));
    EXPECT_FALSE(menu->Visible()) << "the button toggles it";
    emojis->UnRegister(&record, &MenuRecord::OnEmoji);
}

TEST_F(GameplaySceneTest, TheModeIntroNamesTheMatchsModeAndTheDustPoolIsFilled) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    engine::GameObject* intro = InScene(*gameplay, "ModeIntro");
    ASSERT_NE(intro, nullptr);
    auto* view = intro->GetComponent<hud::ModeIntroView>();
    ASSERT_TRUE(view && view->TitleText && view->DescriptionText);
    EXPECT_FALSE(view->TitleText->GetText().empty()) << "the mode's name";
    EXPECT_FALSE(view->DescriptionText->GetText().empty()) << "what the mode asks";
    const auto dust = container->Get<presentation::DustParticleFactory>();
    ASSERT_TRUE(dust);
    EXPECT_EQ(dust->Available(), hud::DustParticleInstaller::PoolSize);
}

TEST_F(GameplaySceneTest, TheScoreboardTakesItsGameOverPlaceInTheComposedScene) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    engine::GameObject* place = InScene(*gameplay, "ScoreboardGameOverLocation");
    ASSERT_NE(place, nullptr) << "the game-over place is part of the gameplay scene's HUD";
    EXPECT_FALSE(place->ActiveSelf()) << "off until the end-of-round banner has finished";
    const auto view = container->Get<hud::ScoreboardViewV2>();
    ASSERT_TRUE(view);

    engine::GameObject* end = InScene(*gameplay, "GameEnd");
    ASSERT_NE(end, nullptr);
    const float banner = end->GetComponent<hud::GameEnd>()->AnimationTime;

    // The round ends: the banner runs its real time, and then the local player sees the scoreboard in place.
    container->Get<online::GameStateChangedSignal>()->Fire(game::GameState::GameOver);
    ASSERT_TRUE(StepUntil([&] { return engine::GameObject::Find("ScoreboardGameOverLocation") != nullptr; },
                          banner + 3.0))
        << "the game-over place comes on once the banner has finished";
    EXPECT_EQ(engine::GameObject::Find("ScoreboardGameOverLocation"), place);
    EXPECT_EQ(view->GetTransform().GetParent(), &place->GetTransform());
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(view->GetGameObject().ActiveInHierarchy());
}

// After a match the menus are asked for with the loading screen held until they show; they show at once on
// the screen asked for, so the player is not kept behind it (nor does leaving the scene trip over its
// effects' parts).
TEST_F(GameplaySceneTest, LeavingTheMatchForTheMenusEndsTheHeldLoadingScreenOnceTheyShow) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    const auto loader = project.Get<SceneLoader>();
    loader->LoadMenuScene(vireo::ScreenId::EndRoundRewards, true);
    ASSERT_TRUE(StepUntil(
        [&] {
            return !loader->IsLoading() && engine::SceneManager::GetSceneByName(scenes::Menus) != nullptr;
        },
        10.0))
        << "well inside the scene loader's wait limit";
    EXPECT_EQ(engine::SceneManager::GetSceneByName(scenes::Gameplay), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(scenes::LoadingScreen), nullptr);
    EXPECT_NE(engine::FindObjectOfType<ui::EndRoundRewardsMenu>(), nullptr)
        << "the end-of-round screen asked for";
}

// The published audio events with the match's sound table, as the content tool wrote them (this rig's
// project ships no audio bundle).
std::shared_ptr<AudioEventLibrary> ShippedMatchSounds() {
    std::ifstream file(SKYREND_GENERATED_CONTENT_DIR "/Audio/AudioEvents.json");
    return std::make_shared<AudioEventLibrary>(nlohmann::json::parse(file));
}

// The slots the composed scene names, by slot, gathered from every AudioSlots of the scene.
std::map<std::string, std::shared_ptr<const AudioEvent>*> SceneSlots(engine::Scene& scene) {
    std::map<std::string, std::shared_ptr<const AudioEvent>*> slots;
    for (AudioSlots* named : engine::FindObjectsOfType<AudioSlots>()) {
        if (&named->GetGameObject().GetScene() != &scene) continue;
        for (const auto& [slot, field] : named->Slots()) slots.emplace(slot, field);
    }
    return slots;
}

// The match's world effects and its HUD's feedback sounds are part of the composed scene: the scene's world
// effects object explodes a scored bomb with the published explosion and announces airstrikes, and the
// HUD's dodge-ready sound, the countdown announcer and the round-over call are slots of the sound table.
TEST_F(GameplaySceneTest, TheWorldEffectsAndTheHudsSoundSlotsAreComposedIntoTheScene) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    engine::GameObject* world = InScene(*gameplay, presentation::WorldEffectsName);
    ASSERT_NE(world, nullptr);
    auto* explosion = world->GetComponent<presentation::BombExplosionController>();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->_explosionName, "Explosion");
    EXPECT_TRUE(explosion->BombExploded) << "injected from the scene";
    auto* airstrike = world->GetComponent<presentation::AirstrikeSounds>();
    ASSERT_NE(airstrike, nullptr);
    EXPECT_TRUE(airstrike->AirstrikeStarted && airstrike->AudioService && airstrike->ClientService);

    auto* hudView = engine::FindObjectOfType<hud::HUDView>();
    auto* countdown = engine::FindObjectOfType<hud::CountdownTimerView>();
    ASSERT_TRUE(hudView && countdown);
    const std::map<std::string, std::shared_ptr<const AudioEvent>*> slots = SceneSlots(*gameplay);
    const struct {
        const char* slot;
        std::shared_ptr<const AudioEvent>* field;
    } cases[] = {
        {"Hud.DodgeReady", &hudView->DodgeReadySfx},
        {"Countdown.Three", &countdown->Audio.Three},
        {"Countdown.Two", &countdown->Audio.Two},
        {"Countdown.One", &countdown->Audio.One},
        {"Countdown.Starting", &countdown->Audio.Starting},
        {"Countdown.Fight", &countdown->Audio.Fight},
        {"Countdown.OneMinuteRemaining", &countdown->Audio.OneMinuteRemaining},
        {"Countdown.Overtime", &countdown->Audio.Overtime},
        {"Countdown.SuddenDeath", &countdown->Audio.SuddenDeath},
        {"Countdown.RoundOver", &countdown->Audio.RoundOver},
        {"Countdown.Tick", &countdown->Audio.CountdownTick},
        {"Airstrike.Inbound", &airstrike->_airstrikeInboundVO},
        {"Airstrike.FriendlyInbound", &airstrike->_friendlyAirstrikeInboundVO},
        {"Airstrike.EnemyInbound", &airstrike->_enemyAirstrikeInboundVO},
    };
    const std::shared_ptr<AudioEventLibrary> events = ShippedMatchSounds();
    ASSERT_EQ(events->Errors(), std::vector<std::string>{});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const auto found = slots.find(c.slot);
        ASSERT_NE(found, slots.end()) << "the scene names the slot";
        EXPECT_EQ(found->second, c.field) << "and fills this field";
        ASSERT_NE(events->Assigned(c.slot), nullptr) << "the shipped table assigns it";
    }
    for (AudioSlots* named : engine::FindObjectsOfType<AudioSlots>()) named->Fill(*events);
    EXPECT_EQ(hudView->DodgeReadySfx, events->Find("DodgeReady"));
    EXPECT_EQ(countdown->Audio.RoundOver, events->Find("AnnouncerRoundOver"));
    EXPECT_EQ(airstrike->_enemyAirstrikeInboundVO, events->Find("AirstrikeInboundEnemy"));
}

// The views below the camera read the composed gameplay camera: the project's slot, which the arena's
// parallax and the reveal triggers are given as IGameplayCameraView, holds the gameplay scene's controller.
TEST_F(GameplaySceneTest, TheGameplayCameraIsInTheSlotTheProjectGivesTheViewsBelowIt) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    const auto slot = project.Get<presentation::GameplayCameraSlot>();
    const auto camera = container->Get<presentation::GameplayCamera>();
    ASSERT_TRUE(slot && camera);
    EXPECT_EQ(slot->Attached(), &camera->Controller());
    EXPECT_EQ(project.Get<presentation::IGameplayCameraView>().get(),
              static_cast<const presentation::IGameplayCameraView*>(slot.get()));
}

std::string Term(const char* key) {
    return std::string(Loc::Translate(key).value_or(key));
}

TEST_F(GameplaySceneTest, LeavingAsksInABoxOnTheScreenAndItsLeaveButtonReturnsToTheMenus) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    MessageBoxView* shown = AskToLeave();
    ASSERT_TRUE(shown != nullptr && box->Shown()) << "the box draws itself";
    MessageBoxView& view = *shown;
    EXPECT_EQ(view.TitleText->GetText(), Term("quitpopup.title"));
    EXPECT_EQ(view.DescriptionText->GetText(), Term("quitpopup.description"));
    EXPECT_EQ(view.ConfirmLabel->GetText(), Term("general.leave"));
    EXPECT_EQ(view.CancelLabel->GetText(), Term("general.cancel"));
    ExpectOnScreen(*view.TitleText, "the title");
    ExpectOnScreen(*view.DescriptionText, "the question");
    ExpectOnScreen(*view.ConfirmLabel, "the leave button's label");
    ExpectOnScreen(*view.CancelLabel, "the cancel button's label");
    ExpectOnScreen(*view.ConfirmButton->targetGraphic, "the leave button");
    ExpectOnScreen(*view.CancelButton->targetGraphic, "the cancel button");
    ExpectOnScreen(*view.CloseButton->targetGraphic, "the close button");

    Click(*view.ConfirmButton->GetGameObject().GetComponent<engine::ui::RectTransform>());
    EXPECT_FALSE(box->Shown()) << "the pointer reaches the box's button";
    ASSERT_TRUE(StepUntil(
        [&] {
            return !project.Get<SceneLoader>()->IsLoading() &&
                   engine::SceneManager::GetSceneByName(scenes::Menus) != nullptr;
        },
        20))
        << "back in the menus";
    EXPECT_EQ(engine::SceneManager::GetSceneByName(scenes::Gameplay), nullptr);
    EXPECT_FALSE(view.Panel->ActiveInHierarchy());
}

TEST_F(GameplaySceneTest, CancellingTheLeaveWithEscapeGivesThePilotTheControlsBack) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    const auto input = container->Get<input::GameplayInput>();
    ASSERT_TRUE(input);
    ASSERT_TRUE(StepUntil([&] { return input->Controller().CanControlPawn(); }, 30)) << "the pilot flies";
    engine::GameObject* pause = InScene(*gameplay, "NavigationBar");
    ASSERT_NE(pause, nullptr);
    auto* bar = pause->GetComponent<hud::NavigationBar>();

    MessageBoxView* shown = AskToLeave();
    ASSERT_TRUE(shown != nullptr && box->Shown()) << "the box draws itself";
    MessageBoxView& view = *shown;
    EXPECT_FALSE(input->Controller().CanControlPawn()) << "no control under the menus";
    Key(27);  // Escape answers the box, not the pause panel under it
    EXPECT_FALSE(box->Shown());
    Frames(1);
    EXPECT_FALSE(view.Panel->ActiveInHierarchy());
    EXPECT_TRUE(bar->Visible()) << "back on the pause panel";
    Key(27);  // and Escape works again: it closes the panel
    EXPECT_FALSE(bar->Visible());
    ASSERT_TRUE(StepUntil([&] { return input->Controller().CanControlPawn(); }, 5))
        << "the pilot flies again";
    EXPECT_NE(engine::SceneManager::GetSceneByName(scenes::Gameplay), nullptr) << "still in the match";
}

// The weapons' trails as the game composes them: the record of a weapon names its trail and muzzle lightning,
// whose recipes the composition registers and whose copies come through the visual data service; the local
// pilot's slot draws them from its barrel tip. A shot of the assault rifle lights its tracer there; the beam
// rifle carries its beam and its bolt.
// The content folder the game installs (its bundles too), set before the project is made: the scene's
// pilots are drawn from it.
struct InstalledContent {
    ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
};
class InstalledGameplaySceneTest : private InstalledContent, public GameplaySceneTest {
protected:
    // Booted as the game boots (its bundles and records read), the local game's choices made by `choose`,
    // then "Play" in the menus: the match's client game service once the gameplay scene has loaded.
    std::shared_ptr<online::SkyrendClientService> BootAndPlay(
        const std::function<void(data::BuildSettings&)>& choose = {}) {
        engine::SceneManager::LoadScene(scenes::Boot);
        if (!StepUntil([] { return engine::SceneManager::GetActiveScene().GetName() == scenes::Menus; },
                       30)) {
            ADD_FAILURE() << "the boot reaches the menus";
            return nullptr;
        }
        if (choose) choose(*project.Get<data::BuildSettings>());
        // Offline, the home screen's Play opens the local game screen, whose create button starts the
        // match (asked until the menus' controller, which starts with their first frame, has taken it).
        const bool opened = StepUntil(
            [&] {
                if (engine::FindObjectOfType<ui::LocalMatchStart>() != nullptr) return true;
                project.Get<RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push,
                                                             vireo::ScreenId::Loopback, nullptr);
                return false;
            },
            5);
        if (!opened) {
            ADD_FAILURE() << "the local game screen opens";
            return nullptr;
        }
        engine::FindObjectOfType<ui::LocalMatchStart>()->Press();
        if (!StepUntil(
                [&] {
                    engine::Scene* scene = engine::SceneManager::GetSceneByName(scenes::Gameplay);
                    engine::GameObject* context =
                        scene != nullptr ? InScene(*scene, "SceneContext") : nullptr;
                    auto* sceneContext =
                        context != nullptr ? context->GetComponent<zarvo::SceneContext>() : nullptr;
                    container = sceneContext != nullptr ? sceneContext->GetContainer() : nullptr;
                    gameplay = scene;
                    return container != nullptr;
                },
                60)) {
            ADD_FAILURE() << "the gameplay scene loads";
            return nullptr;
        }
        return std::dynamic_pointer_cast<online::SkyrendClientService>(
            project.Get<online::ISkyrendClientService>());
    }

    // Ready, and on until the match plays and the local pilot has spawned with its view and primary weapon.
    presentation::PawnView* PlayAsTheLocalPilot(online::SkyrendClientService& service) {
        service.OnCozyBarPressed();
        presentation::PawnView* view = nullptr;
        const bool spawned = StepUntil(
            [&] {
                auto* facade = dynamic_cast<presentation::PawnFacade*>(service.LocalPawnFacade());
                view = facade != nullptr ? dynamic_cast<presentation::PawnView*>(facade->View()) : nullptr;
                return service.GameModeState() == static_cast<std::int32_t>(game::GameState::Progress) &&
                       view != nullptr && view->Weapons.PrimaryWeapon != nullptr && facade->IsAlive();
            },
            40);
        EXPECT_TRUE(spawned) << "the match starts and the local pilot spawns with its view";
        return spawned ? view : nullptr;
    }

    // The local pilot's primary slot, shown out of the spawn's ghost; `arm` gives it a weapon of the rows
    // (as the pawn's weapon change does) and waits for the trail its record names.
    presentation::PilotWeapon* ShownPrimary(presentation::PawnView& view) {
        auto* slot = dynamic_cast<presentation::PilotWeapon*>(view.Weapons.PrimaryWeapon.get());
        EXPECT_NE(slot, nullptr);
        if (slot == nullptr) return nullptr;
        EXPECT_TRUE(StepUntil([&] { return slot->IsShown(); }, 20))
            << "out of the spawn's ghost, the weapon shows";
        return slot;
    }
    bool Arm(presentation::PilotWeapon& slot, std::int32_t weaponID) {
        const auto visuals = project.Get<presentation::IPawnVisuals>();
        const auto data = project.Get<data::IDataService>();
        if (!visuals || !data) return false;
        if (slot.ConfigureWeapon(data->GetWeapon(weaponID), visuals->GetWeaponVisualData(weaponID),
                                 game::GameTeam::Team1))
            slot.LoadWeapon();
        return StepUntil([&] { return slot.Trail() != nullptr; }, 5.0);
    }

    // The items `renderer` drew in the recording backend's last frame.
    std::size_t Drawn(const engine::Renderer& renderer) const {
        const engine::RenderFrame* frame =
            dynamic_cast<engine::RecordingExecutor&>(backend->Renderer()).LastFrame();
        if (frame == nullptr) return 0;
        return static_cast<std::size_t>(
            std::count_if(frame->items.begin(), frame->items.end(),
                          [&](const engine::DrawItem& item) { return item.renderer == &renderer; }));
    }
};

TEST_F(InstalledGameplaySceneTest, TheLocalPilotsWeaponDrawsTheTrailItsRecordNames) {
    const auto service = BootAndPlay();
    ASSERT_TRUE(service);
    presentation::PawnView* view = PlayAsTheLocalPilot(*service);
    ASSERT_NE(view, nullptr);
    presentation::PilotWeapon* slot = ShownPrimary(*view);
    ASSERT_NE(slot, nullptr);
    const auto arm = [&](std::int32_t weaponID) { return Arm(*slot, weaponID); };

    constexpr std::int32_t AssaultRifle = 1;
    ASSERT_TRUE(arm(AssaultRifle)) << "the rifle's trail arrives";
    auto* tracer = dynamic_cast<presentation::BulletTracerTrail*>(slot->Trail());
    ASSERT_NE(tracer, nullptr);
    view->ShowMuzzleFlash(true, true);
    Frames(3);
    ASSERT_TRUE(tracer->_spriteRenderer != nullptr && tracer->_spriteRenderer->IsEnabled())
        << "the shot lights it";
    EXPECT_GT(tracer->GetTransform().GetLocalScale().y, 0.0f) << "stretched as the shot flies";
    const engine::Vector3 tip = slot->Parts().BarrelTip->GetPosition();
    EXPECT_LT((tracer->GetTransform().GetPosition() - tip).Magnitude(), 0.5f) << "at the barrel tip";

    constexpr std::int32_t BeamRifle = 49;
    ASSERT_TRUE(arm(BeamRifle)) << "the beam rifle's trail arrives";
    EXPECT_NE(dynamic_cast<presentation::LightningTrail*>(slot->Trail()), nullptr);
    EXPECT_TRUE(StepUntil([&] { return slot->LightningBoltEffect() != nullptr; }, 5.0)) << "and its bolt";
}

// The local game set to `mode` on `map` under the blackout mutator, filled with bots.
std::function<void(data::BuildSettings&)> Blackout(data::LoopbackGameMode mode, std::int32_t map) {
    return [mode, map](data::BuildSettings& build) {
        build.LoopbackGameMode = mode;
        build.LoopbackMap = data::LoopbackMap(map);
        nlohmann::json parameters = build.DynamicSessionParameters.value_or(nlohmann::json::object());
        parameters["MutatorType"] = static_cast<int>(game::MutatorType::Blackout);
        parameters["FillBots"] = 1;
        build.DynamicSessionParameters = parameters;
    };
}

bool IsBlackout(const online::SkyrendClientService& service) {
    const game::SkyrendGameCore* core = service.GameInstance();
    return core != nullptr && core->Session != nullptr &&
           core->Session->MutatorType == game::MutatorType::Blackout;
}

// A blackout fuel frenzy as the local game plays it: the scene's trajectory trail is bound for the match, the
// spawner bursts its sparks as its cells come out, and the shotgun's fading line and the swarm gun's darts
// follow their shots.
TEST_F(InstalledGameplaySceneTest, ABlackoutFuelFrenzyDrawsTheSpawnersBurstAndTheShotgunAndSwarmTrails) {
    constexpr std::int32_t Refinery = 11;
    const auto service = BootAndPlay(Blackout(data::LoopbackGameMode::FuelFrenzy, Refinery));
    ASSERT_TRUE(service);
    engine::GameObject* trajectory = InScene(*gameplay, presentation::TrajectoryName);
    ASSERT_NE(trajectory, nullptr);
    auto* line = trajectory->GetComponent<presentation::FragmentTrail>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(container->Get<presentation::IProjectileTrail>().get(),
              static_cast<presentation::IProjectileTrail*>(line))
        << "the scene binds its trajectory's trail";
    presentation::PawnView* view = PlayAsTheLocalPilot(*service);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(IsBlackout(*service));

    auto* spawner = engine::FindObjectOfType<presentation::FuelCellSpawnerFacade>();
    ASSERT_NE(spawner, nullptr) << "the mode's spawner";
    const engine::ParticleSystem* burst = spawner->_emitOnSpawn.Get();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->ParticleCount(), 0) << "no cell yet";
    EXPECT_TRUE(StepUntil([&] { return burst->ParticleCount() > 0; },
                          2 * game::GameModeFuelFrenzy::FuelCellSpawnInterval))
        << "a cell's burst";

    presentation::PilotWeapon* slot = ShownPrimary(*view);
    ASSERT_NE(slot, nullptr);
    constexpr std::int32_t Shotgun = 6;
    ASSERT_TRUE(Arm(*slot, Shotgun)) << "the shotgun's trail arrives";
    auto* pellets = dynamic_cast<presentation::FragmentTrail*>(slot->Trail());
    ASSERT_NE(pellets, nullptr);
    view->ShowMuzzleFlash(true, true);
    Frames(3);
    ASSERT_TRUE(pellets->_trailRenderer != nullptr && pellets->_trailRenderer->IsEnabled())
        << "the shot lights it";
    EXPECT_TRUE(StepUntil([&] { return !pellets->_trailRenderer->IsEnabled(); }, 2.0)) << "and it fades out";

    constexpr std::int32_t SwarmGun = 17;
    ASSERT_TRUE(Arm(*slot, SwarmGun)) << "the swarm gun's trail arrives";
    auto* darts = dynamic_cast<presentation::GeneratorTrail*>(slot->Trail());
    ASSERT_NE(darts, nullptr);
    ASSERT_NE(darts->_particleSystem, nullptr);
    view->ShowMuzzleFlash(true, true);
    Frames(3);
    EXPECT_TRUE(darts->_particleSystem->IsEmitting()) << "the shot streams darts";
    EXPECT_GT(Drawn(*darts->_particleSystem), 0u);
}

// A blackout survival stage as the local game plays it: the base comes with the trail it leaves on its way
// between waves and the blast it leaves where it stood.
TEST_F(InstalledGameplaySceneTest, ABlackoutSurvivalBaseComesWithItsMoveTrailAndBlast) {
    constexpr std::int32_t Bastion = 20;
    const auto service = BootAndPlay(Blackout(data::LoopbackGameMode::Survival, Bastion));
    ASSERT_TRUE(service);
    presentation::SurvivalBaseFacade* base = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            base = engine::FindObjectOfType<presentation::SurvivalBaseFacade>();
            return base != nullptr && base->Entity() != nullptr;
        },
        40))
        << "the stage's base";
    EXPECT_TRUE(IsBlackout(*service));
    const engine::ParticleSystem* trail = base->_movingParticles.Get();
    const engine::ParticleSystem* blast = base->_spawnBlastParticles.Get();
    ASSERT_TRUE(trail && blast);
    EXPECT_EQ(trail->GetTransform().GetParent(), &base->GetTransform());
    EXPECT_EQ(blast->GetTransform().GetParent(), &base->GetTransform());
    Frames(3);
    EXPECT_FALSE(trail->emissionEnabled) << "no trail while the base stands";
    EXPECT_FALSE(blast->GetGameObject().ActiveSelf()) << "no blast before a move";
}

// The match's rendering as the game composes it: the lights culled and uploaded for the game's sprite shader,
// the glow added over the game camera's image, the depth pass and the shader globals, the prop projection
// and the dynamic resolution scaler; no blackout shadows outside a blackout match.
class GameplayRenderingTest : public GameplaySceneTest {
protected:
    engine::Camera* GameCamera() const {
        for (engine::GameObject* object : gameplay->GetRootGameObjects()) {
            if (auto* camera = object->GetComponent<engine::Camera>()) return camera;
        }
        return nullptr;
    }
    const engine::RenderFrame* LastFrame() const {
        return dynamic_cast<engine::RecordingExecutor&>(backend->Renderer()).LastFrame();
    }
    static const engine::PropertyValue* Global(std::string_view name) {
        return engine::Shader::Globals().Find(name);
    }
};

TEST_F(GameplayRenderingTest, TheLightsOfTheMatchReachTheShadersArrays) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    auto* controller = engine::FindObjectOfType<presentation::LightController>();
    ASSERT_NE(controller, nullptr);
    const auto bound = container->Get<presentation::ILightController>();
    EXPECT_EQ(bound.get(), controller) << "the installer binds the scene's controller";

    // A flash in the game camera's view (as a shot or an explosion lights one) is culled in and uploaded.
    engine::Camera* camera = GameCamera();
    ASSERT_NE(camera, nullptr);
    engine::GameObject& holder = engine::GameObject::Create("Flash", *gameplay);
    const engine::Vector3 eye = camera->GetTransform().GetPosition();
    holder.GetTransform().SetPosition({eye.x, eye.y, 0.0f});
    presentation::AnimatedPointLight* flash = &presentation::AddAnimatedPointLight(
        holder.GetTransform(), "FlashLight", {.Range = 2.5f, .MaxIntensity = 2.0f});
    flash->ShowLight(false);
    ASSERT_TRUE(StepUntil(
        [&] {
            const auto active = presentation::LightController::ActiveLights();
            return std::find(active.begin(), active.end(), flash) != active.end();
        },
        5))
        << "the lit flash is uploaded";
    Frames(1);
    const auto active = presentation::LightController::ActiveLights();
    EXPECT_EQ(engine::AsFloat(Global("MaxLights")).value_or(-1.0f), static_cast<float>(active.size()));
    const auto* positions = std::get_if<std::vector<engine::Vector4>>(Global("LightPositions"));
    ASSERT_NE(positions, nullptr);
    ASSERT_EQ(positions->size(), std::size_t{presentation::LightController::MaxLights});
    const engine::Vector4 first = active.front()->Position();
    EXPECT_FLOAT_EQ((*positions)[0].x, first.x);
    EXPECT_FLOAT_EQ((*positions)[0].y, first.y);
}

TEST_F(GameplayRenderingTest, TheGlowDepthPassAndGlobalsRunOnTheGameCamera) {
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    engine::Camera* camera = GameCamera();
    ASSERT_NE(camera, nullptr);
    auto* glow = camera->GetGameObject().GetComponent<presentation::ComposeEffects>();
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(glow->Pass(), nullptr) << "started with its glow camera";
    EXPECT_EQ(glow->Pass()->DownsampleWidth(), ScreenWidth / 5);

    // Something that glows in front of the camera: the recorded frame adds the glow over the camera's image.
    const auto white =
        engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
    engine::GameObject& lamp = engine::GameObject::Create("Lamp", *gameplay);
    const engine::Vector3 at = camera->GetTransform().GetPosition();
    lamp.GetTransform().SetPosition({at.x, at.y, 0.0f});
    lamp.AddComponent<engine::SpriteRenderer>().SetSprite(white);
    lamp.AddComponent<presentation::EffectTarget>();
    Frames(3);
    const engine::RenderFrame* frame = LastFrame();
    ASSERT_NE(frame, nullptr);
    int composed = 0;
    for (const engine::BlitRecord& blit : frame->blits) {
        if (blit.material != nullptr && blit.material->GetShader().Name() == "Custom/Compose") ++composed;
    }
    EXPECT_EQ(composed, 1) << "the glow is composed over the game camera's image once a frame";

    // The depth pass renders its camera with the depth shader and publishes its texture.
    const auto* depth = AsTexture(Global("_CustomCameraDepthTexture"));
    ASSERT_NE(depth, nullptr);
    bool depthPass = false;
    for (const engine::PassRecord& pass : frame->passes) depthPass = depthPass || pass.target == depth;
    EXPECT_TRUE(depthPass) << "the depth camera rendered this frame";
    EXPECT_FLOAT_EQ(engine::AsFloat(Global("_FarClipPlane")).value_or(0.0f), 1.0f / camera->farClipPlane);

    // The globals every scene starts with, the team colours from the palette.
    const auto* teams = std::get_if<std::vector<engine::Vector4>>(Global("_GlobalTeamColors"));
    ASSERT_NE(teams, nullptr);
    EXPECT_EQ(teams->size(), 2u);
    const auto* parts = std::get_if<std::vector<float>>(Global("_BodyParts"));
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(*parts, std::vector<float>(12, 1.0f));

    // Not a blackout match: the shadows stay off and the game camera draws to the screen.
    engine::GameObject* shadows = InScene(*gameplay, "ShadowCamera");
    ASSERT_NE(shadows, nullptr);
    EXPECT_FALSE(shadows->ActiveSelf());
    EXPECT_FALSE(camera->targetTexture);
}

TEST_F(GameplayRenderingTest, PropsTakeTheGameCamerasProjectionAndSlowFramesLowerTheRenderScale) {
    // The screen the boot records, which the scaler scales from.
    auto boot = project.Get<BootProcessState>();
    ASSERT_TRUE(boot);
    boot->NativeScreenWidth = ScreenWidth;
    boot->NativeScreenHeight = ScreenHeight;
    ASSERT_NO_FATAL_FAILURE(EnterGameplay());
    ASSERT_TRUE(container->Get<presentation::PropRenderer>());

    // A prop of the arena, listed when the arena loads.
    auto material = std::make_shared<engine::Material>("Sprites/Default");
    engine::GameObject& prop = engine::GameObject::Create("Prop", *gameplay);
    prop.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
    prop.AddComponent<engine::SpriteRenderer>().SetSharedMaterial(material);
    prop.AddComponent<presentation::Prop>();
    Frames(1);
    container->Get<online::ArenaLoadedSignal>()->Fire();
    Frames(1);
    const auto* matrix = material->Sheet().Find(presentation::Prop::CustomProjectionMatrixID);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(std::get<engine::Matrix4x4>(*matrix).At(3, 3), 3.0f);

    // A new user's resolution option is the dynamic one: a window of frames at a third of the 60 fps target
    // draws the cameras at three quarters of the screen.
    const auto scaler = container->Get<presentation::DynamicResolutionScaler>();
    ASSERT_TRUE(scaler);
    EXPECT_EQ(scaler->TargetFPS(), 60);
    for (int i = 0; i < 6 * 20; ++i) engine->Step(1.0f / 20.0f);
    EXPECT_EQ(scaler->CurrentResolutionScale(), 0.75f);
    EXPECT_FLOAT_EQ(engine::Screen::RenderScale(), 0.75f);
    EXPECT_EQ(engine::Screen::Width(), ScreenWidth) << "the window keeps its size";
}

}  // namespace
}  // namespace skyrend::app::test
