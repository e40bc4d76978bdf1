#pragma once
// One match room: a netcode room that owns one server-side game core and runs it on the room's work
// thread. It builds the core (PostStart) and prepares the match (InitGame), ticks it in a fixed order,
// reacts to the round's state changes, admits clients (CanAddClient) and tears itself down once: one room
// plays one match. Its RoomMembership turns clients into spectators or players, lets them change team and
// leave with a rejoin memory. The services that later work supplies (bots, scores, loadouts, bounties,
// challenges, chat, console commands) are reached through IRoomServices.
//
// Threads: everything runs on the room's work thread except CanAddClient (any thread; it reads a copy of
// the admission facts the room refreshes under its own lock), the set-up before Start (the creator's
// thread) and OnRoomStopped (the thread that removes the room). Once torn down, the room no longer ticks
// its core: the core's entities are gone.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/webservices/IAPIService.h"
#include "data/webservices/MatchmakingRecords.h"
#include "foundation/util/CallbackDispatcher.h"
#include "game/core/IMatchRoom.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/ModeSpawnRules.h"
#include "game/server/IAdmittingRoom.h"
#include "game/server/IRoomServices.h"
#include "game/server/RetryBackoff.h"
#include "game/server/RoomMembership.h"
#include "netcode/server/ServerRoomBase.h"

namespace skyrend::game {

class IGameMode;
class SessionEntity;
class SkyrendServer;

class SkyrendRoom final : public vireo::ServerRoomBase, public IAdmittingRoom, public IMatchRoom {
public:
    static constexpr double NoConnectAutoDestroyTime = 30.0;
    static constexpr const char* SpectatingUnsupportedKey = "game.spectatingunsupported";
    static constexpr const char* KickedMessageKey = "game.kickedfromserver";
    static constexpr std::int32_t RoomSnapshotRate = 30;
    // A bounty is scheduled for a joining player only this early into the round.
    static constexpr double BountyMaxTime = 90.0;
    static constexpr float TeamChangeSpacingSeconds = 10.0f;
    static constexpr std::int32_t SurvivalGameModeID = 7;
    static constexpr std::int32_t SurvivalLoadoutSelectionIndex = 0;
    // Joins, spectate requests and commands waiting for a tick; more are dropped with a warning.
    static constexpr std::size_t MaxQueued = 1024;
    // Longest tournament match a client may ask for.
    static constexpr std::int32_t MaxSkillzDurationSeconds = 3600;
    static constexpr std::uint32_t InvalidClientID = 0xFFFFFFFFu;

    SkyrendRoom();
    ~SkyrendRoom() override;

    // ---- set-up, before Start ----
    void SetGameServer(SkyrendServer* server) noexcept { _gameServer = server; }
    SkyrendServer* GameServer() const noexcept { return _gameServer; }
    void SetServerInfo(data::ServerInfo info) { _serverInfo = std::move(info); }
    // Room thread once started.
    data::ServerInfo& GetServerInfo() noexcept { return _serverInfo; }
    const std::string& ServerID() const noexcept { return _serverInfo.UID; }
    const std::string& ServerCode() const noexcept { return _serverInfo.ShortCode; }
    void SetAPIService(std::shared_ptr<data::IAPIService> api) { _apiService = std::move(api); }
    const std::shared_ptr<data::IAPIService>& APIService() const noexcept { return _apiService; }
    bool RandomizeLoadouts = false;
    // None restores the do-nothing services.
    void SetServices(std::unique_ptr<IRoomServices> services);
    IRoomServices& Services() noexcept { return *_services; }

    // Builds the core; needs the game server.
    void PostStart();
    // After the map and the game mode are loaded.
    void InitGame();

    SkyrendGameCore* GameInstance() noexcept { return _gameInstance.get(); }
    // The core's overlay, when the room has a core.
    void DrawDebugOverlay() override;
    // Work for the room thread from any thread; run in every tick.
    zarvo::CallbackDispatcher& Dispatcher() noexcept { return _dispatcher; }

    // ---- lifecycle ----
    void OnGameStateChanged(GameState previous, GameState current);
    void Teardown();
    // Marks the record stopped and PUTs it once; a failed PUT is retried with back-off from the tick while
    // the room still ticks its core.
    void DeListServer();
    bool IsTornDown() const noexcept { return _isTornDown; }
    // Queues a console command text for the next tick (any thread).
    void EnqueueCommand(const std::string& command);

    // ---- admission ----
    JoinGameStatus CanAddClient(const vireo::IServerClient& client, GameTeam preferredTeam) override;
    // The match is over (game over reached, or the room torn down): the room takes nobody any more. Any
    // thread, as CanAddClient.
    bool IsFinished() const;
    // Copies the facts CanAddClient reads; the room thread calls it after every change.
    void RefreshAdmission();

