/*
 * Checks how one input frame is coded, both in full and as a delta against the frame before it.
 * Full and Delta write bytes, ReadFull and ReadDelta decode them. A delta holds differences only,
 * so the reader must supply the frame it decoded last, and any error in that frame is carried
 * forward until a full frame replaces it.
 */
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/PlayerInputState.h"
#include "game/netstate/NetStateTestSupport.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game::test {
namespace {

std::vector<std::uint8_t> Full(const PlayerInputState& s) {
    return WrittenBytes([&](vireo::IDataWriter& w) { s.Serialize(w); });
}

std::vector<std::uint8_t> Delta(const PlayerInputState& s, const PlayerInputState& prev) {
    return WrittenBytes([&](vireo::IDataWriter& w) { s.SerializeDelta(prev, w); });
}

PlayerInputState ReadFull(const std::vector<std::uint8_t>& bytes) {
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    PlayerInputState s;
    s.Deserialize(*reader);
    return s;
}

// Here prev is the receiver's own last frame, which may differ slightly from the one the sender
// encoded against.
PlayerInputState ReadDelta(const std::vector<std::uint8_t>& bytes, const PlayerInputState& prev) {
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    PlayerInputState s;
    s.DeserializeDelta(prev, *reader);
    return s;
}

TEST(PlayerInputState, WireSizes) {
    PlayerInputState base;
    base.MoveLeft = true;
    base.Angle = 12.5f;
    PlayerInputState dodge = base;
    dodge.Dodge = true;
    PlayerInputState jet = base;
    jet.MoveUp = true;
    PlayerInputState turned = base;
    // A step is 0.01, the resolution of the angle on the wire.
    turned.Angle = 12.51f;  // one step

    vireo::DataWriteMeasurer full;
    base.Serialize(full);
    EXPECT_EQ(full.BitsWritten(), 25);
    struct Case {
        const char* Name;
        const PlayerInputState& Frame;
        std::int32_t Bits;
    };
    // An unchanged frame is 3 bits. Dodge adds five, MoveUp adds four and a one-step turn adds
    // nine, so a change in one part leaves the others at a single bit each.
    for (const Case& c : {Case{"same", base, 3}, Case{"dodge", dodge, 3 + 5}, Case{"jetpack", jet, 3 + 4},
                          Case{"turned", turned, 3 + 1 + 8}}) {
        vireo::DataWriteMeasurer m;
        c.Frame.SerializeDelta(base, m);
        EXPECT_EQ(m.BitsWritten(), c.Bits) << c.Name;
        PlayerInputState read = ReadDelta(Delta(c.Frame, base), base);
        EXPECT_NEAR(read.Angle, c.Frame.Angle, 1e-4f) << c.Name;  // a multiple of 0.01 after a change
        // The angle was compared with a tolerance above. Copying it over lets the equality below
        // test the flags without failing on float rounding.
        read.Angle = c.Frame.Angle;
        EXPECT_EQ(read, c.Frame) << c.Name;
    }
}

TEST(PlayerInputState, FullAngleIsWrappedAndTruncated) {
    struct Case {
        float Sent;
        float Read;
    };
    // Wrapping comes out as -90 + 360 = 270 and 725 - 720 = 5, while 45.678 loses its last digit
    // instead of rounding up to 45.68. Exactly 360 stays 360 rather than becoming 0, and infinity
    // is sent as 0.
    for (const Case c : {Case{-90.0f, 270.0f}, Case{45.678f, 45.67f}, Case{0.009f, 0.0f},
                         Case{360.0f, 360.0f}, Case{725.0f, 5.0f}, Case{INFINITY, 0.0f}}) {
        EXPECT_NEAR(ReadFull(Full(PlayerInputState{.Angle = c.Sent})).Angle, c.Read, 1e-4f) << c.Sent;
    }
}

TEST(PlayerInputState, DeltaAngleIsUnwrappedAndAgainstThePreviousFrame) {
    const PlayerInputState prev{.Angle = -90.0f};
    // Exact equality holds because an unchanged angle is taken over from prev. The full form would
    // have turned -90 into 270.
    EXPECT_EQ(ReadDelta(Delta(prev, prev), prev).Angle, -90.0f);
    const PlayerInputState next{.Angle = -80.0f};
    EXPECT_FLOAT_EQ(ReadDelta(Delta(next, prev), prev).Angle, -80.0f);
}

// The full frame truncates, the deltas difference the sender's own angles: the receiver stays off by the
// same amount until the next full frame.
TEST(PlayerInputState, ReceiverKeepsTheTruncationOffsetAcrossDeltas) {
    PlayerInputState sent{.Angle = 45.678f};
    PlayerInputState received = ReadFull(Full(sent));
    EXPECT_FLOAT_EQ(received.Angle, 45.67f);
    PlayerInputState next{.Angle = 45.688f};
    // The sender differences against its own sent frame and the receiver adds to its own received
    // one. The turn of one step moves 45.67 to 45.68, although the sender is at 45.688.
    received = ReadDelta(Delta(next, sent), received);
    EXPECT_NEAR(received.Angle, 45.68f, 1e-4f);
    sent = next;

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> turn(-3.0f, 3.0f);
    for (int i = 0; i < 200; ++i) {
        next = sent;
        next.Angle += turn(rng);
        next.Fire = (rng() & 1u) != 0;
        next.MoveRight = (rng() & 2u) != 0;
        received = ReadDelta(Delta(next, sent), received);
        EXPECT_EQ(received.Fire, next.Fire);
        EXPECT_EQ(received.MoveRight, next.MoveRight);
        // In steps, 45.678 rounds to 4568 but was received as 4567, which gives the constant -1
        // below. Rounding each difference separately would let errors add up over the 200 turns;
        // the check allows only 0.05 of a step.
        const float senderSteps = std::nearbyint(next.Angle / 0.01f);
        ASSERT_NEAR(received.Angle / 0.01f, senderSteps - 1.0f, 0.05f) << i;
        sent = next;
    }
}

TEST(PlayerInputState, ToStringListsSetFlagsThenTheAngle) {
    EXPECT_EQ(PlayerInputState{}.ToString(), "Angle 0");
    const PlayerInputState s{.MoveUp = true, .Fire = true, .Dodge = true, .Angle = 45.5f};
    EXPECT_EQ(s.ToString(), "Up Fire Dodge Angle 45.5");
}

TEST(PlayerInputState, MalformedFramesAreErrors) {
    // Nine flags, then 16 angle bits above the 36000 levels of the range.
    const auto outOfRange = WrittenBytes([](vireo::IDataWriter& w) {
        w.WriteBits(0, 9);
        w.WriteBits(0xFFFF, 16);
    });
    EXPECT_THROW(ReadFull(outOfRange), vireo::NetcodeError);
    auto cut = Delta(PlayerInputState{.MoveUp = true, .Angle = 100.0f}, PlayerInputState{});
    // No bytes are left at all, while even an unchanged delta needs three bits.
    cut.clear();
    EXPECT_THROW(ReadDelta(cut, PlayerInputState{}), vireo::NetcodeError);
}

}  // namespace
}  // namespace skyrend::game::test
