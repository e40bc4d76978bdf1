#pragma once
// Per-type object pools and the handle they hand out.
//
// `Pooled<T>` is a unique owner: destroying or resetting it returns the object to the pool of the exact class
// that created it (the deleter remembers the original object, so a handle may be converted to a base or
// cross-cast with PooledCast and still go home). Releasing is therefore exactly-once by construction.
// `ObjectPool<T>::Return` is the explicit way back for objects made elsewhere and refuses any object whose
// exact class is not T. Pools are locked per type (PoolLock) and shared by every thread.
//
// A class with a static `RenewPooled(T&)` (every game entity) is handed that object after Reset, with T its
// exact class, to build it anew in place: such objects come back as new ones, not as cleared ones. A class
// with a static `PreparePooled(T&)` is handed each object the pool makes (ahead in Reserve, or in a Get
// that finds none idle), to grow what its first use would, so an object made on demand and given back
// later serves as one made ahead.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "netcode/io/IPoolable.h"
#include "netcode/io/NetcodeError.h"

namespace vireo {

struct PoolDeleter {
    void (*Recycle)(void* original) noexcept = nullptr;
    void* Original = nullptr;

    template <class T>
    void operator()(T*) const noexcept {
        if (Recycle != nullptr) Recycle(Original);
    }
};

template <class T>
using Pooled = std::unique_ptr<T, PoolDeleter>;

// Wraps an object that no pool made (for example one created by a class registry); it is deleted on release.
template <class T>
Pooled<T> AdoptUnpooled(std::unique_ptr<T> object) {
    T* raw = object.release();
    return Pooled<T>(
        raw, PoolDeleter{[](void* p) noexcept { std::default_delete<T>{}(static_cast<T*>(p)); }, raw});
}

// Moves ownership to a handle of another static type when the object is a To; otherwise returns an empty
// handle and leaves `from` untouched.
template <class To, class From>
Pooled<To> PooledCast(Pooled<From>&& from) {
    To* to = dynamic_cast<To*>(from.get());
    if (to == nullptr) return Pooled<To>(nullptr, PoolDeleter{});
    PoolDeleter deleter = from.get_deleter();
    from.release();
    return Pooled<To>(to, deleter);
}

std::string PoolTypeMismatchText(const std::type_info& objectType, const std::type_info& poolType);

// Asks for the cache lines of `bytes` bytes at `object` ahead of a write (a hint only; at most 8 lines).
inline void PrefetchForWrite(const void* object, std::size_t bytes) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    const auto* at = static_cast<const char*>(object);
    for (std::size_t line = 0; line < bytes && line < 8 * 64; line += 64) __builtin_prefetch(at + line, 1);
#else
    (void)object;
    (void)bytes;
#endif
}

// The lock of one pool, held for a few steps of its idle queue: taken and given back with one atomic
// operation (no library call) while no other thread wants it; a taker that finds it held sleeps until it is
// released (a holder that was preempted costs the others no spinning).
class PoolLock {
public:
    void lock() noexcept {
        int free = Free;
        if (!_state.compare_exchange_strong(free, Held, std::memory_order_acquire)) LockContended();
    }
    void unlock() noexcept {
        if (_state.exchange(Free, std::memory_order_release) == HeldWithSleepers) _state.notify_one();
    }

private:
    static constexpr int Free = 0;
    static constexpr int Held = 1;
    static constexpr int HeldWithSleepers = 2;

    // Marks the lock as wanted by a sleeper, so that its release wakes one.
    void LockContended() noexcept {
        while (_state.exchange(HeldWithSleepers, std::memory_order_acquire) != Free)
            _state.wait(HeldWithSleepers, std::memory_order_relaxed);
    }

    std::atomic<int> _state{Free};
};

template <class T>
class ObjectPool {
    static_assert(std::is_base_of_v<IPoolable, T>, "pooled classes derive from IPoolable");

public:
    // Idle objects kept per class; objects returned beyond this are destroyed instead of kept.
    static constexpr std::size_t MaxIdle = 65536;

    static Pooled<T> Get() {
        std::unique_ptr<T> object;
        {
            ObjectPool& pool = Instance();
            std::lock_guard lock(pool._lock);
            if (!pool._queue.empty()) object = pool._queue.PopFront();
        }
        if (object) {
            object->SetIsPooled(false);
        } else {
            object = MakePrepared();
        }
        T* raw = object.release();
        return Pooled<T>(raw, PoolDeleter{&Recycle, raw});
    }

