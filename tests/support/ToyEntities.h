/*
 * The toys copy their live fields into pooled state objects and, for the main toy, take them back
 * from a received state. A state writes its fields untagged, so reading must follow the same
 * order, and a delta must be read against the same base it was written from. The registry and the
 * manifest at the end meet through the type names given in the describe functions, so those
 * strings have to change together.
 */
#pragma once
// Small entity classes and network states for the engine, table and snapshot tests, standing in for the
// game's entities: a toy with a few delta-encoded fields, a marker of another class with its own state, and a
// rewindable toy with a short history.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "netcode/entities/EntityTable.h"
#include "netcode/entities/GameEntityOf.h"
#include "netcode/entities/IRewindableEntity.h"
#include "netcode/io/ISerializable.h"
#include "netcode/io/NetcodeError.h"

namespace vireo::test {

// Base-class behaviour of the game's states: a delta against an absent or unrelated base is an error.
template <class S>
const S& BaseAs(const ISerializable& prev) {
    // The pointer form of dynamic_cast gives null for another class, so the mismatch is reported
    // through ThrowError and not as std::bad_cast.
    const S* typed = dynamic_cast<const S*>(&prev);
    if (typed == nullptr) ThrowError(ErrorKind::InvalidOperation, "Delta base state is of another class");
    return *typed;
}

// A new field has to be added to both serialize pairs, Clone, AssignFrom, Reset and operator==.
// Left out of Reset, it would carry an old value into the next use of a pooled object.
class ToyState final : public ISerializable, public IPoolable {
public:
    std::int32_t X = 0;
    std::int16_t Health = 0;
    std::string Label;

    void Serialize(IDataWriter& w) const override {
        w.WriteInt32(X);
        w.WriteInt16(Health);
        w.WriteString(Label);
    }
    void Deserialize(DataReader& r) override {
        X = r.ReadInt32();
        Health = r.ReadInt16();
        Label = r.ReadString();
    }
    void DeltaSerialize(const ISerializable& prev, IDataWriter& w) const override {
        const ToyState& p = BaseAs<ToyState>(prev);
        // The flag passed here is also passed when reading in DeltaDeserialize; change the two
        // sides together.
        w.WriteInt32Delta(p.X, X, true);
        w.WriteInt16Delta(p.Health, Health, true);
        w.WriteStringDelta(p.Label, Label);
    }
    void DeltaDeserialize(const ISerializable& prev, DataReader& r) override {
        const ToyState& p = BaseAs<ToyState>(prev);
        // Each field is rebuilt from the matching field of the base, in the order DeltaSerialize
        // wrote them.
        X = r.ReadInt32Delta(p.X, true);
        Health = r.ReadInt16Delta(p.Health, true);
        Label = r.ReadStringDelta(p.Label);
    }
    Pooled<ISerializable> Clone() const override {
        // Every field is assigned, so nothing the pooled object held before can show up in the
        // copy.
        Pooled<ToyState> copy = ObjectPool<ToyState>::Get();
        copy->X = X;
        copy->Health = Health;
        copy->Label = Label;
        return copy;
    }
    // Returns false and leaves this state untouched when the other one is not a ToyState.
    bool AssignFrom(const ISerializable& other) override {
        const auto* toy = dynamic_cast<const ToyState*>(&other);
        if (toy == nullptr) return false;
        X = toy->X;
        Health = toy->Health;
        Label = toy->Label;
        return true;
    }
    void Reset() override {
        X = 0;
        Health = 0;
        Label.clear();
    }
    bool operator==(const ToyState& o) const { return X == o.X && Health == o.Health && Label == o.Label; }
};

class ToyEntity : public GameEntityOf<ToyEntity, ToyState> {
public:
    // Designer data (from the manifest).
    std::string Label;
    std::int32_t Priority = 0;
    // Live state.
    std::int32_t X = 0;
    // Starts at 100, while a blank ToyState has 0, so a test can tell an untouched entity from one
    // that had an empty state applied.
    std::int16_t Health = 100;
    bool Relevant = true;
    // Test hooks and counters.
    std::function<void(ToyEntity&)> OnPreUpdate;
    std::function<void(ToyEntity&)> OnDrawDebugOverlay;
    int PreUpdates = 0, Updates = 0, Starts = 0, Disposals = 0;
    // What SetEntityState last received, including the label, which is not applied to the entity
    // itself.
    ToyState LastApplied;

    void Start() override { ++Starts; }
    void PreUpdate(float) override {
        // Counted before the hook runs, so the hook sees the current call included: 1 during the
        // first.
        ++PreUpdates;
        if (OnPreUpdate) OnPreUpdate(*this);
    }
    void Update(float) override { ++Updates; }
    void DrawDebugOverlay() override {
        if (OnDrawDebugOverlay) OnDrawDebugOverlay(*this);
    }
    void Dispose() override { ++Disposals; }
    // The client is ignored here and in the priority, so one setting holds for all clients.
    bool IsRelevantTo(const IServerClient*) const override { return Relevant; }
    std::int32_t GetUpdatePriority(const IServerClient*) const override { return Priority; }

    void Reset() override {
        GameEntityOf::Reset();
        Label.clear();
        Priority = 0;
        X = 0;
        Health = 100;
        Relevant = true;
        // Dropping the hooks also frees whatever they captured, so a reused toy cannot call back
        // into an earlier test.
        OnPreUpdate = nullptr;
        OnDrawDebugOverlay = nullptr;
        PreUpdates = Updates = Starts = Disposals = 0;
        SetNetworkID({});
    }

