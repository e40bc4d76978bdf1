/*
 * Plays a dust puff made of a left and a right cloud, and builds the template such puffs come
 * from. ShowEffect switches on the sides its type asks for and starts the clock; Update counts to
 * the clip's length, stops both animators and raises the completion handler. Start takes that
 * length from the right animator's first clip, and it serves both sides. The template draws its
 * clouds with one generated sprite, shared by them all.
 */
#include "effects/DustParticle.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/animation/AnimatorController.h"

namespace skyrend::presentation {

// Without a controller or a clip on the right side, _clipLength keeps the value it had.
void DustParticle::Start() {
    if (RightAnimator == nullptr || !RightAnimator->Controller() ||
        RightAnimator->Controller()->clips.empty())
        return;
    engine::AnimationClip& clip = RightAnimator->Controller()->clips.front();
    _clipLength = clip.length;
    // The controller is shared by every puff made from one template: its end event is added once.
    const bool present =
        std::any_of(clip.Events().begin(), clip.Events().end(), [&](const engine::AnimationEvent& e) {
            return e.functionName == ToggleSpriteEvent && e.time == clip.length;
        });
    if (!present) {
        engine::AnimationEvent event;
        event.time = clip.length;
        event.functionName = std::string(ToggleSpriteEvent);
        event.intParameter = 10;
        clip.AddEvent(std::move(event));
    }
}

void DustParticle::ShowEffect(ParticleEffectType type) {
    if (LeftRenderer == nullptr || RightRenderer == nullptr || LeftAnimator == nullptr ||
        RightAnimator == nullptr) {
        return;
    }
    // The clock starts before the sides are checked, so a type that shows neither side still
    // finishes and raises the completion handler.
    _played = true;
    _finished = false;
    const bool left = type == ParticleEffectType::Left || type == ParticleEffectType::Air;
    const bool right = type == ParticleEffectType::Right || type == ParticleEffectType::Air;
    if (!left && !right) return;
    // Both sides are set each time, so one left on by an earlier effect goes off when the new type
    // doesn't use it. An animator is enabled before it is told to play.
    LeftRenderer->SetEnabled(left);
    LeftAnimator->SetEnabled(left);
    RightRenderer->SetEnabled(right);
    RightAnimator->SetEnabled(right);
    if (left) LeftAnimator->Play(StateName);
    if (right) RightAnimator->Play(StateName);
}

// The clouds are scaled, not the root, so in a puff from the template the distance between their
// centres stays the same.
void DustParticle::SetScale(float x, float y) {
    if (LeftRenderer != nullptr) LeftRenderer->GetTransform().SetLocalScale({x, y, 0.0f});
    if (RightRenderer != nullptr) RightRenderer->GetTransform().SetLocalScale({x, y, 0.0f});
}

// The end comes from this clock, not from the clip's event, and only once the time has passed the
// length, not on reaching it.
void DustParticle::Update() {
    if (!_played) return;
    _animationTimer += engine::Time::DeltaTime();
    if (_animationTimer <= _clipLength) return;
    // The state is reset before the handler is raised, so a listener may start the puff again from
    // inside it.
    _animationTimer = 0.0f;
    _played = false;
    _finished = true;
    if (LeftAnimator != nullptr) LeftAnimator->Stop();
    if (RightAnimator != nullptr) RightAnimator->Stop();
    OnAnimationCompleteHandler.Raise(this);
}

namespace {

constexpr int PuffPixels = 32;
constexpr float PuffSize = 0.6f;  // world units across
constexpr int PuffSortingOrder = 40;

// The texture is painted on the first call, and the static keeps it for the rest of the program.
std::shared_ptr<engine::Sprite> PuffSprite() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        auto texture = std::make_shared<engine::Texture2D>(PuffPixels, PuffPixels);
        for (int y = 0; y < PuffPixels; ++y) {
            for (int x = 0; x < PuffPixels; ++x) {
                // Pixel centres map to -1..1 across the texture: column 0 gives -0.96875 and
                // column 31 gives 0.96875.
                const float u = (static_cast<float>(x) + 0.5f) / (PuffPixels * 0.5f) - 1.0f;
                const float v = (static_cast<float>(y) + 0.5f) / (PuffPixels * 0.5f) - 1.0f;
                const float d = std::sqrt(u * u + v * v);
                // Opacity falls in a straight line from 0.8 at the centre to 0 at the rim, so
                // halfway out it is 0.4. The corners lie beyond the rim and stay clear.
                const float alpha = d >= 1.0f ? 0.0f : (1.0f - d) * 0.8f;
                texture->SetPixel(x, y, engine::Color{0.78f, 0.74f, 0.68f, alpha});
            }
        }
        texture->SetFilterMode(engine::FilterMode::Bilinear);
        texture->Apply();
        const auto pixels = static_cast<float>(PuffPixels);
        // The last argument is pixels per world unit: 32 / 0.6 is about 53.3, which makes the
        // sprite 0.6 units across.
        return engine::Sprite::Create(texture, {0.0f, 0.0f, pixels, pixels}, {0.5f, 0.5f}, pixels / PuffSize);
    }();
    return sprite;
}

// One side's cloud, off until the puff plays it.
std::pair<engine::SpriteRenderer*, engine::Animator*> Side(engine::GameObject& root, const char* name,
                                                           float x) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&root.GetTransform(), false);
    // The position is set after parenting, so x is an offset from the root.
    object.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>("Sprites/Default"));
    renderer.SetSprite(PuffSprite());
    renderer.SetSortingOrder(PuffSortingOrder);
    renderer.SetEnabled(false);
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetEnabled(false);
    return {&renderer, &animator};
}

}  // namespace

// The sides sit at -0.3 and 0.3, half a cloud's size each way, so the two clouds meet at the root.
// The component gets all four pointers here, and ShowEffect does nothing if one is missing.
const engine::Prefab& DustParticleTemplate() {
    static const engine::Prefab prefab("DustParticle", [](engine::GameObject& root) {
        const auto [leftRenderer, leftAnimator] = Side(root, "Left", -PuffSize * 0.5f);
        const auto [rightRenderer, rightAnimator] = Side(root, "Right", PuffSize * 0.5f);
        auto& puff = root.AddComponent<DustParticle>();
        puff.LeftRenderer = leftRenderer;
        puff.LeftAnimator = leftAnimator;
        puff.RightRenderer = rightRenderer;
        puff.RightAnimator = rightAnimator;
    });
    return prefab;
}

}  // namespace skyrend::presentation
