/*
 * Supplies the type-specific half of each tweener: working out the current value, and rendering a
 * value as text. TweenValue returns nothing; it reads the time, ends and duration kept in the base
 * and leaves its result in _value. Vectors and colours call ComputeValue once per component with
 * the same time and duration, so their components start and finish together.
 */
#include "foundation/util/Tweeners.h"

#include <cstdio>
#include <initializer_list>

#include "foundation/util/MathUtility.h"

namespace zarvo {

namespace {

// Two decimals per component, separated by commas: 1 and 2.5 give "(1.00, 2.50)".
std::string Components(std::initializer_list<float> values) {
    std::string text = "(";
    char buffer[32];
    bool first = true;
    for (float v : values) {
        // The size argument cuts an overlong number to 31 characters, so a huge float shortens the
        // text instead of overrunning the buffer.
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
        text += first ? "" : ", ";
        text += buffer;
        first = false;
    }
    return text + ")";
}

}  // namespace

void FloatTweener::TweenValue() {
    _value = ComputeValue(_currentTime, _from, _to, _duration);
}
std::string FloatTweener::ValueText(const float& value) const {
    return ToLogText(value);
}

void IntTweener::TweenValue() {
    // The whole-number ends are widened to float and only the eased result is cut, so the curve
    // itself is not stepped.
    const float eased =
        ComputeValue(_currentTime, static_cast<float>(_from), static_cast<float>(_to), _duration);
    _value = MathUtility::TruncateToInt(eased);
}
std::string IntTweener::ValueText(const std::int32_t& value) const {
    return ToLogText(value);
}

void Vector2Tweener::TweenValue() {
    _value = engine::Vector2{ComputeValue(_currentTime, _from.x, _to.x, _duration),
                             ComputeValue(_currentTime, _from.y, _to.y, _duration)};
}
std::string Vector2Tweener::ValueText(const engine::Vector2& value) const {
    return Components({value.x, value.y});
}

void Vector3Tweener::TweenValue() {
    _value = engine::Vector3{ComputeValue(_currentTime, _from.x, _to.x, _duration),
                             ComputeValue(_currentTime, _from.y, _to.y, _duration),
                             ComputeValue(_currentTime, _from.z, _to.z, _duration)};
}
std::string Vector3Tweener::ValueText(const engine::Vector3& value) const {
    return Components({value.x, value.y, value.z});
}

void ColorTweener::TweenValue() {
    _value = engine::Color{ComputeValue(_currentTime, _from.r, _to.r, _duration),
                           ComputeValue(_currentTime, _from.g, _to.g, _duration),
                           ComputeValue(_currentTime, _from.b, _to.b, _duration),
                           ComputeValue(_currentTime, _from.a, _to.a, _duration)};
}
std::string ColorTweener::ValueText(const engine::Color& value) const {
    return "RGBA" + Components({value.r, value.g, value.b, value.a});
}

}  // namespace zarvo
