#include <gtest/gtest.h>

#include <string>

#include "devtools/console/FpsMeter.h"
#include "devtools/console/NetworkGraph.h"

namespace skyrend::devtools {
namespace {

// The new right-hand column of a step: every sixth row the grid, the bar's rows below its height (half
// transparent, its top pixel opaque), the translucent background above.
TEST(NetworkGraph, AStepDrawsItsBytesAsTheNewColumn) {
    const struct {
        std::int64_t Bytes;
        int Height;
        GraphPixel Bar;
    } cases[] = {{500, 30, NetworkGraph::Yellow}, {1000, 60, NetworkGraph::Red},
                 {5000, 60, NetworkGraph::Red},   {17, 1, NetworkGraph::Yellow},
                 {16, 0, NetworkGraph::Yellow},   {0, 0, NetworkGraph::Yellow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        NetworkGraph graph;
        graph.Step(c.Bytes);
        const int x = NetworkGraph::Width - 1;
        GraphPixel translucent = c.Bar;
        translucent.A = 128;
        for (int y = 0; y < NetworkGraph::Height; ++y) {
            GraphPixel expected = y % 6 == 0     ? NetworkGraph::Grid
                                  : y < c.Height ? translucent
                                                 : NetworkGraph::Background;
            if (y == c.Height - 1) expected = c.Bar;
            EXPECT_EQ(graph.At(x, y), expected) << "row " << y;
        }
        EXPECT_EQ(graph.At(0, 30), NetworkGraph::Background) << "the rest of the picture is untouched";
    }
}

TEST(NetworkGraph, EachStepScrollsThePictureOnePixelLeft) {
    NetworkGraph graph;
    graph.Step(1000);
    graph.Step(0);
    graph.Step(0);
    const int x = NetworkGraph::Width - 3;
    EXPECT_EQ(graph.At(x, 59), NetworkGraph::Red);
    EXPECT_EQ(graph.At(x + 1, 59), NetworkGraph::Background);
    EXPECT_EQ(graph.At(x - 1, 59), NetworkGraph::Background);
}

TEST(FpsMeter, SmoothsTheFrameTimeAndWritesItsLine) {
    FpsMeter meter;
    meter.Frame(2.5f);
    EXPECT_EQ(meter.Text(), "FPS: 4 MS: 250 Avg FPS 0 \n Min FPS 0 Max FPS 0")
        << "a tenth of the first frame";
    for (int i = 0; i < 300; ++i) meter.Frame(1.0f / 50.0f);
    EXPECT_NEAR(meter.DeltaTime(), 0.02f, 1e-4f);
}

// A run samples once a second while its clock runs at twice real time: it ends after 60 s with 60
// samples, the smallest and largest running average its result. A second run starts from an empty store.
TEST(FpsMeter, ARunSamplesEverySecondAndEndsAfterSixtySecondsWithItsExtremes) {
    FpsMeter meter;
    for (int i = 0; i < 100; ++i) meter.Frame(1.0f / 60.0f);
    meter.SetCalculateAvgFPS(true);
    int frames = 0;
    const auto second = [&](float fps) {
        for (int i = 0; i < static_cast<int>(fps) && meter.CalculateAvgFPS(); ++i, ++frames)
            meter.Frame(1.0f / fps);
    };
    for (int s = 0; s < 30; ++s) second(60.0f);
    for (int s = 0; s < 40 && meter.CalculateAvgFPS(); ++s) second(30.0f);
    EXPECT_FALSE(meter.CalculateAvgFPS()) << "the run ended";
    EXPECT_NEAR(frames / 60.0, 45.0, 3.0) << "about 60 s of time, half of it at 30 frames a second";
    EXPECT_NEAR(meter.SampleCount(), 60, 2);
    EXPECT_GE(meter.GetMaxFPS(), 58);
    EXPECT_LE(meter.GetMaxFPS(), 60);
    EXPECT_GT(meter.GetMinFPS(), 30) << "the running average never falls to the last second's rate";
    EXPECT_LT(meter.GetMinFPS(), meter.GetMaxFPS());

    meter.SetCalculateAvgFPS(true);
    EXPECT_EQ(meter.SampleCount(), 0) << "a new run starts from an empty store";
    for (int s = 0; s < 200 && meter.CalculateAvgFPS(); ++s) second(60.0f);
    EXPECT_LE(meter.SampleCount(), FpsMeter::MaxSampleCount);
}

}  // namespace
}  // namespace skyrend::devtools
