#pragma once
// The animation-event components of the reward and end-of-round animations. Each does one thing: turns a
// value the animation drives (0 to 1) into a label, a slider, a scale or a position every frame, or runs an
// operation that a clip's event calls by name. The event names go through one table per component
// (AnimationEventTable): ListenTo subscribes a component to an animator's events by those names, so a clip
// that calls "SequenceOver" or "SetTrigger" reaches the operation of that name and nothing else.
//
// The menus' layouts carry no animator controllers of their own: screens drive their looks through
// UiAnimator, answered in content by TriggerAnimator (a trigger shows the nodes listed under its name, a bool
// is kept for whoever reads it). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
class Renderer;
class Sprite;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

// A sound by its role; empty: silent.
using AnimationSound = std::function<void()>;

// Triggers and bools by name, the animator parameters a screen sets.
class UiAnimator {
public:
    virtual ~UiAnimator() = default;
    virtual void SetTrigger(std::string_view name) = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
};

// The content's animator: a trigger shows the nodes listed under its name (and hides those listed under
// "-" followed by it); bools are kept. Every trigger set is counted.
class TriggerAnimator final : public zarvo::ZarvoBehaviour, public UiAnimator {
public:
    std::map<std::string, std::vector<engine::GameObject*>, std::less<>> Shows;
    std::map<std::string, std::vector<engine::GameObject*>, std::less<>> Hides;

    void SetTrigger(std::string_view name) override;
    void SetBool(std::string_view name, bool value) override;
    bool GetBool(std::string_view name) const;
    int Triggered(std::string_view name) const;
    const std::vector<std::string>& Trail() const { return _trail; }

private:
    std::map<std::string, bool, std::less<>> _bools;
    std::vector<std::string> _trail;
};

// The event operations of a component type by their names.
template <class T>
struct AnimationEventTable {
    using Operation = void (T::*)(const engine::AnimationEvent&);
    std::vector<std::pair<const char*, Operation>> Operations;
};

// Subscribes `component` to `animator`'s events named in `table`; the returned tokens go back through
// StopListening. A component destroyed first finds its handlers inert.
template <class T>
std::vector<std::pair<engine::Animator*, int>> ListenTo(engine::Animator& animator, T& component,
                                                        const AnimationEventTable<T>& table) {
    std::vector<std::pair<engine::Animator*, int>> tokens;
    const engine::ObjectRef<T> self(&component);
    for (const auto& [name, operation] : table.Operations) {
        const auto op = operation;
        tokens.emplace_back(&animator,
                            animator.AddEventHandler(name, [self, op](const engine::AnimationEvent& e) {
                                if (T* held = self.Get()) (held->*op)(e);
                            }));
    }
    return tokens;
}

// One XP bar filled by the animation from a start XP to an end XP, crossing at most one level-up.
class AE_AnimateSlider final : public zarvo::ZarvoBehaviour {
public:
    using XPToCompleteLevelHandler = std::function<std::int32_t(std::int32_t level)>;

    struct XPData {
        std::int32_t Level = 0;
        std::int32_t LevelDisplayXP = 0;
        std::int32_t StartDisplayXP = 0;
        std::int32_t EndDisplayXP = 0;
        bool IsMax = false;
        std::string ToString() const;
    };

    // Designer-set; any reference may be unset.
    float value = 0.0f;
    std::string _levelPrefix;
    AnimationSound _tickAudio;
    engine::ui::Slider* _baseXPSlider = nullptr;
    engine::ui::Slider* _xpSlider = nullptr;
    engine::ui::Text* _levelText = nullptr;
    engine::ui::Text* _xpText = nullptr;
    UiAnimator* _animator = nullptr;
    // Injected.
    std::shared_ptr<const zarvo::ILocalization> Localization;
    bool HasAudioService = true;

    void Populate(std::string levelUpParam, std::int32_t startLevel, std::int32_t endLevel,
                  std::int32_t totalStartXP, std::int32_t totalEndXP, XPToCompleteLevelHandler getXPRequired);
    void SetRankNumber(std::int32_t rank);
    bool LeveledUp() const { return _hasTriggeredLevelUp; }
    // One frame's drawing (Update calls it).
    void Tick();

    const XPData& Phase1() const { return _phase1; }
    const XPData& Phase2() const { return _phase2; }
    float SecondPhaseT() const { return _secondPhaseT; }

protected:
    void Awake() override;
    void Update() override { Tick(); }

private:
    XPData CalculatePhase(std::int32_t level, std::int32_t totalStartXP, std::int32_t totalEndXP, bool start,
                          const XPToCompleteLevelHandler& getXPRequired) const;
    std::string LevelLabel(std::int32_t level) const;
    std::string Translate(std::string_view term, const std::vector<std::string>& parameters = {}) const;

