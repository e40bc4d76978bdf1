#pragma once
// One running match. Inside a server room it is the authority, on a client it runs prediction of the same
// match; the engine's context decides every client/server branch, in the core and in each entity. The core
// owns the entity engine (and through it every entity of the match), the session settings, the running game
// mode and the time scale, and keeps reference registries of players, pawns, projectiles and colliders that
// the entities fill themselves. Tick advances the match by one fixed step.
//
// A core is ticked by one thread only (the room's work thread, or the client's main thread). The time-scale
// tween, the engine tick, the airstrikes and debug drawing of every core in the process run under one
// process-wide lock, so debug drawing never sees a half-stepped world.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/Signal.h"
#include "game/core/CheatSettings.h"
#include "game/core/CombatFactories.h"
#include "game/core/CoreErrors.h"
#include "game/core/DynamicSessionParameters.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "game/core/IArena.h"
#include "game/core/IMatchRules.h"
#include "game/core/MatchRandom.h"
#include "game/core/RoomParameters.h"
#include "game/core/ScoreAward.h"
#include "game/core/SessionBuilder.h"
#include "game/core/StaticRows.h"
#include "game/core/TeamOptInStatus.h"
#include "game/entities/ILogicalEntity.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/entities/GameEngine.h"
#include "netcode/entities/GameEntityReference.h"

namespace vireo {
class IDebugDrawer;
class IServerClient;
}  // namespace vireo

namespace skyrend::game {

class Arena;
class FlameEntity;
class IAirstrike;
class ICollider;
class IGameMode;
class IInputController;
class IMatchClient;
class IMatchRoom;
class IPlayableEntity;
class IProjectile;
class PlayerEntity;
class PlayerSpawnAnchor;
class PositionQuerySystem;
class SessionEntity;
class SkyrendCoreCommands;

class SkyrendGameCore {
public:
    static constexpr float AssistTimeThreshold = 2.0f;
    static constexpr float SlowMoTimeScale = 0.25f;
    static constexpr float SlowMoKillTweenInDuration = 0.2f;
    static constexpr float SlowMoKillTweenOutDuration = 1.0f;
    static constexpr float SlowMoKillDuration = 0.5f;
    static constexpr float SlowMoEndGameTweenDuration = 0.5f;
    static constexpr float SlowMoEndGameDuration = 8.0f;
    static constexpr double OptInCompletionDuration = 10.0;
    static constexpr double OptOutFreezeDuration = 10.0;
    static constexpr const char* SessionEntityName = "SessionEntity";
    static constexpr const char* PawnEntityName = "Pawn";
    // Playlist whose play filter holds survival stages.
    static constexpr std::int32_t StagePlaylistID = 2;

    // Client core. The client context is required (argument-null error otherwise); `entityTable`, the
    // logger and the client must outlive the core. `factories` are this core's alone (none: bare pawns).
    SkyrendGameCore(std::shared_ptr<const data::IDataService> data,
                    std::shared_ptr<const ArenaCache> arenaCache, IMatchClient* clientContext,
                    IInputController* inputController, zarvo::IZarvoLog& logger,
                    vireo::IDebugDrawer* debugDrawer, vireo::EntityTable& entityTable,
                    CombatFactories factories = {});
    // Server core. The room is required (argument-null error otherwise).
    SkyrendGameCore(std::shared_ptr<const data::IDataService> data,
                    std::shared_ptr<const ArenaCache> arenaCache, IMatchRoom* room, zarvo::IZarvoLog& logger,
                    vireo::IDebugDrawer* debugDrawer, vireo::EntityTable& entityTable,
                    CombatFactories factories = {});
    ~SkyrendGameCore();
    SkyrendGameCore(const SkyrendGameCore&) = delete;
    SkyrendGameCore& operator=(const SkyrendGameCore&) = delete;

