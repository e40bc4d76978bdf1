/*
 * Runs one match room on top of the netcode room: it builds the game core, routes client messages,
 * ticks the game and takes the room down when the match or its players are gone. PostStart creates
 * the core, InitGame fills it and hooks its events, and OnTick then drives the core, the queued
 * joins, the commands and the services. State changes from the core trigger scoring, de-listing
 * and teardown. Admission questions are answered from a locked copy of a few facts, which
 * RefreshAdmission renews after each tick and state change.
 */
#include "game/server/SkyrendRoom.h"

#include <algorithm>
#include <stdexcept>

#include "game/core/SessionEntity.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/WeaponContextFactory.h"
#include "game/modes/IGameMode.h"
#include "game/server/SkyrendServer.h"
#include "netcode/messages/BuiltinMessageTypes.h"

namespace skyrend::game {

namespace {

using M = SkyrendNetworkMessages;
// HandleMessage drops types from this value up while the sender has no user data; lower types pass
// without that check.
constexpr std::uint16_t FirstGameMessage = 8;

}  // namespace

// A plain IRoomServices stands in until SetServices is called, so _services is never null and the
// calls through it need no check.
SkyrendRoom::SkyrendRoom() : _services(std::make_unique<IRoomServices>()) {}

SkyrendRoom::~SkyrendRoom() {
    // The work thread must not outlive the members it uses.
    if (IsRunning()) Shutdown();
}

void SkyrendRoom::SetServices(std::unique_ptr<IRoomServices> services) {
    // Passing null goes back to the plain services instead of leaving an empty pointer.
    _services = services ? std::move(services) : std::make_unique<IRoomServices>();
}

// ---- set-up ----

void SkyrendRoom::OnRoomStarted() {
    SetSnapshotRate(RoomSnapshotRate);
    using H = vireo::ServerMessageHandler;
    // These land in _coreListeners, which HandleMessage consults after the base class has seen the
    // message. Joins, spectating and team changes go straight to the membership; the rest come
    // back to this room.
    AddMessageListener(MessageId(M::MsgPlayerChat), H(this, &SkyrendRoom::HandleMsgPlayerChat));
    AddMessageListener(MessageId(M::MsgRequestJoin), H(&_membership, &RoomMembership::HandleMsgRequestJoin));
    AddMessageListener(MessageId(M::MsgRequestSpectate),
                       H(&_membership, &RoomMembership::HandleMsgRequestSpectate));
    AddMessageListener(MessageId(M::MsgRequestTeamChange),
                       H(&_membership, &RoomMembership::HandleMsgRequestTeamChange));
    AddMessageListener(MessageId(M::MsgSetActiveLoadout), H(this, &SkyrendRoom::HandleMsgSetActiveLoadout));
    AddMessageListener(MessageId(M::MsgEmote), H(this, &SkyrendRoom::HandleMessageEmoji));
    AddMessageListener(MessageId(M::MsgClientPause), H(this, &SkyrendRoom::HandleClientPause));
    AddMessageListener(MessageId(M::MsgClientResume), H(this, &SkyrendRoom::HandleClientResume));
    _timeLivedWithoutPlayers = 0.0f;
    Log().Log("[SERVER] Room started");
}

void SkyrendRoom::PostStart() {
    if (_gameServer == nullptr) throw std::logic_error("A room is built by its game server");
    // The core gets this room as its own view of the network, so the room must outlive it.
    _gameInstance = std::make_unique<SkyrendGameCore>(
        _gameServer->DataService(), _gameServer->GetArenaCache(), this, DebugLogger(), DebugDrawer(),
        Server()->EntityTable(), CombatEntityFactories());
    _gameInstance->SetTickrate(Tickrate());
    // A command the game raises is only queued here and runs in OnTick, not in the middle of the
    // code that raised it.
    _gameInstance->OnExecuteCommand.Register(this, &SkyrendRoom::EnqueueCommand);
    // The services see the finished core before they bind their commands to its engine.
    _services->OnGameCreated(*this, *_gameInstance);
    _services->BindCommands(*this, _gameInstance->Engine());
}

void SkyrendRoom::DrawDebugOverlay() {
    if (_gameInstance) _gameInstance->DrawDebugOverlay();
}

void SkyrendRoom::InitGame() {
    SkyrendGameCore& core = *_gameInstance;
    // Both lists are emptied first, so a repeated call does not add the same bots twice.
    core.Bots.clear();
    core.AvailableBots.clear();
    if (const auto bots = core.GameData().Bots()) {
        for (const auto& bot : *bots) {
            // Shuffles while inserting: each bot goes to a random slot among those already placed
            // or to the end. For the third bot count is 2, so Next(3) has to give 0, 1 or 2, where
            // 2 appends. A larger result would point past the end of the vector.
            const auto count = static_cast<std::int32_t>(core.AvailableBots.size());
            const std::int32_t at = core.RNG().Next(count + 1);
            core.AvailableBots.insert(core.AvailableBots.begin() + at, bot);
        }
    }
    if (SessionEntity* session = Session()) {
        if (!session->IsCustom) {
            // Two sides of TeamSize: a team size of 4 gives 8 players. It is set before the
            // placeholders spawn, so the services find the final limit.
            session->MaxPlayers = 2 * _serverInfo.TeamSize;
            _services->SpawnPlaceholderPlayers(*this);
        } else if (session->FillBots) {
            _services->FillBots(*this);
        }
    }
    // Hooked after the spawning above, so events raised by that set-up do not reach the room's
    // handlers.
    core.OnGameStateChanged.Register(this, &SkyrendRoom::OnGameStateChanged);
    core.OnScoreAwarded.Register(this, &SkyrendRoom::AddScoreEvent);
    RefreshAdmission();
}

void SkyrendRoom::AddScoreEvent(const ScoreAward& award) {
    _services->AddScoreEvent(*this, award);
}

void SkyrendRoom::OnRoomStopped() {
    // The netcode server shuts a room down again each time it stops.
    if (_stopped.exchange(true)) return;
    // Takes back the hooks made in PostStart and InitGame, so the core no longer calls into a
    // stopped room.
    if (_gameInstance) {
        _gameInstance->OnGameStateChanged.UnRegister(this, &SkyrendRoom::OnGameStateChanged);
        _gameInstance->OnScoreAwarded.UnRegister(this, &SkyrendRoom::AddScoreEvent);
        _gameInstance->OnExecuteCommand.UnRegister(this, &SkyrendRoom::EnqueueCommand);
    }
    Log().Log("[SERVER] Room stopped");
}

void SkyrendRoom::OnUnhandledRoomException(const std::exception&) {
    if (_gameServer != nullptr) _gameServer->ShutdownRoom(*this);
}

// ---- state lookups ----

SessionEntity* SkyrendRoom::Session() const {
    // The core object itself lives on after teardown, so the flag is tested as well as the
    // pointer.
    return _gameInstance && !_isTornDown ? _gameInstance->Session : nullptr;
}

IGameMode* SkyrendRoom::Mode() const {
    return _gameInstance && !_isTornDown ? _gameInstance->GameMode() : nullptr;
}

GameState SkyrendRoom::State() const {
    const IGameMode* mode = Mode();
    // Idle also stands for having no mode, so callers need no null check but cannot tell the two
    // apart.
    return mode != nullptr ? mode->State() : GameState::Idle;
}

bool SkyrendRoom::IsCustomSession() const {
    const SessionEntity* session = Session();
    return session != nullptr && session->IsCustom;
}

// Compares addresses, not ids, to get from a bare reference to the shared pointer the room holds;
// null means the client is no longer in the room.
std::shared_ptr<vireo::IServerClient> SkyrendRoom::FindShared(const vireo::IServerClient& client) const {
    for (const auto& candidate : Clients()) {
        if (candidate.get() == &client) return candidate;
    }
    return nullptr;
}

void SkyrendRoom::RefreshAdmission() {
    // Session and state are read before the lock is taken, which keeps the locked part short. Call
    // this after changing anything copied below, or CanAddClient and IsFinished go on answering
    // from the old facts.
    const SessionEntity* session = Session();
    const GameState state = session != nullptr ? State() : GameState::Idle;
    std::lock_guard lock(_admissionLock);
    AdmissionFacts& facts = _admission;
    facts.TornDown = _isTornDown;
    facts.HasSession = session != nullptr;
    facts.State = state;
    facts.IsCustom = session != nullptr && session->IsCustom;
    facts.Skillz = session != nullptr && session->Skillz;
    facts.AllowSpectatorsPastSkirmish = session != nullptr && session->AllowSpectatorsPastSkirmish;
    // Stays empty after teardown, so nobody is then admitted as an existing player.
    facts.PlayerUserIDs.clear();
    if (_gameInstance && !_isTornDown) {
        for (const PlayerEntity* player : _gameInstance->Players())
            facts.PlayerUserIDs.push_back(player->UserID);
    }
    facts.Rejoins = _membership.CustomGameRejoins();
}

// ---- the room as the core sees it ----

void SkyrendRoom::EndMessage(const vireo::IServerClient& target, vireo::Pooled<vireo::DataWriter> writer,
                             vireo::QoSChannel channel) {
    // A message to a client that has left is dropped, and its pooled writer is released on return.
    if (const auto client = FindShared(target))
        ServerRoomBase::EndMessage(client.get(), std::move(writer), channel);
}

void SkyrendRoom::AddMessageListener(std::uint16_t type, MessageHandler handler) {
    // One type may have several handlers; they run in the order they were added.
    _coreListeners[type].push_back(std::move(handler));
}

std::int32_t SkyrendRoom::ExpectedPlayerCount() const {
    // Counts the listed members, not the team sizes: teams with 3 and 2 members give 5, whatever
    // TeamSize says.
    std::int32_t count = 0;
    for (const data::MatchmakingTeam& team : _serverInfo.Teams)
        count += static_cast<std::int32_t>(team.Members.size());
    return count;
}

std::string SkyrendRoom::GetUserParty(const vireo::IServerClient& client) const {
    if (_gameServer == nullptr) return {};
    return _gameServer->GetUserParty(&client).value_or(std::string());
}

void SkyrendRoom::HandleMessage(vireo::IServerClient& sender, std::uint16_t messageType,
                                vireo::DataReader& reader) {
    if (messageType >= FirstGameMessage && _gameServer != nullptr && !_gameServer->GetUserData(sender))
        return;
    // The base reads from the same reader, so the position is kept and restored before the
    // listeners get their turn.
    const vireo::DataReader::ReaderState start = reader.GetState();
    ServerRoomBase::HandleMessage(sender, messageType, reader);
    const auto found = _coreListeners.find(messageType);
    if (found == _coreListeners.end()) return;
    reader.SetState(start);
    reader.ReadUInt16();  // the acknowledged snapshot, taken by the base
    const vireo::DataReader::ReaderState body = reader.GetState();
    for (const MessageHandler& handler : found->second) {
        // Each handler starts at the body again, however much the one before it has read.
        reader.SetState(body);
        handler(sender, reader);
    }
}

// ---- the tick ----

void SkyrendRoom::OnTick(float dt) {
    if (_gameInstance && !_isTornDown) {
        _gameInstance->Tick(dt);
        // Someone must have joined successfully and a client must still be present; a connection
        // whose join failed does not keep the room alive.
        const bool occupied = _hasAnyoneConnected && !Clients().empty();
        const IGameMode* mode = Mode();
        // Only custom and PvE rooms close for lack of players, and on a Skillz server not even
        // those.
        const bool idleRule = (IsCustomSession() || (mode != nullptr && mode->IsPvE())) &&
                              !(_gameServer != nullptr && _gameServer->IsSkillzServer());
        if (!occupied && idleRule) {
            _timeLivedWithoutPlayers += dt;
            if (_timeLivedWithoutPlayers >= NoConnectAutoDestroyTime) {
                Log().LogWarning("Room has been open for over {0} seconds with no players, shutting down",
                                 NoConnectAutoDestroyTime);
                // The rest of the tick is skipped, as its work would meet a room without session
                // or mode. Teardown has already refreshed the admission facts.
                Teardown();
                return;
            }
        } else {
            // The time must be unbroken: one occupied tick starts the count from zero.
            _timeLivedWithoutPlayers = 0.0f;
        }
    }
    _membership.ProcessQueued();
    {
        // Run outside the lock: a command may queue another (for the next tick) without deadlocking.
        std::deque<std::string> commands;
        {
            std::lock_guard lock(_commandLock);
            commands.swap(_commandQueue);
        }
        for (const std::string& command : commands) {
            if (_gameInstance) _gameInstance->Engine().ExecuteCommand(command);
        }
    }
    _dispatcher.Update();
    // Tested anew, since a command or dispatched call above can change the game state and so tear
    // the room down. The services' tick can do the same, hence the further test below.
    if (_gameInstance && !_isTornDown) {
        _services->Tick(*this);
        RetryDeListing();
    }
    if (_gameInstance && !_isTornDown && !IsCustomSession()) _services->UpdateBounties(*this);
    if (_gameInstance) SetTimestamp(_gameInstance->Engine().NetworkTime);
    // Comes last, so the facts hold what this tick's joins, commands and services have changed.
    RefreshAdmission();
}

void SkyrendRoom::EnqueueCommand(const std::string& command) {
    std::lock_guard lock(_commandLock);
    // When full, the new command is lost and the older ones keep their place.
    if (_commandQueue.size() >= MaxQueued) {
        Log().LogWarning("[SERVER] Command queue full, dropping a command");
        return;
    }
    _commandQueue.push_back(command);
}

// ---- state changes and teardown ----

void SkyrendRoom::OnGameStateChanged(GameState previous, GameState current) {
    // Read before anything below can tear the room down, after which it would be false.
    const bool custom = IsCustomSession();
    if (current == GameState::GameOver && previous != GameState::GameOver) {
        _membership.ForgetRejoins();
        _services->ProcessRoundEnd(*this);
        if (_gameServer == nullptr || !_gameServer->IsSkillzServer()) _services->SubmitScores(*this);
        // If the steps above tore the room down, Teardown has de-listed it already.
        if (!_isTornDown) DeListServer();
    }
    if (previous == GameState::Skirmish && current == GameState::Starting && custom) {
        const SessionEntity* session = Session();
        if (session != nullptr && !session->AllowSpectatorsPastSkirmish) _membership.KickNonHostSpectators();
    }
    if ((previous == GameState::GameOver || previous == GameState::MapVote) &&
        (current == GameState::Skirmish || current == GameState::Starting)) {
        _membership.ForgetQuitPlayers();
    }
    // Entering Progress from a state not listed here schedules no new bounties and spawns nobody
    // afresh.
    const bool fromBeforePlay = previous == GameState::Idle || previous == GameState::MapVote ||
                                previous == GameState::Skirmish || previous == GameState::Starting ||
                                previous == GameState::Progress;
    if (current == GameState::Progress && fromBeforePlay) {
        _services->ScheduleBounties(*this);
        if (const IGameMode* mode = Mode(); mode != nullptr && mode->IsPvE()) {
            // Walks a copy, because spawning may change the core's player list during the loop.
            for (PlayerEntity* player : std::vector<PlayerEntity*>(_gameInstance->Players().begin(),
                                                                   _gameInstance->Players().end())) {
                if (player->IsHuman())
                    _services->SetPlayerLoadoutAndSpawn(*this, *player, SurvivalLoadoutSelectionIndex);
            }
        }
    }
    if (GameStateExtensions::IsInProgress(current)) _services->BroadcastScheduledPickupSpawns(*this, current);
    // GameOver to MapVote tears the room down, and so does reaching GameOver with no clients left.
    // With clients present the room stays up until the state moves on.
    if ((previous == GameState::GameOver && current != GameState::GameOver) ||
        (current == GameState::GameOver && Clients().empty())) {
        Teardown();
    }
    RefreshAdmission();
}

void SkyrendRoom::Teardown() {
    if (_isTornDown) return;
    // A copy of the list, since a disconnect may remove the client from Clients() during the loop.
    for (const auto& client :
         std::vector<std::shared_ptr<vireo::IServerClient>>(Clients().begin(), Clients().end())) {
        client->Disconnect("");
    }
    if (_gameInstance) {
        vireo::GameEngine& engine = _gameInstance->Engine();
        const auto entities = engine.Entities();
        // Plain pointers are gathered first, so destroying entities cannot upset the walk. It runs
        // backwards, taking later entries before earlier ones.
        std::vector<vireo::GameEntity*> all;
        for (const auto& entity : entities) all.push_back(entity.get());
        // The engine returns destroyed entities to their pools itself.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            vireo::GameEntity* entity = *it;
            // Destroying one entity may have destroyed others further along.
            if (entity == nullptr || entity->IsDestroyed()) continue;
            // Despawn needs the network id and must come before Destroy; entities without an id
            // skip it.
            if (!entity->NetworkID().IsEmpty()) Despawn(*entity);
            entity->Destroy();
        }
        // The mode and the session are gone with the entities; the core must not reach them again.
        _gameInstance->SetGameMode(nullptr);
        _gameInstance->Session = nullptr;
    }
    DeListServer();
    if (_gameServer != nullptr) _gameServer->ShutdownRoom(*this);
    // Set only now: during the steps above Session() and Mode() still ask the core, and from here
    // on they give null.
    _isTornDown = true;
    RefreshAdmission();
}

