#pragma once
// Signals of the loopback server, the arena cache and replays that the netcode service does not declare.
// The loopback server's shutdown signal is the netcode service's own (vireo::LoopbackServerShutdownSignal).

#include "foundation/signals/Signal.h"

namespace skyrend::online {

// An arena scene has finished loading.
class ArenaLoadedSignal : public zarvo::Signal<> {};

}  // namespace skyrend::online
