/*
 * Runs a match server inside the client process and issues the connect tokens that let this client
 * join it. Start builds the server, its token factory and one room holding the local user;
 * GetConnectToken then depends on that state and refuses without it. Tick has to be called
 * regularly, since it is what notices a server that has stopped by itself. Every shutdown ends in
 * Forget, which clears the run's state and tells listeners whether it was requested. Application
 * reload and pause signals are passed on to the running server.
 */
#include "online/client/LoopbackService.h"
#include "data/caches/ApplicationSignals.h"

#include <sodium.h>

#include <stdexcept>

#include "data/webservices/OfflineAPIService.h"
#include "game/server/MatchServices.h"
#include "game/server/ServerContent.h"
#include "game/server/SkyrendRoom.h"
#include "netcode/connection/ConnectTokenUserData.h"
#include "netcode/connection/Endpoint.h"

namespace skyrend::online {

namespace {

// The build's session overrides, in the order the room reads them, each by its record field and the
// criterion it becomes.
struct OverrideField {
    // Key looked up in the build's override object; the lookup is exact, so the spelling must
    // match.
    const char* Field;
    const char* Criterion;
};
constexpr OverrideField OverrideFields[] = {{"DurationSeconds", "Duration"}, {"PowerupSetting", "Powerups"},
                                            {"GoalLimit", "GoalLimit"},      {"FuelCap", "FuelCap"},
                                            {"MutatorType", "Mutator"},      {"FillBots", "FillBots"}};

// An integer stays a JSON integer (5 gives 5) and a float becomes a JSON float (1.5 gives 1.5).
// The integer is tried first because std::get throws when the variant holds another type.
nlohmann::json ToJson(const vireo::RoomParameterValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
    return std::get<float>(value);
}

}  // namespace

SkyrendLoopbackService::SkyrendLoopbackService(
    std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<vireo::VireoSettings> settings,
    std::shared_ptr<data::PlayerCache> playerCache, std::shared_ptr<data::IDataService> dataService,
    std::shared_ptr<ArenaCache> arenaCache, std::shared_ptr<zarvo::CallbackDispatcher> callbackDispatcher,
    std::shared_ptr<data::BuildSettings> buildSettings,
    std::shared_ptr<vireo::LoopbackServerShutdownSignal> shutdownSignal)
    : _logger(std::move(logger)),
      _settings(std::move(settings)),
      _playerCache(std::move(playerCache)),
      _dataService(std::move(dataService)),
      _arenaCache(std::move(arenaCache)),
      _callbackDispatcher(std::move(callbackDispatcher)),
      _buildSettings(std::move(buildSettings)),
      _shutdownSignal(std::move(shutdownSignal)) {
    // Only these four are used without a null check later. The settings, player cache, build
    // settings and shutdown signal may be null, and each use of them falls back or skips.
    if (!_logger || !_dataService || !_arenaCache || !_callbackDispatcher)
        throw std::invalid_argument("The loopback service needs a logger, data, arenas and a dispatcher");
}

SkyrendLoopbackService::~SkyrendLoopbackService() {
    EarlyDispose();
}

// Can be called again: the old signals are unregistered before the new ones replace them, so a
// handler is not left registered twice or on a dropped signal. Either argument may be null; a
// missing reload signal is logged, a missing pause signal is accepted silently.
void SkyrendLoopbackService::SetApplicationSignals(std::shared_ptr<data::ApplicationReloadSignal> reload,
                                                   std::shared_ptr<data::ApplicationPausedSignal> paused) {
    if (_reloadSignal) _reloadSignal->UnRegister(this, &SkyrendLoopbackService::OnApplicationReload);
    if (_pausedSignal) _pausedSignal->UnRegister(this, &SkyrendLoopbackService::OnApplicationPaused);
    _reloadSignal = std::move(reload);
    _pausedSignal = std::move(paused);
    if (_reloadSignal) {
        _reloadSignal->Register(this, &SkyrendLoopbackService::OnApplicationReload);
    } else {
        _logger->LogError("Application reload signal");
    }
    if (_pausedSignal) _pausedSignal->Register(this, &SkyrendLoopbackService::OnApplicationPaused);
}

// Lists the room's own parameters first, then the build's overrides. Overrides are appended, not
// merged, so a name present in both appears twice with the override later. Overrides that are
// absent or not a JSON object add nothing.
std::vector<data::MatchmakingParameter> SkyrendLoopbackService::Criteria(
    const vireo::RoomParameters& parameters, const std::optional<nlohmann::json>& overrides) {
    std::vector<data::MatchmakingParameter> criteria;
    for (const auto& [name, value] : parameters.Entries()) criteria.push_back({name, ToJson(value)});
    if (overrides && overrides->is_object()) {
        for (const OverrideField& field : OverrideFields) {
            const auto it = overrides->find(field.Field);
            // A null override counts as not set. For example, {"DurationSeconds": 300,
            // "GoalLimit": null, "FillBots": true} adds Duration 300 and FillBots 1, and no
            // GoalLimit.
            if (it == overrides->end() || it->is_null()) continue;
            // Booleans become 1 or 0; every other value is passed on with the JSON type it has.
            criteria.push_back(
                {field.Criterion, it->is_boolean() ? nlohmann::json(it->get<bool>() ? 1 : 0) : *it});
        }
    }
    return criteria;
}

// Refuses while a match is still being played, and replaces a server whose match is over. Failures
// are logged, not thrown from the server's setup, so a caller learns the outcome from the
// service's state, for instance from GetConnectToken returning none.
void SkyrendLoopbackService::Start(std::int32_t, const vireo::RoomParameters& parameters,
                                   bool forceOfflineMode, bool isSkillzServer,
                                   const vireo::connection::NetcodeKey& privateKey) {
    if (_server) {
        if (!MatchOver()) {
            _logger->LogError("Tried to start an instance of loopback server while one is already running");
            return;
        }
        // One room plays one match: the finished one goes (it may take seconds to go by itself) and a new
        // server makes the next.
        _logger->Log("The loopback server's match is over; replacing it");
        // Goes through the normal shutdown, so listeners get the shutdown signal for the old
        // server before the new one exists.
        Stop();
    }
    const std::int32_t userID = _playerCache ? _playerCache->UserID() : 0;
    // Made on the first start and kept for later ones, so it outlives each server. StorageService
    // is handed over only here and has to be set before that first start.
    if (!_apiService) {
        _apiService = std::make_shared<data::OfflineAPIService>(_logger, StorageService, _dataService,
                                                                _buildSettings && _buildSettings->APISettings
                                                                    ? _buildSettings->APISettings
                                                                    : std::make_shared<data::APISettings>(),
                                                                _callbackDispatcher);
    }

    game::SkyrendServerSettings settings;
    // One connection is enough: the only client is the one in this process.
    settings.MaxConnections = 1;
    settings.Tickrate = LOOPBACK_TICKRATE;
    settings.APIService = _apiService;
    settings.DataService = _dataService;
    // The in-process server only ever plays offline: a loopback client never sends its JWT.
    settings.OfflineMode = forceOfflineMode;
    settings.Region = LoopbackRegion;
    settings.GameVersion =
        _buildSettings && _buildSettings->APISettings ? _buildSettings->APISettings->GameVersion : 0;
    settings.ProtocolID = _settings ? _settings->ProtocolID() : 0;
    settings.PrivateKey.assign(privateKey.begin(), privateKey.end());
    settings.IPv4 = ListenAddressV4;
    settings.PortMin = 0;
    settings.PortMax = 0;
    settings.Arenas = _arenaCache->Cache();
    // The server gets plain pointers to the dispatcher and the debug drawer, both held by this
    // service, so it must not outlive the service.
    settings.CallbackDispatcher = _callbackDispatcher.get();
    settings.Logger = _logger;
    settings.DebugDrawer = &_debugDrawer;
    settings.IsSkillzServer = isSkillzServer;
    settings.IsInProcess = true;
    settings.RoomClockFactory = RoomClockFactory;
    if (RoomServicesFactory) {
        settings.RoomServicesFactory = RoomServicesFactory;
    } else {
        settings.RoomServicesFactory = []() -> std::unique_ptr<game::IRoomServices> {
            return std::make_unique<game::MatchServices>();
        };
    }

    // Kept in a local until it has started. If any step throws, _server stays null and a later
    // Start can try again.
    std::unique_ptr<game::SkyrendServer> server;
    try {
        // Uses the same protocol ID and key as the server, which must agree for its tokens to be
        // accepted. It is built first because the next line moves settings away.
        _tokenFactory = std::make_unique<vireo::connection::TokenFactory>(settings.ProtocolID, privateKey);
        server = std::make_unique<game::SkyrendServer>(std::move(settings));
        // Templates go in before the server starts, so the entity table is filled by the time a
        // room is created.
        game::ServerContent::RegisterEntityTemplates(server->Server().EntityTable());
        server->Start(true);
    } catch (const std::exception& e) {
        sodium_memzero(settings.PrivateKey.data(), settings.PrivateKey.size());
        _tokenFactory.reset();
        _logger->LogError("The loopback server could not start: {0}", e.what());
        return;
    }
    _server = std::move(server);
    _listenAddressv4 = ListenAddressV4;
    _listenAddressv6.reset();  // only IPv4 is bound
    // The settings ask for port 0, so the real port is known only after the start and is read back
    // from the server.
    _listenPort = _server->Server().Port();

    data::ServerInfo info;
    info.HostUID = userID;
    info.Criteria =
        Criteria(parameters, _buildSettings ? _buildSettings->DynamicSessionParameters : std::nullopt);
    // The local user is alone on team 0 and team 1 starts empty. The user ID is 0 without a player
    // cache; the server still starts, but GetConnectToken refuses IDs below 1.
    info.Teams = {{0, {userID}}, {1, {}}};
    if (!_server->CreateRoom(info)) _logger->LogError("The loopback server could not create its room");
}

void SkyrendLoopbackService::Stop() {
    if (!_server) {
        _logger->LogError("Tried to stop the loopback server, but there isn't one running");
        return;
    }
    _logger->Log("Shut down loopback server");
    _server->Stop();
    Forget(true);
}

// True without a running server, and also when the server has no rooms, so Start may replace it.
// One unfinished room is enough for false.
bool SkyrendLoopbackService::MatchOver() const {
    if (!_server || !_server->IsRunning()) return true;
    for (const auto& room : _server->Server().Rooms()) {
        const auto* match = dynamic_cast<const game::SkyrendRoom*>(room.get());
        // A room of another type cannot report that it is finished, so it counts as still playing.
        if (match == nullptr || !match->IsFinished()) return false;
    }
    return true;
}

// Drops everything tied to one run. The signal fires last, so listeners already see a service
// without a server. The flag is true for shutdowns through Stop, including reload, disposal and
// replacement by Start, and false when the server ended by itself or failed to resume.
void SkyrendLoopbackService::Forget(bool userTriggered) {
    _server.reset();
    _tokenFactory.reset();  // wipes this run's key
    _listenAddressv4.reset();
    _listenAddressv6.reset();
    _listenPort = -1;
    if (_shutdownSignal) _shutdownSignal->Fire(userTriggered);
}

void SkyrendLoopbackService::Tick() {
    // Catches a server that stopped without Stop being called here; listeners are told it was not
    // requested.
    if (_server && !_server->IsRunning()) {
        _server->Stop();
        Forget(false);
    }
}

void SkyrendLoopbackService::OnDrawGizmos() {
    if (_server && _settings && _settings->DrawLoopbackServerDebugOverlay())
        _server->Server().DrawDebugDisplay();
}

// Packs the user ID, token and invite code into the token's fixed-size user data, or logs and
// returns none when they do not fit.
std::optional<vireo::connection::UserDataBytes> SkyrendLoopbackService::GenerateUserDataForConnectToken(
    std::int32_t userID, std::string_view token, std::string_view partyInviteCode, zarvo::IZarvoLog& log) {
    constexpr std::size_t Room = vireo::connection::NETCODE_USER_DATA_BYTES - 12;
    // The token is checked alone first, because Room - token.size() is unsigned and would wrap for
    // a longer token. With 256 bytes of user data Room is 244: a 200-byte token leaves 44 for the
    // invite code, so 45 is refused.
    if (token.size() > Room || partyInviteCode.size() > Room - token.size()) {
        log.LogError(
            "The user token ({0} bytes) and invite code ({1} bytes) do not fit in the connect token's "
            "{2} bytes of user data",
            token.size(), partyInviteCode.size(), vireo::connection::NETCODE_USER_DATA_BYTES);
        return std::nullopt;
    }
    return vireo::connection::ConnectTokenUserData::Write(userID, token, partyInviteCode);
}

vireo::connection::UserDataBytes SkyrendLoopbackService::GenerateSkillzUserDataForConnectToken(
    std::int32_t userID) {
    return vireo::connection::ConnectTokenUserData::WriteUserIDOnly(userID);
}

bool SkyrendLoopbackService::CanHostMap(std::int32_t mapID) const {
    return _arenaCache && _arenaCache->Cache()->contains(mapID);
}

// The mode must exist in the data and its asset must be one the server content can host; an
// unknown ID gives false.
bool SkyrendLoopbackService::CanHostMode(std::int32_t modeID) const {
    const auto mode = _dataService ? _dataService->GetGameMode(modeID) : nullptr;
    return mode && game::ServerContent::HostsGameMode(mode->Asset);
}

// Needs a started server and a signed-in user, otherwise logs and returns none. The token is made
// with the current run's key and port, so a new one is needed after each Start.
std::optional<vireo::connection::ConnectTokenBytes> SkyrendLoopbackService::GetConnectToken(bool offline) {
    if (!_server || !_tokenFactory || !_listenAddressv4) {
        _logger->LogError(
            "Tried to generate a connect token for the loopback server, but there isn't one running");
        return std::nullopt;
    }
    const std::int32_t userID = _playerCache ? _playerCache->UserID() : 0;
    if (userID < 1) {
        // Nobody signed in: the connect fails instead of the game.
        _logger->LogError("User not authenticated, cannot generate connect token");
        return std::nullopt;
    }
    // Offline, the JWT is left empty and the user is identified by ID alone.
    const std::string token = offline || !_playerCache ? std::string() : _playerCache->UserJWT();
    const std::string invite = PartyService ? PartyService->InviteCode().value_or("") : std::string();
    const std::optional<vireo::connection::UserDataBytes> userData =
        _server->IsSkillzServer() ? GenerateSkillzUserDataForConnectToken(userID)
                                  : GenerateUserDataForConnectToken(userID, token, invite, *_logger);
    if (!userData) return std::nullopt;

    const auto port = std::uint16_t(_listenPort);
    std::vector<vireo::connection::Endpoint> endpoints{
        *vireo::connection::Endpoint::Parse(*_listenAddressv4, port)};
    if (_listenAddressv6) {
        const auto v6 = *vireo::connection::Endpoint::Parse(*_listenAddressv6, port);
        const auto client = ClientIP ? vireo::connection::Endpoint::Parse(*ClientIP) : std::nullopt;
        if (client && client->IsIPv6())
            endpoints.insert(endpoints.begin(), v6);
        else
            endpoints.push_back(v6);
    }
    // The token never expires and the connection has no time-out: the server lives in this process.
    return _tokenFactory->GenerateConnectToken(endpoints, -1, -1, std::uint64_t(userID),
                                               std::uint64_t(userID), *userData);
}

void SkyrendLoopbackService::ReloadAPISettings() {
    if (_apiService) _apiService->ReloadSettings();
}

void SkyrendLoopbackService::OnApplicationReload() {
    // Checked first because Stop logs an error when there is no server.
    if (_server) Stop();
}

void SkyrendLoopbackService::OnApplicationPaused(bool paused) {
    if (!_server) return;
    // Rooms change their paused state before the server is suspended or resumed.
    for (const auto& room : _server->Server().Rooms()) room->SetIsPaused(paused);
    if (paused) {
        _server->Server().Suspend();
    } else if (!_server->Server().Resume()) {
        _logger->LogError("Failed to resume loopback server, shutting down");
        _logger->Log("Shut down loopback server");
        _server->Stop();
        // Shuts down here instead of through Stop, which would report the shutdown as requested.
        Forget(false);
    }
}

// Also run by the destructor, and harmless to repeat: the first call leaves no server and no
// signals. Unregistering matters because the signals may live on and would otherwise call a
// destroyed service.
void SkyrendLoopbackService::EarlyDispose() {
    if (_server) Stop();
    if (_reloadSignal) _reloadSignal->UnRegister(this, &SkyrendLoopbackService::OnApplicationReload);
    if (_pausedSignal) _pausedSignal->UnRegister(this, &SkyrendLoopbackService::OnApplicationPaused);
    _reloadSignal.reset();
    _pausedSignal.reset();
}

void SkyrendLoopbackService::Describe(zarvo::TypeBuilder<SkyrendLoopbackService>& t) {
    // The type list follows the constructor's parameters in order, so a change to one has to be
    // made in both.
    t.Name("SkyrendLoopbackService")
        .Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<vireo::VireoSettings>,
                     std::shared_ptr<data::PlayerCache>, std::shared_ptr<data::IDataService>,
                     std::shared_ptr<ArenaCache>, std::shared_ptr<zarvo::CallbackDispatcher>,
                     std::shared_ptr<data::BuildSettings>,
                     std::shared_ptr<vireo::LoopbackServerShutdownSignal>>();
    // PartyService and StorageService are optional: the client bindings set them when bound.
}

}  // namespace skyrend::online
