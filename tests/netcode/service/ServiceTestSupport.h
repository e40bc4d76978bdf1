/*
 * Test doubles that append one text line per call to a shared Journal, so a test can check the
 * relative order of view-object calls, pool calls and signals by comparing strings. Lines about an
 * entity end with its network id, which lets a test pick out one entity's history. The writers
 * hold a raw pointer to the journal and don't own it, so the journal has to outlive them. The
 * scene loader, blocking message and loopback doubles stay out of the journal: they keep call
 * arguments in vectors, and what they answer is set through public fields.
 */
#pragma once
// Pieces of the netcode-service tests: view objects and neighbours that write what happens to them into one
// journal, a signal recorder, and a rig holding a service wired to a real game client with the toy entities.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "netcode/service/VireoService.h"
#include "support/RecordingLog.h"
#include "support/ToyEntities.h"

namespace vireo::test {

using skyrend::test::RecordingLog;

using Journal = std::vector<std::string>;

// The id is the bare number. Since the writers put a space before it, a test for the ending " 1"
// matches entity 1 but not entity 11.
inline std::string Tag(const INetworkedEntity& entity) {
    return std::to_string(entity.NetworkID().Value);
}

// A view object of the interface `Base` that writes its calls as "facade <call> <network id>".
template <class Base>
class JournalFacadeOf : public Base {
public:
    // Not owned. While it is null, calls are accepted and nothing is written.
    Journal* Out = nullptr;
    INetworkedEntity* Entity = nullptr;

    bool SupportsEntityType(std::type_index) const override { return true; }
    void SetEntity(INetworkedEntity& entity) override {
        // Stored before the write, so the first line already carries the id: "facade SetEntity 1",
        // not "facade SetEntity ?".
        Entity = &entity;
        Write("SetEntity");
    }
    void OnEntitySpawned() override { Write("OnEntitySpawned"); }
    void OnSnapshotReceived() override { Write("OnSnapshotReceived"); }
    void OnPreSnapshotReceived(const ISerializable* previous, const ISerializable&) override {
        // A null previous snapshot means the entity's first one, and the journal line keeps that
        // difference visible.
        Write(previous == nullptr ? "OnPreSnapshotReceived(first)" : "OnPreSnapshotReceived");
    }
    void OnEntityDespawned() override { Write("OnEntityDespawned"); }

protected:
    void Write(const std::string& call) {
        if (Out != nullptr) Out->push_back("facade " + call + " " + (Entity ? Tag(*Entity) : "?"));
    }
};

// The scene component form, made from the prefab "Tests/ToyFacade".
class ToyFacadeComponent : public engine::MonoBehaviour, public JournalFacadeOf<IEntityFacade> {
public:
    // Static because AddComponent builds the component without arguments. The constructor copies
    // the pointer, so a later change reaches only components made afterwards.
    static inline Journal* SharedJournal = nullptr;
    // Only ever counts up and outlives a single test, so a test that checks it sets it to 0 first.
    static inline int Made = 0;
    ToyFacadeComponent() {
        Out = SharedJournal;
        ++Made;
    }
};
inline constexpr const char* ToyFacadePath = "Tests/ToyFacade";
inline void RegisterToyFacadePrefab() {
    engine::Resources::RegisterPrefab(ToyFacadePath,
                                      engine::Prefab("ToyFacade", [](engine::GameObject& object) {
                                          object.AddComponent<ToyFacadeComponent>();
                                      }));
}

using TestGameModeFacade = JournalFacadeOf<IGameModeFacade>;
using TestSessionFacade = JournalFacadeOf<ISessionFacade>;

class TestProjectileFacade : public JournalFacadeOf<IProjectileFacade> {
public:
    void OnPostReassignedProjectile() override { Write("OnPostReassignedProjectile"); }
};

// Entity kinds by network id, for entities the test names.
class TableKinds : public IEntityKinds {
public:
    std::map<std::uint32_t, EntityKind> Kinds;
    // One value shared by all projectiles. With Kinds {7: Projectile} and VisualID 3, id 7 gives 3
    // and an unlisted id 8 gives 0.
    std::int32_t VisualID = 0;
    EntityKind KindOf(const INetworkedEntity& e) const override {
        // find instead of operator[], which would insert the missing id and can't be used in a
        // const method.
        auto it = Kinds.find(e.NetworkID().Value);
        return it == Kinds.end() ? EntityKind::Other : it->second;
    }
    std::int32_t ProjectileVisualID(const INetworkedEntity& e) const override {
        return KindOf(e) == EntityKind::Projectile ? VisualID : 0;
    }
};

// A pool that has its view objects once a weapon was asked for.
class TestPool : public IProjectilePool {
public:
    // Has to be set before any call that writes a pool line, as those use it without a null check.
    // Spawn only passes it on to the view object.
    Journal* Out = nullptr;
    // The first Spawn returns null and flips this; the second and later ones return objects.
    // Setting it to true beforehand skips the miss. The two load calls leave it alone.
    bool Loaded = false;
    // Owns what Spawn returns as raw pointers. Growth of the vector moves the unique_ptrs but not
    // the objects, and Clear only writes a line, so earlier pointers stay valid for the pool's
    // lifetime.
    std::vector<std::unique_ptr<TestProjectileFacade>> Made;
    void AddProjectileEntity(const INetworkedEntity& p) override { Out->push_back("pool Add " + Tag(p)); }
    IProjectileFacade* Spawn(const INetworkedEntity&) override {
        if (!Loaded) {
            Loaded = true;
            return nullptr;
        }
        Made.push_back(std::make_unique<TestProjectileFacade>());
        Made.back()->Out = Out;
        return Made.back().get();
    }
    void Clear() override { Out->push_back("pool Clear"); }
    void LoadPlayerProjectiles(const INetworkedEntity& player) override {
        Out->push_back("pool LoadPlayer " + Tag(player));
    }
    void LoadSpecialWeapons() override { Out->push_back("pool LoadSpecial"); }
    void ReserveForMatch(std::size_t) override {}
};

class TestSceneLoader : public ISceneLoader {
public:
    // Raised by the test with the old scene name, then the new one. LoadMenuScene neither raises
    // it nor changes Loading.
    MulticastEvent<std::string, std::string> Changed;
    bool Loading = false;
    std::vector<std::pair<ScreenId, bool>> MenuLoads;
    MulticastEvent<std::string, std::string>& SceneChanged() override { return Changed; }
    bool IsLoading() const override { return Loading; }
    void LoadMenuScene(ScreenId menu, bool keep) override { MenuLoads.emplace_back(menu, keep); }
};

class TestBlockingMessage : public IBlockingMessage {
public:
    std::vector<std::pair<std::string, float>> Shown;
    void Display(const std::string& text, float seconds) override { Shown.emplace_back(text, seconds); }
};

class TestLoopback : public ILoopbackService {
public:
    struct StartCall {
        std::int32_t Playlist;
        RoomParameters Parameters;
        bool Offline;
        bool Skillz;
        connection::NetcodeKey Key;
    };
    std::vector<StartCall> Starts;
    // Start turns this on and nothing here turns it off again; a test that needs a stopped
    // loopback resets it.
    bool Running = false;
    std::optional<connection::ConnectTokenBytes> Token;
    bool IsRunning() const override { return Running; }
    void Start(std::int32_t playlist, const RoomParameters& p, bool offline, bool skillz,
               const connection::NetcodeKey& key) override {
        // Filled by position, so the order must match the fields of StartCall. Offline and Skillz
        // are both bool, and a swap would still compile.
        Starts.push_back({playlist, p, offline, skillz, key});
        Running = true;
    }
    std::optional<connection::ConnectTokenBytes> GetConnectToken(bool) override { return Token; }
};

// Writes every netcode signal into the journal as "signal <name> [<network id>]".
class SignalRecorder {
public:
    explicit SignalRecorder(Journal& out) : _out(&out) {}
    Journal* _out;
    int Connected = 0, Failed = 0, Disconnects = 0, Joins = 0, Leaves = 0;
    std::vector<bool> MonitorToggles;
    // Runs in step with FailMessages: entry i of both belongs to the same failure, and Failed
    // equals their size.
    std::vector<ConnectionStatus> FailStatuses;
    std::vector<std::string> FailMessages;

