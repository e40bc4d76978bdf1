/*
 * Pins the arithmetic of small simulation helpers: a seeded random generator, an angle controller
 * and two JSON converters. Expected values are exact, because a changed bit in the generator or
 * another turning direction in the controller would change simulation results. The generator and
 * the controller carry state from call to call, so the order of calls within a test is part of
 * what is checked; the converters are called as static functions.
 */
#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/AnglePIDController.h"
#include "game/core/CSVConverter.h"
#include "game/core/NumericBoolConverter.h"
#include "game/core/XORShiftRNG.h"

namespace skyrend::game {
namespace {

TEST(XORShiftRNGTest, KnownSequenceFromSeedOne) {
    XORShiftRNG rng(1);
    // The state after construction is already mixed and no longer the seed 1, so the seed is never
    // handed out as a draw.
    EXPECT_EQ(rng.State(), 0x4D2020BDu);
    EXPECT_EQ(rng.NextUInt(), 0x3A9F480Eu);
    EXPECT_EQ(rng.NextUInt(), 0xD50C4140u);
    EXPECT_EQ(rng.NextUInt(), 0x954E2BC0u);
}

TEST(XORShiftRNGTest, StepKeepsTheBitsAbove31) {
    // The shifts run wider than 32 bits. Here x << 13 pushes 0x246 past bit 31, and >> 17 brings
    // it back as 0x01230000. The final << 5 step spreads it to 0x25430000, which is exactly the
    // XOR of the two results named here.
    EXPECT_EQ(XORShiftRNG::Step(0x12345678u), 0xA2DB5AA5u);  // the plain 32-bit step would give 0x87985AA5
    const std::uint32_t small = 0x0007FFFFu;                 // below 2^19 both variants agree
    const std::uint32_t plain = [](std::uint32_t x) {
        x ^= x << 13;
        x ^= x >> 17;
        return x ^ (x << 5);
    }(small);
    EXPECT_EQ(XORShiftRNG::Step(small), plain);
}

// An all-zero state would stay zero under shifts and XORs, so seed 0 needs a substitute.
TEST(XORShiftRNGTest, SeedZeroActsAsAllOnesAndDrawsShareOneStep) {
    XORShiftRNG zero(0);
    XORShiftRNG ones(0xFFFFFFFFu);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(zero.NextUInt(), ones.NextUInt());

    XORShiftRNG a(42), b(42), c(42);
    const std::uint32_t raw = a.NextUInt();
    EXPECT_EQ(b.NextInt(), static_cast<std::int32_t>(raw));
    // The divisor is 2^32 - 1, so the largest raw value maps to exactly 1.0 and the upper end of
    // the range is included.
    EXPECT_EQ(c.NextDouble(), static_cast<double>(raw) / 4294967295.0);
}

TEST(AnglePIDControllerTest, ArcMembershipExcludesTheEnds) {
    struct Case {
        float Angle, A, B;
        bool Inside;
    };
    // Angles are compared modulo 360: 355 is -5 and lies inside -10..10, while 350 is -10, an end,
    // and is therefore outside.
    for (const Case& c : {Case{0, -10, 10, true}, Case{180, -10, 10, false}, Case{10, -10, 10, false},
                          Case{355, -10, 10, true}, Case{350, -10, 10, false}, Case{90, 80, 100, true},
                          Case{270, 80, 100, false}}) {
        EXPECT_EQ(AnglePIDController::AngleInArc(c.Angle, c.A, c.B), c.Inside) << c.Angle;
    }
    EXPECT_EQ(AnglePIDController::NormalizeAngle(540), 180.0f);
    EXPECT_EQ(AnglePIDController::NormalizeAngle(-190), 170.0f);
}

TEST(AnglePIDControllerTest, SteersTheLongWayAroundAForbiddenArc) {
    AnglePIDController free(1, 0, 0);
    EXPECT_EQ(free.Compute(0, 90, 1), 90.0f);

    AnglePIDController limited(1, 0, 0);
    limited.SetEnableLimits(true);
    limited.SetLimitMin(40);
    limited.SetLimitMax(50);
    EXPECT_FALSE(limited.ValidAngle(45));
    EXPECT_TRUE(limited.ValidAngle(60));
    // With gain 1 on the proportional term only, the output is the angle error itself. The blocked
    // +90 becomes 90 - 360 = -270, the same target reached from the other side.
    EXPECT_EQ(limited.Compute(0, 90, 1), -270.0f);  // the short way (+90) crosses 40..50
    EXPECT_EQ(limited.Compute(0, 30, 1), 30.0f);    // the short way stays clear
}

TEST(AnglePIDControllerTest, DerivativeAtZeroStep) {
    AnglePIDController pid(0, 0, 1);
    EXPECT_EQ(pid.Compute(0, 0, 0), 0.0f);  // 0 / 0 counts as 0
    // The error jumps from 0 to 10 over a zero step. Only 0 / 0 is special, so this division stays
    // infinite.
    EXPECT_TRUE(std::isinf(pid.Compute(0, 10, 0)));

    AnglePIDController integral(0, 1, 0);
    integral.Compute(0, 10, 0.5f);
    EXPECT_EQ(integral.Compute(0, 10, 0.5f), 10.0f);  // 10 * 0.5 twice
}

TEST(NumericBoolConverterTest, ReadsNumbersTextAndLiterals) {
    using nlohmann::json;
    EXPECT_TRUE(NumericBoolConverter::CanConvert(typeid(bool)));
    EXPECT_FALSE(NumericBoolConverter::CanConvert(typeid(int)));
    EXPECT_TRUE(NumericBoolConverter::ReadJson(json(" 1 ")));
    EXPECT_FALSE(NumericBoolConverter::ReadJson(json(0)));
    EXPECT_TRUE(NumericBoolConverter::ReadJson(json(1)));
    EXPECT_TRUE(NumericBoolConverter::ReadJson(json(true)));
    EXPECT_FALSE(NumericBoolConverter::ReadJson(json("False")));
    EXPECT_THROW(NumericBoolConverter::ReadJson(json("yes")), std::invalid_argument);
    // Null is rejected like unknown text and does not count as false.
    EXPECT_THROW(NumericBoolConverter::ReadJson(json(nullptr)), std::invalid_argument);
}

TEST(CSVConverterTest, ReadsCommaSeparatedText) {
    using nlohmann::json;
    EXPECT_TRUE(CSVConverter::CanConvert<std::vector<int>>());
    EXPECT_EQ(CSVConverter::ReadJson<int>(json("1,2,3")), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CSVConverter::ReadJson<int>(json("")), std::vector<int>{});
    // A gap between commas is an error; it is neither skipped nor read as zero.
    EXPECT_THROW(CSVConverter::ReadJson<int>(json("1,,2")), json::exception);
}

}  // namespace
}  // namespace skyrend::game
