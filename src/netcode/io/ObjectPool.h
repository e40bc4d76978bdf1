#pragma once
// Per-type object pools and the handle they hand out.
//
// `Pooled<T>` is a unique owner: destroying or resetting it returns the object to the pool of the exact class
// that created it (the deleter remembers the original object, so a handle may be converted to a base or
// cross-cast with PooledCast and still go home). Releasing is therefore exactly-once by construction.
// `ObjectPool<T>::Return` is the explicit way back for objects made elsewhere and refuses any object whose
// exact class is not T. Pools are locked per type and shared by every thread.
//
// A class with a static `RenewPooled(T&)` (every game entity) is handed that object after Reset, with T its
// exact class, to build it anew in place: such objects come back as new ones, not as cleared ones.

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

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
            std::lock_guard lock(pool._mutex);
            if (!pool._queue.empty()) {
                object = std::move(pool._queue.front());
                pool._queue.pop_front();
            }
        }
        if (object) {
            object->SetIsPooled(false);
        } else {
            object = std::make_unique<T>();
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
        std::lock_guard lock(pool._mutex);
        if (pool._queue.size() < MaxIdle) pool._queue.push_back(std::move(object));
    }

    static std::size_t IdleCount() {
        ObjectPool& pool = Instance();
        std::lock_guard lock(pool._mutex);
        return pool._queue.size();
    }

private:
    static ObjectPool& Instance() {
        // Never destroyed: handles may still be released by other statics during process exit.
        static ObjectPool& pool = *std::make_unique<ObjectPool>().release();
        return pool;
    }

    static void Recycle(void* original) noexcept { Return(std::unique_ptr<T>(static_cast<T*>(original))); }

    std::mutex _mutex;
    std::deque<std::unique_ptr<T>> _queue;
};

}  // namespace vireo