    static void Describe(zarvo::TypeBuilder<ToyEntity>& type) {
        // This name is the part before the comma of "$type" in ToyManifest. The fields described
        // below are the ones CloneEntity copies.
        type.Name("Skyrend.Tests.ToyEntity").Base<GameEntity>();
        type.Field("Label", &ToyEntity::Label);
        type.Field("Priority", &ToyEntity::Priority);
    }

protected:
    Pooled<ToyEntity> CloneEntity() const override {
        // The base makes the clone, and only designer data is added here. X and Health are not
        // copied, so a clone does not take over the live position or health of its source.
        Pooled<ToyEntity> clone = GameEntityOf::CloneEntity();
        clone->Label = Label;
        clone->Priority = Priority;
        return clone;
    }
    Pooled<ToyState> GetEntityState(const IServerClient*, bool) override {
        // Builds the same state for every client, since neither parameter is used. Label is
        // included although SetEntityState does not write it back to the entity.
        Pooled<ToyState> state = ObjectPool<ToyState>::Get();
        state->X = X;
        state->Health = Health;
        state->Label = Label;
        return state;
    }
    void SetEntityState(const ToyState& state, double) override {
        X = state.X;
        Health = state.Health;
        LastApplied.X = state.X;
        LastApplied.Health = state.Health;
        LastApplied.Label = state.Label;
    }
};

class MarkerState final : public ISerializable, public IPoolable {
public:
    std::string Text;
    void Serialize(IDataWriter& w) const override { w.WriteString(Text); }
    void Deserialize(DataReader& r) override { Text = r.ReadString(); }
    void DeltaSerialize(const ISerializable& prev, IDataWriter& w) const override {
        // BaseAs throws before anything is written if the base is not a MarkerState.
        w.WriteStringDelta(BaseAs<MarkerState>(prev).Text, Text);
    }
    void DeltaDeserialize(const ISerializable& prev, DataReader& r) override {
        Text = r.ReadStringDelta(BaseAs<MarkerState>(prev).Text);
    }
    Pooled<ISerializable> Clone() const override {
        Pooled<MarkerState> copy = ObjectPool<MarkerState>::Get();
        copy->Text = Text;
        return copy;
    }
    void Reset() override { Text.clear(); }
};

class MarkerEntity : public GameEntityOf<MarkerEntity, MarkerState> {
public:
    std::string Text = "mark";
    void Reset() override {
        GameEntityOf::Reset();
        // Must match the initializer above, so that a reset marker equals a fresh one.
        Text = "mark";
        SetNetworkID({});
    }
    static void Describe(zarvo::TypeBuilder<MarkerEntity>& type) {
        type.Name("Skyrend.Tests.MarkerEntity").Base<GameEntity>();
        type.Field("Text", &MarkerEntity::Text);
    }

protected:
    Pooled<MarkerEntity> CloneEntity() const override {
        Pooled<MarkerEntity> clone = GameEntityOf::CloneEntity();
        clone->Text = Text;
        return clone;
    }
    Pooled<MarkerState> GetEntityState(const IServerClient*, bool) override {
        Pooled<MarkerState> state = ObjectPool<MarkerState>::Get();
        state->Text = Text;
        return state;
    }
};

// Keeps one frame per NetworkTime stamp it is given; rewinding before its oldest frame fails.
class RewindingToy : public GameEntityOf<RewindingToy, ToyState>, public IRewindableEntity {
public:
    std::vector<double> History;
    double Current = 0;
    bool Rewound = false;

    bool WasDisabled() const override { return _wasDisabled; }
    void SetWasDisabled(bool v) override { _wasDisabled = v; }
    bool Rewind(double toTime) override {
        // Searches from the newest entry for a stamp at or before the requested time. With a
        // history of 1, 2 and 3, a rewind to 2.5 passes over 3 and succeeds at 2, while a rewind
        // to 0.5 fails. An empty history also fails, and a failure leaves Rewound as it was. No
        // position is moved; only the flag records the rewind.
        for (auto it = History.rbegin(); it != History.rend(); ++it) {
            if (*it <= toTime) {
                Rewound = true;
                return true;
            }
        }
        return false;
    }
    void Restore() override { Rewound = false; }
    void Reset() override {
        GameEntityOf::Reset();
        History.clear();
        Rewound = _wasDisabled = false;
    }

private:
    bool _wasDisabled = false;
};

inline const EntityRegistry& ToyRegistry() {
    // Built once, on the first call, and shared by later callers as const. RewindingToy is not
    // registered here.
    static const EntityRegistry registry = [] {
        EntityRegistry r;
        r.Register<ToyEntity>();
        r.Register<MarkerEntity>();
        return r;
    }();
    return registry;
}

// Manifest with a toy ("Toy", spawn id 0) and a marker ("Marker", spawn id 1).
inline const char* ToyManifest() {
    // Each array element is a string holding a JSON object of its own, hence the escaped quotes
    // inside a raw literal. The toy's "SpawnID" of 77 deliberately differs from spawn id 0, which
    // is its place in the array.
    return R"([
        "{\"$type\":\"Skyrend.Tests.ToyEntity, Assembly-That-Does-Not-Exist\",\"Name\":\"Toy\",\"GUID\":\"g-toy\",\"Label\":\"designer\",\"Priority\":0,\"SpawnID\":77}",
        "{\"$type\":\"Skyrend.Tests.MarkerEntity, Game\",\"Name\":\"Marker\",\"GUID\":\"g-marker\"}"
    ])";
}

}  // namespace vireo::test
