#pragma once
// The survival mode's round state: the mode state, then the wave, the enemies left in it, the wave's
// variant flags (VarInt32 / Int32Delta each) and the time survived (Double / DoubleDelta).

#include <cstdint>

#include "game/netstate/GameModeNetState.h"

namespace skyrend::game {

class GameModeSurvivalNetState : public NetStateOf<GameModeSurvivalNetState, GameModeNetState> {
public:
    std::int32_t Wave = 0;
    std::int32_t EnemiesLeft = 0;
    std::int32_t Variants = 0;
    double SurvivedTime = 0.0;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = GameModeSurvivalNetState;
        GameModeNetState::Fields(v);
        v(&S::Wave);
        v(&S::EnemiesLeft);
        v(&S::Variants);
        v(&S::SurvivedTime);
    }
};

}  // namespace skyrend::game
