// The road a person takes through the menus into a match and back, in the game's own composition, drawn
// in a real window and driven only through the window's event queue: boot to the home screen, Play, the
// local game screen (a one-minute time limit and bots), create, the match on the in-process server against
// bots until its time runs out, and the menus back on the home screen. Once with the keyboard and the mouse
// (mouse clicks on the buttons, Return on the home screen), once with a gamepad (an SDL virtual game
// controller steering the menus' gamepad cursor with its stick and pressing with its south button). Each
// screen is written as a PNG and probed at its buttons' places. The road runs on a display of its own and
// logs no error line.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BuildPaths.h"
#include "OwnDisplay.h"
#include "app/audio/MusicSignals.h"
#include "app/audio/PublishedAudio.h"
#include "app/scenes/SceneNames.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Level.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "hud/overlays/CozyBar.h"
#include "online/client/RoundEndStats.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/online/ComposedSteppedFrames.h"
#include "ui/endround/EndRoundRewardsScreen.h"
#include "ui/home/HomeScreens.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuController.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::ui {
namespace {

using namespace engine::screenshot;

// The match's time limit: the shortest the local game screen offers.
constexpr const char* OneMinute = "1:00";

// A box of the window in pixels, bottom-left origin (as the capture's rows and the overlay canvas).
struct Box {
    int left = 0, bottom = 0, right = 0, top = 0;
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (bottom + top) / 2; }
};

Box BoxOf(const engine::GameObject& object) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const auto x = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, Width); };
    const auto y = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, Height); };
    return {x(corners[0].x), y(corners[0].y), x(corners[2].x), y(corners[2].y)};
}

// The pixels of `box` within `tolerance` of `colour`.
int CountNear(const std::vector<std::uint8_t>& pixels, Box box, engine::Color colour,
              float tolerance = 0.08f) {
    int count = 0;
    for (int y = box.bottom; y < box.top; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
            count += std::abs(p[0] / 255.0f - colour.r) < tolerance &&
                             std::abs(p[1] / 255.0f - colour.g) < tolerance &&
                             std::abs(p[2] / 255.0f - colour.b) < tolerance
                         ? 1
                         : 0;
        }
    }
    return count;
}

// A button is drawn where it stands: most of its box carries its image's colour (the skin shades the tint
// from its lit rim to its darker lip, hence the wider tolerance), and its label's glyphs show in the label's
// colour.
void ExpectButtonDrawn(const std::vector<std::uint8_t>& pixels, const engine::GameObject& button,
                       const char* what) {
    const Box box = BoxOf(button);
    const auto* image = button.GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr) << what;
    const int area = (box.right - box.left) * (box.top - box.bottom);
    EXPECT_GT(area, 0) << what;
    EXPECT_GT(CountNear(pixels, box, image->color, 0.16f), area / 3)
        << what << " at " << box.left << "," << box.bottom;
    if (const auto* label = button.GetComponentInChildren<engine::ui::Text>(false)) {
        EXPECT_GE(CountNear(pixels, box, label->color, 0.2f), 3) << what << ": its label";
    }
}

// The share of `box` drawn lighter than the menus' dark panels (a filled bar against its track).
float Lit(const std::vector<std::uint8_t>& pixels, Box box) {
    int lit = 0;
    const int area = std::max(1, (box.right - box.left) * (box.top - box.bottom));
    for (int y = box.bottom; y < box.top; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
            lit += p[0] + p[1] + p[2] > 3 * 60 ? 1 : 0;
        }
    return float(lit) / float(area);
}

engine::GameObject& Node(const MenuView& screen, const char* path) {
    engine::GameObject* node = FindUiNode(screen.GetGameObject(), path);
    EXPECT_NE(node, nullptr) << path;
    return node != nullptr ? *node : screen.GetGameObject();
}

std::shared_ptr<MenuController> Controller() {
    for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
        if (context->GetContainer() != nullptr)
            if (auto controller = context->GetContainer()->Get<MenuController>()) return controller;
    return nullptr;
}

bool Showing(ScreenId screen) {
    if (engine::SceneManager::GetActiveScene().GetName() != app::scenes::Menus) return false;
    const auto controller = Controller();
    MenuView* view = controller ? controller->GetMenuById(screen) : nullptr;
    return view != nullptr && view->InView() && view->Visible();
}

