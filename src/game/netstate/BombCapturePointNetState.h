#pragma once
// The network state of a battle-ball capture point: the prop state, then the owning team (its low 4 bits in
// the full form, a UInt32 delta in the delta form) and whether a bomb is held in it (one plain bit).

#include <cstdint>

#include "game/entities/PropEntityNetState.h"

namespace skyrend::game {

class BombCapturePointNetState : public NetStateOf<BombCapturePointNetState, PropEntityNetState> {
public:
    static constexpr std::int32_t TeamBits = 4;

    // GameTeam bits.
    std::uint32_t Team = 0;
    bool HasBomb = false;

    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;

    void WriteDelta(const BombCapturePointNetState& prev, vireo::IDataWriter& writer) const;
    void ReadDelta(const BombCapturePointNetState& prev, vireo::DataReader& reader);
};

}  // namespace skyrend::game
