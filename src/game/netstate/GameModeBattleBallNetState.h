#pragma once
// The battle-ball mode's round state: the mode state, then the network time at which the bomb respawns
// (Double / DoubleDelta).

#include "game/modes/GameModeNetState.h"

namespace skyrend::game {

class GameModeBattleBallNetState : public NetStateOf<GameModeBattleBallNetState, GameModeNetState> {
public:
    double BombRespawnTime = 0.0;

    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;

    void WriteDelta(const GameModeBattleBallNetState& prev, vireo::IDataWriter& writer) const;
    void ReadDelta(const GameModeBattleBallNetState& prev, vireo::DataReader& reader);
};

}  // namespace skyrend::game