    // ---- set-up and arena ----
    // Server only; on a client it logs an error and does nothing.
    void Init(std::shared_ptr<const data::IDataService> data, const RoomParameters& parameters,
              const data::Playlist& playlist, std::vector<std::int32_t> playFilter,
              std::optional<DynamicSessionParameters> dynamicParameters);
    // Throws KeyNotFoundError "Could not find map ID: <id>" for a map missing from the arena cache (nothing
    // changes then).
    void LoadMap(std::int32_t mapID);
    void LoadStage(std::int32_t stageID);
    void LoadStage(std::shared_ptr<const data::Stage> stage);
    // Makes an arena of this core's own from scene-info bytes (the cached arenas other matches share stay
    // untouched), prepares it and makes it current; the bytes are kept for ReloadScene. A file that does not
    // read throws (SceneInfoError or vireo::NetcodeError) and keeps the current arena.
    void LoadSceneFromRaw(std::span<const std::uint8_t> data);
    // Builds the arena again from the kept bytes; nothing happens when none were loaded.
    void ReloadScene();
    void SetTickrate(std::int32_t rate);
    std::int32_t Tickrate() const noexcept { return _serverTickrate; }
    float Timestep() const noexcept { return _serverTimestep; }

    // ---- stepping and time ----
    void Tick(float dt);
    // Tweens the time scale to `target` over `inDuration`, holds it `holdDuration` seconds from the call and
    // returns to 1 over `outDuration`; with no durations it sets `target` at once. The server broadcasts it.
    void ChangeTimeScale(float target, float inDuration, float outDuration, float holdDuration);
    void ChangeTimeScale(float target) { ChangeTimeScale(target, 0.0f, 0.0f, 0.0f); }
    void DrawDebugOverlay();

    // ---- entities ----
    // Clones the template disabled, links it to this core (running its start hook), then enables it.
    template <class T>
    T& Instantiate(const T* source);
    template <class T>
    T& Instantiate(std::string_view templateName);
    // A client entity that arrived from the server.
    vireo::GameEntity& Register(vireo::Pooled<vireo::INetworkedEntity> entity);
    // Server only (invalid-operation error on a client).
    void Spawn(vireo::GameEntity& entity);
    void Despawn(vireo::GameEntity& entity);
    // Appends the engine's entities that are a T (and a T2), in engine order, from the engine's list of
    // that kind: no cast per call.
    template <class T>
    void GetEntitiesOfType(std::vector<T*>& out) const;
    template <class T1, class T2>
    void GetEntitiesOfType(std::vector<T1*>& out) const;
    // Ids start at 1 (0 means "no player" on the wire), wrap after 65535 and skip ids still in use.
    template <class T>
    T& CreatePlayer(const T* playerTemplate, const std::string& name, std::int32_t avatarID,
                    std::int32_t jetpackID, std::int32_t userID, GameTeam preferredTeam,
                    const vireo::IServerClient* ownerClient);

    // ---- registries and lookups ----
    PlayerEntity* FindPlayerByID(std::uint16_t id) const;
    PlayerEntity* FindPlayerByUserID(std::int32_t userID) const;
    PlayerEntity* FindPlayerByClient(const vireo::IServerClient& client) const;
    PlayerEntity* LocalPlayer() const;
    void SetLocalPlayer(std::uint16_t id);
    void ClearLocalPlayer();
    using PlayerComparison = bool (*)(const PlayerEntity&, const PlayerEntity&);
    // The players of `team` (all for None) sorted by `less`, in one buffer reused by every call.
    const std::vector<PlayerEntity*>& GetSortedPlayers(PlayerComparison less, GameTeam team);
    std::span<PlayerEntity* const> Players() const noexcept { return _playerList; }
    std::span<IPlayableEntity* const> Pawns() const noexcept { return _pawnList; }
    std::span<IProjectile* const> Projectiles() const noexcept { return _projectiles; }
    std::span<ICollider* const> DynamicColliders() const noexcept { return _dynamicColliders; }
    // The live flames, in the order they started.
    std::span<FlameEntity* const> FireHazards() const noexcept { return _fireHazards; }
    // The one candidate list every hit query of this core reuses, with room for every dynamic collider.
    std::vector<ICollider*>& HitCandidates() noexcept { return _hitCandidates; }
    // The first id from `candidate` on, wrapping after 65535 and skipping 0, for which `inUse` is false;
    // InvalidOperationError when every id is taken.
    template <class InUse>
    static std::uint16_t NextFreeID(std::uint16_t candidate, InUse inUse);

    void RegisterPawn(IPlayableEntity& pawn);
    void UnregisterPawn(IPlayableEntity& pawn);
    void RegisterProjectile(IProjectile& projectile);
    void UnregisterProjectile(IProjectile& projectile);
    void RegisterCollider(ICollider& collider);
    void UnregisterCollider(ICollider& collider);
    void RegisterFireHazard(FlameEntity& flame);
    void UnregisterFireHazard(FlameEntity& flame);
    void RegisterSession(SessionEntity& session) noexcept { Session = &session; }

