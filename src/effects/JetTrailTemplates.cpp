#include "effects/JetTrailTemplates.h"

#include <array>
#include <string>

#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"

namespace skyrend::effects {

namespace {

// Behind the pilot's body (its parts start at 100), in front of the arena.
constexpr int FlameSortingOrder = 95;

struct TrailLook {
    std::string_view Name;
    engine::Color Core;  // the flame's hot start
    engine::Color Edge;  // and its cooler end
};

constexpr std::array<TrailLook, 5> Looks{{
    {"JetTrail_Classic", {1.0f, 0.92f, 0.55f, 1.0f}, {1.0f, 0.45f, 0.1f, 0.9f}},
    {"JetTrail_Comet", {0.85f, 0.95f, 1.0f, 1.0f}, {0.35f, 0.6f, 1.0f, 0.9f}},
    {"JetTrail_Ion", {0.75f, 1.0f, 0.95f, 1.0f}, {0.1f, 0.85f, 0.7f, 0.9f}},
    {"JetTrail_Plasma", {1.0f, 0.8f, 1.0f, 1.0f}, {0.75f, 0.25f, 1.0f, 0.9f}},
    {"JetTrail_Aurora", {0.8f, 1.0f, 0.7f, 1.0f}, {0.3f, 0.9f, 0.5f, 0.9f}},
}};

engine::ParticleSystem& Emitter(engine::GameObject& root, const char* name) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&root.GetTransform(), false);
    // The shape spreads about the object's up axis: turned over, the jet blows down and back.
    object.GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    auto& system = object.AddComponent<engine::ParticleSystem>();
    system.playOnAwake = false;
    system.SetSortingOrder(FlameSortingOrder);
    return system;
}

void Build(engine::GameObject& root, const TrailLook& look) {
    engine::ParticleSystem& flame = Emitter(root, "Flame");
    flame.rateOverTime = 60.0f;
    flame.startLifetimeMin = 0.15f;
    flame.startLifetimeMax = 0.3f;
    flame.startSpeedMin = 4.0f;
    flame.startSpeedMax = 6.5f;
    flame.startSizeMin = 0.12f;
    flame.startSizeMax = 0.26f;
    flame.startColor.kind = engine::StartColor::Kind::TwoColors;
    flame.startColor.colorMin = look.Core;
    flame.startColor.colorMax = look.Edge;
    flame.arcDegrees = 20.0f;
    flame.radius = 0.05f;
    flame.maxParticles = 32;
    flame.alphaOverLifetime = {{1.0f, 0.0f}, {0.7f, 0.5f}, {0.0f, 1.0f}};

    engine::ParticleSystem& glow = Emitter(root, "Glow");
    glow.rateOverTime = 14.0f;
    glow.startLifetimeMin = glow.startLifetimeMax = 0.3f;
    glow.startSpeedMin = 0.3f;
    glow.startSpeedMax = 0.8f;
    glow.startSizeMin = 0.45f;
    glow.startSizeMax = 0.65f;
    glow.arcDegrees = 30.0f;
    glow.maxParticles = 8;
    glow.alphaOverLifetime = {{0.35f, 0.0f}, {0.0f, 1.0f}};

    engine::ParticleSystem& dodge = Emitter(root, "Dodge");
    dodge.loop = false;
    dodge.duration = 0.3f;
    dodge.rateOverTime = 0.0f;
    dodge.bursts = {{0.0f, 16}};
    dodge.startLifetimeMin = 0.2f;
    dodge.startLifetimeMax = 0.35f;
    dodge.startSpeedMin = 3.0f;
    dodge.startSpeedMax = 5.0f;
    dodge.startSizeMin = 0.1f;
    dodge.startSizeMax = 0.2f;
    dodge.startColor.colorMin = dodge.startColor.colorMax = look.Core;
    dodge.arcDegrees = 360.0f;
    dodge.maxParticles = 16;
    dodge.alphaOverLifetime = {{1.0f, 0.0f}, {0.0f, 1.0f}};

    auto& effect = root.AddComponent<JetpackEffect>();
    effect._jetpackEffect = &flame;
    effect._jetpackActiveGlow = &glow;
    effect._dodgeEffect = &dodge;
}

}  // namespace

std::vector<std::string_view> JetTrailTemplateNames() {
    std::vector<std::string_view> names;
    for (const TrailLook& look : Looks) names.push_back(look.Name);
    return names;
}

void RegisterJetTrailTemplates() {
    for (const TrailLook& look : Looks) {
        engine::Resources::RegisterPrefab(
            std::string(look.Name),
            engine::Prefab(std::string(look.Name), [look](engine::GameObject& root) { Build(root, look); }));
    }
}

}  // namespace skyrend::effects
