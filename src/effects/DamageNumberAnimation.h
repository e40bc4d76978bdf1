#pragma once
// The flight of one floating damage number: it pops in at twice its size, shrinks to its own size over the
// first third, drifts from start to end on a cubic ease-in and fades out. The duration grows with the
// damage (0.5 s below 50, 0.75 s below 100, else 1 s). The number's owner (a pooled HUD object) runs the
// routine and is handed back to its pool by the last step.
//
// XPIcon flashes yellow for an arriving XP particle; a particle arriving during a flash restarts nothing.

#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Routine.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/ITween.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace skyrend::effects {

struct DamageNumberParts {
    static constexpr float StartScale = 2.0f;
    static constexpr float EndScale = 1.0f;
    static constexpr int LowDamage = 50;
    static constexpr int MidDamage = 100;
    static constexpr float LowTweenTime = 0.5f;
    static constexpr float MidTweenTime = 0.75f;
    static constexpr float MaxTweenTime = 1.0f;

    engine::Transform* Number = nullptr;
    engine::ui::Text* Label = nullptr;
    zarvo::ITween<engine::Vector2>* Tweener = nullptr;
    // The scale applied on the next frame; the show operation sets (2, 2, 1) before the routine starts.
    engine::Vector3 Scale{StartScale, StartScale, 1.0f};
    float TweenTime = 0.0f;
    engine::Color CachedColor{};
    // Returns the number to its pool.
    std::function<void()> Release;

    static float TweenTimeFor(int damage);
};

// One step per rendered frame; `parts` must outlive the routine.
engine::Routine DamageTakenRoutine(DamageNumberParts& parts, engine::Vector2 start, engine::Vector2 end,
                                   int damage, engine::Color color);

class XPIcon : public zarvo::ZarvoBehaviour {
public:
    static constexpr float AnimationDuration = 0.1f;

    engine::ObjectRef<engine::ui::Image> _image;

    void PlayAnimation();
    bool Playing() const { return _playAnimation; }

protected:
    void Start() override;
    void Update() override;

private:
    bool _playAnimation = false;
    float _elapsedTime = 0.0f;
    engine::Color _startColor = engine::Color::White();
    engine::Color _endColor{1.0f, 0.96f, 0.16f, 1.0f};
};

}  // namespace skyrend::effects
