#pragma once
// What a position query knows about the asking bot or robot and its target. The values below are those of
// a fresh query; the position query system and the robots fill in the rest.

#include <cstdint>

#include "game/arena/CollisionUtils.h"
#include "game/core/GameTeam.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

// A movable entity of the match (defined with the entities).
class IMoveableEntity;

struct TestDetails {
    // Line-of-sight rays and sweeps pass through bridges.
    std::int32_t RaycastCollisionMask = CollisionUtils::MaskPenetrateBridge;
    GameTeam OwnerTeam = GameTeam::None;
    Vector2D OwnerPosition;
    Vector2D TargetPosition;
    // Not owned; null when there is no target.
    IMoveableEntity* Target = nullptr;
    float OwnerWeaponRange = 20.0f;
    float TargetWeaponRange = 0.0f;
    float OwnerHealth = 0.0f;
    float TargetHealth = 0.0f;
    // So that the asker's own flames are not counted as hazards.
    std::uint32_t OwnerPlayerID = 0;
    float MaxDistanceTravel = 50.0f;
    // The segment of the distance-to-line test and its squared distance limit.
    Vector2D startPoint;
    Vector2D endPoint;
    float MaxSquareDistanceFromLine = 100.0f;
    float HighGroundHeightDiff = 25.0f;
};

}  // namespace skyrend::game
