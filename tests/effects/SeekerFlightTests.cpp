/*
 * Checks the two sums behind a seeker's flight: how long it lasts for a given distance, and where
 * it is at a given time, with a different easing on each axis.
 */
#include "effects/SeekerFlight.h"

#include <gtest/gtest.h>

namespace skyrend::effects {
namespace {

// Between 5 and 20 units the time rises evenly from 0.75 s to 1.5 s: 12.5 is half-way, so 0.75 +
// 0.5 * 0.75 = 1.125. Outside that range it stays at the nearer end.
TEST(SeekerFlightTest, FlightTimeGrowsFromFiveToTwentyUnits) {
    struct Case {
        float distance;
        float seconds;
    };
    for (const Case c :
         {Case{0.0f, 0.75f}, Case{5.0f, 0.75f}, Case{12.5f, 1.125f}, Case{20.0f, 1.5f}, Case{45.0f, 1.5f}}) {
        EXPECT_FLOAT_EQ(SeekerFlight::FlightTime(c.distance), c.seconds) << c.distance;
    }
}

TEST(SeekerFlightTest, TheEasingRunsOnTheSquareOfTheFlightShare) {
    const engine::Vector2 origin{2.0f, 4.0f};
    const engine::Vector2 target{10.0f, 20.0f};  // d = (8, 16)
    // Half-way through, a = t^2 = 0.25: ease-in gives c a^2 = c / 16, ease-out c a (2 - a) = 0.4375 c.
    const auto coin = SeekerFlight::Position(PlayerSeekerType::XPCoin, origin, target, 0.5f, 1.0f);
    ASSERT_TRUE(coin.has_value());
    EXPECT_FLOAT_EQ(coin->x, 2.0f + 8.0f / 16.0f);
    EXPECT_FLOAT_EQ(coin->y, 4.0f + 16.0f * 0.4375f);
    const auto bounty = SeekerFlight::Position(PlayerSeekerType::BountyIndicator, origin, target, 0.5f, 1.0f);
    ASSERT_TRUE(bounty.has_value());
    EXPECT_FLOAT_EQ(bounty->x, 2.0f + 8.0f * 0.4375f);
    EXPECT_FLOAT_EQ(bounty->y, 4.0f + 16.0f / 16.0f);

    // At or past the full time the position stays on the target; a timer of 3.0 does not
    // overshoot.
    for (const float timer : {1.0f, 3.0f}) {
        const auto end = SeekerFlight::Position(PlayerSeekerType::XPCoin, origin, target, timer, 1.0f);
        EXPECT_FLOAT_EQ(end->x, 10.0f);
        EXPECT_FLOAT_EQ(end->y, 20.0f);
    }
    EXPECT_EQ(SeekerFlight::Position(PlayerSeekerType::XPCoin, origin, target, 0.0f, 0.0f)->x, 10.0f)
        << "a flight of no length has arrived";
    EXPECT_FALSE(SeekerFlight::Position(PlayerSeekerType::Invalid, origin, target, 0.5f, 1.0f).has_value());
}

}  // namespace
}  // namespace skyrend::effects
