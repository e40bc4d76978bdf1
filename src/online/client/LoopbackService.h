#pragma once
// The game server inside the client process, for offline play, practice and tournament matches: the same
// server and room classes as a dedicated server, one room, one connection, bound to 127.0.0.1 on a port
// the system chooses. The client joins it through the ordinary netcode client with a token made here.
//
// Keys: the netcode service hands a fresh random key to each Start; it seals this run's tokens and is
// wiped on Stop. Listen addresses are the ones really bound: the server binds IPv4 only, so there is no
// IPv6 address and tokens list the one IPv4 endpoint.
//
// Connect-token user data: 256 zeroed bytes holding, little-endian, the 32-bit user id, the JWT's byte
// length and bytes, the invite code's byte length and bytes. A JWT and code that do not fit are refused
// (logged) and no token is made, so the caller fails the connect; nothing is ever cut short.
//
// Main thread only. The server's rooms run on their own threads and read the arena map they were given,
// which the arena cache never changes after handing it out.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/MatchmakingRecords.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/CallbackDispatcher.h"
#include "foundation/util/Reflection.h"
#include "game/server/IRoomServices.h"
#include "game/server/SkyrendServer.h"
#include "netcode/connection/TokenFactory.h"
#include "netcode/service/EngineDebugDrawer.h"
#include "netcode/service/ILoopbackService.h"
#include "netcode/service/IPartyService.h"
#include "netcode/service/VireoSettings.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ArenaCache.h"

namespace skyrend::online {

class SkyrendLoopbackService final : public vireo::ILoopbackService,
                                     public zarvo::ITickable,
                                     public zarvo::IGizmoTicker,
                                     public zarvo::IEarlyDisposable {
public:
    static constexpr std::int32_t LOOPBACK_TICKRATE = 30;
    static constexpr const char* ListenAddressV4 = "127.0.0.1";
    static constexpr const char* LoopbackRegion = "NA";

    SkyrendLoopbackService(std::shared_ptr<zarvo::IZarvoLog> logger,
                           std::shared_ptr<vireo::VireoSettings> settings,
                           std::shared_ptr<data::PlayerCache> playerCache,
                           std::shared_ptr<data::IDataService> dataService,
                           std::shared_ptr<ArenaCache> arenaCache,
                           std::shared_ptr<zarvo::CallbackDispatcher> callbackDispatcher,
                           std::shared_ptr<data::BuildSettings> buildSettings,
                           std::shared_ptr<vireo::LoopbackServerShutdownSignal> shutdownSignal);
    ~SkyrendLoopbackService() override;
    SkyrendLoopbackService(const SkyrendLoopbackService&) = delete;
    SkyrendLoopbackService& operator=(const SkyrendLoopbackService&) = delete;

    // Optional collaborators, set before the first Start.
    std::shared_ptr<vireo::IPartyService> PartyService;
    std::shared_ptr<data::IStorageService> StorageService;
    // Subscribed when set through SetApplicationSignals.
    void SetApplicationSignals(std::shared_ptr<data::ApplicationReloadSignal> reload,
                               std::shared_ptr<data::ApplicationPausedSignal> paused);
    // The services of the loopback room; the match services when none.
    std::function<std::unique_ptr<game::IRoomServices>()> RoomServicesFactory;
    // The time source of the loopback room's loop; none: the steady clock.
    std::function<std::shared_ptr<vireo::IClock>()> RoomClockFactory;
    // The address the client connects from; an IPv6 one puts an IPv6 endpoint first (when one is bound).
    std::optional<std::string> ClientIP;

    bool IsRunning() const override { return _server != nullptr; }
    // No match left to join: the server is gone or stopping, or each of its rooms has finished its match.
    bool MatchOver() const;
    bool CanHostMap(std::int32_t mapID) const override;
    bool CanHostMode(std::int32_t modeID) const override;
    // `playlistID` is not used. `privateKey` seals this run's tokens. A server whose match is over is
    // stopped first (a shutdown the user triggered); one still playing is kept and nothing starts.
    void Start(std::int32_t playlistID, const vireo::RoomParameters& parameters, bool forceOfflineMode,
               bool isSkillzServer, const vireo::connection::NetcodeKey& privateKey) override;
    void Stop();
    std::optional<vireo::connection::ConnectTokenBytes> GetConnectToken(bool offline) override;

    // The bound listen addresses and port; none and -1 while stopped.
    const std::optional<std::string>& ListenAddress() const { return _listenAddressv4; }
    const std::optional<std::string>& ListenAddressV6() const { return _listenAddressv6; }
    std::int32_t ListenPort() const { return _listenPort; }
    game::SkyrendServer* Server() const { return _server.get(); }

    // None (logged) when the texts do not fit in the 256 bytes.
    static std::optional<vireo::connection::UserDataBytes> GenerateUserDataForConnectToken(
        std::int32_t userID, std::string_view token, std::string_view partyInviteCode, zarvo::IZarvoLog& log);
    static vireo::connection::UserDataBytes GenerateSkillzUserDataForConnectToken(std::int32_t userID);

    // The room's criteria: `parameters` in order, then the build's session overrides that are set.
    static std::vector<data::MatchmakingParameter> Criteria(const vireo::RoomParameters& parameters,
                                                            const std::optional<nlohmann::json>& overrides);

    // Makes the in-process backend read the API settings again.
    void ReloadAPISettings();

    // Notices a server that stopped by itself (its last room ended).
    void Tick() override;
    // Draws the server's debug display when the netcode settings ask for the loopback overlay.
    void OnDrawGizmos() override;
    void EarlyDispose() override;

    static void Describe(zarvo::TypeBuilder<SkyrendLoopbackService>& t);

private:
    void OnApplicationReload();
    void OnApplicationPaused(bool paused);
    void Forget(bool userTriggered);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<vireo::VireoSettings> _settings;
    std::shared_ptr<data::PlayerCache> _playerCache;
    std::shared_ptr<data::IDataService> _dataService;
    std::shared_ptr<ArenaCache> _arenaCache;
    std::shared_ptr<zarvo::CallbackDispatcher> _callbackDispatcher;
    std::shared_ptr<data::BuildSettings> _buildSettings;
    std::shared_ptr<vireo::LoopbackServerShutdownSignal> _shutdownSignal;
    std::shared_ptr<data::ApplicationReloadSignal> _reloadSignal;
    std::shared_ptr<data::ApplicationPausedSignal> _pausedSignal;

    std::shared_ptr<data::IAPIService> _apiService;
    // Outlives the server, which draws through it.
    vireo::EngineDebugDrawer _debugDrawer;
    std::unique_ptr<game::SkyrendServer> _server;
    std::unique_ptr<vireo::connection::TokenFactory> _tokenFactory;
    std::optional<std::string> _listenAddressv4;
    std::optional<std::string> _listenAddressv6;
    std::int32_t _listenPort = -1;
};

}  // namespace skyrend::online
