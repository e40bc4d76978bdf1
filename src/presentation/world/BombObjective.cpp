/*
 * Turns a pivot, a destination and two distances into the arrow's angle and the two ends of its
 * path, with a flag for when the path has no room.
 */
#include "presentation/world/BombObjective.h"

#include <cmath>
#include <numbers>

namespace skyrend::presentation {

ArrowPlacement PlaceObjectiveArrow(engine::Vector2 pivot, engine::Vector2 destination, float offsetRadius,
                                   float destinationDistance) {
    ArrowPlacement placement;
    const engine::Vector2 towards = destination - pivot;
    placement.Angle = std::atan2(towards.y, towards.x) * 180.0f / std::numbers::pi_v<float>;
    const float length = towards.Magnitude();
    // A destination on the pivot has no direction: the arrow has nowhere to point.
    if (length <= 0.0f) {
        placement.Start = placement.End = pivot;
        placement.TooClose = true;
        return placement;
    }
    const engine::Vector2 u = towards * (1.0f / length);
    placement.Start = pivot + u * offsetRadius;
    placement.End = destination - u * destinationDistance;
    // With a radius of 1 and a destination distance of 0.8, a target 1.5 away puts End 0.7 from
    // the pivot, so TooClose is set.
    placement.TooClose = (placement.End - pivot).Magnitude() < offsetRadius;
    return placement;
}

}  // namespace skyrend::presentation