MenuView* Screen(ScreenId screen) {
    const auto controller = Controller();
    return controller ? controller->GetMenuById(screen) : nullptr;
}

// The error lines the process logs, each passed on to the console as before: the roads log none. Installed
// once, before the game's logger, which chains to the handler in force when it is made.
class ErrorLines final : public engine::ILogHandler {
public:
    static ErrorLines& Watch() {
        static ErrorLines lines;
        return lines;
    }
    ~ErrorLines() override {
        if (&engine::Console::GetLogHandler() == this) engine::Console::SetLogHandler(nullptr);
    }

    void LogFormat(engine::LogType type, const engine::Object* context, std::string_view message) override {
        if (type == engine::LogType::Error || type == engine::LogType::Assert ||
            type == engine::LogType::Exception) {
            const std::lock_guard lock(_mutex);
            _lines.push_back(std::string(engine::ToString(type)) + ": " + std::string(message));
        }
        engine::Console::DefaultLogHandler().LogFormat(type, context, message);
    }
    void LogException(const std::exception& exception, const engine::Object* context) override {
        {
            const std::lock_guard lock(_mutex);
            _lines.push_back(std::string("Exception: ") + exception.what());
        }
        engine::Console::DefaultLogHandler().LogException(exception, context);
    }

    // The lines since the last call.
    std::vector<std::string> Take() {
        const std::lock_guard lock(_mutex);
        return std::exchange(_lines, {});
    }

private:
    ErrorLines() { engine::Console::SetLogHandler(this); }

    std::mutex _mutex;
    std::vector<std::string> _lines;
};

// The road's frames: each one is 1/60 s of engine time and of the in-process match's time: the newest
// room's loop runs one pass, the game client's and the netcode service's clock follows, and the client takes
// the snapshot the room sent before the engine steps. So a screen's transitions, a click's press and release
// and the match's play get the same frames however loaded the machine is. A frame starts at most every
// 1/60 s of the wall clock, so that the work off the frames (content loading) gets at least the waits' time
// of the wall clock; waits count engine seconds.
class FixedFrames {
public:
    static constexpr float Step = online::test::ComposedSteppedFrames::Step;

    explicit FixedFrames(Window& window) : _window(window) {}

    Window& GetWindow() { return _window; }
    // The clocks the composition runs the in-process match on.
    app::MatchClocks Clocks() const { return _frames.Clocks(); }

    void Frame() { _frames.Frame(*_window.engine); }
    void Frames(int n) { _frames.Frames(*_window.engine, n); }
    // Frames until `done`; false once `limitSeconds` of engine time pass first.
    bool Until(const std::function<bool()>& done, double limitSeconds) {
        return _frames.Until(*_window.engine, done, limitSeconds);
    }

private:
    Window& _window;
    online::test::ComposedSteppedFrames _frames;
};

// The hands on the devices: every input goes into the window's event queue (or, for the virtual game
// controller, through SDL's joystick layer, which queues its events) and reaches the game as the
// platform's events do.
class Hands {
public:
    explicit Hands(FixedFrames& frames) : _frames(frames), _id(SDL_GetWindowID(SDL_GL_GetCurrentWindow())) {}
    ~Hands() {
        if (_pad != nullptr) SDL_JoystickClose(_pad);
        if (_padIndex >= 0) SDL_JoystickDetachVirtual(_padIndex);
    }
    Hands(const Hands&) = delete;
    Hands& operator=(const Hands&) = delete;

    // Holds a pad button for `seconds`.
    void PadHold(SDL_GameControllerButton button, double seconds) {
        SDL_JoystickSetVirtualButton(_pad, button, 1);
        Frames(int(std::lround(seconds / FixedFrames::Step)));
        SDL_JoystickSetVirtualButton(_pad, button, 0);
        Frames(2);
    }

    void Frames(int n) { _frames.Frames(n); }

