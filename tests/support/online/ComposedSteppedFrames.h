#pragma once
// The composed game's frames with its in-process match stepped by the test: every frame is 1/60 s of engine
// time and of the match's time (the newest room's loop runs one pass, the game client's and the netcode
// service's clock follows, and the client takes the snapshot the room sent before the engine steps), so the
// match gets the same frames however loaded the machine is. A frame starts at most every 1/60 s of the wall
// clock, so that the work off the frames (content loading, the scene loader) gets at least a wait's time of
// the wall clock; waits count engine seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Engine.h"
#include "skyrend/composition/Composition.h"
#include "support/online/ComposedSteppedMatch.h"

namespace skyrend::online::test {

class ComposedSteppedFrames {
public:
    static constexpr float Step = 1.0f / 60.0f;

    // For app::RegisterComposition.
    app::MatchClocks Clocks() const { return _match.Clocks(); }

    // One frame of `engine`.
    void Frame(engine::Engine& engine) {
        using Clock = std::chrono::steady_clock;
        std::this_thread::sleep_until(
            _last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(Step)));
        _last = Clock::now();
        EXPECT_TRUE(_match.Advance(Step)) << "the composed match";
        _engineSeconds += Step;
        engine.Step(Step);
    }

    void Frames(engine::Engine& engine, int n) {
        for (int i = 0; i < n; ++i) Frame(engine);
    }

    // Frames until `done`; false once `limitSeconds` of engine time pass first. `before` and `after` run
    // around each frame.
    bool Until(engine::Engine& engine, const std::function<bool()>& done, double limitSeconds,
               const std::function<void()>& before = {}, const std::function<void()>& after = {}) {
        const double start = _engineSeconds;
        while (!done()) {
            if (_engineSeconds - start > limitSeconds) return false;
            if (before) before();
            Frame(engine);
            if (after) after();
        }
        return true;
    }

    // The engine time these frames have run.
    double EngineSeconds() const { return _engineSeconds; }

private:
    ComposedSteppedMatch _match;
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
    double _engineSeconds = 0.0;
};

}  // namespace skyrend::online::test
