#pragma once
// The interpolation frame of a projectile: simulated position and velocity, both blended linearly.

#include "game/core/Vector2D.h"

namespace skyrend::presentation {

struct ProjectileFrame {
    game::Vector2D Pos;
    game::Vector2D Velocity;

    static ProjectileFrame Lerp(const ProjectileFrame& a, const ProjectileFrame& b, float t) {
        return {game::Vector2D::Lerp(a.Pos, b.Pos, t), game::Vector2D::Lerp(a.Velocity, b.Velocity, t)};
    }
};

}  // namespace skyrend::presentation
