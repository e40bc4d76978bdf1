#include "effects/EffectTemplates.h"

#include <string>

#include "effects/JetTrailTemplates.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"

namespace skyrend::effects {

namespace {

// Above the pilots and projectiles, below the world-space widgets.
constexpr int EffectSortingOrder = 150;

struct EmitterLook {
    float lifetimeMin, lifetimeMax;
    float speedMin, speedMax;
    float sizeMin, sizeMax;
    engine::Color first, second;
    float gravity;
    int sortingOffset;
};

// A burst in every direction; the effect's record says how many particles.
void Register(std::string_view name, const EmitterLook& look) {
    engine::Resources::RegisterPrefab(
        std::string(name), engine::Prefab(std::string(name), [look](engine::GameObject& object) {
            auto& system = object.AddComponent<engine::ParticleSystem>();
            system.loop = false;
            system.playOnAwake = false;
            system.emissionEnabled = false;
            system.rateOverTime = 0.0f;
            system.startLifetimeMin = look.lifetimeMin;
            system.startLifetimeMax = look.lifetimeMax;
            system.startSpeedMin = look.speedMin;
            system.startSpeedMax = look.speedMax;
            system.startSizeMin = look.sizeMin;
            system.startSizeMax = look.sizeMax;
            system.startColor.kind = engine::StartColor::Kind::TwoColors;
            system.startColor.colorMin = look.first;
            system.startColor.colorMax = look.second;
            system.gravityModifier = look.gravity;
            system.arcDegrees = 360.0f;
            system.radius = 0.1f;
            system.maxParticles = 64;
            system.alphaOverLifetime = {{1.0f, 0.0f}, {0.9f, 0.4f}, {0.0f, 1.0f}};
            system.SetSortingOrder(EffectSortingOrder + look.sortingOffset);
        }));
}

}  // namespace

std::vector<std::string_view> EffectEmitterNames() {
    return {ExplosionFireEmitter, ExplosionSmokeEmitter, SparksEmitter};
}

void RegisterEffectTemplates() {
    RegisterJetTrailTemplates();
    Register(ExplosionFireEmitter, {0.25f,
                                    0.5f,
                                    3.0f,
                                    7.0f,
                                    0.25f,
                                    0.55f,
                                    {1.0f, 0.93f, 0.55f, 1.0f},
                                    {0.95f, 0.42f, 0.12f, 1.0f},
                                    0.0f,
                                    1});
    Register(ExplosionSmokeEmitter, {0.6f,
                                     1.1f,
                                     0.6f,
                                     1.8f,
                                     0.45f,
                                     0.9f,
                                     {0.35f, 0.33f, 0.32f, 0.8f},
                                     {0.55f, 0.52f, 0.5f, 0.7f},
                                     -0.05f,
                                     0});
    Register(SparksEmitter, {0.12f,
                             0.3f,
                             2.5f,
                             6.0f,
                             0.06f,
                             0.14f,
                             {1.0f, 0.97f, 0.75f, 1.0f},
                             {1.0f, 0.7f, 0.25f, 1.0f},
                             0.4f,
                             2});
}

}  // namespace skyrend::effects
