/*
 * Turns three particle looks into prefab recipes and hands them to the engine's resource registry,
 * after the jet trails' recipes in the same call. Each look passes through Register, which forces
 * the settings these bursts share, and ApplyLook then writes the result onto the particle system
 * of the object being built. RegisterEffectTemplates has to run before a prefab is asked for by
 * one of these names.
 */
#include "effects/EffectTemplates.h"

#include <string>

#include "effects/EmitterLook.h"
#include "effects/JetTrailTemplates.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"

namespace skyrend::effects {

namespace {

// Above the pilots and projectiles, below the world-space widgets.
constexpr int EffectSortingOrder = 150;

// A burst in every direction; the effect's record says how many particles.
void Register(std::string_view name, EmitterLook look) {
    // These three settings replace whatever the caller passed, so a look given to Register cannot
    // loop or choose its own radius or fade.
    look.loop = false;
    look.radius = 0.1f;
    look.alpha = {{1.0f, 0.0f}, {0.9f, 0.4f}, {0.0f, 1.0f}};
    // Added, not assigned, so callers give only an offset: smoke 0, fire 1 and sparks 2 end up at
    // 150, 151 and 152.
    look.sortingOrder += EffectSortingOrder;
    // The recipe holds its own copy of the look, because the parameter ends with this call.
    engine::Resources::RegisterPrefab(std::string(name),
                                      engine::Prefab(std::string(name), [look](engine::GameObject& object) {
                                          auto& system = object.AddComponent<engine::ParticleSystem>();
                                          system.playOnAwake = false;
                                          // ApplyLook touches neither this flag nor playOnAwake,
                                          // so both stay off.
                                          system.emissionEnabled = false;
                                          ApplyLook(system, look);
                                      }));
}

}  // namespace

std::vector<std::string_view> EffectEmitterNames() {
    // Kept by hand in step with the Register calls below; JetTrailTemplateNames lists the jet
    // trails.
    return {ExplosionFireEmitter, ExplosionSmokeEmitter, SparksEmitter};
}

void RegisterEffectTemplates() {
    RegisterJetTrailTemplates();
    Register(ExplosionFireEmitter, {.lifetimeMin = 0.25f,
                                    .lifetimeMax = 0.5f,
                                    .speedMin = 3.0f,
                                    .speedMax = 7.0f,
                                    .sizeMin = 0.25f,
                                    .sizeMax = 0.55f,
                                    .first = {1.0f, 0.93f, 0.55f, 1.0f},
                                    .second = {0.95f, 0.42f, 0.12f, 1.0f},
                                    .sortingOrder = 1});
    Register(ExplosionSmokeEmitter, {.lifetimeMin = 0.6f,
                                     .lifetimeMax = 1.1f,
                                     .speedMin = 0.6f,
                                     .speedMax = 1.8f,
                                     .sizeMin = 0.45f,
                                     .sizeMax = 0.9f,
                                     .first = {0.35f, 0.33f, 0.32f, 0.8f},
                                     .second = {0.55f, 0.52f, 0.5f, 0.7f},
                                     .gravity = -0.05f});
    Register(SparksEmitter, {.lifetimeMin = 0.12f,
                             .lifetimeMax = 0.3f,
                             .speedMin = 2.5f,
                             .speedMax = 6.0f,
                             .sizeMin = 0.06f,
                             .sizeMax = 0.14f,
                             .first = {1.0f, 0.97f, 0.75f, 1.0f},
                             .second = {1.0f, 0.7f, 0.25f, 1.0f},
                             .gravity = 0.4f,
                             .sortingOrder = 2});
}

}  // namespace skyrend::effects
