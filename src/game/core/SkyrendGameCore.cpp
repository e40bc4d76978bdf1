/*
 * Runs one match, as the authority in a room or as the copy on a client. On the server, Init
 * spawns the session, SpawnGameMode installs a mode, and the mode's state changes then drive the
 * rest through GameStateChangedHandler: map votes, the swap of map and mode, and slow motion. Tick
 * advances the engine by scaled time. Players, pawns, projectiles and colliders are kept in lists
 * of plain pointers, so an entity must be unregistered before it goes away. The player id map and
 * the local player id are guarded by _playerMapMonitor; the player list is not.
 */
#include "game/core/SkyrendGameCore.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "foundation/util/ParseUtility.h"
#include "game/ai/PositionQuerySystem.h"
#include "game/arena/Arena.h"
#include "game/core/CoreMessages.h"
#include "game/core/GameModeType.h"
#include "game/core/HitQueries.h"
#include "game/core/IAirstrike.h"
#include "game/core/IMatchClient.h"
#include "game/core/IMatchRoom.h"
#include "game/core/KillScoring.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendCoreCommands.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/IPawn.h"
#include "game/entities/IPlayableEntity.h"
#include "game/entities/IProjectile.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {

// Shared by the cores of the process. The value -1 marks a counter that has not yet been started
// from the clock.
std::atomic<std::int32_t> SkyrendGameCore::_nextRandSeed{-1};
std::mutex SkyrendGameCore::_debugDrawerLock;

namespace {

constexpr const char* ServerOnlyText = "ApplySessionEntityValues can only be executed on the server";
// The shots the projectile list has room for from the start: a match registers them allocating nothing.
constexpr std::size_t ReservedProjectiles = 256;
// The constructor creates a status for these teams and Tick walks the same array, so its lookups
// find an existing entry. A team outside the array, such as None, makes OptInStatus throw.
constexpr std::array<GameTeam, 4> OptInTeams{GameTeam::Team1, GameTeam::Team2, GameTeam::Team3,
                                             GameTeam::Team4};

// The current arena before a map is loaded: no geometry.
class EmptyArena final : public IArena {
public:
    void PrepareArena() override {}
    // CreatePawn reads the bounds to choose a facing, so an arena has to answer even before a map
    // is loaded.
    AABB2D Bounds() const override { return {}; }
};

// Takes out the first match and keeps the order of the rest. An item that is not in the list
// changes nothing, so a repeated unregister has no effect.
template <class T>
void EraseFirst(std::vector<T*>& list, T* item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

}  // namespace

// ---- construction ----

std::int32_t SkyrendGameCore::NextProcessSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The remainder keeps just the position within the current second, 0 to 999, which fits the
    // 32-bit counter.
    const auto millisecond =
        static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
    std::int32_t unset = -1;
    // Succeeds only while the counter still holds -1. If two threads arrive together, one clock
    // value wins and the other thread goes on with it.
    _nextRandSeed.compare_exchange_strong(unset, millisecond);
    // fetch_add returns the value before the addition, hence the extra 1. If the counter was
    // started at 417, the first core gets 418 and the next one 419, so cores created in the same
    // millisecond still differ.
    return _nextRandSeed.fetch_add(1) + 1;
}

// The common part of the two public constructors; it leaves the engine and the client or room to
// them. The freeze time starts at the largest double so that neither the check in Tick nor the one
// in UnregisterPlayer can pass before a game over sets a real time.
SkyrendGameCore::SkyrendGameCore(std::shared_ptr<const data::IDataService> data,
                                 std::shared_ptr<const ArenaCache> arenaCache)
    : _arenaCache(std::move(arenaCache)),
      _arena(std::make_shared<EmptyArena>()),
      _data(std::move(data)),
      _rules(std::make_unique<IMatchRules>()),
      _optOutFreezeTime(std::numeric_limits<double>::max()) {
    for (GameTeam team : OptInTeams) _optInStatuses.emplace(team, TeamOptInStatus{});
    _projectiles.reserve(ReservedProjectiles);
    // With an empty cache in place of null, LoadMap reports an unknown map by its usual exception
    // and needs no null test.
    if (!_arenaCache) _arenaCache = std::make_shared<const ArenaCache>();
    if (!_data) throw ArgumentNullError("data", "The simulation needs the static game data");
    _seed = NextProcessSeed();
    _rand = std::make_unique<MatchRandom>(_seed);
    // Both generators are the same object until Init receives a seed of its own.
    _localRand = _rand.get();
}

SkyrendGameCore::SkyrendGameCore(std::shared_ptr<const data::IDataService> data,
                                 std::shared_ptr<const ArenaCache> arenaCache, IMatchClient* clientContext,
                                 IInputController* inputController, zarvo::IZarvoLog& logger,
                                 vireo::IDebugDrawer* debugDrawer, vireo::EntityTable& entityTable,
                                 CombatFactories factories)
    : SkyrendGameCore(std::move(data), std::move(arenaCache)) {
    // The delegated constructor has finished by now, so a throw here runs the destructor, which
    // tests _client and _mode before using them.
    if (clientContext == nullptr) throw ArgumentNullError("clientContext", "Value cannot be null.");
    _client = clientContext;
    _factories = std::move(factories);
    _engine =
        std::make_unique<vireo::GameEngine>(logger, debugDrawer, vireo::GameContext::Client, entityTable);
    // Commands can be bound only once the engine exists. The object stays a member because the
    // bound methods run on it.
    _commands = std::make_unique<SkyrendCoreCommands>(*this);
    _engine->BindCommands(*_commands);
    _inputController = inputController;
    // The returned handle is kept because the handler captures this core; the destructor uses it
    // to take the listener off the client.
    _playerDamageListener = _client->AddMessageListener(
        MessageId(SkyrendNetworkMessages::MsgPlayerDamage),
        [this](vireo::DataReader& reader) { HitQueries(*this).HandleMsgPlayerDamage(reader); });
}

