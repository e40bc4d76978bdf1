#pragma once
// The replicated picture of a room at one network time: which networked entities exist (network id and spawn
// id of each) and the states of some or all of them, in full form or as a delta against an older snapshot the
// receiver holds. A snapshot owns its states and captured-message buffers and releases them on Reset (its
// pool's return). Built, serialised and decoded on one thread.
//
// Full form:  u16 sequence, f64 timestamp, VarInt32 E, E x (u32 spawn id, u32 network id),
//             VarInt32 S, S x (u32 network id, state full form)
// Delta form: u16 sequence, f64 timestamp, VarInt32 C, C x created (u32 spawn id, u32 network id),
//             VarInt32 D, D x destroyed u32 network id, bool deltaStates, VarInt32 S,
//             S x (u32 network id, [deltaStates: bool base present, then delta or full form] / full form)
// A delta state is based only on the previous state of the same entity (id and template); an entity whose id
// was re-created with another template is sent in full. Decoding accepts any base the id names, as before.
// Decoding reads only what the data holds: a state for an unlisted entity, a missing delta base or a negative
// count is an error, because the rest of the message cannot be read safely.

#include <cstdint>
#include <span>
#include <vector>

#include "netcode/entities/INetworkedEntity.h"
#include "netcode/entities/NetworkEntityID.h"
#include "netcode/io/ByteBuffer.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/ExposableList.h"
#include "netcode/io/IDataWriter.h"
#include "netcode/io/IPoolable.h"
#include "netcode/io/ISerializable.h"
#include "netcode/io/ObjectPool.h"
#include "netcode/io/SequenceNumber.h"
#include "netcode/snapshot/EntityPositions.h"

namespace vireo {

class EntityTable;

class WorldSnapshot final : public IPoolable {
public:
    struct EntityInfo {
        NetworkEntityID _entityID;
        std::uint32_t _spawnID = 0;

        // The same entity only when both the network id and the template match.
        static bool Compare(const EntityInfo& a, const EntityInfo& b) noexcept {
            return a._entityID == b._entityID && a._spawnID == b._spawnID;
        }
        friend bool operator==(const EntityInfo& a, const EntityInfo& b) noexcept { return Compare(a, b); }
    };

    struct EntityState {
        NetworkEntityID _entityID;
        Pooled<ISerializable> _state;
    };

    struct CapturedMessage {
        double Timestamp = 0.0;      // the client's network time when the message arrived
        Pooled<ByteBuffer> Message;  // the whole received payload
    };

    WorldSnapshot() = default;
    // An independent deep copy (states cloned, messages copied); not pooled.
    WorldSnapshot(const WorldSnapshot& other);
    WorldSnapshot& operator=(const WorldSnapshot&) = delete;

    static Pooled<WorldSnapshot> Get();
    static Pooled<WorldSnapshot> Get(SequenceNumber sequence);
    // A pooled deep copy.
    Pooled<WorldSnapshot> Copy() const;
    // Makes this snapshot a deep copy of `other`, reusing in place the states it holds for the same entities.
    void AssignFrom(const WorldSnapshot& other);

    SequenceNumber Sequence() const noexcept { return _sequence; }
    void SetSequence(SequenceNumber sequence) noexcept { _sequence = sequence; }
    std::span<const EntityInfo> EntityList() const noexcept { return _entityList.ReadOnlyList(); }
    std::span<const EntityState> States() const noexcept { return _states.ReadOnlyList(); }
    std::span<const CapturedMessage> CapturedMessages() const noexcept {
        return _capturedMessages.ReadOnlyList();
    }

    void AddEntity(INetworkedEntity* entity, const IServerClient* targetClient, bool addState,
                   bool isInitialState);
    void AddState(INetworkedEntity& entity, const IServerClient* targetClient, bool isInitialState);
    // Adds a state already taken from its entity.
    void AddState(NetworkEntityID entityID, Pooled<ISerializable> state);
    // Takes the state when its entity is listed and has no state here yet; otherwise the state is released.
    void MergeState(EntityState state);
    void RemoveState(NetworkEntityID entityID);

    const EntityInfo* FindInfoByNetworkID(NetworkEntityID entityID) const;
    const ISerializable* FindState(NetworkEntityID entityID) const;
    // The state of exactly this entity (network id and template): what a delta may be based on. An id that
    // was re-created with another template has no base here, although FindState finds the old entity's state.
    const ISerializable* FindBaseState(const EntityInfo& entity) const;
    void RemoveInfoByNetworkID(NetworkEntityID entityID);
    static bool EntityInfoListContains(std::span<const EntityInfo> list, const EntityInfo& info);

    // Entries of this snapshot not in `previous`, in this snapshot's order (the target is cleared first).
    void GetCreatedEntities(const WorldSnapshot& previous, std::vector<EntityInfo>& targetList) const;
    // Ids of entries of `previous` not in this snapshot, in previous's order (the target is cleared first).
    void GetDestroyedEntities(const WorldSnapshot& previous, std::vector<NetworkEntityID>& targetList) const;
    // Appends a copy of the state of every entity created since `previous` that has one here. The copies are
    // the caller's, so they stay valid after this snapshot is released (MergeState takes them later).
    void GetNewStates(std::vector<EntityState>& outStates, const WorldSnapshot& previous) const;