void SkyrendRoom::DeListServer() {
    // Makes repeated calls harmless: GameOver de-lists the room, and the later Teardown finds the
    // status already STOPPED.
    if (_serverInfo.ServerStatus == data::ServerInfo::StoppedStatus) return;
    _serverInfo.ServerStatus = data::ServerInfo::StoppedStatus;
    _deListRetry.Reset();
    PutStoppedStatus();
}

void SkyrendRoom::PutStoppedStatus() {
    if (_gameServer == nullptr) return;
    _deListRetry.OnAttempt();
    // The callback holds the flag's pointer and not the room, and does no more than set it;
    // RetryDeListing picks the failure up on a later tick.
    _gameServer->UpdateServerObject(_serverInfo, [failed = _deListFailed] { failed->store(true); });
}

void SkyrendRoom::RetryDeListing() {
    const double now = _gameInstance->Engine().NetworkTime;
    // The exchange consumes a failure, so each is counted once. OnFailure returning false means no
    // further attempt is planned, and the error is logged.
    if (_deListFailed->exchange(false) && !_deListRetry.OnFailure(now)) {
        Log().LogError("[SERVER] The server record is still listed after {0} de-listing attempts",
                       _deListRetry.Attempts());
    }
    if (_deListRetry.TakeDue(now)) PutStoppedStatus();
}

