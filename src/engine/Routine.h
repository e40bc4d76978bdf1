#pragma once
// A resumable routine: a C++20 coroutine whose body yields wait values with `co_yield`.
//
//   engine::Routine Blink() { for (;;) { Toggle(); co_yield engine::WaitForSeconds{0.5f}; } }
//
// The body does not run until the first MoveNext(). Yielded values are kept type-erased in
// Current() so a wrapper can look at their exact type; a yielded Routine (which cannot be
// copied) is carried as a NestedRoutine. An exception thrown in the body leaves MoveNext().
// Move-only; destroying a Routine destroys its coroutine frame.

#include <any>
#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Routine;

// How a yielded Routine appears in Current(): the scheduler takes the routine out and runs it.
struct NestedRoutine {
    std::shared_ptr<Routine> routine;
};

class Routine {
public:
    struct promise_type {
        // Declared so that a member-function coroutine never aggregate-initialises the promise
        // from its object argument.
        promise_type() = default;

        std::any current;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        template <class T>
        requires(!std::same_as<std::remove_cvref_t<T>, Routine>) std::suspend_always yield_value(T&& value) {
            current = std::any(std::forward<T>(value));
            return {};
        }
        std::suspend_always yield_value(Routine&& nested) {
            current = NestedRoutine{std::make_shared<Routine>(std::move(nested))};
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Runs the body up to its next yield. False once the body has finished (or for an empty
    // Routine). Rethrows what the body threw; the routine is finished afterwards.
    bool MoveNext() {
        if (Done()) {
            return false;
        }
        promise_type& promise = _handle.promise();
        promise.current.reset();
        _handle.resume();
        if (promise.exception) {
            std::rethrow_exception(std::exchange(promise.exception, nullptr));
        }
        return !_handle.done();
    }

    // The value of the last yield; empty before the first step and after the end.
    const std::any& Current() const {
        static const std::any none;
        return _handle ? _handle.promise().current : none;
    }

    bool Done() const { return !_handle || _handle.done(); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    void Reset() noexcept {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    std::coroutine_handle<promise_type> _handle;
};

}  // namespace engine