    // ---- joins, spectators and leaves (room thread) ----
    RoomMembership& Membership() noexcept { return _membership; }
    std::span<vireo::IServerClient* const> Spectators() const noexcept { return _membership.Spectators(); }
    std::span<const std::int32_t> QuitPlayers() const noexcept { return _membership.QuitPlayers(); }
    const std::unordered_map<std::int32_t, GameTeam>& CustomGameRejoins() const noexcept {
        return _membership.CustomGameRejoins();
    }
    PlayerEntity* PlayerOf(const vireo::IServerClient& client) const { return _membership.PlayerOf(client); }
    void SetClientPlayer(vireo::IServerClient& client, PlayerEntity& player) {
        _membership.SetClientPlayer(client, player);
    }
    void RemovePlayer(PlayerEntity& player) { _membership.RemovePlayer(player); }

    // ---- state lookups (room thread); none before the core exists and after the teardown ----
    SessionEntity* Session() const;
    IGameMode* Mode() const;
    GameState State() const;
    bool IsCustomSession() const;
    std::shared_ptr<vireo::IServerClient> FindShared(const vireo::IServerClient& client) const;

    // ---- message handlers ----
    void HandleMsgPlayerChat(vireo::IServerClient& sender, vireo::DataReader& reader);
    void HandleMsgSetActiveLoadout(vireo::IServerClient& sender, vireo::DataReader& reader);
    void HandleMessageEmoji(vireo::IServerClient& sender, vireo::DataReader& reader);
    void HandleClientPause(vireo::IServerClient& sender, vireo::DataReader& reader);
    void HandleClientResume(vireo::IServerClient& sender, vireo::DataReader& reader);

    // ---- the room as the core sees it ----
    void Spawn(vireo::INetworkedEntity& entity) override { ServerRoomBase::Spawn(entity); }
    void Despawn(vireo::INetworkedEntity& entity) override { ServerRoomBase::Despawn(entity); }
    vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t type) override {
        return ServerRoomBase::BeginMessage(type);
    }
    using ServerRoomBase::EndMessage;
    void EndMessage(vireo::Pooled<vireo::DataWriter> writer, vireo::QoSChannel channel) override {
        ServerRoomBase::EndMessage(std::move(writer), channel);
    }
    // A target that has left the room gets nothing.
    void EndMessage(const vireo::IServerClient& target, vireo::Pooled<vireo::DataWriter> writer,
                    vireo::QoSChannel channel) override;
    using ServerRoomBase::AddMessageListener;
    void AddMessageListener(std::uint16_t type, MessageHandler handler) override;
    std::size_t ClientCount() const override { return Clients().size(); }
    std::uint32_t ClientID(const vireo::IServerClient& client) const override { return client.ClientID(); }
    vireo::IServerClient* FindClient(std::uint32_t clientID) const override {
        return ServerRoomBase::FindClient(clientID);
    }
    std::int32_t ExpectedPlayerCount() const override;
    std::string GetUserParty(const vireo::IServerClient& client) const override;

    // Game messages of a client the server holds no record of are dropped silently.
    void HandleMessage(vireo::IServerClient& sender, std::uint16_t messageType,
                       vireo::DataReader& reader) override;

protected:
    void OnRoomStarted() override;
    void OnRoomStopped() override;
    void OnUnhandledRoomException(const std::exception& exception) override;
    void OnClientJoined(vireo::IServerClient& client, vireo::DataWriter& writer) override;
    void OnClientLeft(vireo::IServerClient& client) override;
    void OnTick(float dt) override;

private:
    // What CanAddClient reads, refreshed in place by the room thread after every change (every tick: the
    // lists keep their room, so a refresh allocates nothing).
    struct AdmissionFacts {
        bool HasSession = false;
        bool TornDown = false;
        GameState State = GameState::Idle;
        bool IsCustom = false;
        bool Skillz = false;
        bool AllowSpectatorsPastSkirmish = false;
        std::vector<std::int32_t> PlayerUserIDs;  // a match's few players: searched in order
        std::unordered_map<std::int32_t, GameTeam> Rejoins;
    };

    static bool Finished(const AdmissionFacts& facts);
    void AddScoreEvent(const ScoreAward& award);
    void PutStoppedStatus();
    void RetryDeListing();
    zarvo::IZarvoLog& Log() const { return DebugLogger(); }

    SkyrendServer* _gameServer = nullptr;
    data::ServerInfo _serverInfo;
    std::shared_ptr<data::IAPIService> _apiService;
    std::unique_ptr<IRoomServices> _services;

    RoomMembership _membership{*this};
    std::mutex _commandLock;
    std::deque<std::string> _commandQueue;
    bool _isTornDown = false;
    RetryBackoff _deListRetry;
    // Set by the server's dispatcher thread when a de-listing PUT failed; shared so that a late answer
    // finds it even after the room is gone.
    std::shared_ptr<std::atomic<bool>> _deListFailed = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> _stopped{false};
    float _timeLivedWithoutPlayers = 0.0f;
    bool _hasAnyoneConnected = false;
    std::unordered_map<std::uint16_t, std::vector<MessageHandler>> _coreListeners;
    zarvo::CallbackDispatcher _dispatcher;

    mutable std::mutex _admissionLock;
    AdmissionFacts _admission;

    // Declared last: the core's entities may still reach the room while they are released.
    std::unique_ptr<SkyrendGameCore> _gameInstance;
};

}  // namespace skyrend::game
