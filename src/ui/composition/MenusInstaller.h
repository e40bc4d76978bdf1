#pragma once
// The "Menus" scene's central installer: the UI roots, the menu camera, the screens instantiated from
// their layouts in list order (a layout that cannot be built leaves an empty slot, logged), the screen list
// and the eager MenuController with its navigation sounds. RegisterMenusScene registers the scene's
// recipe: the camera, the UI event system with the pointer's and the gamepad's modules, the menus' canvas
// (fitted to the screen's aspect) with the roots' layout, and this installer.

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/AppScenes.h"
#include "foundation/di/Installers.h"

namespace engine {
class Animator;
class Camera;
class Transform;
}  // namespace engine

namespace skyrend::ui {

struct MenuScreens;

class MenusInstaller : public zarvo::MonoInstaller {
public:
    // The layout of the roots (under the menus' canvas) and the paths of its anchors.
    static constexpr const char* RootsLayout = "MenusRoot";
    static constexpr const char* MenuRootPath = "SafeArea/Menus";
    static constexpr const char* UI2DAreaFullPath = "UI2DAreaFull";

    // Designer references and data.
    engine::Transform* _2dRoot = nullptr;
    engine::Transform* _menusRoot = nullptr;
    engine::Transform* _2dUIAreaFull = nullptr;
    engine::Animator* _3dUICameraAnimator = nullptr;
    engine::Camera* _menuCamera = nullptr;
    // The published sound events played on a forward and on a back change.
    std::string _navForwardAudioEvent = "UiConfirm";
    std::string _navBackAudioEvent = "UiBack";
    // The screens' layouts, in order.
    std::vector<std::string> _menus{
        "HomeScreen",
        "PlayModeScreen",
        "LoopbackScreen",
        "MatchmakingSearchScreen",
        "MapVotingScreen",
        "VersusScreen",
        "CustomGamesScreen",
        "SurvivalScreen",
        "SettingsScreen",
        "SettingsCustomizeHUD",
        "EndRoundRewardsScreen",
        "EndOfRoundShowcase",
        "ItemRewardsScreen",
        "StoreScreen",
        "BountyBoxScreen",
        "PurchaseConfirmationScreen",
        "PackOpenScreen",
        "BlueprintCompleteScreen",
        "ArmoryScreen",
        "ArmoryWeaponScreen",
        "ArmoryWeaponGridScreen",
        "ArmoryPilotListScreen",
        "ArmoryPilotScreen",
        "LeaderboardScreen",
        "ProfileScreen",
        "BadgesScreen",
        "MedalsScreen",
        "ValorRoadScreen",
        "SeasonRoadScreen",
        "SocialSearchScreen",
        "SocialScreen",
        "NameChangeScreen",
        "ClanScreen",
        "ClanRosterScreen",
        "ClanEditScreen",
        "ClanTagEditScreen",
    };

    // Instantiates the screens from `_menus` under `_menusRoot` (once; InstallBindings makes them when the
    // recipe has not) and shows the one the menus open on, so that it is drawn from the scene's first
    // frame; its transition in runs when the controller starts.
    void MakeScreens();
    void InstallBindings(zarvo::IContainer& container) override;

private:
    std::shared_ptr<MenuScreens> _screens;
};

// Registers the "Menus" recipe; `extend` runs after it, as for RegisterAppScenes.
void RegisterMenusScene(app::SceneExtension extend = {});

}  // namespace skyrend::ui
