#pragma once
// A ribbon built in code every frame from the recent positions of its object: every segementSpan moved adds
// a point that lives for `lifespan`, drifts with a wind that turns a little per point, widens from
// startWidth to endWidth and fades as it ages; the ribbon is a strip through the live points, in world
// orientation around the object, tinted with teamColor.
//
// The point ring is made once (maxSegments long) and the vertex and index storage is fixed, so nothing is
// allocated per frame. At most 46 points can be drawn (270 indices); a longer ring draws nothing and warns.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "effects/BezierRibbon.h"

namespace engine {
class MeshFilter;
}

namespace skyrend::presentation {

class RibbonTrail : public BaseRibbon {
public:
    struct PlotPoint {
        engine::Vector3 position{};
        float lifeStart = 0.0f;
        engine::Vector2 windDirection{};
        float blend = 0.0f;
        float uValue = 0.0f;
        bool live = false;
    };

    // ---- designer fields ----
    float segementSpan = 0.5f;
    float lifespan = 1.5f;
    float driftSpeeed = 1.0f;
    float startWidth = 0.25f;
    float endWidth = 0.75f;
    float windDrift = 0.3f;
    int maxSegments = 45;
    float uScale = 0.5f;
    // Receives the ribbon mesh; none: the object's own filter (made, with a renderer, when missing).
    engine::MeshFilter* trailFilter = nullptr;
    bool dimLeadingEdge = true;
    engine::Color teamColor = engine::Color::White();

    void Clear();
    void UpdateTrailColor(engine::Color colour) { teamColor = colour; }
    void SetSeed(std::uint32_t seed) { _rand.seed(seed); }

    int SegmentCount() const { return _segmentCount; }
    const engine::Mesh* GetMesh() const { return _trailMesh.get(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void EnsureMesh();
    void Initialise();
    void ResetData();
    void AddPoint(engine::Vector3 position);
    void Age();
    void Draw();
    int Slot(int k) const { return (_startSegmentIndex + k) % static_cast<int>(_points.size()); }

    std::vector<PlotPoint> _points;
    int _startSegmentIndex = 0;
    int _segmentCount = 0;
    engine::Vector3 _lastPos{};
    float _windDirection = 0.0f;
    float _currentUValue = 0.0f;
    float _blendIncrement = 0.0f;
    std::shared_ptr<engine::Mesh> _trailMesh;
    std::mt19937 _rand{std::random_device{}()};
};

}  // namespace skyrend::presentation
