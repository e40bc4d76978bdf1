#pragma once
// The network state of a cloak ring: the actor state, then whether the ring has expired (one plain bit in
// both forms).

#include "game/netstate/ActorEntityNetState.h"

namespace skyrend::game {

class CloakRingNetState : public NetStateOf<CloakRingNetState, ActorEntityNetState> {
public:
    bool Destroyed = false;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        ActorEntityNetState::Fields(v);
        v(&CloakRingNetState::Destroyed);
    }
};

}  // namespace skyrend::game
