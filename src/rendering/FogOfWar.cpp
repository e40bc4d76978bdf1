/*
 * Turns the arena's edges and the local pawn's position into the visibility mesh of a blackout
 * match. OnArenaLoaded copies the edges into segments and creates the mesh object, and the spawn
 * signal supplies the pawn. Each Tick then casts the rays into _intersections and triangulates
 * those hits into the mesh. Initialize has to come first, because the mutator it records decides
 * whether Tick and Dispose do anything.
 */
#include "rendering/FogOfWar.h"

#include <algorithm>
#include <cmath>

#include "engine/LayerMask.h"
#include "engine/QualitySettings.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::presentation {

namespace {

constexpr float TwoPi = 6.28318530718f;

}  // namespace

FogOfWar::FogOfWar(engine::GameObject* postProcessCameraObject)
    : _postProcessCameraObject(postProcessCameraObject) {}

void FogOfWar::Initialize() {
    const online::MatchInfo match = Match ? Match->Match() : online::MatchInfo{};
    // Without a session the mutator stays empty, which never equals Blackout, so the fog stays
    // off.
    _currentMutatorType = match.HasSession ? std::optional(match.Mutator()) : std::nullopt;
    if (!IsBlackout()) {
        return;
    }
    if (ArenaLoadedSignal) {
        ArenaLoadedSignal->AddListener({this, &FogOfWar::OnArenaLoaded});
    }
    if (LocalPawnCreatedSignal) {
        LocalPawnCreatedSignal->AddListener({this, &FogOfWar::OnLocalPlayerFacadeSpawned});
    }
}

// Tests the mutator recorded by Initialize, so listeners are removed exactly when they were added,
// even if the match has changed since.
void FogOfWar::Dispose() {
    if (!IsBlackout()) {
        return;
    }
    if (ArenaLoadedSignal) {
        ArenaLoadedSignal->RemoveListener({this, &FogOfWar::OnArenaLoaded});
    }
    if (LocalPawnCreatedSignal) {
        LocalPawnCreatedSignal->RemoveListener({this, &FogOfWar::OnLocalPlayerFacadeSpawned});
    }
    // Only a level captured when the arena loaded: before that there is nothing to give back.
    if (_currentAntiAliasingSetting) {
        engine::QualitySettings::SetAntiAliasing(*_currentAntiAliasingSetting);
    }
}

void FogOfWar::OnLocalPlayerFacadeSpawned(online::IClientPawn* pawn) {
    _localPlayer = pawn != nullptr && pawn->SceneObject() != nullptr ? pawn : nullptr;
}

void FogOfWar::OnArenaLoaded() {
    // Captured on the first load only. A second load would otherwise record the 0 set below, and
    // Dispose would restore that instead of the user's level.
    if (!_currentAntiAliasingSetting) {
        _currentAntiAliasingSetting = engine::QualitySettings::AntiAliasing();
    }
    engine::QualitySettings::SetAntiAliasing(0);
    if (engine::GameObject* camera = _postProcessCameraObject.Get()) {
        camera->SetActive(true);
    }
    _lineSegments.clear();
    _intersections.clear();
    if (Match) {
        Match->Arena().StaticEdges(_edges);
        for (const auto& [a, b] : _edges) {
            _lineSegments.push_back({{a.X, a.Y}, {b.X, b.Y}});
        }
    }
    // The cast drops the fraction of a quotient near 190. The two extra places cover that and the
    // rounding of the repeated angle addition, so the hits don't reallocate.
    _intersections.reserve(static_cast<std::size_t>(TwoPi / RayStep) + 2);
    // Later arena loads reuse the object while it exists; the mesh is shared with its filter, so
    // BuildPolygon can rewrite it in place.
    if (!_visibilityObject) {
        _visibilityMaterial = std::make_shared<engine::Material>("Custom/ColorWithStencil");
        _visibilityMaterial->SetColor("_Color", engine::Color::Clear());
        _visibilityMaterial->SetRenderQueue(2999);
        _visibilityMesh = std::make_shared<engine::Mesh>();
        engine::GameObject& object = engine::GameObject::Create("VisibilityObject");
        const int layer = engine::LayerMask::NameToLayer("PostProcessTarget");
        if (layer >= 0) {
            object.SetLayer(layer);
        }
        object.GetTransform().SetPosition({0.0f, 0.0f, -1.5f});
        object.AddComponent<engine::MeshFilter>().mesh = _visibilityMesh;
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(_visibilityMaterial);
        _visibilityObject = &object;
    }
    _built = true;
}

