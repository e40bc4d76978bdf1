#pragma once
// Polls a condition that another thread (a socket, a server loop) makes true, up to a limit of real time.
// For waiting on something to happen only: a test never waits to prove that something did not happen.

#include <chrono>
#include <functional>
#include <thread>

namespace skyrend::test {

inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000),
                      std::chrono::milliseconds poll = std::chrono::milliseconds(2)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(poll);
    }
    return done();
}

}  // namespace skyrend::test
