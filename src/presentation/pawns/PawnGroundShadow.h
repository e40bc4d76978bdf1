#pragma once
// The pawn view's ground shadow: an orthographic projector looking down from above the pawn (or the falling
// body while a dead pawn's ragdoll shows), sized by the ground distance a downward ray finds. The ray is
// cast again when the pawn moved or a tenth of a second passed; its hit is also the view's ground normal
// and distance. Without a projector the shadow does nothing; without the arena's bounds (outside a room)
// it keeps its last state.

#include <limits>

#include "engine/Math.h"
#include "engine/Transform.h"
#include "game/core/Vector2D.h"
#include "online/client/IArenaQueries.h"
#include "presentation/pawns/PawnDeathParts.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::presentation {

class PawnGroundShadow {
public:
    static constexpr float RayCastInterval = 0.1f;
    static constexpr float MaxRayCastDistance = 4.0f;

    // What the shadow follows this frame.
    struct Frame {
        bool Visible = false;
        // The dead pawn's body; none without one.
        IRagdoll* Ragdoll = nullptr;
        bool RagdollDespawning = false;
        // A gibbing or burning death hides it (its far clip plane 0) until the next spawn.
        bool HiddenByDeath = false;
        engine::Vector3 PawnPosition;
        double Now = 0.0;
    };

    // Makes the projector under `parent` once, and remembers its template's place, size and depth.
    void Make(IPawnViewParts& parts, engine::Transform& parent);
    void Clear() { _projector.reset(); }
    // Shown or hidden with the pawn; the next tick casts the ray again.
    void SetActive(bool active);
    void Tick(const Frame& frame, const online::IArenaQueries* arena);

    IShadowProjector* Projector() const { return _projector.get(); }
    game::Vector2D GroundNormal() const { return _groundNormal; }
    // The last ray's distance to the ground; the largest float when it found none.
    float DistanceFromGround() const { return _distanceFromGround; }

private:
    PawnPart<IShadowProjector> _projector;
    game::Vector2D _groundNormal;
    float _distanceFromGround = std::numeric_limits<float>::max();
    engine::Vector3 _previousPosition;
    double _lastCastTime = 0.0;
    float _size = 0.0f;
    float _farClipPlane = 0.0f;
    engine::Vector3 _localPosition;
};

}  // namespace skyrend::presentation
