#pragma once
// The network state of the battle-ball bomb: the pickup state (its linked entity id is always 0), then the
// team of the last holder (Bits(4) in full, a UInt32 delta) and the network time of its self-destruct, 0
// when none is scheduled (Double / DoubleDelta).

#include <cstdint>

#include "game/netstate/PickupEntityNetState.h"

namespace skyrend::game {

class BombEntityNetState : public NetStateOf<BombEntityNetState, PickupEntityNetState> {
public:
    static constexpr std::int32_t TeamBits = 4;

    std::uint32_t Team = 0;
    double SelfDestructTime = 0.0;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = BombEntityNetState;
        PickupEntityNetState::Fields(v);
        v(&S::Team, netfields::BitsCoder{TeamBits});
        v(&S::SelfDestructTime);
    }
};

}  // namespace skyrend::game
