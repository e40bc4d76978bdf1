#pragma once
// Names of the menu screens and transitions, for logs and for the layouts that name a screen.

#include <optional>
#include <string_view>

#include "app/audio/MusicSignals.h"
#include "netcode/service/ISceneLoader.h"

namespace skyrend::ui {

using app::ScreenTransitionType;
using vireo::ScreenId;

// "Home", "ArmoryWeaponList", ...; "Screen<n>" style names are not made: an undefined value gives "".
std::string_view ScreenIdName(ScreenId id);
std::optional<ScreenId> ScreenIdFromName(std::string_view name);
// "Push", "Pop", "PopToRoot"; "" for a value outside the enum.
std::string_view TransitionName(ScreenTransitionType transition);

// The layout field choices of a screen id: every defined name but Back, joined by '|'.
std::string ScreenIdChoices();

}  // namespace skyrend::ui
