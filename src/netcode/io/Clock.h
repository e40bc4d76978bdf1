#pragma once
// The time source (and sleep) of the netcode's loops and timers: the room's work loop, the game client's
// reliability endpoint and snapshot silence, a server client's endpoint, the netcode service's network
// clock. The default is the steady clock with a real sleep; a test or benchmark hands in a clock it steps
// itself, so that time moves only when the test says so.

#include <chrono>
#include <memory>
#include <thread>

namespace vireo {

class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic seconds.
    virtual double Seconds() = 0;
    virtual void Sleep(double seconds) = 0;
    // Ends a Sleep in progress early; a room calls it when it shuts down.
    virtual void Interrupt() {}
};

class SteadyClock final : public IClock {
public:
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

// `clock`, or the steady clock when none is given.
inline std::shared_ptr<IClock> ClockOrSteady(std::shared_ptr<IClock> clock) {
    return clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

}  // namespace vireo
