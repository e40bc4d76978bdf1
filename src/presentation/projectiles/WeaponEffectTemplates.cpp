/*
 * Builds the prefabs of the weapon effects from code, with no art assets for the tracer and beam:
 * their frames are drawn pixel by pixel. A table pairs each template name with a maker function,
 * and registration wraps each maker in a prefab. A maker adds the component that draws, sets it
 * up, then adds the component that drives it and gives that one a raw pointer to the first. Frames
 * and the particle material are shared between copies, so a change to one of them shows in each
 * effect that uses it.
 */
#include "presentation/projectiles/WeaponEffectTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "effects/BezierRibbon.h"
#include "effects/EmitterLook.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "presentation/projectiles/LightningBolt.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "presentation/world/WorldSprites.h"
#include "rendering/PostEffects.h"

namespace skyrend::presentation {

namespace {

using engine::Color;

// Over the pilots (from 100) and under the one-shot effects (from 150).
constexpr int TrailSortingOrder = 140;

// The tracer's drawing: 8 units tall (128 pixels at 16 a unit) from its pivot at the muzzle, so a travel
// of d units stretches it by d x 0.125; brightest at the head, soft across.
constexpr int TracerWidth = 4;
constexpr int TracerHeight = 128;
// Height over pixels per unit gives the 8 units that BulletTracerTrail::LengthPerUnit (0.125, or
// 1/8) relies on. Change one of the three and the others must follow, or the streak no longer
// matches the distance travelled.
constexpr float TracerPixelsPerUnit = 16.0f;
constexpr Color TracerColor{1.0f, 0.9f, 0.55f, 1.0f};

constexpr Color BeamColor{0.62f, 0.86f, 1.0f, 1.0f};
constexpr Color PelletColor{1.0f, 0.78f, 0.45f, 0.85f};
constexpr Color DartColor{0.7f, 1.0f, 0.4f, 1.0f};
constexpr Color DartGlow{0.95f, 1.0f, 0.7f, 0.9f};
constexpr Color BoltColor{0.75f, 0.92f, 1.0f, 1.0f};

// One frame of the tracer: `core` is how far the bright core reaches across the streak.
std::shared_ptr<engine::Sprite> TracerFrame(float core) {
    auto texture = std::make_shared<engine::Texture2D>(TracerWidth, TracerHeight);
    for (int y = 0; y < TracerHeight; ++y) {
        // The half samples pixel centres, so the value runs from about 0.004 to 0.996 and never
        // quite reaches either end.
        const float along = (static_cast<float>(y) + 0.5f) / static_cast<float>(TracerHeight);
        for (int x = 0; x < TracerWidth; ++x) {
            const float across =
                std::fabs((static_cast<float>(x) + 0.5f) / static_cast<float>(TracerWidth) * 2.0f - 1.0f);
            // With four columns, across is 0.75 at the outer two and 0.25 at the inner two. A core
            // of 0.2 gives them about 0.31 and 0.94; a core of 0.5 gives about 0.5 and a clamped
            // 1. The small term keeps the divisor above zero for a core of 1.
            const float edge = std::clamp((1.0f - across) / (1.0f - core + 1e-3f), 0.0f, 1.0f);
            // Squaring keeps the tail faint: halfway along, opacity is only about a quarter of
            // that at the head.
            texture->SetPixel(x, y, {TracerColor.r, TracerColor.g, TracerColor.b, along * along * edge});
        }
    }
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    texture->Apply();
    return engine::Sprite::Create(texture, {0.0f, 0.0f, TracerWidth, TracerHeight}, {0.5f, 0.0f},
                                  TracerPixelsPerUnit);
}

// One frame of the beam: bright across its middle, with bands along it that differ from frame to frame.
std::shared_ptr<engine::Texture> BeamFrame(int frame) {
    constexpr int W = 32, H = 8;
    auto texture = std::make_shared<engine::Texture2D>(W, H);
    for (int x = 0; x < W; ++x) {
        // The band stays between 0.3 and 1. Adding 2 to the frame keeps frame 0 from being flat:
        // the phase moves 1.8, 2.7 and 3.6 radians a pixel in frames 0, 1 and 2.
        const float band = 0.65f + 0.35f * std::sin(static_cast<float>(x * (frame + 2)) * 0.9f);
        for (int y = 0; y < H; ++y) {
            const float across =
                std::fabs((static_cast<float>(y) + 0.5f) / static_cast<float>(H) * 2.0f - 1.0f);
            // The gain of 1.6 with the clamp makes a solid middle: of the eight rows, the inner
            // four reach 1, the next pair 0.6 and the outermost 0.2, each then scaled by the band.
            const float a = std::clamp((1.0f - across) * 1.6f, 0.0f, 1.0f) * band;
            texture->SetPixel(x, y, {BeamColor.r, BeamColor.g, BeamColor.b, a});
        }
    }
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    texture->Apply();
    return texture;
}

struct SharedLooks {
    std::vector<std::shared_ptr<engine::Sprite>> tracer{TracerFrame(0.2f), TracerFrame(0.5f)};
    std::vector<std::shared_ptr<engine::Texture>> beam{BeamFrame(0), BeamFrame(1), BeamFrame(2)};
    std::shared_ptr<engine::Material> flame = SoftParticleMaterial("Particles/Additive");
};

// Made once, on the first recipe that needs them, and shared by every copy.
const SharedLooks& Looks() {
    // A local static is built on the first call, even if several threads arrive together, and
    // lives until the program ends. Nothing is drawn during static initialisation.
    static const SharedLooks looks;
    return looks;
}

void Glow(engine::GameObject& object, Color colour) {
    object.AddComponent<EffectTarget>()._glowColor = colour;
}

void MakeTracer(engine::GameObject& object) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSortingOrder(TrailSortingOrder);
    Glow(object, TracerColor);
    auto& trail = object.AddComponent<BulletTracerTrail>();
    trail._spriteRenderer = &renderer;
    // Copies the list of shared pointers, not the sprites, so each tracer shows the same textures.
    trail._tracerSprites = Looks().tracer;
    // The animation time gains 30 a second, one frame step about every 33 ms.
    trail.AnimationSpeed = 30.0f;
}

void MakeBeam(engine::GameObject& object) {
    auto& line = object.AddComponent<engine::LineRenderer>();
    // Points are read as world positions, so moving or turning this object does not carry the beam
    // with it. LightningTrail accordingly ignores SetTrailPosition.
    line.useWorldSpace = true;
    line.startWidth = 0.22f;
    line.endWidth = 0.12f;
    line.SetSortingOrder(TrailSortingOrder);
    // Starts disabled, so a fresh copy shows no beam before it is switched on.
    line.SetEnabled(false);
    Glow(object, BeamColor);
    auto& trail = object.AddComponent<LightningTrail>();
    trail._lineRenderer = &line;
    trail._trailTextures = Looks().beam;
    trail.AnimationSpeed = 20.0f;
}

void MakeFlame(engine::GameObject& object) {
    auto& flame = object.AddComponent<engine::ParticleSystem>();
    flame.playOnAwake = false;
    flame.SetSharedMaterial(Looks().flame);
    // At 90 particles a second living at most 0.45 s, about 41 are alive at once, under the cap of
    // 64. Speed times lifetime puts the reach between 2.7 and 5.85 units before gravity; raising
    // rate or lifetime means checking the cap again.
    effects::ApplyLook(flame, {.lifetimeMin = 0.3f,
                               .lifetimeMax = 0.45f,
                               .speedMin = 9.0f,
                               .speedMax = 13.0f,
                               .sizeMin = 0.3f,
                               .sizeMax = 0.65f,
                               .first = {1.0f, 0.85f, 0.35f, 0.9f},
                               .second = {1.0f, 0.4f, 0.1f, 0.8f},
                               .loop = true,
                               .rate = 90.0f,
                               .arcDegrees = 12.0f,
                               .radius = 0.05f,
                               .gravity = -0.4f,
                               .maxParticles = 64,
                               .alpha = {{0.9f, 0.0f}, {0.6f, 0.5f}, {0.0f, 1.0f}},
                               .sortingOrder = TrailSortingOrder});
    auto& trail = object.AddComponent<FlameThrowerTrail>();
    trail._particleSystem = &flame;
    // Shortens the default minimum of 0.5 s, so a single shot's flame can stop sooner.
    trail._trailMinSeconds = 0.3f;
}

}  // namespace

