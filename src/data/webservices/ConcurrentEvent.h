#pragma once
// An event whose handler list may be changed from any thread: the list is immutable and every Add or
// Remove swaps in a new one with a compare-and-swap loop. Raise calls the handlers of the list current at
// that moment, in the order added.

#include <atomic>
#include <memory>
#include <vector>

#include "foundation/signals/Listener.h"

namespace skyrend::data {

template <class... Args>
class ConcurrentEvent {
public:
    using Handler = zarvo::Listener<Args...>;

    void Add(const Handler& handler) {
        if (!handler) return;
        Update([&handler](std::vector<Handler>& list) { list.push_back(handler); });
    }

    // Removes the last-added equal handler.
    void Remove(const Handler& handler) {
        Update([&handler](std::vector<Handler>& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (*it == handler) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }

    bool HasListeners() const {
        const auto list = _handlers.load();
        return list && !list->empty();
    }

    void Raise(const Args&... args) const {
        const auto list = _handlers.load();
        if (!list) return;
        for (const Handler& handler : *list) handler(args...);
    }

private:
    using List = std::shared_ptr<const std::vector<Handler>>;

    template <class Change>
    void Update(Change change) {
        List current = _handlers.load();
        for (;;) {
            auto next = current ? std::make_shared<std::vector<Handler>>(*current)
                                : std::make_shared<std::vector<Handler>>();
            change(*next);
            if (_handlers.compare_exchange_weak(current, List(std::move(next)))) return;
        }
    }

    std::atomic<List> _handlers;
};

}  // namespace skyrend::data
