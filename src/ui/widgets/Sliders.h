#pragma once
// DescriptiveSlider: a slider with a label that shows its value as a whole number (dimmed at zero or below),
// reporting value changes and the release of the pointer. TweeningSlider: animates a slider's value from 0
// up to a target (or from the target down to 0) over a time of scaled game time, for bars that fill each
// time they are shown.

#include <optional>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace skyrend::ui {

class DescriptiveSlider final : public zarvo::ZarvoBehaviour {
public:
    // Designer references; both required (logged when missing).
    engine::ui::Slider* Slider = nullptr;
    engine::ui::Text* ValueText = nullptr;

    engine::Event<float> ValueChanged;
    engine::Event<> SliderReleased;

    float Value() const;
    // Listeners hear the change twice when the value really changes (the slider's own event, then this),
    // once when it stays.
    void SetValue(float value);
    void SetMinMax(int min, float max);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnValueChanged(float value);

    engine::EventToken _changedToken = 0;
    engine::EventToken _releasedToken = 0;
};

class TweeningSlider final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Slider* Slider = nullptr;

    void Populate(float to, float time, bool tweenUpOnEnable);
    // Starts only while active and enabled and when no animation runs.
    void TweenSlider(bool up);
    bool Tweening() const { return _tween.has_value(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Tween {
        bool Up = true;
        float Timer = 0.0f;
    };

    float _to = 1.0f;
    float _time = 0.0f;
    bool _tweenUpOnEnable = false;
    std::optional<Tween> _tween;
};

}  // namespace skyrend::ui
