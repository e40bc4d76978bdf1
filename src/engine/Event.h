#pragma once
// A list of callbacks, each removable by the token Add returned. Invoke calls the callbacks in
// the order they were added; one added during Invoke is first called by the next Invoke, one
// removed during Invoke is not called any more. An exception from a callback is logged to the
// Console and the others still run. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/detail/CallSafely.h"

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Add(Callback callback) {
        const EventToken token = ++_lastToken;
        _entries.push_back({token, std::make_shared<Callback>(std::move(callback))});
        return token;
    }
    // False when the token is unknown (or already removed).
    bool Remove(EventToken token) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->token == token) {
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { _entries.clear(); }
    std::size_t Count() const { return _entries.size(); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& entry : snapshot) {
            if (!Contains(entry.token) || !*entry.callback) {
                continue;
            }
            detail::CallSafely(nullptr, [&] { (*entry.callback)(args...); });
        }
    }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Callback> callback;  // shared so a callback can remove itself safely
    };
    bool Contains(EventToken token) const {
        for (const Entry& entry : _entries) {
            if (entry.token == token) {
                return true;
            }
        }
        return false;
    }

    std::vector<Entry> _entries;
    EventToken _lastToken = 0;
};

}  // namespace engine
