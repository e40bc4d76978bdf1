#pragma once
// Builds a room's snapshots. The uncapped form lists every entity relevant to the client (none: the room's
// own snapshot) with its state. The capped form, sent to each client, lists every relevant entity but adds
// states only while the measured message stays within MaxMeasuredBytes: entities leave the client's priority
// queue in order (only a ready head at countdown 0), each is put back at the tail with its update priority
// (never again for priority -1) before it is measured, newly created entities jump to the head, and a state
// that would cross the cap is not sent but waits like a sent one. Each candidate is measured once against the
// saved measurer state. One generator per room, used on the room's thread.

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/BubblingPriorityQueue.h"
#include "netcode/io/DataWriteMeasurer.h"
#include "netcode/io/ObjectPool.h"
#include "netcode/io/SequenceNumber.h"
#include "netcode/snapshot/WorldSnapshot.h"

namespace vireo {

using EntityPriorityQueue = BubblingPriorityQueue<INetworkedEntity*>;

class SnapshotGenerator {
public:
    // A measured size of exactly this many bytes is accepted; one more is not.
    static constexpr std::int32_t MaxMeasuredBytes = 2399;

    explicit SnapshotGenerator(zarvo::IZarvoLog& logger) : _logger(logger) {}

    Pooled<WorldSnapshot> Generate(SequenceNumber sequence, double timestamp,
                                   std::span<INetworkedEntity* const> entities, const IServerClient* client);

    // `acknowledged` is the snapshot the client last acknowledged, when the room still keeps it; a delta is
    // measured only when one is wanted and that snapshot exists.
    Pooled<WorldSnapshot> GenerateCapped(SequenceNumber sequence, double timestamp,
                                         std::span<INetworkedEntity* const> entities,
                                         const IServerClient* client, EntityPriorityQueue& queue,
                                         const WorldSnapshot* acknowledged, bool wantDelta);

    // Writes `snapshot`'s delta form against `base` with delta states, as snapshot.SerializeDelta(base,
    // writer, true) does. When `snapshot` is the last one GenerateCapped made, against this `base` as a
    // delta, the bases found while measuring serve again instead of being looked up a second time.
    void SerializeDelta(const WorldSnapshot& snapshot, const WorldSnapshot& base, IDataWriter& writer) const;

private:
    INetworkedEntity* FindEntity(std::span<INetworkedEntity* const> entities,
                                 const WorldSnapshot::EntityInfo& info);

    zarvo::IZarvoLog& _logger;
    DataWriteMeasurer _measurer;
    std::vector<WorldSnapshot::EntityInfo> _created;
    WorldSnapshot::Lookup _listed;        // the snapshot being built
    WorldSnapshot::Lookup _acknowledged;  // its base
    // The last delta GenerateCapped made, its base and the base of each of its states in state order.
    const WorldSnapshot* _capped = nullptr;
    const WorldSnapshot* _cappedBase = nullptr;
    std::vector<const ISerializable*> _cappedStateBases;
};

}  // namespace vireo
