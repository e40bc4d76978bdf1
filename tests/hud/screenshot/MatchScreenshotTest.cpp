// A whole offline match in the game's own composition, drawn in a real window and played through the
// window's event queue: keys, mouse motion and clicks pushed as SDL events fly and fire the local pilot,
// hold the scoreboard key and tap to respawn, against bots on the in-process server with a short time
// limit, until the round's end hands over to the menus and the player is back in them. Screenshots at the
// spawn, mid-fight and game over are written as PNG and checked at probe points on the local pilot's health
// bar and the scoreboard's round timer and team scores, found through their rect transforms. The match is
// stepped with the frames, so it plays the same however loaded the machine is.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/audio/MusicSignals.h"
#include "app/audio/PublishedAudio.h"
#include "app/scenes/SceneNames.h"
#include "app/scenes/SceneSignals.h"
#include "data/settings/BuildSettings.h"
#include "engine/Camera.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/ProjectContext.h"
#include "game/core/GameState.h"
#include "game/core/MutatorType.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "hud/chat/ChatEntry.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/chat/ChatMenuView.h"
#include "hud/feed/KillFeed.h"
#include "hud/feed/ScreenFlash.h"
#include "hud/feed/ScrollingKillLog.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/loadout/LoadoutSlotView.h"
#include "hud/overlays/AnimatedWeaponCard.h"
#include "hud/overlays/HealthBarMeter.h"
#include "hud/overlays/PlayerCard.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/roundstate/RoundStateBarView.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ScoreboardHeader.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/InGameRespawn.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/SkyrendClientService.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnView.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "support/online/ComposedSteppedFrames.h"
#include "ui/endround/EndRoundChat.h"
#include "ui/endround/EndRoundRewardsScreen.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/rewards/EndOfRoundShowcase.h"
#include "ui/settings/InMatchSettings.h"

namespace skyrend::hud {
namespace {

using namespace engine::screenshot;

// The round's time limit: long enough for kills and respawns, short enough for a loaded machine.
constexpr int MatchSeconds = 24;

std::shared_ptr<online::SkyrendClientService> ClientService() {
    return std::dynamic_pointer_cast<online::SkyrendClientService>(
        zarvo::ProjectContext::ProjectContainer().Get<online::ISkyrendClientService>());
}

game::SkyrendGameCore* Core() {
    const auto service = ClientService();
    return service ? service->GameInstance() : nullptr;
}

bool InState(game::GameState state) {
    const auto service = ClientService();
    return service && service->GameModeState() == static_cast<std::int32_t>(state);
}

game::PawnEntity* PawnOf(const game::PlayerEntity* player) {
    return player != nullptr ? dynamic_cast<game::PawnEntity*>(player->ControlledEntity()) : nullptr;
}

game::PawnEntity* LocalPawn() {
    game::SkyrendGameCore* core = Core();
    return PawnOf(core != nullptr ? core->LocalPlayer() : nullptr);
}

// The component of type T on any object, active or not.
template <class T>
T* Any() {
    for (engine::GameObject* object : engine::GameObject::All()) {
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

// A kill's, death's or pick-up's screen flash tints the whole view for up to a second.
bool ScreenTinted() {
    const ScreenFlash* flash = Any<ScreenFlash>();
    return flash != nullptr && flash->_flashImage != nullptr && flash->_flashImage->color.a > 0.02f;
}

engine::Camera* GameplayCamera() {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(app::scenes::Gameplay);
    if (scene == nullptr) return nullptr;
    for (engine::GameObject* object : scene->GetRootGameObjects()) {
        if (auto* camera = object->GetComponent<engine::Camera>()) return camera;
    }
    return nullptr;
}

// The local pilot's health bar, once its view has one.
HealthBarMeter* LocalHealthBar() {
    const auto service = ClientService();
    auto* facade = service ? dynamic_cast<presentation::PawnFacade*>(service->LocalPawnFacade()) : nullptr;
    auto* view = facade != nullptr ? dynamic_cast<presentation::PawnView*>(facade->View()) : nullptr;
    return view != nullptr ? view->GetGameObject().GetComponentInChildren<HealthBarMeter>(true) : nullptr;
}

// A box of the screen in pixels, bottom-left origin (as the capture's rows and the overlay canvases).
struct Box {
    int left = 0, bottom = 0, right = 0, top = 0;
};

Box Clamped(float left, float bottom, float right, float top) {
    const auto clampX = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, Width); };
    const auto clampY = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, Height); };
    return {clampX(left), clampY(bottom), clampX(right), clampY(top)};
}

// A screen-space overlay's rect: its world corners are screen pixels.
Box OverlayBox(const engine::GameObject& object) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return Clamped(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

// A world-space canvas's rect as `camera` shows it.
Box WorldBox(const engine::GameObject& object, const engine::Camera& camera) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    const engine::Vector3 low = camera.WorldToViewportPoint(corners[0]);
    const engine::Vector3 high = camera.WorldToViewportPoint(corners[2]);
    return Clamped(std::min(low.x, high.x) * Width, std::min(low.y, high.y) * Height,
                   std::max(low.x, high.x) * Width, std::max(low.y, high.y) * Height);
}

bool Near(const std::uint8_t* p, engine::Color want, float tolerance) {
    return std::abs(p[0] / 255.0f - want.r) < tolerance && std::abs(p[1] / 255.0f - want.g) < tolerance &&
           std::abs(p[2] / 255.0f - want.b) < tolerance;
}

