#pragma once
// What the local pilot's objective arrow points at in battle ball, and where the arrow sits on its way
// there. Pure functions over what the arrow sees of the match, so the choice reads as a table.

#include <cstdint>
#include <optional>
#include <span>

#include "engine/Math.h"
#include "game/core/GameTeam.h"

namespace skyrend::presentation {

enum class BombObjective : std::int32_t { None = 0, Bomb = 1, Spawner = 2, CapturePoint = 3, Pawn = 4 };

struct ObjectiveCapturePoint {
    game::GameTeam Team = game::GameTeam::None;
    bool HasBomb = false;
    engine::Vector2 Position;
};

struct ObjectiveCarrier {
    std::uint16_t PlayerID = 0;
    game::GameTeam Team = game::GameTeam::None;
    // Where the carrier's bomb model is; none when its view has no bomb model.
    std::optional<engine::Vector2> BombPosition;
};

// The match as the arrow sees it, each list in the client game service's order.
struct ObjectiveScene {
    bool HasLocalPawn = false;
    bool IsLocalPlayer = false;
    bool PawnAlive = false;
    bool PawnGhosted = false;
    bool RoundInProgress = false;
    bool CarryingBomb = false;
    game::GameTeam PawnTeam = game::GameTeam::None;
    std::span<const ObjectiveCapturePoint> CapturePoints{};
    std::span<const engine::Vector2> Bombs{};
    std::span<const ObjectiveCarrier> Carriers{};
    std::span<const engine::Vector2> Spawners{};
};

struct ObjectiveChoice {
    enum class Action {
        Hide,  // no objective: the arrow and its line go
        Keep,  // nothing to point at: the arrow stays as it was
        Point,
    };
    Action What = Action::Hide;
    BombObjective Objective = BombObjective::None;
    engine::Vector2 Destination;
    game::GameTeam Team = game::GameTeam::None;
    // Only a carrier's way to the enemy capture point slides; the others are held at the start point.
    bool Slides = false;
};

// The arrow stays as it was.
inline ObjectiveChoice KeptObjective() {
    ObjectiveChoice choice;
    choice.What = ObjectiveChoice::Action::Keep;
    return choice;
}

// `onCarrierWithoutModel` hears the player id of each carrier skipped for want of a bomb model.
template <class OnCarrierWithoutModel>
ObjectiveChoice ChooseBombObjective(const ObjectiveScene& scene,
                                    OnCarrierWithoutModel&& onCarrierWithoutModel) {
    using Action = ObjectiveChoice::Action;
    if (!scene.HasLocalPawn || !scene.IsLocalPlayer || scene.PawnGhosted || !scene.PawnAlive ||
        !scene.RoundInProgress)
        return {};
    if (scene.CarryingBomb) {
        for (const ObjectiveCapturePoint& point : scene.CapturePoints) {
            if (point.Team == scene.PawnTeam) continue;
            const game::GameTeam opposite =
                scene.PawnTeam == game::GameTeam::Team1 ? game::GameTeam::Team2 : game::GameTeam::Team1;
            return {Action::Point, BombObjective::CapturePoint, point.Position, opposite, true};
        }
        return KeptObjective();
    }
    if (!scene.Bombs.empty())
        return {Action::Point, BombObjective::Bomb, scene.Bombs.front(), game::GameTeam::None, false};
    for (const ObjectiveCarrier& carrier : scene.Carriers) {
        if (carrier.BombPosition)
            return {Action::Point, BombObjective::Pawn, *carrier.BombPosition, carrier.Team, false};
        onCarrierWithoutModel(carrier.PlayerID);
    }
    for (const ObjectiveCapturePoint& point : scene.CapturePoints)
        if (point.HasBomb) return {};
    if (!scene.Spawners.empty())
        return {Action::Point, BombObjective::Spawner, scene.Spawners.front(), game::GameTeam::None, false};
    return KeptObjective();
}

// The arrow's placement on its way from the pivot to a destination.
struct ArrowPlacement {
    // Degrees about the screen axis.
    float Angle = 0.0f;
    engine::Vector2 Start;
    engine::Vector2 End;
    // The destination is too close: the arrow is hidden.
    bool TooClose = false;
};

ArrowPlacement PlaceObjectiveArrow(engine::Vector2 pivot, engine::Vector2 destination, float offsetRadius,
                                   float destinationDistance);

}  // namespace skyrend::presentation
