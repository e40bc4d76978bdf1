#pragma once
// The backend's clock: one reading taken from the authentication reply, advanced by the device's real
// time since start-up. Unknown (stamp 0) until the first authentication; every later one re-anchors it.
// Main thread only.

#include <cstdint>
#include <functional>

namespace skyrend::data {

class ServerTime {
public:
    // Seconds of real time since the application started.
    using RealtimeClock = std::function<float()>;

    // The engine's real time since start-up.
    ServerTime();
    explicit ServerTime(RealtimeClock clock);

    std::int64_t ServerTimestamp() const { return _serverTimestamp; }
    // Unix seconds of the backend, noted together with the real time now.
    void SetServerTimestamp(std::int64_t unixSeconds);

    // False and 0 before the first authentication. The elapsed part is truncated, never rounded up.
    bool TryGetServerTimeMS(std::int64_t& unixMilliseconds) const;
    bool TryGetServerTime(std::int64_t& unixSeconds) const;

private:
    RealtimeClock _clock;
    std::int64_t _serverTimestamp = 0;
    float _gameTimestamp = 0;
};

}  // namespace skyrend::data