void SkyrendRoom::HandleClientPause(vireo::IServerClient&, vireo::DataReader&) {
    // Manual pause and resume work only when the server is both offline and a Skillz server; other
    // requests are ignored silently.
    if (_gameServer == nullptr || !_gameServer->IsOfflineMode() || !_gameServer->IsSkillzServer()) return;
    if (IGameMode* mode = Mode()) mode->BeginManualPause();
}

void SkyrendRoom::HandleClientResume(vireo::IServerClient&, vireo::DataReader&) {
    if (_gameServer == nullptr || !_gameServer->IsOfflineMode() || !_gameServer->IsSkillzServer()) return;
    if (IGameMode* mode = Mode()) mode->BeginManualResume();
}

void SkyrendRoom::HandleMsgPlayerChat(vireo::IServerClient& sender, vireo::DataReader& reader) {
    _services->HandleMsgPlayerChat(*this, sender, reader);
}

void SkyrendRoom::HandleMsgSetActiveLoadout(vireo::IServerClient& sender, vireo::DataReader& reader) {
    _services->HandleMsgSetActiveLoadout(*this, sender, reader);
}

void SkyrendRoom::HandleMessageEmoji(vireo::IServerClient& sender, vireo::DataReader& reader) {
    _services->HandleMessageEmoji(*this, sender, reader);
}

