/*
 * Holds the contents of one room snapshot and converts them to and from the full and delta wire
 * forms. Encoding a delta compares the two entity lists for created and destroyed entries, then
 * writes each state against the base's state of the same entity. Decoding completes the entity
 * list first, because a state entry carries just a network id, and the listed spawn id leads to
 * the template that makes its state. Copies and decodes set the old state objects aside, refill
 * those that fit and release the rest. Const methods share mutable scratch lists, so calls on one
 * snapshot must not overlap.
 */
#include "netcode/snapshot/WorldSnapshot.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "netcode/entities/EntityTable.h"
#include "netcode/io/ConcreteWriter.h"
#include "netcode/io/NetcodeError.h"

namespace vireo {

namespace {

// The entities every snapshot keeps room for (WorldSnapshot::ReserveEntities).
std::atomic<std::size_t> reservedEntities{0};

// Zero is valid and leaves the caller's loop empty. A negative count would also run no iterations,
// so without this check the entries that follow would be read as later fields.
std::int32_t ReadCount(DataReader& reader) {
    const std::int32_t count = reader.ReadVarInt32();
    if (count < 0) ThrowError(ErrorKind::General, "Snapshot holds a negative count");
    return count;
}

// The spawn id goes first, the reverse of EntityInfo's member order. ReadEntry must keep the same
// order.
void WriteEntry(IDataWriter& writer, const WorldSnapshot::EntityInfo& info) {
    writer.WriteUInt32(info._spawnID);
    writer.WriteUInt32(info._entityID.Value);
}

// Fields are set by name because the wire order differs from the member order; a braced list of
// the two reads would swap the ids.
WorldSnapshot::EntityInfo ReadEntry(DataReader& reader) {
    WorldSnapshot::EntityInfo info;
    info._spawnID = reader.ReadUInt32();
    info._entityID = NetworkEntityID{reader.ReadUInt32()};
    return info;
}

// Whether `list` holds `info`. The search starts at `from` and wraps round, and `from` moves past the match,
// so walking two lists kept in the same order (the entity lists of consecutive snapshots) costs about one
// comparison per entry.
bool ContainsFrom(std::span<const WorldSnapshot::EntityInfo> list, const WorldSnapshot::EntityInfo& info,
                  std::size_t& from) {
    const std::size_t count = list.size();
    // n bounds the search to one full round and i wraps: with 4 entries and from 3 the order is 3,
    // 0, 1, 2. A from equal to the count, left by a match on the last entry, starts again at 0. An
    // empty list is never indexed.
    for (std::size_t n = 0, i = from < count ? from : 0; n < count; ++n, i = i + 1 < count ? i + 1 : 0) {
        if (list[i] == info) {
            from = i + 1;
            return true;
        }
    }
    // A miss leaves from where it was, so one missing entry does not disturb the walk for the
    // next.
    return false;
}

// Whether two entity lists are equal entry by entry: consecutive snapshots mostly are, and then neither
// holds an entry the other lacks.
bool SameEntities(std::span<const WorldSnapshot::EntityInfo> a,
                  std::span<const WorldSnapshot::EntityInfo> b) {
    // The lengths are compared too. The same entries in another order give false, which costs the
    // callers the longer search but does not change their result.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

// The new object holds no states yet, so AssignFrom finds nothing to reuse and clones each one.
WorldSnapshot::WorldSnapshot(const WorldSnapshot& other) : IPoolable(other) {
    AssignFrom(other);
}

Pooled<WorldSnapshot> WorldSnapshot::Get() {
    return ObjectPool<WorldSnapshot>::Get();
}

Pooled<WorldSnapshot> WorldSnapshot::Get(SequenceNumber sequence) {
    Pooled<WorldSnapshot> snapshot = Get();
    snapshot->_sequence = sequence;
    return snapshot;
}

Pooled<WorldSnapshot> WorldSnapshot::Copy() const {
    Pooled<WorldSnapshot> copy = Get();
    copy->AssignFrom(*this);
    return copy;
}

// States are refilled from this snapshot's own list alone; those kept by ClearKeepingStates are
// neither used nor released here.
void WorldSnapshot::AssignFrom(const WorldSnapshot& other) {
    // Copying from itself would clear the source lists before they are read.
    if (&other == this) return;
    std::vector<EntityState>& spare = _spareStates;
    spare.clear();
    // This must come before ClearContents, which releases whatever _states still holds. The swap
    // also gives _states the emptied spare storage.
    spare.swap(_states.InternalList());
    ClearContents();
    _sequence = other._sequence;
    Timestamp = other.Timestamp;
    _entityList.AddRange(other._entityList);
    // Consecutive snapshots list their states mostly in the same order: the search for an entity's old
    // state starts after the last one found.
    std::size_t cursor = 0;
    // The search wraps like ContainsFrom: with 5 spare states and cursor 4, n = 0 tries index 4
    // and n = 1 tries 4 + 1 - 5 = 0. A spare already moved out is null and is skipped. If no spare
    // of the same id accepts the contents, the state is cloned.
    for (const EntityState& state : other._states) {
        Pooled<ISerializable> reused;
        for (std::size_t n = 0; n < spare.size() && !reused; ++n) {
            const std::size_t i = cursor + n < spare.size() ? cursor + n : cursor + n - spare.size();
            EntityState& old = spare[i];
            if (old._state && old._entityID == state._entityID && old._state->AssignFrom(*state._state)) {
                reused = std::move(old._state);
                cursor = i + 1;
            }
        }
        _states.Add({state._entityID, reused ? std::move(reused) : state._state->Clone()});
    }
    // Releases the states that found no match, while the vector keeps its storage for the next
    // copy.
    spare.clear();
    for (const CapturedMessage& message : other._capturedMessages) {
        _capturedMessages.Add(
            {message.Timestamp, ByteBuffer::Get(message.Message->Bytes(), message.Message->Length())});
    }
}

// The list entry is added whether or not a state follows, so a receiver learns that the entity
// exists even when its state is left out. An id already listed is not looked for.
void WorldSnapshot::AddEntity(INetworkedEntity* entity, const IServerClient* targetClient, bool addState,
                              bool isInitialState) {
    if (entity == nullptr)
        ThrowError(ErrorKind::InvalidOperation, "Attempted to add null entity to snapshot!");
    _entityList.Add({entity->NetworkID(), entity->SpawnID()});
    if (addState) AddState(*entity, targetClient, isInitialState);
}

// Adds no list entry. The entity must be listed as well, or the decoder rejects the state.
void WorldSnapshot::AddState(INetworkedEntity& entity, const IServerClient* targetClient,
                             bool isInitialState) {
    _states.Add({entity.NetworkID(), entity.GetState(targetClient, isInitialState)});
}

void WorldSnapshot::AddState(NetworkEntityID entityID, Pooled<ISerializable> state) {
    _states.Add({entityID, std::move(state)});
}

// The state is taken by value, so an early return releases it. When the snapshot already has a
// state for the id, its own one stays.
void WorldSnapshot::MergeState(EntityState state) {
    if (FindInfoByNetworkID(state._entityID) == nullptr || FindState(state._entityID) != nullptr) return;
    _states.Add(std::move(state));
}

// The entity stays listed and the other states keep their order. An id without a state is ignored.
void WorldSnapshot::RemoveState(NetworkEntityID entityID) {
    auto& states = _states.InternalList();
    auto it = std::find_if(states.begin(), states.end(),
                           [&](const EntityState& s) { return s._entityID == entityID; });
    if (it != states.end()) states.erase(it);
}

// The first entry of the id wins. The pointer refers into the list, so adding or removing entries
// can invalidate it.
const WorldSnapshot::EntityInfo* WorldSnapshot::FindInfoByNetworkID(NetworkEntityID entityID) const {
    for (const EntityInfo& info : _entityList) {
        if (info._entityID == entityID) return &info;
    }
    return nullptr;
}

const ISerializable* WorldSnapshot::FindState(NetworkEntityID entityID) const {
    for (const EntityState& state : _states) {
        if (state._entityID == entityID) return state._state.get();
    }
    return nullptr;
}

// If this snapshot lists id 7 with spawn id 3, asking for id 7 with spawn id 5 gives null, and the
// caller writes that state in full.
const ISerializable* WorldSnapshot::FindBaseState(const EntityInfo& entity) const {
    return EntityInfoListContains(EntityList(), entity) ? FindState(entity._entityID) : nullptr;
}

// Erases the first entry of the id and no other. DeserializeDelta relies on this when an id was
// re-created.
void WorldSnapshot::RemoveInfoByNetworkID(NetworkEntityID entityID) {
    auto& list = _entityList.InternalList();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const EntityInfo& info) { return info._entityID == entityID; });
    if (it != list.end()) list.erase(it);
}

bool WorldSnapshot::EntityInfoListContains(std::span<const EntityInfo> list, const EntityInfo& info) {
    return std::find(list.begin(), list.end(), info) != list.end();
}

// With entries 1, 2, 4 here and 1, 2, 3 in previous, this gives 4 and GetDestroyedEntities gives
// 3.
void WorldSnapshot::GetCreatedEntities(const WorldSnapshot& previous,
                                       std::vector<EntityInfo>& targetList) const {
    targetList.clear();
    if (SameEntities(EntityList(), previous.EntityList())) return;
    std::size_t from = 0;
    for (const EntityInfo& info : _entityList) {
        if (!ContainsFrom(previous.EntityList(), info, from)) targetList.push_back(info);
    }
}

// An id re-created with another template counts as both: (id 7, spawn 3) becoming (id 7, spawn 5)
// puts the new entry in the created list and id 7 in this one.
void WorldSnapshot::GetDestroyedEntities(const WorldSnapshot& previous,
                                         std::vector<NetworkEntityID>& targetList) const {
    targetList.clear();
    if (SameEntities(EntityList(), previous.EntityList())) return;
    std::size_t from = 0;
    for (const EntityInfo& info : previous._entityList) {
        if (!ContainsFrom(EntityList(), info, from)) targetList.push_back(info._entityID);
    }
}

void WorldSnapshot::GetNewStates(std::vector<EntityState>& outStates, const WorldSnapshot& previous) const {
    GetCreatedEntities(previous, _tempCreateList);
    for (const EntityInfo& created : _tempCreateList) {
        if (const ISerializable* state = FindState(created._entityID))
            outStates.push_back({created._entityID, state->Clone()});
    }
}

// A null buffer is ignored. At the limit the arriving message is the one dropped, and the older
// ones stay.
void WorldSnapshot::CaptureMessage(Pooled<ByteBuffer> message, double timestamp) {
    if (message && _capturedMessages.Count() < MaxCapturedMessages)
        _capturedMessages.Add({timestamp, std::move(message)});
}

// Captured messages are not part of the wire forms; they travel only with in-memory copies.
void WorldSnapshot::Serialize(IDataWriter& writer) const {
    SerializeHeader(writer);
    SerializeState(writer);
}

void WorldSnapshot::SerializeHeader(IDataWriter& writer) const {
    writer.WriteUInt16(_sequence);
    writer.WriteDouble(Timestamp);
    writer.WriteVarInt32(std::int32_t(_entityList.Count()));
    for (const EntityInfo& info : _entityList) WriteEntry(writer, info);
}

void WorldSnapshot::SerializeState(IDataWriter& writer) const {
    writer.WriteVarInt32(std::int32_t(_states.Count()));
    for (const EntityState& state : _states) WriteStateEntry(state._entityID, *state._state, writer);
}

// The flag affects the states alone: the entity list is sent as a delta either way. When it is
// false, the state entries carry no base-present bool.
void WorldSnapshot::SerializeDelta(const WorldSnapshot& previous, IDataWriter& writer,
                                   bool deltaStates) const {
    SerializeDeltaHeader(previous, writer);
    writer.WriteBool(deltaStates);
    if (deltaStates) {
        SerializeDeltaState(previous, writer);
    } else {
        SerializeState(writer);
    }
}

void WorldSnapshot::SerializeDelta(const WorldSnapshot& previous, IDataWriter& writer,
                                   std::span<const ISerializable* const> stateBases) const {
    // Bases are matched to states by index, so a list of another length would pair states with the
    // wrong bases. A null base is allowed and selects the full form for that state.
    if (stateBases.size() != _states.Count()) ThrowError(ErrorKind::Argument, "stateBases");
    SerializeDeltaHeader(previous, writer);
    writer.WriteBool(true);
    writer.WriteVarInt32(std::int32_t(_states.Count()));
    // The whole loop sits inside the call, so the writer's class is settled once and not for each
    // entry.
    WithConcreteWriter(writer, [&](auto& w) {
        for (std::size_t i = 0; i < stateBases.size(); ++i) {
            const EntityState& state = _states[i];
            WriteDeltaStateEntry(state._entityID, *state._state, stateBases[i], w);
        }
    });
}

// Created entries come before destroyed ids because DeserializeDelta reads them in that order.
void WorldSnapshot::SerializeDeltaHeader(const WorldSnapshot& previous, IDataWriter& writer) const {
    writer.WriteUInt16(_sequence);
    writer.WriteDouble(Timestamp);
    GetCreatedEntities(previous, _tempCreateList);
    writer.WriteVarInt32(std::int32_t(_tempCreateList.size()));
    for (const EntityInfo& info : _tempCreateList) WriteEntry(writer, info);
    GetDestroyedEntities(previous, _tempDestroyList);
    writer.WriteVarInt32(std::int32_t(_tempDestroyList.size()));
    for (NetworkEntityID id : _tempDestroyList) writer.WriteUInt32(id.Value);
}

void WorldSnapshot::SerializeDeltaState(const WorldSnapshot& previous, IDataWriter& writer) const {
    // Scratch of this thread, built for each call.
    thread_local Lookup self;
    thread_local Lookup bases;
    // A state knows only its network id, so this snapshot's own list supplies the spawn id needed
    // to check that the base is the same entity. Both indexes point into the snapshots and are
    // stale once this call ends.
    self.Build(*this);
    bases.Build(previous);
    writer.WriteVarInt32(std::int32_t(_states.Count()));
    for (const EntityState& state : _states) {
        const EntityInfo* info = self.FindInfoByNetworkID(state._entityID);
        const ISerializable* base = info != nullptr ? bases.FindBaseState(*info) : nullptr;
        WriteDeltaStateEntry(state._entityID, *state._state, base, writer);
    }
}

void WorldSnapshot::Deserialize(DataReader& reader, const EntityTable& entityTable) {
    // The argument is evaluated before the other overload runs, so the sequence is consumed ahead
    // of the timestamp.
    Deserialize(SequenceNumber(reader.ReadUInt16()), reader, entityTable);
}

void WorldSnapshot::DeserializeDelta(const WorldSnapshot& previous, DataReader& reader,
                                     const EntityTable& entityTable) {
    DeserializeDelta(SequenceNumber(reader.ReadUInt16()), previous, reader, entityTable);
}

void WorldSnapshot::Deserialize(SequenceNumber sequence, DataReader& reader, const EntityTable& entityTable) {
    _sequence = sequence;
    Timestamp = reader.ReadDouble();
    // Besides saving the old states, this leaves _states empty for the new ones. Captured messages
    // are left alone by a decode.
    KeepStatesForReuse();
    _entityList.Clear();
    ReadEntityEntries(reader);
    thread_local EntityPositions entities;
    entities.Reserve(reservedEntities.load());
    // The index needs the complete entity list, so it is built after the entries are read and
    // before the first state.
    entities.Index(EntityList());
    const std::int32_t stateCount = ReadCount(reader);
    for (std::int32_t i = 0; i < stateCount; ++i) {
        const NetworkEntityID entityID{reader.ReadUInt32()};
        Pooled<ISerializable> state = CreateStateFor(std::size_t(i), entityID, entities, entityTable);
        state->Deserialize(reader);
        _states.Add({entityID, std::move(state)});
    }
    _reusableStates.clear();
}

void WorldSnapshot::DeserializeDelta(SequenceNumber sequence, const WorldSnapshot& previous,
                                     DataReader& reader, const EntityTable& entityTable) {
    // Decoding into the base would move its states away and clear its list before either is used.
    if (&previous == this)
        ThrowError(ErrorKind::InvalidOperation, "A snapshot cannot be decoded against itself");
    _sequence = sequence;
    Timestamp = reader.ReadDouble();
    KeepStatesForReuse();
    _entityList.Clear();
    _tempCreateList.clear();
    _tempDestroyList.clear();

    _entityList.AddRange(previous._entityList);
    // Created entries are appended behind the previous ones, and each removal below takes the
    // first match. With (id 7, spawn 3) listed and (id 7, spawn 5) appended, destroying id 7
    // removes the old entry and leaves the new one.
    ReadEntityEntries(reader);
    const std::int32_t destroyedCount = ReadCount(reader);
    for (std::int32_t i = 0; i < destroyedCount; ++i)
        RemoveInfoByNetworkID(NetworkEntityID{reader.ReadUInt32()});

    const bool deltaStates = reader.ReadBool();
    // Scratch of this thread: the entity list is complete here, and the base snapshot does not change.
    thread_local EntityPositions entities;
    thread_local EntityPositions bases;
    entities.Reserve(reservedEntities.load());
    bases.Reserve(reservedEntities.load());
    entities.Index(EntityList());
    // Without delta states this index is not rebuilt, and the loop below does not consult it.
    if (deltaStates) bases.Index(previous.States());
    const std::int32_t stateCount = ReadCount(reader);
    for (std::int32_t i = 0; i < stateCount; ++i) {
        const NetworkEntityID entityID{reader.ReadUInt32()};
        Pooled<ISerializable> state = CreateStateFor(std::size_t(i), entityID, entities, entityTable);
        // The order of the two conditions matters: the base-present bool is on the wire only with
        // delta states. Reading it otherwise would consume the first part of the state.
        if (deltaStates && reader.ReadBool()) {
            const std::size_t at = bases.Find(entityID);
            const ISerializable* base =
                at != EntityPositions::NotFound ? previous.States()[at]._state.get() : nullptr;
            if (base == nullptr) {
                ThrowError(ErrorKind::InvalidOperation,
                           "Failed to delta entity state - previous state not found!");
            }
            state->DeltaDeserialize(*base, reader);
        } else {
            state->Deserialize(reader);
        }
        _states.Add({entityID, std::move(state)});
    }
    _reusableStates.clear();
}

// Appends without clearing, so that a delta's created entries can join the copied list. Callers
// clear the list first.
void WorldSnapshot::ReadEntityEntries(DataReader& reader) {
    const std::int32_t count = ReadCount(reader);
    for (std::int32_t i = 0; i < count; ++i) _entityList.Add(ReadEntry(reader));
}

Pooled<ISerializable> WorldSnapshot::CreateStateFor(std::size_t index, NetworkEntityID entityID,
                                                    const EntityPositions& entities,
                                                    const EntityTable& entityTable) {
    const std::size_t at = entities.Find(entityID);
    const EntityInfo* info = at != EntityPositions::NotFound ? &EntityList()[at] : nullptr;
    // Without its template the state's length is unknown: the rest of the message cannot be read.
    if (info == nullptr) {
        ThrowError(ErrorKind::InvalidOperation,
                   "State in snapshot with network ID " + entityID.ToString() + " not found in entity list");
    }
    const INetworkedEntity& entity = entityTable.FindBySpawnID(info->_spawnID);
    // Consecutive decodes list their states mostly in the same order.
    if (index < _reusableStates.size()) return entity.ReuseOrCreateState(_reusableStates[index]._state);
    return entity.CreateState();
}

// Keeps a pointer to the snapshot, not a copy, and must run before the other methods, which read
// through that pointer.
void WorldSnapshot::Lookup::Build(const WorldSnapshot& snapshot) {
    _snapshot = &snapshot;
    _entities.Build(snapshot.EntityList());
    _states.Build(snapshot.States());
}

bool WorldSnapshot::Lookup::Contains(const EntityInfo& info) const {
    const std::span<const EntityInfo> list = _snapshot->EntityList();
    const std::size_t first = _entities.Find(info._entityID);
    if (first == EntityPositions::NotFound) return false;
    // A later entry of the id may be the one of this template.
    return list[first] == info || EntityInfoListContains(list.subspan(first + 1), info);
}

const WorldSnapshot::EntityInfo* WorldSnapshot::Lookup::FindInfoByNetworkID(NetworkEntityID entityID) const {
    const std::size_t i = _entities.Find(entityID);
    return i == EntityPositions::NotFound ? nullptr : &_snapshot->EntityList()[i];
}

const ISerializable* WorldSnapshot::Lookup::FindState(NetworkEntityID entityID) const {
    const std::size_t i = _states.Find(entityID);
    return i == EntityPositions::NotFound ? nullptr : _snapshot->States()[i]._state.get();
}

const ISerializable* WorldSnapshot::Lookup::FindBaseState(const EntityInfo& entity) const {
    return Contains(entity) ? FindState(entity._entityID) : nullptr;
}

void WorldSnapshot::KeepStatesForReuse() {
    // A decode after ClearKeepingStates arrives here with _states empty. Without this return, the
    // clear below would release the states that were kept for it.
    if (_states.Count() == 0) return;
    // Clearing before the swap means that _states receives an empty list, with storage it can
    // reuse.
    _reusableStates.clear();
    _reusableStates.swap(_states.InternalList());
}

// The states must be moved out first, because ClearContents releases those still in _states.
void WorldSnapshot::ClearKeepingStates() {
    KeepStatesForReuse();
    ClearContents();
}

// The sequence and timestamp keep their old values, and so do the lists kept for reuse.
void WorldSnapshot::ClearContents() {
    _entityList.Clear();
    // The states of an old snapshot have left the cache: each goes back to its pool with the next few
    // already being fetched, so their misses overlap instead of following one another.
    constexpr std::size_t Ahead = 4;
    std::vector<EntityState>& states = _states.InternalList();
    // With 6 states, i = 0 fetches state 4, i = 1 fetches state 5, and later steps have nothing
    // left to fetch.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (i + Ahead < states.size()) PrefetchForWrite(states[i + Ahead]._state.get(), 64);
        states[i]._state.reset();
    }
    _states.Clear();
    _capturedMessages.Clear();
    _tempCreateList.clear();
    _tempDestroyList.clear();
}

