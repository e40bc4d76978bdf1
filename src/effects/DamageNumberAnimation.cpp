/*
 * Animates two small HUD effects frame by frame. DamageTakenRoutine is a coroutine that lets the
 * tweener move the number while its own timer drives scale and opacity, then releases the number.
 * XPIcon keeps its image's resting colour from Start, and PlayAnimation arms a short colour flash
 * that Update carries out and ends.
 */
#include "effects/DamageNumberAnimation.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace skyrend::effects {

// The limits belong to the longer step: 49 takes the low time, 50 the middle one and 100 the
// longest.
float DamageNumberParts::TweenTimeFor(int damage) {
    if (damage < LowDamage) return LowTweenTime;
    if (damage < MidDamage) return MidTweenTime;
    return MaxTweenTime;
}

engine::Routine DamageTakenRoutine(DamageNumberParts& parts, engine::Vector2 start, engine::Vector2 end,
                                   int damage, engine::Color color) {
    if (parts.Tweener == nullptr || parts.Label == nullptr || parts.Number == nullptr) co_return;
    parts.Label->SetEnabled(true);
    parts.Label->SetText(std::to_string(damage));
    parts.TweenTime = DamageNumberParts::TweenTimeFor(damage);
    parts.Tweener->Start(start, end, zarvo::EasingTypes::CubicIn, parts.TweenTime);
    float timer = 0.0f;
    // The tweener's state decides when the flight ends. It advances after its value is read, so
    // the first frame shows the start position.
    while (parts.Tweener->State() == zarvo::TweenState::Running) {
        const float a = timer / parts.TweenTime;
        const engine::Vector2 at = parts.Tweener->Value();
        parts.Number->SetPosition({at.x, at.y, 0.0f});
        // The scale set here shows on the next frame.
        parts.Number->SetLocalScale(parts.Scale);
        // A fifth of the way through, the scale is 2 - 0.6 = 1.4 and the opacity 0.8; from a third
        // onward the scale stays at 1.
        const float s = std::max(DamageNumberParts::EndScale, DamageNumberParts::StartScale - 3.0f * a);
        parts.Scale = {s, s, parts.Scale.z};
        parts.CachedColor = {color.r, color.g, color.b, 1.0f - a};
        parts.Label->color = parts.CachedColor;
        timer += engine::Time::DeltaTime();
        parts.Tweener->Update(false);
        co_yield engine::WaitForNextFrame{};
    }
    // The loop can end before the timer reaches the full time, so the opacity is forced to zero.
    // The label is used again after Release, which must therefore leave `parts` and the label
    // alive.
    parts.Label->color.a = 0.0f;
    if (parts.Release) parts.Release();
    parts.Label->SetEnabled(false);
}

void XPIcon::Start() {
    if (engine::ui::Image* image = _image.Get()) _startColor = image->color;
}

void XPIcon::PlayAnimation() {
    if (_playAnimation) return;
    _playAnimation = true;
    _elapsedTime = 0.0f;
    if (engine::ui::Image* image = _image.Get()) image->color = _startColor;
}

void XPIcon::Update() {
    if (!_playAnimation) return;
    engine::ui::Image* image = _image.Get();
    if (_elapsedTime < AnimationDuration) {
        if (image != nullptr)
            image->color = engine::Color::Lerp(_startColor, _endColor, _elapsedTime / AnimationDuration);
        _elapsedTime += 1.5f * engine::Time::DeltaTime();
        return;
    }
    _playAnimation = false;
    _elapsedTime = 0.0f;
    if (image != nullptr) image->color = _startColor;
}

}  // namespace skyrend::effects