// ---- admission ----

bool SkyrendRoom::Finished(const AdmissionFacts& facts) {
    // Takes the facts as an argument and locks nothing, because both callers already hold
    // _admissionLock. GameOver counts only while there is a session.
    return facts.TornDown || (facts.HasSession && facts.State == GameState::GameOver);
}

bool SkyrendRoom::IsFinished() const {
    std::lock_guard lock(_admissionLock);
    return Finished(_admission);
}

JoinGameStatus SkyrendRoom::CanAddClient(const vireo::IServerClient& client, GameTeam preferredTeam) {
    const auto userID = static_cast<std::int32_t>(client.ClientID());
    bool finished = false;
    bool allowed = false;
    bool remembered = false;
    {
        std::lock_guard lock(_admissionLock);
        const AdmissionFacts& f = _admission;
        // Comes before the finished check, so a user who already has a player in the game is let
        // back in even at game over.
        if (std::find(f.PlayerUserIDs.begin(), f.PlayerUserIDs.end(), userID) != f.PlayerUserIDs.end())
            return JoinGameStatus::Allowed;
        finished = Finished(f);
        // Refuses only a custom, non-Skillz game that is in progress and does not allow late
        // spectators.
        allowed = !f.IsCustom || f.Skillz || !GameStateExtensions::IsInProgress(f.State) ||
                  f.AllowSpectatorsPastSkirmish;
        const auto rejoin = f.Rejoins.find(userID);
        // A remembered player gets past that refusal only when asking for the same team as before.
        remembered = rejoin != f.Rejoins.end() && GameTeamExtensions::Compare(rejoin->second, preferredTeam);
    }
    // A room that has torn itself down plays no more.
    if (finished) {
        Log().LogWarning("Room can't add player {0} because room is in game over", client.ClientID());
        return JoinGameStatus::LastMinute;
    }
    if (allowed || remembered) return JoinGameStatus::Allowed;
    Log().LogWarning("Room can't add player {0} because it's an in-progress custom game", client.ClientID());
    return JoinGameStatus::InProgress;
}

// ---- joins and leaves ----

void SkyrendRoom::OnClientJoined(vireo::IServerClient& client, vireo::DataWriter& writer) {
    // Set only when the membership reports success; OnTick relies on it to tell a real join from a
    // mere connection.
    if (_membership.OnClientJoined(client, writer)) _hasAnyoneConnected = true;
}

void SkyrendRoom::OnClientLeft(vireo::IServerClient& client) {
    _membership.OnClientLeft(client);
}

}  // namespace skyrend::game
