#pragma once
// Fires a signal that may not be bound: a missing (optional) signal is skipped without a message.
// ListenIfBound adds or removes a listener the same way.

#include <memory>

#include "foundation/signals/SignalListening.h"

namespace zarvo {

template <class S, class... A>
void FireIfBound(const std::shared_ptr<S>& signal, const A&... args) {
    if (signal) signal->Fire(args...);
}

template <class S>
void ListenIfBound(const std::shared_ptr<S>& signal, const typename S::ListenerType& listener, bool add) {
    SetListening(add, signal, listener);
}

}  // namespace zarvo
