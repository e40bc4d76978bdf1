#pragma once
// The menu framework's and the play flow's signals and contexts that the scene loader fires, reads or
// binds (the menus themselves live in src/ui/menus).
//  - LastMenuLoadout: the index of the loadout the menus show.
//  - StartScreenContext: the bottom screen of the menus' stack and the screen the "Menus" scene opens on.
//  - HomeMenuContext: IntroChallenges is set when the menus open on Home from the boot scene.
//  - MenuAssetsLoadedSignal: a menu screen has shown its 3D assets (ends the loading screen after a match).
// The signals the music also follows (the home screen shown, a screen requested, a match shown or over)
// live in app/audio/MusicSignals.h.

#include <cstdint>

#include "app/audio/MusicSignals.h"
#include "foundation/signals/Signal.h"
#include "netcode/service/ISceneLoader.h"

namespace skyrend::app {

// The loadout the menus show (the armory's tabs change it); its index picks the primary weapon sent to
// the squad.
struct LastMenuLoadout {
    std::int32_t Index = 0;
};

class StartScreenContext {
public:
    vireo::ScreenId RootScreen = vireo::ScreenId::Home;
    vireo::ScreenId StartScreen = vireo::ScreenId::Home;
};

// One carried-out screen change, as MenuChangedSignal announces it: the transition asked for, the screen
// shown before (Back when none) and after, the new screen's flags, its context object (not owned; may be
// none) and the stack's size after the change.
struct MenuChangeData {
    ScreenTransitionType Transition = ScreenTransitionType::Push;
    vireo::ScreenId OldScreen = vireo::ScreenId::Back;
    vireo::ScreenId NewScreen = vireo::ScreenId::Back;
    bool ShowPlayerAvatar = false;
    const void* Context = nullptr;
    bool HideNavigation = false;
    bool ShowCurrency = false;
    std::int32_t StackCount = 0;

    bool operator==(const MenuChangeData&) const = default;
};

class HomeMenuContext {
public:
    bool IntroChallenges = false;
};

class MenuAssetsLoadedSignal : public zarvo::Signal<> {};
class MatchmakingActiveSignal : public zarvo::Signal<> {};
class LandingAnimationCompleteSignal : public zarvo::Signal<> {};
class GameplayStartRequestedSignal : public zarvo::Signal<> {};
class MenuChangedSignal : public zarvo::Signal<MenuChangeData> {};
class BackButtonPressedSignal : public zarvo::Signal<> {};
class KeyBindPromptActiveSignal : public zarvo::Signal<bool> {};
class EnhancedViewToggledSignal : public zarvo::Signal<bool> {};
class TopBarInteractableToggledSignal : public zarvo::Signal<bool> {};
// Fired in the gameplay scene's container once the match is shown.
class GameplaySceneVisibleSignal : public zarvo::Signal<> {};

}  // namespace skyrend::app
