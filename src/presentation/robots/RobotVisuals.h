#pragma once
// The robot visuals of a match: the robot records of the visual data service and the in-game robot
// models, built from the published art. A robot's body is its kind's sprite of the gameplay atlas
// (sentry, drone or suicide robot) with the barrel at the sprite's barrel point and a muzzle flash of the
// effects atlas there as its firing trail; the model's animator plays the published robot controller
// ("RobotController" of the body's bundle, read once for the service's life), which scales the body in on
// spawn and out on explosion.
//
// Every load takes one reference on each atlas bundle and answers once the atlases have arrived (a
// frame later at the soonest); the matching release destroys the model and gives both references back.
// A load whose atlas does not arrive is logged and never answers, but its references are still taken,
// so its release gives them back as usual. Decoded atlases are kept for the service's life. Main thread
// only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/di/Installers.h"
#include "presentation/robots/IRobotView.h"

namespace zarvo {
class CoroutineStarter;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::app {
class ResourceService;
class IVisualDataService;
}  // namespace skyrend::app

namespace skyrend::presentation {

class RobotVisuals final : public IRobotVisuals {
public:
    static constexpr const char* BodyAtlasBundle = "arenas_common";
    static constexpr const char* BodyAtlas = "Gameplay";
    static constexpr const char* BodyController = "RobotController";
    static constexpr const char* FlashAtlasBundle = "vfx";
    static constexpr const char* FlashAtlas = "Effects";
    static constexpr const char* FlashSprite = "MuzzleFlash0";

    RobotVisuals(std::shared_ptr<app::IVisualDataService> visualData,
                 std::shared_ptr<app::ResourceService> resources,
                 std::shared_ptr<zarvo::CoroutineStarter> routines, std::shared_ptr<zarvo::IZarvoLog> logger);

    const app::RobotVisualData* GetRobot(std::int32_t visualID) const override;
    void LoadRobotInGame(const app::RobotVisualData& visual, ViewLoaded loaded) override;
    void ReleaseInGameRobot(const app::RobotVisualData& visual, IRobotView& view) override;
    WeaponVisualRecord GetWeaponVisualData(std::int32_t weaponID) const override;

    // The sprite of a robot's body: "Robot_" + its kind ("Sentry", "Drone", "SuicideRobot"); none for a
    // visual id that is no robot.
    static std::optional<std::string> BodySprite(std::int32_t visualID);

    // What the load routines share with the service (defined with them).
    struct Shared;

private:
    std::shared_ptr<app::IVisualDataService> _visualData;
    std::shared_ptr<app::ResourceService> _resources;
    std::shared_ptr<zarvo::CoroutineStarter> _routines;
    std::shared_ptr<Shared> _shared;
};

// On the gameplay scene's context: the robot visuals (IRobotVisuals), made on first request from the
// visual data service, the resource service, the routine starter and the logger the scene resolves.
class RobotVisualsInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