    static void Return(std::unique_ptr<T> object) {
        if (!object) return;
        if (object->IsPooled()) {
            // Already idle in a pool, which owns it: a second return is ignored.
            (void)object.release();
            return;
        }
        if (typeid(*object) != typeid(T)) {
            ThrowError(ErrorKind::InvalidOperation, PoolTypeMismatchText(typeid(*object), typeid(T)));
        }
        object->DisposeHeld();
        object->Reset();
        if constexpr (requires(T & returned) { T::RenewPooled(returned); }) T::RenewPooled(*object);
        object->SetIsPooled(true);
        ObjectPool& pool = Instance();
        std::lock_guard lock(pool._lock);
        if (pool._queue.size() < MaxIdle) pool._queue.PushBack(std::move(object));
    }

    // Makes new idle objects until `idle` are idle (at most MaxIdle), so that as many takers after it
    // allocate nothing; the queue's storage is grown to hold them all at once.
    static void Reserve(std::size_t idle) {
        idle = std::min(idle, MaxIdle);
        ObjectPool& pool = Instance();
        std::size_t missing = 0;
        {
            std::lock_guard lock(pool._lock);
            if (pool._queue.size() >= idle) return;
            missing = idle - pool._queue.size();
        }
        std::vector<std::unique_ptr<T>> made(missing);
        for (std::unique_ptr<T>& object : made) {
            object = MakePrepared();
            object->SetIsPooled(true);
        }
        std::lock_guard lock(pool._lock);
        pool._queue.ReserveFor(pool._queue.size() + made.size());
        for (std::unique_ptr<T>& object : made)
            if (pool._queue.size() < MaxIdle) pool._queue.PushBack(std::move(object));
    }

    static std::size_t IdleCount() {
        ObjectPool& pool = Instance();
        std::lock_guard lock(pool._lock);
        return pool._queue.size();
    }

private:
    static ObjectPool& Instance() {
        // Never destroyed: handles may still be released by other statics during process exit.
        static ObjectPool& pool = *std::make_unique<ObjectPool>().release();
        return pool;
    }

    static std::unique_ptr<T> MakePrepared() {
        auto object = std::make_unique<T>();
        if constexpr (requires(T & fresh) { T::PreparePooled(fresh); }) T::PreparePooled(*object);
        return object;
    }

    static void Recycle(void* original) noexcept { Return(std::unique_ptr<T>(static_cast<T*>(original))); }

    // First in, first out, over one ring whose storage grows to the most objects idle at once and is kept,
    // so that a warm pool allocates nothing.
    class IdleQueue {
    public:
        bool empty() const noexcept { return _count == 0; }
        std::size_t size() const noexcept { return _count; }
        void PushBack(std::unique_ptr<T> object) {
            if (_count == _slots.size()) Grow();
            const std::size_t tail = _head + _count;
            _slots[tail < _slots.size() ? tail : tail - _slots.size()] = std::move(object);
            ++_count;
        }
        std::unique_ptr<T> PopFront() noexcept {
            std::unique_ptr<T> object = std::move(_slots[_head]);
            if (++_head == _slots.size()) _head = 0;
            --_count;
            // An idle object has usually left the cache since it came back: the next one out is fetched now,
            // while its taker still works on this one.
            if (_count > 0) PrefetchForWrite(_slots[_head].get(), sizeof(T));
            return object;
        }

        // Storage for `count` idle objects at once.
        void ReserveFor(std::size_t count) {
            if (count > _slots.size()) Grow(count);
        }

    private:
        void Grow(std::size_t atLeast = 0) {
            std::vector<std::unique_ptr<T>> slots(std::max({std::size_t{16}, 2 * _slots.size(), atLeast}));
            for (std::size_t i = 0; i < _count; ++i)
                slots[i] = std::move(_slots[(_head + i) % _slots.size()]);
            _slots = std::move(slots);
            _head = 0;
        }

        std::vector<std::unique_ptr<T>> _slots;
        std::size_t _head = 0;
        std::size_t _count = 0;
    };

    PoolLock _lock;
    IdleQueue _queue;
};

}  // namespace vireo
