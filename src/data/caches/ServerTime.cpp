/*
 * Pairs a server timestamp with the local clock reading taken at that moment, and derives the
 * present server time by adding the local time elapsed since.
 */
#include "data/caches/ServerTime.h"

#include <utility>

#include "engine/Time.h"

namespace skyrend::data {

ServerTime::ServerTime() : ServerTime(&engine::Time::RealtimeSinceStartup) {}

ServerTime::ServerTime(RealtimeClock clock) : _clock(std::move(clock)) {}

void ServerTime::SetServerTimestamp(std::int64_t unixSeconds) {
    _serverTimestamp = unixSeconds;
    _gameTimestamp = _clock();
}

bool ServerTime::TryGetServerTimeMS(std::int64_t& unixMilliseconds) const {
    if (_serverTimestamp == 0) {
        unixMilliseconds = 0;
        return false;
    }
    // Single precision on purpose: the estimate is what the rest of the system reckons with.
    const float elapsed = (_clock() - _gameTimestamp) * 1000.0f;
    // A stamp of 1000 set at clock 5.0 and read at 7.5 gives 1000000 + 2500 = 1002500 ms, which
    // TryGetServerTime cuts to 1002 s.
    unixMilliseconds = _serverTimestamp * 1000 + static_cast<std::int64_t>(elapsed);
    return true;
}

bool ServerTime::TryGetServerTime(std::int64_t& unixSeconds) const {
    std::int64_t milliseconds = 0;
    const bool known = TryGetServerTimeMS(milliseconds);
    unixSeconds = milliseconds / 1000;
    return known;
}

}  // namespace skyrend::data