    // A left click at a window point given bottom-left first, as the canvas has it.
    void Click(int x, int y) {
        const int sdlY = Height - y;
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = _id;
        move.motion.x = x;
        move.motion.y = sdlY;
        Push(move);
        Frames(2);
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = _id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = sdlY;
            Push(e);
            Frames(2);
        }
    }
    void Click(const engine::GameObject& button) {
        const Box box = BoxOf(button);
        Click(box.CentreX(), box.CentreY());
    }

    // A key pressed in one fixed frame and let go in the next.
    void Key(SDL_Keycode key) { app::PressKey(_frames.GetWindow(), key); }

    // A game controller plugged in: SDL's virtual joystick, mapped as a game controller.
    bool AttachPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Road pad";
        _padIndex = SDL_JoystickAttachVirtualEx(&desc);
        if (_padIndex < 0) return false;
        _pad = SDL_JoystickOpen(_padIndex);
        Frames(3);  // the device's arrival reaches the game
        return _pad != nullptr;
    }

    // Steers the menus' gamepad cursor onto `target` with the left stick, then presses south.
    void PadPress(const engine::GameObject& target) {
        auto* module = engine::FindObjectOfType<engine::ui::GamepadPointerInputModule>();
        ASSERT_NE(module, nullptr) << "the menus' gamepad cursor";
        // SDL drops a controller's presses and moves while no window of the process has the keyboard focus.
        ASSERT_NE(SDL_GetKeyboardFocus(), nullptr) << "the road's window has the keyboard focus";
        const Box box = BoxOf(target);
        const int marginX = std::max(2, (box.right - box.left) / 4);
        const int marginY = std::max(2, (box.top - box.bottom) / 4);
        bool on = false;
        for (int frame = 0; frame < 900 && !on; ++frame) {
            const engine::Vector2 at = module->Position();
            const float dx = float(box.CentreX()) - at.x;
            const float dy = float(box.CentreY()) - at.y;
            on = std::abs(dx) < float((box.right - box.left) / 2 - marginX) &&
                 std::abs(dy) < float((box.top - box.bottom) / 2 - marginY);
            const auto axis = [](float delta) {
                if (std::abs(delta) < 1.0f) return Sint16(0);
                const float strength = std::clamp(std::abs(delta) / 60.0f, 0.45f, 1.0f);
                return Sint16(std::copysign(strength, delta) * 32767.0f);
            };
            SDL_JoystickSetVirtualAxis(_pad, SDL_CONTROLLER_AXIS_LEFTX, on ? 0 : axis(dx));
            // The stick's up is negative.
            SDL_JoystickSetVirtualAxis(_pad, SDL_CONTROLLER_AXIS_LEFTY, on ? 0 : Sint16(-axis(dy)));
            Frames(1);
        }
        ASSERT_TRUE(on) << "the cursor reached " << target.GetName();
        Frames(2);
        for (const Uint8 state : {Uint8(1), Uint8(0)}) {
            SDL_JoystickSetVirtualButton(_pad, SDL_CONTROLLER_BUTTON_A, state);
            Frames(2);
        }
    }

private:
    static void Push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    FixedFrames& _frames;
    Uint32 _id;
    int _padIndex = -1;
    SDL_Joystick* _pad = nullptr;
};

class HomeRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const skyrend::test::OwnDisplay display;
        if (display.Name().empty()) std::cerr << "the road shares the display: " << display.Failure() << "\n";
        ErrorLines::Watch().Take();
    }
    void TearDown() override {
        for (const std::string& line : ErrorLines::Watch().Take()) ADD_FAILURE() << "logged " << line;
    }

    // Frames until `done`, at most `limitSeconds` of engine time (see FixedFrames).
    bool StepUntil(Window&, const std::function<bool()>& done, double limitSeconds) {
        return frames->Until(done, limitSeconds);
    }

    std::vector<std::uint8_t> Picture(Window& window, const char* name) {
        std::vector<std::uint8_t> pixels = Capture(window);
        Save(pixels, name);
        return pixels;
    }

    // The road; `press` presses a button of a screen by the hands in use, `play` presses the home screen's
    // Play (Return, or the pad's south button over it).
    void Road(Window& window, const std::string& prefix,
              const std::function<void(const engine::GameObject&)>& press,
              const std::function<void(const engine::GameObject&)>& play,
              const std::function<void(hud::CozyBarView&)>& ready) {
        app::SetEngineAudio(audio.get());
        app::RegisterComposition({}, frames->Clocks());
        engine::SceneManager::LoadScene(app::scenes::Boot);
        ASSERT_TRUE(StepUntil(
            window, [] { return Showing(ScreenId::Home); }, 60))
            << "the boot reaches the home screen";
        StepUntil(
            window, [] { return false; }, 0.5);
        MenuView* home = Screen(ScreenId::Home);
        ASSERT_NE(home, nullptr);
        {
            const auto pixels = Picture(window, (prefix + "-1-home.png").c_str());
            ExpectButtonDrawn(pixels, Node(*home, "ActionBar/PlayButton"), "the home screen's Play");
            ExpectButtonDrawn(pixels, Node(*home, "ActionBar/PlayModeButton"), "the play-mode button");
            ExpectButtonDrawn(pixels, Node(*home, "TopBar/SettingsButton"), "the settings button");
        }

        // Play opens the local game screen (there is no backend to matchmake with).
        play(Node(*home, "ActionBar/PlayButton"));
        ASSERT_TRUE(StepUntil(
            window, [] { return Showing(ScreenId::Loopback); }, 10))
            << "Play opens the local game";
        auto* local = dynamic_cast<LoopbackMenu*>(Screen(ScreenId::Loopback));
        ASSERT_NE(local, nullptr);
        StepUntil(
            window, [] { return false; }, 0.3);

        // One minute, with bots.
        auto* duration = Node(*local, "Panel/Settings/Duration").GetComponent<IteratingListView>();
        ASSERT_NE(duration, nullptr);
        for (int step = 0; step < 12 && duration->TextRef->GetText() != OneMinute; ++step)
            press(Node(*local, "Panel/Settings/Duration/Next"));
        ASSERT_EQ(duration->TextRef->GetText(), OneMinute) << "a short time limit is on offer";
        auto* bots = Node(*local, "Panel/Settings/FillBots").GetComponent<ToggleButton>();
        ASSERT_NE(bots, nullptr);
        // A click that lands while the screen is still settling is lost: press again, a few times at most.
        for (int tries = 0; tries < 5 && !bots->IsToggled(); ++tries)
            press(Node(*local, "Panel/Settings/FillBots"));
        ASSERT_TRUE(bots->IsToggled()) << "bots fill the match";
        EXPECT_EQ(
            Node(*local, "Panel/Settings/Objective").GetComponent<IteratingListView>()->TextRef->GetText(),
            "50")
            << "the mode's own goal";
        {
            const auto pixels = Picture(window, (prefix + "-2-local-game.png").c_str());
            ExpectButtonDrawn(pixels, Node(*local, "CreateButton"), "create");
            ExpectButtonDrawn(pixels, Node(*local, "Panel/Map/Next"), "the arena picker");
            EXPECT_GE(
                CountNear(pixels, BoxOf(duration->TextRef->GetGameObject()), duration->TextRef->color, 0.2f),
                3)
                << "the time limit's text";
        }

        // Create: the match on the in-process server, stepped with the frames.
        press(Node(*local, "CreateButton"));
        // Create wrote the screen's settings where the in-process server reads them.
        const auto build = zarvo::ProjectContext::ProjectContainer().Get<data::BuildSettings>();
        ASSERT_TRUE(build && build->DynamicSessionParameters);
        EXPECT_EQ(build->DynamicSessionParameters->value("DurationSeconds", 0), 60);
        EXPECT_EQ(build->DynamicSessionParameters->value("FillBots", false), true);
        ASSERT_TRUE(StepUntil(
            window,
            [] {
                engine::Scene* gameplay = engine::SceneManager::GetSceneByName(app::scenes::Gameplay);
                return gameplay != nullptr &&
                       engine::SceneManager::GetSceneByName(app::scenes::Menus) == nullptr;
            },
            60))
            << "the match starts";
        // The player readies up on the match's start bar; the round starts with the bots.
        hud::CozyBarView* bar = nullptr;
        ASSERT_TRUE(StepUntil(
            window,
            [&] {
                bar = engine::FindObjectOfType<hud::CozyBarView>();
                return bar != nullptr && bar->Button != nullptr &&
                       bar->Button->GetGameObject().ActiveInHierarchy();
            },
            60))
            << "the start bar shows";
        StepUntil(
            window, [] { return false; }, 1.0);  // its slide settles
        ready(*bar);
        StepUntil(
            window, [] { return false; }, 14);  // the round under way
        {
            const auto pixels = Picture(window, (prefix + "-3-match.png").c_str());
            // The arena, not the menus: far from one flat colour.
            int lit = 0;
            for (std::size_t at = 0; at + 3 < pixels.size(); at += 4 * 7)
                lit += pixels[at] + pixels[at + 1] + pixels[at + 2] > 60;
            EXPECT_GT(lit, int(pixels.size() / (4 * 7)) / 10) << "the arena is drawn";
        }

        // The time limit ends the round; the menus come back on the end-of-round screen, which shows the
        // final standings of the local game with its play again, and its exit goes home.
        ASSERT_TRUE(StepUntil(
            window, [] { return Showing(ScreenId::EndRoundRewards); }, 150))
            << "the end-of-round screen after the match";
        StepUntil(
            window, [] { return false; }, 1.0);
        MenuView* rewards = Screen(ScreenId::EndRoundRewards);
        ASSERT_NE(rewards, nullptr);
        {
            const auto pixels = Picture(window, (prefix + "-4-rewards.png").c_str());
            ExpectButtonDrawn(pixels, Node(*rewards, "Tray/Buttons/ExitButton"), "exit");
            ExpectButtonDrawn(pixels, Node(*rewards, "Tray/Buttons/LocalPlayAgainButton"),
                              "the local game's play again");
            auto* rows = Node(*rewards, "ScoreboardPanel/Rows").GetComponent<engine::ui::Text>();
            ASSERT_NE(rows, nullptr);
            EXPECT_FALSE(rows->GetText().empty()) << "the final standings";
            EXPECT_GE(CountNear(pixels, BoxOf(rows->GetGameObject()), rows->color, 0.2f), 20)
                << "the standings drawn";
        }
        press(Node(*rewards, "Tray/Buttons/ExitButton"));
        ASSERT_TRUE(StepUntil(
            window, [] { return Showing(ScreenId::Home); }, 20))
            << "back at home after the match";
        StepUntil(
            window, [] { return false; }, 0.5);
        home = Screen(ScreenId::Home);
        ASSERT_NE(home, nullptr);
        const auto pixels = Picture(window, (prefix + "-5-home-again.png").c_str());
        ExpectButtonDrawn(pixels, Node(*home, "ActionBar/PlayButton"), "Play, back at home");
    }

    std::optional<FixedFrames> frames;
    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    std::unique_ptr<engine::AudioSystem> audio = app::MakeGameAudio(true);
    engine::AnimationSystem animation;
    engine::InputSystem input;
};

