/*
 * Runs a real SkyrendClientService and plays the server, the network and the clock around it.
 * Input reaches the service through the signals or through the listener table of ScriptedVireo,
 * and its output ends up in Sent, in the recording log and in counters that tests read directly.
 * The fixture and the service share the neighbours by shared_ptr, so a test can change them
 * between two calls. JoinRoom has to come before AddPlayer makes a local player, since that goes
 * through the game instance.
 */
#pragma once
// A client game service over hand-driven neighbours: a netcode service that records what is sent and
// delivers messages to the registered listeners, a game client whose connection status the test sets, and
// a frame clock the test advances. Rooms are joined through the joined-room signal with room data written
// as the room writes it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/PlayerEntity.h"
#include "game/netstate/PlayerEntityNetState.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/io/DataWriter.h"
#include "netcode/messages/ListenerTable.h"
#include "online/client/SkyrendClientService.h"
#include "support/BitStreamTestUtil.h"
#include "support/RecordingLog.h"

namespace skyrend::online::test {

using vireo::test::Bytes;

// The id and channel are kept beside the body, so a test can check where a message was going
// before it decodes any field.
struct SentMessage {
    std::uint16_t ID = 0;
    vireo::QoSChannel Channel = vireo::QoSChannel::Unreliable;
    Bytes Body;  // after the header (message id and snapshot sequence: one 32-bit word)
};

// The connect calls do nothing and the switches are merely stored, so nothing happens here unless
// the service sends or the test delivers.
class ScriptedVireo final : public vireo::IVireoService {
public:
    std::vector<SentMessage> Sent;
    int Disconnects = 0;
    bool Processing = true;
    bool Spawning = true;
    double Time = 0.0;
    bool AutoTick = true;
    data::ServerUserData OfflineUser;
    // Keyed by the entity's address and owning neither side, so whoever registers a facade has to
    // keep it alive.
    std::map<const vireo::INetworkedEntity*, vireo::IEntityFacade*> Facades;
    // Goes up with each listener added and down with each one removed.
    int Listeners = 0;

    // A server message as the game client receives it: the 16-bit id, then the body right behind it.
    static Bytes Payload(std::uint16_t id, const vireo::test::WriteOps& body) {
        // A server message has only the 16-bit id ahead of its body, not the 32-bit header that
        // BeginMessage writes, so the two formats cannot share a reader offset.
        return vireo::test::WrittenBytes([&](vireo::IDataWriter& w) {
            w.WriteUInt16(id);
            body(w);
        });
    }
    // Delivers one server message to the listeners of its id, as the game client's dispatch does.
    void Deliver(std::uint16_t id, const vireo::test::WriteOps& body) { DeliverPayload(Payload(id, body)); }
    // Runs the handlers registered for the id before returning, so a test can check the effects on
    // the next line. An id without listeners has no effect.
    void DeliverPayload(const Bytes& payload) {
        auto reader = vireo::test::ReaderOver(payload);
        const std::uint16_t id = reader->ReadUInt16();
        // Taken right after the id, so this state marks the start of the body.
        const auto state = reader->GetState();
        _listeners.ForEach(id, [&](const vireo::GameClientMessageHandler& handler) {
            // Every handler reads the same reader. Without going back, a second listener would
            // start where the first one stopped.
            reader->SetState(state);
            handler(std::ref(*reader));
        });
    }

