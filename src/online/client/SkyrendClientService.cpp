/*
 * Ties one match core to the room the client is in. Initialize hooks the service up to the
 * signals, the scene loader and the message ids. OnJoinedRoom then builds a core, Tick steps it,
 * and leaving the room or losing the server retires it. Spawn and removal signals keep the facade
 * lists that the queries search, so those queries are as fresh as the last signal. Nearly
 * everything tests _core first, because being outside a room is a normal state and a call made
 * from Tick can end the match halfway through a frame.
 */
#include "online/client/SkyrendClientService.h"

#include "online/client/ArenaCache.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "foundation/logging/UnhandledExceptionLog.h"
#include "game/ai/SentryRobotBase.h"
#include "game/arena/Arena.h"
#include "game/arena/CollisionUtils.h"
#include "game/arena/PolygonCollider.h"
#include "game/arena/StaticPolygonCollision.h"
#include "game/core/SessionBuilder.h"
#include "game/core/SessionEntity.h"
#include "game/entities/BombEntity.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/IPickup.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/BombSpawnerEntity.h"
#include "game/modes/IGameMode.h"
#include "netcode/service/EngineDebugDrawer.h"
#include "netcode/service/VireoService.h"

namespace skyrend::online {

namespace {

// Stands in for a missing logger, so that Log() can return a reference and its callers need no
// null test.
class NullLog final : public zarvo::IZarvoLog {
public:
    void SetLogLevel(zarvo::LogLevel) override {}
    void SetUserID(std::int32_t) override {}
    void Log(std::string_view, const zarvo::LogArgs&) override {}
    void LogError(std::string_view, const zarvo::LogArgs&) override {}
    void LogWarning(std::string_view, const zarvo::LogArgs&) override {}
    void LogException(const std::exception&) override {}
    void LogException(std::string_view, const zarvo::LogArgs&) override {}
};

// Works for both PawnEntry and FacadeEntry, whose Entity members have different pointer types. An
// entity that is not listed is ignored, which lets the removal handler call this for entities that
// were left out when they spawned.
template <class Entry>
void RemoveEntry(std::vector<Entry>& list, const vireo::GameEntity* entity) {
    auto found = std::find_if(list.begin(), list.end(), [&](const Entry& e) {
        // Converting to the common base first makes this a test of object identity, even where the
        // derived pointer type holds a different address.
        return static_cast<const vireo::GameEntity*>(e.Entity) == entity;
    });
    if (found != list.end()) list.erase(found);
}

// The facades each spawn list has room for from the start (a busy match's pilots, or pickups and robots).
constexpr std::size_t FacadeRoom = 64;

}  // namespace

// The reads must follow the order of the fields in the message: type, start, schedule, then X and
// Y. The type byte passes through a signed byte, so 255 arrives as -1 and not as 255.
QueuedPickupScheduleInfo QueuedPickupScheduleInfo::Deserialize(vireo::DataReader& reader) {
    QueuedPickupScheduleInfo info;
    info.ItemType = game::SpawnItemType(std::int8_t(reader.ReadByte()));
    info.StartTime = reader.ReadDouble();
    info.ScheduleTime = reader.ReadDouble();
    info.Pos.X = reader.ReadSingle(0.1f);
    info.Pos.Y = reader.ReadSingle(0.1f);
    return info;
}

void QueuedPickupScheduleInfo::DeserializeList(vireo::DataReader& reader,
                                               std::vector<QueuedPickupScheduleInfo>& into) {
    // The count is one byte, so a list holds at most 255 entries. Entries are appended, and a read
    // that throws midway leaves the earlier ones in the caller's list.
    const std::uint8_t count = reader.ReadByte();
    for (std::uint8_t i = 0; i < count; ++i) into.push_back(Deserialize(reader));
}

// A null frameTime selects the engine's own clock, so _frameTime can be used without a test
// everywhere else.
SkyrendClientService::SkyrendClientService(ClientServiceSignals signals,
                                           std::unique_ptr<IFrameTime> frameTime)
    : _signals(std::move(signals)),
      _frameTime(frameTime ? std::move(frameTime) : std::make_unique<EngineFrameTime>()) {
    _pawnFacades.reserve(FacadeRoom);
    for (std::vector<FacadeEntry>* list : {&_playerFacades, &_robotFacades, &_pickupFacades, &_bombFacades,
                                           &_bombSpawnerFacades, &_capturePointFacades})
        list->reserve(FacadeRoom);
}

// Dispose clears _initialized, so a service already disposed of by hand does not go through it
// twice.
SkyrendClientService::~SkyrendClientService() {
    if (_initialized) Dispose();
}

zarvo::IZarvoLog& SkyrendClientService::Log() const {
    // One silent log is shared by every service without a Logger and lives until the program ends,
    // so the returned reference stays valid.
    static NullLog none;
    return Logger ? *Logger : none;
}

// ---- lifecycle ----

void SkyrendClientService::RegisterSignals(bool add) {
    using S = SkyrendClientService;
    // Adding and removing run through this same list, so Dispose takes off what Initialize put on.
    // A new signal needs one line here and no second one elsewhere. Signals that are null are
    // skipped by Listen.
    Listen(_signals.JoinedRoom, add, &S::OnJoinedRoom);
    Listen(_signals.LeftRoom, add, &S::OnLeftRoom);
    Listen(_signals.EntitySpawned, add, &S::OnEntitySpawned);
    Listen(_signals.EntityFacadeRemoved, add, &S::OnEntityFacadeRemoved);
    Listen(_signals.PostEntitySpawned, add, &S::OnPostEntitySpawned);
    Listen(_signals.PostFacadeSpawned, add, &S::OnPostFacadeSpawned);
    Listen(_signals.RequestJoin, add, &S::OnRequestJoinSignal);
    Listen(_signals.RequestSpectate, add, &S::OnRequestSpectate);
    Listen(_signals.RequestTeamChange, add, &S::OnRequestTeamChangeSignal);
    Listen(_signals.RequestLoadout, add, &S::OnRequestLoadoutSignal);
    Listen(_signals.SendChatMessage, add, &S::OnSendChatMessageSignal);
    Listen(_signals.SendChatWindowToggled, add, &S::OnSendChatWindowToggledSignal);
    Listen(_signals.Disconnected, add, &S::OnDisconnected);
    Listen(_signals.ApplicationReload, add, &S::OnApplicationReload);
    Listen(_signals.MapChanged, add, &S::OnMapChanged);
    Listen(_signals.SendMapVoteCandidateRequest, add, &S::SendMapVoteCandidateRequest);
    Listen(_signals.SendMapVote, add, &S::OnSendMapVote);
    Listen(_signals.CozyBarPressed, add, &S::OnCozyBarPressed);
    Listen(_signals.GameStateChanged, add, &S::OnGameStateChanged);
    Listen(_signals.InGameAnimatedEmojiButtonPressed, add, &S::OnEmojiButton);
    Listen(_signals.ManualPauseRequested, add, &S::OnManualPauseOrResume);
    Listen(_signals.ManualResumeRequested, add, &S::OnManualPauseOrResume);
}

// The listener callback receives a reader but no message id, so each id gets a small object that
// remembers it and passes both on to HandleMessage.
struct SkyrendClientService::MessageRelay {
    SkyrendClientService* service;
    std::uint16_t id;
    void OnMessage(std::reference_wrapper<vireo::DataReader> reader) {
        service->HandleMessage(id, reader.get());
    }
    // The handler holds the address of this relay. Building it again from the same relay gives the
    // same target, which is how Dispose names the listener to remove.
    vireo::GameClientMessageHandler Handler() {
        return vireo::GameClientMessageHandler(this, &MessageRelay::OnMessage);
    }
};

// Collaborators are looked at once, here: a SceneLoader or VireoService set after this call gets
// no listener from the service.
void SkyrendClientService::Initialize() {
    if (_initialized) return;
    _initialized = true;
    if (Logger) _unhandledExceptions = std::make_unique<zarvo::UnhandledExceptionLog>(Logger);
    RegisterSignals(true);
    if (SceneLoader) {
        // The handler is kept as a member because Dispose needs the same one to take it off again.
        _sceneHandler = vireo::MulticastEvent<std::string, std::string>::Handler(
            this, &SkyrendClientService::OnSceneChanged);
        SceneLoader->SceneChanged().Add(_sceneHandler);
    }
    if (VireoService) {
        for (std::uint16_t id : ListenedMessageIDs()) {
            // Relays are held by pointer so that their addresses stay put while the vector grows;
            // the handlers already given out point at them.
            _messageRelays.push_back(std::make_unique<MessageRelay>(MessageRelay{this, id}));
            VireoService->AddMessageListener(id, _messageRelays.back()->Handler());
        }
    }
}

// A null InputController is passed on as well, which is how ReleaseInputController takes the
// device away from the core.
void SkyrendClientService::DelayedInitialize() {
    if (_core) _core->SetInputDevice(InputController);
}

// Recording and replay end first, while the core still exists. Listeners come off before the core
// goes, so no signal or message reaches a service that is half taken down.
void SkyrendClientService::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    _unhandledExceptions.reset();
    EndActiveRecording();
    if (_replayMode) EndReplay();
    if (VireoService) {
        // This has to come before the relays are cleared, since the registered handlers point into
        // them.
        for (auto& relay : _messageRelays) VireoService->RemoveMessageListener(relay->id, relay->Handler());
    }
    _messageRelays.clear();
    RegisterSignals(false);
    if (SceneLoader && _sceneHandler) SceneLoader->SceneChanged().Remove(_sceneHandler);
    RetireCore();
    // No later Tick is counted on here, so the core just retired is destroyed at once.
    ReleaseRetiredCore();
}

