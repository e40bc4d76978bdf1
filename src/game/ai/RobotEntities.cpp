/*
 * Builds a prototype robot from each row of a constant table and registers it in the entity table
 * under its name. The row's kind picks the pooled class and its tunables. The name constants link
 * both halves: RobotTemplateForPerk returns the same names that the rows register, so a new robot
 * perk needs a row and a switch case that agree.
 */
#include "game/ai/RobotEntities.h"

#include <array>

#include "game/ai/DroneRobot.h"
#include "game/ai/SentryRobot.h"
#include "game/ai/SuicideRobot.h"

namespace skyrend::game {

namespace {

enum class RobotKind { Sentry, Drone, Suicide };

struct RobotTemplate {
    const char* Name;
    RobotKind Kind;
    std::int32_t WeaponID;
};

// The robot weapons of the static data.
constexpr std::array<RobotTemplate, 8> Templates{{
    {SentryMachineGunTemplateName, RobotKind::Sentry, 1003},
    {SentryRocketTemplateName, RobotKind::Sentry, 1006},
    {SentryRailgunTemplateName, RobotKind::Sentry, 1007},
    {DroneMachineGunTemplateName, RobotKind::Drone, 1008},
    {DroneLightningTemplateName, RobotKind::Drone, 1010},
    {DroneRocketTemplateName, RobotKind::Drone, 1014},
    {DroneFlameTemplateName, RobotKind::Drone, 1015},
    {SuicideRobotTemplateName, RobotKind::Suicide, 0},
}};

// Shared tuning; clients show robots this far in the past so that two states surround the render time.
constexpr float InterpolationBackTime = 0.1f;

// Takes a robot of the kind's class from its pool and sets the tunables that matter for the kind;
// the others keep what the pooled object has. Weapon, interpolation time and name are common to
// all kinds. A new kind needs its own case, because otherwise `robot` is still unset when the
// lines after the switch use it.
vireo::Pooled<SentryRobotBase> MakeRobot(const RobotTemplate& entry) {
    vireo::Pooled<SentryRobotBase> robot;
    switch (entry.Kind) {
        case RobotKind::Sentry:
            robot = vireo::ObjectPool<SentryRobot>::Get();
            robot->MaxHealth = 100;
            robot->CollisionRadius = 0.75f;
            robot->Gravity = 20.0f;
            robot->EnableSleeping = true;
            break;
        case RobotKind::Drone:
            robot = vireo::ObjectPool<DroneRobot>::Get();
            robot->MaxHealth = 60;
            robot->CollisionRadius = 0.5f;
            robot->MaxMovementSpeed = 12.0f;
            robot->MovementAcceleration = 30.0f;
            robot->AllowAddForce = true;
            break;
        case RobotKind::Suicide:
            robot = vireo::ObjectPool<SuicideRobot>::Get();
            robot->MaxHealth = SuicideRobot::DefaultMaxHealth;
            robot->CollisionRadius = 0.5f;
            robot->MaxMovementSpeed = 8.0f;
            robot->MovementAcceleration = 20.0f;
            robot->AllowAddForce = true;
            break;
    }
    robot->WeaponID = entry.WeaponID;
    robot->InterpolationBackTime = InterpolationBackTime;
    robot->SetName(entry.Name);
    return robot;
}

}  // namespace

// The returned view points at a string constant that lives as long as the program, so callers may
// keep it.
std::optional<std::string_view> RobotTemplateForPerk(PerkType perk) noexcept {
    switch (perk) {
        case PerkType::SentryMachinegun:
            return SentryMachineGunTemplateName;
        case PerkType::SentryRocket:
            return SentryRocketTemplateName;
        case PerkType::SentryRailgun:
            return SentryRailgunTemplateName;
        case PerkType::DroneMachinegun:
            return DroneMachineGunTemplateName;
        case PerkType::DroneLightning:
            return DroneLightningTemplateName;
        case PerkType::DroneRocket:
            return DroneRocketTemplateName;
        case PerkType::DroneFlame:
            return DroneFlameTemplateName;
        default:
            return std::nullopt;
    }
}

void RegisterRobotEntities(vireo::EntityTable& table) {
    for (const RobotTemplate& entry : Templates) {
        // Looking up the name first means that a repeated call adds nothing, and no robot is taken
        // from a pool for a name already present.
        if (table.FindByName(entry.Name) != nullptr) continue;
        table.RegisterEntityTemplate(vireo::PooledCast<vireo::INetworkedEntity>(MakeRobot(entry)));
    }
}

}  // namespace skyrend::game
