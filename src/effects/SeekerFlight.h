#pragma once
// The flight of the XP coin and bounty seekers from a victim to the local pilot: its duration by
// distance and the eased path, read anew every frame because the pilot keeps moving. The coin eases in
// along x and out along y; the bounty indicator the other way round, so the two arc differently.

#include <optional>

#include "engine/Math.h"

namespace skyrend::effects {

enum class PlayerSeekerType : int { Invalid = -1, XPCoin = 0, BountyIndicator = 1, Num = 2 };

struct SeekerFlight {
    static constexpr float MinFlightTime = 0.75f;
    static constexpr float MaxFlightTime = 1.5f;
    static constexpr float NearDistance = 5.0f;
    static constexpr float FarDistance = 20.0f;

    // 0.75 s up to 5 units, 1.5 s from 20 units on, linear between.
    static float FlightTime(float distance);
    // c a^2 + b.
    static float EaseIn(float a, float b, float c) { return c * a * a + b; }
    // b - c a (a - 2).
    static float EaseOut(float a, float b, float c) { return b - c * a * (a - 2.0f); }
    // Where a seeker `timer` seconds into its flight is, with a = t^2 and t = clamp01(timer / flight
    // time); none for a seeker type that does not fly (it stays where it was).
    static std::optional<engine::Vector2> Position(PlayerSeekerType type, engine::Vector2 origin,
                                                   engine::Vector2 target, float timer, float flightTime);
};

}  // namespace skyrend::effects
