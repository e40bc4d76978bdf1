#pragma once
// The client side of a running match: owns the client match core of the room it is in, steps it at the
// room's fixed timestep from the frame time, turns the game server's messages into game signals, sends the
// player's requests, follows the match's entities and their view objects and does the end-of-round
// accounting. Main thread only, no locks.
//
// Entity ownership: the game client spawns every client entity; the moment the service registers one with
// the core, the core's engine takes it over (GameClient::ReleaseEntity) and the game client keeps a
// reference that it drops when it despawns the entity. Because the game client despawns a room's entities
// only after it has announced leaving it or losing the server, a core that goes away is retired and
// destroyed at the next frame step, join or dispose, never inside those announcements.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/caches/AlertService.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/IDataService.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITickable.h"
#include "game/core/AABB2D.h"
#include "game/core/IArena.h"
#include "game/core/IInputController.h"
#include "game/core/SkyrendGameCore.h"
#include "netcode/service/ILoopbackService.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/MatchmakingContext.h"
#include "netcode/service/VireoSettings.h"
#include "online/client/ClientLinks.h"
#include "online/client/ClientServiceSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "online/client/RoundEndStats.h"

namespace skyrend::game {
class ProjectileEntity;
}

namespace zarvo {
class UnhandledExceptionLog;
}

namespace skyrend::online {

class ArenaCache;

// A pickup respawn waiting for the pickup views.
struct QueuedPickupScheduleInfo {
    game::SpawnItemType ItemType = game::SpawnItemType::None;
    Vector2D Pos;
    double StartTime = 0.0;
    double ScheduleTime = 0.0;