bool SkyrendClientService::Connected() const {
    return Client && Client->Status() == vireo::ConnectionStatus::Connected;
}

// Without a core the timestep is 0, so a caller that divides by it must check first.
float SkyrendClientService::Timestep() const {
    return _core ? _core->Timestep() : 0.0f;
}

void SkyrendClientService::Tick() {
    // By the next frame the announcement that retired the core has finished, so nothing further up
    // the call stack is still using it.
    ReleaseRetiredCore();
    if (!_core) return;
    // Lets a paused replay run for a moment after a jump. The countdown uses unscaled time,
    // because scaled time stands still during a pause. With 0.02 s to go and frames of 0.0167 s,
    // the clock runs for two frames and is then stopped again.
    if (_replayStepTime > 0.0f) {
        _replayStepTime -= _frameTime->UnscaledDeltaTime();
        _frameTime->SetTimeScale(1.0f);
        if (_replayStepTime <= 0.0f) {
            _replayStepTime = 0.0f;
            _frameTime->SetTimeScale(0.0f);
        }
    }
    const float step = _core->Timestep();
    // Playback follows scaled time, so a pause or slow motion holds back its steps. A live match
    // follows real time, so the time scale does not change how many steps it takes.
    _fixedTickAccum += _replayMode ? _frameTime->DeltaTime() : _frameTime->UnscaledDeltaTime();
    // Caps the backlog after a long frame. With a step of 0.02 s the cap is 0.16 s, so a
    // one-second hitch runs 8 steps and the rest of that time is dropped.
    _fixedTickAccum = std::min(_fixedTickAccum, float(MaxStepsPerFrame) * step);
    if (Connected()) {
        // In replay mode the engine's network time is left alone here, since the live server's
        // clock does not belong to the recorded match.
        if (!_replayMode && VireoService) _core->Engine().NetworkTime = VireoService->NetworkTime();
        // The steps counted up front, so float rounding of the accumulator cannot add a ninth one.
        const int steps = std::min(MaxStepsPerFrame, int((_fixedTickAccum + step * 1e-4f) / step));
        // Both a step and a PostGameTick listener can end the match, so _core is tested again
        // before each step. The step length was copied beforehand for the same reason.
        for (int i = 0; i < steps && _core; ++i) {
            _core->Tick(step);
            Fire(_signals.PostGameTick, step);
            // The small tolerance in the step count can allow a step slightly early. With
            // 0.03999999 s stored and a step of 0.02 s, two steps run and the remainder would fall
            // just below zero, so it is held at 0.
            _fixedTickAccum = std::max(0.0f, _fixedTickAccum - step);
        }
        if (!_core) return;
    }
    // Schedules arrive with the room data, possibly before views are being spawned. They wait
    // until the service spawns facades, are announced once, and are then dropped.
    if (VireoService && VireoService->SpawnFacades() && !_queuedPickupSchedules.empty()) {
        for (const QueuedPickupScheduleInfo& s : _queuedPickupSchedules)
            Fire(_signals.PickupSpawnScheduled, s.ItemType, s.Pos, s.StartTime, s.ScheduleTime);
        _queuedPickupSchedules.clear();
    }
    if (!_replayMode) {
        // The core's time scale applies in the gameplay scene; elsewhere a live match runs the
        // engine clock at normal speed.
        _frameTime->SetTimeScale(_inGameScene ? _core->TimeScale : 1.0f);
    } else if (!_pauseReplay) {
        // The delay set by a map change runs out before playback moves on. The frame that uses up
        // the last of it does not advance the replay yet.
        if (_replayDelay > 0.0f)
            _replayDelay -= _frameTime->DeltaTime();
        else if (ReplayStepper)
            ReplayStepper->AdvanceReplay(_frameTime->DeltaTime());
    }
    // Advancing the replay can also end the match, so the core is tested once more.
    if (!_core) return;
    game::IGameMode* mode = _core->GameMode();
    if (mode != nullptr && mode->State() == game::GameState::GameOver &&
        mode->GameTimer() <= GameOverDisconnectTime && VireoService)
        VireoService->Disconnect();
}

