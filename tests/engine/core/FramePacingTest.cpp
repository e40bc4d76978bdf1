#include <gtest/gtest.h>

#include <vector>

#include "engine/FramePacing.h"

namespace engine {
namespace {

// Each row: when the frame started and when its work ended; the slot it is given.
struct PacedFrame {
    double start;
    double workEnded;
    double slot;
};

TEST(FramePacerTest, SlotsStayOnePeriodApartThroughLateWakesAndStartAgainAfterALongStall) {
    constexpr double Period = 0.01;
    const std::vector<PacedFrame> frames = {
        {0.000, 0.004, 0.010},
        {0.0104, 0.013, 0.020},  // woke 0.4 ms late: the next slot does not move
        {0.0203, 0.031, 0.030},  // ran past its slot: no sleep, the slot still holds
        {0.031, 0.034, 0.040},
        {0.040, 0.075, 0.075},  // more than a period behind: slots start again from now
        {0.075, 0.078, 0.085},
    };
    FramePacer pacer;
    for (const PacedFrame& frame : frames)
        EXPECT_NEAR(pacer.NextSlot(frame.start, frame.workEnded, Period), frame.slot, 1e-12) << frame.start;

    pacer.Reset();
    EXPECT_NEAR(pacer.NextSlot(1.0, 1.001, Period), 1.01, 1e-12) << "after a reset, from the frame's start";
}

}  // namespace
}  // namespace engine
