/*
 * Copies an EmitterLook onto a particle system field by field, so settings the caller left out are
 * overwritten with the struct's defaults too.
 */
#include "effects/EmitterLook.h"

namespace skyrend::effects {

void ApplyLook(engine::ParticleSystem& system, const EmitterLook& look) {
    system.loop = look.loop;
    system.duration = look.duration;
    system.rateOverTime = look.rate;
    system.bursts = look.bursts;
    system.startLifetimeMin = look.lifetimeMin;
    system.startLifetimeMax = look.lifetimeMax;
    system.startSpeedMin = look.speedMin;
    system.startSpeedMax = look.speedMax;
    system.startSizeMin = look.sizeMin;
    system.startSizeMax = look.sizeMax;
    // Equal colours select the single-colour kind: a look that names neither is white twice and
    // gets Color, not TwoColors.
    system.startColor.kind =
        look.first == look.second ? engine::StartColor::Kind::Color : engine::StartColor::Kind::TwoColors;
    system.startColor.colorMin = look.first;
    system.startColor.colorMax = look.second;
    system.gravityModifier = look.gravity;
    system.arcDegrees = look.arcDegrees;
    system.radius = look.radius;
    system.maxParticles = look.maxParticles;
    system.alphaOverLifetime = look.alpha;
    system.SetSortingOrder(look.sortingOrder);
}

}  // namespace skyrend::effects