void SkyrendClientService::OnDrawGizmos() {
    if (_core && VireoSettings && VireoSettings->DrawClientDebugOverlay()) _core->DrawDebugOverlay();
}

// The flag lives here as well as in the core, because a core created later copies it in
// OnJoinedRoom.
void SkyrendClientService::SetReplayMode(bool replay) {
    _replayMode = replay;
    if (_core) _core->IsReplayMode = replay;
}

void SkyrendClientService::EndReplay() {
    if (!_replayMode) return;
    // Playback is stopped while _replayMode is still set, so the stepper ends its work in the mode
    // it was running in.
    if (ReplayStepper) ReplayStepper->EndReplay();
    SetReplayMode(false);
}

void SkyrendClientService::SetReplayPause(bool pause) {
    if (ReplayStepper)
        ReplayStepper->SetReplayPause(pause);
    else
        ApplyReplayPause(pause);
}

void SkyrendClientService::BeginRecording(const std::string& filename) {
    if (ReplayStepper) ReplayStepper->BeginRecording(filename);
}

void SkyrendClientService::PlayRecording(const std::string& filename) {
    if (ReplayStepper) ReplayStepper->PlayRecording(filename);
}

void SkyrendClientService::PlayLastRecording() {
    if (ReplayStepper) ReplayStepper->PlayLastRecording();
}

void SkyrendClientService::BeginReplay() {
    if (ReplayStepper) ReplayStepper->BeginReplay();
}

void SkyrendClientService::BeginReplay(std::unique_ptr<vireo::ISnapshotBuffer> buffer) {
    if (ReplayStepper) ReplayStepper->BeginReplay(std::move(buffer));
}

