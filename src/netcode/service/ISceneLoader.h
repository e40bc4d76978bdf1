#pragma once
// What the netcode service and the gameplay injector use of the scene loader.

#include <cstdint>
#include <string>

#include "netcode/messages/MulticastEvent.h"

namespace vireo {

// Menu screens the loader can open on.
enum class ScreenId : std::int32_t {
    Home = 1,
    Armory = 2,
    EndRoundRewards = 11,
    ArmoryWeaponList = 27,
    MatchmakingSearching = 31,
    EndOfRoundShowcase = 41,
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