    bool ProcessSnapshots() const override { return Processing; }
    void SetProcessSnapshots(bool value) override { Processing = value; }
    bool SpawnFacades() const override { return Spawning; }
    void SetSpawnFacades(bool value) override { Spawning = value; }
    double NetworkTime() const override { return Time; }
    bool AutoTickNetworkTime() const override { return AutoTick; }
    void SetAutoTickNetworkTime(bool value) override { AutoTick = value; }
    void Connect(std::vector<vireo::connection::Endpoint>) override {}
    void Connect(std::span<const std::uint8_t>) override {}
    void CreateCustomGame(const vireo::CustomGameParameters&) override {}
    void ConnectWithServerID(const std::string&) override {}
    void ConnectWithServerCode(const std::string&) override {}
    void ConnectViaMatchmaking(std::int32_t) override {}
    void ConnectToLoopback() override {}
    void ConnectToSkillz(const std::string&, const std::optional<std::string>&,
                         const std::optional<std::string>&, const vireo::RoomParameters&) override {}
    void ConnectToPractice(const data::UserLoadoutData&, std::int32_t) override {}
    data::ServerUserData CreateOfflineUserData() const override { return OfflineUser; }
    void Disconnect() override { ++Disconnects; }
    vireo::IEntityFacade* GetEntityFacade(const vireo::INetworkedEntity& entity) const override {
        // An entity that was never registered yields null.
        auto found = Facades.find(&entity);
        return found == Facades.end() ? nullptr : found->second;
    }
    // Despawning and unregistering leave Facades alone, so a facade stays findable for the whole
    // test.
    void DespawnFacade(vireo::INetworkedEntity&) override {}
    void UnregisterFacade(vireo::INetworkedEntity&) override {}
    void RegisterFacade(vireo::INetworkedEntity& entity, vireo::IEntityFacade& facade) override {
        Facades[&entity] = &facade;
    }
    vireo::IEntityFacade* SpawnFakeEntityFacade(vireo::INetworkedEntity&) override { return nullptr; }
    // Writes the header, 16 bits of id and 16 zero bits where the snapshot sequence belongs, then
    // hands the writer to the caller. Nothing is recorded until the writer comes back through
    // EndMessage.
    vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t id) override {
        auto writer = vireo::DataWriter::Get();
        writer->WriteUInt16(id);
        writer->WriteUInt16(0);
        return writer;
    }
    void EndMessage(vireo::Pooled<vireo::DataWriter> writer, vireo::QoSChannel channel) override {
        // Pushes the last, partly filled word into the buffer. Taken earlier, the bytes could miss
        // the final fields.
        writer->Flush();
        auto bytes = writer->Buffer().Bytes();
        SentMessage sent;
        // Bytes are copied out, because the writer goes back to its pool when this method ends.
        const Bytes all(bytes.begin(), bytes.end());
        // The id is read back from the written bytes, so the tests see what is on the wire and not
        // what was passed to BeginMessage.
        sent.ID = vireo::test::ReaderOver(all)->ReadUInt16();
        sent.Channel = channel;
        // Drops the 4 header bytes. A join with only a team is 32 + 4 bits, padded to 8 bytes, and
        // leaves a body of 4. The writer must come from BeginMessage, which guarantees that those
        // 4 bytes exist.
        sent.Body.assign(bytes.begin() + 4, bytes.end());
        Sent.push_back(std::move(sent));
    }
    void AddMessageListener(std::uint16_t id, const vireo::GameClientMessageHandler& handler) override {
        _listeners.Add(id, handler);
        ++Listeners;
    }
    void RemoveMessageListener(std::uint16_t id, const vireo::GameClientMessageHandler& handler) override {
        _listeners.Remove(id, handler);
        --Listeners;
    }

private:
    vireo::ListenerTable<std::uint16_t, vireo::GameClientMessageHandler> _listeners;
};

// Connected by default, so steps run in a joined room unless a test sets another status.
class FakeClientLink final : public IGameClientLink {
public:
    vireo::ConnectionStatus CurrentStatus = vireo::ConnectionStatus::Connected;
    vireo::EntityTable Table;
    // Entities the test spawned, owned here until the core takes them.
    std::map<const vireo::INetworkedEntity*, vireo::Pooled<vireo::INetworkedEntity>> Owned;

    vireo::ConnectionStatus Status() const override { return CurrentStatus; }
    vireo::EntityTable& EntityTable() override { return Table; }
    float RTT() const override { return 0.0f; }
    // Hands an entity over once. A second request for it, or one for an unknown entity, gets a
    // null pointer.
    vireo::Pooled<vireo::INetworkedEntity> TakeEntity(vireo::INetworkedEntity& entity) override {
        auto found = Owned.find(&entity);
        if (found == Owned.end())
            return vireo::Pooled<vireo::INetworkedEntity>(nullptr, vireo::PoolDeleter{});
        // Ownership moves out before the erase; erasing first would send the entity back to its
        // pool while it is still wanted.
        auto owned = std::move(found->second);
        Owned.erase(found);
        return owned;
    }
};

class FakeSceneLoader final : public vireo::ISceneLoader {
public:
    // Raised by the test itself with the old scene and the new one, as no scene is ever loaded
    // here.
    vireo::MulticastEvent<std::string, std::string> Changed;
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return Changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId, bool) override {}
};

class ManualFrameTime final : public IFrameTime {
public:
    // Scaled and unscaled time are set separately, so a test can give them different values and
    // see which one drives the steps.
    float Delta = 0.0f;
    float Unscaled = 0.0f;
    // Points at the fixture's timeScale, where tests read what the service set. It is not owned
    // and must outlive the clock. Setting the scale does not change Delta.
    float* Scale;
    explicit ManualFrameTime(float* scale) : Scale(scale) {}
    float DeltaTime() const override { return Delta; }
    float UnscaledDeltaTime() const override { return Unscaled; }
    void SetTimeScale(float scale) override { *Scale = scale; }
};

// The joined-room data the room writes.
struct RoomData {
    std::string ServerID = "srv-1";
    std::int32_t RoomConfigID = 0;
    std::string ServerCode = "ABCD";
    std::optional<bool> CustomRejoining;  // none: not a custom game
    // Written only when CustomRejoining is true; otherwise the value is ignored.
    std::uint8_t RejoinTeam = 0;
};