void SkyrendClientService::FastForwardReplay(float seconds) {
    if (ReplayStepper) ReplayStepper->FastForwardReplay(seconds);
}

void SkyrendClientService::RewindReplay(float seconds) {
    if (ReplayStepper) ReplayStepper->RewindReplay(seconds);
}

void SkyrendClientService::ApplyReplayPause(bool pause) {
    if (!_replayMode) return;
    _pauseReplay = pause;
    // Tick leaves the time scale alone while a replay is paused, apart from the short run of a
    // pending step, so the value set here lasts until the pause is lifted.
    _frameTime->SetTimeScale(pause ? 0.0f : 1.0f);
}

void SkyrendClientService::AddReplayStep() {
    if (!_core) return;
    // At a tick rate of 50 this is 0.02 s. It goes into the accumulator so that a whole step is
    // due. During a pause it also goes into the countdown that lets the clock run.
    const float step = 1.0f / float(_core->Tickrate());
    _fixedTickAccum += step;
    if (_pauseReplay) _replayStepTime += step;
}

// ---- reading the match ----

std::optional<std::int32_t> SkyrendClientService::GameModeState() const {
    // An empty result means no core or no mode yet, which differs from a mode whose state happens
    // to be 0.
    if (!_core || _core->GameMode() == nullptr) return std::nullopt;
    return std::int32_t(_core->GameMode()->State());
}

std::vector<std::reference_wrapper<const vireo::INetworkedEntity>> SkyrendClientService::NetworkedPlayers()
    const {
    std::vector<std::reference_wrapper<const vireo::INetworkedEntity>> players;
    if (_core)
        for (PlayerEntity* player : _core->Players()) players.emplace_back(*player);
    return players;
}

// The span looks straight into the core's own list, so use it at once and do not keep it across a
// Tick or a change of room.
std::span<PlayerEntity* const> SkyrendClientService::Players() const {
    if (!_core) return {};
    return _core->Players();
}

std::span<game::IPlayableEntity* const> SkyrendClientService::Pawns() const {
    if (!_core) return {};
    return _core->Pawns();
}

PlayerEntity* SkyrendClientService::GetPlayer(std::int32_t playerID) const {
    if (!_core) return nullptr;
    for (PlayerEntity* player : _core->Players())
        if (player->PlayerID == playerID) return player;
    return nullptr;
}

// Finds the pawn through its owner, skipping pawns that have none. The result points into
// _pawnFacades and goes stale as soon as a pawn is added or removed.
const PawnEntry* SkyrendClientService::PawnOfPlayer(std::int32_t playerID) const {
    for (const PawnEntry& entry : _pawnFacades) {
        PlayerEntity* owner = entry.Entity->Owner();
        if (owner != nullptr && owner->PlayerID == playerID) return &entry;
    }
    return nullptr;
}

IClientPawn* SkyrendClientService::GetPlayerFacade(std::int32_t playerID) const {
    const PawnEntry* entry = PawnOfPlayer(playerID);
    return entry != nullptr ? entry->Pawn : nullptr;
}

// Asks the netcode service for the view instead of casting the listed pawn, which is typed as
// IClientPawn and not as a facade.
vireo::IEntityFacade* SkyrendClientService::PawnViewOfPlayer(std::int32_t playerID) const {
    const PawnEntry* entry = PawnOfPlayer(playerID);
    return entry != nullptr && VireoService ? VireoService->GetEntityFacade(*entry->Entity) : nullptr;
}

PlayerEntity* SkyrendClientService::FindPlayer(std::uint16_t id) const {
    return _core ? _core->FindPlayerByID(id) : nullptr;
}

game::AABB2D SkyrendClientService::MapBounds() const {
    return _core ? _core->GameArena().Bounds() : game::AABB2D{};
}

std::optional<Vector2D> SkyrendClientService::CameraSpawnPosition() const {
    if (!_core) {
        Log().LogError("GameInstance is null!");
        return std::nullopt;
    }
    // The core exposes its arena through an interface, and the camera position belongs to the
    // concrete Arena, hence the cast. Another kind of arena is logged and gives no position.
    auto* arena = dynamic_cast<game::Arena*>(&_core->GameArena());
    if (arena == nullptr) {
        Log().LogError("GameArena is null!");
        return std::nullopt;
    }
    return arena->CameraSpawnPosition();
}

// ---- the arena ----

bool SkyrendClientService::ArenaQueries::Raycast(game::Vector2D start, game::Vector2D end, std::int32_t mask,
                                                 game::RayHit2D& hit) const {
    // False covers both a clear path and having no arena to test, so a caller that must tell them
    // apart checks for a core first. Without an arena, hit is left untouched.
    game::SkyrendGameCore* core = _service.GameInstance();
    auto* arena = core != nullptr ? dynamic_cast<game::ICollider*>(&core->GameArena()) : nullptr;
    return arena != nullptr && arena->Raycast(start, end, mask, hit);
}

