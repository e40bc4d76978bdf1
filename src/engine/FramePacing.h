#pragma once
// Frame pacing for a loop with a target rate. Frames start on fixed slots one period apart, so a late wake
// does not push every later frame back (the rate stays the target's on average); a loop that falls more
// than a period behind starts its slots again from now instead of running a burst to catch up. The sleep
// wakes early and yields the last stretch, since a plain sleep oversleeps by the scheduler's granularity.

#include <chrono>
#include <optional>
#include <thread>

namespace engine {

class FramePacer {
public:
    // The time the frame that started at `frameStart` should give way to the next one.
    double NextSlot(double frameStart, double now, double period) {
        double slot = (_slot ? *_slot : frameStart) + period;
        if (slot < now - period) slot = now;
        _slot = slot;
        return slot;
    }
    // After an uncapped stretch: the next paced frame starts the slots again.
    void Reset() { _slot.reset(); }

private:
    std::optional<double> _slot;
};

// Sleeps until `now()` reaches `target` (seconds of the same clock).
template <class Now>
void SleepPreciselyUntil(double target, Now&& now) {
    constexpr double Yielded = 0.001;
    const double wait = target - now();
    if (wait <= 0.0) return;
    if (wait > Yielded) std::this_thread::sleep_for(std::chrono::duration<double>(wait - Yielded));
    while (now() < target) std::this_thread::yield();
}

}  // namespace engine
