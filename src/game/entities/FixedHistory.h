#pragma once
// A fixed array with a count, oldest entry first. Appending to a full array moves every entry one place
// toward the front (the oldest is lost) and writes the new one last; nothing is allocated after
// construction. Index 0 is the oldest entry, Count() - 1 the newest.

#include <algorithm>
#include <array>
#include <cstddef>

namespace skyrend::game {

template <class T, std::size_t N>
class FixedHistory {
    static_assert(N > 0, "a history holds at least one entry");

public:
    static constexpr std::size_t Capacity = N;

    std::size_t Count() const noexcept { return _count; }
    bool Empty() const noexcept { return _count == 0; }
    bool Full() const noexcept { return _count == N; }
    void Clear() noexcept { _count = 0; }

    void Append(const T& entry) {
        if (_count == N) {
            std::move(_entries.begin() + 1, _entries.end(), _entries.begin());
            _entries[N - 1] = entry;
            return;
        }
        _entries[_count++] = entry;
    }

    // Drops the oldest entry; nothing when empty.
    void RemoveOldest() {
        if (_count == 0) return;
        std::move(_entries.begin() + 1, _entries.begin() + static_cast<std::ptrdiff_t>(_count),
                  _entries.begin());
        --_count;
    }

    T& operator[](std::size_t index) noexcept { return _entries[index]; }
    const T& operator[](std::size_t index) const noexcept { return _entries[index]; }
    T& Oldest() noexcept { return _entries[0]; }
    T& Newest() noexcept { return _entries[_count - 1]; }
    const T& Newest() const noexcept { return _entries[_count - 1]; }

private:
    std::array<T, N> _entries{};
    std::size_t _count = 0;
};

}  // namespace skyrend::game
