#pragma once
// Time source and sleep of a room's work loop. The default is the steady clock with a real sleep; a test or
// benchmark can drive the loop in virtual time instead (each Sleep waiting for its own clock to move).

#include <chrono>
#include <thread>

namespace vireo {

class IRoomClock {
public:
    virtual ~IRoomClock() = default;
    // Monotonic seconds.
    virtual double Seconds() = 0;
    virtual void Sleep(double seconds) = 0;
    // Ends a Sleep in progress early; the room calls it when it shuts down.
    virtual void Interrupt() {}
};

class SteadyRoomClock final : public IRoomClock {
public:
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

}  // namespace vireo
