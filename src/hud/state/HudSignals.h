#pragma once
// The HUD's own signals: the phase of the gameplay UI and what the state service announces with it, the
// mode details and round clock texts, and the settings screen's request to keep the chat closed. Match
// signals (round state, local pawn, loadouts, join and spectate answers) are the client service's, in
// online/client/GameSignals.h.

#include <cstdint>
#include <memory>
#include <string>

#include "app/audio/MusicSignals.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Perk.h"
#include "foundation/signals/Signal.h"
#include "input/GameplayUIState.h"
#include "online/client/GameSignals.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace skyrend::hud {

using input::GameplayUIState;

class GameplayUIStateChangeSignal : public zarvo::Signal<GameplayUIState> {};
// False at game over; the scene loader fires true when the match scene is ready.
using app::GameplayActiveSignal;
// The player tapped to respawn: the loadout choice opens.
class GameplayShowLoadoutSignal : public zarvo::Signal<> {};
class SetPerkIconSignal : public zarvo::Signal<std::shared_ptr<const app::PerkVisualData>> {};
class UpdatePerkDataSignal : public zarvo::Signal<std::shared_ptr<const data::Perk>> {};
// (isPrimary, the weapon's presentation record).
class UpdateWeaponImageSignal : public zarvo::Signal<bool, std::shared_ptr<const app::WeaponVisualData>> {};

struct ModeDetails {
    std::string ModeName;
    std::string GoalText;
};
class SetModeDetailsSignal : public zarvo::Signal<ModeDetails> {};
class SetRoundClockSignal : public zarvo::Signal<std::string> {};
// Bound with the HUD for the views that will take them; nothing in the match fires or hears them yet.
class ShowPlayerCardSignal : public zarvo::Signal<const engine::Object*> {};
class HidePlayerCardSignal : public zarvo::Signal<> {};
class ShowPlayerIndicatorArrowSignal : public zarvo::Signal<engine::Transform*> {};
class UpdateHealthHUDSignal : public zarvo::Signal<std::int32_t> {};
class UpdateSpawnStateViewSignal : public zarvo::Signal<bool> {};

// The user's show-HUD setting, when the settings screen shows or changes it during a match.
class ShowHUDSignal : public zarvo::Signal<bool> {};
// True while the in-game menu is open.
using online::InGameMenuToggledSignal;

// True each time the cozy bar is shown with new texts, false when its controller hides it.
class CozyBarActiveSignal : public zarvo::Signal<bool> {};

// True while the gameplay settings screen is shown: the chat input closes and stays closed.
class HideChatMenuSignal : public zarvo::Signal<bool> {};
// The user's chat setting changed (its new value).
class ShowPlayerChatMessageSignal : public zarvo::Signal<bool> {};

}  // namespace skyrend::hud
