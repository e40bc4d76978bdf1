/*
 * Builds a snapshot from a list of entities, either with all relevant ones at once or with only as
 * many states as fit MaxMeasuredBytes. GenerateCapped lists the relevant entities, measures the
 * header, then takes candidates from a priority queue and measures each state before adding it. It
 * remembers the base of each state it adds, and SerializeDelta uses these when it is called next
 * with the same two snapshots. The scratch members are reused from call to call, so a generator
 * serves one call at a time.
 */
#include "netcode/snapshot/SnapshotGenerator.h"

#include "netcode/io/NetcodeError.h"

namespace vireo {

Pooled<WorldSnapshot> SnapshotGenerator::Generate(SequenceNumber sequence, double timestamp,
                                                  std::span<INetworkedEntity* const> entities,
                                                  const IServerClient* client) {
    // Snapshots are pooled and `_capped` is compared by address, so a recycled snapshot could pass
    // for the last capped one if this were kept.
    _capped = nullptr;
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(sequence);
    snapshot->Timestamp = timestamp;
    for (INetworkedEntity* entity : entities) {
        if (entity != nullptr && entity->IsRelevantTo(client))
            snapshot->AddEntity(entity, client, true, true);
    }
    return snapshot;
}

// Both ids must match: an entity with the same network id but another spawn id counts as a
// different one.
INetworkedEntity* SnapshotGenerator::FindEntity(std::span<INetworkedEntity* const> entities,
                                                const WorldSnapshot::EntityInfo& info) {
    for (INetworkedEntity* entity : entities) {
        if (entity != nullptr && entity->NetworkID() == info._entityID &&
            entity->SpawnID() == info._spawnID) {
            return entity;
        }
    }
    return nullptr;
}

Pooled<WorldSnapshot> SnapshotGenerator::GenerateCapped(SequenceNumber sequence, double timestamp,
                                                        std::span<INetworkedEntity* const> entities,
                                                        const IServerClient* client,
                                                        EntityPriorityQueue& queue,
                                                        const WorldSnapshot* acknowledged, bool wantDelta) {
    if (client == nullptr) {
        ThrowError(ErrorKind::NotImplemented, "Not implemented: generating global states with a state cap");
    }
    _capped = nullptr;
    _cappedStateBases.clear();
    Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get(sequence);
    snapshot->Timestamp = timestamp;
    // Entities are only listed here; their states are added one by one in the loop below, as far
    // as they fit.
    for (INetworkedEntity* entity : entities) {
        if (entity != nullptr && entity->IsRelevantTo(client))
            snapshot->AddEntity(entity, client, false, false);
    }

    // An acknowledged snapshot without `wantDelta` still serves to find created entities and to
    // write the header, but the states are then measured in full.
    const bool delta = wantDelta && acknowledged != nullptr;
    // The queue is taken from and put back to once per candidate: one hold of its lock for the whole pass.
    EntityPriorityQueue::Pass pass(queue);
    // Indexes the list made above, so it has to come after that loop.
    _listed.Build(*snapshot);
    // Without an acknowledged snapshot the index keeps what an earlier call built, which is why
    // the lookup below tests the pointer first.
    if (acknowledged != nullptr) _acknowledged.Build(*acknowledged);
    _measurer.Reset();
    // One marker bit stands for the message type; the acknowledged sequence follows a delta marker.
    _measurer.WriteBool(delta);
    if (delta) _measurer.WriteUInt16(acknowledged->Sequence());

    if (acknowledged != nullptr) {
        // Entities the acknowledged snapshot does not have are taken out of the queue and entered
        // anew, so that an entry they already had does not remain beside the new one.
        snapshot->GetCreatedEntities(*acknowledged, _created);
        for (const WorldSnapshot::EntityInfo& info : _created) {
            if (INetworkedEntity* created = FindEntity(entities, info)) {
                pass.Remove(created);
                pass.Enqueue(created, 0, true);
            }
        }
    }

    _measurer.WriteBool(false);
    if (acknowledged != nullptr) {
        snapshot->SerializeDeltaHeader(*acknowledged, _measurer);
    } else {
        snapshot->SerializeHeader(_measurer);
    }
    // This is only logged: the limit holds back states, never entries of the entity list.
    if (_measurer.BytesWritten() > MaxMeasuredBytes) {
        _logger.LogWarning("Delete/create already exceeds max size!! Num entities: {0}",
                           snapshot->EntityList().size());
    }
    _measurer.WriteBool(delta);
    // The point to which the measurer returns before each candidate, so that a rejected one leaves
    // no trace in the size.
    DataWriteMeasurer::MeasureState accepted = _measurer.GetState();

    std::int32_t stateCount = 0;
    INetworkedEntity* entity = nullptr;
    while (pass.Dequeue(entity)) {
        if (entity == nullptr) continue;
        // The ids do not change while the snapshot is made: asked once per candidate.
        const WorldSnapshot::EntityInfo info{entity->NetworkID(), entity->SpawnID()};
        if (!_listed.Contains(info)) continue;  // gone from the room: dropped from the queue
        const std::int32_t priority = entity->GetUpdatePriority(client);
        // Put back before the relevance test, so an entity that is not relevant now stays a
        // candidate for later snapshots. A priority of -1 keeps it out.
        if (priority != -1) pass.Enqueue(entity, priority, false);
        if (!entity->IsRelevantTo(client)) continue;

        // Null both when nothing was acknowledged and when the acknowledged snapshot has no base
        // state for this entity; either way the state counts as initial.
        const ISerializable* previousState =
            acknowledged != nullptr ? _acknowledged.FindBaseState(info) : nullptr;
        // The state measured is the one added, when it was taken as the snapshot takes it: an entity's state
        // does not change between the two, and taking it once spares a copy of every sent state.
        const bool initial = previousState == nullptr;
        Pooled<ISerializable> state = entity->GetState(client, delta ? initial : true);
        _measurer.SetState(accepted);
        if (delta) {
            WorldSnapshot::WriteDeltaStateEntry(info._entityID, *state, previousState, _measurer);
        } else {
            WorldSnapshot::WriteStateEntry(info._entityID, *state, _measurer);
        }
        // Taken before the count and the flush, which belong after the last state only. With 3
        // states accepted, the count 4 is measured on top for the size test, and the next
        // candidate starts again from here without it.
        const DataWriteMeasurer::MeasureState candidate = _measurer.GetState();
        _measurer.WriteVarInt32(stateCount + 1);
        _measurer.Flush();
        if (_measurer.Position() > MaxMeasuredBytes) break;  // already put back: it waits like a sent one

        // Without a delta the state was taken as an initial one for measuring. If the entity has a
        // base state, the snapshot needs the other kind and takes it itself.
        if (delta || initial) {
            snapshot->AddState(info._entityID, std::move(state));
            // One entry per added state and in the same order, null for an initial state, since
            // SerializeDelta hands the list over as a whole.
            if (delta) _cappedStateBases.push_back(previousState);
        } else {
            snapshot->AddState(*entity, client, false);
        }
        ++stateCount;
        accepted = candidate;
    }
    pass.UpdateQueue();
    if (delta) {
        // The remembered bases point to states of the acknowledged snapshot, so it must stay alive
        // and unchanged until SerializeDelta has run.
        _capped = snapshot.get();
        _cappedBase = acknowledged;
    }
    return snapshot;
}

void SnapshotGenerator::SerializeDelta(const WorldSnapshot& snapshot, const WorldSnapshot& base,
                                       IDataWriter& writer) const {
    // The remembered bases apply only to this very pair of snapshots. The size test catches states
    // added since; in each other case the snapshot is written without them.
    if (&snapshot != _capped || &base != _cappedBase ||
        _cappedStateBases.size() != snapshot.States().size()) {
        snapshot.SerializeDelta(base, writer, true);
        return;
    }
    snapshot.SerializeDelta(base, writer, _cappedStateBases);
}

}  // namespace vireo
