#pragma once
// Names of the scenes the scene loader opens and of those it leaves to others.

#include "netcode/service/ISceneLoader.h"

namespace skyrend::app::scenes {

inline constexpr const char* Boot = "Boot";
inline constexpr const char* Menus = "Menus";
inline constexpr const char* Gameplay = vireo::GameplaySceneName;
inline constexpr const char* LoadingScreen = "LoadingScreen";
inline constexpr const char* Transition = "Transition";
// Opened outside the loader, which neither counts them nor waits for them.
inline constexpr const char* TournamentSelection = "TournamentSelection";
inline constexpr const char* EnteringMatch = "EnteringMatch";
inline constexpr const char* MatchWon = "MatchWon";

}  // namespace skyrend::app::scenes