bool SkyrendClientService::ArenaQueries::HasLineOfSightOnScreen(game::Vector2D from, game::Vector2D to,
                                                                const IViewportProjection& view) const {
    // Without this test a missing core would make Raycast return false, which the next check would
    // read as a clear line.
    if (_service.GameInstance() == nullptr) return false;
    game::RayHit2D hit;
    if (Raycast(from, to, game::CollisionUtils::MaskPenetrateBridge, hit)) return false;
    const std::optional<game::Vector2D> point = view.ViewportPoint(to);
    // The screen edges do not count as visible. A point at (0.5, 0.99) passes, while (0.5, 1.0)
    // fails.
    return point && point->X > 0.0f && point->X < 1.0f && point->Y > 0.0f && point->Y < 1.0f;
}

void SkyrendClientService::ArenaQueries::StaticEdges(
    std::vector<std::pair<game::Vector2D, game::Vector2D>>& edges) const {
    // Cleared before the arena is looked up, so without one the caller gets an empty list and not
    // the edges of an earlier call.
    edges.clear();
    const game::SkyrendGameCore* core = _service.GameInstance();
    const auto* arena = core != nullptr ? dynamic_cast<const game::Arena*>(&core->GameArena()) : nullptr;
    if (arena == nullptr) return;
    for (game::ICollider* collider : arena->StaticColliders()) {
        // The arena's edge sets (every shipped arena's walls) and any single static polygon.
        if (const auto* set = dynamic_cast<const game::StaticPolygonCollision*>(collider)) {
            for (const game::StaticPolygonCollision::EdgeCollider& edge : set->Edges())
                edges.emplace_back(edge.P1, edge.P2);
        } else if (const auto* polygon = dynamic_cast<const game::PolygonCollider*>(collider)) {
            for (std::size_t i = 0; i < polygon->EdgeCount(); ++i)
                edges.emplace_back(polygon->EdgeStart(i), polygon->EdgeEnd(i));
        }
    }
}

std::optional<game::AABB2D> SkyrendClientService::ArenaQueries::Bounds() const {
    const game::SkyrendGameCore* core = _service.GameInstance();
    // Gives no value without a core, whereas MapBounds returns a default box. Use this one where a
    // missing arena matters.
    if (core == nullptr) return std::nullopt;
    return core->GameArena().Bounds();
}

game::Vector2D SkyrendClientService::ArenaQueries::Center() const {
    const std::optional<game::AABB2D> bounds = Bounds();
    return bounds ? bounds->Center : game::Vector2D{};
}

// ---- rooms ----

void SkyrendClientService::RetireCore() {
    // Leaving the room and then losing the server both come here. The second call finds no core
    // and returns, so the one already retired is not destroyed too early.
    if (!_core) return;
    // The game client still refers to the core's entities until it has despawned them.
    ReleaseRetiredCore();
    // Moving the core out leaves _core null, so the rest of the service sees at once that there is
    // no match, while the entities stay alive.
    _retiredCore = std::move(_core);
    // The core was built with a raw pointer to its match client, so the two are retired together.
    _retiredMatchClient = std::move(_matchClient);
}

void SkyrendClientService::ReleaseRetiredCore() {
    // The core goes before the match client it points to.
    _retiredCore.reset();
    _retiredMatchClient.reset();
}

void SkyrendClientService::OnJoinedRoom(const vireo::DataReader::ReaderState& state,
                                        const std::reference_wrapper<vireo::DataReader>& readerRef) {
    ReleaseRetiredCore();
    // A join can arrive while an earlier core is still current. That core is retired and not
    // destroyed, since the game client may still refer to its entities.
    RetireCore();
    // These three are needed to build a core. Without one of them the service stays outside a
    // match and PostJoinRoom is not fired.
    if (!VireoService || !Client || !DataService) {
        Log().LogError("Joined a room without the netcode service, the game client or the game data");
        return;
    }
    if (Arenas) ArenaCache = Arenas->Cache();
    // Made before the core, which takes a raw pointer to it.
    _matchClient = std::make_unique<VireoMatchClient>(*VireoService, *Client);
    _core = std::make_unique<game::SkyrendGameCore>(DataService, ArenaCache, _matchClient.get(), nullptr,
                                                    Log(), nullptr, Client->EntityTable());
    // These listeners sit on the core itself, so each new core needs them registered again.
    _core->OnPredictedProjectileCreated.Register(this, &SkyrendClientService::OnPredictedProjectileCreated);
    _core->OnPredictedProjectileDestroyed.Register(this,
                                                   &SkyrendClientService::OnPredictedProjectileDestroyed);
    _core->OnPredictedProjectileReplaced.Register(this, &SkyrendClientService::OnPredictedProjectileReplaced);
    _core->OnClientInputDelayed.Register(this, &SkyrendClientService::OnClientInputDelayed);
    _core->IsReplayMode = _replayMode;
    if (ReplayStepper) ReplayStepper->BindCommands(_core->Engine());

    vireo::DataReader& reader = readerRef.get();
    // Puts the reader back into the state that came with the signal, so that the reads below start
    // where the room data does.
    reader.SetState(state);
    // The reads must keep this order. If one throws, the fields already read keep their new
    // values, the others keep their old ones, and the join still goes on.
    try {
        _serverID = reader.ReadString();
        _roomConfigID = reader.ReadInt32();
        _fixedTickAccum = 0.0f;
        // Read into a local list first, so that a list cut short does not leave half its entries
        // in the queue.
        std::vector<QueuedPickupScheduleInfo> schedules;
        QueuedPickupScheduleInfo::DeserializeList(reader, schedules);
        _queuedPickupSchedules.insert(_queuedPickupSchedules.end(), schedules.begin(), schedules.end());
        _serverCode = reader.ReadString();
        // The first flag tells whether rejoin data follows, the second whether this is a rejoin.
        // The team then takes 4 bits, a number from 0 to 15. If the first flag is clear, both
        // rejoin fields keep the values they had.
        if (reader.ReadBool()) {
            _isRejoining = reader.ReadBool();
            if (_isRejoining) _rejoinTeam = GameTeam(reader.ReadBits(4));
        }
    } catch (const vireo::NetcodeError& e) {
        Log().LogWarning("Dropped the malformed room data: {0}", e.what());
    }
    // Clears the outcome of the previous round before listeners of PostJoinRoom can read it.
    if (RoundStats) RoundStats->RoundResult = RoundResult::Invalid;
    Fire(_signals.PostJoinRoom);
}

