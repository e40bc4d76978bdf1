#pragma once
// The robot templates of the server's entity table: one per robot perk and the survival mode's suicide
// robot, each with its kind's tunables. A template the table already holds (from the manifest) is kept.

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/entities/PerkType.h"
#include "netcode/entities/EntityTable.h"

namespace skyrend::game {

inline constexpr const char* SentryMachineGunTemplateName = "SentryMachineGun";
inline constexpr const char* SentryRocketTemplateName = "SentryRocket";
inline constexpr const char* SentryRailgunTemplateName = "SentryRailgun";
inline constexpr const char* DroneMachineGunTemplateName = "DroneMachineGun";
inline constexpr const char* DroneLightningTemplateName = "DroneLightning";
inline constexpr const char* DroneRocketTemplateName = "DroneRocket";
inline constexpr const char* DroneFlameTemplateName = "DroneFlame";
inline constexpr const char* SuicideRobotTemplateName = "SuicideRobot";

// The robot template a perk drops; none for a perk that is no robot.
std::optional<std::string_view> RobotTemplateForPerk(PerkType perk) noexcept;

void RegisterRobotEntities(vireo::EntityTable& table);

}  // namespace skyrend::game
