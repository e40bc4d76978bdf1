#pragma once
// The netcode service: pumps the game client once per frame on the main thread (so every client callback
// and every netcode signal runs there), advances the network clock between snapshots, turns the client's
// callbacks into signals, and keeps the registry of view objects by network entity id.
//
// Connect tokens for matchmade servers are sealed with the game-server key from the settings; a missing
// or malformed key, or an unknown server time, fails the connect at once through the failure path. Every
// token gets a fresh sequence number. The loopback server gets a new random key at each start.
//
// Has no thread and holds no lock; everything runs inside Tick or inside the call that caused it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/ILocalization.h"
#include "netcode/client/GameClient.h"
#include "netcode/connection/TokenFactory.h"
#include "netcode/io/Clock.h"
#include "netcode/io/NodeStash.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/IEntityKinds.h"
#include "netcode/service/IFacadePool.h"
#include "netcode/service/IGameplaySettings.h"
#include "netcode/service/ILoopbackService.h"
#include "netcode/service/IPartyService.h"
#include "netcode/service/IProjectilePool.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSettings.h"
#include "netcode/service/VireoSignals.h"

namespace vireo {

// The signals the netcode service fires or listens to; any may be absent, and the service then skips it.
// Bound in the container, it fills itself there with the signals that are bound (PullInject).
struct VireoServiceSignals final : zarvo::IPullInject {
    std::shared_ptr<ConnectedToServerSignal> ConnectedToServer;
    std::shared_ptr<ConnectionFailedSignal> ConnectionFailed;
    std::shared_ptr<DisconnectedSignal> Disconnected;
    std::shared_ptr<JoinedRoomSignal> JoinedRoom;
    std::shared_ptr<LeftRoomSignal> LeftRoom;
    std::shared_ptr<EntitySpawnedSignal> EntitySpawned;
    std::shared_ptr<EntityDespawnedSignal> EntityDespawned;
    std::shared_ptr<EntityFacadeRemovedSignal> EntityFacadeRemoved;
    std::shared_ptr<PostEntitySpawnedSignal> PostEntitySpawned;
    std::shared_ptr<PostFacadeSpawnedSignal> PostFacadeSpawned;
    std::shared_ptr<PreEntitySnapshotReceivedSignal> PreEntitySnapshotReceived;
    std::shared_ptr<EntitySnapshotReceivedSignal> EntitySnapshotReceived;
    std::shared_ptr<skyrend::data::ApplicationReloadSignal> ApplicationReload;
    std::shared_ptr<skyrend::data::ApplicationPausedSignal> ApplicationPaused;
    std::shared_ptr<ToggleNetworkMonitorSignal> ToggleNetworkMonitor;
    std::shared_ptr<ReconnectingSignal> Reconnecting;
    std::shared_ptr<ReconnectedSignal> Reconnected;
    std::shared_ptr<RequestingGameSignal> RequestingGame;
    std::shared_ptr<RequestJoinSignal> RequestJoin;

