/*
 * Builds the jet trail prefabs from one table of names and colour pairs. For each row a recipe is
 * registered that, when run on a root object, adds three child emitters (flame, glow and dodge
 * burst) and a JetpackEffect pointing at them. The trails differ only in colour; timing, shape and
 * particle counts are shared in Build, so a change there alters all of them.
 */
#include "effects/JetTrailTemplates.h"

#include <array>
#include <string>

#include "effects/EmitterLook.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"

namespace skyrend::effects {

namespace {

// Behind the pilot's body (its parts start at 100), in front of the arena.
constexpr int FlameSortingOrder = 95;

// One row of the table; Name is a view, so it must refer to text that lives as long as the
// program, as the literals below do.
struct TrailLook {
    std::string_view Name;
    engine::Color Core;  // the flame's hot start
    engine::Color Edge;  // and its cooler end
};

// Both the name list and the registration walk this table, so a new row reaches both; the array
// size has to grow with it.
constexpr std::array<TrailLook, 5> Looks{{
    {"JetTrail_Classic", {1.0f, 0.92f, 0.55f, 1.0f}, {1.0f, 0.45f, 0.1f, 0.9f}},
    {"JetTrail_Comet", {0.85f, 0.95f, 1.0f, 1.0f}, {0.35f, 0.6f, 1.0f, 0.9f}},
    {"JetTrail_Ion", {0.75f, 1.0f, 0.95f, 1.0f}, {0.1f, 0.85f, 0.7f, 0.9f}},
    {"JetTrail_Plasma", {1.0f, 0.8f, 1.0f, 1.0f}, {0.75f, 0.25f, 1.0f, 0.9f}},
    {"JetTrail_Aurora", {0.8f, 1.0f, 0.7f, 1.0f}, {0.3f, 0.9f, 0.5f, 0.9f}},
}};

// The shape spreads about the object's up axis: turned over, the jet blows down and back.
engine::ParticleSystem& Emitter(engine::GameObject& root, const char* name, const EmitterLook& look) {
    engine::GameObject& object = engine::GameObject::Create(name);
    // Parented without keeping the world pose, so the child sits at the root's origin, and the
    // rotation set next is relative to the root.
    object.GetTransform().SetParent(&root.GetTransform(), false);
    object.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    auto& system = object.AddComponent<engine::ParticleSystem>();
    // Nothing plays by itself on creation; the emitters wait to be started, even the looping ones.
    system.playOnAwake = false;
    ApplyLook(system, look);
    return system;
}

void Build(engine::GameObject& root, const TrailLook& look) {
    // Loops by EmitterLook's default. At 60 particles a second living at most 0.3 s, about 18 are
    // alive at once, well under the cap of 32. Core and Edge differ in each row, so colours are
    // picked between the two.
    engine::ParticleSystem& flame = Emitter(root, "Flame",
                                            {.lifetimeMin = 0.15f,
                                             .lifetimeMax = 0.3f,
                                             .speedMin = 4.0f,
                                             .speedMax = 6.5f,
                                             .sizeMin = 0.12f,
                                             .sizeMax = 0.26f,
                                             .first = look.Core,
                                             .second = look.Edge,
                                             .rate = 60.0f,
                                             .arcDegrees = 20.0f,
                                             .radius = 0.05f,
                                             .maxParticles = 32,
                                             .alpha = {{1.0f, 0.0f}, {0.7f, 0.5f}, {0.0f, 1.0f}},
                                             .sortingOrder = FlameSortingOrder});
    // No colours are given, so both stay white and ApplyLook chooses the single-colour kind. A
    // fixed life of 0.3 s at 14 a second keeps about 4 particles alive, within the cap of 8.
    engine::ParticleSystem& glow = Emitter(root, "Glow",
                                           {.lifetimeMin = 0.3f,
                                            .lifetimeMax = 0.3f,
                                            .speedMin = 0.3f,
                                            .speedMax = 0.8f,
                                            .sizeMin = 0.45f,
                                            .sizeMax = 0.65f,
                                            .rate = 14.0f,
                                            .arcDegrees = 30.0f,
                                            .maxParticles = 8,
                                            .alpha = {{0.35f, 0.0f}, {0.0f, 1.0f}},
                                            .sortingOrder = FlameSortingOrder});
    // The rate stays at its default of 0, so particles come from the burst alone. Its 16 particles
    // exactly fill maxParticles, so raising the burst means raising the cap too.
    engine::ParticleSystem& dodge = Emitter(root, "Dodge",
                                            {.lifetimeMin = 0.2f,
                                             .lifetimeMax = 0.35f,
                                             .speedMin = 3.0f,
                                             .speedMax = 5.0f,
                                             .sizeMin = 0.1f,
                                             .sizeMax = 0.2f,
                                             .first = look.Core,
                                             .second = look.Core,
                                             .loop = false,
                                             .duration = 0.3f,
                                             .bursts = {{0.0f, 16}},
                                             .maxParticles = 16,
                                             .alpha = {{1.0f, 0.0f}, {0.0f, 1.0f}},
                                             .sortingOrder = FlameSortingOrder});

    // The component gets plain pointers to systems on the root's own children, so they belong to
    // the same object tree as the effect.
    auto& effect = root.AddComponent<JetpackEffect>();
    effect._jetpackEffect = &flame;
    effect._jetpackActiveGlow = &glow;
    effect._dodgeEffect = &dodge;
}

}  // namespace

std::vector<std::string_view> JetTrailTemplateNames() {
    std::vector<std::string_view> names;
    // The views point at the table's literals and stay valid after the vector is gone.
    for (const TrailLook& look : Looks) names.push_back(look.Name);
    return names;
}

void RegisterJetTrailTemplates() {
    for (const TrailLook& look : Looks) {
        // Each recipe captures a copy of its row, so it does not depend on the loop variable.
        engine::Resources::RegisterPrefab(
            std::string(look.Name),
            engine::Prefab(std::string(look.Name), [look](engine::GameObject& root) { Build(root, look); }));
    }
}

}  // namespace skyrend::effects
