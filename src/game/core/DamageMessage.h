#pragma once
// Harm delivered to an entity through the entity message passing (pawns, robots, the survival base). Damage
// is dealt on the server only; what a receiver does with it is its own business. The pointers are
// references valid for the delivery only.

#include <cstdint>

#include "game/core/StaticRows.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

class PlayerEntity;
class IProjectile;

struct DamageMessage {
    std::int32_t Damage = 0;
    float Heat = 0.0f;
    float StunFactor = 0.0f;
    PlayerEntity* Instigator = nullptr;
    IProjectile* Projectile = nullptr;
    WeaponRef WeaponInfo;
    bool CanGib = false;
    Vector2D ForcePush;

    DamageMessage() = default;
    DamageMessage(std::int32_t damage, float stunFactor, bool canGib, PlayerEntity* instigator,
                  IProjectile* projectile, WeaponRef weapon, Vector2D forcePush)
        : DamageMessage(damage, stunFactor, 0.0f, canGib, instigator, projectile, std::move(weapon),
                        forcePush) {}
    DamageMessage(std::int32_t damage, float stunFactor, float heat, bool canGib, PlayerEntity* instigator,
                  IProjectile* projectile, WeaponRef weapon, Vector2D forcePush)
        : Damage(damage),
          Heat(heat),
          StunFactor(stunFactor),
          Instigator(instigator),
          Projectile(projectile),
          WeaponInfo(std::move(weapon)),
          CanGib(canGib),
          ForcePush(forcePush) {}
};

}  // namespace skyrend::game