    // Messages beyond MaxCapturedMessages are dropped: they pile up on the newest snapshot while none arrive.
    static constexpr std::size_t MaxCapturedMessages = 4096;
    // The captured messages a reserved snapshot has room for.
    static constexpr std::size_t CapturedMessageRoom = 8;
    void CaptureMessage(Pooled<ByteBuffer> message, double timestamp);

    void Serialize(IDataWriter& writer) const;
    void SerializeHeader(IDataWriter& writer) const;
    void SerializeState(IDataWriter& writer) const;
    void SerializeDelta(const WorldSnapshot& previous, IDataWriter& writer, bool deltaStates) const;
    // The delta form with delta states, given the base in `previous` of each state in state order (what
    // FindBaseState of `previous` answers for the state's entity), so that none is looked up again.
    void SerializeDelta(const WorldSnapshot& previous, IDataWriter& writer,
                        std::span<const ISerializable* const> stateBases) const;
    void SerializeDeltaHeader(const WorldSnapshot& previous, IDataWriter& writer) const;
    void SerializeDeltaState(const WorldSnapshot& previous, IDataWriter& writer) const;

    // Read the sequence, then the rest of the full or delta form. The states this snapshot holds (or kept
    // with ClearKeepingStates) are reused in place, each for the new state at its position when that is of
    // its class; those not reused go back to their pools.
    void Deserialize(DataReader& reader, const EntityTable& entityTable);
    void DeserializeDelta(const WorldSnapshot& previous, DataReader& reader, const EntityTable& entityTable);
    // For a caller that has read the sequence itself.
    void Deserialize(SequenceNumber sequence, DataReader& reader, const EntityTable& entityTable);
    void DeserializeDelta(SequenceNumber sequence, const WorldSnapshot& previous, DataReader& reader,
                          const EntityTable& entityTable);

    // Write exactly one state entry of SerializeState / SerializeDeltaState (against `previousState` when
    // given) for `state`: what a generator measures before it adds the state. W is the writer's class: the
    // concrete writers' entry fields are direct calls.
    template <class W>
    static void WriteStateEntry(NetworkEntityID entityID, const ISerializable& state, W& writer) {
        writer.WriteUInt32(entityID.Value);
        state.Serialize(writer);
    }
    // The delta form's entry with deltaStates set.
    template <class W>
    static void WriteDeltaStateEntry(NetworkEntityID entityID, const ISerializable& state,
                                     const ISerializable* previousState, W& writer) {
        writer.WriteUInt32(entityID.Value);
        writer.WriteBool(previousState != nullptr);
        if (previousState != nullptr) {
            state.DeltaSerialize(*previousState, writer);
        } else {
            state.Serialize(writer);
        }
    }

    void Reset() override;
    // Empties this snapshot as Reset does, but keeps its states for the next decode into it to reuse.
    void ClearKeepingStates();

    // Every snapshot keeps room for at least this many entities and states: the idle ones at once, the rest
    // as they come back to the pool. A match whose entity count stays below it grows no snapshot's lists.
    static void ReserveEntities(std::size_t entities);
    // Room in this snapshot's lists for `entities` entities and their states.
    void Reserve(std::size_t entities);
    // A snapshot the pool makes anew gets the reserved room at once, not when it first comes back.
    static void PreparePooled(WorldSnapshot& made) { made.Reset(); }

    // The lookups of one snapshot through indexes built once, for a caller that looks up many entities; the
    // answers are those of the snapshot's own Find functions. Valid while the snapshot is unchanged.
    class Lookup {
    public:
        void Build(const WorldSnapshot& snapshot);
        bool Contains(const EntityInfo& info) const;
        const EntityInfo* FindInfoByNetworkID(NetworkEntityID entityID) const;
        const ISerializable* FindState(NetworkEntityID entityID) const;
        const ISerializable* FindBaseState(const EntityInfo& entity) const;

    private:
        const WorldSnapshot* _snapshot = nullptr;
        EntityPositions _entities;
        EntityPositions _states;
    };

    double Timestamp = 0.0;

private:
    void ClearContents();
    // Moves the states held into _reusableStates (none held: those kept stay).
    void KeepStatesForReuse();
    void ReadEntityEntries(DataReader& reader);
    // The state of the `index`th entry, for `entityID`; `entities` indexes this snapshot's entity list.
    Pooled<ISerializable> CreateStateFor(std::size_t index, NetworkEntityID entityID,
                                         const EntityPositions& entities, const EntityTable& entityTable);

    ExposableList<EntityInfo> _entityList;
    ExposableList<EntityState> _states;
    ExposableList<CapturedMessage> _capturedMessages;
    SequenceNumber _sequence;
    mutable std::vector<EntityInfo> _tempCreateList;
    mutable std::vector<NetworkEntityID> _tempDestroyList;
    std::vector<EntityState> _spareStates;     // AssignFrom's previous states
    std::vector<EntityState> _reusableStates;  // a decode's previous states
};

}  // namespace vireo