SkyrendGameCore::SkyrendGameCore(std::shared_ptr<const data::IDataService> data,
                                 std::shared_ptr<const ArenaCache> arenaCache, IMatchRoom* room,
                                 zarvo::IZarvoLog& logger, vireo::IDebugDrawer* debugDrawer,
                                 vireo::EntityTable& entityTable, CombatFactories factories)
    : SkyrendGameCore(std::move(data), std::move(arenaCache)) {
    if (room == nullptr) throw ArgumentNullError("room", "Value cannot be null.");
    _room = room;
    _factories = std::move(factories);
    _engine =
        std::make_unique<vireo::GameEngine>(logger, debugDrawer, vireo::GameContext::Server, entityTable);
    _commands = std::make_unique<SkyrendCoreCommands>(*this);
    _engine->BindCommands(*_commands);
    using M = SkyrendNetworkMessages;
    // The handlers read _rules when a message arrives, so rules set later through SetRules also
    // apply to listeners registered here.
    room->AddMessageListener(MessageId(M::MsgRequestMapVoteCandidates),
                             [this](const vireo::IServerClient& sender, vireo::DataReader& reader) {
                                 _rules->HandleRequestMapVoteCandidates(*this, sender, reader);
                             });
    room->AddMessageListener(MessageId(M::MsgMapVote),
                             [this](const vireo::IServerClient& sender, vireo::DataReader& reader) {
                                 _rules->HandleMapVote(*this, sender, reader);
                             });
    room->AddMessageListener(MessageId(M::MsgPlayerIsReadySet),
                             [this](const vireo::IServerClient& sender, vireo::DataReader& reader) {
                                 HandleMsgPlayerIsReadySet(sender, reader);
                             });
    room->AddMessageListener(MessageId(M::MsgOptIn),
                             [this](const vireo::IServerClient& sender, vireo::DataReader& reader) {
                                 _rules->HandleOptIn(*this, sender, reader);
                             });
    room->AddMessageListener(MessageId(M::MsgPlayerInput),
                             [this](const vireo::IServerClient& sender, vireo::DataReader& reader) {
                                 HitQueries(*this).HandleMsgPlayerInput(sender, reader);
                             });
}

PositionQuerySystem& SkyrendGameCore::PositionQuerySys() {
    // Built on first use, so a match that never asks for position queries does not pay for the
    // system.
    if (!_positionQuerySys) _positionQuerySys = std::make_unique<PositionQuerySystem>(*this, Logger());
    return *_positionQuerySys;
}

SkyrendGameCore::~SkyrendGameCore() {
    if (_client != nullptr && _playerDamageListener) {
        _client->RemoveMessageListener(MessageId(SkyrendNetworkMessages::MsgPlayerDamage),
                                       *_playerDamageListener);
    }
    // The mode lives in the engine that is reset below. Its events are disconnected first, so a
    // change raised during that teardown does not call back into a core being destroyed.
    if (_mode != nullptr) {
        _mode->GameStateChanged().UnRegister(this, &SkyrendGameCore::GameStateChangedHandler);
        _mode->TeamAdvantageChanged().UnRegister(this, &SkyrendGameCore::TeamAdvantageChangedHandler);
    }
    // Entities go back to their pools first; their reset may still look at the core's registries.
    _engine.reset();
}

void SkyrendGameCore::SetRules(std::unique_ptr<IMatchRules> rules) {
    // Null brings back the default rules, which is why the rest of the code calls _rules without a
    // null test.
    _rules = rules ? std::move(rules) : std::make_unique<IMatchRules>();
}

TeamOptInStatus& SkyrendGameCore::OptInStatus(GameTeam team) {
    const auto found = _optInStatuses.find(team);
    if (found == _optInStatuses.end()) throw KeyNotFoundError("No opt-in status for that team");
    return found->second;
}

// ---- set-up and arena ----

void SkyrendGameCore::SetTickrate(std::int32_t rate) {
    // Rejects zero and negative rates before the division below. A rate of 50 gives a step of 0.02
    // seconds.
    if (rate < 1) throw ArgumentOutOfRangeError("value");
    _serverTickrate = rate;
    _serverTimestep = 1.0f / static_cast<float>(rate);
}

void SkyrendGameCore::Init(std::shared_ptr<const data::IDataService> data, const RoomParameters& parameters,
                           const data::Playlist& playlist, std::vector<std::int32_t> playFilter,
                           std::optional<DynamicSessionParameters> dynamicParameters) {
    if (!IsServer()) {
        Logger().LogError(ServerOnlyText);
        return;
    }
    // A null service keeps the one given at construction.
    if (data) _data = std::move(data);
    _playlist = playlist;
    _playFilter = std::move(playFilter);
    // The vote is skipped only when the playlist is the stage playlist and the filter names
    // something to play. GameStateChangedHandler later takes the first filter entry.
    SkipMapVote = !_playFilter.empty() && _playlist.ID == StagePlaylistID;
    _config = _data->GetRoomConfig(_playlist.ConfigID);
    // A missing configuration is logged but does not stop the set-up: the session still spawns,
    // with its movement and resource values at their defaults.
    if (!_config) Logger().LogError("Could not find room configuration {0}", _playlist.ConfigID);
    _dynamicSessionParameters = std::move(dynamicParameters);
    if (_dynamicSessionParameters && _dynamicSessionParameters->HasSeed) {
        // A given seed makes the draws from _localRand repeatable. _rand keeps its process seed,
        // so draws from that generator, such as bot respawn delays, do not follow the override.
        _ownedLocalRand = std::make_unique<MatchRandom>(_dynamicSessionParameters->Seed);
        _localRand = _ownedLocalRand.get();
    } else {
        // Also needed when Init runs again without a seed, since the pointer may still refer to
        // the generator of the earlier run.
        _localRand = _rand.get();
    }
    SpawnSessionEntity(parameters);
}

void SkyrendGameCore::SpawnSessionEntity(const RoomParameters& parameters) {
    const auto* sessionTemplate = _engine->EntityTable().FindByName<SessionEntity>(SessionEntityName);
    if (sessionTemplate == nullptr) {
        Logger().LogError("Could not find SessionEntity");
        return;
    }
    SessionEntity& session = Instantiate<SessionEntity>(sessionTemplate);
    // The builder is kept as a member because LoadMap and SpawnGameMode write to this same session
    // later on.
    _sessionBuilder = SessionBuilder(&session);
    _sessionBuilder.ApplyServerParameters(parameters);
    if (_config) _sessionBuilder.ApplyRoomConfig(*_config);
    _sessionBuilder.ApplyPlaylist(_playlist);
    // The session is filled and published before the network spawn, so the state sent for it can
    // already hold these settings. The per-match overrides are not part of it yet; they come with
    // the game mode.
    Session = &session;
    Spawn(session);
}

