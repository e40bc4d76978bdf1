#pragma once
// An event with an ordered list of listeners (an object and one of its operations, or a free function;
// equal listeners are told apart by owner and operation, so one can be removed with a freshly built one).
// Adding and removing are safe from any thread: the list is replaced, never changed in place, so a Raise
// in progress keeps calling the listeners it started with. Listeners run on the raising thread, in the
// order they were added; duplicates are kept and each is called. A Run raises many times in a row and takes
// the list again only after an Add or Remove, so each of its raises calls the listeners Raise would.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/signals/Listener.h"

namespace vireo {

template <class... Args>
class MulticastEvent {
public:
    using Handler = zarvo::Listener<Args...>;

    void Add(const Handler& handler) {
        if (!handler) return;
        std::lock_guard lock(_mutex);
        auto next = _handlers ? std::make_shared<std::vector<Handler>>(*_handlers)
                              : std::make_shared<std::vector<Handler>>();
        next->push_back(handler);
        _handlers = std::move(next);
        _version.fetch_add(1, std::memory_order_release);
    }

    template <class Owner, class Operation>
    void Add(Owner* owner, Operation operation) {
        Add(Handler(owner, operation));
    }

    // Removes the first registration equal to `handler`, if any.
    void Remove(const Handler& handler) {
        std::lock_guard lock(_mutex);
        if (!_handlers) return;
        auto found = std::find(_handlers->begin(), _handlers->end(), handler);
        if (found == _handlers->end()) return;
        auto next = std::make_shared<std::vector<Handler>>(*_handlers);
        next->erase(next->begin() + (found - _handlers->begin()));
        _handlers = std::move(next);
        _version.fetch_add(1, std::memory_order_release);
    }

    template <class Owner, class Operation>
    void Remove(Owner* owner, Operation operation) {
        Remove(Handler(owner, operation));
    }

    bool HasListeners() const {
        std::lock_guard lock(_mutex);
        return _handlers && !_handlers->empty();
    }

    template <class... Payload>
    void Raise(Payload&&... payload) const {
        std::shared_ptr<const std::vector<Handler>> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers = _handlers;
        }
        if (!handlers) return;
        for (const Handler& handler : *handlers) handler(payload...);
    }

    // Raises of one caller in a row (one thread's, within one call of it).
    class Run {
    public:
        explicit Run(const MulticastEvent& event) : _event(event) {}

        // In the caller's body: a run raises once per entity of a snapshot, and the list is taken again out
        // of line.
        template <class... Payload>
        [[gnu::always_inline]] void Raise(Payload&&... payload) {
            if (_event._version.load(std::memory_order_acquire) != _version) Take();
            if (!_handlers) return;
            // Only this run replaces the list it holds, so a listener's Add or Remove leaves it alive.
            for (const Handler& handler : *_handlers) handler(payload...);
        }

    private:
        [[gnu::noinline]] void Take() {
            std::lock_guard lock(_event._mutex);
            _handlers = _event._handlers;
            _version = _event._version.load(std::memory_order_relaxed);
        }

        // No list is taken yet: the event's version, which counts from 0, never reaches this one.
        static constexpr std::uint64_t NotTaken = ~std::uint64_t{0};

        const MulticastEvent& _event;
        std::shared_ptr<const std::vector<Handler>> _handlers;
        std::uint64_t _version = NotTaken;
    };

private:
    mutable std::mutex _mutex;
    std::shared_ptr<const std::vector<Handler>> _handlers;
    // Bumped by every Add and Remove, under the lock.
    std::atomic<std::uint64_t> _version{0};
};

}  // namespace vireo
