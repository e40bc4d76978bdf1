/*
 * Expands the signal list twice, once to create each signal and once to fetch each from a
 * container, so a new row reaches both without an edit here.
 */
#include "online/client/ClientServiceSignals.h"

#include "foundation/di/IContainer.h"

namespace skyrend::online {

ClientServiceSignals ClientServiceSignals::MakeAll() {
    ClientServiceSignals signals;
#define SKYREND_SIGNAL_MAKE(Type, Name) signals.Name = std::make_shared<Type>();
    SKYREND_CLIENT_SERVICE_SIGNALS(SKYREND_SIGNAL_MAKE)
#undef SKYREND_SIGNAL_MAKE
    return signals;
}

// Lookup is by signal type alone; the member name only picks the handle to fill.
ClientServiceSignals ClientServiceSignals::Resolve(zarvo::IContainer& container) {
    ClientServiceSignals signals;
#define SKYREND_SIGNAL_RESOLVE(Type, Name) signals.Name = container.Get<Type>();
    SKYREND_CLIENT_SERVICE_SIGNALS(SKYREND_SIGNAL_RESOLVE)
#undef SKYREND_SIGNAL_RESOLVE
    return signals;
}

}  // namespace skyrend::online
