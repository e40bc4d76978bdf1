#pragma once
// A signal listener: an owner object and one of its operations, or a free function (owner
// null). Two listeners are equal when they name the same owner and the same operation, so a
// listener can be removed with a freshly built one, e.g. in the owner's Dispose:
//     signal.UnRegister(this, &Foo::OnConnected);
// A default-constructed listener is empty and never called. Trivially copyable, so a signal
// can copy one out of its list before calling it without touching the heap.

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace zarvo {

template <class... Args>
class Listener {
public:
    Listener() = default;

    // Member operation of `owner`; a null owner gives an empty listener.
    template <class Owner, class Class, class R, class... Params>
    requires std::is_base_of_v<Class, Owner> &&
        (!std::is_const_v<Owner>)Listener(Owner* owner, R (Class::*operation)(Params...)) {
        Bind<Class, R (Class::*)(Params...)>(static_cast<Class*>(owner), operation);
    }

    template <class Owner, class Class, class R, class... Params>
    requires std::is_base_of_v<Class, Owner> Listener(const Owner* owner,
                                                      R (Class::*operation)(Params...) const) {
        Bind<const Class, R (Class::*)(Params...) const>(static_cast<const Class*>(owner), operation);
    }

    // Free function or static operation; a null function gives an empty listener.
    template <class R, class... Params>
    Listener(R (*function)(Params...)) {  // NOLINT(google-explicit-constructor): Register(&OnEvent)
        using Function = R (*)(Params...);
        static_assert(std::is_invocable_v<Function, const Args&...>,
                      "the function cannot take this signal's payload");
        if (function != nullptr) {
            Store(function);
            _operations = &FunctionOperations<Function>::Table;
        }
    }

    explicit operator bool() const noexcept { return _operations != nullptr; }

    // Precondition: not empty.
    template <class... Payload>
    void operator()(Payload&&... payload) const {
        _operations->invoke(*this, payload...);
    }

    friend bool operator==(const Listener& a, const Listener& b) noexcept {
        return a._operations == b._operations && a._owner == b._owner &&
               (a._operations == nullptr || a._operations->equal(a, b));
    }

private:
    using Invoker = void (*)(const Listener&, const Args&...);
    using Comparer = bool (*)(const Listener&, const Listener&) noexcept;
    struct Operations {
        Invoker invoke;
        Comparer equal;
    };

    // Member-function pointers are at most two words on the Itanium ABI, three elsewhere.
    static constexpr std::size_t MaxOperationSize = 3 * sizeof(void*);

    template <class T>
    void Store(T operation) noexcept {
        static_assert(sizeof(T) <= MaxOperationSize && std::is_trivially_copyable_v<T>);
        std::memcpy(_operation, &operation, sizeof(T));
    }

    template <class T>
    T Load() const noexcept {
        T operation;
        std::memcpy(&operation, _operation, sizeof(T));
        return operation;
    }

    template <class T>
    static bool Equal(const Listener& a, const Listener& b) noexcept {
        return a.template Load<T>() == b.template Load<T>();
    }

    template <class Class, class Method>
    struct MemberOperations {
        static void Invoke(const Listener& self, const Args&... args) {
            // The owner was stored from a pointer of this very constness, so the cast restores it.
            Class* owner = static_cast<Class*>(const_cast<void*>(self._owner));
            (owner->*self.template Load<Method>())(args...);
        }
        static constexpr Operations Table{&Invoke, &Equal<Method>};
    };

    template <class Function>
    struct FunctionOperations {
        static void Invoke(const Listener& self, const Args&... args) {
            self.template Load<Function>()(args...);
        }
        static constexpr Operations Table{&Invoke, &Equal<Function>};
    };

    template <class Class, class Method>
    void Bind(Class* owner, Method operation) {
        static_assert(std::is_invocable_v<Method, Class*, const Args&...>,
                      "the operation cannot take this signal's payload");
        if (owner == nullptr || operation == nullptr) {
            return;
        }
        Store(operation);
        _owner = owner;
        _operations = &MemberOperations<Class, Method>::Table;
    }

    const void* _owner = nullptr;
    const Operations* _operations = nullptr;
    alignas(void*) unsigned char _operation[MaxOperationSize]{};
};

static_assert(std::is_trivially_copyable_v<Listener<int>>, "listeners are copied while firing");

}  // namespace zarvo