// The line the muzzle draws while the pellets fly, faded out after the shot.
void MakeFragmentTrail(engine::GameObject& object) {
    // This maker sits outside the unnamed namespaces, so other source files can link to it, while
    // the table below uses it as well.
    auto& line = object.AddComponent<engine::TrailRenderer>();
    line.time = 0.2f;
    line.startWidth = 0.16f;
    line.endWidth = 0.0f;
    line.minVertexDistance = 0.05f;
    line.startColor = PelletColor;
    // The tail keeps the pellet colour and drops only its opacity to zero, so the line fades out
    // without shifting in hue.
    line.endColor = {PelletColor.r, PelletColor.g, PelletColor.b, 0.0f};
    line.SetSortingOrder(TrailSortingOrder);
    line.SetEnabled(false);
    Glow(object, PelletColor);
    object.AddComponent<FragmentTrail>()._trailRenderer = &line;
}

namespace {

// A spray of small darts along the barrel while the weapon fires.
void MakeGenerator(engine::GameObject& object) {
    auto& darts = object.AddComponent<engine::ParticleSystem>();
    darts.playOnAwake = false;
    // Shares the flame's material, so a change to that material alters both effects.
    darts.SetSharedMaterial(Looks().flame);
    effects::ApplyLook(darts, {.lifetimeMin = 0.2f,
                               .lifetimeMax = 0.35f,
                               .speedMin = 11.0f,
                               .speedMax = 15.0f,
                               .sizeMin = 0.08f,
                               .sizeMax = 0.16f,
                               .first = DartColor,
                               .second = DartGlow,
                               .loop = true,
                               .rate = 70.0f,
                               .arcDegrees = 10.0f,
                               .radius = 0.03f,
                               .maxParticles = 48,
                               .alpha = {{1.0f, 0.0f}, {0.7f, 0.6f}, {0.0f, 1.0f}},
                               .sortingOrder = TrailSortingOrder});
    object.AddComponent<GeneratorTrail>()._particleSystem = &darts;
}

void MakeMuzzleLightning(engine::GameObject& object) {
    engine::GameObject& ribbonObject = engine::GameObject::Create("Ribbon");
    ribbonObject.GetTransform().SetParent(&object.GetTransform(), false);
    // The ribbon draws through these (it would add them itself).
    ribbonObject.AddComponent<engine::MeshFilter>();
    // An order of 141 draws the bolt just over the other trails at 140, still below the one-shot
    // effects.
    ribbonObject.AddComponent<engine::MeshRenderer>().SetSortingOrder(TrailSortingOrder + 1);
    auto& ribbon = ribbonObject.AddComponent<BezierRibbon>();
    ribbon.width = 0.14f;
    ribbon.uScale = 0.1f;
    ribbon.profile = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.45f);
    // The glow goes on the child because the mesh renderer is there; the object itself holds only
    // the bolt that drives the ribbon.
    Glow(ribbonObject, BoltColor);
    auto& bolt = object.AddComponent<LightningBolt>();
    bolt.ribbon = &ribbon;
    bolt.rangeFade = 3.0f;
    bolt.movementRangeMin = 0.6f;
}

