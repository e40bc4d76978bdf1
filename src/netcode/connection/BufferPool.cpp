/*
 * Lends out byte arrays and takes them back through PooledArray, whose destructor and move
 * assignment return what they hold. An array is zeroed before it enters the free list of its
 * length, so GetBuffer and FillBuffers can hand it out unchanged. Allocation and zeroing happen
 * outside the pool's lock.
 */
#include "netcode/connection/BufferPool.h"

#include <algorithm>
#include <utility>

namespace vireo::connection {

// Clearing the source's pool pointer leaves one owner, so the array is returned once.
PooledArray::PooledArray(PooledArray&& other) noexcept
    : _pool(std::exchange(other._pool, nullptr)),
      _bytes(std::move(other._bytes)),
      _dirty(std::exchange(other._dirty, 0)) {}

PooledArray& PooledArray::operator=(PooledArray&& other) noexcept {
    if (this != &other) {
        Return();
        _pool = std::exchange(other._pool, nullptr);
        _bytes = std::move(other._bytes);
        _dirty = std::exchange(other._dirty, 0);
    }
    return *this;
}

PooledArray::~PooledArray() {
    Return();
}

// Does nothing to the pool when the array is empty, so it can run repeatedly.
void PooledArray::Return() {
    if (_pool != nullptr) {
        _pool->ReturnBuffer(std::move(_bytes), _dirty);
        _pool = nullptr;
    }
    _bytes = {};
    _dirty = 0;
}

BufferPool& BufferPool::Shared() {
    static BufferPool pool;
    return pool;
}

PooledArray BufferPool::GetBuffer(std::size_t length) {
    {
        std::lock_guard lock(_mutex);
        auto it = _free.find(length);
        if (it != _free.end() && !it->second.empty()) {
            std::vector<std::uint8_t> bytes = std::move(it->second.back());
            it->second.pop_back();
            return PooledArray(this, std::move(bytes));
        }
    }
    return PooledArray(this, std::vector<std::uint8_t>(length));
}

void BufferPool::FillBuffers(std::size_t length, std::span<PooledArray* const> slots) {
    {
        std::lock_guard lock(_mutex);
        auto it = _free.find(length);
        for (PooledArray* slot : slots) {
            // A slot that holds an array keeps it (replacing it here would hand it back under this lock).
            if (*slot || it == _free.end() || it->second.empty()) {
                continue;
            }
            slot->Take(this, std::move(it->second.back()));
            it->second.pop_back();
        }
    }
    // Slots the free list could not fill get new, zero-initialised arrays, after the lock is
    // released.
    for (PooledArray* slot : slots) {
        if (!*slot) {
            slot->Take(this, std::vector<std::uint8_t>(length));
        }
    }
}

std::size_t BufferPool::FreeCount(std::size_t length) const {
    std::lock_guard lock(_mutex);
    auto it = _free.find(length);
    return it == _free.end() ? 0 : it->second.size();
}

void BufferPool::ZeroWritten(std::vector<std::uint8_t>& bytes, std::size_t dirty) {
    std::fill_n(bytes.begin(), static_cast<std::ptrdiff_t>(std::min(dirty, bytes.size())), std::uint8_t{0});
}

// The size is still intact when it picks the list: std::move only casts, and the bytes leave in
// KeepLocked.
void BufferPool::ReturnBuffer(std::vector<std::uint8_t>&& bytes, std::size_t dirty) {
    ZeroWritten(bytes, dirty);
    std::lock_guard lock(_mutex);
    KeepLocked(_free[bytes.size()], std::move(bytes));
}

// When the list is full the array is not taken, and its memory is freed by the caller's owner.
void BufferPool::KeepLocked(FreeList& list, std::vector<std::uint8_t>&& bytes) {
    if (list.size() < MaxFreePerLength) {
        list.push_back(std::move(bytes));
    }
}

}  // namespace vireo::connection
