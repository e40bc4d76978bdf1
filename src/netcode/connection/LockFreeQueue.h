#pragma once
// Bounded multi-producer, multi-consumer queue that uses compare-and-swap only (no locks).
// Each cell carries a sequence stamp that tells producers and consumers whose turn it is, which also
// rules out the reuse (ABA) problems of a linked queue with recycled nodes. Capacity is rounded up to a
// power of two; TryEnqueue fails when the queue is full, TryDequeue when it is empty.

#include <atomic>
#include <bit>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vireo::connection {

template <class T>
class LockFreeQueue {
public:
    explicit LockFreeQueue(std::size_t capacity) {
        if (capacity < 2) {
            throw std::invalid_argument("LockFreeQueue: capacity must be at least 2");
        }
        _capacity = std::bit_ceil(capacity);
        _mask = _capacity - 1;
        _cells = std::make_unique<Cell[]>(_capacity);
        for (std::size_t i = 0; i < _capacity; ++i) {
            _cells[i].sequence.store(i, std::memory_order_relaxed);
        }
    }
    LockFreeQueue(const LockFreeQueue&) = delete;
    LockFreeQueue& operator=(const LockFreeQueue&) = delete;

    bool TryEnqueue(T&& item) {
        std::size_t position = _tail.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = _cells[position & _mask];
            const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto diff = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position);
            if (diff == 0) {
                if (_tail.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                    cell.value.emplace(std::move(item));
                    cell.sequence.store(position + 1, std::memory_order_release);
                    return true;
                }
            } else if (diff < 0) {
                return false;
            } else {
                position = _tail.load(std::memory_order_relaxed);
            }
        }
    }

    bool TryDequeue(T& out) {
        std::size_t position = _head.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = _cells[position & _mask];
            const std::size_t sequence = cell.sequence.load(std::memory_order_acquire);
            const auto diff =
                static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position + 1);
            if (diff == 0) {
                if (_head.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                    out = std::move(*cell.value);
                    cell.value.reset();
                    cell.sequence.store(position + _capacity, std::memory_order_release);
                    return true;
                }
            } else if (diff < 0) {
                return false;
            } else {
                position = _head.load(std::memory_order_relaxed);
            }
        }
    }

    // Drops every queued item.
    void Clear() {
        T discarded;
        while (TryDequeue(discarded)) {
        }
    }

    std::size_t Capacity() const { return _capacity; }

private:
    struct Cell {
        std::atomic<std::size_t> sequence{0};
        std::optional<T> value;
    };

    std::size_t _capacity = 0;
    std::size_t _mask = 0;
    std::unique_ptr<Cell[]> _cells;
    alignas(64) std::atomic<std::size_t> _head{0};
    alignas(64) std::atomic<std::size_t> _tail{0};
};

}  // namespace vireo::connection
