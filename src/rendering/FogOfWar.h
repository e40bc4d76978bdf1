#pragma once
// The line of sight of blackout matches: every rendered frame a fan of 190 rays from the local pawn
// against the arena's static collision edges gives the visible region, drawn as a polygon mesh with a
// stencil-writing material on its own layer; a post-process camera darkens everything outside it. In
// every other match it does nothing.

#include <memory>
#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/ObjectRef.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/Triangulator.h"
#include "game/core/MutatorType.h"
#include "game/core/Vector2D.h"
#include "online/client/GameSignals.h"
#include "online/client/IClientPawn.h"
#include "online/client/LoopbackSignals.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::presentation {

class FogOfWar final : public zarvo::IInitialize, public zarvo::IDisposable, public zarvo::ITickable {
public:
    struct LineSegment {
        engine::Vector2 point1;
        engine::Vector2 point2;
    };
    struct Intersection {
        engine::Vector2 IntersectionPoint;
        float IntersectionAngle = 0.0f;  // radians, counter-clockwise from +x
        float IntersectionTime = 0.0f;
    };
    static constexpr float RayStep = 0.0330694f;  // 2 pi / 190
    static constexpr float EyeHeight = 1.0f;

    explicit FogOfWar(engine::GameObject* postProcessCameraObject);

    // Injected: the running match's mutator and the arena's static edges.
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<online::ArenaLoadedSignal> ArenaLoadedSignal;
    std::shared_ptr<online::LocalPawnCreatedSignal> LocalPawnCreatedSignal;

    void Initialize() override;
    void Dispose() override;
    void Tick() override;

    void OnArenaLoaded();
    // Keeps the pawn, held weakly, when it is in the scene; a pawn outside one leaves the fog without a
    // local pawn.
    void OnLocalPlayerFacadeSpawned(online::IClientPawn* pawn);

    // The ray (p1 through p2, unbounded forward) against the segment (both ends included): the hit
    // point and the ray parameter, or none.
    static std::optional<std::pair<engine::Vector2, float>> LinesIntersect(engine::Vector2 p1,
                                                                           engine::Vector2 p2,
                                                                           engine::Vector2 s1,
                                                                           engine::Vector2 s2);
    // One hit per ray that meets a segment (the nearest; the earlier segment on a tie).
    static void CastRays(engine::Vector2 origin, const std::vector<LineSegment>& segments,
                         std::vector<Intersection>& hits);

    std::optional<game::MutatorType> CurrentMutatorType() const { return _currentMutatorType; }
    const std::vector<LineSegment>& LineSegments() const { return _lineSegments; }
    const std::vector<Intersection>& Intersections() const { return _intersections; }
    const std::shared_ptr<engine::Mesh>& VisibilityMesh() const { return _visibilityMesh; }
    engine::GameObject* VisibilityObject() const { return _visibilityObject.Get(); }

private:
    void LineOfSight();
    void BuildPolygon();
    bool IsBlackout() const { return _currentMutatorType == game::MutatorType::Blackout; }

    engine::ObjectRef<engine::GameObject> _postProcessCameraObject;
    bool _built = false;
    std::vector<LineSegment> _lineSegments;
    std::vector<Intersection> _intersections;
    engine::ObjectRef<engine::GameObject> _visibilityObject;
    std::shared_ptr<engine::Mesh> _visibilityMesh;
    std::shared_ptr<engine::Material> _visibilityMaterial;
    zarvo::Triangulator _triangulator;
    // The local pawn, held weakly: its object goes with the match. A dead pawn keeps the last region drawn;
    // the rays start EyeHeight above where it stands.
    engine::ObjectRef<online::IClientPawn> _localPlayer;
    std::optional<int> _currentAntiAliasingSetting;
    std::optional<game::MutatorType> _currentMutatorType;
    std::vector<engine::Vector3> _vertices;
    std::vector<engine::Vector2> _uvs;
    std::vector<engine::Vector2> _outline;
    std::vector<std::pair<game::Vector2D, game::Vector2D>> _edges;
};

}  // namespace skyrend::presentation