// The pixels of `box` within `tolerance` of `colour`, the box grown by `margin` pixels each way (a thin
// world bar may fall between pixel rows).
int CountNear(const std::vector<std::uint8_t>& pixels, Box box, engine::Color colour, float tolerance,
              int margin = 0) {
    int count = 0;
    for (int y = std::max(0, box.bottom - margin); y < std::min(Height, box.top + margin); ++y) {
        for (int x = std::max(0, box.left - margin); x < std::min(Width, box.right + margin); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
            count += Near(&pixels[at], colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// Text is drawn when some of its glyphs' pixels carry its colour.
void ExpectTextDrawn(const std::vector<std::uint8_t>& pixels, const engine::ui::Text& text,
                     const char* what) {
    const Box box = OverlayBox(text.GetGameObject());
    EXPECT_FALSE(text.GetText().empty()) << what;
    EXPECT_GE(CountNear(pixels, box, text.color, 0.2f), 3)
        << what << " \"" << text.GetText() << "\" in " << box.left << ".." << box.right << " x " << box.bottom
        << ".." << box.top;
}

bool Overlap(Box a, Box b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The mean brightness (0..1) of a box of the picture.
float MeanBrightness(const std::vector<std::uint8_t>& pixels, Box box) {
    double sum = 0.0;
    int count = 0;
    for (int y = box.bottom; y < box.top; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
            sum += (pixels[at] + pixels[at + 1] + pixels[at + 2]) / (3.0 * 255.0);
            ++count;
        }
    }
    return count == 0 ? 1.0f : static_cast<float>(sum / count);
}

// A feed line is readable: its glyphs are drawn on a dark plate behind the whole text.
void ExpectOnDarkPlate(const std::vector<std::uint8_t>& pixels, const engine::ui::Text& text,
                       const engine::GameObject* plate, const char* what) {
    ExpectTextDrawn(pixels, text, what);
    ASSERT_TRUE(plate != nullptr && plate->ActiveInHierarchy()) << what << ": a plate behind the text";
    const Box behind = OverlayBox(*plate);
    const Box glyphs = OverlayBox(text.GetGameObject());
    const float scale = text.PixelScale();
    EXPECT_GE(behind.right - behind.left, static_cast<int>(text.GetPreferredSize().x * scale) - 2)
        << what << ": the plate spans the text \"" << text.GetText() << "\"";
    EXPECT_LE(behind.bottom, glyphs.bottom + (glyphs.top - glyphs.bottom) / 4) << what;
    EXPECT_LT(MeanBrightness(pixels, behind), 0.3f) << what << ": the plate is dark";
}

// The player's hands: keys, the pointer and its buttons, pushed into the window's event queue.
class ScriptedPlayer {
public:
    ScriptedPlayer() : _window(SDL_GetWindowID(SDL_GL_GetCurrentWindow())) {}

    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = _window;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Push(e);
    }

    // Text typed into the focused field, as the platform's text events bring it.
    void Type(std::string_view text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = _window;
        std::snprintf(e.text.text, sizeof(e.text.text), "%.*s", static_cast<int>(text.size()), text.data());
        Push(e);
    }

    // Window pixels, top-left origin as SDL has them.
    void MoveTo(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = _window;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = x - _x;
        e.motion.yrel = y - _y;
        _x = x;
        _y = y;
        Push(e);
    }

    void Button(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = _window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = _x;
        e.button.y = _y;
        Push(e);
    }

    // The fight at unscaled time `t`: sweeps left and right, jets in bursts, circles the aim around the
    // screen's middle and fires in clicks (each click also taps the respawn prompt away). Only changes
    // are pushed, as a real keyboard sends them.
    void Fight(float t) {
        const bool right = static_cast<int>(t / 1.5f) % 2 == 0;
        Hold(SDLK_d, right, _right);
        Hold(SDLK_a, !right, _left);
        Hold(SDLK_w, static_cast<int>(t / 0.7f) % 3 == 0, _up);
        MoveTo(Width / 2 + static_cast<int>(120.0f * std::cos(t * 2.0f)),
               Height / 2 + static_cast<int>(90.0f * std::sin(t * 2.0f)));
        const bool fire = std::fmod(t, 0.5f) < 0.4f;
        if (fire != _firing) Button(fire);
        _firing = fire;
    }

    // Fires at a window point (pixels from the top left), holding still.
    void FireAt(int x, int y, float t) {
        MoveTo(std::clamp(x, 0, Width - 1), std::clamp(y, 0, Height - 1));
        const bool fire = std::fmod(t, 0.3f) < 0.2f;
        if (fire != _firing) Button(fire);
        _firing = fire;
    }

    // Lets go of everything the fight holds.
    void Release() {
        Hold(SDLK_d, false, _right);
        Hold(SDLK_a, false, _left);
        Hold(SDLK_w, false, _up);
        if (_firing) Button(false);
        _firing = false;
    }

private:
    void Hold(SDL_Keycode key, bool down, bool& held) {
        if (down != held) Key(key, down);
        held = down;
    }
    static void Push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    Uint32 _window;
    int _x = Width / 2, _y = Height / 2;
    bool _right = false, _left = false, _up = false, _firing = false;
};

// What the match shows of kills and respawns, seen frame by frame on the client's core.
class MatchObserver {
public:
    void Observe() {
        game::SkyrendGameCore* core = Core();
        if (core == nullptr) return;
        int kills = 0;
        for (game::PlayerEntity* player : core->Players()) {
            kills += player->Kills;
            game::PawnEntity* pawn = PawnOf(player);
            const bool alive = pawn != nullptr && pawn->IsAlive();
            if (!alive && player->Deaths > 0) {
                _dead.insert(player);
            } else if (alive && _dead.erase(player) > 0) {
                ++Respawns;
            }
        }
        Kills = std::max(Kills, kills);
    }

    int Kills = 0;
    int Respawns = 0;

private:
    std::set<const game::PlayerEntity*> _dead;
};

// The error lines the run's loggers write to the engine's console, passed on to the default handler. In force
// from before the project's logger is made (it takes the handler in force then) to the end of the test.
class ConsoleErrors final : public engine::ILogHandler {
public:
    ConsoleErrors() { engine::Console::SetLogHandler(this); }
    ~ConsoleErrors() override { engine::Console::SetLogHandler(nullptr); }
    ConsoleErrors(const ConsoleErrors&) = delete;
    ConsoleErrors& operator=(const ConsoleErrors&) = delete;

    void LogFormat(engine::LogType type, const engine::Object* context, std::string_view message) override {
        if (type == engine::LogType::Error || type == engine::LogType::Exception) {
            const std::lock_guard lock(_mutex);  // the room's thread logs too
            _errors.emplace_back(message);
        }
        engine::Console::DefaultLogHandler().LogFormat(type, context, message);
    }
    void LogException(const std::exception& exception, const engine::Object* context) override {
        LogFormat(engine::LogType::Exception, context, exception.what());
    }
    std::vector<std::string> Lines() {
        const std::lock_guard lock(_mutex);
        return _errors;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _errors;
};

class MatchScreenshotTest : public ::testing::Test {
protected:
    // Stepped frames (each 1/60 s of the engine's and the match's time) until `done`, at most `limitSeconds`
    // of engine time; `each` runs before every frame.
    bool StepUntil(Window& window, const std::function<bool()>& done, double limitSeconds,
                   const std::function<void()>& each = {}) {
        return frames.Until(*window.engine, done, limitSeconds, each, [this] { observer.Observe(); });
    }

    // Steps until the local pilot is alive with its view's health bar shown. The bar is hidden while the
    // pilot is dead, and a pilot killed right after spawning (as in an instagib round) shows it again only
    // once respawned, which the fight's clicks ask for: only the pilot's time alive counts. False once the
    // pilot has been alive `aliveSeconds` without both its bar and `also`, or the round ends first.
    bool StepUntilHealthBarShown(Window& window, double aliveSeconds, const std::function<void()>& each,
                                 const std::function<bool()>& also = {}) {
        double barless = 0.0;
        bool shown = false;
        StepUntil(
            window,
            [&] {
                const bool alive = LocalPawn() != nullptr && LocalPawn()->IsAlive();
                shown = alive && LocalHealthBar() != nullptr &&
                        LocalHealthBar()->GetGameObject().ActiveInHierarchy() && (!also || also());
                barless = alive ? barless + online::test::ComposedSteppedFrames::Step : 0.0;
                return shown || barless > aliveSeconds || !InState(game::GameState::Progress);
            },
            MatchSeconds, each);
        return shown;
    }

    // Boots the game in `window` to the menus and presses play for a round against bots on the in-process
    // server with the session `overrides` (a room given any session override fills with bots only when told
    // so).
    static constexpr std::int32_t SkylineMapID = 3;

    void PlayFromTheBoot(Window& window, const nlohmann::json& overrides) {
        window.sdl->AttachInput(input);
        player = std::make_unique<ScriptedPlayer>();
        app::SetEngineAudio(audio.get());
        app::RegisterComposition({}, frames.Clocks());
        engine::SceneManager::LoadScene(app::scenes::Boot);
        ASSERT_TRUE(StepUntil(
            window, [] { return engine::SceneManager::GetActiveScene().GetName() == app::scenes::Menus; },
            30))
            << "the boot reaches the menus";
        auto build = zarvo::ProjectContext::ProjectContainer().Get<data::BuildSettings>();
        ASSERT_TRUE(build);
        nlohmann::json parameters = build->DynamicSessionParameters.value_or(nlohmann::json::object());
        parameters.update(overrides);
        parameters["FillBots"] = 1;
        build->DynamicSessionParameters = parameters;
        // The arena these pictures are drawn and fought on.
        build->LoopbackMap = data::LoopbackMap(SkylineMapID);
        // Offline, the home screen's Play opens the local game screen, whose create button starts the match
        // (asked until the menus' controller, which starts with their first frame, has taken it).
        const auto request = zarvo::ProjectContext::ProjectContainer().Get<app::RequestActiveMenuSignal>();
        ASSERT_TRUE(StepUntil(
            window, [] { return engine::FindObjectOfType<ui::LocalMatchStart>() != nullptr; }, 5,
            [&] { request->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Loopback, nullptr); }));
        auto* play = engine::FindObjectOfType<ui::LocalMatchStart>();
        ASSERT_NE(play, nullptr) << "the local game screen's create button";
        play->Press();
    }

    // Holds the scoreboard key until the scoreboard shows, captures it and lets the key go. The key also
    // opens the in-game menu while it is held, as the menu button does: the fight lets go first, so that no
    // click lands on the menu.
    std::vector<std::uint8_t> CaptureScoreboard(Window& window, ScoreboardViewV2& view) {
        player->Release();
        player->Key(SDLK_TAB, true);
        EXPECT_TRUE(StepUntil(
            window, [&] { return view.Visible(); }, 5))
            << "the scoreboard key shows it";
        std::vector<std::uint8_t> picture = Capture(window);
        player->Key(SDLK_TAB, false);
        return picture;
    }

    // The local pilot's health bar is drawn over it in its fill colour (not looked for where an overlay,
    // `cover`, is drawn over it).
    void ExpectHealthDrawn(const std::vector<std::uint8_t>& pixels, const char* moment,
                           std::optional<Box> cover = std::nullopt) {
        HealthBarMeter* bar = LocalHealthBar();
        engine::Camera* camera = GameplayCamera();
        ASSERT_TRUE(bar != nullptr && camera != nullptr) << moment;
        ASSERT_TRUE(bar->GetGameObject().ActiveInHierarchy()) << moment;
        const engine::GameObject& fill = bar->_healthFillImage->GetGameObject();
        const Box box = WorldBox(fill, *camera);
        EXPECT_GT(box.right, box.left) << moment << ": the bar is on the screen";
        if (cover && box.left < cover->right && cover->left < box.right && box.bottom < cover->top &&
            cover->bottom < box.top)
            return;
        EXPECT_GE(CountNear(pixels, box, bar->_healthFillImage->color, 0.15f, 1), 3)
            << moment << ": the health fill in " << box.left << ".." << box.right << " x " << box.bottom
            << ".." << box.top;
    }

    // The scoreboard's round timer and both teams' scores are drawn.
    static void ExpectTimerAndScoreDrawn(const std::vector<std::uint8_t>& pixels,
                                         const ScoreboardViewV2& view, const ScoreboardHeaderView& header) {
        ExpectTextDrawn(pixels, *header.TimerText, "the round timer");
        ASSERT_EQ(view.Headers().size(), 2u);
        ExpectTextDrawn(pixels, *view.Headers()[0]->ScoreText, "the first team's score");
        ExpectTextDrawn(pixels, *view.Headers()[1]->ScoreText, "the second team's score");
    }

    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR};
    // The game's sound, silent, made first so that it outlives the engine, as in the game.
    std::unique_ptr<engine::AudioSystem> audio = app::MakeGameAudio(true);
    // The game's animators and the window's input, both outliving the engine as in the game.
    engine::AnimationSystem animation;
    engine::InputSystem input;
    std::unique_ptr<ScriptedPlayer> player;
    online::test::ComposedSteppedFrames frames;
    MatchObserver observer;
    ConsoleErrors errors;
};

// The round's HUD in the same kind of match: the mode intro, the round clock counting down and a chat line
// typed through the window's key and text events.
class RoundHudScreenshotTest : public MatchScreenshotTest {
protected:
    // From the boot into the warm-up of a round of `seconds`, the local pilot made.
    void ToTheWarmUp(Window& window, int seconds) {
        PlayFromTheBoot(window, {{"DurationSeconds", seconds}});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil(
            window, [] { return InState(game::GameState::Skirmish) && LocalPawn() != nullptr; }, 60))
            << "the gameplay scene loads and the local pilot exists";
    }
};

// Seconds of an "m:ss" clock text; none for another text.
std::optional<int> ClockSeconds(const std::string& text) {
    int minutes = 0, seconds = 0;
    if (std::sscanf(text.c_str(), "%d:%d", &minutes, &seconds) != 2) return std::nullopt;
    return minutes * 60 + seconds;
}

TEST_F(RoundHudScreenshotTest, TheModeIntroTheRoundClockCountingDownAndATypedChatLineAreDrawn) {
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui), &animation);
    ToTheWarmUp(window, 60);
    if (HasFatalFailure()) return;

    // The mode intro card comes up on entering the match.
    ModeIntroView* intro = Any<ModeIntroView>();
    ASSERT_TRUE(intro != nullptr && intro->Card != nullptr && intro->TitleText != nullptr);
    ASSERT_TRUE(StepUntil(
        window, [&] { return intro->Card->ActiveInHierarchy(); }, 20))
        << "the mode intro shows";
    StepUntil(
        window, [] { return false; }, 0.8);  // its animation settles
    const std::vector<std::uint8_t> introPicture = Capture(window);
    Save(introPicture, "round-mode-intro.png");
    ExpectTextDrawn(introPicture, *intro->TitleText, "the mode's name");
    ExpectTextDrawn(introPicture, *intro->DescriptionText, "the mode's goal");

    // The round clock counts down on the mode's round bar once the round runs (the starting count's last
    // second may stand on it for a moment).
    ClientService()->OnCozyBarPressed();
    RoundStateBarView* bar = nullptr;
    ASSERT_TRUE(StepUntil(
        window,
        [&] {
            bar = Any<RoundStateBarView>();
            return InState(game::GameState::Progress) && bar != nullptr &&
                   bar->GetGameObject().ActiveInHierarchy() &&
                   ClockSeconds(bar->ClockText->GetText()).value_or(0) > 10 &&
                   !intro->Card->ActiveInHierarchy();
        },
        40))
        << "the round bar shows the clock";
    const std::vector<std::uint8_t> clock = Capture(window);
    Save(clock, "round-clock.png");
    ExpectTextDrawn(clock, *bar->ClockText, "the round clock");
    ExpectTextDrawn(clock, *bar->FriendlyScore, "the friendly score");
    ExpectTextDrawn(clock, *bar->EnemyScore, "the enemy score");
    const int first = *ClockSeconds(bar->ClockText->GetText());
    StepUntil(
        window, [&] { return ClockSeconds(bar->ClockText->GetText()).value_or(first) <= first - 2; }, 5);
    const std::vector<std::uint8_t> later = Capture(window);
    Save(later, "round-clock-later.png");
    ExpectTextDrawn(later, *bar->ClockText, "the round clock");
    EXPECT_EQ(ClockSeconds(bar->ClockText->GetText()), first - 2) << "the clock counts down second by second";

    // Return opens the chat; the typed line goes to the room on Return and comes back into the history.
    auto* chatView = Any<ChatMenuView>();
    auto* chat = Any<ChatMenuController>();
    ASSERT_TRUE(chatView != nullptr && chat != nullptr && chatView->Input != nullptr);
    player->Key(SDLK_RETURN, true);
    player->Key(SDLK_RETURN, false);
    ASSERT_TRUE(StepUntil(
        window, [&] { return chatView->Visible() && chatView->Input->isFocused(); }, 3))
        << "Return opens the chat input";
    player->Type("gg wp");
    ASSERT_TRUE(StepUntil(
        window, [&] { return chatView->Input->text() == "gg wp"; }, 3))
        << "the typed text reaches the input";
    const std::vector<std::uint8_t> typing = Capture(window);
    Save(typing, "round-chat-typing.png");
    ExpectTextDrawn(typing, *chatView->Input->textComponent, "the typed line");
    player->Key(SDLK_RETURN, true);
    player->Key(SDLK_RETURN, false);
    const ChatEntry* line = nullptr;
    ASSERT_TRUE(StepUntil(
        window,
        [&] {
            for (const ChatEntry* entry : chat->History())
                if (entry->Visible() && entry->ChatText->GetText().find("gg wp") != std::string::npos)
                    line = entry;
            return line != nullptr && !chatView->Visible();
        },
        5))
        << "the line comes back from the room into the chat's history";
    const std::vector<std::uint8_t> sent = Capture(window);
    Save(sent, "round-chat-line.png");
    ExpectTextDrawn(sent, *line->ChatText, "the chat line");
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{});
}