void SkyrendClientService::OnLeftRoom() {
    // The recording ends while the core is still current.
    EndActiveRecording();
    RetireCore();
    _isRejoining = false;
    _serverID.clear();
    _predictedProjectileFacades.clear();
    _localPlayer = nullptr;
}

void SkyrendClientService::OnDisconnected(const vireo::ConnectionStatus&, const std::string&) {
    // The input device is taken off while the core can still be reached through _core.
    if (_core && _core->InputDevice() != nullptr) _core->SetInputDevice(nullptr);
    RetireCore();
    _localPlayer = nullptr;
    _localPlayerHasJoined = false;
    _serverID.clear();
    _optInVotes = {};
    // Once the core is gone Tick returns before it sets the time scale, so a slowed or stopped
    // clock has to be put right here.
    _frameTime->SetTimeScale(1.0f);
    EndActiveRecording();
    if (_replayMode) EndReplay();
    if (MatchmakingContext) MatchmakingContext->IsMatchRestored = false;
}

void SkyrendClientService::OnApplicationReload() {
    _localPlayerHasJoined = false;
}

void SkyrendClientService::OnMapChanged(const std::int32_t& mapID) {
    if (!_core) return;
    // Holds playback back for a second when the replay moves to a different map. With map 3 in the
    // session, a change to 3 adds no delay and a change to 4 does. A missing session or a map id
    // of 0 counts as different.
    if (_replayMode &&
        (_core->Session == nullptr || _core->Session->MapID == 0 || _core->Session->MapID != mapID))
        _replayDelay = MapChangeReplayDelay;
    // A map that fails to load is logged here, so the exception does not travel on into the
    // signal's other listeners.
    try {
        _core->LoadMap(mapID);
    } catch (const std::exception& e) {
        Log().LogError("Could not load map {0}: {1}", mapID, e.what());
    }
}

void SkyrendClientService::OnGameStateChanged(const game::GameState& state) {
    if (state != game::GameState::GameOver) return;
    EndActiveRecording();
    // A finished custom match is not one to rejoin; for other sessions the flag stays until the
    // room is left.
    if (_core && _core->Session != nullptr && _core->Session->IsCustom) _isRejoining = false;
}

void SkyrendClientService::OnSceneChanged(const std::string& oldScene, const std::string& newScene) {
    _inGameScene = newScene == vireo::GameplaySceneName;
    // What follows deals with leaving the gameplay scene. Going from that scene straight into
    // itself drops the predicted views but lets a recording or replay continue.
    if (oldScene != vireo::GameplaySceneName) return;
    _predictedProjectileFacades.clear();
    if (!_inGameScene) {
        EndActiveRecording();
        if (_replayMode) EndReplay();
    }
    // Reaching the menus without having joined means the player backed out of a match, so the
    // connection is closed. Custom sessions are left connected.
    if (newScene == MenusSceneName && _core && _core->Session != nullptr && !_core->Session->IsCustom &&
        !_localPlayerHasJoined && VireoService)
        VireoService->Disconnect();
}

// ---- entities ----

void SkyrendClientService::OnEntitySpawned(vireo::EntityRef entityRef) {
    vireo::INetworkedEntity& entity = entityRef.get();
    if (_core) {
        if (dynamic_cast<vireo::GameEntity*>(&entity) != nullptr && Client) {
            // Ownership passes from the game client to the core. If nothing is handed over, the
            // entity is not registered and stays with the game client.
            vireo::Pooled<vireo::INetworkedEntity> owned = Client->TakeEntity(entity);
            if (owned) _core->Register(std::move(owned));
        }
    } else {
        Log().LogError("Trying to spawn entity when not in room");
    }
    // Exactly the session record: subclasses are other entities.
    if (typeid(entity) == typeid(game::SessionEntity) && DataService) {
        // Uses the id read in OnJoinedRoom, so the room data must have arrived before the session
        // entity. An id without a config leaves the session as it was received.
        if (auto config = DataService->GetRoomConfig(_roomConfigID)) {
            game::SessionBuilder builder(static_cast<game::SessionEntity*>(&entity));
            builder.ApplyRoomConfig(*config);
        }
    }
}

