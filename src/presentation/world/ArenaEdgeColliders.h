#pragma once
// The arena's platform outlines as static colliders of the game's physics world (effects/GamePhysics.h),
// so ragdolls and gibs land on the platforms: each edge is extruded into a thin box along z. Added when the
// arena starts, removed when it goes. Without a physics world nothing is added.

#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::presentation {

class ArenaEdgeColliders final : public zarvo::ZarvoBehaviour {
public:
    // None: the game's physics world, read when the arena starts.
    engine::PhysicsWorld* Physics = nullptr;

    // The edges of one outline: closed for three points or more, one segment for two.
    void AddOutline(std::span<const engine::Vector2> points);
    const std::vector<engine::EdgeSegment>& Edges() const { return _edges; }
    // The colliders added to the world (0 before the start or without a world).
    std::size_t CollidersAdded() const { return _added; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<engine::EdgeSegment> _edges;
    engine::PhysicsWorld* _world = nullptr;
    std::size_t _added = 0;
};

}  // namespace skyrend::presentation
