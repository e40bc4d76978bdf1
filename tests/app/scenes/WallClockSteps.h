#pragma once
// Frames at the wall clock's pace until a condition holds: for scenes whose other parts (the room, sockets,
// the HTTP client) run on threads of their own. For waiting on something to happen only.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Engine.h"

namespace skyrend::app::test {

inline bool StepAtWallClockUntil(engine::Engine& engine, const std::function<bool()>& done, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - start).count() > seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine.Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return true;
}

}  // namespace skyrend::app::test
