#pragma once
// One death as the core scores it: victim, who caused it (none for a suicide or the world), the projectile
// and the weapon. References valid for the notification only.

#include "game/core/StaticRows.h"

namespace skyrend::game {

class PlayerEntity;
class IProjectile;

struct PlayerDeathInfo {
    PlayerEntity* Victim = nullptr;
    PlayerEntity* Instigator = nullptr;
    IProjectile* Projectile = nullptr;
    WeaponRef WeaponInfo;
};

}  // namespace skyrend::game
