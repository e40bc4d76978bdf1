#pragma once
// A curve of keyframes evaluated by cubic Hermite interpolation between neighbouring keys,
// using each key's out-tangent and the next key's in-tangent (value units per second). Before
// the first key and after the last the curve holds the end values. Evaluate never allocates.

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    // Time of the last key (0 without keys).
    float Duration() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float value);

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
