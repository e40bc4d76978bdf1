#pragma once
// What the robot facade drives of a robot's loaded model view, and how it gets one. The view itself (model,
// weapon, sounds, health bar, name tag) is built elsewhere; the facade only calls these operations and skips
// them all while no view has loaded.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Transform.h"
#include "game/core/GameTeam.h"
#include "presentation/pawns/PawnSignals.h"

namespace zarvo {
class GameObjectContext;
}
namespace skyrend::app {
class RobotVisualData;
}
namespace skyrend::game {
class SentryRobotBase;
}

namespace skyrend::presentation {

class IRobotView {
public:
    virtual ~IRobotView() = default;

    // Parents the view's transform under the facade's with an identity local pose.
    virtual void AttachTo(engine::Transform& parent) = 0;
    // The view's own object context, when its model carries one; the facade cross-links it with its own.
    virtual zarvo::GameObjectContext* Context() = 0;

    // `ownerName` is the owner's display name as received; the view escapes and caps it for display.
    virtual void Configure(const app::RobotVisualData* visual, std::uint32_t networkID,
                           const std::string& ownerName) = 0;
    virtual void SetTeamColor(game::GameTeam team, game::GameTeam localTeam, bool ownedByLocalPlayer,
                              bool isSurvival) = 0;
    virtual void CreateWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& weaponVisual,
                              game::SentryRobotBase& robot) = 0;
    // Aim angle in the view's y-up degrees.
    virtual void FireWeapon(float angle) = 0;
    virtual void PlaySpawnSound(bool isEnemy) = 0;
    virtual void StopSpawnSound() = 0;
    virtual void PlayDespawnSound() = 0;
    virtual void Explode() = 0;
    virtual void SetHealth(std::int32_t health, std::int32_t maxHealth) = 0;
    virtual void SetEnteringPortal(bool entering) = 0;
};

// The visual data the robot facade needs: the robot's visual record, its in-game model and the weapon's
// visual record.
class IRobotVisuals {
public:
    // (view or none, fully loaded)
    using ViewLoaded = std::function<void(IRobotView*, bool)>;

    virtual ~IRobotVisuals() = default;
    virtual const app::RobotVisualData* GetRobot(std::int32_t visualID) const = 0;
    // `loaded` runs once the model is in (maybe at once); the caller owns the view until it passes it to
    // ReleaseInGameRobot.
    virtual void LoadRobotInGame(const app::RobotVisualData& visual, ViewLoaded loaded) = 0;
    // Gives back a view handed out by LoadRobotInGame; the view is destroyed with its scene object.
    virtual void ReleaseInGameRobot(const app::RobotVisualData& visual, IRobotView& view) = 0;
    virtual WeaponVisualRecord GetWeaponVisualData(std::int32_t weaponID) const = 0;
};

}  // namespace skyrend::presentation
