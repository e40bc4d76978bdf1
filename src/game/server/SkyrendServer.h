#pragma once
// The game-server process: one netcode game server and what sits between it and the match rooms. It
// approves connecting clients from their connect-token user data (online: after the backend's user record
// arrives), keeps one ServerUser record and one party code per approved client, hands each connected
// client to the first room that admits it, PUTs the server record's status and stops once its last room
// is removed.
//
// Threads: approval, connection and disconnection run on the netcode server's threads; every backend answer
// and every room removal is posted to the owner's CallbackDispatcher, which must outlive this object. The
// per-client maps are guarded by the user-data lock, which never leaves this class: readers get copies and
// writers go through UpdateUser and AdoptUserData. The server lock is held while a room is created or
// removed.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/staticdata/IDataService.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/MatchmakingRecords.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CallbackDispatcher.h"
#include "game/core/IArena.h"
#include "game/server/IRoomServices.h"
#include "game/server/ServerUser.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/io/Clock.h"
#include "netcode/server/GameServer.h"

namespace skyrend::game {

struct SkyrendServerSettings {
    std::int32_t MaxConnections = 1;
    std::int32_t Tickrate = 30;
    std::shared_ptr<data::IAPIService> APIService;
    std::shared_ptr<const data::IDataService> DataService;
    // Clients without a user token are approved without the backend.
    bool OfflineMode = false;
    std::string Region;
    std::int32_t GameVersion = 0;
    std::string EntityManifestData = "[]";  // a JSON array of templates
    std::uint64_t ProtocolID = 0;
    // Seals the connect tokens: a deployment secret, never built in.
    std::vector<std::uint8_t> PrivateKey;
    std::string IPv4 = "127.0.0.1";
    // Used in place of IPv4 when not empty.
    std::string IPv6;
    std::int32_t PortMin = 0;
    std::int32_t PortMax = 0;
    // Received datagrams queued between ticks; more are dropped, counted and logged.
    std::size_t ReceiveQueueCapacity = vireo::connection::DatagramQueue::DefaultCapacity;
    std::shared_ptr<const game::ArenaCache> Arenas;
    zarvo::CallbackDispatcher* CallbackDispatcher = nullptr;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    vireo::IDebugDrawer* DebugDrawer = nullptr;
    // Logger of each new room from its server record id; none: every room logs through Logger.
    std::function<std::shared_ptr<zarvo::IZarvoLog>(const std::string&)> RoomLogFactory;
    bool IsSkillzServer = false;
    // True only for the loopback server built inside the client process: the one place where a record a
    // client sends about itself may be believed.
    bool IsInProcess = false;
    const vireo::EntityRegistry* EntityClasses = nullptr;
    // The time source of each new room's loop; none: the steady clock.
    std::function<std::shared_ptr<vireo::IClock>()> RoomClockFactory;
    // The services of each new room (bots, scores, loadouts...); none: services that do nothing.
    std::function<std::unique_ptr<IRoomServices>()> RoomServicesFactory;
};

class SkyrendServer {
public:
    static constexpr std::int32_t CustomGamePlaylistID = 0;
    static constexpr std::int32_t SurvivalPlaylistID = 2;
    static constexpr std::int32_t DefaultVersusPlaylistID = 3;
    static constexpr std::int32_t TDMGameModeID = 2;
    static constexpr std::int32_t FTUEGameModeID = 6;
    static constexpr std::int32_t TutorialMapID = 7;
    static constexpr const char* NoRoomsKey = "game.norooms";
    static constexpr const char* CustomInProgressKey = "matchmaking.fail.custominprogress";
    static constexpr const char* ServerStatusPath = "portal/servers/";

    // Throws std::invalid_argument for missing services, and what the netcode server raises for a bad
    // address, slot count or key.
    explicit SkyrendServer(SkyrendServerSettings settings);
    ~SkyrendServer();
    SkyrendServer(const SkyrendServer&) = delete;
    SkyrendServer& operator=(const SkyrendServer&) = delete;

    // Global cheats are honoured only by the in-process server; elsewhere they stay off (logged).
    void Start(bool globalCheatEnable);
    void Stop();

    // Builds a match room from a matchmaking record and starts it, under the server lock. False (logged, and
    // nothing left behind) for a record without "Playlist", a criterion that is not a number, or a first
    // map, stage or game mode that cannot be loaded.
    bool CreateRoom(const data::ServerInfo& serverInfo);

