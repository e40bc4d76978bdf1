#pragma once
// The signals the music follows: the home screen shown, a menu screen requested, a match shown or over,
// the end-of-round screens shown.

#include <cstdint>

#include "foundation/signals/Signal.h"
#include "netcode/service/ISceneLoader.h"

namespace skyrend::app {

// How a menu screen is reached: opened on top, the top one left, or back to the bottom one.
enum class ScreenTransitionType : std::int32_t { Push = 0, Pop = 1, PopToRoot = 2 };

class MainMenuActiveSignal : public zarvo::Signal<> {};
// (transition, requested screen, the screen's context object or none)
class RequestActiveMenuSignal : public zarvo::Signal<ScreenTransitionType, vireo::ScreenId, const void*> {};
// True when a match is shown, false at game over.
class GameplayActiveSignal : public zarvo::Signal<bool> {};
class EndRoundActiveSignal : public zarvo::Signal<> {};

}  // namespace skyrend::app