void SkyrendGameCore::LoadMap(std::int32_t mapID) {
    // The lookup comes before the first change, so an unknown id or an empty cache entry throws
    // while the current map and arena are still in place.
    const auto found = _arenaCache->find(mapID);
    if (found == _arenaCache->end() || !found->second) {
        throw KeyNotFoundError("Could not find map ID: " + std::to_string(mapID));
    }
    _currentMap = _data->GetMap(mapID);
    _arena = found->second;
    // Points into the object owned by _arena, and is null when the cached arena is not of the
    // concrete Arena type.
    _loadedArena = dynamic_cast<Arena*>(_arena.get());
    _arena->PrepareArena();
    if (IsServer() && _currentMap) _sessionBuilder.ApplyMapInfo(*_currentMap);
    // Pawns that live through the map change have to pick up the collision of the new arena.
    for (PlayerEntity* player : _playerList) {
        if (IPawn* pawn = player->ControlledPawn()) pawn->RefreshStaticCollision();
    }
}

void SkyrendGameCore::LoadStage(std::int32_t stageID) {
    std::shared_ptr<const data::Stage> stage = _data->GetStage(stageID);
    if (!stage) throw KeyNotFoundError("Could not find stage ID: " + std::to_string(stageID));
    LoadStage(std::move(stage));
}

void SkyrendGameCore::LoadStage(std::shared_ptr<const data::Stage> stage) {
    if (!stage) throw ArgumentNullError("stage", "Value cannot be null.");
    // Read before the move, after which the local pointer is empty.
    const std::int32_t mapID = stage->MapID;
    Stage = std::move(stage);
    LoadMap(mapID);
}

void SkyrendGameCore::LoadSceneFromRaw(std::span<const std::uint8_t> data) {
    // The new arena is loaded and prepared on its own before a member is touched, so data that
    // makes the loader throw leaves the current arena in use.
    auto arena = std::make_shared<Arena>(Logger());
    arena->LoadSceneInfo(data);
    arena->PrepareArena();
    _lastSceneRawData.assign(data.begin(), data.end());
    // The plain pointer must be taken before the next line moves the shared one away.
    _loadedArena = arena.get();
    _arena = std::move(arena);
}

void SkyrendGameCore::ReloadScene() {
    if (_lastSceneRawData.empty()) return;
    // The copy is needed because LoadSceneFromRaw assigns to _lastSceneRawData from the bytes it
    // is given, and a vector must not be assigned from a range of its own elements.
    const std::vector<std::uint8_t> kept = _lastSceneRawData;
    LoadSceneFromRaw(kept);
}

// ---- stepping and time ----

void SkyrendGameCore::Tick(float dt) {
    const double now = _engine->NetworkTime;
    if (IsServer()) {
        if (_mode != nullptr && _mode->State() == GameState::MapVote) _rules->MapVoteTimerCheck(*this);
        for (GameTeam team : OptInTeams) {
            const TeamOptInStatus& status = _optInStatuses[team];
            // A countdown ends in the first tick whose time has reached CompletionTime. Time is
            // read before the engine steps, so this judges the moment the last tick arrived at.
            if (status.State == OptInCompletionState::CountingDown && status.CompletionTime <= now) {
                _rules->CompleteTeamOptIn(*this, team);
            }
        }
        // The window is the unscaled step wide while time advances by the scaled step.
        if (_optOutFreezeTime >= now - dt && _optOutFreezeTime < now)
            _rules->OptOutAlreadyDisconnectedPlayers(*this);
    } else if (ClientUploadDelayed != _previousClientInputDelayed) {
        // Remembering the last value makes the event fire on a change instead of in each tick.
        _previousClientInputDelayed = ClientUploadDelayed;
        OnClientInputDelayed.Fire(ClientUploadDelayed);
    }

    // The mutex is static, so cores ticking on different threads take turns from here on, and
    // DrawDebugOverlay waits for them too. The time scale is stepped first because the engine step
    // uses it.
    const std::lock_guard lock(_debugDrawerLock);
    // Tweens take the unscaled step, so a one-second tween lasts one second of tick time even
    // while the match itself runs slowly.
    StepTimeScale(dt);
    DtUnscaled = dt;
    _engine->Tick(TimeScale * dt);
    TickAirstrikes();
}

// Blends the scale from its previous value to the target while the factor falls from 1 to 0. Going
// from 1.0 to 0.2 over 0.5 seconds, a step of 0.25 brings the factor to 0.5 and the scale to 0.2 +
// 0.8 * 0.5 = 0.6. If a hold was given, its delay runs from the start of the tween, so it includes
// the time spent blending in.
void SkyrendGameCore::StepTimeScale(float dt) {
    if (_tweenReverseDelay > 0.0f) {
        _tweenReverseDelay -= dt;
        if (_tweenReverseDelay <= 0.0f) {
            // When the hold runs out, the way back to normal speed starts from the scale reached
            // so far, so there is no jump even if the first tween had not finished.
            _tweenPreviousTimeScale = TimeScale;
            _tweenTargetTimeScale = 1.0f;
            _tweenTimeScaleLerpFactor = 1.0f;
            _tweenReverseDelay = 0.0f;
        }
    }
    if (_tweenTimeScaleLerpFactor > 0.0f) {
        const float duration =
            _tweenReverseDelay > 0.0f ? _tweenTimeScaleTweenInDuration : _tweenTimeScaleTweenOutDuration;
        // A duration of zero sets the factor straight to 0, which lands on the target and avoids a
        // division by zero.
        _tweenTimeScaleLerpFactor = duration > 0.0f ? _tweenTimeScaleLerpFactor - dt / duration : 0.0f;
        if (_tweenTimeScaleLerpFactor < 0.0f) _tweenTimeScaleLerpFactor = 0.0f;
        TimeScale = _tweenTargetTimeScale +
                    (_tweenPreviousTimeScale - _tweenTargetTimeScale) * _tweenTimeScaleLerpFactor;
    }
}

void SkyrendGameCore::TickAirstrikes() {
    // Going backwards means that erasing an entry does not move one that is still to be visited.
    for (std::size_t i = _runningAirstrikes.size(); i-- > 0;) {
        if (_runningAirstrikes[i]->Tick()) continue;
        // Moved out before the erase, so the airstrike is still alive for the rules call while the
        // list no longer holds it.
        std::unique_ptr<IAirstrike> finished = std::move(_runningAirstrikes[i]);
        _runningAirstrikes.erase(_runningAirstrikes.begin() + static_cast<std::ptrdiff_t>(i));
        _rules->ProcessAirstrikeEnd(*this, *finished);
    }
}