    void OnConnected() {
        ++Connected;
        _out->push_back("signal Connected");
    }
    void OnFailed(ConnectionStatus s, const std::string& m) {
        ++Failed;
        FailStatuses.push_back(s);
        FailMessages.push_back(m);
        _out->push_back("signal ConnectionFailed");
    }
    // Status and message are dropped here; only failed connections keep theirs.
    void OnDisconnected(ConnectionStatus, const std::string&) {
        ++Disconnects;
        _out->push_back("signal Disconnected");
    }
    void OnJoined(DataReader::ReaderState, DataReader&) {
        ++Joins;
        _out->push_back("signal JoinedRoom");
    }
    void OnLeft() {
        ++Leaves;
        _out->push_back("signal LeftRoom");
    }
    void OnSpawned(INetworkedEntity& e) { _out->push_back("signal EntitySpawned " + Tag(e)); }
    void OnDespawned(INetworkedEntity& e) { _out->push_back("signal EntityDespawned " + Tag(e)); }
    void OnFacadeRemoved(INetworkedEntity& e) { _out->push_back("signal EntityFacadeRemoved " + Tag(e)); }
    void OnPostEntity(INetworkedEntity& e) { _out->push_back("signal PostEntitySpawned " + Tag(e)); }
    void OnPostFacade(INetworkedEntity& e) { _out->push_back("signal PostFacadeSpawned " + Tag(e)); }
    // Unlike the view object's line, this one doesn't tell a first snapshot from a later one.
    void OnPreSnapshot(INetworkedEntity& e, const ISerializable*, const ISerializable&) {
        _out->push_back("signal PreEntitySnapshotReceived " + Tag(e));
    }
    void OnSnapshot(INetworkedEntity& e) { _out->push_back("signal EntitySnapshotReceived " + Tag(e)); }
    // Kept apart from the journal, so the values and their order can be checked but not their
    // place among the other signals.
    void OnMonitor(bool on) { MonitorToggles.push_back(on); }
};

}  // namespace vireo::test