    // ---- client projectile prediction, keyed by the shot sequence a pawn stamps on its shots ----
    void RegisterPredictedProjectile(IProjectile& predicted);
    void ReplacePredictedProjectile(IProjectile& server);
    void RemovePredictedProjectile(std::uint8_t shotSequence);
    void RemoveRealProjectile(std::uint8_t shotSequence);
    void FlushPredictedProjectiles();

    double RandomRange(double min, double max);
    void InvokeRoomCommand(const std::string& command) { OnExecuteCommand.Fire(command); }

    // ---- game mode lifecycle and players ----
    // Replaces the running mode. The record's template is validated before the old mode is removed:
    // InvalidOperationError "Failed to find game mode template <asset>", "Entity template <asset> is not a
    // game mode type" or "... does not implement ILogicalEntity" leave the match as it was.
    void SpawnGameMode(const data::GameMode& mode);
    void ApplyModeInfoToSession(SessionBuilder* builder, const data::GameMode& mode,
                                const DynamicSessionParameters* dynamicParameters);
    // Throws InvalidOperationError when the id belongs to another registered player.
    void RegisterPlayer(PlayerEntity& player);
    void UnregisterPlayer(PlayerEntity& player);
    void RemovePlayer(PlayerEntity& player);
    void RemoveBot(PlayerEntity& bot);
    void RemoveBots(std::int32_t count);
    // From the end of the bot list; a count of 0 or less removes every bot of the team.
    void RemoveBotsFromTeam(std::int32_t count, GameTeam team);
    // The team with fewer players of Team1 and Team2; a tie gives Team2.
    GameTeam AutoAssignTeam() const;
    // Server: a pawn from the template "Pawn" for `player`, placed at `spawnPosition` when given.
    IPlayableEntity& CreatePawn(PlayerEntity& player, std::optional<Vector2D> spawnPosition);
    void SpawnAllPawns();
    const PlayerSpawnAnchor* GetSpawnPoint(PlayerEntity& player);
    void EnableAITasks(PlayerEntity& bot);
    void ClearAllOwnables();
    void ClearOwnablesFor(PlayerEntity& owner);
    void HandleMsgPlayerIsReadySet(const vireo::IServerClient& sender, vireo::DataReader& reader);

    // ---- accessors ----
    vireo::GameEngine& Engine() noexcept { return *_engine; }
    const vireo::GameEngine& Engine() const noexcept { return *_engine; }
    zarvo::IZarvoLog& Logger() const noexcept { return _engine->Logger(); }
    vireo::GameContext Context() const noexcept { return _engine->ContextType(); }
    bool IsServer() const noexcept { return Context() == vireo::GameContext::Server; }
    double NetworkTime() const noexcept { return _engine->NetworkTime; }
    const data::IDataService& GameData() const noexcept { return *_data; }
    IGameMode* GameMode() const noexcept { return _mode; }
    // The mode as a T (a mode class or interface), or null: the per-tick way to ask the mode's kind.
    template <class T>
    T* GameModeAs() const {
        return _modeEntity != nullptr ? _modeEntity->As<T>() : nullptr;
    }
    void SetGameMode(IGameMode* mode) noexcept { _mode = mode; }
    IArena& GameArena() const noexcept { return *_arena; }
    // The arena as the loaded map's Arena, or null (the empty arena, another kind): cast once as it is set.
    Arena* LoadedArena() const noexcept { return _loadedArena; }
    // The match's position queries for bots and robots, made on first use.
    PositionQuerySystem& PositionQuerySys();
    std::shared_ptr<const data::Map> CurrentMap() const noexcept { return _currentMap; }
    IMatchRoom* Room() const noexcept { return _room; }
    IMatchClient* Client() const noexcept { return _client; }
    IInputController* InputDevice() const noexcept { return _inputController; }
    void SetInputDevice(IInputController* input) noexcept { _inputController = input; }
    const data::Playlist& Playlist() const noexcept { return _playlist; }
    std::span<const std::int32_t> PlayFilter() const noexcept { return _playFilter; }
    MatchRandom& RNG() noexcept { return *_rand; }
    MatchRandom& LocalRNG() noexcept { return *_localRand; }
    std::int32_t Seed() const noexcept { return _seed; }
    CheatSettings& Cheats() noexcept { return _cheatSettings; }
    IMatchRules& Rules() noexcept { return *_rules; }
    // The makers this core was built with; its pawns and perks make their combat pieces through them.
    const CombatFactories& Factories() const noexcept { return _factories; }
    // The room subsystem's routines; none restores the defaults, which do nothing.
    void SetRules(std::unique_ptr<IMatchRules> rules);
    IMapVote* VotingController() const noexcept { return _votingController.get(); }
    double OptOutFreezeTime() const noexcept { return _optOutFreezeTime; }
    TeamOptInStatus& OptInStatus(GameTeam team);
    std::vector<std::unique_ptr<IAirstrike>>& RunningAirstrikes() noexcept { return _runningAirstrikes; }