// Unlike ClearKeepingStates, this also releases the states kept for a decode, so an idle snapshot
// in the pool holds none.
void WorldSnapshot::Reset() {
    _reusableStates.clear();
    ClearContents();
    // Relaxed order is enough because the number only sets capacity and no other data depends on
    // it.
    Reserve(reservedEntities.load(std::memory_order_relaxed));
}

void WorldSnapshot::Reserve(std::size_t entities) {
    _entityList.InternalList().reserve(entities);
    _states.InternalList().reserve(entities);
    // AssignFrom trades the states' storage with this one.
    _spareStates.reserve(entities);
    // KeepStatesForReuse trades the states' storage with this list in the same way, so it needs
    // equal room.
    _reusableStates.reserve(entities);
    // A match's snapshots also hold the messages that arrive between two of them.
    if (entities > 0) _capturedMessages.InternalList().reserve(CapturedMessageRoom);
}

void WorldSnapshot::ReserveEntities(std::size_t entities) {
    std::size_t reserved = reservedEntities.load();
    // The value only grows. A failed exchange reloads it into reserved: raising 64 to 100 stops
    // without a store if another thread has meanwhile set 128.
    while (reserved < entities && !reservedEntities.compare_exchange_weak(reserved, entities)) {
    }
    // Each idle snapshot is taken and given back: the pool's return resets it to the new room.
    std::vector<Pooled<WorldSnapshot>> idle(ObjectPool<WorldSnapshot>::IdleCount());
    // All are held until the vector is destroyed; giving each back at once could hand out the same
    // snapshot again. The new size is stored before this, so the Reset on return sees it.
    for (Pooled<WorldSnapshot>& snapshot : idle) snapshot = Get();
}

}  // namespace vireo