void SkyrendClientService::OnPostEntitySpawned(vireo::EntityRef entity) {
    auto* player = dynamic_cast<PlayerEntity*>(&entity.get());
    if (player != nullptr && player->IsOwner()) _localPlayer = player;
}

void SkyrendClientService::OnPostFacadeSpawned(vireo::EntityRef entityRef) {
    auto* entity = dynamic_cast<vireo::GameEntity*>(&entityRef.get());
    if (entity == nullptr || !VireoService) return;
    // May be null. The branches below differ on that: pickups and robots are listed without a
    // view, while players, bombs, spawners and capture points are not.
    vireo::IEntityFacade* facade = VireoService->GetEntityFacade(*entity);
    const FacadeEntry entry{entity, facade};
    // The first matching branch takes the entity, so the order decides for a type that fits
    // several. OnEntityFacadeRemoved tests in the same order, so that an entity is looked for in
    // the list it was put in. Flames have an empty branch here and go into no list.
    if (auto* pawn = dynamic_cast<game::PawnEntity*>(entity)) {
        // Where a pawn's view object meets the client's pawn model: the pawn template's facade presents it.
        auto* presented = dynamic_cast<IClientPawn*>(facade);
        if (facade != nullptr && presented == nullptr)
            Log().LogError(
                "The pawn's facade presents no client pawn: it is neither listed nor controllable");
        // For the player's own pawn, LocalPawnCreated comes before PawnFacadeCreated, and
        // _localPawn is already set when it fires.
        if (pawn->IsOwner()) {
            _localPawn = presented;
            if (presented != nullptr) Fire(_signals.LocalPawnCreated, presented);
        }
        Fire(_signals.PawnFacadeCreated, facade);
        // The pawn is listed after both signals, so their listeners do not find it through
        // PawnFacades or GetPlayerFacade yet.
        if (presented != nullptr) _pawnFacades.push_back({pawn, presented});
    } else if (dynamic_cast<game::FlameEntity*>(entity) != nullptr) {
    } else if (auto* pickup = dynamic_cast<game::IPickup*>(entity)) {
        _pickupFacades.push_back(entry);
        Fire(_signals.PickupSpawned, pickup->PickupType(), pickup->Position(), pickup->WasDropped());
    } else if (dynamic_cast<PlayerEntity*>(entity) != nullptr) {
        if (facade == nullptr) return;
        Fire(_signals.PlayerCreated, facade);
        _playerFacades.push_back(entry);
    } else if (dynamic_cast<game::SentryRobotBase*>(entity) != nullptr) {
        _robotFacades.push_back(entry);
    } else if (dynamic_cast<game::BombEntity*>(entity) != nullptr) {
        if (facade != nullptr) _bombFacades.push_back(entry);
    } else if (dynamic_cast<game::BombSpawnerEntity*>(entity) != nullptr) {
        if (facade != nullptr) _bombSpawnerFacades.push_back(entry);
    } else if (dynamic_cast<game::BombCapturePointEntity*>(entity) != nullptr) {
        if (facade != nullptr) _capturePointFacades.push_back(entry);
    }
}

void SkyrendClientService::OnEntityFacadeRemoved(vireo::EntityRef entityRef) {
    auto* entity = dynamic_cast<vireo::GameEntity*>(&entityRef.get());
    if (entity == nullptr) return;
    if (auto* pawn = dynamic_cast<game::PawnEntity*>(entity)) {
        if (pawn->IsOwner()) {
            // Fired before the pointer is cleared, so listeners can still reach the pawn through
            // LocalPawnFacade.
            Fire(_signals.LocalPawnDestroyed);
            _localPawn = nullptr;
        }
        RemoveEntry(_pawnFacades, entity);
    } else if (dynamic_cast<game::IPickup*>(entity) != nullptr) {
        RemoveEntry(_pickupFacades, entity);
    } else if (dynamic_cast<PlayerEntity*>(entity) != nullptr) {
        auto found = std::find_if(_playerFacades.begin(), _playerFacades.end(),
                                  [&](const FacadeEntry& e) { return e.Entity == entity; });
        // A player who spawned without a view was not announced, so its removal is not announced
        // either.
        if (found == _playerFacades.end()) return;
        Fire(_signals.PlayerDestroyed, found->Facade);
        _playerFacades.erase(found);
    } else if (dynamic_cast<game::SentryRobotBase*>(entity) != nullptr) {
        RemoveEntry(_robotFacades, entity);
    } else if (dynamic_cast<game::BombEntity*>(entity) != nullptr) {
        RemoveEntry(_bombFacades, entity);
    } else if (dynamic_cast<game::BombSpawnerEntity*>(entity) != nullptr) {
        RemoveEntry(_bombSpawnerFacades, entity);
    } else if (dynamic_cast<game::BombCapturePointEntity*>(entity) != nullptr) {
        RemoveEntry(_capturePointFacades, entity);
    }
}

