#pragma once
// The survival mode's round state: the mode state, then the wave, the enemies left in it, the wave's
// variant flags (VarInt32 / Int32Delta each) and the time survived (Double / DoubleDelta).

#include <cstdint>

#include "game/modes/GameModeNetState.h"

namespace skyrend::game {

class GameModeSurvivalNetState : public NetStateOf<GameModeSurvivalNetState, GameModeNetState> {
public:
    std::int32_t Wave = 0;
    std::int32_t EnemiesLeft = 0;
    std::int32_t Variants = 0;
    double SurvivedTime = 0.0;

    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;

    void WriteDelta(const GameModeSurvivalNetState& prev, vireo::IDataWriter& writer) const;
    void ReadDelta(const GameModeSurvivalNetState& prev, vireo::DataReader& reader);
};

}  // namespace skyrend::game
