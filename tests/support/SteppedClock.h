#pragma once
// A clock that moves only when the test steps it. A Sleep moves it by the time asked for at once, so a
// loop that sleeps runs at full speed in simulated time.

#include <atomic>

#include "netcode/io/Clock.h"

namespace skyrend::test {

class SteppedClock final : public vireo::IClock {
public:
    explicit SteppedClock(double start = 1000.0) : _now(start) {}
    double Seconds() override { return _now.load(); }
    void Sleep(double seconds) override { Advance(seconds); }
    void Advance(double seconds) { _now.fetch_add(seconds); }

private:
    std::atomic<double> _now;
};

}  // namespace skyrend::test