void SkyrendGameCore::ChangeTimeScale(float target, float inDuration, float outDuration, float holdDuration) {
    // With neither duration above zero there is nothing to blend: the else branch sets the scale
    // at once and cancels a running tween and its return.
    if (inDuration > 0.0f || outDuration > 0.0f) {
        _tweenTargetTimeScale = target;
        _tweenTimeScaleTweenInDuration = inDuration;
        _tweenTimeScaleTweenOutDuration = outDuration;
        // Starting from the current scale lets a new tween take over from an unfinished one
        // without a jump.
        _tweenPreviousTimeScale = TimeScale;
        _tweenTimeScaleLerpFactor = 1.0f;
        if (holdDuration > 0.0f) _tweenReverseDelay = holdDuration;
    } else {
        _tweenTimeScaleLerpFactor = 0.0f;
        _tweenReverseDelay = 0.0f;
        TimeScale = target;
    }
    if (IsServer()) {
        vireo::Pooled<vireo::DataWriter> writer =
            _room->BeginMessage(MessageId(SkyrendNetworkMessages::MsgTimeScaleChanged));
        // The message holds the target and the durations, not the resulting scale, so one message
        // describes the whole change.
        CoreMessages::WriteTimeScaleChanged(*writer, target, inDuration, outDuration, holdDuration);
        _room->EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
    }
}

void SkyrendGameCore::DrawDebugOverlay() {
    const std::lock_guard lock(_debugDrawerLock);
    _engine->DrawDebugOverlay();
}

// ---- entities ----

void SkyrendGameCore::LinkAndEnable(vireo::GameEntity& entity) {
    // The link to the core comes before enabling, because start hooks such as the one in
    // SessionEntity look the core up to register themselves.
    if (auto* logical = entity.As<ILogicalEntity>()) logical->InitEntity(*this);
    entity.SetEnabled(true);
}

vireo::GameEntity& SkyrendGameCore::Register(vireo::Pooled<vireo::INetworkedEntity> entity) {
    if (!entity) throw ArgumentNullError("entity", "Tried to register null entity");
    vireo::GameEntity& registered = _engine->Register(std::move(entity), false);
    LinkAndEnable(registered);
    return registered;
}

void SkyrendGameCore::Spawn(vireo::GameEntity& entity) {
    // Network spawning goes through the room, which a client core does not have.
    if (!IsServer()) throw InvalidOperationError("Cannot network spawn entities on client");
    _room->Spawn(entity);
}

void SkyrendGameCore::Despawn(vireo::GameEntity& entity) {
    if (!IsServer()) throw InvalidOperationError("Cannot network despawn entities on client");
    _room->Despawn(entity);
}

std::uint16_t SkyrendGameCore::NextFreePlayerID(std::uint16_t candidate) const {
    // The lock is held for the whole search, so the map cannot change between two tests.
    const std::lock_guard lock(_playerMapMonitor);
    return NextFreeID(candidate, [this](std::uint16_t id) { return _playerMap.contains(id); });
}

void SkyrendGameCore::InitCreatedPlayer(PlayerEntity& player, const std::string& name, std::uint16_t id,
                                        std::int32_t avatarID, std::int32_t jetpackID, std::int32_t userID,
                                        GameTeam preferredTeam, const vireo::IServerClient* ownerClient) {
    _nextPlayerID = static_cast<std::uint16_t>(id + 1);  // wraps after 65535; 0 is skipped below
    player.InitPlayer(name, id, avatarID, jetpackID, userID, preferredTeam, ownerClient);
    // Searched again after InitPlayer, when the new player may already be in the map, so the
    // stored id was free at this point.
    _nextPlayerID = NextFreePlayerID(_nextPlayerID);
}

// ---- registries and lookups ----

PlayerEntity* SkyrendGameCore::FindPlayerByID(std::uint16_t id) const {
    const std::lock_guard lock(_playerMapMonitor);
    const auto found = _playerMap.find(id);
    return found != _playerMap.end() ? found->second : nullptr;
}

PlayerEntity* SkyrendGameCore::FindPlayerByUserID(std::int32_t userID) const {
    for (PlayerEntity* player : _playerList) {
        if (player->UserID == userID) return player;
    }
    return nullptr;
}

PlayerEntity* SkyrendGameCore::FindPlayerByClient(const vireo::IServerClient& client) const {
    if (_room == nullptr) return nullptr;
    const std::uint32_t clientID = _room->ClientID(client);
    for (PlayerEntity* player : _playerList) {
        // The user id is compared as an unsigned number: a UserID of -1 would count as 4294967295
        // and can match only a client with that id.
        if (static_cast<std::uint32_t>(player->UserID) == clientID) return player;
    }
    return nullptr;
}

PlayerEntity* SkyrendGameCore::LocalPlayer() const {
    // Read without the lock, because the pointer is atomic and is refreshed whenever the id or the
    // map changes. The relaxed order covers the pointer alone and says nothing about the player's
    // own fields.
    return _localPlayer.load(std::memory_order_relaxed);
}

void SkyrendGameCore::SetLocalPlayer(std::uint16_t id) {
    const std::lock_guard lock(_playerMapMonitor);
    _localPlayerID = id;
    RefreshLocalPlayer();
}

void SkyrendGameCore::ClearLocalPlayer() {
    const std::lock_guard lock(_playerMapMonitor);
    _localPlayerID.reset();
    RefreshLocalPlayer();
}

// The caller must hold _playerMapMonitor. The local id may be set before its player exists: the
// pointer then stays null until RegisterPlayer adds that id and calls this again.
void SkyrendGameCore::RefreshLocalPlayer() {
    const auto found = _localPlayerID ? _playerMap.find(*_localPlayerID) : _playerMap.end();
    _localPlayer.store(found != _playerMap.end() ? found->second : nullptr, std::memory_order_relaxed);
}

// Returns a buffer that the next call overwrites, so a caller must not keep the reference across
// calls. Team None selects the whole list, and the stable sort leaves players that compare equal
// in the order in which they registered.
const std::vector<PlayerEntity*>& SkyrendGameCore::GetSortedPlayers(PlayerComparison less, GameTeam team) {
    _tempPlayerSortBuffer.clear();
    for (PlayerEntity* player : _playerList) {
        if (team == GameTeam::None || player->Team == team) _tempPlayerSortBuffer.push_back(player);
    }
    std::stable_sort(_tempPlayerSortBuffer.begin(), _tempPlayerSortBuffer.end(),
                     [less](const PlayerEntity* a, const PlayerEntity* b) { return less(*a, *b); });
    return _tempPlayerSortBuffer;
}

