/*
 * Collects outline edges and hands them to the physics world in one go at Start, so outlines have
 * to be added before then.
 */
#include "presentation/world/ArenaEdgeColliders.h"

#include "effects/GamePhysics.h"

namespace skyrend::presentation {

void ArenaEdgeColliders::AddOutline(std::span<const engine::Vector2> points) {
    if (points.size() < 2) return;
    // Four points give three edges here and the closing one below.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) _edges.push_back({points[i], points[i + 1]});
    if (points.size() > 2) _edges.push_back({points.back(), points.front()});
}

void ArenaEdgeColliders::Start() {
    _world = Physics != nullptr ? Physics : effects::GamePhysics();
    if (_world == nullptr) return;
    // One arena at a time: the edges of an earlier one go.
    _world->ClearStaticEdges();
    _added = _world->AddStaticEdges(_edges);
}

void ArenaEdgeColliders::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    // An arena that added nothing leaves the world's edges alone.
    if (_world != nullptr && _added > 0) _world->ClearStaticEdges();
    _added = 0;
}

}  // namespace skyrend::presentation
