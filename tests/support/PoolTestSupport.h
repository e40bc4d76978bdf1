#pragma once
// Pools are process-wide, so a test cannot know what earlier tests (or earlier repeats) left idle in one.
// DrainedPool<T> takes every idle object of T's pool for its lifetime: while it lives the pool hands out
// exactly the objects returned since, oldest first. The held objects go back when it is destroyed.

#include <vector>

#include "netcode/io/ObjectPool.h"

namespace vireo::test {

template <class T>
class DrainedPool {
public:
    DrainedPool() {
        while (ObjectPool<T>::IdleCount() > 0) _held.push_back(ObjectPool<T>::Get());
    }
    DrainedPool(const DrainedPool&) = delete;
    DrainedPool& operator=(const DrainedPool&) = delete;

private:
    std::vector<Pooled<T>> _held;
};

}  // namespace vireo::test