// After a round with results (the record the round's results message fills, the profile after the round's
// updates), the end-of-round screen reveals the valor, the rank bar, a weapon card and the shards beside the
// pilot, then brings in play again and exit; exit goes home.
TEST_F(HomeRoadTest, TheEndOfRoundScreenRevealsARoundsRewards) {
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui), &animation);
    window.sdl->AttachInput(input);
    frames.emplace(window);
    Hands hands(*frames);
    app::SetEngineAudio(audio.get());
    app::RegisterComposition({}, frames->Clocks());
    engine::SceneManager::LoadScene(app::scenes::Boot);
    ASSERT_TRUE(StepUntil(
        window, [] { return Showing(ScreenId::Home); }, 60))
        << "the boot reaches the home screen";
    StepUntil(
        window, [] { return false; }, 0.5);

    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto data = project.Get<data::IDataService>();
    const auto stats = project.Get<online::RoundEndStats>();
    ASSERT_TRUE(cache && cache->UserData && cache->UserData->Profile && data && stats);
    data::ProfileData& profile = *cache->UserData->Profile;
    const std::int32_t level = std::max(1, profile.LevelID);
    const auto here = data->GetLevel(level);
    const auto next = data->GetLevel(level + 1);
    ASSERT_TRUE(here && next) << "a level with one after it";
    *stats = {};
    stats->RoundResult = online::RoundResult::Won;
    stats->ValorDelta = 25;
    stats->PreviousPlayShards = 40;
    stats->PreviousDoublerShards = 5;
    stats->KilledBounty = true;
    stats->PreviousLevelID = level;
    stats->PreviousXP = here->XPRequired;
    profile.LevelID = level;
    profile.XP = here->XPRequired + (next->XPRequired - here->XPRequired) / 2;
    profile.Valor += 25;
    ASSERT_TRUE(data->WeaponTypes() && !data->WeaponTypes()->empty());
    const std::int32_t weaponType = data->WeaponTypes()->front()->ID;
    data::PlayerWeaponTypeData before;
    before.ID = weaponType;
    before.LevelID = 1;
    stats->PreviousWeaponTypes[weaponType] = before;
    auto after = std::make_shared<data::PlayerWeaponTypeData>(before);
    after->XP = 40;
    cache->UserData->WeaponTypes = std::vector<std::shared_ptr<data::PlayerWeaponTypeData>>{after};

    project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push,
                                                      ScreenId::EndRoundRewards, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [] { return Showing(ScreenId::EndRoundRewards); }, 10));
    auto* screen = dynamic_cast<EndRoundRewardsMenu*>(Screen(ScreenId::EndRoundRewards));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->HasRoundResults());
    StepUntil(
        window, [] { return false; }, 2.5);
    {
        const auto pixels = Picture(window, "rewards-1-reveal.png");
        auto* header = Node(*screen, "Main/Valor/Header").GetComponent<engine::ui::Text>();
        EXPECT_GE(CountNear(pixels, BoxOf(header->GetGameObject()), header->color, 0.2f), 20) << "the result";
        EXPECT_GE(Lit(pixels, BoxOf(Node(*screen, "Main/Rank/Bar/Gain"))), 0.05f) << "the rank bar fills";
        EXPECT_FALSE(Node(*screen, "Tray/Buttons").ActiveSelf())
            << "the continue buttons wait for the reveal";
    }
    ASSERT_TRUE(StepUntil(
        window, [&] { return screen->WaitingForUserInput(); }, 40))
        << "the reveal ends";
    StepUntil(
        window, [] { return false; }, 0.5);
    {
        const auto pixels = Picture(window, "rewards-2-revealed.png");
        auto* total = Node(*screen, "Main/Shards/Total").GetComponent<engine::ui::Text>();
        EXPECT_NE(total->GetText(), "0") << "the shards counted";
        EXPECT_GE(CountNear(pixels, BoxOf(total->GetGameObject()), total->color, 0.2f), 20)
            << "the shard total";
        // The level's bar half filled with the round's XP.
        const float filled = Lit(pixels, BoxOf(Node(*screen, "Main/Rank/Bar/Gain")));
        EXPECT_GT(filled, 0.35f);
        EXPECT_LT(filled, 0.65f);
        EXPECT_FALSE(Node(*screen, "Main/Weapons/Placeholder").ActiveSelf()) << "a weapon card";
        ExpectButtonDrawn(pixels, Node(*screen, "Tray/Buttons/PlayAgainButton"), "play again");
        ExpectButtonDrawn(pixels, Node(*screen, "Tray/Buttons/ExitButton"), "exit");
    }
    hands.Click(Node(*screen, "Tray/Buttons/ExitButton"));
    EXPECT_TRUE(StepUntil(
        window, [] { return Showing(ScreenId::Home); }, 10))
        << "exit goes home";
}

