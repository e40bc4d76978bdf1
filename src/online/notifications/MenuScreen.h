#pragma once
// The menu screens that the presence and squad status rules tell apart; every other screen is Other.
// The menus map their own screen ids onto these.

#include <cstdint>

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

}  // namespace skyrend::online