class ClientServiceFixture {
public:
    ClientServiceFixture() : signals(ClientServiceSignals::MakeAll()) {
        auto time = std::make_unique<ManualFrameTime>(&timeScale);
        // The plain pointer is taken before the clock is moved into the service, and it is the
        // test's only way to set frame times afterwards.
        frame = time.get();
        service = std::make_unique<SkyrendClientService>(signals, std::move(time));
        // All neighbours are put in place before Initialize, so that it finds them set.
        service->Logger = log;
        service->Client = link;
        service->VireoService = vireo;
        service->DataService = dataService;
        service->RoundStats = roundStats;
        service->AccruedStats = accrued;
        service->SceneLoader = scenes;
        service->MatchmakingContext = matchmaking;
        service->Initialize();
        // Lets the fixture count the steps that the core runs, which is what Frame reports.
        signals.PostGameTick->Register(
            PostGameTickSignal::ListenerType(this, &ClientServiceFixture::OnPostGameTick));
    }
    // Dispose runs while every neighbour is still alive, because members are destroyed only after
    // this body ends.
    ~ClientServiceFixture() { service->Dispose(); }

    void JoinRoom(const RoomData& room = {}) {
        const Bytes bytes = vireo::test::WrittenBytes([&](vireo::IDataWriter& w) {
            w.WriteString(room.ServerID);
            w.WriteInt32(room.RoomConfigID);
            w.WriteByte(0);
            w.WriteString(room.ServerCode);
            // The optional tail has three shapes: a lone false when it is not a custom game, true
            // and false for a custom game without a rejoin, and true, true and the four-bit team
            // for a rejoin.
            w.WriteBool(room.CustomRejoining.has_value());
            if (room.CustomRejoining) {
                w.WriteBool(*room.CustomRejoining);
                if (*room.CustomRejoining) w.WriteBits(room.RejoinTeam, 4);
            }
        });
        auto reader = vireo::test::ReaderOver(bytes);
        // The state goes along so that a listener can return to the start of the room data. Reader
        // and bytes end with this call, so nothing may hold on to them.
        signals.JoinedRoom->Fire(reader->GetState(), std::ref(*reader));
    }

    // A player arriving from the server: spawned, registered with the core, then its first state.
    PlayerEntity* AddPlayer(std::uint16_t id, bool owner, GameTeam team) {
        auto player = vireo::ObjectPool<PlayerEntity>::Get();
        PlayerEntity* raw = player.get();
        // Keeps network ids apart from player ids: player 3 becomes entity 103.
        raw->SetNetworkID(vireo::NetworkEntityID{std::uint32_t(100 + id)});
        // Placed here before the spawn signal, so that TakeEntity can find the player when it is
        // asked for.
        link->Owned[raw] = vireo::PooledCast<vireo::INetworkedEntity>(std::move(player));
        signals.EntitySpawned->Fire(std::ref(static_cast<vireo::INetworkedEntity&>(*raw)));
        auto state = vireo::ObjectPool<game::PlayerEntityNetState>::Get();
        state->PlayerID = id;
        state->IsOwner = owner;
        state->Team = std::uint32_t(team);
        state->Name = "pilot" + std::to_string(id);
        // The state is applied between the two signals, so listeners to the second one already see
        // the id, team and name.
        static_cast<vireo::INetworkedEntity*>(raw)->SetState(*state, 0.0);
        signals.PostEntitySpawned->Fire(std::ref(static_cast<vireo::INetworkedEntity&>(*raw)));
        // The room granted this client that player before its entity arrived.
        if (owner) service->GameInstance()->SetLocalPlayer(id);
        // Not owned by the caller, and valid only as long as the game keeps the player.
        return raw;
    }

    // Runs one frame of `seconds` (scaled and unscaled alike) and answers the steps the core ran.
    int Frame(float seconds) {
        frame->Delta = seconds;
        frame->Unscaled = seconds;
        // ticks runs on for the whole life of the fixture, so the steps of this frame are the
        // difference.
        const int before = ticks;
        service->Tick();
        return ticks - before;
    }

    // Has to stay above dataService, whose initializer uses it; members are initialized in the
    // order they are declared.
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<ScriptedVireo> vireo = std::make_shared<ScriptedVireo>();
    std::shared_ptr<FakeClientLink> link = std::make_shared<FakeClientLink>();
    std::shared_ptr<data::DataService> dataService = std::make_shared<data::DataService>(log);
    std::shared_ptr<RoundEndStats> roundStats = std::make_shared<RoundEndStats>();
    std::shared_ptr<data::AccruedPlayerStats> accrued = std::make_shared<data::AccruedPlayerStats>();
    std::shared_ptr<FakeSceneLoader> scenes = std::make_shared<FakeSceneLoader>();
    std::shared_ptr<vireo::MatchmakingContext> matchmaking = std::make_shared<vireo::MatchmakingContext>();
    ClientServiceSignals signals;
    float timeScale = 1.0f;
    // Belongs to the service and dies with it.
    ManualFrameTime* frame = nullptr;
    // Declared after the neighbours, the signals and timeScale, so it is destroyed before them.
    std::unique_ptr<SkyrendClientService> service;
    int ticks = 0;

private:
    void OnPostGameTick(const float&) { ++ticks; }
};

}  // namespace skyrend::online::test
