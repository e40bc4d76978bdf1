/*
 * Connects sliders to a numeric label and to a timed animation. In DescriptiveSlider, moves by the
 * user and calls to SetValue both end in OnValueChanged, which writes the label and then tells the
 * listeners. TweeningSlider keeps its running animation in an optional: TweenSlider fills it,
 * Update advances it and empties it at the end, and OnDisable drops it.
 */
#include "ui/widgets/Sliders.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/LUTUtility.h"

namespace skyrend::ui {

void DescriptiveSlider::Awake() {
    ZarvoBehaviour::Awake();
    const std::string name = GetGameObject().GetName();
    if (Slider != nullptr) {
        _changedToken = Slider->onValueChanged.Add([this](float value) { OnValueChanged(value); });
        _releasedToken = Slider->onPointerUp.Add([this](float) { SliderReleased.Invoke(); });
    } else {
        LogError("_slider is not set in the inspector! GameObject: " + name);
    }
    if (ValueText == nullptr) LogError("_valueText is not set in the inspector! GameObject: " + name);
}

void DescriptiveSlider::OnDestroy() {
    if (Slider != nullptr) {
        Slider->onValueChanged.Remove(_changedToken);
        Slider->onPointerUp.Remove(_releasedToken);
    }
    ZarvoBehaviour::OnDestroy();
}

float DescriptiveSlider::Value() const {
    return Slider != nullptr ? Slider->value() : 0.0f;
}

void DescriptiveSlider::SetValue(float value) {
    if (Slider != nullptr) Slider->SetValue(value);
    // Called directly so that the label is written even when the slider's value stays, as when 0
    // is set on a slider already at 0.
    OnValueChanged(value);
}

void DescriptiveSlider::SetMinMax(int min, float max) {
    if (Slider == nullptr) return;
    Slider->minValue = static_cast<float>(min);
    Slider->maxValue = max;
}

void DescriptiveSlider::OnValueChanged(float value) {
    if (ValueText != nullptr) {
        // Truncated towards zero: 3.9 shows 3. A value of 0.5 shows 0 but at full opacity, since
        // only values of zero or less are dimmed.
        ValueText->SetText(zarvo::LUTUtility::GetIntStringFromLUT(static_cast<int>(std::trunc(value))));
        ValueText->color.a = value <= 0.0f ? 0.5f : 1.0f;
    }
    ValueChanged.Invoke(value);
}

void TweeningSlider::Populate(float to, float time, bool tweenUpOnEnable) {
    // A running animation reads these on its next Update, so it carries on with the new target and
    // time without restarting.
    _to = to;
    _time = time;
    _tweenUpOnEnable = tweenUpOnEnable;
    if (tweenUpOnEnable) TweenSlider(true);
}

void TweeningSlider::TweenSlider(bool up) {
    if (!IsActiveAndEnabled() || _tween) return;
    _tween = Tween{.Up = up, .Timer = 0.0f};
}

void TweeningSlider::OnEnable() {
    if (_tweenUpOnEnable) TweenSlider(true);
}

void TweeningSlider::OnDisable() {
    _tween.reset();
}

void TweeningSlider::Update() {
    if (!_tween) return;
    // Tested before the timer advances, so Tweening() stays true for the frame that shows the
    // final value. A time of zero also ends here, before the division below.
    if (_tween->Timer >= _time) {
        _tween.reset();
        return;
    }
    _tween->Timer += engine::Time::DeltaTime();
    const float f = std::clamp(_tween->Timer / _time, 0.0f, 1.0f);
    // With a target of 10 and a time of 2, a timer of 0.5 gives f = 0.25: 2.5 on the way up, 7.5
    // on the way down.
    if (Slider != nullptr) Slider->SetValue(_tween->Up ? _to * f : _to * (1.0f - f));
}

}  // namespace skyrend::ui
