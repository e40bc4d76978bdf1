#pragma once
// The network state of an owned entity: the prop state, then the owner's player id (VarUInt16 / UInt16Delta)
// and whether the receiving client owns it (one plain bit in both forms).

#include <cstdint>

#include "game/netstate/PropEntityNetState.h"

namespace skyrend::game {

class ActorEntityNetState : public NetStateOf<ActorEntityNetState, PropEntityNetState> {
public:
    std::uint16_t OwnerID = 0;
    bool IsOwner = false;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = ActorEntityNetState;
        PropEntityNetState::Fields(v);
        netfields::Steady(v, &S::OwnerID, &S::IsOwner);
    }
};

}  // namespace skyrend::game