void FogOfWar::Tick() {
    if (!IsBlackout()) {
        return;
    }
    // The rays come first because the polygon is built from their hits. If LineOfSight returns
    // early, the previous hits remain and give the same outline again.
    LineOfSight();
    BuildPolygon();
}

// Solves p1 + r * t = s1 + s * u with cross products. For p1 (0, 0), p2 (1, 0) and the segment (2,
// -1) to (2, 1), d is 2, u is -1 / -2 = 0.5 and t is 2, so the hit is (2, 0).
std::optional<std::pair<engine::Vector2, float>> FogOfWar::LinesIntersect(engine::Vector2 p1,
                                                                          engine::Vector2 p2,
                                                                          engine::Vector2 s1,
                                                                          engine::Vector2 s2) {
    const engine::Vector2 r{p2.x - p1.x, p2.y - p1.y};
    const engine::Vector2 s{s2.x - s1.x, s2.y - s1.y};
    const float d = r.x * s.y - r.y * s.x;
    if (d == 0.0f) {
        return std::nullopt;  // parallel
    }
    // The divisor is -d, so the zero test above covers it too.
    const float u = (r.x * (s1.y - p1.y) + r.y * (p1.x - s1.x)) / (r.y * s.x - r.x * s.y);
    // Along the ray by x, or by y where the ray is vertical (x does not move along it).
    const float t =
        std::fabs(r.x) > std::fabs(r.y) ? (s1.x + s.x * u - p1.x) / r.x : (s1.y + s.y * u - p1.y) / r.y;
    if (t >= 0.0f && u >= 0.0f && u <= 1.0f) {
        return std::make_pair(engine::Vector2{p1.x + r.x * t, p1.y + r.y * t}, t);
    }
    return std::nullopt;
}

void FogOfWar::CastRays(engine::Vector2 origin, const std::vector<LineSegment>& segments,
                        std::vector<Intersection>& hits) {
    hits.clear();
    for (float a = 0.0f; a < TwoPi; a += RayStep) {
        // This point lies one unit from the origin, so the ray parameter equals the distance and
        // hits on different segments compare directly.
        const engine::Vector2 through{origin.x + std::cos(a), origin.y + std::sin(a)};
        std::optional<std::pair<engine::Vector2, float>> best;
        for (const LineSegment& segment : segments) {
            const auto hit = LinesIntersect(origin, through, segment.point1, segment.point2);
            if (hit && (!best || hit->second < best->second)) {
                best = hit;
            }
        }
        // A ray that meets nothing adds no entry, and the outline then joins its neighbours
        // directly.
        if (best) {
            hits.push_back({best->first, a, 0.0f});
        }
    }
}

void FogOfWar::LineOfSight() {
    const online::IClientPawn* pawn = _localPlayer.Get();
    if (!_built || pawn == nullptr || !pawn->IsAlive()) {
        return;  // the last region stays drawn
    }
    const engine::Vector3 p = pawn->Position();
    CastRays({p.x, p.y + EyeHeight}, _lineSegments, _intersections);
}

void FogOfWar::BuildPolygon() {
    if (!_visibilityMesh || _intersections.empty() || !_localPlayer) {
        return;
    }
    // The number of hits varies, so the old triangles must go first: their indices could lie
    // beyond a shorter vertex list.
    _visibilityMesh->Clear();
    // Largest angle first: the outline runs clockwise around the pawn.
    std::sort(_intersections.begin(), _intersections.end(), [](const Intersection& a, const Intersection& b) {
        return a.IntersectionAngle > b.IntersectionAngle;
    });
    const std::size_t n = _intersections.size();
    _vertices.resize(n);
    _uvs.resize(n);
    _outline.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vector2 point = _intersections[i].IntersectionPoint;
        // Both texture coordinates run from 0 towards 1 along the outline without reaching it:
        // with 190 points, point 95 gets 0.5.
        const float along = static_cast<float>(i) / static_cast<float>(n);
        _vertices[i] = {point.x, point.y, 0.0f};
        _uvs[i] = {along, along};
        _outline[i] = point;
    }
    // The outline and the vertices hold the same points in the same order, so the triangle indices
    // fit the mesh unchanged.
    const std::vector<int> triangles = _triangulator.Triangulate(_outline);
    _visibilityMesh->SetVertices(_vertices);
    _visibilityMesh->SetUVs(_uvs);
    _visibilityMesh->SetTriangles(triangles);
    _visibilityMesh->RecalculateBounds();
}

}  // namespace skyrend::presentation
