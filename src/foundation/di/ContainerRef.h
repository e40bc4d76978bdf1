#pragma once
// An untyped shared reference to an object, seen as one contract type: what the container stores,
// resolves and hands between bindings.

#include <any>
#include <memory>
#include <type_traits>

#include "foundation/di/Exceptions.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/Reflection.h"

namespace zarvo {

class ObjectRef {
public:
    ObjectRef() = default;

    template <class C>
    static ObjectRef From(std::shared_ptr<C> ptr) {
        ObjectRef ref;
        if (!ptr) return ref;
        ref._contract = TypeIdOf<C>();
        ref._contractPtr = const_cast<std::remove_const_t<C>*>(ptr.get());
        if constexpr (std::is_polymorphic_v<C>) {
            ref._identity = dynamic_cast<const void*>(ptr.get());
            ref._exact = &typeid(*ptr);
            ref._initialize = dynamic_cast<IInitialize*>(ptr.get());
            ref._pullInject = dynamic_cast<IPullInject*>(ptr.get());
            ref._delayedInitialize = dynamic_cast<IDelayedInitialize*>(ptr.get());
            ref._lateInitialize = dynamic_cast<ILateInitialize*>(ptr.get());
            ref._earlyDisposable = dynamic_cast<IEarlyDisposable*>(ptr.get());
            ref._disposable = dynamic_cast<IDisposable*>(ptr.get());
            ref._ticker = dynamic_cast<IBaseTicker*>(ptr.get());
        } else {
            ref._identity = ptr.get();
            ref._exact = &typeid(C);
        }
        ref._contractInfo = &TypeOf<std::remove_const_t<C>>();
        ref._value = std::move(ptr);
        return ref;
    }

    explicit operator bool() const { return _identity != nullptr; }
    bool SameObject(const ObjectRef& other) const {
        return _identity != nullptr && _identity == other._identity;
    }
    const void* Identity() const { return _identity; }
    TypeId Contract() const { return _contract; }
    // std::any holding std::shared_ptr<Contract>.
    const std::any& Value() const { return _value; }

    template <class C>
    std::shared_ptr<C> As() const {
        if (!_value.has_value()) return nullptr;
        if (const auto* p = std::any_cast<std::shared_ptr<C>>(&_value)) return *p;
        throw InvalidCastException("Specified cast is not valid: " + TypeName() + " to " + TypeOf<C>().Name);
    }

    // The exact runtime type's description when it is registered, else the contract's; and the pointer
    // that description's setters expect.
    const TypeInfo& InjectionType() const {
        const TypeInfo* exact = _exact ? TypeRegistry::Find(TypeId(*_exact)) : nullptr;
        return exact ? *exact : *_contractInfo;
    }
    void* InjectionTarget() const {
        const TypeInfo* exact = _exact ? TypeRegistry::Find(TypeId(*_exact)) : nullptr;
        return exact ? const_cast<void*>(_identity) : _contractPtr;
    }
    std::string TypeName() const { return _exact ? InjectionType().Name : std::string(); }

    IInitialize* AsInitialize() const { return _initialize; }
    IPullInject* AsPullInject() const { return _pullInject; }
    IDelayedInitialize* AsDelayedInitialize() const { return _delayedInitialize; }
    ILateInitialize* AsLateInitialize() const { return _lateInitialize; }
    IEarlyDisposable* AsEarlyDisposable() const { return _earlyDisposable; }
    IDisposable* AsDisposable() const { return _disposable; }
    IBaseTicker* AsTicker() const { return _ticker; }

private:
    std::any _value;
    TypeId _contract = TypeIdOf<void>();
    void* _contractPtr = nullptr;
    const void* _identity = nullptr;
    const std::type_info* _exact = nullptr;
    const TypeInfo* _contractInfo = nullptr;
    IInitialize* _initialize = nullptr;
    IPullInject* _pullInject = nullptr;
    IDelayedInitialize* _delayedInitialize = nullptr;
    ILateInitialize* _lateInitialize = nullptr;
    IEarlyDisposable* _earlyDisposable = nullptr;
    IDisposable* _disposable = nullptr;
    IBaseTicker* _ticker = nullptr;
};

// A shared pointer that does not own: for objects whose owner is elsewhere (scene components).
template <class T>
std::shared_ptr<T> Unowned(T& object) {
    return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

}  // namespace zarvo
