/*
 * Gives the root state its untyped delta and clone entry points, which check the base's class and
 * hand on to typed code.
 */
#include "game/netstate/LogicalEntityNetState.h"

namespace skyrend::game {

void LogicalEntityNetState::DeltaSerialize(const vireo::ISerializable& prev,
                                           vireo::IDataWriter& writer) const {
    // A base of an unrelated class throws here, before WriteDelta runs.
    WriteDelta(NetStateBase<LogicalEntityNetState>(prev), writer);
}

void LogicalEntityNetState::DeltaDeserialize(const vireo::ISerializable& prev, vireo::DataReader& reader) {
    ReadDelta(NetStateBase<LogicalEntityNetState>(prev), reader);
}

vireo::Pooled<vireo::ISerializable> LogicalEntityNetState::Clone() const {
    return ClonePooledState(*this);
}

}  // namespace skyrend::game