void SkyrendClientService::OnPredictedProjectileCreated(game::IProjectile* const& projectile,
                                                        const bool& alreadyExists) {
    auto* entity = dynamic_cast<game::ProjectileEntity*>(projectile);
    if (entity == nullptr) return;
    // When the projectile exists already, its view is kept and just the signal below is fired.
    if (!alreadyExists) {
        // A shot sequence reused while its entry waits: the newer shot's view replaces the older entry.
        vireo::IEntityFacade* facade = nullptr;
        // Fake projectiles are a feature of the concrete service, not of its interface. With
        // another implementation a null view is stored, which the replace and destroy handlers
        // log.
        if (auto* service = dynamic_cast<vireo::VireoService*>(VireoService.get()))
            facade = service->SpawnFakeProjectile(entity);
        _predictedProjectileFacades[entity->ShotSequence()] = facade;
    }
    Fire(_signals.PredictedProjectileSpawned, entity);
}

// The server's projectile takes over the view of the predicted one, so the shot goes on without a
// second view being created. The entry is found by the shot sequence of the previous projectile.
void SkyrendClientService::OnPredictedProjectileReplaced(game::IProjectile* const& previous,
                                                         game::IProjectile* const& next) {
    if (previous == nullptr || next == nullptr) return;
    auto found = _predictedProjectileFacades.find(previous->ShotSequence());
    if (found == _predictedProjectileFacades.end()) return;
    auto* nextEntity = dynamic_cast<vireo::GameEntity*>(next);
    if (found->second != nullptr && nextEntity != nullptr) {
        found->second->SetEntity(*nextEntity);
        // Makes the service return this view for the new entity from now on, as the view was not
        // spawned for it.
        if (VireoService) VireoService->RegisterFacade(*nextEntity, *found->second);
    } else {
        Log().Log("Predicted Projectile facade was null when attempting replacement");
    }
    // The shot is no longer a prediction. With its entry gone, a later destroy call for the same
    // sequence finds nothing and leaves the view to the new entity.
    _predictedProjectileFacades.erase(found);
}

void SkyrendClientService::OnPredictedProjectileDestroyed(game::IProjectile* const& projectile) {
    if (projectile == nullptr) return;
    auto found = _predictedProjectileFacades.find(projectile->ShotSequence());
    if (found == _predictedProjectileFacades.end()) return;
    if (found->second != nullptr)
        found->second->OnEntityDespawned();
    else
        Log().Log("Predicted Projectile projectileFacade was null when attempting destruction");
    _predictedProjectileFacades.erase(found);
}

void SkyrendClientService::OnClientInputDelayed(const bool& delayed) {
    bool alive = false;
    // IClientPawn gives no entity here, so the pawn's entry is searched for to learn whether it is
    // alive.
    if (_localPawn != nullptr) {
        for (const PawnEntry& entry : _pawnFacades)
            if (entry.Pawn == _localPawn) alive = entry.Entity->IsAlive();
    }
    // A player who is dead or has no pawn gets Reconnected even while input is delayed, so the
    // reconnecting notice is confined to a living pawn.
    if (delayed && alive)
        Fire(_signals.Reconnecting, true);
    else
        Fire(_signals.Reconnected);
}

// ---- the battle-ball objects as drawn, and the local player's view object ----

std::span<const ISkyrendClientService::BallSite> SkyrendClientService::BallSites(BallSiteKind kind) const {
    // The list for this kind is refilled on each call, so the returned span holds until the next
    // call for the same kind. Spans of other kinds are not affected.
    std::vector<BallSite>& sites = _ballSites[static_cast<std::size_t>(kind)];
    sites.clear();
    const std::vector<FacadeEntry>& entries = kind == BallSiteKind::Bomb           ? _bombFacades
                                              : kind == BallSiteKind::CapturePoint ? _capturePointFacades
                                                                                   : _bombSpawnerFacades;
    // True when some bomb belongs to no team. It is worked out once, since the same answer applies
    // to every spawner.
    const bool looseBall =
        kind == BallSiteKind::BombSpawner &&
        std::any_of(_bombFacades.begin(), _bombFacades.end(), [](const FacadeEntry& entry) {
            const auto* bomb = dynamic_cast<const game::BombEntity*>(entry.Entity);
            return bomb != nullptr && bomb->Team == game::GameTeam::None;
        });
    for (const FacadeEntry& entry : entries) {
        const auto* view = dynamic_cast<const engine::Component*>(entry.Facade);
        // A view that is not an engine component has no transform and is left out, so positions in
        // the result need not line up with the facade list.
        if (view == nullptr) continue;
        bool hasBomb = true;
        if (kind == BallSiteKind::CapturePoint) {
            const auto* point = dynamic_cast<const game::BombCapturePointEntity*>(entry.Entity);
            hasBomb = point != nullptr && point->HasBomb();
        } else if (kind == BallSiteKind::BombSpawner) {
            hasBomb = looseBall;
        }
        // The position is taken from the view and not from the entity, so it matches what is on
        // screen. For the Bomb kind the flag is true throughout.
        sites.push_back({view->GetTransform().GetPosition(), hasBomb});
    }
    return sites;
}

bool SkyrendClientService::IsLocalPlayerFacade(const vireo::IEntityFacade* facade) const {
    // The null test matters: a local player without a view would otherwise match a null facade.
    return facade != nullptr && _localPlayer != nullptr && VireoService &&
           VireoService->GetEntityFacade(*_localPlayer) == facade;
}

}  // namespace skyrend::online