    // ---- events ----
    zarvo::Signal<GameState, GameState> OnGameStateChanged;
    // (predicted projectile, the server's twin was already seen)
    zarvo::Signal<IProjectile*, bool> OnPredictedProjectileCreated;
    zarvo::Signal<IProjectile*> OnPredictedProjectileDestroyed;
    // (predicted projectile, server projectile)
    zarvo::Signal<IProjectile*, IProjectile*> OnPredictedProjectileReplaced;
    zarvo::Signal<bool> OnClientInputDelayed;
    zarvo::Signal<std::string> OnExecuteCommand;
    // Server: after points were paid during gameplay (awards of human players; medals of everyone).
    zarvo::Signal<ScoreAward> OnScoreAwarded;

    // ---- plain state ----
    std::int32_t HumanPlayerCount = 0;
    SessionEntity* Session = nullptr;
    std::shared_ptr<const data::Stage> Stage;
    bool SkipMapVote = false;
    std::vector<std::shared_ptr<const data::BotData>> AvailableBots;
    std::vector<PlayerEntity*> Bots;
    float TimeScale = 1.0f;
    float DtUnscaled = 0.0f;
    bool IsReplayMode = false;
    bool ClientUploadDelayed = false;
    // Client: the name an unnamed player gets outside PvE modes (the client sets the localised word for
    // "you"; the term key until then).
    std::string UnnamedPlayerName = "general.you";

private:
    struct TrackedProjectile {
        IProjectile* Projectile = nullptr;
        vireo::GameEntityReference<vireo::GameEntity> Entity;
        IProjectile* Get() const;
    };

    SkyrendGameCore(std::shared_ptr<const data::IDataService> data,
                    std::shared_ptr<const ArenaCache> arenaCache);
    void LinkAndEnable(vireo::GameEntity& entity);
    std::uint16_t NextFreePlayerID(std::uint16_t candidate) const;
    void InitCreatedPlayer(PlayerEntity& player, const std::string& name, std::uint16_t id,
                           std::int32_t avatarID, std::int32_t jetpackID, std::int32_t userID,
                           GameTeam preferredTeam, const vireo::IServerClient* ownerClient);
    void GameStateChangedHandler(GameState previous, GameState next);
    void OpenMapVote();
    void TeamAdvantageChangedHandler(GameTeam advantage, GameTeam disadvantage);
    void SpawnSessionEntity(const RoomParameters& parameters);
    void StepTimeScale(float dt);
    void TickAirstrikes();
    void DestroyEntityOf(IProjectile& projectile);
    void RemoveOwnedEntities(PlayerEntity* owner);
    static std::int32_t NextProcessSeed();
    void RefreshLocalPlayer();  // under _playerMapMonitor

    static std::atomic<std::int32_t> _nextRandSeed;
    static std::mutex _debugDrawerLock;

