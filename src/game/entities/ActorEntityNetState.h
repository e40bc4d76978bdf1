#pragma once
// The network state of an owned entity: the prop state, then the owner's player id (VarUInt16 / UInt16Delta)
// and whether the receiving client owns it (one plain bit in both forms).

#include <cstdint>

#include "game/entities/PropEntityNetState.h"

namespace skyrend::game {

class ActorEntityNetState : public NetStateOf<ActorEntityNetState, PropEntityNetState> {
public:
    std::uint16_t OwnerID = 0;
    bool IsOwner = false;

    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;

    void WriteDelta(const ActorEntityNetState& prev, vireo::IDataWriter& writer) const;
    void ReadDelta(const ActorEntityNetState& prev, vireo::DataReader& reader);
};

}  // namespace skyrend::game
