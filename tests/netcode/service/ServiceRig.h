/*
 * Builds the two ends of a netcode service test in one process. ServiceRig creates the service's
 * collaborators, registers one recorder on the main signals, constructs the service and
 * initialises it; what happens then lands as text lines in a shared journal, which tests read
 * through Lines. MatchServer is the remote end, with a toy room that moves when the test advances
 * its clock. Both take the key from the same function and the entity kinds from the same toy
 * manifest, so tokens and spawn ids agree. UseTemporaryPreferences has to run before the
 * preference store is first read.
 */
#pragma once
// A netcode service wired to a real game client (toy entities), test neighbours and every signal, and a
// game server on 127.0.0.1 speaking the matchmade protocol id with the settings' key.

#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/caches/ApplicationSignals.h"
#include "netcode/service/ServiceTestSupport.h"
#include "support/GameTestSupport.h"
#include "support/SteppedClock.h"

namespace vireo::test {

// The one source of the key for the rig's settings and for MatchServer; if the two differed, the
// server could not accept the service's tokens.
inline connection::NetcodeKey GameServerKey() {
    return connection::test::TestKey(42);
}

inline std::string Base64(std::span<const std::uint8_t> bytes) {
    // The encoded length from libsodium counts the terminating zero: 3 bytes give 5, of which 4
    // are text. The zero has to go, or it would become part of the key text in the settings.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();  // the terminating zero
    return text;
}

// Toy (spawn id 0) has the view-object template; Marker (spawn id 1) has none.
inline std::shared_ptr<EntityManifest> ToyManifestAsset() {
    auto manifest = std::make_shared<EntityManifest>();
    auto toy = std::make_shared<EntityAsset>(ToyRegistry(), nullptr, "Toy");
    toy->FacadePath = ToyFacadePath;
    // The position in the list is the spawn id, so Toy has to be added before Marker.
    manifest->Entities.push_back(toy);
    manifest->Entities.push_back(std::make_shared<EntityAsset>(ToyRegistry(), nullptr, "Marker"));
    return manifest;
}

struct RigOptions {
    // Replace this to start the service with another key text than the one MatchServer uses.
    std::string GameServerKeyText = Base64(GameServerKey());
    bool WithServerTime = true;
    // When false, the client stays null and the service is constructed with that null pointer.
    bool WithClient = true;
    // The loopback server the service starts; the rig's plain one when none.
    std::shared_ptr<TestLoopback> Loopback = nullptr;
};

class ServiceRig {
public:
    explicit ServiceRig(RigOptions options = {}) : recorder(journal) {
        // A static pointer shared by the facade components, so two rigs must not be alive at once:
        // the second would take over the journal, and the first to go would clear it.
        ToyFacadeComponent::SharedJournal = &journal;
        pool->Out = &journal;
        gameModeFacade->Out = &journal;
        sessionFacade->Out = &journal;
        // Must come before the service is constructed, because the constructor is handed the
        // loopback.
        if (options.Loopback) loopback = options.Loopback;
        // The settings' own protocol id. MatchServer is built with
        // VireoService::MatchmadeProtocolID instead.
        settings->SetProtocolID(77);
        settings->SetGameServerPrivateKeyText(options.GameServerKeyText);
        settings->SetEntityManifestFile(ToyManifest());
        settings->SetEntityManifestAsset(ToyManifestAsset());
        if (options.WithClient)
            client = std::make_shared<GameClient>(false, log, GameClientOptions{&ToyRegistry(), {}, {}});

        // The signals get the address of recorder, a member of this rig, so the rig has to stay
        // where it is while signals can fire.
        connected->Register(&recorder, &SignalRecorder::OnConnected);
        failed->Register(&recorder, &SignalRecorder::OnFailed);
        disconnected->Register(&recorder, &SignalRecorder::OnDisconnected);
        joined->Register(&recorder, &SignalRecorder::OnJoined);
        left->Register(&recorder, &SignalRecorder::OnLeft);
        spawned->Register(&recorder, &SignalRecorder::OnSpawned);
        despawned->Register(&recorder, &SignalRecorder::OnDespawned);
        facadeRemoved->Register(&recorder, &SignalRecorder::OnFacadeRemoved);
        postEntity->Register(&recorder, &SignalRecorder::OnPostEntity);
        postFacade->Register(&recorder, &SignalRecorder::OnPostFacade);
        preSnapshot->Register(&recorder, &SignalRecorder::OnPreSnapshot);
        snapshot->Register(&recorder, &SignalRecorder::OnSnapshot);
        monitor->Register(&recorder, &SignalRecorder::OnMonitor);

        // The service receives the very signal objects the rig keeps as members, so a test can
        // fire one, such as reload or paused, and the service sees it. Those from reload on, apart
        // from monitor, have no recorder and leave no journal line by themselves.
        auto signals = std::make_shared<VireoServiceSignals>();
        signals->ConnectedToServer = connected;
        signals->ConnectionFailed = failed;
        signals->Disconnected = disconnected;
        signals->JoinedRoom = joined;
        signals->LeftRoom = left;
        signals->EntitySpawned = spawned;
        signals->EntityDespawned = despawned;
        signals->EntityFacadeRemoved = facadeRemoved;
        signals->PostEntitySpawned = postEntity;
        signals->PostFacadeSpawned = postFacade;
        signals->PreEntitySnapshotReceived = preSnapshot;
        signals->EntitySnapshotReceived = snapshot;
        signals->ApplicationReload = reload;
        signals->ApplicationPaused = paused;
        signals->ToggleNetworkMonitor = monitor;
        signals->Reconnecting = reconnecting;
        signals->Reconnected = reconnected;
        signals->RequestingGame = requestingGame;
        signals->RequestJoin = requestJoin;
        service = std::make_shared<VireoService>(client, log, settings, signals, sceneLoader, pool, loopback,
                                                 buildSettings, gameModeFacade, sessionFacade, clock);
        // These collaborators are not constructor arguments. They are set before Initialize, so
        // they are in place when it runs.
        service->ServerShutdownSignal = serverShutdown;
        service->BlockingMessage = blockingMessage;
        service->PlayerCache = playerCache;
        service->EntityKinds = kinds;
        // Without this the service's ServerTime is left as its constructor made it, which lets a
        // test cover that state.
        if (options.WithServerTime) {
            serverTime->SetServerTimestamp(1'800'000'000);
            service->ServerTime = serverTime;
        }
        service->Initialize();

        // The player is filled in after Initialize, so the service goes through its set-up before
        // the rig has provided a user or a token.
        auto userData = std::make_shared<skyrend::data::UserData>();
        userData->Profile = std::make_shared<skyrend::data::ProfileData>();
        userData->Profile->UserID = 4242;
        // Assigned once the profile is complete, so the cache does not hold a user without an id.
        playerCache->UserData = userData;
        playerCache->SetUserJWT("jwt.of.the.player");
    }
    ~ServiceRig() {
        // Dispose comes first, while the journal and the collaborators are alive and facades can
        // still write their last lines. The shared pointer is cleared after it, so that it does
        // not dangle once the rig is gone.
        service->Dispose();
        ToyFacadeComponent::SharedJournal = nullptr;
    }

    // Journal lines that begin with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix = "") const {
        // The lines keep the order in which they were written. An empty prefix matches them all.
        std::vector<std::string> out;
        for (const auto& line : journal)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    // Declared first and so destroyed last: pool, the facades and recorder point to it or were
    // built with it.
    Journal journal;
    // The service's clock: the network clock moves between snapshots only when the test steps it.
    std::shared_ptr<skyrend::test::SteppedClock> clock = std::make_shared<skyrend::test::SteppedClock>();
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<VireoSettings> settings = std::make_shared<VireoSettings>();
    // Stays null unless the constructor creates it, as RigOptions::WithClient asks.
    std::shared_ptr<GameClient> client;
    std::shared_ptr<ConnectedToServerSignal> connected = std::make_shared<ConnectedToServerSignal>();
    std::shared_ptr<ConnectionFailedSignal> failed = std::make_shared<ConnectionFailedSignal>();
    std::shared_ptr<DisconnectedSignal> disconnected = std::make_shared<DisconnectedSignal>();
    std::shared_ptr<JoinedRoomSignal> joined = std::make_shared<JoinedRoomSignal>();
    std::shared_ptr<LeftRoomSignal> left = std::make_shared<LeftRoomSignal>();
    std::shared_ptr<EntitySpawnedSignal> spawned = std::make_shared<EntitySpawnedSignal>();
    std::shared_ptr<EntityDespawnedSignal> despawned = std::make_shared<EntityDespawnedSignal>();
    std::shared_ptr<EntityFacadeRemovedSignal> facadeRemoved = std::make_shared<EntityFacadeRemovedSignal>();
    std::shared_ptr<PostEntitySpawnedSignal> postEntity = std::make_shared<PostEntitySpawnedSignal>();
    std::shared_ptr<PostFacadeSpawnedSignal> postFacade = std::make_shared<PostFacadeSpawnedSignal>();
    std::shared_ptr<PreEntitySnapshotReceivedSignal> preSnapshot =
        std::make_shared<PreEntitySnapshotReceivedSignal>();
    std::shared_ptr<EntitySnapshotReceivedSignal> snapshot = std::make_shared<EntitySnapshotReceivedSignal>();
    std::shared_ptr<skyrend::data::ApplicationReloadSignal> reload =
        std::make_shared<skyrend::data::ApplicationReloadSignal>();
    std::shared_ptr<skyrend::data::ApplicationPausedSignal> paused =
        std::make_shared<skyrend::data::ApplicationPausedSignal>();
    std::shared_ptr<TestSceneLoader> sceneLoader = std::make_shared<TestSceneLoader>();
    std::shared_ptr<ToggleNetworkMonitorSignal> monitor = std::make_shared<ToggleNetworkMonitorSignal>();
    std::shared_ptr<TestPool> pool = std::make_shared<TestPool>();
    std::shared_ptr<ReconnectingSignal> reconnecting = std::make_shared<ReconnectingSignal>();
    std::shared_ptr<ReconnectedSignal> reconnected = std::make_shared<ReconnectedSignal>();
    std::shared_ptr<TestLoopback> loopback = std::make_shared<TestLoopback>();
    std::shared_ptr<skyrend::data::BuildSettings> buildSettings =
        std::make_shared<skyrend::data::BuildSettings>();
    std::shared_ptr<TestGameModeFacade> gameModeFacade = std::make_shared<TestGameModeFacade>();
    std::shared_ptr<TestSessionFacade> sessionFacade = std::make_shared<TestSessionFacade>();
    std::shared_ptr<RequestingGameSignal> requestingGame = std::make_shared<RequestingGameSignal>();
    std::shared_ptr<RequestJoinSignal> requestJoin = std::make_shared<RequestJoinSignal>();
    std::shared_ptr<LoopbackServerShutdownSignal> serverShutdown =
        std::make_shared<LoopbackServerShutdownSignal>();
    std::shared_ptr<TestBlockingMessage> blockingMessage = std::make_shared<TestBlockingMessage>();
    std::shared_ptr<skyrend::data::PlayerCache> playerCache = std::make_shared<skyrend::data::PlayerCache>();
    // The time source is fixed at zero, so the server time does not run on from the timestamp set
    // in the constructor.
    std::shared_ptr<skyrend::data::ServerTime> serverTime =
        std::make_shared<skyrend::data::ServerTime>([] { return 0.0f; });
    std::shared_ptr<TableKinds> kinds = std::make_shared<TableKinds>();
    SignalRecorder recorder;
    // Declared last, so the rig's own reference to the service goes before the collaborators it
    // was given.
    std::shared_ptr<VireoService> service;
};

// A game server for matchmade tokens (protocol id 1, the game-server key) with a toy room on a manual clock.
class MatchServer {
public:
    // The port is not fixed here; Address asks the server for the one it is using.
    MatchServer()
        : server(8, "127.0.0.1", 0, 0, VireoService::MatchmadeProtocolID, GameServerKey(),
                 GameServerOptions{&ToyRegistry(), nullptr, nullptr}) {
        server.SetDebugLogger(log);
        // The entity types are loaded before a room exists, so the room finds a filled table from
        // its first moment.
        server.EntityTable().LoadTypes(ToyManifest());
        server.OnClientConnected().Add(this, &MatchServer::Connected);
        server.Start();
        room = server.AddRoom<ToyRoom>(30, log, "");
        // Given before Start, so the room ticks when the test advances this clock and not with
        // real time.
        room->SetClock(clock);
        room->Start();
    }
    // Stops the server while the room, the clock and the log are still alive; the members go after
    // this body has run.
    ~MatchServer() { server.Stop(); }
    connection::Endpoint Address() const {
        return connection::Endpoint::Loopback(connection::AddressFamily::IPv4, std::uint16_t(server.Port()));
    }

    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<ManualRoomClock> clock = std::make_shared<ManualRoomClock>();
    std::shared_ptr<ToyRoom> room;
    // Declared after the log, clock and room, so it is constructed last and destroyed first.
    GameServer server;

private:
    // Puts an accepted client in the room's care. The join itself is done by the room's loop, so a
    // test has to advance the clock before the client hears of it.
    void Connected(const std::shared_ptr<IServerClient>& client) { room->AddClient(client); }
};

// A private preference folder for the process (the store is read once, on first use).
inline void UseTemporaryPreferences() {
    // A static local is initialised once per process, so later calls change nothing. The process
    // id in the name keeps test programs that run side by side out of each other's folder.
    static const std::filesystem::path dir = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("skyrend_service_tests_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        ::setenv("SKYREND_DATA_DIR", path.c_str(), 1);
        return path;
    }();
    (void)dir;
}

}  // namespace vireo::test
