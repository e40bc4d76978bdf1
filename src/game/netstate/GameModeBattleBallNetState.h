#pragma once
// The battle-ball mode's round state: the mode state, then the network time at which the bomb respawns
// (Double / DoubleDelta).

#include "game/netstate/GameModeNetState.h"

namespace skyrend::game {

class GameModeBattleBallNetState : public NetStateOf<GameModeBattleBallNetState, GameModeNetState> {
public:
    double BombRespawnTime = 0.0;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        GameModeNetState::Fields(v);
        v(&GameModeBattleBallNetState::BombRespawnTime);
    }
};

}  // namespace skyrend::game
