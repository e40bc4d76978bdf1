#pragma once
// Fires a signal that may not be bound: the presentation's signals are optional, and a missing one is
// skipped without a message. ListenIfBound adds or removes a listener the same way.

#include <memory>

namespace skyrend::presentation {

template <class S, class... A>
void FireIfBound(const std::shared_ptr<S>& signal, const A&... args) {
    if (signal) signal->Fire(args...);
}

template <class S>
void ListenIfBound(const std::shared_ptr<S>& signal, const typename S::ListenerType& listener, bool add) {
    if (!signal) return;
    if (add)
        signal->AddListener(listener);
    else
        signal->RemoveListener(listener);
}

}  // namespace skyrend::presentation