void SkyrendGameCore::RegisterPawn(IPlayableEntity& pawn) {
    _pawnList.push_back(&pawn);
}
void SkyrendGameCore::UnregisterPawn(IPlayableEntity& pawn) {
    EraseFirst(_pawnList, &pawn);
}
void SkyrendGameCore::RegisterProjectile(IProjectile& projectile) {
    _projectiles.push_back(&projectile);
}
void SkyrendGameCore::UnregisterProjectile(IProjectile& projectile) {
    EraseFirst(_projectiles, &projectile);
}
void SkyrendGameCore::RegisterCollider(ICollider& collider) {
    _dynamicColliders.push_back(&collider);
    // A hit query's candidates are some of the colliders: room for all of them is made here, as colliders
    // come, not in a query.
    _hitCandidates.reserve(_dynamicColliders.capacity());
}
void SkyrendGameCore::UnregisterCollider(ICollider& collider) {
    EraseFirst(_dynamicColliders, &collider);
}
void SkyrendGameCore::RegisterFireHazard(FlameEntity& flame) {
    _fireHazards.push_back(&flame);
}
void SkyrendGameCore::UnregisterFireHazard(FlameEntity& flame) {
    EraseFirst(_fireHazards, &flame);
}

// ---- client projectile prediction ----

IProjectile* SkyrendGameCore::TrackedProjectile::Get() const {
    // The entity reference guards the plain pointer: once it no longer resolves, the result is
    // null and the stale projectile pointer is not handed out.
    return Entity.Get() != nullptr ? Projectile : nullptr;
}

namespace {

vireo::GameEntityReference<vireo::GameEntity> EntityReferenceOf(IProjectile& projectile) {
    // Casts across from the interface to the entity class. A projectile that is no entity gives an
    // empty reference, and Get then treats it as gone.
    return vireo::GameEntityReference<vireo::GameEntity>(dynamic_cast<vireo::GameEntity*>(&projectile));
}

}  // namespace

void SkyrendGameCore::DestroyEntityOf(IProjectile& projectile) {
    if (auto* entity = dynamic_cast<vireo::GameEntity*>(&projectile)) entity->Destroy();
}

// Matches a local guess with the server's shot through an 8-bit sequence number. If the server's
// projectile came first, the guess is redundant: listeners still hear of it, with the flag set,
// before it is destroyed. Otherwise it is stored until the server's shot or a removal arrives.
void SkyrendGameCore::RegisterPredictedProjectile(IProjectile& predicted) {
    const std::uint8_t sequence = predicted.ShotSequence();
    const bool serverSeen = _realProjectiles.contains(sequence);
    OnPredictedProjectileCreated.Fire(&predicted, serverSeen);
    if (serverSeen) {
        DestroyEntityOf(predicted);
    } else {
        _localProjectiles[sequence] = TrackedProjectile{&predicted, EntityReferenceOf(predicted)};
    }
}

void SkyrendGameCore::ReplacePredictedProjectile(IProjectile& server) {
    const std::uint8_t sequence = server.ShotSequence();
    // Recorded even when no prediction is waiting, so that a prediction registered later under
    // this number is recognised as already answered.
    _realProjectiles[sequence] = TrackedProjectile{&server, EntityReferenceOf(server)};
    const auto found = _localProjectiles.find(sequence);
    if (found == _localProjectiles.end()) return;
    IProjectile* predicted = found->second.Get();
    // The entry is erased before the copy, the event and the destruction, so code run by them
    // finds no tracked prediction under this number.
    _localProjectiles.erase(found);
    if (predicted == nullptr) return;
    // The predicted projectile must still exist here and for the event after it, so its
    // destruction comes last.
    server.CopyPredictedProjectile(*predicted);
    OnPredictedProjectileReplaced.Fire(predicted, &server);
    DestroyEntityOf(*predicted);
}

void SkyrendGameCore::RemovePredictedProjectile(std::uint8_t shotSequence) {
    const auto found = _localProjectiles.find(shotSequence);
    if (found == _localProjectiles.end()) return;
    IProjectile* predicted = found->second.Get();
    _localProjectiles.erase(found);
    if (predicted == nullptr) return;
    OnPredictedProjectileDestroyed.Fire(predicted);
    DestroyEntityOf(*predicted);
}

void SkyrendGameCore::RemoveRealProjectile(std::uint8_t shotSequence) {
    // Sequence numbers repeat after 256 values. An entry left behind would make a new shot with
    // the same number look as if the server had already answered it.
    _realProjectiles.erase(shotSequence);
}

void SkyrendGameCore::FlushPredictedProjectiles() {
    // Drops the tracking alone; the projectiles themselves are not destroyed.
    _localProjectiles.clear();
    _realProjectiles.clear();
}

double SkyrendGameCore::RandomRange(double min, double max) {
    // A draw of 0.25 between 10 and 20 gives 12.5. It uses the match generator, so a call here
    // shifts the later draws of that generator.
    return min + (max - min) * _rand->NextDouble();
}

// ---- game mode lifecycle ----

void SkyrendGameCore::SpawnGameMode(const data::GameMode& info) {
    // The template is checked before anything changes, so a bad record never leaves the match without a mode.
    const vireo::INetworkedEntity* modeTemplate = _engine->EntityTable().FindByName(info.Asset);
    if (modeTemplate == nullptr)
        throw InvalidOperationError("Failed to find game mode template " + info.Asset);
    if (dynamic_cast<const IGameMode*>(modeTemplate) == nullptr) {
        throw InvalidOperationError("Entity template " + info.Asset + " is not a game mode type");
    }
    if (dynamic_cast<const ILogicalEntity*>(modeTemplate) == nullptr ||
        dynamic_cast<const vireo::GameEntity*>(modeTemplate) == nullptr) {
        throw InvalidOperationError("Entity template " + info.Asset + " does not implement ILogicalEntity");
    }

    const bool hadMode = _mode != nullptr;
    if (hadMode) {
        _mode->GameStateChanged().UnRegister(this, &SkyrendGameCore::GameStateChangedHandler);
        _mode->TeamAdvantageChanged().UnRegister(this, &SkyrendGameCore::TeamAdvantageChangedHandler);
        auto* oldEntity = _modeEntity;
        // Both pointers are cleared before the old entity is despawned and destroyed, so code that
        // runs during its removal finds no mode instead of one that is going away.
        _mode = nullptr;
        _modeEntity = nullptr;
        if (oldEntity != nullptr) {
            if (IsServer()) Despawn(*oldEntity);
            oldEntity->Destroy();
        }
    }
    // The session is rewritten before the new mode exists, so the mode starts with its own limits
    // and not those of the mode before it.
    ApplyModeInfoToSession(&_sessionBuilder, info,
                           _dynamicSessionParameters ? &*_dynamicSessionParameters : nullptr);

    auto& entity = _engine->Instantiate<vireo::GameEntity>(*modeTemplate, false);
    // Set before the entity is enabled, so start hooks that ask the core for its mode get the new
    // one.
    _mode = dynamic_cast<IGameMode*>(&entity);
    _modeEntity = _mode != nullptr ? &entity : nullptr;
    LinkAndEnable(entity);
    if (IsServer()) Spawn(entity);

    // The first state begins before the handlers listen (a Skirmish start must not trigger the play-filter
    // swap again); the first MapVote of a match still needs its vote, which the handler would have made.
    if (Session != nullptr && Session->IsCustom) {
        _mode->BeginSkirmish();
    } else if (hadMode) {
        // Having replaced a mode means the choice has already been made, so the new one goes
        // straight to its start without another vote.
        _mode->BeginStarting();
    } else {
        _mode->BeginMapVote();
        OpenMapVote();
    }
    _mode->GameStateChanged().Register(this, &SkyrendGameCore::GameStateChangedHandler);
    _mode->TeamAdvantageChanged().Register(this, &SkyrendGameCore::TeamAdvantageChangedHandler);

    if (IsServer()) {
        const enum MutatorType mutator = Session != nullptr ? Session->MutatorType : MutatorType::None;
        // RegisterPlayer announces a player just to the mode of that moment. Players who are
        // already here have to be handed to the new mode, and get loadouts for the current
        // mutator.
        for (PlayerEntity* player : _playerList) {
            _mode->OnPlayerAdded(*player);
            MutatorTypeExtensions::InitLoadouts(mutator, *player, *_data, *_rand);
        }
    }
}

