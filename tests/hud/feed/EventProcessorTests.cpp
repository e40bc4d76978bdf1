#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hud/feed/EventProcessor.h"

namespace skyrend::hud {
namespace {

// Delays and frame times that add up exactly in binary.
constexpr float Frame = 0.25f;
constexpr float Present = 0.5f;
constexpr float Exit = 1.0f;
constexpr float Start = 0.25f;

class RecordingQueue final : public EventProcessor<int> {
public:
    RecordingQueue() : EventProcessor(Present, Exit, Start) {}
    std::string Log;
    int Ticks = 0;
    float FrameTime = Frame;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++Ticks;
            Tick();
        }
    }

protected:
    void KillEvents() override { Note("kill"); }
    void OnEventReady(const int& event) override { Note("ready" + std::to_string(event)); }
    void OnEventQueueEmpty() override { Note("empty"); }

private:
    void Note(const std::string& what) {
        if (!Log.empty()) Log += ' ';
        Log += std::to_string(Ticks) + ":" + what;
    }
};

struct QueueCase {
    const char* Name;
    std::function<void(RecordingQueue&)> Drive;
    const char* Expected;
};

void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.Name;
}

class EventProcessorTable : public ::testing::TestWithParam<QueueCase> {};

TEST_P(EventProcessorTable, PresentsPacedAndEndsTheBurstAfterTheLinger) {
    auto state = std::make_shared<online::GameStateChangedSignal>();
    RecordingQueue queue;
    queue.GameStateChangedSignal = state;
    queue.DeltaTime = [&queue] { return queue.FrameTime; };
    queue.Initialize();
    GetParam().Drive(queue);
    // The flush comes through the round's state.
    EXPECT_EQ(queue.Log, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventProcessorTable,
    ::testing::Values(
        // The start delay (one frame) before the first, the linger (four frames) after the last.
        QueueCase{"OneEvent",
                  [](RecordingQueue& q) {
                      q.AddEvent(1);
                      q.Step(8);
                  },
                  "2:ready1 7:empty"},
        // Three in one frame: one a frame at most, each next one the present delay (two frames) plus a frame
        // on.
        QueueCase{"Burst",
                  [](RecordingQueue& q) {
                      q.AddEvent(1);
                      q.AddEvent(2);
                      q.AddEvent(3);
                      q.Step(14);
                  },
                  "2:ready1 5:ready2 8:ready3 13:empty"},
        // Queued during the linger: paced by the present delay, and the burst does not end in between.
        QueueCase{"ReentryDuringLinger",
                  [](RecordingQueue& q) {
                      q.AddEvent(1);
                      q.Step(4);
                      q.AddEvent(2);
                      q.Step(9);
                  },
                  "2:ready1 7:ready2 12:empty"},
        // After the linger a new burst waits the start delay again.
        QueueCase{"ReentryAfterLinger",
                  [](RecordingQueue& q) {
                      q.AddEvent(1);
                      q.Step(7);
                      q.AddEvent(2);
                      q.Step(2);
                  },
                  "2:ready1 7:empty 9:ready2"},
        // A null head shows nothing but takes its slot.
        QueueCase{"NullHead",
                  [](RecordingQueue& q) {
                      q.AddEvent(std::nullopt);
                      q.AddEvent(2);
                      q.Step(11);
                  },
                  "5:ready2 10:empty"},
        // Game over drops what waits and clears at once; the burst still ends after the linger.
        QueueCase{"GameOverFlush",
                  [](RecordingQueue& q) {
                      q.AddEvent(1);
                      q.AddEvent(2);
                      q.AddEvent(3);
                      q.Step(1);
                      q.GameStateChangedSignal->Fire(game::GameState::GameOver);
                      q.Step(6);
                  },
                  "1:kill 6:empty"},
        QueueCase{"OtherStatesAreIgnored",
                  [](RecordingQueue& q) {
                      q.AddEvent(1);
                      q.GameStateChangedSignal->Fire(game::GameState::Overtime);
                      q.Step(2);
                  },
                  "2:ready1"},
        // A paused clock presents nothing and ends no burst.
        QueueCase{"PausedClock",
                  [](RecordingQueue& q) {
                      q.AddEvent(1);
                      q.Step(2);
                      q.AddEvent(2);
                      q.FrameTime = 0.0f;
                      q.Step(100);
                  },
                  "2:ready1"},
        QueueCase{"Disposed",
                  [](RecordingQueue& q) {
                      q.AddEvent(1);
                      q.Dispose();
                      q.AddEvent(2);
                      q.Step(10);
                      q.GameStateChangedSignal->Fire(game::GameState::GameOver);
                  },
                  ""}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace skyrend::hud
