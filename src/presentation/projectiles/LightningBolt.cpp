#include "presentation/projectiles/LightningBolt.h"

#include <algorithm>

#include "engine/Time.h"
#include "presentation/projectiles/BezierRibbon.h"

namespace skyrend::presentation {

using engine::Vector3;

float LightningBolt::Jitter(float limit) {
    if (!(limit > 0.0f)) return 0.0f;
    return std::uniform_real_distribution<float>(-limit, limit)(_rand);
}

void LightningBolt::Display(Vector3 start, Vector3 end, engine::Color colour, float range) {
    if (ribbon == nullptr) return;
    const Vector3 span = end - start;
    _point1 = start;
    _point2 = start + span * 0.33f;
    _point3 = start + span * 0.66f;
    _point4 = end;
    const float length = span.Magnitude();
    // A weapon without range jitters fully rather than dividing by zero.
    const float reach = range > 0.0f ? std::clamp(length / range, 0.0f, 1.0f) : 1.0f;
    const float j = reach * movementRangeMin;
    _point2Offset = _point2 + Vector3{Jitter(j), Jitter(j), 0.0f};
    _point3Offset = _point3 + Vector3{Jitter(j), Jitter(j), 0.0f};
    _pulseStartTime = engine::Time::ScaledTime();
    // Segments are counted in float first: a tiny spread must not overflow the integer. The ribbon
    // clamps the count to what its storage holds.
    const float wanted =
        segmentSpread > 0.0f ? length / segmentSpread : static_cast<float>(BezierRibbon::MaxSegments);
    const int count = static_cast<int>(std::min(wanted, static_cast<float>(BezierRibbon::MaxSegments)));
    ribbon->Init(std::max(2, count));
    ribbon->SetTintColor(colour);
    ribbon->Draw(_point1, _point2Offset, _point3Offset, _point4, range, range + rangeFade, 1.0f,
                 _pulseStartTime, 1.0f);
    ribbon->FadeAlpha(pulseDuration, 1.0f, 0.5f);
}

}  // namespace skyrend::presentation
