#pragma once
// The menu framework's and the play flow's signals and contexts that the scene loader fires, reads or
// binds. The menus themselves are not built yet; these are the contracts their screens will use.
//  - StartScreenContext: the screen the "Menus" scene opens on.
//  - HomeMenuContext: IntroChallenges is set when the menus open on Home from the boot scene.
//  - MenuAssetsLoadedSignal: a menu screen has shown its 3D assets (ends the loading screen after a match).
// The signals the music also follows (the home screen shown, a screen requested, a match shown or over)
// live in app/audio/MusicSignals.h.

#include <cstdint>

#include "app/audio/MusicSignals.h"
#include "foundation/signals/Signal.h"
#include "netcode/service/ISceneLoader.h"

namespace skyrend::app {

class StartScreenContext {
public:
    vireo::ScreenId StartScreen = vireo::ScreenId::Home;
};

class HomeMenuContext {
public:
    bool IntroChallenges = false;
};

class MenuAssetsLoadedSignal : public zarvo::Signal<> {};
class MatchmakingActiveSignal : public zarvo::Signal<> {};
class LandingAnimationCompleteSignal : public zarvo::Signal<> {};
class GameplayStartRequestedSignal : public zarvo::Signal<> {};
class MenuChangedSignal : public zarvo::Signal<vireo::ScreenId> {};
class BackButtonPressedSignal : public zarvo::Signal<> {};
class KeyBindPromptActiveSignal : public zarvo::Signal<bool> {};
class EnhancedViewToggledSignal : public zarvo::Signal<bool> {};
class TopBarInteractableToggledSignal : public zarvo::Signal<bool> {};
// Fired in the gameplay scene's container once the match is shown.
class GameplaySceneVisibleSignal : public zarvo::Signal<> {};

}  // namespace skyrend::app
