#pragma once
// A fixed ring of entries with a count, oldest entry first. Appending to a full ring overwrites the oldest
// entry (it is lost) and the new one becomes the newest; nothing moves and nothing is allocated after
// construction. Index 0 is the oldest entry, Count() - 1 the newest.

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
    void Clear() noexcept {
        _count = 0;
        _first = 0;
    }

    void Append(const T& entry) {
        if (_count == N) {
            _entries[_first] = entry;
            _first = Next(_first);
            return;
        }
        _entries[Slot(_count++)] = entry;
    }

    // Drops the oldest entry; nothing when empty.
    void RemoveOldest() {
        if (_count == 0) return;
        _first = Next(_first);
        --_count;
    }

    T& operator[](std::size_t index) noexcept { return _entries[Slot(index)]; }
    const T& operator[](std::size_t index) const noexcept { return _entries[Slot(index)]; }
    T& Oldest() noexcept { return _entries[_first]; }
    T& Newest() noexcept { return _entries[Slot(_count - 1)]; }
    const T& Newest() const noexcept { return _entries[Slot(_count - 1)]; }

private:
    static std::size_t Next(std::size_t slot) noexcept { return slot + 1 == N ? 0 : slot + 1; }
    std::size_t Slot(std::size_t index) const noexcept {
        const std::size_t slot = _first + index;
        return slot >= N ? slot - N : slot;
    }

    std::array<T, N> _entries{};
    std::size_t _first = 0;  // the oldest entry's slot
    std::size_t _count = 0;
};

}  // namespace skyrend::game
