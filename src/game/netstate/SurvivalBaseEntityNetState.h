#pragma once
// The network state of the survival base: the prop state, then Health and MaxHealth (VarUInt16 in the full
// form, UInt16 deltas in the delta form) and whether an enemy pawn is inside it (one bit in both forms).

#include <cstdint>

#include "game/netstate/PropEntityNetState.h"

namespace skyrend::game {

class SurvivalBaseEntityNetState : public NetStateOf<SurvivalBaseEntityNetState, PropEntityNetState> {
public:
    std::uint16_t Health = 0;
    std::uint16_t MaxHealth = 0;
    bool EnemyEntering = false;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = SurvivalBaseEntityNetState;
        PropEntityNetState::Fields(v);
        v(&S::Health);
        v(&S::MaxHealth);
        v(&S::EnemyEntering);
    }
};

}  // namespace skyrend::game
