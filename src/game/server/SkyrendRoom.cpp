#include "game/server/SkyrendRoom.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "game/ai/BotPlayerEntity.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/IPawn.h"
#include "game/entities/WeaponContextFactory.h"
#include "game/modes/GameModeLogic.h"
#include "game/modes/GameModePractice.h"
#include "game/modes/IGameMode.h"
#include "game/server/ClaimedUserData.h"
#include "game/server/SkyrendServer.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/messages/BuiltinMessageTypes.h"

namespace skyrend::game {

namespace {

using M = SkyrendNetworkMessages;
constexpr const char* PlayerTemplateName = "Player";
constexpr std::uint16_t FirstGameMessage = 8;

GameTeam ReadTeam(vireo::DataReader& reader) { return static_cast<GameTeam>(reader.ReadBits(4)); }

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

SkyrendRoom::SkyrendRoom() : _services(std::make_unique<IRoomServices>()) {}

SkyrendRoom::~SkyrendRoom() {
    // The work thread must not outlive the members it uses.
    if (IsRunning()) Shutdown();
}

void SkyrendRoom::SetServices(std::unique_ptr<IRoomServices> services) {
    _services = services ? std::move(services) : std::make_unique<IRoomServices>();
}

// ---- set-up ----

void SkyrendRoom::OnRoomStarted() {
    SetSnapshotRate(RoomSnapshotRate);
    using H = vireo::ServerMessageHandler;
    AddMessageListener(MessageId(M::MsgPlayerChat), H(this, &SkyrendRoom::HandleMsgPlayerChat));
    AddMessageListener(MessageId(M::MsgRequestJoin), H(this, &SkyrendRoom::HandleMsgRequestJoin));
    AddMessageListener(MessageId(M::MsgRequestSpectate), H(this, &SkyrendRoom::HandleMsgRequestSpectate));
    AddMessageListener(MessageId(M::MsgRequestTeamChange), H(this, &SkyrendRoom::HandleMsgRequestTeamChange));
    AddMessageListener(MessageId(M::MsgSetActiveLoadout), H(this, &SkyrendRoom::HandleMsgSetActiveLoadout));
    AddMessageListener(MessageId(M::MsgEmote), H(this, &SkyrendRoom::HandleMessageEmoji));
    AddMessageListener(MessageId(M::MsgClientPause), H(this, &SkyrendRoom::HandleClientPause));
    AddMessageListener(MessageId(M::MsgClientResume), H(this, &SkyrendRoom::HandleClientResume));
    _timeLivedWithoutPlayers = 0.0f;
    Log().Log("[SERVER] Room started");
}

void SkyrendRoom::PostStart() {
    if (_gameServer == nullptr) throw std::logic_error("A room is built by its game server");
    _gameInstance = std::make_unique<SkyrendGameCore>(_gameServer->DataService(), _gameServer->GetArenaCache(), this,
                                                      DebugLogger(), DebugDrawer(), Server()->EntityTable(),
                                                      CombatEntityFactories());
    _gameInstance->SetTickrate(Tickrate());
    _gameInstance->OnExecuteCommand.Register(this, &SkyrendRoom::EnqueueCommand);
    _services->OnGameCreated(*this, *_gameInstance);
    _services->BindCommands(*this, _gameInstance->Engine());
}

void SkyrendRoom::DrawDebugOverlay() {
    if (_gameInstance) _gameInstance->DrawDebugOverlay();
}

void SkyrendRoom::InitGame() {
    SkyrendGameCore& core = *_gameInstance;
    core.Bots.clear();
    core.AvailableBots.clear();
    if (const auto bots = core.GameData().Bots()) {
        for (const auto& bot : *bots) {
            const auto count = static_cast<std::int32_t>(core.AvailableBots.size());
            const std::int32_t at = core.RNG().Next(count + 1);
            core.AvailableBots.insert(core.AvailableBots.begin() + at, bot);
        }
    }
    if (SessionEntity* session = Session()) {
        if (!session->IsCustom) {
            session->MaxPlayers = 2 * _serverInfo.TeamSize;
            _services->SpawnPlaceholderPlayers(*this);
        } else if (session->FillBots) {
            _services->FillBots(*this);
        }
    }
    core.OnGameStateChanged.Register(this, &SkyrendRoom::OnGameStateChanged);
    core.OnScoreAwarded.Register(this, &SkyrendRoom::AddScoreEvent);
    RefreshAdmission();
}

void SkyrendRoom::AddScoreEvent(const ScoreAward& award) { _services->AddScoreEvent(*this, award); }

void SkyrendRoom::OnRoomStopped() {
    // The netcode server shuts a room down again each time it stops.
    if (_stopped.exchange(true)) return;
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
    return _gameInstance && !_isTornDown ? _gameInstance->Session : nullptr;
}

IGameMode* SkyrendRoom::Mode() const { return _gameInstance && !_isTornDown ? _gameInstance->GameMode() : nullptr; }

GameState SkyrendRoom::State() const {
    const IGameMode* mode = Mode();
    return mode != nullptr ? mode->State() : GameState::Idle;
}

bool SkyrendRoom::IsCustomSession() const {
    const SessionEntity* session = Session();
    return session != nullptr && session->IsCustom;
}

std::shared_ptr<vireo::IServerClient> SkyrendRoom::FindShared(const vireo::IServerClient& client) const {
    for (const auto& candidate : Clients()) {
        if (candidate.get() == &client) return candidate;
    }
    return nullptr;
}

PlayerEntity* SkyrendRoom::PlayerOf(const vireo::IServerClient& client) const {
    const auto found = _playerMap.find(&client);
    return found != _playerMap.end() ? found->second.Get() : nullptr;
}

void SkyrendRoom::SetClientPlayer(vireo::IServerClient& client, PlayerEntity& player) {
    PlayerEntity* earlier = PlayerOf(client);
    if (earlier != nullptr && earlier != &player) RemovePlayer(*earlier);
    _playerMap[&client] = PlayerEntity::PlayerRef(&player);
}

void SkyrendRoom::RefreshAdmission() {
    AdmissionFacts facts;
    facts.TornDown = _isTornDown;
    if (const SessionEntity* session = Session()) {
        facts.HasSession = true;
        facts.State = State();
        facts.IsCustom = session->IsCustom;
        facts.Skillz = session->Skillz;
        facts.AllowSpectatorsPastSkirmish = session->AllowSpectatorsPastSkirmish;
    }
    if (_gameInstance && !_isTornDown) {
        for (const PlayerEntity* player : _gameInstance->Players()) facts.PlayerUserIDs.insert(player->UserID);
    }
    facts.Rejoins = _customGameRejoins;
    std::lock_guard lock(_admissionLock);
    _admission = std::move(facts);
}

// ---- the room as the core sees it ----

void SkyrendRoom::EndMessage(const vireo::IServerClient& target, vireo::Pooled<vireo::DataWriter> writer,
                             vireo::QoSChannel channel) {
    if (const auto client = FindShared(target)) ServerRoomBase::EndMessage(client.get(), std::move(writer), channel);
}

void SkyrendRoom::AddMessageListener(std::uint16_t type, MessageHandler handler) {
    _coreListeners[type].push_back(std::move(handler));
}

std::int32_t SkyrendRoom::ExpectedPlayerCount() const {
    std::int32_t count = 0;
    for (const MatchmakingTeam& team : _serverInfo.Teams) count += static_cast<std::int32_t>(team.Members.size());
    return count;
}

std::string SkyrendRoom::GetUserParty(const vireo::IServerClient& client) const {
    if (_gameServer == nullptr) return {};
    return _gameServer->GetUserParty(&client).value_or(std::string());
}

void SkyrendRoom::HandleMessage(vireo::IServerClient& sender, std::uint16_t messageType, vireo::DataReader& reader) {
    if (messageType >= FirstGameMessage && _gameServer != nullptr && !_gameServer->GetUserData(sender)) return;
    const vireo::DataReader::ReaderState start = reader.GetState();
    ServerRoomBase::HandleMessage(sender, messageType, reader);
    const auto found = _coreListeners.find(messageType);
    if (found == _coreListeners.end()) return;
    reader.SetState(start);
    reader.ReadUInt16();  // the acknowledged snapshot, taken by the base
    const vireo::DataReader::ReaderState body = reader.GetState();
    for (const MessageHandler& handler : found->second) {
        reader.SetState(body);
        handler(sender, reader);
    }
}

// ---- the tick ----

void SkyrendRoom::OnTick(float dt) {
    if (_gameInstance && !_isTornDown) {
        _gameInstance->Tick(dt);
        const bool occupied = _hasAnyoneConnected && !Clients().empty();
        const IGameMode* mode = Mode();
        const bool idleRule = (IsCustomSession() || (mode != nullptr && mode->IsPvE())) &&
                              !(_gameServer != nullptr && _gameServer->IsSkillzServer());
        if (!occupied && idleRule) {
            _timeLivedWithoutPlayers += dt;
            if (_timeLivedWithoutPlayers >= NoConnectAutoDestroyTime) {
                Log().LogWarning("Room has been open for over {0} seconds with no players, shutting down",
                                 NoConnectAutoDestroyTime);
                Teardown();
                return;
            }
        } else {
            _timeLivedWithoutPlayers = 0.0f;
        }
    }
    {
        std::lock_guard lock(_joinLock);
        for (const JoinRequest& request : _joinQueue) ProcessRequestJoin(request);
        _joinQueue.clear();
    }
    {
        std::lock_guard lock(_spectateLock);
        for (const auto& client : _spectateQueue) ProcessRequestSpectate(client);
        _spectateQueue.clear();
    }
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
    if (_gameInstance && !_isTornDown) {
        _services->Tick(*this);
        RetryDeListing();
    }
    if (_gameInstance && !_isTornDown && !IsCustomSession()) _services->UpdateBounties(*this);
    if (_gameInstance) SetTimestamp(_gameInstance->Engine().NetworkTime);
    RefreshAdmission();
}

void SkyrendRoom::EnqueueCommand(const std::string& command) {
    std::lock_guard lock(_commandLock);
    if (_commandQueue.size() >= MaxQueued) {
        Log().LogWarning("[SERVER] Command queue full, dropping a command");
        return;
    }
    _commandQueue.push_back(command);
}

// ---- state changes and teardown ----

void SkyrendRoom::OnGameStateChanged(GameState previous, GameState current) {
    const bool custom = IsCustomSession();
    if (current == GameState::GameOver && previous != GameState::GameOver) {
        _customGameRejoins.clear();
        _services->ProcessRoundEnd(*this);
        if (_gameServer == nullptr || !_gameServer->IsSkillzServer()) _services->SubmitScores(*this);
        if (!_isTornDown) DeListServer();
    }
    if (previous == GameState::Skirmish && current == GameState::Starting && custom) {
        const SessionEntity* session = Session();
        if (session != nullptr && !session->AllowSpectatorsPastSkirmish) KickNonHostSpectators();
    }
    if ((previous == GameState::GameOver || previous == GameState::MapVote) &&
        (current == GameState::Skirmish || current == GameState::Starting)) {
        _quitPlayers.clear();
    }
    const bool fromBeforePlay = previous == GameState::Idle || previous == GameState::MapVote ||
                                previous == GameState::Skirmish || previous == GameState::Starting ||
                                previous == GameState::Progress;
    if (current == GameState::Progress && fromBeforePlay) {
        _services->ScheduleBounties(*this);
        if (const IGameMode* mode = Mode(); mode != nullptr && mode->IsPvE()) {
            for (PlayerEntity* player : std::vector<PlayerEntity*>(_gameInstance->Players().begin(),
                                                                   _gameInstance->Players().end())) {
                if (player->IsHuman()) _services->SetPlayerLoadoutAndSpawn(*this, *player, SurvivalLoadoutSelectionIndex);
            }
        }
    }
    if (GameStateExtensions::IsInProgress(current)) _services->BroadcastScheduledPickupSpawns(*this, current);
    if ((previous == GameState::GameOver && current != GameState::GameOver) ||
        (current == GameState::GameOver && Clients().empty())) {
        Teardown();
    }
    RefreshAdmission();
}

void SkyrendRoom::KickNonHostSpectators() {
    const SessionEntity* session = Session();
    for (vireo::IServerClient* spectator : std::vector<vireo::IServerClient*>(_spectators)) {
        const auto record = _gameServer != nullptr ? _gameServer->GetUserData(*spectator) : std::nullopt;
        if (!record || !record->Data || record->Data->UserID == session->CustomGameHostUserID) continue;
        Log().Log("[SERVER] Kicking out non-host spectator {0} {1} as AllowSpectatorsPastSkirmish is false.",
                  record->Data->Alias, record->Data->UserID);
        spectator->Disconnect(SpectatingUnsupportedKey);
    }
}

void SkyrendRoom::Teardown() {
    if (_isTornDown) return;
    for (const auto& client : std::vector<std::shared_ptr<vireo::IServerClient>>(Clients().begin(), Clients().end())) {
        client->Disconnect("");
    }
    if (_gameInstance) {
        vireo::GameEngine& engine = _gameInstance->Engine();
        const auto entities = engine.Entities();
        std::vector<vireo::GameEntity*> all;
        for (const auto& entity : entities) all.push_back(entity.get());
        // The engine returns destroyed entities to their pools itself.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            vireo::GameEntity* entity = *it;
            if (entity == nullptr || entity->IsDestroyed()) continue;
            if (!entity->NetworkID().IsEmpty()) Despawn(*entity);
            entity->Destroy();
        }
        // The mode and the session are gone with the entities; the core must not reach them again.
        _gameInstance->SetGameMode(nullptr);
        _gameInstance->Session = nullptr;
    }
    DeListServer();
    if (_gameServer != nullptr) _gameServer->ShutdownRoom(*this);
    _isTornDown = true;
    RefreshAdmission();
}

void SkyrendRoom::DeListServer() {
    if (_serverInfo.ServerStatus == ServerInfo::StoppedStatus) return;
    _serverInfo.ServerStatus = ServerInfo::StoppedStatus;
    _deListRetry.Reset();
    PutStoppedStatus();
}

void SkyrendRoom::PutStoppedStatus() {
    if (_gameServer == nullptr) return;
    _deListRetry.OnAttempt();
    _gameServer->UpdateServerObject(_serverInfo, [failed = _deListFailed] { failed->store(true); });
}

void SkyrendRoom::RetryDeListing() {
    const double now = _gameInstance->Engine().NetworkTime;
    if (_deListFailed->exchange(false) && !_deListRetry.OnFailure(now)) {
        Log().LogError("[SERVER] The server record is still listed after {0} de-listing attempts",
                       _deListRetry.Attempts());
    }
    if (_deListRetry.TakeDue(now)) PutStoppedStatus();
}

void SkyrendRoom::HandleClientPause(vireo::IServerClient&, vireo::DataReader&) {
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

JoinGameStatus SkyrendRoom::CanAddClient(const vireo::IServerClient& client, GameTeam preferredTeam) {
    const auto userID = static_cast<std::int32_t>(client.ClientID());
    bool tornDown = false;
    bool hasSession = false;
    GameState state = GameState::Idle;
    bool allowed = false;
    bool remembered = false;
    {
        std::lock_guard lock(_admissionLock);
        const AdmissionFacts& f = _admission;
        if (f.PlayerUserIDs.contains(userID)) return JoinGameStatus::Allowed;
        tornDown = f.TornDown;
        hasSession = f.HasSession;
        state = f.State;
        allowed = !f.IsCustom || f.Skillz || !GameStateExtensions::IsInProgress(f.State) ||
                  f.AllowSpectatorsPastSkirmish;
        const auto rejoin = f.Rejoins.find(userID);
        remembered = rejoin != f.Rejoins.end() && GameTeamExtensions::Compare(rejoin->second, preferredTeam);
    }
    // A room that has torn itself down plays no more.
    if (tornDown || (hasSession && state == GameState::GameOver)) {
        Log().LogWarning("Room can't add player {0} because room is in game over", client.ClientID());
        return JoinGameStatus::LastMinute;
    }
    if (allowed || remembered) return JoinGameStatus::Allowed;
    Log().LogWarning("Room can't add player {0} because it's an in-progress custom game", client.ClientID());
    return JoinGameStatus::InProgress;
}

// ---- joins ----

void SkyrendRoom::WritePickupSchedule(vireo::IDataWriter& writer,
                                      std::span<const ModeSpawnRules::ItemSpawner> spawners) {
    const std::size_t count = std::min<std::size_t>(spawners.size(), std::numeric_limits<std::uint8_t>::max());
    writer.WriteByte(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const ModeSpawnRules::ItemSpawner& spawner = spawners[i];
        const ItemSpawnAnchor* anchor = spawner.SourceAnchor;
        writer.WriteByte(static_cast<std::uint8_t>(anchor != nullptr ? anchor->ItemType : 0));
        writer.WriteDouble(spawner.TimerStarted);
        writer.WriteDouble(spawner.ScheduledSpawnTime);
        writer.WriteSingle(anchor != nullptr ? anchor->Position.X : 0.0f, 0.1f);
        writer.WriteSingle(anchor != nullptr ? anchor->Position.Y : 0.0f, 0.1f);
    }
}

void SkyrendRoom::OnClientJoined(vireo::IServerClient& client, vireo::DataWriter& writer) {
    const SessionEntity* session = Session();
    const auto userID = static_cast<std::int32_t>(client.ClientID());
    const auto remembered = _customGameRejoins.find(userID);
    const bool hasRejoin = remembered != _customGameRejoins.end();
    const bool custom = session != nullptr && session->IsCustom;
    const bool admit = !custom || hasRejoin || session->AllowSpectatorsPastSkirmish ||
                       !GameStateExtensions::IsInProgress(State());
    if (!admit) {
        Log().Log("[SERVER] Client KICKED. No spectators allowed while game is in progress!");
        client.Disconnect("");
        return;
    }
    const bool skillz = _gameServer != nullptr && _gameServer->IsSkillzServer();
    const bool offline = _gameServer != nullptr && _gameServer->IsOfflineMode();
    const bool autoJoin = !skillz && !offline &&
                          (!custom || (session != nullptr && (session->NeverLeaveSkirmish || session->PauseOnDisconnect)));
    // The spectator seats limit spectators only: a client that is about to play is never turned away by it.
    const std::int32_t maxSpectators = session != nullptr ? session->MaxSpectators : 0;
    if (!autoJoin && maxSpectators >= 1 && static_cast<std::int32_t>(_spectators.size()) >= maxSpectators) {
        Log().Log("[SERVER] Client KICKED. No empty spectator slots!");
        client.Disconnect("");
        return;
    }

    _hasAnyoneConnected = true;
    Log().Log("[SERVER] Client joined room");
    writer.WriteString(_serverInfo.UID);
    writer.WriteInt32(session != nullptr ? session->RoomConfigID : 0);
    _tempItemSpawners.clear();
    if (auto* logic = dynamic_cast<GameModeLogic*>(Mode())) {
        for (const ModeSpawnRules::ItemSpawner& spawner : logic->ItemSpawners()) {
            if (spawner.ItemRef.Get() == nullptr) _tempItemSpawners.push_back(spawner);
        }
    }
    WritePickupSchedule(writer, _tempItemSpawners);
    writer.WriteString(_serverInfo.ShortCode);
    writer.WriteBool(custom);

    if (autoJoin) {
        std::lock_guard lock(_joinLock);
        if (const auto shared = FindShared(client)) _joinQueue.push_back(JoinRequest{shared, GameTeam::None, {}, {}});
        return;
    }
    writer.WriteBool(hasRejoin);
    if (hasRejoin) writer.WriteBits(static_cast<std::uint32_t>(remembered->second), 4);
    if (Contains(_spectators, &client)) {
        Log().LogWarning("[SERVER] {0} already included newly joined client! UserID: {1}", "_spectators",
                         client.ClientID());
    } else {
        _spectators.push_back(&client);
    }
    if (session != nullptr && session->FillBots) _services->FillBots(*this);
    UpdateSpectatorList();
}

data::ServerUserData SkyrendRoom::ReadUserData(vireo::DataReader& reader) {
    data::ServerUserData data;
    data.IsAdmin = reader.ReadInt32();
    data.UserID = reader.ReadInt32();
    data.Alias = reader.ReadString();
    for (std::int32_t* field : {&data.LevelID, &data.XP, &data.LeagueID, &data.Valor, &data.BadgeID, &data.AvatarID,
                                &data.AvatarTypeUpgradeLevelID, &data.JetID, &data.Perk1ID, &data.Perk2ID,
                                &data.Perk3ID, &data.BountyRarity, &data.BountyTime, &data.TotalGames,
                                &data.PlayShards}) {
        *field = reader.ReadInt32();
    }
    const std::int32_t count = reader.ReadInt32();
    // Every loadout takes 160 bits; a count the message cannot hold is refused before anything is reserved.
    constexpr std::int32_t LoadoutBits = 5 * 32;
    if (count < 0 || std::int64_t(count) * LoadoutBits > reader.BitsRemaining()) {
        vireo::ThrowError(vireo::ErrorKind::ArgumentOutOfRange, "The join request holds a bad loadout count");
    }
    std::vector<data::UserLoadoutData> loadouts(static_cast<std::size_t>(count));
    for (data::UserLoadoutData& loadout : loadouts) {
        loadout.ID = reader.ReadInt32();
        loadout.PrimaryID = reader.ReadInt32();
        loadout.PrimaryUpgradeLevelID = reader.ReadInt32();
        loadout.SecondaryID = reader.ReadInt32();
        loadout.SecondaryUpgradeLevelID = reader.ReadInt32();
    }
    data.Loadout = std::move(loadouts);
    return data;
}

data::SkillzMatchData SkyrendRoom::ReadSkillzParameters(vireo::DataReader& reader) {
    data::SkillzMatchData match;
    match.MapID = reader.ReadInt32();
    match.ModeID = reader.ReadInt32();
    match.Duration = reader.ReadInt32();
    return match;
}

std::optional<data::SkillzMatchData> SkyrendRoom::CheckedMatchData(const data::SkillzMatchData& match) const {
    if (_gameServer == nullptr || _gameServer->IsInProcess()) return match;
    const data::IDataService& data = *_gameServer->DataService();
    const bool known = data.GetMap(match.MapID) != nullptr && data.GetGameMode(match.ModeID) != nullptr;
    if (!known || match.Duration < 0 || match.Duration > MaxSkillzDurationSeconds) {
        Log().LogWarning("[SERVER] Ignoring unknown match parameters (map {0}, mode {1}, duration {2})", match.MapID,
                         match.ModeID, match.Duration);
        return std::nullopt;
    }
    return match;
}

void SkyrendRoom::HandleMsgRequestJoin(vireo::IServerClient& sender, vireo::DataReader& reader) {
    const bool offline = _gameServer != nullptr && _gameServer->IsOfflineMode();
    const bool skillz = _gameServer != nullptr && _gameServer->IsSkillzServer();
    JoinRequest request;
    try {
        request.PreferredTeam = ReadTeam(reader);
        if (offline || skillz) request.UserData = ReadUserData(reader);
        if (skillz) request.MatchData = ReadSkillzParameters(reader);
    } catch (const vireo::NetcodeError& e) {
        Log().LogWarning("[SERVER] Dropped a malformed join request from {0}: {1}", sender.ClientID(), e.what());
        return;
    }
    // What a client says about itself is believed only inside the process that runs it.
    if (request.UserData && !(_gameServer != nullptr && _gameServer->IsInProcess())) {
        request.UserData->IsAdmin = 0;
        request.UserData->UserID = static_cast<std::int32_t>(sender.ClientID());
        if (_gameServer != nullptr && _gameServer->DataService() != nullptr) {
            const std::vector<std::string> refused =
                ClaimedUserData::Check(*request.UserData, *_gameServer->DataService());
            if (!refused.empty()) {
                std::string list;
                for (const std::string& value : refused) list += (list.empty() ? "" : ", ") + value;
                Log().LogWarning("[SERVER] Refused from the join request of {0}: {1}", sender.ClientID(),
                                 list);
            }
        }
    }
    if (request.MatchData) request.MatchData = CheckedMatchData(*request.MatchData);
    if (!IsCustomSession()) request.PreferredTeam = GameTeam::None;
    request.JoiningClient = FindShared(sender);
    if (!request.JoiningClient) return;
    std::lock_guard lock(_joinLock);
    if (_joinQueue.size() >= MaxQueued) {
        Log().LogWarning("[SERVER] Join queue full, dropping the request of {0}", sender.ClientID());
        return;
    }
    _joinQueue.push_back(std::move(request));
}

PlayerEntity* SkyrendRoom::CreatePlayer(const data::ServerUserData& data, GameTeam team, vireo::IServerClient& client) {
    SkyrendGameCore& core = *_gameInstance;
    const auto* playerTemplate = core.Engine().EntityTable().FindByName<PlayerEntity>(PlayerTemplateName);
    if (playerTemplate == nullptr) {
        Log().LogError("[SERVER] No player template \"{0}\", cannot add {1}", PlayerTemplateName, client.ClientID());
        return nullptr;
    }
    PlayerEntity& player = core.CreatePlayer(playerTemplate, data.Alias, data.AvatarID, data.JetID,
                                             static_cast<std::int32_t>(client.ClientID()), team, &client);
    player.LevelID = data.LevelID;
    player.BadgeID = data.BadgeID;
    player.IsPassHolder = data.IsPassHolder;
    player.AvatarTypeUpgradeLevelID = data.AvatarTypeUpgradeLevelID;
    if (data.Clan) {
        player.ClanID = data.Clan->ClanID;
        player.ClanTag = data.Clan->tag;
        player.ClanSymbol = data.Clan->TagSymbol;
        player.ClanColor1 = data.Clan->TagColor1;
        player.ClanColor2 = data.Clan->TagColor2;
    }
    _services->InitPlayerLoadouts(*this, player);
    core.Spawn(player);
    _playerMap[&client] = PlayerEntity::PlayerRef(&player);
    return &player;
}

void SkyrendRoom::ProcessRequestJoin(const JoinRequest& request) {
    vireo::IServerClient* client = request.JoiningClient.get();
    // A client that left meanwhile gets nothing; nor does one of a room without a match.
    if (client == nullptr || !FindShared(*client) || !_gameInstance || _isTornDown) return;
    SkyrendGameCore& core = *_gameInstance;
    for (const PlayerEntity* player : core.Players()) {
        if (player->OwnerClient == client) {
            Log().LogWarning("[SERVER] Ignoring join request from player with ClientID: {0}. Already has a player!",
                             client->ClientID());
            return;
        }
    }
    const auto record = _gameServer != nullptr ? _gameServer->GetUserData(*client) : std::nullopt;
    if (!record) return;  // its server record is already gone
    std::shared_ptr<const data::ServerUserData> data = record->Data;
    if (!data && request.UserData) {
        data = std::make_shared<const data::ServerUserData>(*request.UserData);
        _gameServer->AdoptUserData(*client, data);
        Log().Log("[SERVER] {0} will use the UserData passed in their JoinRequest.", client->ClientID());
    }
    if (!data) {
        Log().LogWarning("[SERVER] {0} joined the server with no user data. User data is required for this configuration.",
                         client->ClientID());
    }
    if (client->ClientID() == InvalidClientID) return;

    const SessionEntity* session = Session();
    const IGameMode* mode = Mode();
    GameTeam team = GameTeam::None;
    if (session != nullptr && session->IsCustom) {
        const bool survival = request.MatchData && request.MatchData->ModeID == SurvivalGameModeID;
        team = (mode != nullptr && mode->IsPvE()) || survival ? GameTeam::Team1 : request.PreferredTeam;
    } else if (_serverInfo.NumTeams <= 1) {
        team = core.AutoAssignTeam();
    } else {
        const auto userID = static_cast<std::int32_t>(client->ClientID());
        const auto inTeam = [&](std::size_t index) {
            return index < _serverInfo.Teams.size() && Contains(_serverInfo.Teams[index].Members, userID);
        };
        if (inTeam(0)) {
            team = GameTeam::Team1;
        } else if (inTeam(1)) {
            team = GameTeam::Team2;
        } else {
            ProcessRequestSpectate(request.JoiningClient);
            return;
        }
    }
    if (!data) {
        Log().Log("[SERVER] {0} was denied because it has no user data. If the server is in offline mode, the user data "
                  "must be passed by the client's JoinRequest.",
                  client->ClientID());
        return;
    }

    vireo::Pooled<vireo::DataWriter> writer = BeginMessage(MessageId(M::MsgJoinResponse));
    const JoinGameStatus status = CanAddClient(*client, team);
    if (status != JoinGameStatus::Allowed) {
        writer->WriteBool(false);
        writer->WriteByte(static_cast<std::uint8_t>(status));
        ServerRoomBase::EndMessage(client, std::move(writer), vireo::QoSChannel::Reliable);
        return;
    }
    if (_gameServer != nullptr && _gameServer->IsSkillzServer()) {
        if (!request.MatchData) {
            Log().LogWarning("[SERVER] {0} joined a Skillz server with no match data. Match data is required for this "
                             "configuration.",
                             client->ClientID());
        } else if (session != nullptr && session->MapID == SkyrendServer::TutorialMapID) {
            LoadSkillzMatch(*request.MatchData);
        }
    }
    PlayerEntity* earlier = core.FindPlayerByUserID(static_cast<std::int32_t>(client->ClientID()));
    if (earlier != nullptr) team = earlier->Team;
    PlayerEntity* player = CreatePlayer(*data, team, *client);
    if (player == nullptr) return;
    if (earlier != nullptr) {
        player->CopyFrom(*earlier, false);
        const auto* bot = dynamic_cast<const IBotPlayer*>(earlier);
        const auto* substitute = dynamic_cast<const BotPlayerEntity*>(earlier);
        vireo::GameEntity* pawn = earlier->ControlledEntity();
        // The bot that stood in for this human hands its pawn back; a placeholder's pawn goes with it.
        if (substitute != nullptr && substitute->ReplaceOnReconnect() && pawn != nullptr) {
            earlier->EndControl();
            if (auto* ownable = dynamic_cast<IOwnableEntity*>(pawn)) ownable->SetOwner(player);
            player->Control(pawn);
        }
        if (bot != nullptr) {
            core.RemoveBot(*earlier);
        } else {
            core.RemovePlayer(*earlier);
        }
    } else {
        _services->RemoveBotForPlayer(*this, team == GameTeam::None ? GameTeam::All : team);
    }
    if (IsCustomSession()) _customGameRejoins.erase(static_cast<std::int32_t>(client->ClientID()));
    if (data->HasBounty && GameStateExtensions::IsInProgress(State()) && Mode() != nullptr &&
        Mode()->TimeElapsed() <= BountyMaxTime) {
        _services->ScheduleBounty(*this, *player);
        Log().Log("[SERVER] Scheduled bounty for {0}", data->Alias);
    }
    player->PlayShards = data->PlayShards;
    player->Valor = data->Valor;
    writer->WriteBool(true);
    writer->WriteUInt16(player->PlayerID);
    if (const auto found = std::find(_spectators.begin(), _spectators.end(), client); found != _spectators.end()) {
        _spectators.erase(found);
    }
    if (GameStateExtensions::IsMapActive(State()) && player->ControlledEntity() == nullptr) {
        std::optional<Vector2D> at;
        if (const PlayerSpawnAnchor* anchor = core.GetSpawnPoint(*player)) at = anchor->Position;
        core.CreatePawn(*player, at);
    }
    _services->RecalculateBotDifficulties(*this);
    UpdateSpectatorList();
    if (dynamic_cast<const GameModePractice*>(Mode()) != nullptr) _services->SetPlayerLoadoutAndSpawn(*this, *player, 0);
    ServerRoomBase::EndMessage(client, std::move(writer), vireo::QoSChannel::Reliable);
    RefreshAdmission();
}

void SkyrendRoom::HandleMsgRequestSpectate(vireo::IServerClient& sender, vireo::DataReader&) {
    const auto shared = FindShared(sender);
    if (!shared) return;
    std::lock_guard lock(_spectateLock);
    if (Contains(_spectateQueue, shared) || _spectateQueue.size() >= MaxQueued) return;
    _spectateQueue.push_back(shared);
}

void SkyrendRoom::ProcessRequestSpectate(const std::shared_ptr<vireo::IServerClient>& shared) {
    vireo::IServerClient* client = shared.get();
    if (client == nullptr || !FindShared(*client)) return;
    vireo::Pooled<vireo::DataWriter> writer = BeginMessage(MessageId(M::MsgSpectateResponse));
    const bool already = Contains(_spectators, client);
    if (already) {
        Log().LogWarning("[SERVER] {0} already included spectate requesting client! UserID: {1}", "_spectators",
                         client->ClientID());
    }
    const SessionEntity* session = Session();
    const std::int32_t maxSpectators = session != nullptr ? session->MaxSpectators : 0;
    if (State() == GameState::GameOver || already || static_cast<std::int32_t>(_spectators.size()) >= maxSpectators) {
        writer->WriteBool(false);
        ServerRoomBase::EndMessage(client, std::move(writer), vireo::QoSChannel::Reliable);
        return;
    }
    if (RemoveClientPlayer(*client, false) && session != nullptr && session->FillBots) {
        _services->FillBots(*this);
        _services->RecalculateBotDifficulties(*this);
    }
    _spectators.push_back(client);
    Log().Log("Added client to spectators list: {0}", client->ClientID());
    writer->WriteBool(true);
    ServerRoomBase::EndMessage(client, std::move(writer), vireo::QoSChannel::Reliable);
    UpdateSpectatorList();
}

void SkyrendRoom::UpdateSpectatorList() {
    _tempSpectatorNames.clear();
    for (vireo::IServerClient* spectator : _spectators) {
        // Each lookup copies the record under the server's user-data lock.
        const auto record = _gameServer != nullptr ? _gameServer->GetUserData(*spectator) : std::nullopt;
        if (!record || !record->Data) continue;
        if (!FindShared(*spectator)) {
            Log().LogError("Encountered client in spectator list that no longer exists in room!! {0}: {1}",
                           spectator->ClientID(), record->Data->Alias);
        }
        _tempSpectatorNames.push_back(record->Data->Alias);
    }
    const std::size_t count = std::min<std::size_t>(_tempSpectatorNames.size(), std::numeric_limits<std::uint16_t>::max());
    vireo::Pooled<vireo::DataWriter> writer = BeginMessage(MessageId(M::MsgSpectatorList));
    writer->WriteVarUInt16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) writer->WriteString(_tempSpectatorNames[i]);
    ServerRoomBase::EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
    if (count > 0) {
        std::string line = "Updating Spectator List (" + std::to_string(count) + "):";
        for (std::size_t i = 0; i < count; ++i) line += " " + _tempSpectatorNames[i];
        Log().Log("{0}", line);
    }
}

void SkyrendRoom::HandleMsgRequestTeamChange(vireo::IServerClient& sender, vireo::DataReader& reader) {
    if (!_gameInstance || _isTornDown) return;
    GameTeam team = GameTeam::None;
    PlayerEntity* player = nullptr;
    try {
        player = _gameInstance->FindPlayerByID(reader.ReadUInt16());
        if (player == nullptr || player->OwnerClient != &sender ||
            player->TimeSinceLastChangedTeam() <= TeamChangeSpacingSeconds) {
            return;
        }
        team = ReadTeam(reader);
    } catch (const vireo::NetcodeError& e) {
        Log().LogWarning("[SERVER] Dropped a malformed team change from {0}: {1}", sender.ClientID(), e.what());
        return;
    }
    if (State() != GameState::Skirmish) return;
    player->SwitchTeam(team);
    if (IPawn* pawn = player->ControlledPawn()) pawn->SetScheduledRespawnTime(_gameInstance->Engine().NetworkTime);
}

// ---- leaves ----

void SkyrendRoom::OnClientLeft(vireo::IServerClient& client) {
    {
        std::lock_guard lock(_joinLock);
        for (auto it = _joinQueue.rbegin(); it != _joinQueue.rend(); ++it) {
            if (it->JoiningClient.get() == &client) {
                _joinQueue.erase(std::next(it).base());
                break;
            }
        }
    }
    {
        std::lock_guard lock(_spectateLock);
        std::erase_if(_spectateQueue, [&](const auto& queued) { return queued.get() == &client; });
    }
    if (const auto found = std::find(_spectators.begin(), _spectators.end(), &client); found != _spectators.end()) {
        _spectators.erase(found);
        Log().Log("Removed client from spectators list: {0}", client.ClientID());
    }
    const bool custom = IsCustomSession();
    const SessionEntity* session = Session();
    const auto userID = static_cast<std::int32_t>(client.ClientID());
    if (GameStateExtensions::IsInProgress(State()) && custom) {
        if (const PlayerEntity* player = PlayerOf(client)) _customGameRejoins[userID] = player->Team;
    }
    const IGameMode* mode = Mode();
    const bool fillInBot = mode != nullptr && !mode->IsPvE() && session != nullptr &&
                           (session->PauseOnDisconnect || !session->IsCustom);
    RemoveClientPlayer(client, fillInBot);
    _playerMap.erase(&client);
    _services->RecalculateBotDifficulties(*this);
    UpdateSpectatorList();
    if (custom) {
        if (!Clients().empty()) {
            if (userID == session->CustomGameHostUserID) {
                const auto host = static_cast<std::int32_t>(Clients().front()->ClientID());
                _gameInstance->Session->CustomGameHostUserID = host;
                _serverInfo.HostUID = host;
                if (_gameServer != nullptr) _gameServer->UpdateServerObject(_serverInfo);
            }
        } else {
            Teardown();
        }
    } else if (Clients().empty() && State() == GameState::GameOver) {
        Teardown();
    }
    RefreshAdmission();
}

bool SkyrendRoom::RemoveClientPlayer(vireo::IServerClient& client, bool fillInBot) {
    PlayerEntity* player = PlayerOf(client);
    if (player == nullptr || !_gameInstance) {
        _playerMap.erase(&client);
        return false;
    }
    if (fillInBot) {
        ++player->DisconnectCount;
        player->TimeLastDisconnected = _gameInstance->Engine().NetworkTime;
        _services->CreateReplacementBot(*this, *player);
        const SessionEntity* session = Session();
        if (session != nullptr && session->PauseOnDisconnect) {
            if (IGameMode* mode = Mode()) mode->BeginReconnectPaused(player->DisconnectCount);
        }
    }
    RemovePlayer(*player);
    _playerMap.erase(&client);
    return true;
}

void SkyrendRoom::RemovePlayer(PlayerEntity& player) {
    if (player.IsHuman() && GameStateExtensions::IsInProgress(State()) && !Contains(_quitPlayers, player.UserID)) {
        _quitPlayers.push_back(player.UserID);
    }
    _gameInstance->RemovePlayer(player);
}

// ---- tournament matches ----

void SkyrendRoom::LoadSkillzMatch(const data::SkillzMatchData& matchData) {
    SkyrendGameCore& core = *_gameInstance;
    SessionEntity* session = Session();
    const auto modeRecord = core.GameData().GetGameMode(matchData.ModeID);
    const auto& arenas = _gameServer->GetArenaCache();
    const bool survival = matchData.ModeID == SurvivalGameModeID;
    // Checked before the running mode goes, so a match that cannot load leaves the room playable.
    if (session == nullptr || !modeRecord || !arenas || !arenas->contains(matchData.MapID)) {
        Log().LogError("[SERVER] Cannot load the tournament match (map {0}, mode {1}); the room keeps its match",
                       matchData.MapID, matchData.ModeID);
        return;
    }
    session->ModeID = matchData.ModeID;
    session->MapID = matchData.MapID;
    if (IGameMode* mode = Mode()) mode->Teardown();
    if (survival) {
        if (!LoadSkillzSurvivalStage()) return;
    } else {
        core.LoadMap(matchData.MapID);
    }
    core.SpawnGameMode(*modeRecord);
}

bool SkyrendRoom::LoadSkillzSurvivalStage() {
    SkyrendGameCore& core = *_gameInstance;
    const SessionEntity* session = Session();
    std::shared_ptr<const data::Stage> found;
    if (const auto stages = core.GameData().Stages(); stages && session != nullptr) {
        for (const auto& stage : *stages) {
            if (stage && stage->MapID == session->MapID) {
                found = stage;
                break;
            }
        }
    }
    if (!found) {
        Log().LogError("[SERVER] No survival stage for map {0}", session != nullptr ? session->MapID : 0);
        return false;
    }
    auto stage = std::make_shared<data::Stage>();
    stage->ID = found->ID;
    stage->MapID = found->MapID;
    stage->Difficulty = session->WaveDifficulty;
    core.LoadStage(std::move(stage));
    return true;
}

}  // namespace skyrend::game
