#include "netcode/connection/BufferPool.h"

#include <algorithm>
#include <utility>

namespace vireo::connection {

PooledArray::PooledArray(PooledArray&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)), bytes_(std::move(other.bytes_)) {}

PooledArray& PooledArray::operator=(PooledArray&& other) noexcept {
    if (this != &other) {
        Return();
        pool_ = std::exchange(other.pool_, nullptr);
        bytes_ = std::move(other.bytes_);
    }
    return *this;
}

PooledArray::~PooledArray() {
    Return();
}

void PooledArray::Return() {
    if (pool_ != nullptr) {
        pool_->ReturnBuffer(std::move(bytes_));
        pool_ = nullptr;
    }
    bytes_ = {};
}

BufferPool& BufferPool::Shared() {
    static BufferPool pool;
    return pool;
}

PooledArray BufferPool::GetBuffer(std::size_t length) {
    {
        std::lock_guard lock(mutex_);
        auto it = free_.find(length);
        if (it != free_.end() && !it->second.empty()) {
            std::vector<std::uint8_t> bytes = std::move(it->second.back());
            it->second.pop_back();
            return PooledArray(this, std::move(bytes));
        }
    }
    return PooledArray(this, std::vector<std::uint8_t>(length));
}

void BufferPool::FillBuffers(std::size_t length, std::span<PooledArray* const> slots) {
    {
        std::lock_guard lock(mutex_);
        auto it = free_.find(length);
        for (PooledArray* slot : slots) {
            // A slot that holds an array keeps it (replacing it here would hand it back under this lock).
            if (*slot || it == free_.end() || it->second.empty()) {
                continue;
            }
            *slot = PooledArray(this, std::move(it->second.back()));
            it->second.pop_back();
        }
    }
    for (PooledArray* slot : slots) {
        if (!*slot) {
            *slot = PooledArray(this, std::vector<std::uint8_t>(length));
        }
    }
}

std::size_t BufferPool::FreeCount(std::size_t length) const {
    std::lock_guard lock(mutex_);
    auto it = free_.find(length);
    return it == free_.end() ? 0 : it->second.size();
}

void BufferPool::ReturnBuffer(std::vector<std::uint8_t>&& bytes) {
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    std::lock_guard lock(mutex_);
    auto& list = free_[bytes.size()];
    if (list.size() < MaxFreePerLength) {
        list.push_back(std::move(bytes));
    }
}

}  // namespace vireo::connection