    bool _showPrefix = false;
    bool _isTwoPhase = false;
    float _secondPhaseT = 0.0f;
    XPData _phase1;
    XPData _phase2;
    std::string _levelUpParam;
    bool _hasTriggeredLevelUp = false;
    float _previousValue = -2147483648.0f;
    float _previousNumerator = -1.0f;
};

// A number counted from startValue to endValue as the animation moves `value`.
class AE_AnimateNumber final : public zarvo::ZarvoBehaviour {
public:
    std::int32_t startValue = 0;
    std::int32_t endValue = 0;
    std::string prefix;
    float value = 0.0f;
    engine::ui::Text* text = nullptr;
    AnimationSound _tickAudio;

protected:
    void Awake() override { _oldValue = value; }
    void Update() override;

private:
    float _oldValue = 0.0f;
};

// Places animators' triggers and bools in slots by the event's integer.
class AE_PlayAnimation final : public zarvo::ZarvoBehaviour {
public:
    static const AnimationEventTable<AE_PlayAnimation>& Events();
    std::vector<UiAnimator*> _animator;

    void SetTrigger(const engine::AnimationEvent& event);
    void SetBool(const engine::AnimationEvent& event);
    void ClearTrigger(const engine::AnimationEvent& event);
};

// Raises SequenceDone in the frame after a "SequenceOver" event, once however many arrived.
class AE_SequenceDone final : public zarvo::ZarvoBehaviour {
public:
    static const AnimationEventTable<AE_SequenceDone>& Events();
    bool sequenceOver = false;
    std::vector<std::function<void()>> SequenceDone;

    void SequenceOver(const engine::AnimationEvent& event);

protected:
    void Update() override;
};

// Switches an image to its level-up sprite once per start, when the animation sets `swap`.
class AE_SwitchIcon final : public zarvo::ZarvoBehaviour {
public:
    std::shared_ptr<engine::Sprite> originalSprite;
    std::shared_ptr<engine::Sprite> levelUpSprite;
    engine::ui::Image* image = nullptr;
    bool swap = false;

protected:
    void Start() override;
    void Update() override;

private:
    bool _switched = false;
};

// Scale and rotation between two ends at `lerpValue`.
class AE_ScaleObject final : public zarvo::ZarvoBehaviour {
public:
    engine::Vector3 _startScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _endScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _startRotation{};
    engine::Vector3 _endRotation{};
    float lerpValue = 0.0f;

protected:
    void Update() override;
};

// A transform's local position between two ends at `value`.
class AE_LerpTransform final : public zarvo::ZarvoBehaviour {
public:
    engine::Transform* _transform = nullptr;
    engine::Vector3 _startPos{};
    engine::Vector3 _endPos{};
    float value = 0.0f;

protected:
    void Start() override;
    void Update() override;
};

// Centres a picture on its anchor ("CenterWeapon") and puts it back ("WeaponPositionReset").
class AE_WeaponCenter final : public zarvo::ZarvoBehaviour {
public:
    static const AnimationEventTable<AE_WeaponCenter>& Events();
    engine::Transform* _anchor = nullptr;
    engine::Transform* _blueprint = nullptr;

    void CenterWeapon(const engine::AnimationEvent& event);
    void WeaponPositionReset(const engine::AnimationEvent& event);
};

// "Disable" deactivates its own object.
class AE_DisableSelf final : public zarvo::ZarvoBehaviour {
public:
    static const AnimationEventTable<AE_DisableSelf>& Events();
    void Disable(const engine::AnimationEvent& event);
};

// One float property of a renderer between two ends at `value`, written into the renderer's own property
// block every frame, so the shared material stays as it is.
class AE_LerpMaterialProperty final : public zarvo::ZarvoBehaviour {
public:
    engine::Renderer* _renderer = nullptr;
    std::string _materialAttrubute;
    float _startValue = 0.0f;
    float _endValue = 0.0f;
    float value = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::MaterialPropertyBlock _materialPropertyBlock;
};

// Each time `_animator` enters the state `_state`, sets its float `_parameter` to a random variant: 1 to
// `_animCount` for a draw at or below `_threshold`, else 0. `Random` and `Pick` may be replaced.
class AE_PlayRandomAnimation final : public zarvo::ZarvoBehaviour {
public:
    engine::Animator* _animator = nullptr;
    std::string _state;
    std::string _parameter;
    std::int32_t _animCount = 1;
    float _threshold = 1.0f;
    std::function<float()> Random;
    std::function<std::int32_t(std::int32_t)> Pick;

    void OnStateEnter();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::ObjectRef<engine::Animator> _watched;
    int _token = 0;
};

// Picks a random animation variant when a state is entered: r ≤ threshold picks 1..count, else 0.
// `random` gives a uniform draw in 0..1, `pick` a whole number in 1..count.
float PickRandomAnimation(float threshold, std::int32_t animCount, const std::function<float()>& random,
                          const std::function<std::int32_t(std::int32_t)>& pick);

}  // namespace skyrend::ui
