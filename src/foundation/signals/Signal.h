#pragma once
// A typed in-process event with zero to four payload values, fired synchronously to its
// listeners (see SignalBase for the calling rules). Each kind of event is a class of its own
// deriving from one Signal form and adding nothing, bound as a single instance in a container,
// which disposes it:
//     class CurrencyUpdatedSignal : public Signal<> {};
//     class WeaponUnlockedSignal : public Signal<int> {};
// Payload values reach every listener as given to Fire; Fire itself allocates nothing.

#include "foundation/signals/ISignal.h"
#include "foundation/signals/Listener.h"
#include "foundation/signals/SignalBase.h"

namespace zarvo {

template <class... Args>
class Signal : public SignalBase<Listener<Args...>>, public ISignal<Args...> {
    static_assert(sizeof...(Args) <= 4, "a signal carries at most four payload values");

public:
    using ListenerType = Listener<Args...>;

    void AddListener(const ListenerType& listener) override { this->Register(listener); }
    void RemoveListener(const ListenerType& listener) override { this->UnRegister(listener); }
    void Fire(const Args&... args) override { this->FireListeners(args...); }
};

}  // namespace zarvo
