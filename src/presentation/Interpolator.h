#pragma once
// Two-frame render interpolation: a facade keeps the last two simulated frames of its entity and draws
// a blend of them in every rendered frame, exactly one simulation step behind the newest one. At the
// frame of an append the blend shows the previous frame; one step later it has reached the new one.
// Frames are stamped with the engine's unscaled clock, so pausing or slowing game time does not stop the
// glide. A value type held inside its facade.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <utility>

#include "engine/Time.h"

namespace skyrend::presentation {

// A frame type blends two of its values: 0 gives lhs, 1 gives rhs; t is always within 0..1.
template <class T>
concept Interpolatable = requires(const T& lhs, const T& rhs, float t) {
    { T::Lerp(lhs, rhs, t) } -> std::convertible_to<T>;
};

template <Interpolatable T>
class Interpolator {
public:
    // Seconds of the unscaled clock; a facade may read its own injected clock.
    using Clock = std::function<float()>;

    struct FrameData {
        T Data{};
        float Timestamp = 0.0f;
    };

    explicit Interpolator(float fixedTimestep, Clock clock = &engine::Time::UnscaledTime)
        : _fixedTimestep(fixedTimestep), _clock(std::move(clock)) {}

    // Both frames hold `data`: used at a discontinuity (the entity's first state).
    void Init(const T& data) {
        _fr0 = {data, _clock()};
        _fr1 = {data, _clock()};
    }

    // Once per simulation step: the newer frame becomes the older one.
    void AppendFrame(const T& data) {
        const float now = _clock();
        _fr0 = _fr1;
        _fr1 = {data, now};
    }

    // Two appends in one rendered frame share a timestamp: the factor is then -infinity (clamped to the
    // older frame) until a full step has passed, and NaN (the newer frame) at exactly one step.
    T Interpolate() const {
        const float t = (_clock() - _fixedTimestep - _fr0.Timestamp) / (_fr1.Timestamp - _fr0.Timestamp);
        if (std::isnan(t)) return _fr1.Data;
        return T::Lerp(_fr0.Data, _fr1.Data, std::clamp(t, 0.0f, 1.0f));
    }

    float FixedTimestep() const { return _fixedTimestep; }
    const FrameData& Older() const { return _fr0; }
    const FrameData& Newer() const { return _fr1; }

private:
    float _fixedTimestep;
    Clock _clock;
    FrameData _fr0;
    FrameData _fr1;
};

}  // namespace skyrend::presentation
