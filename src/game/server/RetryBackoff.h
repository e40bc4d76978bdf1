#pragma once
// The attempts of one backend call that may fail: after the n-th failed attempt the next one is due
// FirstDelay x 2^(n-1) seconds later, until MaxAttempts have been made. Times are the match's network time;
// the owner makes every attempt itself and asks from its tick whether a retry is due. Room thread only.

#include <cmath>
#include <cstdint>
#include <optional>

namespace skyrend::game {

class RetryBackoff {
public:
    static constexpr std::int32_t DefaultMaxAttempts = 4;
    static constexpr double DefaultFirstDelay = 2.0;

    constexpr explicit RetryBackoff(std::int32_t maxAttempts = DefaultMaxAttempts,
                                    double firstDelay = DefaultFirstDelay) noexcept
        : _maxAttempts(maxAttempts), _firstDelay(firstDelay) {}

    // Forgets earlier attempts and any scheduled retry: a new call begins.
    void Reset() noexcept {
        _attempts = 0;
        _retryAt.reset();
    }
    // An attempt goes out now.
    void OnAttempt() noexcept { ++_attempts; }
    // The last attempt failed: true with the next one scheduled, false when every attempt is spent.
    bool OnFailure(double now) noexcept {
        _retryAt.reset();
        if (_attempts >= _maxAttempts) return false;
        _retryAt = now + _firstDelay * std::pow(2.0, _attempts - 1);
        return true;
    }
    // True, once, when the scheduled retry is due; the caller makes it then.
    bool TakeDue(double now) noexcept {
        if (!_retryAt || now < *_retryAt) return false;
        _retryAt.reset();
        return true;
    }

    std::int32_t Attempts() const noexcept { return _attempts; }
    bool IsScheduled() const noexcept { return _retryAt.has_value(); }

private:
    std::int32_t _maxAttempts;
    double _firstDelay;
    std::int32_t _attempts = 0;
    std::optional<double> _retryAt;
};

}  // namespace skyrend::game
