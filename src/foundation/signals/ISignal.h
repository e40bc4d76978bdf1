#pragma once
// What a firer or listener needs of a signal with zero to four payload values.

#include "foundation/signals/Listener.h"

namespace zarvo {

template <class... Args>
class ISignal {
public:
    using ListenerType = Listener<Args...>;

    virtual ~ISignal() = default;
    virtual void AddListener(const ListenerType& listener) = 0;
    virtual void RemoveListener(const ListenerType& listener) = 0;
    virtual void Fire(const Args&... args) = 0;
};

}  // namespace zarvo
