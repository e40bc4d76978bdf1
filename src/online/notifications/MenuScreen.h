#pragma once
// The menu screens that the presence and squad status rules tell apart; every other screen is Other.
// The menus map their own screen ids onto these.

#include <cstdint>

#include "foundation/signals/Signal.h"

namespace skyrend::online {

enum class MenuScreen : std::int32_t {
    Other = 0,
    EndRoundRewards,
    EndOfRoundShowcase,
    MapVoting,
    MatchmakingSearching,
    Armory,
    ArmoryWeaponList,
    ArmoryPilot,
    ArmoryGridSelection,
    ArmoryPilotList,
    Settings,
    Survival,
    CustomGames,
    PlayMode,
};

// The menus' screen changes as these screens; the squad and presence services hear it.
class MenuScreenChangedSignal : public zarvo::Signal<MenuScreen> {};

}  // namespace skyrend::online