void SkyrendGameCore::ApplyModeInfoToSession(SessionBuilder* builder, const data::GameMode& mode,
                                             const DynamicSessionParameters* dynamicParameters) {
    if (builder == nullptr) {
        Logger().LogError("Session builder is null!");
        return;
    }
    if (!IsServer()) {
        Logger().LogError(ServerOnlyText);
        return;
    }
    // The order matters. The configuration and the mode record first reset what an earlier mode's
    // overrides may have changed, and the overrides at the end then have the last word.
    if (_config) builder->ApplyRoomConfig(*_config);
    builder->ApplyModeInfo(mode);
    builder->ApplyPlaylist(_playlist);
    if (dynamicParameters != nullptr) builder->ApplyDynamicParameters(*dynamicParameters);
}

void SkyrendGameCore::OpenMapVote() {
    // The rules may return no vote. In that case, and after a failure below, _votingController is
    // empty and leaving the MapVote state changes neither map nor mode.
    _votingController = _rules->CreateMapVote(*this);
    if (!_votingController) return;
    try {
        _votingController->CreateVoteChoices(Logger());
    } catch (const std::exception& e) {
        Logger().LogException("Failed to create map vote choices: {0}\n{1}", e.what(), "");
        _votingController.reset();
    }
}

void SkyrendGameCore::GameStateChangedHandler(GameState previous, GameState next) {
    // Listeners are told before the core acts, so while they run the old map and mode are still in
    // place.
    OnGameStateChanged.Fire(previous, next);
    const bool custom = Session != nullptr && Session->IsCustom;
    if (next == GameState::GameOver) {
        // Starts the clock for the opt-out check in Tick and for players who leave later. A custom
        // match never sets it.
        if (!custom) _optOutFreezeTime = _engine->NetworkTime + OptOutFreezeDuration;
    } else if (next == GameState::MapVote) {
        OpenMapVote();
    } else if (previous == GameState::MapVote) {
        // The vote is evaluated on the way out of MapVote, whatever the next state is, except
        // GameOver or a new MapVote, which are handled above.
        if (_votingController) {
            const IMapVote::Choice choice = _votingController->SelectWinningVote();
            Logger().Log("Selected Mode: {0} Map: {1} Mutator: {2}", choice.ModeID, choice.MapID,
                         choice.MutatorID);
            // The record is looked up before the old mode is torn down, so an unknown mode id
            // throws while the current mode is untouched.
            const std::shared_ptr<const data::GameMode> mode = _data->GetGameMode(choice.ModeID);
            if (!mode)
                throw KeyNotFoundError("Could not find game mode ID: " + std::to_string(choice.ModeID));
            if (_mode != nullptr) _mode->Teardown();
            // The map is loaded before its mode is spawned, so the new mode starts in the arena it
            // is played in.
            LoadMap(choice.MapID);
            SpawnGameMode(*mode);
        }
    } else if (next == GameState::Skirmish && SkipMapVote && !_playFilter.empty()) {
        std::vector<int> modeIDs;
        // The first number in the playlist's list decides: a list of 7,9 selects mode 7. An empty
        // list ends in the exception below.
        zarvo::ParseUtility::ParseCommaDelimitedIntString(&Logger(), _playlist.GameModeList, modeIDs);
        const std::shared_ptr<const data::GameMode> mode =
            modeIDs.empty() ? nullptr : _data->GetGameMode(modeIDs.front());
        if (!mode)
            throw KeyNotFoundError("Could not find the game mode of playlist " +
                                   std::to_string(_playlist.ID));
        if (_mode != nullptr) _mode->Teardown();
        // The same filter entry is read as a stage id for the stage playlist and as a map id
        // otherwise.
        if (_playlist.ID == StagePlaylistID) {
            LoadStage(_playFilter.front());
        } else {
            LoadMap(_playFilter.front());
        }
        SpawnGameMode(*mode);
    }
    // Slow motion needs a game that was being played. A game over reached from another state, like
    // the other state changes, asks for normal speed instead.
    if (next == GameState::GameOver && GameStateExtensions::IsGameplay(previous)) {
        ChangeTimeScale(SlowMoTimeScale, SlowMoEndGameTweenDuration, SlowMoEndGameTweenDuration,
                        SlowMoEndGameDuration);
    } else {
        ChangeTimeScale(1.0f);
    }
}

void SkyrendGameCore::TeamAdvantageChangedHandler(GameTeam advantage, GameTeam disadvantage) {
    for (PlayerEntity* player : Bots) {
        auto* bot = dynamic_cast<IBotPlayer*>(player);
        if (bot == nullptr) continue;
        // Tested first, because a bot whose own team is None would otherwise equal the advantage
        // and count as winning.
        if (advantage == GameTeam::None) {
            bot->SetAdvantage(BotAdvantage::None);
        } else if (player->Team == advantage) {
            bot->SetAdvantage(BotAdvantage::Winning);
        } else if (player->Team == disadvantage) {
            bot->SetAdvantage(BotAdvantage::Losing);
        } else {
            bot->SetAdvantage(BotAdvantage::None);
        }
    }
}

