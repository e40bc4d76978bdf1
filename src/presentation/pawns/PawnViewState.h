#pragma once
// What the pawn view's parts read of the view: whether it is shown, whose pawn it shows and on which side,
// where it was last seen, and the display settings it follows. The view keeps one state and hands its parts
// a reference; only the view changes it.

#include <cstdint>

#include "engine/Math.h"
#include "game/core/GameTeam.h"

namespace skyrend::presentation {

// Under Blackout an enemy is drawn only where the stencil test against this reference passes.
inline constexpr int BlackoutStencilReference = 10;

// The display settings the view follows (the user's gameplay settings).
struct PawnDisplaySettings {
    bool PlayerNames = true;
    bool ShowHealthBars = true;
    bool ShowGore = true;
    bool ShowDecals = true;
    // The local pilot's crosshair: shown or not, its colour (an index into the crosshair palette), and
    // whether aim assist steers it.
    bool ShowCrosshair = true;
    int CrosshairColorIndex = 0;
    bool AimAssist = true;
};

struct PawnViewState {
    // Shown (not while dead or teleporting), and ghosted (drawn as the ghost, its widgets and weapons
    // hidden).
    bool Visible = false;
    bool Ghosted = false;
    // The local player's pawn; on the local player's side (the local pawn is); the local client spectates
    // (it has neither a player nor a pawn); a survival match.
    bool Local = false;
    bool Friendly = false;
    bool LocalSpectating = false;
    bool Survival = false;
    game::GameTeam Team = game::GameTeam::None;
    game::GameTeam LocalTeam = game::GameTeam::None;
    // The owner's player id.
    std::int32_t Owner = 0;
    // The aim in degrees, clockwise from up.
    float Angle = 0.0f;
    // Where the view stood in its last shown frame.
    engine::Vector3 LastSeenAt;
};

}  // namespace skyrend::presentation
