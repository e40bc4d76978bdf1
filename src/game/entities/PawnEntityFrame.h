#pragma once
// One simulation snapshot of a pawn (prediction, reconciliation, rewind), and the per-input-frame record of
// the server push that a replay of that frame reapplies.

#include "game/core/Vector2D.h"

namespace skyrend::game {

struct PawnEntityFrame {
    Vector2D Position;
    Vector2D Velocity;
    bool Dead = false;
    float Fuel = 0.0f;
    bool WasGrounded = false;
    bool WasSliding = false;
    bool WasTouchingJumper = false;
    bool IsCarryingBomb = false;
    bool IsPerkActive = false;
    bool IsGhosted = false;
    float LookAngle = 0.0f;
    double TimeSinceLastDodge = 0.0;
    double TimeSinceLastPortal = 0.0;
    double TimeSinceLastStun = 0.0;
    double TimeSinceLastFuelConsume = 0.0;
};

struct InputFrameMeta {
    Vector2D AddForce;
};

}  // namespace skyrend::game