    void PullInject(zarvo::IContainer& container) override;
};

class VireoService final : public IVireoService,
                           public zarvo::ITickable,
                           public zarvo::IInitialize,
                           public zarvo::IPullInject,
                           public zarvo::IDisposable {
public:
    static constexpr int TokenExpirationTime = 600;
    static constexpr int SkillzTokenExpirationTime = 6000;
    static constexpr std::int32_t ServerTimeoutTime = 10;
    static constexpr const char* PreferIPv6 = "PreferIPv6";
    static constexpr std::uint64_t MatchmadeProtocolID = 1;
    static constexpr std::uint16_t GetAwardMessage = 17;
    static constexpr std::uint16_t PlayerKillMessage = 20;
    static constexpr std::int32_t LoopbackPlaylistID = 3;
    static constexpr std::int32_t TDMGameModeID = 2;
    static constexpr std::int32_t SurvivalGameMode = 7;
    static constexpr std::int32_t PracticeGameMode = 9;
    static constexpr std::int32_t PracticeMapID = 99;
    static constexpr float FailureMessageSeconds = 1.5f;
    static constexpr const char* CustomInProgressKey = "matchmaking.fail.custominprogress";
    static constexpr const char* ConnectServerFailedKey = "matchmaking.fail.connectserver";

    // `clock` drives the network clock between snapshots; the steady clock when none is given.
    VireoService(std::shared_ptr<GameClient> gameClient, std::shared_ptr<zarvo::IZarvoLog> logger,
                 std::shared_ptr<VireoSettings> settings, std::shared_ptr<VireoServiceSignals> signals,
                 std::shared_ptr<ISceneLoader> sceneLoader, std::shared_ptr<IProjectilePool> projectilePool,
                 std::shared_ptr<ILoopbackService> loopbackService,
                 std::shared_ptr<skyrend::data::BuildSettings> buildSettings,
                 std::shared_ptr<IGameModeFacade> gameModeFacade,
                 std::shared_ptr<ISessionFacade> sessionFacade, std::shared_ptr<IClock> clock = nullptr);
    ~VireoService() override;
    VireoService(const VireoService&) = delete;
    VireoService& operator=(const VireoService&) = delete;

    // Pulled from the container after construction (PullInject); any may be absent.
    std::shared_ptr<IMatcherService> MatcherService;
    std::shared_ptr<LoopbackServerShutdownSignal> ServerShutdownSignal;
    std::shared_ptr<IBlockingMessage> BlockingMessage;
    std::shared_ptr<skyrend::data::PlayerCache> PlayerCache;
    std::shared_ptr<IPartyService> PartyService;
    std::shared_ptr<skyrend::data::ServerTime> ServerTime;
    std::shared_ptr<IGameplaySettings> GameplaySettings;
    std::shared_ptr<skyrend::data::IDataService> DataService;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<IEntityKinds> EntityKinds;
    std::shared_ptr<IReachabilityVerifier> Reachability;
    // The view objects of entities come from it when bound, else each is made from its template.
    std::shared_ptr<IFacadePool> FacadePool;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;
    void Tick() override;

    bool ProcessSnapshots() const override;
    void SetProcessSnapshots(bool value) override;
    bool SpawnFacades() const override { return _spawnFacades; }
    void SetSpawnFacades(bool value) override;
    // Room for EntitiesPerPilot entities a pilot and WorldEntities more; the facade pool makes ahead what it
    // keeps of each manifest template.
    void ReserveForMatch(std::size_t pilots) override;
    // The player, the pawn and four shots in flight.
    static constexpr std::size_t EntitiesPerPilot = 6;
    // The mode, the session, pickups, robots and the other world objects.
    static constexpr std::size_t WorldEntities = 64;
    double NetworkTime() const override;
    bool AutoTickNetworkTime() const override { return _autoTickNetworkTime; }
    void SetAutoTickNetworkTime(bool value) override { _autoTickNetworkTime = value; }

    void Connect(std::vector<connection::Endpoint> ipEndPoints) override;
    void Connect(std::span<const std::uint8_t> connectToken) override;
    void CreateCustomGame(const CustomGameParameters& customGameParams) override;
    void ConnectWithServerID(const std::string& serverID) override;
    void ConnectWithServerCode(const std::string& serverCode) override;
    void ConnectViaMatchmaking(std::int32_t playlistID) override;
    void ConnectToLoopback() override;
    void ConnectToSkillz(const std::string& matchID, const std::optional<std::string>& ip,
                         const std::optional<std::string>& port, const RoomParameters& parameters) override;
    // The practice map: PracticeMapID, or where the static data has no such map, the first map its practice
    // mode lists (so a practice room always has an arena to stand on).
    std::int32_t PracticeMap() const;
    void ConnectToPractice(const skyrend::data::UserLoadoutData& loadoutOverride,
                           std::int32_t perkOverrideID) override;
    skyrend::data::ServerUserData CreateOfflineUserData() const override;
    void Disconnect() override;

    IEntityFacade* GetEntityFacade(const INetworkedEntity& entity) const override;
    using IVireoService::GetEntityFacade;
    void DespawnFacade(INetworkedEntity& entity) override;
    void UnregisterFacade(INetworkedEntity& entity) override;
    void RegisterFacade(INetworkedEntity& entity, IEntityFacade& facade) override;
    IEntityFacade* SpawnFakeEntityFacade(INetworkedEntity& entity) override;
    // A pooled view object for a client-predicted projectile, not registered.
    IProjectileFacade* SpawnFakeProjectile(INetworkedEntity* projectile);
    // Forgets every view object except the game-mode and session ones (their scene objects went away).
    void ClearObjects();

    Pooled<DataWriter> BeginMessage(std::uint16_t messageID) override;
    void EndMessage(Pooled<DataWriter> writer, QoSChannel qosChannel) override;
    void AddMessageListener(std::uint16_t messageType,
                            const GameClientMessageHandler& messageHandler) override;
    void RemoveMessageListener(std::uint16_t messageType,
                               const GameClientMessageHandler& messageHandler) override;

    // The token for `addressList` in its order; none with `error` set when one cannot be made.
    std::optional<connection::ConnectTokenBytes> GenerateConnectToken(
        std::span<const connection::Endpoint> addressList, std::string& error);
    // Stable: IPv6 (not IPv4-mapped) addresses first when preferIPv6, else IPv4 first.
    static void SortAddresses(std::vector<connection::Endpoint>& addresses, bool preferIPv6);
    static bool IsValidIPV4(std::string_view ipString);
    static bool IsValidIPV6(std::string_view ipString);

    static void Describe(zarvo::TypeBuilder<VireoService>& t);

private:
    GameClient& RequireClient(const char* text) const;
    double Now() const;
    template <class S, class... A>
    static void Fire(const std::shared_ptr<S>& signal, const A&... args) {
        if (signal) signal->Fire(args...);
    }
    void FailConnect(const std::string& message);
    bool StartLoopback(const RoomParameters& parameters, bool isSkillzServer);
    void ConnectLoopback(const char* logText);
    std::optional<std::int32_t> DrawLoopbackMap();

    void OnConnectedToServer();
    void OnConnectionFailed(ConnectionStatus status, const std::string& message);
    void OnDisconnected(ConnectionStatus status, const std::string& message);
    void OnJoinedRoom(DataReader::ReaderState state, DataReader& reader);
    void OnLeftRoom();
    void OnReconnecting();
    void OnReconnected();
    void OnEntitySpawned(INetworkedEntity& entity);
    void OnPostEntitySpawned(INetworkedEntity& entity);
    void OnPreSnapshotReceived(INetworkedEntity& entity, const ISerializable* previous,
                               const ISerializable& next);
    void OnSnapshotReceived(INetworkedEntity& entity);
    void OnEntityDespawned(INetworkedEntity& entity);
    void OnSceneChanged(const std::string& oldScene, const std::string& newScene);
    void OnApplicationReload();
    void OnApplicationPaused(bool paused);
    void OnNetworkStatusChanged(ReachabilityStatus status);
    void OnServerShutdown(bool userTriggered);
    void OnNetworkMonitorToggled(bool enabled);
    void SubscribeClient(bool subscribe);

    EntityKind KindOf(const INetworkedEntity& entity) const;
    IEntityFacade* InstantiateFacade(INetworkedEntity& entity);
    IEntityFacade* SpawnEntityFacade(INetworkedEntity& entity);
    void AddFacade(INetworkedEntity& entity, IEntityFacade& facade);
    IProjectileFacade* SpawnPooledProjectile(INetworkedEntity& projectile);
    std::size_t ManifestAssetCount() const;

    std::shared_ptr<GameClient> _gameClient;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<VireoSettings> _settings;
    VireoServiceSignals _signals;
    std::shared_ptr<ISceneLoader> _sceneLoader;
    std::shared_ptr<IProjectilePool> _projectilePool;
    std::shared_ptr<ILoopbackService> _loopbackService;
    std::shared_ptr<skyrend::data::BuildSettings> _buildSettings;
    std::shared_ptr<IGameModeFacade> _gameModeFacade;
    std::shared_ptr<ISessionFacade> _sessionFacade;
    std::shared_ptr<IClock> _clock;

    std::unique_ptr<connection::TokenFactory> _tokenFactory;
    std::uint64_t _nextTokenSequence = 0;
    bool _autoTickNetworkTime = false;
    double _lastUpdate = 0.0;
    bool _isSkillzBuild = false;
    std::optional<skyrend::data::UserLoadoutData> _loadoutOverride;
    std::optional<std::int32_t> _perkOverrideID;
    std::unordered_map<NetworkEntityID, IEntityFacade*> _spawnedFacades;
    NodeStash<std::unordered_map<NetworkEntityID, IEntityFacade*>> _facadeNodes;  // for the next spawns
    bool _spawnFacades = true;
    bool _disposed = false;
};

}  // namespace vireo