// The first seconds of a match as a new player sees them, over the arena: the join lines of the chat's
// history on dark plates, the chat field opened beside them, not over them, the loadout cards naming each
// weapon once, and the scoreboard key's scoreboard with its title strip under the round bar and the pause
// panel, which the key opens too, out of sight.
TEST_F(RoundHudScreenshotTest, TheWarmUpsLinesCardsChatAndScoreboardAreReadableAndUncovered) {
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui), &animation);
    ToTheWarmUp(window, 120);
    if (HasFatalFailure()) return;
    auto* chat = Any<ChatMenuController>();
    auto* chatView = Any<ChatMenuView>();
    ASSERT_TRUE(chat != nullptr && chatView != nullptr && chatView->Panel != nullptr);
    const auto shownLines = [&] {
        std::vector<const ChatEntry*> lines;
        for (const ChatEntry* entry : chat->History())
            if (engine::IsAlive(entry) && entry->Visible() && !entry->ChatText->GetText().empty())
                lines.push_back(entry);
        return lines;
    };
    ASSERT_TRUE(StepUntil(
        window,
        [&] {
            return shownLines().size() >= 3 &&
                   engine::SceneManager::GetSceneByName(app::scenes::LoadingScreen) == nullptr;
        },
        20))
        << "the bots' join lines come into the history, the loading screen gone";
    const std::vector<std::uint8_t> joins = Capture(window);
    Save(joins, "warm-up-join-lines.png");
    for (const ChatEntry* line : shownLines()) {
        ExpectOnDarkPlate(joins, *line->ChatText, line->Plate ? &line->Plate->GetGameObject() : nullptr,
                          "a join line");
        EXPECT_LE(line->ChatText->settings.fontSize, 24) << line->ChatText->GetText();
    }

    // Return opens the chat field beside the history it adds to.
    player->Key(SDLK_RETURN, true);
    player->Key(SDLK_RETURN, false);
    ASSERT_TRUE(StepUntil(
        window, [&] { return chatView->Visible() && chatView->Input->isFocused(); }, 3))
        << "Return opens the chat input";
    const std::vector<std::uint8_t> typing = Capture(window);
    Save(typing, "warm-up-chat-open.png");
    const Box field = OverlayBox(*chatView->Panel);
    for (const ChatEntry* line : shownLines()) {
        EXPECT_FALSE(Overlap(field, OverlayBox(line->GetGameObject())))
            << "the chat field covers \"" << line->ChatText->GetText() << "\"";
        ExpectTextDrawn(typing, *line->ChatText, "a line of the history under the open field");
    }
    player->Type("hi");
    player->Key(SDLK_RETURN, true);
    player->Key(SDLK_RETURN, false);
    ASSERT_TRUE(StepUntil(
        window, [&] { return !chatView->Visible(); }, 3))
        << "Return sends the line and closes the field";

    // The round starts; the local pilot waits for a loadout pick.
    ClientService()->OnCozyBarPressed();
    const std::vector<LoadoutSlotView*> slots = engine::FindObjectsOfType<LoadoutSlotView>();
    ASSERT_FALSE(slots.empty());
    ASSERT_TRUE(StepUntil(
        window,
        [&] {
            return InState(game::GameState::Progress) &&
                   engine::ui::ResolveGroups(slots.front()->GetGameObject()).alpha > 0.99f;
        },
        40))
        << "the loadout cards show";
    StepUntil(
        window, [] { return false; }, 1.0);  // the cards' entry settles
    const std::vector<std::uint8_t> cards = Capture(window);
    Save(cards, "loadout-cards.png");
    int shownCards = 0;
    for (const LoadoutSlotView* slot : slots) {
        for (const auto* card : {dynamic_cast<const WeaponCard*>(slot->PrimaryWeaponCard),
                                 dynamic_cast<const WeaponCard*>(slot->SecondaryWeaponCard)}) {
            if (card == nullptr || !card->GetGameObject().ActiveInHierarchy()) continue;
            ++shownCards;
            const std::string name = card->NameText->GetText();
            ExpectTextDrawn(cards, *card->NameText, "a card's name");
            ExpectTextDrawn(cards, *card->TypeText, "a card's category");
            EXPECT_EQ(card->TypeText->GetText().find(name), std::string::npos) << "the name twice: " << name;
            ASSERT_NE(card->WeaponImage, nullptr);
            EXPECT_TRUE(card->WeaponImage->IsEnabled() && card->WeaponImage->sprite != nullptr)
                << "the card shows its weapon's drawing: " << name;
        }
    }
    EXPECT_GE(shownCards, 2);

    // The scoreboard key shows the scoreboard with its title strip clear of the round bar, and the pause
    // panel the key opens with it stays hidden under it.
    ScoreboardViewV2* view = Any<ScoreboardViewV2>();
    ScoreboardHeaderView* header = Any<ScoreboardHeaderView>();
    NavigationBar* pause = Any<NavigationBar>();
    RoundStateBarView* bar = Any<RoundStateBarView>();
    ASSERT_TRUE(view && header && pause && bar && pause->Panel);
    ASSERT_TRUE(bar->GetGameObject().ActiveInHierarchy());
    player->Key(SDLK_TAB, true);
    ASSERT_TRUE(StepUntil(
        window, [&] { return view->Visible(); }, 5))
        << "the scoreboard key shows it";
    StepUntil(
        window, [] { return false; }, 0.2);
    const std::vector<std::uint8_t> board = Capture(window);
    Save(board, "scoreboard-under-the-round-bar.png");
    EXPECT_TRUE(pause->Visible()) << "the key opens the in-game menu's bar";
    EXPECT_FALSE(pause->Panel->ActiveInHierarchy()) << "the pause panel shows through the scoreboard";
    EXPECT_FALSE(Overlap(OverlayBox(header->GetGameObject()), OverlayBox(bar->GetGameObject())))
        << "the round bar covers the scoreboard's title strip";
    ExpectTextDrawn(board, *header->MapText, "the scoreboard's map");
    player->Key(SDLK_TAB, false);
    StepUntil(
        window, [&] { return !view->Visible(); }, 3);
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{});
}

