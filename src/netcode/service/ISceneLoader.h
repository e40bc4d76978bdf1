#pragma once
// What the netcode service and the gameplay injector use of the scene loader.

#include <cstdint>
#include <string>

#include "netcode/messages/MulticastEvent.h"

namespace vireo {

// The menu screens by id; Back is no screen but the request "go back" (values 6 to 10 and 21 are unused).
enum class ScreenId : std::int32_t {
    Back = 0,
    Home = 1,
    Armory = 2,
    Store = 3,
    Clan = 4,
    Profile = 5,
    EndRoundRewards = 11,
    BountyBoxOpen = 12,
    CustomGames = 13,
    BlueprintComplete = 14,
    Leaderboard = 15,
    SeasonStart = 16,
    SeasonResults = 17,
    Settings = 18,
    Medals = 19,
    Badges = 20,
    SocialSearch = 22,
    ClanEdit = 23,
    ClanTagEdit = 24,
    NameChange = 25,
    ClanRoster = 26,
    ArmoryWeaponList = 27,
    ArmoryPilot = 28,
    MapVoting = 29,
    PartyTest = 30,
    MatchmakingSearching = 31,
    ArmoryGridSelection = 32,
    ArmoryPilotList = 33,
    Social = 34,
    ItemRewards = 35,
    PurchaseConfirmation = 36,
    ValorRoad = 37,
    CustomizeHUD = 38,
    Loopback = 39,
    _UNUSED_ = 40,
    EndOfRoundShowcase = 41,
    PlayMode = 42,
    Survival = 43,
    SeasonRoad = 44,
    VersusMode = 45,
};

inline constexpr const char* GameplaySceneName = "Gameplay";

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    // After each scene change: (old scene name, new scene name).
    virtual MulticastEvent<std::string, std::string>& SceneChanged() = 0;
    virtual bool IsLoading() const = 0;
    // Loads the "Menus" scene alone on `menu`; with the flag the loading screen stays until it has loaded.
    virtual void LoadMenuScene(ScreenId menu, bool showLoadingScreenUntilLoadComplete) = 0;
};

}  // namespace vireo
