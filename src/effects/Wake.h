#pragma once
// The wake behind a jetting pilot: a Bezier ribbon through the object's position and three trailing points
// that follow it with lags, plus optional emitters (the plume turned along the wake). Emit(true) ramps the
// spacing up over `_startDuration`, Emit(false) ramps the alpha down over the same time and ends the run.
// While `alpha` (set by its driver, below 1 for a translucent pilot) is not 1 the emitters are stopped.

#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/MonoBehaviour.h"
#include "engine/ObjectRef.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine
namespace skyrend::presentation {
class BezierRibbon;
}

namespace skyrend::effects {

class Wake : public engine::MonoBehaviour {
public:
    static constexpr int RibbonSegments = 12;

    // ---- designer fields ----
    float _spacing = 1.0f;
    bool _faceDown = true;
    float _lerpSpeed1 = 0.5f;
    float _lerpSpeed2 = 0.5f;
    float _lerpSpeed3 = 0.5f;
    float _scrollSpeed = 0.0f;
    float _minAlpha = 0.0f;
    float _maxAlpha = 0.0f;
    float _startDuration = 0.2f;
    engine::ObjectRef<presentation::BezierRibbon> _ribbon;
    engine::ObjectRef<engine::Transform> _plume;
    std::vector<engine::ObjectRef<engine::ParticleSystem>> _sys;
    engine::ObjectRef<engine::Transform> aimPoint;
    float alpha = 1.0f;
    float StartingAlpha = 1.0f;

    void Emit(bool emit);
    void Clear();
    bool Running() const { return _running; }
    engine::Vector3 TrailingPoint(int k) const { return _trailing[static_cast<std::size_t>(k - 1)]; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void PlayEmitters(bool play);

    std::array<engine::Vector3, 4> _pointsLocs{};
    std::array<engine::Vector3, 3> _trailing{};  // the three lagging points
    float _fluxStartTime = 0.0f;
    bool _running = false;
    bool _rampUp = false;
    bool _rampDown = false;
    bool _invis = false;
};

}  // namespace skyrend::effects