    // Removes the room later, on the dispatcher's thread; stops the server when no room is left.
    void ShutdownRoom(vireo::IServerRoom& room);
    // PUTs the record's status. A failure is logged on the dispatcher's thread, which then runs `onFailure`
    // (when given and this server still exists).
    void UpdateServerObject(const data::ServerInfo& serverInfo, std::function<void()> onFailure = {});
    void UpdateStaticData();

    // Copies taken under the user-data lock; none for an unknown client.
    std::optional<ServerUser> GetUserData(const vireo::IServerClient& client) const;
    std::optional<std::string> GetUserParty(const vireo::IServerClient* client) const;
    // Sets the record's user data when it has none yet (a join request's record); false without a record.
    bool AdoptUserData(const vireo::IServerClient& client, std::shared_ptr<const data::ServerUserData> data);
    // Runs `visit` on the record under the user-data lock; false without a record.
    bool UpdateUser(const vireo::IServerClient& client, const std::function<void(ServerUser&)>& visit);

    // Netcode event handlers (public so that tests can drive them with their own approvals and clients).
    void ServerOnApproveClient(const std::shared_ptr<vireo::ServerClientApproval>& approval);
    void ServerOnClientConnected(const std::shared_ptr<vireo::IServerClient>& client);
    void ServerOnClientDisconnected(const std::shared_ptr<vireo::IServerClient>& client);

    vireo::GameServer& Server() noexcept { return *_server; }
    const std::string& Region() const noexcept { return _settings.Region; }
    std::int32_t GameVersion() const noexcept { return _settings.GameVersion; }
    std::int32_t Tickrate() const noexcept { return _settings.Tickrate; }
    bool IsSkillzServer() const noexcept { return _settings.IsSkillzServer; }
    bool IsOfflineMode() const noexcept { return _settings.OfflineMode; }
    bool IsInProcess() const noexcept { return _settings.IsInProcess; }
    const std::shared_ptr<const ArenaCache>& GetArenaCache() const noexcept { return _settings.Arenas; }
    const std::shared_ptr<const data::IDataService>& DataService() const noexcept {
        return _settings.DataService;
    }
    const std::shared_ptr<data::IAPIService>& APIService() const noexcept { return _settings.APIService; }
    zarvo::IZarvoLog& Logger() const noexcept { return *_settings.Logger; }
    std::shared_ptr<zarvo::IZarvoLog> MakeRoomLogger(const std::string& serverID) const;
    bool GlobalCheatsEnable() const noexcept { return _globalCheatsEnable.load(); }
    void SetGlobalCheatsEnable(bool enable);
    bool RandomizeLoadouts() const noexcept { return _randomizeLoadouts.load(); }
    void SetRandomizeLoadouts(bool randomize) noexcept { _randomizeLoadouts = randomize; }
    bool IsRunning() const noexcept { return _isRunning.load(); }

private:
    void InternalStart();
    void ApproveForAnyRoom(vireo::ServerClientApproval& approval,
                           std::shared_ptr<const data::ServerUserData> data, std::int32_t userID);
    void RequestUserData(const std::shared_ptr<vireo::ServerClientApproval>& approval, std::int32_t userID,
                         const std::string& userToken);
    void OnUserDataAnswer(const std::weak_ptr<vireo::ServerClientApproval>& approval, std::int32_t userID,
                          const data::APIResponse<std::vector<data::ServerUserData>>& response);
    // Posts to the dispatcher; the work is skipped when this server is gone by then.
    void Post(std::function<void(SkyrendServer&)> work);

    SkyrendServerSettings _settings;
    std::atomic<bool> _isRunning{false};
    std::atomic<bool> _globalCheatsEnable{false};
    std::atomic<bool> _randomizeLoadouts{false};
    mutable std::mutex _userDataLock;
    std::unordered_map<const vireo::IServerClient*, ServerUser> _userData;
    std::unordered_map<const vireo::IServerClient*, std::optional<std::string>> _userParty;
    std::mutex _serverLock;
    // Posted work holds a weak reference: it finds out whether the server still exists when it runs.
    std::shared_ptr<SkyrendServer*> _self;
    std::unique_ptr<vireo::GameServer> _server;
};

}  // namespace skyrend::game