// ---- players ----

void SkyrendGameCore::RegisterPlayer(PlayerEntity& player) {
    {
        const std::lock_guard lock(_playerMapMonitor);
        const auto found = _playerMap.find(player.PlayerID);
        // An id held by another player throws before a list or counter changes. The same player
        // passes this test and is caught by the list search below, so registering twice does not
        // count a human twice.
        if (found != _playerMap.end() && found->second != &player) {
            throw InvalidOperationError(
                "Attempted to register player with ID that belongs to another player!");
        }
    }
    if (std::find(_playerList.begin(), _playerList.end(), &player) != _playerList.end()) return;
    if (player.IsHuman()) {
        ++HumanPlayerCount;
        if (IsServer() && player.OwnerClient != nullptr)
            player.PartyCode = _room->GetUserParty(*player.OwnerClient);
    }
    {
        // The lock is taken again just for the map and the local pointer, so the room call above
        // and the mode call below run without it.
        const std::lock_guard lock(_playerMapMonitor);
        _playerMap[player.PlayerID] = &player;
        RefreshLocalPlayer();
    }
    _playerList.push_back(&player);
    // Told last, when both the map and the list already contain the player.
    if (IsServer() && _mode != nullptr) _mode->OnPlayerAdded(player);
}

void SkyrendGameCore::UnregisterPlayer(PlayerEntity& player) {
    const auto listed = std::find(_playerList.begin(), _playerList.end(), &player);
    // A player who is no longer listed ends here. RemovePlayer depends on this, since its earlier
    // steps may already have led to an unregister.
    if (listed == _playerList.end()) return;
    {
        const std::lock_guard lock(_playerMapMonitor);
        const auto found = _playerMap.find(player.PlayerID);
        // The entry goes only if it still belongs to this player, so another player's entry under
        // the same id is kept.
        if (found != _playerMap.end() && found->second == &player) _playerMap.erase(found);
        RefreshLocalPlayer();
    }
    _playerList.erase(listed);
    if (player.IsHuman()) --HumanPlayerCount;
    if (!IsServer()) return;
    if (_mode != nullptr) _mode->OnPlayerRemoved(player);
    if (_votingController) {
        // A leaver's vote must not count in the result, and the remaining players are sent the new
        // tally.
        _votingController->ClearVote(player.PlayerID);
        _rules->BroadcastUpdatedVotes(*this);
    }
    // Leaving matters to the opt-out only after the freeze time, and only for humans on a team.
    // Before a game over the time is the largest double, so the test fails.
    if (player.IsHuman() && player.Team != GameTeam::None && _engine->NetworkTime > _optOutFreezeTime) {
        _rules->OptOutLeavingPlayer(*this, player);
    }
}

void SkyrendGameCore::RemovePlayer(PlayerEntity& player) {
    player.OnLeftGame();
    // Hunters of a leaving target are told (message 32) and keep the loss for the match results.
    KillScoring::RemoveBountyTarget(*this, player);
    // Owned entities and airstrikes go while the player object still exists, because they are
    // found by comparing their owner with it.
    ClearOwnablesFor(player);
    if (IsServer() && !player.NetworkID().IsEmpty()) Despawn(player);
    // A player that was never network-spawned still leaves the registries.
    UnregisterPlayer(player);
    player.Destroy();
}

void SkyrendGameCore::RemoveBot(PlayerEntity& bot) {
    RemovePlayer(bot);
    if (const auto* botPlayer = dynamic_cast<const IBotPlayer*>(&bot)) {
        // The bot's record goes back to the pool of available bots, so a later bot can use it.
        if (std::shared_ptr<const data::BotData> source = botPlayer->SourceBot())
            AvailableBots.push_back(source);
    }
    EraseFirst(Bots, &bot);
}

void SkyrendGameCore::RemoveBots(std::int32_t count) {
    // RemoveBot takes the bot out of the list, so the front is a new bot in the next round. The
    // loop ends early when no bots are left, and a count of zero or less removes none.
    for (std::int32_t removed = 0; removed < count && !Bots.empty(); ++removed) RemoveBot(*Bots.front());
}

// Removes from the end of the list. Unlike in RemoveBots, a count of zero or less sets no limit
// and clears the whole team of bots.
void SkyrendGameCore::RemoveBotsFromTeam(std::int32_t count, GameTeam team) {
    std::int32_t removed = 0;
    for (std::size_t i = Bots.size(); i-- > 0;) {
        // The index is tested again because a removal may have shortened the list by more than the
        // one bot.
        if (i >= Bots.size() || Bots[i]->Team != team) continue;
        RemoveBot(*Bots[i]);
        ++removed;
        if (count > 0 && removed >= count) return;
    }
}

GameTeam SkyrendGameCore::AutoAssignTeam() const {
    const auto count = [this](GameTeam team) {
        return std::count_if(_playerList.begin(), _playerList.end(),
                             [team](const PlayerEntity* p) { return p->Team == team; });
    };
    // A tie goes to Team2: 2 against 3 gives Team1, while 3 against 3 gives Team2.
    return count(GameTeam::Team1) < count(GameTeam::Team2) ? GameTeam::Team1 : GameTeam::Team2;
}

