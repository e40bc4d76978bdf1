#pragma once
// Fires a signal that may not be bound: the presentation's signals are optional, and a missing one is
// skipped without a message.

#include <memory>

namespace skyrend::presentation {

template <class S, class... A>
void FireIfBound(const std::shared_ptr<S>& signal, const A&... args) {
    if (signal) signal->Fire(args...);
}

}  // namespace skyrend::presentation
