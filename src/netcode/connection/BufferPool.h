#pragma once
// Process-wide pool of byte arrays by exact length, so that steady traffic allocates nothing.
// Arrays come back zeroed; at most MaxFreePerLength free arrays are kept per length. Zeroing on return
// costs a 2 KB write per datagram, so a writer that knows which prefix it wrote can say so and only
// that prefix is zeroed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

namespace vireo::connection {

class BufferPool;

// Owns one pooled array and hands it back to its pool when destroyed.
class PooledArray {
public:
    PooledArray() = default;
    PooledArray(PooledArray&& other) noexcept;
    PooledArray& operator=(PooledArray&& other) noexcept;
    PooledArray(const PooledArray&) = delete;
    PooledArray& operator=(const PooledArray&) = delete;
    ~PooledArray();

    std::uint8_t* Data() { return _bytes.data(); }
    const std::uint8_t* Data() const { return _bytes.data(); }
    std::size_t Size() const { return _bytes.size(); }
    std::span<std::uint8_t> Span() { return _bytes; }
    std::span<const std::uint8_t> Span() const { return _bytes; }
    explicit operator bool() const { return _pool != nullptr; }

    // Only for an array that has not been written since it came from the pool (so it is all zero):
    // from now on its writer reports each write with Wrote(), and only the reported prefix is zeroed on
    // return. Without this call the whole array is zeroed.
    void TrackWrites() { _dirty = 0; }
    void Wrote(std::size_t length) { _dirty = std::max(_dirty, std::min(length, _bytes.size())); }

private:
    friend class BufferPool;
    PooledArray(BufferPool* pool, std::vector<std::uint8_t> bytes)
        : _pool(pool), _bytes(std::move(bytes)), _dirty(_bytes.size()) {}
    // An empty array takes `bytes` of `pool` (a move-assignment would first hand back what it holds).
    void Take(BufferPool* pool, std::vector<std::uint8_t>&& bytes) {
        _pool = pool;
        _bytes = std::move(bytes);
        _dirty = _bytes.size();
    }
    void Return();

    BufferPool* _pool = nullptr;
    std::vector<std::uint8_t> _bytes;
    std::size_t _dirty = 0;  // the leading bytes that may be non-zero
};

class BufferPool {
public:
    static constexpr std::size_t MaxFreePerLength = 1024;

    static BufferPool& Shared();

    PooledArray GetBuffer(std::size_t length);
    // Gives every empty slot an array of `length` bytes, taking the free ones under one lock.
    void FillBuffers(std::size_t length, std::span<PooledArray* const> slots);
    std::size_t FreeCount(std::size_t length) const;

    // Hands back the array `arrayOf(item)` of every item, leaving each empty, under one lock of its pool
    // rather than one per array: a reader that frees a batch of datagrams would otherwise take the lock
    // the receive thread fills its batches under once per datagram.
    template <class Items, class ArrayOf>
    static void ReturnAll(Items& items, ArrayOf arrayOf);

private:
    friend class PooledArray;
    static void ZeroWritten(std::vector<std::uint8_t>& bytes, std::size_t dirty);
    void ReturnBuffer(std::vector<std::uint8_t>&& bytes, std::size_t dirty);
    using FreeList = std::vector<std::vector<std::uint8_t>>;
    // Under the lock: keeps the array in the free list of its length if there is room for it.
    static void KeepLocked(FreeList& list, std::vector<std::uint8_t>&& bytes);

    mutable std::mutex _mutex;
    std::map<std::size_t, FreeList> _free;
};

template <class Items, class ArrayOf>
void BufferPool::ReturnAll(Items& items, ArrayOf arrayOf) {
    for (auto& item : items) {
        PooledArray& array = arrayOf(item);
        if (array._pool != nullptr) {
            ZeroWritten(array._bytes, array._dirty);
        }
    }
    BufferPool* lockedPool = nullptr;
    std::unique_lock<std::mutex> lock;
    FreeList* list = nullptr;  // of the locked pool, for arrays of `length` bytes
    std::size_t length = 0;
    for (auto& item : items) {
        PooledArray& array = arrayOf(item);
        if (array._pool == nullptr) {
            continue;
        }
        if (array._pool != lockedPool) {
            lock = std::unique_lock(array._pool->_mutex);
            lockedPool = array._pool;
            list = nullptr;
        }
        if (list == nullptr || length != array._bytes.size()) {
            length = array._bytes.size();
            list = &lockedPool->_free[length];
        }
        KeepLocked(*list, std::move(array._bytes));
        array._pool = nullptr;
        array._bytes = {};
        array._dirty = 0;
    }
}

}  // namespace vireo::connection