    std::unique_ptr<IMapVote> _votingController;
    std::unique_ptr<PositionQuerySystem> _positionQuerySys;
    mutable std::mutex _playerMapMonitor;
    std::unordered_map<std::uint16_t, PlayerEntity*> _playerMap;
    std::unordered_map<std::uint8_t, TrackedProjectile> _localProjectiles;
    std::unordered_map<std::uint8_t, TrackedProjectile> _realProjectiles;
    std::vector<PlayerEntity*> _playerList;
    std::vector<IPlayableEntity*> _pawnList;
    std::vector<ICollider*> _dynamicColliders;
    std::vector<ICollider*> _hitCandidates;
    std::vector<FlameEntity*> _fireHazards;
    std::shared_ptr<const ArenaCache> _arenaCache;
    std::vector<std::unique_ptr<IAirstrike>> _runningAirstrikes;
    std::vector<IProjectile*> _projectiles;
    IGameMode* _mode = nullptr;
    vireo::GameEntity* _modeEntity = nullptr;  // the same object as _mode
    std::shared_ptr<IArena> _arena;            // never null: an empty arena until a map is loaded
    Arena* _loadedArena = nullptr;             // _arena as an Arena
    IInputController* _inputController = nullptr;
    IMatchRoom* _room = nullptr;
    IMatchClient* _client = nullptr;
    std::optional<std::uint16_t> _localPlayerID;
    // The player map's entry for _localPlayerID, kept in step with the map so LocalPlayer takes no lock.
    std::atomic<PlayerEntity*> _localPlayer = nullptr;
    std::uint16_t _nextPlayerID = 1;
    std::shared_ptr<const data::IDataService> _data;
    std::shared_ptr<const data::RoomConfig> _config;
    std::optional<DynamicSessionParameters> _dynamicSessionParameters;
    std::shared_ptr<const data::Map> _currentMap;
    std::vector<std::uint8_t> _lastSceneRawData;
    data::Playlist _playlist;
    std::vector<std::int32_t> _playFilter;
    std::int32_t _seed = 0;
    std::unique_ptr<MatchRandom> _rand;
    std::unique_ptr<MatchRandom> _ownedLocalRand;
    MatchRandom* _localRand = nullptr;
    std::unique_ptr<IMatchRules> _rules;
    CombatFactories _factories;
    CheatSettings _cheatSettings;
    float _serverTimestep = 1.0f / 30.0f;
    std::int32_t _serverTickrate = 30;
    std::unique_ptr<SkyrendCoreCommands> _commands;  // bound to _engine, so declared before it
    std::unique_ptr<vireo::GameEngine> _engine;
    double _optOutFreezeTime;
    float _tweenPreviousTimeScale = 1.0f;
    float _tweenTargetTimeScale = 1.0f;
    float _tweenTimeScaleTweenInDuration = 0.0f;
    float _tweenTimeScaleTweenOutDuration = 0.0f;
    float _tweenTimeScaleLerpFactor = 0.0f;
    float _tweenReverseDelay = 0.0f;
    std::unordered_map<GameTeam, TeamOptInStatus> _optInStatuses;
    std::vector<PlayerEntity*> _tempPlayerSortBuffer;
    SessionBuilder _sessionBuilder;
    bool _previousClientInputDelayed = false;
    // Client: the listener of message 21 (player damage), removed with the core.
    std::optional<std::uint32_t> _playerDamageListener;
};

template <class T>
T& SkyrendGameCore::Instantiate(const T* source) {
    if (source == nullptr) throw ArgumentNullError("source", "Tried to instantiate null entity");
    T& entity = _engine->Instantiate<T>(*source, false);
    LinkAndEnable(entity);
    return entity;
}

template <class T>
T& SkyrendGameCore::Instantiate(std::string_view templateName) {
    return Instantiate<T>(_engine->EntityTable().FindByName<T>(templateName));
}

template <class InUse>
std::uint16_t SkyrendGameCore::NextFreeID(std::uint16_t candidate, InUse inUse) {
    constexpr std::uint16_t First = 1;
    for (std::uint32_t tried = 0; tried < 65536u; ++tried) {
        if (candidate < First) candidate = First;
        if (!inUse(candidate)) return candidate;
        ++candidate;
    }
    throw InvalidOperationError("Every player id is in use");
}

template <class T>
void SkyrendGameCore::GetEntitiesOfType(std::vector<T*>& out) const {
    _engine->AppendOfKind<T>(out);
}

template <class T1, class T2>
void SkyrendGameCore::GetEntitiesOfType(std::vector<T1*>& out) const {
    _engine->AppendOfKind<T1, T2>(out);
}

template <class T>
T& SkyrendGameCore::CreatePlayer(const T* playerTemplate, const std::string& name, std::int32_t avatarID,
                                 std::int32_t jetpackID, std::int32_t userID, GameTeam preferredTeam,
                                 const vireo::IServerClient* ownerClient) {
    T& player = Instantiate<T>(playerTemplate);
    const std::uint16_t id = NextFreePlayerID(_nextPlayerID);
    InitCreatedPlayer(player, name, id, avatarID, jetpackID, userID, preferredTeam, ownerClient);
    return player;
}

}  // namespace skyrend::game
