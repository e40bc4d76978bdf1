/*
 * Checks the message body that carries a run of player inputs, the first written in full and the
 * rest as deltas. Body turns inputs into bytes and Read turns bytes into numbered frames, so a
 * test can feed one straight into the other. Exact sizes come from a DataWriteMeasurer, which
 * reports bits where a byte vector could only show whole bytes.
 */
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "game/entities/PlayerInputMessage.h"
#include "game/netstate/NetStateTestSupport.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game::test {
namespace {

std::vector<std::uint8_t> Body(std::uint16_t first, const std::vector<PlayerInputState>& inputs) {
    return WrittenBytes([&](vireo::IDataWriter& w) { PlayerInputMessage::WriteBody(w, first, inputs); });
}

// The span bounds how many inputs a body may hold, and the result is the number of frames read
// from it.
std::size_t Read(const std::vector<std::uint8_t>& bytes, std::span<InputFrame> frames) {
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    return PlayerInputMessage::ReadBody(*reader, frames);
}

TEST(PlayerInputMessage, FramesAreConsecutiveOldestFirstAndWrap) {
    std::vector<PlayerInputState> inputs;
    // MoveLeft flips on each input, Fire changes once at i = 4 and the angle moves by 10 each
    // time, so the deltas mix changed and unchanged parts.
    for (int i = 0; i < 8; ++i) {
        inputs.push_back({.MoveLeft = i % 2 == 0, .Fire = i >= 4, .Angle = 10.0f * static_cast<float>(i)});
    }
    std::array<InputFrame, 8> frames{};
    ASSERT_EQ(Read(Body(65533, inputs), frames), 8u);
    // Only the first number is sent; the others follow by counting up in 16 bits, so 65535 is
    // followed by 0.
    const std::array<std::uint16_t, 8> numbers{65533, 65534, 65535, 0, 1, 2, 3, 4};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].FrameNumber, numbers[i]);
        EXPECT_EQ(frames[i].Input.MoveLeft, inputs[i].MoveLeft);
        EXPECT_EQ(frames[i].Input.Fire, inputs[i].Fire);
        EXPECT_NEAR(frames[i].Input.Angle, inputs[i].Angle, 0.011f);
    }
}

TEST(PlayerInputMessage, OneFullFrameThenDeltas) {
    vireo::DataWriteMeasurer one, three;
    const PlayerInputState idle;
    PlayerInputMessage::WriteBody(one, 7, std::vector<PlayerInputState>{idle});
    PlayerInputMessage::WriteBody(three, 7, std::vector<PlayerInputState>{idle, idle, idle});
    // The 25 bits are the full input: nine flags and a 16-bit angle.
    EXPECT_EQ(one.BitsWritten(), 8 + 16 + 25);
    EXPECT_EQ(three.BitsWritten(), 8 + 16 + 25 + 2 * 3);
}

// Delta forms made beforehand, as a client makes each frame's once, give the body written afresh: the same
// bytes, and on a measurer (which sizes an angle's delta its own way) the same size.
TEST(PlayerInputMessage, DeltaFormsMadeBeforehandWriteTheSameBody) {
    // The last chain leaves the 0 to 360 range on both sides, with jumps far larger than a normal
    // turn.
    const std::vector<std::vector<PlayerInputState>> chains{
        {{}, {}, {}},                                                                // nothing changes
        {{.Angle = 10.0f}, {.Angle = 10.004f}, {.Angle = 10.5f}, {.Angle = 9.0f}},   // the angle's deltas
        {{.Angle = 359.99f}, {.Angle = 0.01f}, {.Angle = 300.0f}, {.Angle = 0.0f}},  // across the wrap, far
        {{.MoveUp = true},
         {.MoveUp = true, .Fire = true},
         {.Dodge = true},
         {.MoveLeft = true, .UsePerk = true}},
        {{.Angle = -720.0f}, {.MoveRight = true, .Angle = 1.0e6f}, {.FireCancel = true, .Angle = -3.5f}},
    };
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const std::vector<PlayerInputState>& inputs = chains[c];
        std::vector<EncodedInputDelta> deltas(inputs.size());
        // Each entry lines up with the input of the same index. Entry 0 stays default because the
        // first input goes out in full and has no predecessor.
        for (std::size_t i = 1; i < inputs.size(); ++i) deltas[i] = inputs[i].EncodeDelta(inputs[i - 1]);
        const auto withDeltas = WrittenBytes(
            [&](vireo::IDataWriter& w) { PlayerInputMessage::WriteBody(w, 40, inputs, deltas); });
        EXPECT_EQ(withDeltas, Body(40, inputs)) << "chain " << c;
        vireo::DataWriteMeasurer fresh, given;
        PlayerInputMessage::WriteBody(fresh, 40, inputs);
        PlayerInputMessage::WriteBody(given, 40, inputs, deltas);
        EXPECT_EQ(given.BitsWritten(), fresh.BitsWritten()) << "chain " << c;
    }
}

TEST(PlayerInputMessage, OversizedCutAndEmptyBodiesAreErrors) {
    const std::vector<PlayerInputState> nine(9);
    std::array<InputFrame, 8> frames{};
    EXPECT_THROW(Read(Body(0, nine), frames), vireo::NetcodeError);
    auto cut = Body(0, std::vector<PlayerInputState>(3));
    // Three idle inputs take 8 + 16 + 25 + 6 = 55 bits. Four bytes keep 32 of them, so the data
    // runs out inside the full input.
    cut.resize(4);
    EXPECT_THROW(Read(cut, frames), vireo::NetcodeError);
    vireo::DataWriteMeasurer measurer;
    EXPECT_THROW(PlayerInputMessage::WriteBody(measurer, 0, {}), vireo::NetcodeError);
}

}  // namespace
}  // namespace skyrend::game::test
