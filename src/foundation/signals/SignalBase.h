#pragma once
// The listener list shared by every signal form. Listeners are called in registration order;
// duplicates are kept and each is called. During a Fire the list is walked by position over the
// live list: a listener registered meanwhile is appended and called later in the same Fire; a
// listener removed meanwhile leaves an empty slot, so nobody after it is skipped, and the list is
// compacted when the outermost Fire ends (also when a listener throws). Dispose retires the
// signal: listeners are dropped, Register and UnRegister do nothing, Fire returns at once, and a
// Fire in progress ends after the current listener.
//
// Not thread-safe: register, remove and fire on one thread.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "foundation/di/IDisposable.h"

namespace zarvo {

template <class TListener>
class SignalBase : public IDisposable {
public:
    SignalBase() = default;
    ~SignalBase() override = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;

    // Appends `listener`, even when an equal one is registered. Empty listeners are ignored.
    void Register(const TListener& listener) {
        if (!_disposed && listener) {
            _listeners.push_back(listener);
        }
    }

    // Removes the first registration equal to `listener` (same owner and operation), if any.
    void UnRegister(const TListener& listener) {
        if (_disposed || !listener) {
            return;
        }
        const auto found = std::find(_listeners.begin(), _listeners.end(), listener);
        if (found == _listeners.end()) {
            return;
        }
        if (_fireDepth > 0) {
            *found = TListener{};
            _hasEmptySlots = true;
        } else {
            _listeners.erase(found);
        }
    }

    template <class Owner, class Operation>
    void Register(Owner* owner, Operation operation) {
        Register(TListener(owner, operation));
    }

    template <class Owner, class Operation>
    void UnRegister(Owner* owner, Operation operation) {
        UnRegister(TListener(owner, operation));
    }

    // Drops every registration and keeps the list's storage (during a Fire the slots are emptied).
    void RemoveAllListeners() noexcept {
        if (_fireDepth > 0) {
            for (TListener& listener : _listeners) listener = TListener{};
            _hasEmptySlots = !_listeners.empty();
        } else {
            _listeners.clear();
        }
    }

    // Room for `count` registrations before the list grows.
    void ReserveListeners(std::size_t count) {
        if (!_disposed) _listeners.reserve(count);
    }

    void Dispose() override {
        _disposed = true;
        std::vector<TListener>().swap(_listeners);
        _hasEmptySlots = false;
    }

    bool IsDisposed() const noexcept { return _disposed; }

    // Registrations in force, a listener registered twice counting twice.
    std::size_t ListenerCount() const noexcept {
        return static_cast<std::size_t>(std::count_if(
            _listeners.begin(), _listeners.end(), [](const TListener& l) { return static_cast<bool>(l); }));
    }

protected:
    template <class... Payload>
    void FireListeners(Payload&&... payload) {
        if (_disposed || _listeners.empty()) {
            return;
        }
        const FireScope scope(*this);
        // The size is read again each step; the listener is copied out because calling it may
        // grow (reallocate) or drop the list.
        for (std::size_t position = 0; position < _listeners.size(); ++position) {
            const TListener listener = _listeners[position];
            if (listener) {
                listener(payload...);
            }
        }
    }

private:
    class FireScope {
    public:
        explicit FireScope(SignalBase& signal) noexcept : _signal(signal) { ++_signal._fireDepth; }
        ~FireScope() {
            if (--_signal._fireDepth == 0 && _signal._hasEmptySlots) {
                std::erase_if(_signal._listeners, [](const TListener& l) { return !l; });
                _signal._hasEmptySlots = false;
            }
        }
        FireScope(const FireScope&) = delete;
        FireScope& operator=(const FireScope&) = delete;

    private:
        SignalBase& _signal;
    };

    std::vector<TListener> _listeners;
    int _fireDepth = 0;
    bool _hasEmptySlots = false;
    bool _disposed = false;
};

}  // namespace zarvo
