/*
 * Readies pooled seekers for use and builds two seeker prefabs wholly in code. Each template
 * function keeps one static prefab whose callback passes a constant look to BuildSeeker.
 * BuildSeeker paints the sprite, adds a trail on a child object and hands both renderers and the
 * trail to a PlayerSeeker. Create depends on that wiring when it clears the trail and switches the
 * renderers on.
 */
#include "effects/PlayerSeeker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "effects/RibbonTrail.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"

namespace skyrend::effects {

// Clearing the trail keeps a reused seeker from showing the ribbon of its previous use. A missing
// trail is logged, but the seeker is still made visible.
void PlayerSeeker::Create() {
    MonoPoolable::Create();
    if (_trail != nullptr && engine::IsAlive(_trail)) {
        _trail->Clear();
    } else {
        LogError("PlayerSeeker {0} doesn't have a Trail set!", GetGameObject().GetName());
    }
    SetRenderersEnabled(true);
}

// A null entry is logged and skipped, so the remaining renderers are still switched.
void PlayerSeeker::SetRenderersEnabled(bool newEnabled) {
    for (const engine::ObjectRef<engine::Renderer>& ref : _renderers) {
        engine::Renderer* renderer = ref.Get();
        if (renderer == nullptr) {
            LogError("PlayerSeeker {0} contains a null renderer!", GetGameObject().GetName());
            continue;
        }
        renderer->SetEnabled(newEnabled);
    }
}

namespace {

// Above the pilots and the match's effects, below the world-space widgets.
constexpr int SeekerSortingOrder = 160;
// Sets only the sharpness of the painted sprite; its size in the world comes from the look.
constexpr int SeekerPixels = 32;

struct SeekerLook {
    const char* Name;
    PlayerSeekerType Type;
    float DelayBeforeSeeking;
    float Size;  // world units across
    engine::Color Fill, Rim, Trail;
    // Inside the shape at (x, y) in -1..1: 0 outside, 1 inside, above 1 on the rim.
    float (*Shape)(float x, float y);
};

// The rim is the outer band from 0.72 to 1. The point (0.3, 0.4) lies at 0.5 and is fill, while
// (0.6, 0.6) lies at about 0.85 and is rim.
float Disc(float x, float y) {
    const float d = std::sqrt(x * x + y * y);
    return d > 1.0f ? 0.0f : (d > 0.72f ? 2.0f : 1.0f);
}

float Diamond(float x, float y) {
    const float d = std::abs(x) + std::abs(y);
    return d > 1.0f ? 0.0f : (d > 0.7f ? 2.0f : 1.0f);
}

std::shared_ptr<engine::Sprite> SeekerSprite(const SeekerLook& look) {
    auto texture = std::make_shared<engine::Texture2D>(SeekerPixels, SeekerPixels);
    for (int y = 0; y < SeekerPixels; ++y) {
        for (int x = 0; x < SeekerPixels; ++x) {
            // Samples pixel centres, which keeps the shape symmetric: column 0 maps to -0.96875
            // and column 31 to 0.96875.
            const float u = (static_cast<float>(x) + 0.5f) / (SeekerPixels * 0.5f) - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / (SeekerPixels * 0.5f) - 1.0f;
            const float inside = look.Shape(u, v);
            if (inside > 0.0f) texture->SetPixel(x, y, inside > 1.0f ? look.Rim : look.Fill);
        }
    }
    texture->SetFilterMode(engine::FilterMode::Bilinear);
    texture->Apply();
    const auto pixels = static_cast<float>(SeekerPixels);
    // Pixels per unit are derived from the wanted size: 32 / 0.45 is about 71.1, which makes the
    // sprite 0.45 units across. The pivot is its centre.
    return engine::Sprite::Create(texture, {0.0f, 0.0f, pixels, pixels}, {0.5f, 0.5f}, pixels / look.Size);
}

void BuildSeeker(engine::GameObject& root, const SeekerLook& look) {
    auto& body = root.AddComponent<engine::SpriteRenderer>();
    body.SetSharedMaterial(std::make_shared<engine::Material>("Sprites/Default"));
    body.SetSprite(SeekerSprite(look));
    // One above the trail's order, so the body is drawn over its own ribbon.
    body.SetSortingOrder(SeekerSortingOrder + 1);

    engine::GameObject& trailObject = engine::GameObject::Create("Trail");
    trailObject.GetTransform().SetParent(&root.GetTransform(), false);
    auto& filter = trailObject.AddComponent<engine::MeshFilter>();
    auto& trailRenderer = trailObject.AddComponent<engine::MeshRenderer>();
    trailRenderer.SetSharedMaterial(std::make_shared<engine::Material>("Sprites/Default"));
    trailRenderer.SetSortingOrder(SeekerSortingOrder);
    auto& trail = trailObject.AddComponent<presentation::RibbonTrail>();
    trail.trailFilter = &filter;
    trail.segementSpan = 0.25f;
    trail.lifespan = 0.35f;
    trail.driftSpeeed = 0.2f;
    // The ribbon starts narrower than the body, 0.27 for a size of 0.45, and tapers to nothing.
    trail.startWidth = look.Size * 0.6f;
    trail.endWidth = 0.0f;
    trail.maxSegments = 40;
    trail.teamColor = look.Trail;

    auto& seeker = root.AddComponent<PlayerSeeker>();
    // Both renderers must be listed, since SetRenderersEnabled reaches only what is in this list.
    seeker._renderers = {&body, &trailRenderer};
    seeker._trail = &trail;
    seeker._delayBeforeSeeking = look.DelayBeforeSeeking;
    seeker._playerSeekerType = look.Type;
}

constexpr SeekerLook XPCoinLook{"XPCoin",
                                PlayerSeekerType::XPCoin,
                                0.2f,
                                0.45f,
                                {1.0f, 0.84f, 0.2f, 1.0f},
                                {0.85f, 0.55f, 0.08f, 1.0f},
                                {1.0f, 0.9f, 0.35f, 0.8f},
                                &Disc};
// Compared with the coin, this look has twice the delay, 0.4 against 0.2, and is larger, with a
// diamond outline.
constexpr SeekerLook BountyLook{
    "BountyIndicator",         PlayerSeekerType::BountyIndicator, 0.4f,    0.7f, {0.95f, 0.2f, 0.16f, 1.0f},
    {1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.35f, 0.2f, 0.8f},         &Diamond};

}  // namespace

// The prefab is made on the first call and shared by later ones, so the returned reference stays
// valid. The callback needs no capture because the look is a namespace constant.
const engine::Prefab& XPCoinTemplate() {
    static const engine::Prefab prefab(XPCoinLook.Name,
                                       [](engine::GameObject& root) { BuildSeeker(root, XPCoinLook); });
    return prefab;
}

const engine::Prefab& BountyIndicatorTemplate() {
    static const engine::Prefab prefab(BountyLook.Name,
                                       [](engine::GameObject& root) { BuildSeeker(root, BountyLook); });
    return prefab;
}

}  // namespace skyrend::effects
