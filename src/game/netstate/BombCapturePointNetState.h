#pragma once
// The network state of a battle-ball capture point: the prop state, then the owning team (its low 4 bits in
// the full form, a UInt32 delta in the delta form) and whether a bomb is held in it (one plain bit).

#include <cstdint>

#include "game/netstate/PropEntityNetState.h"

namespace skyrend::game {

class BombCapturePointNetState : public NetStateOf<BombCapturePointNetState, PropEntityNetState> {
public:
    static constexpr std::int32_t TeamBits = 4;

    // GameTeam bits.
    std::uint32_t Team = 0;
    bool HasBomb = false;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = BombCapturePointNetState;
        PropEntityNetState::Fields(v);
        v(&S::Team, netfields::BitsCoder{TeamBits});
        v(&S::HasBomb);
    }
};

}  // namespace skyrend::game