TEST_F(HomeRoadTest, KeyboardAndMouseFromTheBootThroughALocalMatchBackToTheHomeScreen) {
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui), &animation);
    window.sdl->AttachInput(input);
    frames.emplace(window);
    Hands hands(*frames);
    Road(
        window, "road-keyboard", [&](const engine::GameObject& button) { hands.Click(button); },
        [&](const engine::GameObject&) { hands.Key(SDLK_RETURN); },
        [&](hud::CozyBarView& bar) { hands.Click(bar.Button->GetGameObject()); });
}

// The gamepad's road in a suite of its own, so that the two roads run side by side.
class GamepadHomeRoadTest : public HomeRoadTest {};

TEST_F(GamepadHomeRoadTest, AGamepadFromTheBootThroughALocalMatchBackToTheHomeScreen) {
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui), &animation);
    window.sdl->AttachInput(input);
    frames.emplace(window);
    Hands hands(*frames);
    ASSERT_TRUE(hands.AttachPad()) << SDL_GetError();
    const auto press = [&](const engine::GameObject& button) { hands.PadPress(button); };
    Road(window, "road-gamepad", press, press,
         [&](hud::CozyBarView&) { hands.PadHold(SDL_CONTROLLER_BUTTON_B, 1.6); });
}

}  // namespace
}  // namespace skyrend::ui