// The in-game menu's bar over the match: Escape opens it on the settings tab (the settings panel), the
// panel's close button gives back the pause page under the row of tabs, the first lit and the settings tab
// pressable, and a click on the settings tab opens the settings panel again; Escape closes it all.
TEST_F(RoundHudScreenshotTest, TheBarsTabsAreDrawnOverTheMatchAndTheMouseSwitchesThem) {
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui), &animation);
    ToTheWarmUp(window, 120);
    if (HasFatalFailure()) return;
    NavigationBar* bar = Any<NavigationBar>();
    ui::GameplaySettingsView* settings = Any<ui::GameplaySettingsView>();
    ASSERT_TRUE(bar && settings && settings->Panel);
    ASSERT_EQ(bar->Tabs.size(), 2u);
    // The menu keys act once the gameplay scene has loaded (its loading screen gone): in the round.
    ClientService()->OnCozyBarPressed();
    ASSERT_TRUE(StepUntil(
        window, [] { return InState(game::GameState::Progress); }, 40));
    StepUntil(
        window, [] { return false; }, 1.0);
    const auto click = [&](const engine::GameObject& object) {
        const Box box = OverlayBox(object);
        player->MoveTo((box.left + box.right) / 2, Height - (box.top + box.bottom) / 2);
        StepUntil(
            window, [] { return false; }, 0.05);
        player->Button(true);
        StepUntil(
            window, [] { return false; }, 0.05);
        player->Button(false);
        StepUntil(
            window, [] { return false; }, 0.05);
    };
    const auto label = [](const engine::GameObject& node) {
        return node.GetComponentInChildren<engine::ui::Text>();
    };

    player->Release();
    player->Key(SDLK_ESCAPE, true);
    ASSERT_TRUE(StepUntil(
        window, [&] { return bar->Visible() && settings->Shown(); }, 3))
        << "Escape opens the bar on its settings tab; tab " << bar->SelectedTab().value_or(-1)
        << ", settings " << settings->Shown();
    EXPECT_EQ(bar->SelectedTab(), 1);
    player->Key(SDLK_ESCAPE, false);
    StepUntil(
        window, [] { return false; }, 0.1);
    if (settings->Shown()) {
        engine::GameObject* close = ui::FindUiNode(*settings->Panel, "CloseButton");
        ASSERT_NE(close, nullptr);
        click(*close);
    }
    ASSERT_TRUE(StepUntil(
        window, [&] { return !settings->Shown() && bar->SelectedTab() == 0; }, 3))
        << "the settings panel's close gives back the pause page; tab " << bar->SelectedTab().value_or(-1)
        << ", settings " << settings->Shown();
    StepUntil(
        window, [] { return false; }, 0.2);
    const std::vector<std::uint8_t> tabs = Capture(window);
    Save(tabs, "navigation-bar-tabs.png");
    TabButton& first = *bar->Tabs[0];
    TabButton& second = *bar->Tabs[1];
    ASSERT_TRUE(first.SelectedLook && first.SelectedLook->ActiveInHierarchy());
    EXPECT_FALSE(first.GetGameObject().ActiveInHierarchy())
        << "the selected tab's button gives way to its look";
    ASSERT_TRUE(second.GetGameObject().ActiveInHierarchy());
    ExpectTextDrawn(tabs, *label(*first.SelectedLook), "the lit first tab");
    ExpectTextDrawn(tabs, *label(second.GetGameObject()), "the settings tab");
    const auto* lit = first.SelectedLook->GetComponent<engine::ui::Image>();
    ASSERT_NE(lit, nullptr);
    EXPECT_GE(CountNear(tabs, OverlayBox(*first.SelectedLook), lit->color, 0.1f), 50)
        << "the lit tab's plate";
    for (engine::ui::Button* button : {bar->BackButton, bar->HowToPlayButton, bar->QuitButton}) {
        ASSERT_NE(button, nullptr);
        ExpectTextDrawn(tabs, *label(button->GetGameObject()), "a pause page button");
    }
    EXPECT_FALSE(Overlap(OverlayBox(second.GetGameObject()), OverlayBox(*bar->Panel)))
        << "the tabs stand clear of the pause page";

    click(second.GetGameObject());
    EXPECT_TRUE(StepUntil(
        window, [&] { return settings->Shown() && bar->SelectedTab() == 1; }, 3))
        << "a click on the settings tab opens the settings page";
    player->Key(SDLK_ESCAPE, true);
    StepUntil(
        window, [] { return false; }, 0.05);
    player->Key(SDLK_ESCAPE, false);
    EXPECT_TRUE(StepUntil(
        window, [&] { return !bar->Visible() && !settings->Shown(); }, 3))
        << "Escape closes the bar and its settings page";
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{});
}

