#pragma once
// Why a projectile's explosion is shown on a client.

#include <cstdint>

namespace skyrend::game {

enum class ProjectileExplodeCause : std::int32_t {
    HitStaticGeo = 0,
    HitDamageable = 1,
    Expired = 2,
    StickyExploded = 3,
    Despawn = 4,
};

}  // namespace skyrend::game