using Maker = void (*)(engine::GameObject&);

// The name is a view that owns no text, so it must refer to a constant that lives as long as the
// program. A plain function pointer lets the whole table be constexpr.
struct Recipe {
    std::string_view name;
    Maker make;
};

// Both functions below read this table, so one new row both lists and registers an effect. Names
// must differ, as prefabs are registered by name.
constexpr Recipe Recipes[] = {
    {TracerTrailTemplate, &MakeTracer},       {LightningTrailTemplate, &MakeBeam},
    {FlameTrailTemplate, &MakeFlame},         {FragmentTrailTemplate, &MakeFragmentTrail},
    {GeneratorTrailTemplate, &MakeGenerator}, {MuzzleLightningTemplate, &MakeMuzzleLightning},
};

}  // namespace

std::vector<std::string_view> WeaponEffectTemplateNames() {
    std::vector<std::string_view> names;
    for (const Recipe& recipe : Recipes) names.push_back(recipe.name);
    return names;
}

void RegisterWeaponEffectTemplates() {
    for (const Recipe& recipe : Recipes) {
        const std::string name(recipe.name);
        // The prefab receives the maker, not a finished object, so the shared looks wait for the
        // first maker that asks for them.
        engine::Resources::RegisterPrefab(name, engine::Prefab(name, recipe.make));
    }
}

}  // namespace skyrend::presentation
