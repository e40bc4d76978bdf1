#pragma once
// Process-wide pool of byte arrays by exact length, so that steady traffic allocates nothing.
// Arrays come back zeroed; at most MaxFreePerLength free arrays are kept per length.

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

private:
    friend class BufferPool;
    PooledArray(BufferPool* pool, std::vector<std::uint8_t> bytes) : _pool(pool), _bytes(std::move(bytes)) {}
    void Return();

    BufferPool* _pool = nullptr;
    std::vector<std::uint8_t> _bytes;
};

class BufferPool {
public:
    static constexpr std::size_t MaxFreePerLength = 1024;

    static BufferPool& Shared();

    PooledArray GetBuffer(std::size_t length);
    // Gives every empty slot an array of `length` bytes, taking the free ones under one lock.
    void FillBuffers(std::size_t length, std::span<PooledArray* const> slots);
    std::size_t FreeCount(std::size_t length) const;

private:
    friend class PooledArray;
    void ReturnBuffer(std::vector<std::uint8_t>&& bytes);

    mutable std::mutex _mutex;
    std::map<std::size_t, std::vector<std::vector<std::uint8_t>>> _free;
};

}  // namespace vireo::connection