    static QueuedPickupScheduleInfo Deserialize(vireo::DataReader& reader);
    static void DeserializeList(vireo::DataReader& reader, std::vector<QueuedPickupScheduleInfo>& into);
};

// Schedules the local notification that the shards are full again.
class IShardNotificationScheduler {
public:
    virtual ~IShardNotificationScheduler() = default;
    virtual void ScheduleShardFillNotification() = 0;
};

// Recording and replay playback as the service drives them: playback advances on scaled time after the
// replay delay; a recording ends on game over, leaving the room or the gameplay scene, losing the server and
// disposal; the console commands are bound into each new core.
class IReplayStepper {
public:
    virtual ~IReplayStepper() = default;
    virtual void AdvanceReplay(float scaledDelta) = 0;
    virtual void EndReplay() = 0;
    virtual void EndRecording() = 0;
    virtual void BindCommands(vireo::GameEngine& engine) = 0;
    virtual void BeginRecording(const std::string& filename) = 0;
    virtual void PlayRecording(const std::string& filename) = 0;
    virtual void PlayLastRecording() = 0;
    virtual void BeginReplay() = 0;
    virtual void BeginReplay(std::unique_ptr<vireo::ISnapshotBuffer> buffer) = 0;
    virtual void RewindReplay(float seconds) = 0;
    virtual void FastForwardReplay(float seconds) = 0;
    virtual void SetReplayPause(bool pause) = 0;
    virtual bool IsRecording() const = 0;
};

class SkyrendClientService final : public ISkyrendClientService,
                                   public zarvo::IInitialize,
                                   public zarvo::ITickable,
                                   public zarvo::IGizmoTicker,
                                   public zarvo::IDelayedInitialize,
                                   public zarvo::IDisposable {
public:
    static constexpr int MaxStepsPerFrame = 8;
    static constexpr double GameOverDisconnectTime = 0.5;
    static constexpr float MapChangeReplayDelay = 1.0f;
    static constexpr const char* MenusSceneName = "Menus";
    static constexpr std::string_view ClientCommandPrefix = "cl_";

    SkyrendClientService(ClientServiceSignals signals, std::unique_ptr<IFrameTime> frameTime = nullptr);
    ~SkyrendClientService() override;
    SkyrendClientService(const SkyrendClientService&) = delete;
    SkyrendClientService& operator=(const SkyrendClientService&) = delete;

    // ---- collaborators (set before Initialize; any may be absent) ----
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<IGameClientLink> Client;
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<vireo::VireoSettings> VireoSettings;
    std::shared_ptr<vireo::ILoopbackService> LoopbackService;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<RoundEndStats> RoundStats;
    std::shared_ptr<data::AccruedPlayerStats> AccruedStats;
    std::shared_ptr<const game::ArenaCache> ArenaCache;
    // When set, each joined room takes its arenas from here (the boot fills it after this service is made).
    std::shared_ptr<online::ArenaCache> Arenas;
    std::shared_ptr<const data::IDataService> DataService;
    std::shared_ptr<vireo::MatchmakingContext> MatchmakingContext;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<IShardNotificationScheduler> NotificationScheduler;
    game::IInputController* InputController = nullptr;
    // Recording and replay playback, when installed (it needs the game client itself).
    std::unique_ptr<IReplayStepper> ReplayStepper;

    // ---- lifecycle ----
    void Initialize() override;
    // After each delayed injection (the gameplay scene's start): the core gets the input device.
    void DelayedInitialize() override;
    void Tick() override;
    // The debug-draw pass: the core's overlay when the settings switch it on.
    void OnDrawGizmos() override;
    void Dispose() override;

    // ---- what the rest of the application reads ----
    game::SkyrendGameCore* GameInstance() const override { return _core.get(); }
    std::optional<std::int32_t> GameModeState() const override;
    std::vector<std::reference_wrapper<const vireo::INetworkedEntity>> NetworkedPlayers() const override;
    std::span<PlayerEntity* const> Players() const override;
    std::span<game::IPlayableEntity* const> Pawns() const override;
    std::span<const PawnEntry> PawnFacades() const override { return _pawnFacades; }
    std::span<const FacadeEntry> PlayerFacades() const override { return _playerFacades; }
    std::span<const FacadeEntry> RobotFacades() const override { return _robotFacades; }
    std::span<const FacadeEntry> PickupFacades() const override { return _pickupFacades; }
    std::span<const FacadeEntry> BombFacades() const override { return _bombFacades; }
    std::span<const FacadeEntry> BombSpawnerFacades() const override { return _bombSpawnerFacades; }
    std::span<const FacadeEntry> CapturePointFacades() const override { return _capturePointFacades; }
    IClientPawn* LocalPawnFacade() const override { return _localPawn; }
    void SetLocalPawnFacade(IClientPawn* pawn) override { _localPawn = pawn; }
    PlayerEntity* LocalPlayer() const override { return _localPlayer; }
    game::AABB2D MapBounds() const override;
    std::optional<Vector2D> CameraSpawnPosition() const override;
    bool Connected() const override;
    float Timestep() const override;
    bool PauseReplay() const override { return _pauseReplay; }
    void SetPauseReplay(bool pause) override { _pauseReplay = pause; }
    bool ReplayMode() const override { return _replayMode; }
    const std::vector<std::string>& SpectatorNames() const override { return _spectatorNames; }
    const std::string& ServerCode() const override { return _serverCode; }
    const std::string& ServerID() const override { return _serverID; }
    bool IsRejoining() const override { return _isRejoining; }
    GameTeam RejoinTeam() const override { return _rejoinTeam; }
    bool LocalPlayerHasJoined() const override { return _localPlayerHasJoined; }
    bool OnLoopbackServer() const override { return LoopbackService && LoopbackService->IsRunning(); }
    bool IsBombCountingDown() const override { return _isBombCountingDown; }
    const OptInVoteMap& OptInVotes() const override { return _optInVotes; }
    std::span<const QueuedPickupScheduleInfo> QueuedPickupSchedules() const { return _queuedPickupSchedules; }
    std::size_t PredictedProjectileCount() const { return _predictedProjectileFacades.size(); }
    PlayerEntity* GetPlayer(std::int32_t playerID) const override;
    IClientPawn* GetPlayerFacade(std::int32_t playerID) const override;
    void UseInputController(game::IInputController* controller) override {
        InputController = controller;
        DelayedInitialize();
    }
    void ReleaseInputController(const game::IInputController* controller) override {
        if (InputController == controller) UseInputController(nullptr);
    }
    MatchInfo Match() const override { return MatchInfo::Of(_core.get(), _localPlayer, _serverID); }
    const IArenaQueries& Arena() const override { return _arena; }

    // ---- recording and playback, through the replay stepper (nothing without one) ----
    void BeginRecording(const std::string& filename) override;
    void EndRecording() override { EndActiveRecording(); }
    void PlayRecording(const std::string& filename) override;
    void PlayLastRecording() override;
    void BeginReplay() override;
    void BeginReplay(std::unique_ptr<vireo::ISnapshotBuffer> buffer) override;
    void FastForwardReplay(float seconds) override;
    void RewindReplay(float seconds) override;
    bool IsRecording() const { return ReplayStepper && ReplayStepper->IsRecording(); }

    // ---- replay seam: playback switches the step loop onto scaled time ----
    void SetReplayMode(bool replay);
    void SetReplayStepTime(float seconds) { _replayStepTime = seconds; }
    // Leaves replay mode (playback first); nothing outside it.
    void EndReplay() override;
    // Pauses or resumes playback (through the replay stepper when there is one) and the engine's clock.
    void SetReplayPause(bool pause) override;
    // The service's half of a pause: the flag and the engine's clock; nothing outside replay mode.
    void ApplyReplayPause(bool pause);
    // After a jump: one simulation step is due, and while paused the clock runs for just that step.
    void AddReplayStep();
    float ReplayDelay() const { return _replayDelay; }
    float FixedTickAccumulator() const { return _fixedTickAccum; }

    // ---- requests (messages 10 to 51 to the server) ----
    void OnSendChatMessage(const std::string& message);
    void OnRequestJoin(std::uint8_t preferredTeam);
    void OnRequestSpectate();
    void OnRequestTeamChange(GameTeam team);
    void OnRequestLoadout(std::int32_t loadoutIndex);
    void SendChatWindowToggled(bool enabled);
    void SendMapVoteCandidateRequest();
    void OnSendMapVoteSignal(std::int32_t voteIndex);
    void SendMsgPlayerIsReadySet(bool isReady);
    // Region name to ping in milliseconds, sent in the map's order.
    void SendPingsForMatching(const std::map<std::string, std::int32_t>& regionPings) override;
    void OnAnimatedEmojiButtonPressed(std::int32_t emojiID);
    void OnCozyBarPressed();

    // ---- received messages; each reads its whole message before acting ----
    // The message ids in the order their listeners are added.
    static std::span<const std::uint16_t> ListenedMessageIDs();
    // Runs the handler of `messageID`; a malformed message is logged and dropped.
    void HandleMessage(std::uint16_t messageID, vireo::DataReader& reader);

    // ---- end of round ----
    // The play shards now: the stored count refilled for the time since its last update (unchanged without
    // the server's time).
    std::int32_t CalculatePlayShards(std::int32_t lastPlayShards, std::int64_t lastShardUpdate) const;
    // The one refill rule: last + whole intervals passed x amount, within 0 and the maximum.
    static std::int32_t PlayShards(std::int32_t secondsPassed, std::int32_t last, std::int32_t maximum,
                                   std::int32_t amount, std::int32_t interval);
    void RecordOldWeaponTypes(std::map<std::int32_t, data::PlayerWeaponTypeData>& into) const;
    void RecordOldWeaponMedals(std::map<std::int32_t, std::int32_t>& into) const;
    void RefreshMedalAlerts(const std::map<std::int32_t, std::int32_t>& oldMedals);

    // ---- entity life ----
    void OnEntitySpawned(vireo::EntityRef entity);
    void OnPostEntitySpawned(vireo::EntityRef entity);
    void OnPostFacadeSpawned(vireo::EntityRef entity);
    void OnEntityFacadeRemoved(vireo::EntityRef entity);
    void OnPredictedProjectileCreated(game::IProjectile* const& projectile, const bool& alreadyExists);
    void OnPredictedProjectileReplaced(game::IProjectile* const& previous, game::IProjectile* const& next);
    void OnPredictedProjectileDestroyed(game::IProjectile* const& projectile);
    void OnClientInputDelayed(const bool& delayed);

private:
    struct MessageRelay;

    // The arena of the service's current core.
    class ArenaQueries final : public IArenaQueries {
    public:
        explicit ArenaQueries(const SkyrendClientService& service) : _service(service) {}
        bool Raycast(game::Vector2D start, game::Vector2D end, std::int32_t mask,
                     game::RayHit2D& hit) const override;
        bool HasLineOfSightOnScreen(game::Vector2D from, game::Vector2D to,
                                    const IViewportProjection& view) const override;
        void StaticEdges(std::vector<std::pair<game::Vector2D, game::Vector2D>>& edges) const override;
        std::optional<game::AABB2D> Bounds() const override;
        game::Vector2D Center() const override;

    private:
        const SkyrendClientService& _service;
    };

    template <class S, class... A>
    static void Fire(const std::shared_ptr<S>& signal, const A&... args) {
        if (signal) signal->Fire(args...);
    }
    template <class S, class L>
    void Listen(const std::shared_ptr<S>& signal, bool add, L listener) {
        if (!signal) return;
        const typename S::ListenerType bound(this, listener);
        if (add)
            signal->Register(bound);
        else
            signal->UnRegister(bound);
    }
    void RegisterSignals(bool add);
    zarvo::IZarvoLog& Log() const;
    PlayerEntity* FindPlayer(std::uint16_t id) const;
    // The listed pawn of that player, and the view object the netcode service shows it with; none without.
    const PawnEntry* PawnOfPlayer(std::int32_t playerID) const;
    vireo::IEntityFacade* PawnViewOfPlayer(std::int32_t playerID) const;
    bool Connecting() const;
    void RetireCore();
    void ReleaseRetiredCore();
    void EndActiveRecording() {
        if (ReplayStepper) ReplayStepper->EndRecording();
    }

    void OnJoinedRoom(const vireo::DataReader::ReaderState& state,
                      const std::reference_wrapper<vireo::DataReader>& reader);
    void OnLeftRoom();
    void OnDisconnected(const vireo::ConnectionStatus& status, const std::string& cause);
    void OnApplicationReload();
    void OnMapChanged(const std::int32_t& mapID);
    void OnGameStateChanged(const game::GameState& state);
    void OnSceneChanged(const std::string& oldScene, const std::string& newScene);
    void OnRequestJoinSignal(const std::uint8_t& team) { OnRequestJoin(team); }
    void OnRequestTeamChangeSignal(const GameTeam& team) { OnRequestTeamChange(team); }
    void OnRequestLoadoutSignal(const std::int32_t& index) { OnRequestLoadout(index); }
    void OnSendChatMessageSignal(const std::string& text) { OnSendChatMessage(text); }
    void OnSendChatWindowToggledSignal(const bool& open) { SendChatWindowToggled(open); }
    void OnSendMapVote(const std::int32_t& index) { OnSendMapVoteSignal(index); }
    void OnEmojiButton(const std::int32_t& id) { OnAnimatedEmojiButtonPressed(id); }
    void OnManualPauseOrResume() {}

    // Message handlers.
    void OnSpectatorListUpdated(vireo::DataReader& reader);
    void OnPlayerChat(vireo::DataReader& reader);
    void OnJoinRequestResponse(vireo::DataReader& reader);
    void OnSpectateRequestResponse(vireo::DataReader& reader);
    void OnGetAward(vireo::DataReader& reader);
    void OnSpreeStarted(vireo::DataReader& reader);
    void OnSpreeEnded(vireo::DataReader& reader);
    void OnPlayerKilled(vireo::DataReader& reader);
    void OnPlayerDamaged(vireo::DataReader& reader);
    void OnPickedUp(vireo::DataReader& reader);
    void OnPlayerChatWindowToggled(vireo::DataReader& reader);
    void OnJumperHit(vireo::DataReader& reader);
    void OnAirstrikeStarted(vireo::DataReader& reader);
    void OnMapVoteCandidateResponse(vireo::DataReader& reader);
    void OnRoundStatsReceived(vireo::DataReader& reader);
    void OnMapVotesUpdated(vireo::DataReader& reader);
    void OnBountyCompleted(vireo::DataReader& reader);
    void OnBountyLost(vireo::DataReader& reader);
    void OnBountyAvailable(vireo::DataReader& reader);
    void OnPerkActivated(vireo::DataReader& reader);
    void OnReceivedScheduledPickupSpawnList(vireo::DataReader& reader);
    void OnBombPickedUp(vireo::DataReader& reader);
    void OnBombDropped(vireo::DataReader& reader);
    void OnBombReset(vireo::DataReader& reader);
    void OnBombExploded(vireo::DataReader& reader);
    void OnBombScored(vireo::DataReader& reader);
    void OnDestroyProjectile(vireo::DataReader& reader);
    void OnLoadoutUsed(vireo::DataReader& reader);
    void OnTimeScaleChanged(vireo::DataReader& reader);
    void OnPickupDespawned(vireo::DataReader& reader);
    void OnOptInVotesUpdated(vireo::DataReader& reader);
    void OnEmojiMessageReceived(vireo::DataReader& reader);
    void OnChallengeProgress(vireo::DataReader& reader);
    void OnTeleportHit(vireo::DataReader& reader);

    // Sends one request on the reliable channel.
    template <class WriteBody>
    void Send(std::uint16_t messageID, WriteBody writeBody);

    ClientServiceSignals _signals;
    std::unique_ptr<IFrameTime> _frameTime;
    std::vector<std::unique_ptr<MessageRelay>> _messageRelays;
    std::unique_ptr<VireoMatchClient> _matchClient;
    std::unique_ptr<game::SkyrendGameCore> _core;
    std::unique_ptr<VireoMatchClient> _retiredMatchClient;
    std::unique_ptr<game::SkyrendGameCore> _retiredCore;
    vireo::MulticastEvent<std::string, std::string>::Handler _sceneHandler;

    std::vector<PawnEntry> _pawnFacades;
    std::vector<FacadeEntry> _playerFacades, _robotFacades, _pickupFacades, _bombFacades, _bombSpawnerFacades,
        _capturePointFacades;
    std::map<std::uint8_t, vireo::IEntityFacade*> _predictedProjectileFacades;
    IClientPawn* _localPawn = nullptr;
    PlayerEntity* _localPlayer = nullptr;
    std::vector<std::string> _spectatorNames;
    std::vector<QueuedPickupScheduleInfo> _queuedPickupSchedules;
    OptInVoteMap _optInVotes;
    std::string _serverID;
    std::string _serverCode;
    std::int32_t _roomConfigID = 0;
    bool _isRejoining = false;
    GameTeam _rejoinTeam = GameTeam::None;
    bool _localPlayerHasJoined = false;
    bool _isBombCountingDown = false;
    vireo::IEntityFacade* _bountyTarget = nullptr;
    bool _inGameScene = false;
    float _fixedTickAccum = 0.0f;
    bool _replayMode = false;
    bool _pauseReplay = false;
    float _replayStepTime = 0.0f;
    float _replayDelay = 0.0f;
    bool _initialized = false;
    // From Initialize to Dispose an exception nothing caught is logged.
    std::unique_ptr<zarvo::UnhandledExceptionLog> _unhandledExceptions;
    ArenaQueries _arena{*this};

public:
    // ---- the battle-ball objects as drawn, and the local player's view object ----
    std::span<const BallSite> BallSites(BallSiteKind kind) const override;
    bool IsLocalPlayerFacade(const vireo::IEntityFacade* facade) const override;

private:
    // One reused list per BallSiteKind.
    mutable std::array<std::vector<BallSite>, 3> _ballSites;
};

}  // namespace skyrend::online