IPlayableEntity& SkyrendGameCore::CreatePawn(PlayerEntity& player, std::optional<Vector2D> spawnPosition) {
    const vireo::INetworkedEntity* pawnTemplate = _engine->EntityTable().FindByName(PawnEntityName);
    // Checking the template for the three interfaces up front means the reference casts below, on
    // an instance of it, do not throw after a pawn has been created.
    if (pawnTemplate == nullptr || dynamic_cast<const IPawn*>(pawnTemplate) == nullptr ||
        dynamic_cast<const IPlayableEntity*>(pawnTemplate) == nullptr ||
        dynamic_cast<const IOwnableEntity*>(pawnTemplate) == nullptr) {
        throw InvalidOperationError(std::string("Failed to find pawn template ") + PawnEntityName);
    }
    auto& entity = Instantiate<vireo::GameEntity>(dynamic_cast<const vireo::GameEntity*>(pawnTemplate));
    auto& pawn = dynamic_cast<IPawn&>(entity);
    auto& playable = dynamic_cast<IPlayableEntity&>(entity);
    auto& ownable = dynamic_cast<IOwnableEntity&>(entity);

    const enum MutatorType mutator = Session != nullptr ? Session->MutatorType : MutatorType::None;
    const std::shared_ptr<const data::AvatarType> avatarType = player.AvatarType();
    // Without an avatar type the maximum is 0, which a bot's own settings can still replace below.
    pawn.SetMaxHealth(avatarType ? avatarType->Health : 0);
    pawn.SetCanHealthRecharge(MutatorTypeExtensions::AllowsHealthRecharge(mutator));
    playable.SetCanCollectPickups(true);
    if (const auto* bot = dynamic_cast<const IBotPlayer*>(&player)) {
        const BotPawnSettings settings = bot->PawnSettings();
        if (settings.MaxHealth > 0) pawn.SetMaxHealth(settings.MaxHealth);
        // Both sides must agree: a mutator that forbids recharge wins over a bot that allows it.
        pawn.SetCanHealthRecharge(settings.CanHealthRecharge &&
                                  MutatorTypeExtensions::AllowsHealthRecharge(mutator));
        pawn.SetDisableSelfDamage(!settings.CanDamageItself);
        pawn.SetSuppressRespawn(settings.SuppressSpawns);
        playable.SetCanCollectPickups(settings.CanCollectPickups);
    }
    if (spawnPosition) {
        // The pawn faces the middle of the arena. With a right edge at 200, a spawn at 100 faces
        // right at 0 degrees and one at 101 is turned to 180.
        const bool facesRight = spawnPosition->X <= _arena->Bounds().Max().X / 2.0f;
        pawn.PlaceAt(*spawnPosition, facesRight ? 0.0f : 180.0f);
    }
    // Humans wait as long as the mode says. Bots get a random delay, the draw times 2 seconds,
    // which spreads their arrival.
    double delay = player.IsHuman() ? (_mode != nullptr ? _mode->GetRespawnTime(player) : 0.0)
                                    : _rand->NextDouble() * 2.0;
    // Before play begins, the mode's timer or its starting duration is added on top. A human with
    // a 3 second delay during Starting, with the timer at 5, is scheduled 8 seconds from now.
    if (_mode != nullptr && _mode->State() == GameState::Starting) delay += _mode->GameTimer();
    if (_mode != nullptr && _mode->State() == GameState::Idle) delay += _mode->StartingDuration();
    pawn.SetScheduledRespawnTime(_engine->NetworkTime + delay);

    pawn.StepDown();
    // The owner is set before the network spawn, so the first state sent for the pawn can already
    // name it.
    ownable.SetOwner(&player);
    Spawn(entity);
    pawn.SetLoadout(player.ActiveLoadout());
    if (ownable.Owner() != &player) Logger().LogWarning("Assigning pawn owner failed!");
    player.Control(&entity);
    if (_mode != nullptr) _mode->OnPlayerPawnCreated(player, playable);
    return playable;
}

void SkyrendGameCore::SpawnAllPawns() {
    // Walks a copy, because creating a pawn calls into the player and the mode, and a change to
    // the list there would break the loop.
    for (PlayerEntity* player : std::vector<PlayerEntity*>(_playerList)) {
        if (player->ControlledEntity() == nullptr) CreatePawn(*player, std::nullopt);
    }
}

const PlayerSpawnAnchor* SkyrendGameCore::GetSpawnPoint(PlayerEntity& player) {
    if (_mode == nullptr) {
        Logger().LogWarning("No game mode registered");
        return nullptr;
    }
    return _mode->GetSpawnPoint(player);
}

void SkyrendGameCore::EnableAITasks(PlayerEntity& bot) {
    if (_mode != nullptr) _mode->EnableAITasks(bot);
}

void SkyrendGameCore::RemoveOwnedEntities(PlayerEntity* owner) {
    const auto entities = _engine->Entities();
    for (std::size_t i = entities.size(); i-- > 0;) {
        vireo::GameEntity* entity = entities[i].get();
        auto* ownable = dynamic_cast<IOwnableEntity*>(entity);
        // Entities without a network id are left alone, since there is nothing to take back from
        // the network. Already destroyed ones can still be in the engine's list and are skipped.
        if (ownable == nullptr || entity->IsDestroyed() || entity->NetworkID().IsEmpty()) continue;
        // A null owner means no filter, which is how ClearAllOwnables reaches the entities of the
        // whole match.
        if (owner != nullptr && ownable->Owner() != owner) continue;
        Despawn(*entity);
        entity->Destroy();
    }
}

void SkyrendGameCore::ClearAllOwnables() {
    // Players let go of their pawns first, so none is still in control of an entity when it is
    // destroyed.
    for (PlayerEntity* player : _playerList) player->EndControl();
    RemoveOwnedEntities(nullptr);
    // Airstrikes dropped here do not go through ProcessAirstrikeEnd, unlike those that finish in
    // TickAirstrikes.
    _runningAirstrikes.clear();
}

void SkyrendGameCore::ClearOwnablesFor(PlayerEntity& owner) {
    owner.EndControl();
    RemoveOwnedEntities(&owner);
    // Airstrikes are not engine entities, so the sweep above does not find them and they are
    // matched by instigator.
    for (std::size_t i = _runningAirstrikes.size(); i-- > 0;) {
        if (_runningAirstrikes[i]->Instigator() == &owner) {
            _runningAirstrikes.erase(_runningAirstrikes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void SkyrendGameCore::HandleMsgPlayerIsReadySet(const vireo::IServerClient& sender,
                                                vireo::DataReader& reader) {
    if (_mode == nullptr || Session == nullptr || !Session->IsCustom || _mode->State() != GameState::Skirmish)
        return;
    // The host's message starts the match at once, whatever it contains and however many players
    // are ready.
    if (static_cast<std::int32_t>(_room->ClientID(sender)) == Session->CustomGameHostUserID) {
        _mode->BeginStarting();
        return;
    }
    bool ready = false;
    try {
        // A payload that cannot be read is logged and dropped before a ready flag changes.
        ready = reader.ReadBool();
    } catch (const vireo::NetcodeError& e) {
        Logger().LogWarning("Ignoring a malformed ready message: {0}", e.what());
        return;
    }
    for (PlayerEntity* player : _playerList) {
        if (player->OwnerClient == &sender) player->SetIsReady(ready);
    }
    const auto readyCount = std::count_if(_playerList.begin(), _playerList.end(),
                                          [](const PlayerEntity* p) { return p->IsReady(); });
    // The match starts when the count equals the playlist's maximum: with MaxPlayers at 8, seven
    // ready players keep waiting for the eighth or for the host.
    if (readyCount == _playlist.MaxPlayers) _mode->BeginStarting();
}

}  // namespace skyrend::game
