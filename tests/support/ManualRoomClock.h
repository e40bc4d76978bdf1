#pragma once
// A room clock driven by the test (the room tests, the headless match and the stepped loopback match).

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "netcode/io/Clock.h"

namespace vireo::test {

// Virtual time for a room's loop: the loop parks in Sleep until the test advances the clock, so each
// Advance runs the loop until it sleeps again, with exactly the dt the test chose.
class ManualRoomClock final : public IClock {
public:
    double Seconds() override {
        std::lock_guard lock(_mutex);
        return _now;
    }
    void Sleep(double) override {
        std::unique_lock lock(_mutex);
        ++_sleeps;
        _parked = true;
        NotifyUnlocked(lock);
        _changed.wait(lock, [&] { return _release || _interrupted; });
        _release = false;
        _parked = false;
    }
    void Interrupt() override {
        std::unique_lock lock(_mutex);
        _interrupted = true;
        NotifyUnlocked(lock);
    }
    // False when the loop did not park again within the time-out (it ended, or is stuck).
    bool Advance(double seconds, std::chrono::milliseconds timeout = DefaultTimeout) {
        std::unique_lock lock(_mutex);
        if (!_changed.wait_for(lock, timeout, [&] { return _parked || _interrupted; }) || _interrupted)
            return false;
        const long before = _sleeps;
        _now += seconds;
        _release = true;
        NotifyUnlocked(lock);
        return _changed.wait_for(lock, timeout, [&] { return _sleeps > before || _interrupted; }) &&
               !_interrupted;
    }
    bool WaitParked() {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, DefaultTimeout, [&] { return _parked; });
    }

private:
    // Wakes the other side with the lock given back first, so the woken thread does not find it held and
    // block on it again (on one processor each such block is two more switches); `lock` is held again on
    // return.
    void NotifyUnlocked(std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        _changed.notify_all();
        lock.lock();
    }

    static constexpr std::chrono::milliseconds DefaultTimeout{5000};
    std::mutex _mutex;
    std::condition_variable _changed;
    double _now = 1000.0;
    long _sleeps = 0;
    bool _parked = false;
    bool _release = false;
    bool _interrupted = false;
};

}  // namespace vireo::test