// A death explained: while the local pilot is dead the HUD names the killer (a bot's weapon) and the kill log
// holds the death; after the wait the respawn prompt shows and stays until the player clicks.
TEST_F(MatchScreenshotTest, ADeathNamesTheKillerAndThenAsksForTheClickThatRespawns) {
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui), &animation);
    PlayFromTheBoot(
        window, {{"DurationSeconds", 180}, {"MutatorType", static_cast<int>(game::MutatorType::Instagib)}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(StepUntil(
        window, [] { return InState(game::GameState::Skirmish) && LocalPawn() != nullptr; }, 60));
    ClientService()->OnCozyBarPressed();
    const auto fight = [&] { player->Fight(engine::Time::UnscaledTime()); };
    ASSERT_TRUE(StepUntil(
        window, [] { return InState(game::GameState::Progress) && LocalPawn() && LocalPawn()->IsAlive(); },
        40, fight));
    InGameRespawn* respawn = Any<InGameRespawn>();
    PlayerCardView* card = Any<PlayerCardView>();
    ScrollingKillLog* killLog = Any<ScrollingKillLog>();
    ASSERT_TRUE(respawn && card && killLog);

    // Fights until killed by another pilot, standing still in the open once a while has passed.
    const float start = engine::Time::UnscaledTime();
    const auto killedByAnother = [] {
        game::PawnEntity* pawn = LocalPawn();
        return pawn != nullptr && !pawn->IsAlive() && pawn->Killer() != nullptr &&
               pawn->Killer() != Core()->LocalPlayer();
    };
    // The room's bots play at the tutorial difficulty of a new pilot and hold their fire most of the time,
    // so a round can pass without one killing the pilot: the death's screens are then not reached.
    if (!StepUntil(window, killedByAnother, 170, [&] {
            if (engine::Time::UnscaledTime() - start < 10.0f)
                fight();
            else
                player->Release();
        }))
        GTEST_SKIP() << "no bot killed the local pilot within the round";
    player->Release();
    StepUntil(
        window, [] { return false; }, 0.5);
    const std::vector<std::uint8_t> dead = Capture(window);
    Save(dead, "match-death-killer.png");
    EXPECT_TRUE(card->Visible()) << "the killer's card shows";
    if (card->Visible()) ExpectTextDrawn(dead, *card->NameText, "the killer's name");
    EXPECT_FALSE(respawn->RespawnTextObject->ActiveInHierarchy()) << "no prompt during the wait";

    ASSERT_TRUE(StepUntil(
        window, [&] { return respawn->RespawnTextObject->ActiveInHierarchy(); }, 5))
        << "the prompt comes after the wait";
    StepUntil(
        window, [] { return false; }, 1.0);
    const std::vector<std::uint8_t> prompt = Capture(window);
    Save(prompt, "match-death-prompt.png");
    EXPECT_TRUE(respawn->RespawnTextObject->ActiveInHierarchy()) << "the prompt waits for the click";
    if (auto* text = respawn->RespawnTextObject->GetComponentInChildren<engine::ui::Text>(true))
        ExpectTextDrawn(prompt, *text, "the prompt");
}

TEST_F(MatchScreenshotTest, AScriptedMatchAgainstBotsRunsFromTheSpawnThroughKillsAndRespawnsToTheHandOver) {
    auto ui = std::make_unique<engine::ui::UiSystem>();
    ui->SetInput(&input);
    OPEN_WINDOW_OR_SKIP(window, std::move(ui), &animation);
    // Four times the damage of the primaries: the short round has its kills and respawns for sure.
    PlayFromTheBoot(window, {{"DurationSeconds", MatchSeconds},
                             {"MutatorType", static_cast<int>(game::MutatorType::Instagib)}});
    if (HasFatalFailure()) return;

    // The host starts the match, as its cozy bar does.
    ASSERT_TRUE(StepUntil(
        window, [] { return InState(game::GameState::Skirmish) && LocalPawn() != nullptr; }, 60))
        << "the gameplay scene loads and the local pilot exists";
    ClientService()->OnCozyBarPressed();
    // The player fights from before the first spawn on. A human's pawn left without a loadout pick spawns
    // only after the mode's respawn time, longer than the round's first phase.
    const auto fight = [&] { player->Fight(engine::Time::UnscaledTime()); };
    ASSERT_TRUE(StepUntil(
        window, [] { return InState(game::GameState::Progress) && LocalPawn() && LocalPawn()->IsAlive(); },
        40, fight))
        << "the match starts and the local pilot spawns (state "
        << ClientService()->GameModeState().value_or(-1) << ")";
    ASSERT_TRUE(StepUntilHealthBarShown(window, 5, fight))
        << "the local pilot's view shows its health bar while the pilot is alive";

    ScoreboardViewV2* view = Any<ScoreboardViewV2>();
    ScoreboardHeaderView* header = Any<ScoreboardHeaderView>();
    GameEnd* end = Any<GameEnd>();
    ASSERT_TRUE(view && header && end);

    // A chat line sent to the room, as the chat's input sends it, comes back into the chat's history.
    const auto said = [](const std::deque<ChatEntry*>& history) -> const ChatEntry* {
        for (const ChatEntry* entry : history)
            if (engine::IsAlive(entry) && entry->ChatText != nullptr &&
                entry->ChatText->GetText().find("gg all") != std::string::npos)
                return entry;
        return nullptr;
    };
    auto* matchChat = Any<ChatMenuController>();
    ASSERT_NE(matchChat, nullptr);
    zarvo::ProjectContext::ProjectContainer().Get<vireo::SendChatMessageSignal>()->Fire("gg all");
    ASSERT_TRUE(StepUntil(
        window, [&] { return said(matchChat->History()) != nullptr; }, 5, fight))
        << "the line in the match's chat";

    // At the spawn.
    const std::vector<std::uint8_t> spawn = Capture(window);
    Save(spawn, "match-spawn.png");
    ExpectHealthDrawn(spawn, "at the spawn");
    const std::vector<std::uint8_t> spawnBoard = CaptureScoreboard(window, *view);
    Save(spawnBoard, "match-spawn-scoreboard.png");
    ExpectTimerAndScoreDrawn(spawnBoard, *view, *header);
    const std::string timerAtSpawn = header->TimerText->GetText();

    // Mid-fight: some seconds on, once someone has been killed, or half the round on.
    const float spawned = engine::Time::UnscaledTime();
    StepUntil(
        window, [&] { return observer.Kills > 0 && engine::Time::UnscaledTime() - spawned > 3.0f; },
        MatchSeconds / 2.0, fight);
    // A respawned pilot's view shows itself (and its bar) a frame or more after its facade is alive again;
    // a screen flash is let fade first.
    StepUntilHealthBarShown(window, 8, fight, [] { return !ScreenTinted(); });
    const std::vector<std::uint8_t> mid = Capture(window);
    Save(mid, "match-fight.png");
    ExpectHealthDrawn(mid, "mid-fight");
    const std::vector<std::uint8_t> midBoard = CaptureScoreboard(window, *view);
    Save(midBoard, "match-fight-scoreboard.png");
    ExpectTimerAndScoreDrawn(midBoard, *view, *header);
    EXPECT_NE(header->TimerText->GetText(), timerAtSpawn) << "the round timer runs";

    // The combat feed after a kill: the kill log's newest row names the kill (every kill of the match is
    // logged).
    ScrollingKillLog* killLog = Any<ScrollingKillLog>();
    ASSERT_NE(killLog, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [&] { return !killLog->Entries().empty(); }, MatchSeconds, fight))
        << "a kill reaches the kill log";
    const std::vector<std::uint8_t> logged = Capture(window);
    Save(logged, "match-kill-log.png");
    if (!killLog->Entries().empty()) {
        const KillLogEntry& row = *killLog->Entries().back().Entry;
        ExpectOnDarkPlate(logged, *row.VictimText, &row.GetGameObject(), "the kill log's victim");
    }

    // Game over: the result banner.
    // On the way, the first award of the local pilot shows in the kill feed under the running score.
    // (The feed's canvas group hides it while the local pilot is dead: after his self-destruct, say.)
    const auto feedLine = [] {
        for (AwardKill* line : engine::FindObjectsOfType<AwardKill>())
            if (line->Active() && line->Place() >= 0 &&
                engine::ui::ResolveGroups(line->GetGameObject()).alpha > 0.99f)
                return line;
        return static_cast<AwardKill*>(nullptr);
    };
    // The fight aims at the nearest enemy on the screen, so the pilot has his awards.
    const auto aimed = [&] {
        const float t = engine::Time::UnscaledTime();
        game::SkyrendGameCore* core = Core();
        engine::Camera* camera = GameplayCamera();
        game::PawnEntity* own = LocalPawn();
        const game::PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
        std::optional<engine::Vector3> target;
        float best = 1e9f;
        if (core != nullptr && camera != nullptr && own != nullptr && local != nullptr) {
            for (game::PlayerEntity* player : core->Players()) {
                game::PawnEntity* pawn = PawnOf(player);
                if (pawn == nullptr || pawn == own || !pawn->IsAlive() ||
                    game::GameTeamExtensions::Compare(player->Team, local->Team))
                    continue;
                const game::Vector2D at = pawn->Position();
                const game::Vector2D from = own->Position();
                const float d = std::hypot(at.X - from.X, at.Y - from.Y);
                if (d < best) {
                    best = d;
                    target = engine::Vector3{at.X, at.Y, 0.0f};
                }
            }
        }
        if (!target) {
            fight();
            return;
        }
        const engine::Vector3 screen = camera->WorldToScreenPoint(*target);
        player->FireAt(static_cast<int>(screen.x), Height - static_cast<int>(screen.y), t);
    };
    bool feedShown = false;
    for (;;) {
        ASSERT_TRUE(StepUntil(
            window,
            // A line stays 2.5 s, longer than the flash of the kill or death it reports.
            [&] {
                return InState(game::GameState::GameOver) ||
                       (!feedShown && feedLine() != nullptr && !ScreenTinted());
            },
            MatchSeconds + 40, aimed))
            << "the time limit ends the round";
        if (InState(game::GameState::GameOver)) break;
        feedShown = true;
        const std::vector<std::uint8_t> feed = Capture(window);
        Save(feed, "match-kill-feed.png");
        if (AwardKill* line = feedLine()) {
            ExpectTextDrawn(feed, *line->_description, "the kill feed's line");
            std::printf("kill feed: %s\n", line->_description->GetText().c_str());
        }
    }
    player->Release();
    ASSERT_TRUE(StepUntil(
        window, [&] { return end->Banner->ActiveSelf(); }, 3))
        << "the result banner";
    const std::vector<std::uint8_t> over = Capture(window);
    Save(over, "match-game-over-banner.png");
    ExpectTextDrawn(over, *end->OutcomeText, "the result");
    // The banner's band is drawn over a pilot flying behind it.
    // (A pilot respawning at that moment has not shown its bar yet.)
    if (LocalPawn() != nullptr && LocalPawn()->IsAlive() && LocalHealthBar() != nullptr &&
        LocalHealthBar()->GetGameObject().ActiveInHierarchy())
        ExpectHealthDrawn(over, "at game over", OverlayBox(*end->Banner));

    // The banner completes and the scoreboard comes up at its game-over place with the results.
    ASSERT_TRUE(StepUntil(
        window, [&] { return !end->Banner->ActiveSelf() && view->Visible(); }, 10))
        << "the scoreboard at its game-over place";
    const std::vector<std::uint8_t> results = Capture(window);
    Save(results, "match-game-over-scoreboard.png");
    ExpectTimerAndScoreDrawn(results, *view, *header);
    // Every player of the round has its row, the local pilot's name in its highlight.
    ASSERT_GT(view->RowCount(), 1u);
    for (game::GameTeam team : {game::GameTeam::Team1, game::GameTeam::Team2}) {
        for (ScoreboardEntryView* row : view->Rows(team)) {
            ExpectTextDrawn(results, *row->NameText, "a player's name");
            if (row->IsLocalPlayer) {
                EXPECT_EQ(row->NameText->color, view->LocalNameColor());
            }
        }
    }
    const bool hasPawn = LocalPawn() != nullptr;

    // The end-of-round hand-over: the HUD asks for the menus on the round's end screen (the rewards of a
    // custom game, the showcase of any other, home without a pawn) and the loading screen comes up over the
    // match.
    const bool custom = Core() != nullptr && Core()->Session != nullptr && Core()->Session->IsCustom;
    const auto startScreen = zarvo::ProjectContext::ProjectContainer().Get<app::StartScreenContext>();
    ASSERT_TRUE(startScreen);
    ASSERT_TRUE(StepUntil(
        window, [] { return engine::SceneManager::GetSceneByName(app::scenes::LoadingScreen) != nullptr; },
        12))
        << "the round's end hands over to the menus";
    EXPECT_EQ(startScreen->StartScreen, !hasPawn ? vireo::ScreenId::Home
                                        : custom ? vireo::ScreenId::EndRoundRewards
                                                 : vireo::ScreenId::EndOfRoundShowcase);
    const std::vector<std::uint8_t> handOver = Capture(window);
    Save(handOver, "match-hand-over.png");
    engine::GameObject* loading = engine::GameObject::Find("Loading");
    ASSERT_TRUE(loading != nullptr && loading->GetComponent<engine::ui::Text>() != nullptr);
    ExpectTextDrawn(handOver, *loading->GetComponent<engine::ui::Text>(), "the loading screen");

    // The menus show at once, so the loading screen goes well inside the scene loader's wait limit and the
    // player is back in the menus with the match's scene gone.
    ASSERT_TRUE(StepUntil(
        window,
        [] {
            return engine::SceneManager::GetSceneByName(app::scenes::Menus) != nullptr &&
                   engine::SceneManager::GetSceneByName(app::scenes::LoadingScreen) == nullptr;
        },
        10))
        << "back in the menus";
    EXPECT_EQ(engine::SceneManager::GetSceneByName(app::scenes::Gameplay), nullptr);
    // The screen the menus open on draws its title (other screens' titles, and reveal titles still to come,
    // are hidden).
    const engine::ui::Text* title = nullptr;
    for (const engine::ui::Text* text : engine::FindObjectsOfType<engine::ui::Text>()) {
        if (text->GetGameObject().GetName() != "Title" || !text->GetGameObject().ActiveInHierarchy())
            continue;
        if (title == nullptr || text->GetText() == Loc::TranslateOrKey("general.scoreboard")) title = text;
    }
    ASSERT_NE(title, nullptr);
    const std::vector<std::uint8_t> menus = Capture(window);
    Save(menus, "match-back-in-the-menus.png");
    ExpectTextDrawn(menus, *title, "the menus' title");

    // The end-of-round screen's chat button opens the match's chat over it, with the match's line.
    if (hasPawn) {
        const auto chat = ui::SceneMatchChat();
        ASSERT_TRUE(chat && chat->Chat != nullptr) << "the menus' match chat";
        engine::ui::Button* button = nullptr;
        if (auto* podium = Any<ui::EndOfRoundShowcaseMenu>(); podium != nullptr && podium->Visible())
            button = podium->_chatButton;
        else if (auto* rewards = Any<ui::EndRoundRewardsMenu>(); rewards != nullptr && rewards->Visible())
            button = rewards->_chatButton;
        ASSERT_NE(button, nullptr) << "an end-of-round screen with its chat button";
        const ChatEntry* line = said(chat->Chat->History());
        ASSERT_NE(line, nullptr) << "the match's line in the menus' chat";
        button->onClick.Invoke();
        ASSERT_TRUE(StepUntil(
            window, [&] { return chat->Open(); }, 3))
            << "the chat opens over the end-of-round screen";
        StepUntil(
            window, [] { return false; }, 0.3);
        const std::vector<std::uint8_t> opened = Capture(window);
        Save(opened, "match-end-of-round-chat.png");
        ExpectTextDrawn(opened, *line->ChatText, "the match's chat line");
    }

    // The round had its fight.
    EXPECT_GT(observer.Kills, 0) << "someone was killed";
    EXPECT_GT(observer.Respawns, 0) << "someone came back";
    std::printf("kills %d, respawns %d\n", observer.Kills, observer.Respawns);
    // A healthy match, from the boot to the menus again, logs no error.
    EXPECT_EQ(errors.Lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace skyrend::hud
