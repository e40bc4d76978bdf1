#pragma once
// The one navigation controller of the "Menus" scene: a stack of (screen, context) entries, exactly one
// screen shown. Every change is a request on RequestActiveMenuSignal (transition, screen, context; the
// screen Back asks for the back target of the transition); the controller updates the stack, runs the
// screens' transitions, plays the forward or back sound, announces the change on MenuChangedSignal and
// sets the 3D UI animator's framing bools. It follows the match flow (matchmaking brings up the search
// screen, leaving it returns to the root, the map vote opens map voting) and reads the back input once a
// frame through the back chain (MenuBackInput).
//
// A push of the screen already shown is ignored. A request for a screen no instantiated screen carries
// (a screen of a later issue, or one whose layout is missing) is logged and leaves stack, screen, sound
// and signal as they were.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "engine/ObjectRef.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/GameEnums.h"
#include "game/core/GameState.h"
#include "online/matchmaking/MatcherSignals.h"
#include "ui/menus/MenuView.h"

namespace engine {
class Animator;
class InputSystem;
class PlayableDirector;
}  // namespace engine
namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class AudioEvent;
}
namespace skyrend::online {
class GameStateChangedSignal;
}

namespace skyrend::ui {

class MenuBackInput;
class UIRootController;

struct ScreenStackData {
    ScreenId ScreenID = ScreenId::Back;
    const void* Context = nullptr;
    bool operator==(const ScreenStackData&) const = default;
};

// The instantiated screens in their order; an empty slot stands for a screen that could not be made.
struct MenuScreens {
    std::vector<engine::ObjectRef<MenuView>> Views;
};

class MenuController final : public zarvo::IInitialize,
                             public zarvo::ILateInitialize,
                             public zarvo::ITickable,
                             public zarvo::IDisposable {
public:
    // The pack-opening timelines must be exactly three (small, medium, large), else none is kept and
    // "Incorrect number of lootbox animators" is logged.
    MenuController(std::shared_ptr<const app::AudioEvent> navForward,
                   std::shared_ptr<const app::AudioEvent> navBack,
                   std::vector<engine::PlayableDirector*> packOpeningDirectors = {},
                   engine::Animator* packOpenSequenceAnimator = nullptr,
                   std::shared_ptr<zarvo::IZarvoLog> logger = nullptr);
    ~MenuController() override;
    MenuController(const MenuController&) = delete;
    MenuController& operator=(const MenuController&) = delete;

    // Injected; any may be missing.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<app::StartScreenContext> StartScreenContext;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<app::BackButtonPressedSignal> BackButtonPressedSignal;
    std::shared_ptr<app::KeyBindPromptActiveSignal> KeyBindPromptActive;
    std::shared_ptr<online::MatcherStateChangedSignal> MatcherStateChangedSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<MenuBackInput> BackInput;
    std::shared_ptr<MenuScreens> Screens;
    std::shared_ptr<UIRootController> Roots;
    // Whether the client game service is connected to a game server (none: not connected).
    std::function<bool()> ClientConnected;
    // Plays a navigation sound (none: silent).
    std::function<void(const app::AudioEvent&)> PlaySound;
    // Told when a requested screen was not made (its layout missing or refused): the player is shown why.
    // `nothingShown` when no screen is up to stay on.
    std::function<void(vireo::ScreenId screen, bool nothingShown)> ScreenUnavailable;
    // The keys and gamepads read for back input; the UI system's input when none.
    const engine::InputSystem* Input = nullptr;

    void Initialize() override;
    void LateInitialize() override;
    void Tick() override;
    void Dispose() override;

    void DisplayScreen(ScreenTransitionType transition, ScreenId requestedScreen, const void* context);
    void OnBackButtonPressed();
    void SetLootbombRarity(zarvo::ItemRarity rarity);
    MenuView* GetMenuById(ScreenId id) const;

    const std::vector<ScreenStackData>& Stack() const { return _menuStack; }
    ScreenId CurrentScreen() const { return _currentScreen; }
    engine::PlayableDirector* SmallPackOpeningDirector() const { return _directors[0]; }
    engine::PlayableDirector* MediumPackOpeningDirector() const { return _directors[1]; }
    engine::PlayableDirector* LargePackOpeningDirector() const { return _directors[2]; }

private:
    void OnRequest(const ScreenTransitionType& transition, const vireo::ScreenId& screen,
                   const void* const& context);
    void OnBackButtonSignal() { OnBackButtonPressed(); }
    // Through the request signal, so that its other listeners hear it too.
    void Request(ScreenTransitionType transition, ScreenId screen);
    void OnGameState(const game::GameState& state);
    void OnMatcherState(const online::MatcherState& state);
    void OnKeyBindPrompt(const bool& active);
    bool BackPressedThisFrame() const;
    void LogError(const std::string& text) const;
    void SetAnimatorBools(ScreenId target) const;

    std::vector<ScreenStackData> _menuStack;
    ScreenId _currentScreen = ScreenId::Back;
    std::shared_ptr<const app::AudioEvent> _navForwardAudioEvent;
    std::shared_ptr<const app::AudioEvent> _navBackAudioEvent;
    std::array<engine::PlayableDirector*, 3> _directors{};
    engine::Animator* _packOpenSequenceAnimator = nullptr;
    bool _isKeybindInProgress = false;
    // The frame in which a key-binding prompt closed: its back press is ignored too.
    std::int64_t _keybindClosedFrame = -1;
    std::uint64_t _changes = 0;
    bool _listening = false;
};

}  // namespace skyrend::ui
