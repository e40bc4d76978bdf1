#pragma once
// The network state of a cloak ring: the actor state, then whether the ring has expired (one plain bit in
// both forms).

#include "game/entities/ActorEntityNetState.h"

namespace skyrend::game {

class CloakRingNetState : public NetStateOf<CloakRingNetState, ActorEntityNetState> {
public:
    bool Destroyed = false;

    void Serialize(vireo::IDataWriter& writer) const override;
    void Deserialize(vireo::DataReader& reader) override;

    void WriteDelta(const CloakRingNetState& prev, vireo::IDataWriter& writer) const;
    void ReadDelta(const CloakRingNetState& prev, vireo::DataReader& reader);
};

}  // namespace skyrend::game
