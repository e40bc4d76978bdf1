/*
 * Computes a seeker's flight time and position purely from its arguments, so a caller can pass a
 * moved target each frame.
 */
#include "effects/SeekerFlight.h"

#include <algorithm>

namespace skyrend::effects {

float SeekerFlight::FlightTime(float distance) {
    // At 12.5 units the share is 0.5 and the flight takes 1.125 s.
    const float share = std::clamp((distance - NearDistance) / (FarDistance - NearDistance), 0.0f, 1.0f);
    return MinFlightTime + (MaxFlightTime - MinFlightTime) * share;
}

std::optional<engine::Vector2> SeekerFlight::Position(PlayerSeekerType type, engine::Vector2 origin,
                                                      engine::Vector2 target, float timer, float flightTime) {
    // A flight of no length has arrived.
    const float t = flightTime > 0.0f ? std::clamp(timer / flightTime, 0.0f, 1.0f) : 1.0f;
    // The easings square this again. Halfway, a is 0.25: EaseIn has covered 6.25% of its axis,
    // EaseOut 43.75%.
    const float a = t * t;
    const engine::Vector2 d = target - origin;
    switch (type) {
        case PlayerSeekerType::XPCoin:
            return engine::Vector2{EaseIn(a, origin.x, d.x), EaseOut(a, origin.y, d.y)};
        case PlayerSeekerType::BountyIndicator:
            return engine::Vector2{EaseOut(a, origin.x, d.x), EaseIn(a, origin.y, d.y)};
        default:
            return std::nullopt;
    }
}

}  // namespace skyrend::effects
