#pragma once
// The look of a code-built particle emitter: its start values, shape and fade, set in one step.

#include <vector>

#include "engine/Color.h"
#include "engine/ParticleSystem.h"

namespace skyrend::effects {

struct EmitterLook {
    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;
    float speedMin = 0.0f, speedMax = 0.0f;
    float sizeMin = 1.0f, sizeMax = 1.0f;
    // A random colour between the two when they differ.
    engine::Color first = engine::Color::White();
    engine::Color second = engine::Color::White();
    bool loop = true;
    float duration = 5.0f;
    float rate = 0.0f;  // particles per second
    std::vector<engine::ParticleSystem::Burst> bursts = {};
    float arcDegrees = 360.0f;
    float radius = 0.0f;
    float gravity = 0.0f;
    int maxParticles = 64;
    std::vector<engine::AlphaKey> alpha = {};
    int sortingOrder = 0;
};

void ApplyLook(engine::ParticleSystem& system, const EmitterLook& look);

}  // namespace skyrend::effects
