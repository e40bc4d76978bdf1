#include "netcode/service/VireoService.h"
#include "data/caches/ApplicationSignals.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <random>

#include <sodium.h>

#include "data/staticdata/GameMode.h"
#include "data/staticdata/Map.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "netcode/connection/ConnectTokenUserData.h"
#include "netcode/connection/EndpointSimulator.h"

namespace vireo {

namespace {

constexpr const char* NoClientText = "Vireo client was not injected";

std::string ShortTypeName(const std::type_info& type) {
    std::string name = zarvo::DemangledName(type.name());
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Wipes a key when it goes out of scope, so no copy of a loopback key outlives its start.
struct ScopedKey {
    connection::NetcodeKey Bytes{};
    ScopedKey() { randombytes_buf(Bytes.data(), Bytes.size()); }
    ~ScopedKey() { sodium_memzero(Bytes.data(), Bytes.size()); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;
};

}  // namespace

void VireoServiceSignals::PullInject(zarvo::IContainer& container) {
    ConnectedToServer = container.Get<ConnectedToServerSignal>();
    ConnectionFailed = container.Get<ConnectionFailedSignal>();
    Disconnected = container.Get<DisconnectedSignal>();
    JoinedRoom = container.Get<JoinedRoomSignal>();
    LeftRoom = container.Get<LeftRoomSignal>();
    EntitySpawned = container.Get<EntitySpawnedSignal>();
    EntityDespawned = container.Get<EntityDespawnedSignal>();
    EntityFacadeRemoved = container.Get<EntityFacadeRemovedSignal>();
    PostEntitySpawned = container.Get<PostEntitySpawnedSignal>();
    PostFacadeSpawned = container.Get<PostFacadeSpawnedSignal>();
    PreEntitySnapshotReceived = container.Get<PreEntitySnapshotReceivedSignal>();
    EntitySnapshotReceived = container.Get<EntitySnapshotReceivedSignal>();
    ApplicationReload = container.Get<skyrend::data::ApplicationReloadSignal>();
    ApplicationPaused = container.Get<skyrend::data::ApplicationPausedSignal>();
    ToggleNetworkMonitor = container.Get<ToggleNetworkMonitorSignal>();
    Reconnecting = container.Get<ReconnectingSignal>();
    Reconnected = container.Get<ReconnectedSignal>();
    RequestingGame = container.Get<RequestingGameSignal>();
    RequestJoin = container.Get<RequestJoinSignal>();
}

VireoService::VireoService(std::shared_ptr<GameClient> gameClient, std::shared_ptr<zarvo::IZarvoLog> logger,
                           std::shared_ptr<VireoSettings> settings,
                           std::shared_ptr<VireoServiceSignals> signals,
                           std::shared_ptr<ISceneLoader> sceneLoader,
                           std::shared_ptr<IProjectilePool> projectilePool,
                           std::shared_ptr<ILoopbackService> loopbackService,
                           std::shared_ptr<skyrend::data::BuildSettings> buildSettings,
                           std::shared_ptr<IGameModeFacade> gameModeFacade,
                           std::shared_ptr<ISessionFacade> sessionFacade, std::shared_ptr<IClock> clock)
    : _gameClient(std::move(gameClient)),
      _logger(std::move(logger)),
      _settings(std::move(settings)),
      _signals(signals ? *signals : VireoServiceSignals{}),
      _sceneLoader(std::move(sceneLoader)),
      _projectilePool(std::move(projectilePool)),
      _loopbackService(std::move(loopbackService)),
      _buildSettings(std::move(buildSettings)),
      _gameModeFacade(std::move(gameModeFacade)),
      _sessionFacade(std::move(sessionFacade)),
      _clock(ClockOrSteady(std::move(clock))) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    if (_settings && _settings->GameServerPrivateKey())
        _tokenFactory = std::make_unique<connection::TokenFactory>(MatchmadeProtocolID,
                                                                   *_settings->GameServerPrivateKey());
    // Tokens of one key must never share a sequence (it is the nonce of their sealed part).
    randombytes_buf(&_nextTokenSequence, sizeof _nextTokenSequence);

    if (_gameClient) {
        _gameClient->AddCaptureType(GetAwardMessage);
        _gameClient->AddCaptureType(PlayerKillMessage);
    }
    _lastUpdate = Now();
    if (_signals.ToggleNetworkMonitor)
        _signals.ToggleNetworkMonitor->Register(this, &VireoService::OnNetworkMonitorToggled);

    if (_gameClient && _settings) {
        try {
            _settings->ClientNetworkSim().ApplyTo(_gameClient->Simulator());
        } catch (const std::exception& e) {
            if (_logger)
                _logger->LogError("Invalid client network simulator settings: {0}", std::string(e.what()));
        }
        _gameClient->SetLogSnapshots(_settings->LogSnapshots());
        if (!_settings->EntityManifestFile()) {
            if (_logger) _logger->LogError("No entity manifest file assigned to Vireo settings!");
        } else {
            try {
                _gameClient->EntityTable().LoadTypes(*_settings->EntityManifestFile());
            } catch (const std::exception& e) {
                if (_logger)
                    _logger->LogError("Failed to load the entity manifest: {0}", std::string(e.what()));
            }
        }
        if (!_settings->EntityManifestAsset() && _logger)
            _logger->LogError("No entity manifest asset assigned to Vireo settings!");
    }
    if (_gameClient) SubscribeClient(true);
    if (_signals.ApplicationReload)
        _signals.ApplicationReload->Register(this, &VireoService::OnApplicationReload);
    if (_signals.ApplicationPaused)
        _signals.ApplicationPaused->Register(this, &VireoService::OnApplicationPaused);
    if (_sceneLoader) _sceneLoader->SceneChanged().Add(this, &VireoService::OnSceneChanged);
}

VireoService::~VireoService() {
    Dispose();
}

void VireoService::SubscribeClient(bool subscribe) {
    GameClient& c = *_gameClient;
    auto hook = [subscribe](auto& event, auto listener) {
        if (subscribe)
            event.Add(listener);
        else
            event.Remove(listener);
    };
    hook(c.OnConnected(), GameClientEvent::Handler(this, &VireoService::OnConnectedToServer));
    hook(c.OnConnectionFailed(), GameClientStatusEvent::Handler(this, &VireoService::OnConnectionFailed));
    hook(c.OnDisconnected(), GameClientStatusEvent::Handler(this, &VireoService::OnDisconnected));
    hook(c.OnJoinedRoom(), GameClientJoinedRoomEvent::Handler(this, &VireoService::OnJoinedRoom));
    hook(c.OnLeftRoom(), GameClientEvent::Handler(this, &VireoService::OnLeftRoom));
    hook(c.OnEntitySpawned(), GameClientEntityEvent::Handler(this, &VireoService::OnEntitySpawned));
    hook(c.OnEntityDespawned(), GameClientEntityEvent::Handler(this, &VireoService::OnEntityDespawned));
    hook(c.OnPostEntitySpawned(), GameClientEntityEvent::Handler(this, &VireoService::OnPostEntitySpawned));
    hook(c.OnPreSnapshotReceived(),
         GameClientPreSnapshotEvent::Handler(this, &VireoService::OnPreSnapshotReceived));
    hook(c.OnEntitySnapshotReceived(),
         GameClientEntityEvent::Handler(this, &VireoService::OnSnapshotReceived));
    hook(c.OnReconnecting(), GameClientEvent::Handler(this, &VireoService::OnReconnecting));
    hook(c.OnReconnected(), GameClientEvent::Handler(this, &VireoService::OnReconnected));
}

void VireoService::PullInject(zarvo::IContainer& container) {
    MatcherService = container.Get<IMatcherService>();
    ServerShutdownSignal = container.Get<LoopbackServerShutdownSignal>();
    BlockingMessage = container.Get<IBlockingMessage>();
    PlayerCache = container.Get<skyrend::data::PlayerCache>();
    PartyService = container.Get<IPartyService>();
    ServerTime = container.Get<skyrend::data::ServerTime>();
    GameplaySettings = container.Get<IGameplaySettings>();
    DataService = container.Get<skyrend::data::IDataService>();
    Localization = container.Get<zarvo::ILocalization>();
    EntityKinds = container.Get<IEntityKinds>();
    Reachability = container.Get<IReachabilityVerifier>();
    FacadePool = container.Get<IFacadePool>();
}

void VireoService::Initialize() {
    if (ServerShutdownSignal) ServerShutdownSignal->Register(this, &VireoService::OnServerShutdown);
    if (Reachability) Reachability->StatusChanged().Add(this, &VireoService::OnNetworkStatusChanged);
}

void VireoService::Dispose() {
    if (_disposed) return;
    _disposed = true;
    if (_gameClient) {
        // Unsubscribed first: the service hears none of the callbacks the disconnect raises.
        SubscribeClient(false);
        _gameClient->Disconnect();
    }
    if (_signals.ApplicationReload)
        _signals.ApplicationReload->UnRegister(this, &VireoService::OnApplicationReload);
    if (_signals.ApplicationPaused)
        _signals.ApplicationPaused->UnRegister(this, &VireoService::OnApplicationPaused);
    if (_sceneLoader) _sceneLoader->SceneChanged().Remove(this, &VireoService::OnSceneChanged);
    if (_signals.ToggleNetworkMonitor)
        _signals.ToggleNetworkMonitor->UnRegister(this, &VireoService::OnNetworkMonitorToggled);
    if (ServerShutdownSignal) ServerShutdownSignal->UnRegister(this, &VireoService::OnServerShutdown);
    if (Reachability) Reachability->StatusChanged().Remove(this, &VireoService::OnNetworkStatusChanged);
    MatcherService.reset();
    _gameModeFacade.reset();
    _sessionFacade.reset();
    _spawnedFacades.clear();
}

double VireoService::Now() const {
    return _clock->Seconds();
}

GameClient& VireoService::RequireClient(const char* text) const {
    if (!_gameClient) throw std::logic_error(text);
    return *_gameClient;
}

void VireoService::Tick() {
    const double now = Now();
    const double last = _lastUpdate;
    _lastUpdate = now;
    if (!_gameClient) return;
    const double scale = _gameClient->TimeScale();
    _gameClient->PumpMessageQueue();
    if (_autoTickNetworkTime) _gameClient->SetNetworkTime(_gameClient->NetworkTime() + (now - last) * scale);
}

bool VireoService::ProcessSnapshots() const {
    return RequireClient(NoClientText).ProcessSnapshots();
}

void VireoService::SetProcessSnapshots(bool value) {
    RequireClient(NoClientText).SetProcessSnapshots(value);
}

double VireoService::NetworkTime() const {
    return RequireClient(NoClientText).NetworkTime();
}

// ---- connecting ----

void VireoService::SortAddresses(std::vector<connection::Endpoint>& addresses, bool preferIPv6) {
    std::stable_sort(addresses.begin(), addresses.end(),
                     [preferIPv6](const connection::Endpoint& a, const connection::Endpoint& b) {
                         return a.IsIPv6() == preferIPv6 && b.IsIPv6() != preferIPv6;
                     });
}

bool VireoService::IsValidIPV4(std::string_view ipString) {
    if (ipString.empty()) return false;
    std::optional<connection::Endpoint> parsed = connection::Endpoint::Parse(ipString);
    return parsed && parsed->Family() == connection::AddressFamily::IPv4;
}

bool VireoService::IsValidIPV6(std::string_view ipString) {
    if (ipString.empty()) return false;
    std::optional<connection::Endpoint> parsed = connection::Endpoint::Parse(ipString);
    return parsed && parsed->Family() == connection::AddressFamily::IPv6;
}

void VireoService::Connect(std::vector<connection::Endpoint> ipEndPoints) {
    SortAddresses(ipEndPoints, engine::PlayerPrefs::HasKey(PreferIPv6));
    std::string error;
    std::optional<connection::ConnectTokenBytes> token = GenerateConnectToken(ipEndPoints, error);
    if (!token) return FailConnect(error);
    Connect(std::span<const std::uint8_t>(*token));
    sodium_memzero(token->data(), token->size());
}

std::optional<connection::ConnectTokenBytes> VireoService::GenerateConnectToken(
    std::span<const connection::Endpoint> addressList, std::string& error) {
    if (!_tokenFactory) {
        error = "No valid game-server connect-token key in the netcode settings";
        return std::nullopt;
    }
    std::int64_t createdSeconds = 0;
    int expiry = TokenExpirationTime;
    if (_isSkillzBuild) {
        createdSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        expiry = SkillzTokenExpirationTime;
    } else {
        std::int64_t milliseconds = 0;
        // A token stamped 1970 would be refused by every server after a silent time-out.
        if (!ServerTime || !ServerTime->TryGetServerTimeMS(milliseconds)) {
            error = "The server time is not known yet";
            return std::nullopt;
        }
        createdSeconds = milliseconds / 1000;
    }
    const std::int32_t userID = PlayerCache ? PlayerCache->UserID() : 0;
    try {
        connection::UserDataBytes userData;
        if (_isSkillzBuild) {
            userData = connection::ConnectTokenUserData::WriteUserIDOnly(userID);
        } else {
            std::optional<std::string> invite = PartyService ? PartyService->InviteCode() : std::nullopt;
            userData = connection::ConnectTokenUserData::Write(
                userID, PlayerCache ? PlayerCache->UserJWT() : "", invite.value_or(""));
        }
        const auto created = std::chrono::system_clock::time_point(std::chrono::seconds(createdSeconds));
        return _tokenFactory->GenerateConnectToken(addressList, created, expiry, ServerTimeoutTime,
                                                   _nextTokenSequence++, std::uint64_t(std::int64_t(userID)),
                                                   userData);
    } catch (const std::exception& e) {
        error = std::string("The connect token could not be made: ") + e.what();
        return std::nullopt;
    }
}

void VireoService::Connect(std::span<const std::uint8_t> connectToken) {
    GameClient& client = RequireClient("Trying to connect, but Vireo client was not injected");
    _spawnFacades = false;
    _autoTickNetworkTime = true;
    client.Connect(connectToken);
}

void VireoService::FailConnect(const std::string& message) {
    OnConnectionFailed(ConnectionStatus::Error, message);
}

void VireoService::CreateCustomGame(const CustomGameParameters& customGameParams) {
    if (MatcherService) MatcherService->CreateCustomGame(customGameParams);
}

void VireoService::ConnectWithServerID(const std::string& serverID) {
    if (MatcherService) MatcherService->JoinServerWithServerID(serverID);
}

void VireoService::ConnectWithServerCode(const std::string& serverCode) {
    if (MatcherService) MatcherService->JoinServerWithServerCode(serverCode);
}

void VireoService::ConnectViaMatchmaking(std::int32_t playlistID) {
    if (MatcherService) MatcherService->StartMatching(playlistID);
}

std::optional<std::int32_t> VireoService::DrawLoopbackMap() {
    if (DataService) {
        if (auto modes = DataService->GameModes()) {
            for (const auto& mode : *modes) {
                if (!mode || mode->ID != TDMGameModeID) continue;
                // Only maps the in-process server can make a room on (offline, those whose arena ships).
                std::vector<std::int32_t> hostable;
                for (const std::int32_t map : mode->ParsedMapIDs) {
                    if (!_loopbackService || _loopbackService->CanHostMap(map)) hostable.push_back(map);
                }
                if (hostable.empty()) continue;
                std::mt19937 generator(
                    std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
                const double u = std::uniform_real_distribution<double>(0.0, 1.0)(generator);
                const std::size_t count = hostable.size();
                return hostable[std::min(count - 1, std::size_t(u * double(count)))];
            }
        }
    }
    return std::nullopt;
}

bool VireoService::StartLoopback(const RoomParameters& parameters, bool isSkillzServer) {
    if (!_loopbackService) {
        FailConnect("No loopback service to start a local game");
        return false;
    }
    const ScopedKey key;
    _loopbackService->Start(LoopbackPlaylistID, parameters, true, isSkillzServer, key.Bytes);
    if (!_loopbackService->IsRunning()) {
        FailConnect("The loopback server did not start");
        return false;
    }
    return true;
}

void VireoService::ConnectLoopback(const char* logText) {
    std::optional<connection::ConnectTokenBytes> token = _loopbackService->GetConnectToken(true);
    if (!token) return FailConnect("The loopback server gave no connect token");
    Connect(std::span<const std::uint8_t>(*token));
    if (_logger) _logger->Log(logText);
}

void VireoService::ConnectToLoopback() {
    Fire(_signals.RequestingGame);
    const skyrend::data::BuildSettings defaults;
    const skyrend::data::BuildSettings& build = _buildSettings ? *_buildSettings : defaults;
    std::int32_t map = std::int32_t(build.LoopbackMap);
    if (build.LoopbackMap == skyrend::data::LoopbackMap::Random) {
        std::optional<std::int32_t> drawn = DrawLoopbackMap();
        if (!drawn) {
            if (_logger)
                _logger->LogWarning(
                    "No map to draw for the loopback game: game mode 2 lists none the loopback server can "
                    "host");
            return FailConnect(MapOfflineKey);
        }
        map = *drawn;
    } else if (_loopbackService && !_loopbackService->CanHostMap(map)) {
        if (_logger) _logger->LogWarning("The loopback server cannot host map {0}", {std::to_string(map)});
        return FailConnect(MapOfflineKey);
    }
    const RoomParameters parameters{{"Playlist", 0},
                                    {"GameMode", std::int32_t(build.LoopbackGameMode)},
                                    {"Map", map},
                                    {"PlayerCount", 8},
                                    {"AreSpectatorsAllowed", 1},
                                    {"IsPrivate", 0}};
    if (!StartLoopback(parameters, false)) return;
    ConnectLoopback("Connecting to Loopback");
}

std::int32_t VireoService::PracticeMap() const {
    if (!DataService || DataService->GetMap(PracticeMapID)) return PracticeMapID;
    const auto mode = DataService->GetGameMode(PracticeGameMode);
    return mode && !mode->ParsedMapIDs.empty() ? mode->ParsedMapIDs.front() : PracticeMapID;
}

void VireoService::ConnectToPractice(const skyrend::data::UserLoadoutData& loadoutOverride,
                                     std::int32_t perkOverrideID) {
    Fire(_signals.RequestingGame);
    const RoomParameters parameters{
        {"Playlist", 0},     {"GameMode", PracticeGameMode}, {"Map", PracticeMap()},
        {"PlayerCount", 2},  {"AreSpectatorsAllowed", 0},    {"IsPrivate", 1},
        {"AutoFillBots", 1}, {"NeverLeaveSkirmish", 1},      {"PerkChargeMultiplier", 200.0f}};
    _loadoutOverride = loadoutOverride;
    _perkOverrideID = perkOverrideID;
    if (!StartLoopback(parameters, false)) return;
    ConnectLoopback("Connecting to Loopback Practice");
}

void VireoService::ConnectToSkillz(const std::string& matchID, const std::optional<std::string>& ip,
                                   const std::optional<std::string>& port, const RoomParameters& parameters) {
    _isSkillzBuild = true;
    const std::optional<std::int32_t> gameMode = parameters.GetInt("GameMode");
    if (!gameMode && _logger) _logger->LogError("No game mode provided for Match ID: {0}", matchID);
    Fire(_signals.RequestingGame);
    if (gameMode == SurvivalGameMode) {
        if (!StartLoopback(parameters, true)) return;
        ConnectLoopback("Connecting to Skillz Loopback");
        return;
    }
    connection::Endpoint address;
    std::optional<connection::Endpoint> parsed = ip ? connection::Endpoint::Parse(*ip) : std::nullopt;
    std::uint16_t portNumber = 0;
    bool portValid = false;
    if (port) {
        const char* end = port->data() + port->size();
        portValid = std::from_chars(port->data(), end, portNumber).ptr == end && !port->empty();
    }
    if (parsed && portValid) {
        if (_logger) _logger->Log("Connecting to Skillz Vireo: {0}", matchID);
        address = parsed->WithPort(portNumber);
    } else if (_logger) {
        _logger->LogError("Invalid IP/Port provided for Match ID: {0}", matchID);
    }
    Connect(std::vector<connection::Endpoint>{address});
}

skyrend::data::ServerUserData VireoService::CreateOfflineUserData() const {
    using skyrend::data::EnvironmentTarget;
    skyrend::data::ServerUserData record;
    const EnvironmentTarget target =
        _buildSettings ? _buildSettings->EnvironmentTarget : EnvironmentTarget::sandbox;
    record.IsAdmin = (target == EnvironmentTarget::sandbox || target == EnvironmentTarget::dev ||
                      target == EnvironmentTarget::skillzdev)
                         ? 1
                         : 0;
    record.UserID = PlayerCache ? PlayerCache->UserID() : 0;
    const auto userData = PlayerCache ? PlayerCache->UserData : nullptr;
    if (userData && userData->Profile) {
        const auto& p = *userData->Profile;
        record.Alias = p.Alias;
        record.LevelID = p.LevelID;
        record.XP = p.XP;
        record.LeagueID = p.LeagueID;
        record.Valor = p.Valor;
        record.BadgeID = p.BadgeID;
        record.AvatarID = p.AvatarID;
        record.JetID = p.JetID;
        record.Perk1ID = p.Perk1ID;
        record.Perk2ID = p.Perk2ID;
        record.Perk3ID = p.Perk3ID;
        record.TotalGames = p.TotalGames;
        record.PlayShards = p.PlayShards;
    }
    record.Challenges.emplace();
    record.Loadout.emplace();
    if (userData && userData->Loadouts) {
        for (const auto& loadout : *userData->Loadouts) {
            if (!loadout) continue;
            record.Loadout->push_back({loadout->ID, loadout->PrimaryID, loadout->SecondaryID, 0, 0});
        }
    }
    if (_loadoutOverride) {
        if (record.Loadout->empty())
            record.Loadout->push_back(*_loadoutOverride);
        else
            record.Loadout->front() = *_loadoutOverride;
    }
    if (_perkOverrideID) record.Perk1ID = record.Perk2ID = record.Perk3ID = *_perkOverrideID;
    return record;
}

void VireoService::Disconnect() {
    GameClient& client = RequireClient("Trying to disconnect, but Vireo client was not injected");
    const ConnectionStatus status = client.Status();
    if (status == ConnectionStatus::Disconnected) return;
    if (_logger)
        _logger->Log("Disconnecting from Game Server, client status: {0}", std::string(ToString(status)));
    client.Disconnect();
}

// ---- messages ----

Pooled<DataWriter> VireoService::BeginMessage(std::uint16_t messageID) {
    return RequireClient("Trying to begin message, but Vireo client was not injected")
        .BeginMessage(messageID);
}

void VireoService::EndMessage(Pooled<DataWriter> writer, QoSChannel qosChannel) {
    RequireClient("Trying to end message, but Vireo client was not injected")
        .EndMessage(std::move(writer), qosChannel);
}

void VireoService::AddMessageListener(std::uint16_t messageType,
                                      const GameClientMessageHandler& messageHandler) {
    RequireClient("Trying to add a message listener, but the Vireo client was not injected")
        .AddMessageListener(messageType, messageHandler);
}

void VireoService::RemoveMessageListener(std::uint16_t messageType,
                                         const GameClientMessageHandler& messageHandler) {
    RequireClient("Trying to remove a message listener, but the Vireo client was not injected")
        .RemoveMessageListener(messageType, messageHandler);
}

// ---- game-client callbacks ----

void VireoService::OnConnectedToServer() {
    const std::optional<connection::Endpoint> endpoint = _gameClient->CurrentEndpoint();
    if (endpoint && endpoint->IsIPv6())
        engine::PlayerPrefs::SetInt(PreferIPv6, 1);
    else
        engine::PlayerPrefs::DeleteKey(PreferIPv6);
    engine::PlayerPrefs::Save();
    if (!_spawnedFacades.empty()) {
        if (_logger)
            _logger->LogWarning(
                "Connected to server but spawned facades still has entries in it (should be empty?), "
                "clearing "
                "spawned facades");
        _spawnedFacades.clear();
    }
    Fire(_signals.ConnectedToServer);
    Fire(_signals.ToggleNetworkMonitor, GameplaySettings ? GameplaySettings->NetworkMonitor() : false);
    if (_loopbackService && _loopbackService->IsRunning()) Fire(_signals.RequestJoin, JoinTeamNone);
}

void VireoService::OnConnectionFailed(ConnectionStatus status, const std::string& message) {
    if (_logger)
        _logger->LogError("Failed to connect to game server: {0}: {1}", std::string(ToString(status)),
                          message);
    if (BlockingMessage) {
        const char* key = message == CustomInProgressKey ? CustomInProgressKey
                          : message == MapOfflineKey     ? MapOfflineKey
                                                         : ConnectServerFailedKey;
        BlockingMessage->Display(Localization ? Localization->Translate(key) : std::string(key),
                                 FailureMessageSeconds);
    }
    Fire(_signals.ConnectionFailed, status, message);
    _loadoutOverride.reset();
    _perkOverrideID.reset();
}

void VireoService::OnDisconnected(ConnectionStatus status, const std::string& message) {
    Fire(_signals.Disconnected, status, message);
    Fire(_signals.ToggleNetworkMonitor, false);
    _loadoutOverride.reset();
    _perkOverrideID.reset();
}

void VireoService::OnJoinedRoom(DataReader::ReaderState state, DataReader& reader) {
    Fire(_signals.JoinedRoom, state, std::ref(reader));
}

void VireoService::OnLeftRoom() {
    Fire(_signals.LeftRoom);
}

void VireoService::OnReconnecting() {
    Fire(_signals.Reconnecting, false);
}

void VireoService::OnReconnected() {
    Fire(_signals.Reconnected);
}

void VireoService::OnSceneChanged(const std::string& oldScene, const std::string& newScene) {
    if (oldScene == GameplaySceneName && newScene != GameplaySceneName) ClearObjects();
    if (_gameClient) _gameClient->UpdateNetworkTime();
}

void VireoService::OnApplicationReload() {
    if (_gameClient) Disconnect();
    ClearObjects();
}

void VireoService::OnApplicationPaused(bool paused) {
    if (!_gameClient || _gameClient->Status() == ConnectionStatus::Disconnected) return;
    if (paused) {
        _gameClient->SuspendClient();
        return;
    }
    _gameClient->ResumeClient();
    // The time spent paused is not added to the network clock.
    _lastUpdate = Now();
    _gameClient->UpdateNetworkTime();
}

void VireoService::OnNetworkStatusChanged(ReachabilityStatus status) {
    if (!_gameClient) return;
    const DeviceReachability reach =
        Reachability ? Reachability->Reachability() : DeviceReachability::NotReachable;
    if (status != ReachabilityStatus::Verified && reach != DeviceReachability::LocalAreaNetwork)
        _gameClient->SuspendClient();
    if (status != ReachabilityStatus::Offline) _gameClient->ResumeClient();
}

void VireoService::OnServerShutdown(bool userTriggered) {
    if (_logger)
        _logger->LogWarning("Detected server shutdown. User triggered: {0} Client exists: {1}", userTriggered,
                            _gameClient != nullptr);
    if (!_gameClient || userTriggered) return;
    const ConnectionStatus status = _gameClient->Status();
    if (status == ConnectionStatus::Connecting || status == ConnectionStatus::Connected)
        _gameClient->Disconnect();
}

void VireoService::OnNetworkMonitorToggled(bool enabled) {
    if (_gameClient) _gameClient->SetMonitorTraffic(enabled);
}

// ---- view-object registry ----

EntityKind VireoService::KindOf(const INetworkedEntity& entity) const {
    return EntityKinds ? EntityKinds->KindOf(entity) : EntityKind::Other;
}

std::size_t VireoService::ManifestAssetCount() const {
    if (!_settings || !_settings->EntityManifestAsset()) return 0;
    return _settings->EntityManifestAsset()->Entities.size();
}

IEntityFacade* VireoService::InstantiateFacade(INetworkedEntity& entity) {
    if (!_spawnFacades) return nullptr;
    if (entity.SpawnID() >= ManifestAssetCount()) return nullptr;
    const auto& asset = _settings->EntityManifestAsset()->Entities[entity.SpawnID()];
    const engine::Prefab* prefab = asset ? asset->Facade() : nullptr;
    if (prefab == nullptr) return nullptr;
    try {
        engine::GameObject& made =
            FacadePool ? FacadePool->Take(*prefab) : engine::Object::Instantiate(*prefab);
        IEntityFacade* facade = made.GetComponent<IEntityFacade>();
        if (facade == nullptr) {
            engine::Object::Destroy(made);
            return nullptr;
        }
        facade->SetEntity(entity);
        return facade;
    } catch (const std::exception& e) {
        if (_logger)
            _logger->LogError("Failed to spawn facade for spawn ID {0}: {1}", entity.SpawnID(),
                              std::string(e.what()));
        return nullptr;
    }
}

void VireoService::AddFacade(INetworkedEntity& entity, IEntityFacade& facade) {
    auto existing = _spawnedFacades.find(entity.NetworkID());
    if (existing != _spawnedFacades.end()) {
        if (_logger) {
            const IEntityFacade* old = existing->second;
            const std::string oldType = old != nullptr ? ShortTypeName(typeid(*old)) : "null";
            _logger->LogError(
                "Tried to register facade with network ID that already exists in facade map! Did we fail to "
                "clean "
                "up all old facades? Existing facade type: {0} New entity type: {1}",
                oldType, zarvo::DemangledName(typeid(entity).name()));
        }
        _facadeNodes.Erase(_spawnedFacades, existing);
    }
    _facadeNodes.Insert(_spawnedFacades, entity.NetworkID(), &facade);
}

IEntityFacade* VireoService::SpawnEntityFacade(INetworkedEntity& entity) {
    IEntityFacade* facade = InstantiateFacade(entity);
    if (facade != nullptr) AddFacade(entity, *facade);
    return facade;
}

IProjectileFacade* VireoService::SpawnPooledProjectile(INetworkedEntity& projectile) {
    if (!_projectilePool || !EntityKinds || EntityKinds->ProjectileVisualID(projectile) < 1) return nullptr;
    _projectilePool->AddProjectileEntity(projectile);
    IProjectileFacade* facade = _projectilePool->Spawn(projectile);
    if (facade != nullptr) facade->SetEntity(projectile);
    return facade;
}

void VireoService::OnEntitySpawned(INetworkedEntity& entity) {
    const EntityKind kind = KindOf(entity);
    if (kind == EntityKind::GameMode && _gameModeFacade)
        RegisterFacade(entity, *_gameModeFacade);
    else if (kind == EntityKind::Session && _sessionFacade)
        RegisterFacade(entity, *_sessionFacade);
    SpawnEntityFacade(entity);
    Fire(_signals.EntitySpawned, std::ref(entity));
}

void VireoService::OnPostEntitySpawned(INetworkedEntity& entity) {
    Fire(_signals.PostEntitySpawned, std::ref(entity));
    const bool isProjectile = KindOf(entity) == EntityKind::Projectile;
    if (IEntityFacade* facade = GetEntityFacade(entity)) {
        if (isProjectile) {
            if (auto* projectileFacade = dynamic_cast<IProjectileFacade*>(facade))
                projectileFacade->OnPostReassignedProjectile();
            else if (_logger)
                _logger->LogError("facade is not a projectile facade!");
        } else {
            facade->OnEntitySpawned();
        }
        Fire(_signals.PostFacadeSpawned, std::ref(entity));
        return;
    }
    if (!isProjectile) return;
    if (IProjectileFacade* pooled = SpawnPooledProjectile(entity)) {
        AddFacade(entity, *pooled);
        pooled->OnEntitySpawned();
        Fire(_signals.PostFacadeSpawned, std::ref(entity));
    }
}

void VireoService::OnPreSnapshotReceived(INetworkedEntity& entity, const ISerializable* previous,
                                         const ISerializable& next) {
    IEntityFacade* facade = GetEntityFacade(entity);
    if (facade == nullptr) return;
    facade->OnPreSnapshotReceived(previous, next);
    Fire(_signals.PreEntitySnapshotReceived, std::ref(entity), previous, std::cref(next));
}

void VireoService::OnSnapshotReceived(INetworkedEntity& entity) {
    IEntityFacade* facade = GetEntityFacade(entity);
    if (facade == nullptr) return;
    facade->OnSnapshotReceived();
    Fire(_signals.EntitySnapshotReceived, std::ref(entity));
}

void VireoService::OnEntityDespawned(INetworkedEntity& entity) {
    if (IEntityFacade* facade = GetEntityFacade(entity)) {
        Fire(_signals.EntityFacadeRemoved, std::ref(entity));
        facade->OnEntityDespawned();
        // The view object may have unregistered itself meanwhile.
        auto it = _spawnedFacades.find(entity.NetworkID());
        if (it != _spawnedFacades.end() && it->second == facade) _facadeNodes.Erase(_spawnedFacades, it);
    }
    Fire(_signals.EntityDespawned, std::ref(entity));
}

void VireoService::ReserveForMatch(std::size_t pilots) {
    const std::size_t entities = pilots * EntitiesPerPilot + WorldEntities;
    _facadeNodes.Reserve(_spawnedFacades, entities);
    if (_gameClient) _gameClient->ReserveEntities(entities);
    if (!FacadePool || ManifestAssetCount() == 0) return;
    for (const auto& asset : _settings->EntityManifestAsset()->Entities)
        if (const engine::Prefab* prefab = asset ? asset->Facade() : nullptr) FacadePool->Reserve(*prefab);
}

void VireoService::SetSpawnFacades(bool value) {
    if (_spawnFacades || !value) {
        _spawnFacades = value;
        return;
    }
    _spawnFacades = true;
    if (!_gameClient) return;
    // A copy: view objects may make the client change its list while they are told.
    const std::span<INetworkedEntity* const> live = _gameClient->NetworkedEntities();
    const std::vector<INetworkedEntity*> entities(live.begin(), live.end());
    for (INetworkedEntity* entity : entities) {
        if (entity == nullptr || GetEntityFacade(*entity) != nullptr) continue;
        if (IEntityFacade* facade = SpawnEntityFacade(*entity)) {
            facade->OnEntitySpawned();
            Fire(_signals.PostFacadeSpawned, std::ref(*entity));
        }
    }
    _gameClient->UpdateNetworkTime();
}

IEntityFacade* VireoService::GetEntityFacade(const INetworkedEntity& entity) const {
    auto it = _spawnedFacades.find(entity.NetworkID());
    return it == _spawnedFacades.end() ? nullptr : it->second;
}

void VireoService::DespawnFacade(INetworkedEntity& entity) {
    IEntityFacade* facade = GetEntityFacade(entity);
    if (facade == nullptr) {
        if (_logger)
            _logger->LogWarning("SPAWNED FACADE WILL NOT BE DESPAWN NETWORK ID {0}",
                                entity.NetworkID().Value);
        return;
    }
    Fire(_signals.EntityFacadeRemoved, std::ref(entity));
    facade->OnEntityDespawned();
    auto it = _spawnedFacades.find(entity.NetworkID());
    if (it != _spawnedFacades.end() && it->second == facade) _facadeNodes.Erase(_spawnedFacades, it);
}

void VireoService::UnregisterFacade(INetworkedEntity& entity) {
    auto it = _spawnedFacades.find(entity.NetworkID());
    if (it == _spawnedFacades.end()) return;
    Fire(_signals.EntityFacadeRemoved, std::ref(entity));
    _facadeNodes.EraseKey(_spawnedFacades, entity.NetworkID());
}

void VireoService::RegisterFacade(INetworkedEntity& entity, IEntityFacade& facade) {
    if (entity.SpawnID() >= ManifestAssetCount()) return;
    facade.SetEntity(entity);
    AddFacade(entity, facade);
}

IEntityFacade* VireoService::SpawnFakeEntityFacade(INetworkedEntity& entity) {
    return InstantiateFacade(entity);
}

IProjectileFacade* VireoService::SpawnFakeProjectile(INetworkedEntity* projectile) {
    IProjectileFacade* facade = nullptr;
    if (projectile != nullptr) {
        facade = SpawnPooledProjectile(*projectile);
        if (facade != nullptr) facade->OnEntitySpawned();
        Fire(_signals.PostEntitySpawned, std::ref(*projectile));
    }
    return facade;
}

void VireoService::ClearObjects() {
    if (_projectilePool) _projectilePool->Clear();
    std::erase_if(_spawnedFacades, [](const auto& entry) {
        return dynamic_cast<IGameModeFacade*>(entry.second) == nullptr &&
               dynamic_cast<ISessionFacade*>(entry.second) == nullptr;
    });
}

void VireoService::Describe(zarvo::TypeBuilder<VireoService>& t) {
    t.Name("VireoService")
        .Base<IVireoService>()
        .Constructor<std::shared_ptr<GameClient>, std::shared_ptr<zarvo::IZarvoLog>,
                     std::shared_ptr<VireoSettings>, std::shared_ptr<VireoServiceSignals>,
                     std::shared_ptr<ISceneLoader>, std::shared_ptr<IProjectilePool>,
                     std::shared_ptr<ILoopbackService>, std::shared_ptr<skyrend::data::BuildSettings>,
                     std::shared_ptr<IGameModeFacade>, std::shared_ptr<ISessionFacade>,
                     std::shared_ptr<IClock>>();
}

}  // namespace vireo
