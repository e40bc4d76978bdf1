/*
 * Moves clients of one room between three states: waiting in a queue, seated as a player, or
 * listed as a spectator. Join and spectate messages are only parsed and queued under their locks;
 * ProcessQueued later carries them out, joins first, and the outcome shows in _playerMap and
 * _spectators. _customGameRejoins carries a player's team from a mid-match departure to the next
 * connection, and _quitPlayers collects the users whose player was removed during a match. A
 * departure has to pass through OnClientLeft, which clears the client from the queues, the
 * spectator list and the player map before it deals with the host and with an empty room.
 */
#include "game/server/RoomMembership.h"

#include <algorithm>
#include <limits>

#include "game/ai/BotPlayerEntity.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/IPawn.h"
#include "game/entities/UserPlayers.h"
#include "game/modes/GameModeLogic.h"
#include "game/modes/GameModePractice.h"
#include "game/modes/IGameMode.h"
#include "game/modes/TeamModeRules.h"
#include "game/server/ClaimedUserData.h"
#include "game/server/SkyrendRoom.h"
#include "game/server/SkyrendServer.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game {

namespace {

using M = SkyrendNetworkMessages;
constexpr const char* PlayerTemplateName = "Player";

// A team takes four bits on the wire, the same width OnClientJoined uses to write a remembered
// team, so both ends of the protocol depend on it.
GameTeam ReadTeam(vireo::DataReader& reader) {
    return static_cast<GameTeam>(reader.ReadBits(4));
}

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The player who is this user: a human of theirs, or a bot standing in for them; a roster bot with the same
// id is someone else.
PlayerEntity* SeatOfUser(const SkyrendGameCore& core, std::int32_t userID) {
    // CreatePlayer adds a player with the same user ID, so ProcessRequestJoin has to call this
    // before it creates one, or the new player could be found in place of the old seat.
    for (PlayerEntity* player : core.Players())
        if (player->UserID == userID && CountsAsUser(*player)) return player;
    return nullptr;
}

}  // namespace

zarvo::IZarvoLog& RoomMembership::Log() const {
    return _room.DebugLogger();
}

// Answers null for a client without an entry and passes on a null from the stored reference, so
// callers test the result. It uses find because operator[] would insert an empty entry for an
// unknown client.
PlayerEntity* RoomMembership::PlayerOf(const vireo::IServerClient& client) const {
    const auto found = _playerMap.find(&client);
    return found != _playerMap.end() ? found->second.Get() : nullptr;
}

// Removes a different earlier player before the entry is overwritten, because afterwards the map
// no longer leads to it. Setting the same player again removes nothing.
void RoomMembership::SetClientPlayer(vireo::IServerClient& client, PlayerEntity& player) {
    PlayerEntity* earlier = PlayerOf(client);
    if (earlier != nullptr && earlier != &player) RemovePlayer(*earlier);
    _playerMap[&client] = PlayerEntity::PlayerRef(&player);
}

void RoomMembership::KickNonHostSpectators() {
    const SessionEntity* session = _room.Session();
    // Walks a copy of the list: OnClientLeft erases from _spectators, and a departure handled
    // during the loop would invalidate its iterators.
    for (vireo::IServerClient* spectator : std::vector<vireo::IServerClient*>(_spectators)) {
        const auto record =
            _room.GameServer() != nullptr ? _room.GameServer()->GetUserData(*spectator) : std::nullopt;
        // A spectator without a user record is passed over, not kicked, since there is no user ID
        // to compare with the host's.
        if (!record || !record->Data || record->Data->UserID == session->CustomGameHostUserID) continue;
        Log().Log("[SERVER] Kicking out non-host spectator {0} {1} as AllowSpectatorsPastSkirmish is false.",
                  record->Data->Alias, record->Data->UserID);
        spectator->Disconnect(SkyrendRoom::SpectatingUnsupportedKey);
    }
}

// Writes a count byte and then that many entries of fixed layout. The count is capped at 255 to
// fit the byte, so 300 spawners give a count of 255 and only the first 255 entries, which keeps
// the count and the entries in step.
void RoomMembership::WritePickupSchedule(vireo::IDataWriter& writer,
                                         std::span<const ModeSpawnRules::ItemSpawner> spawners) {
    const std::size_t count =
        std::min<std::size_t>(spawners.size(), std::numeric_limits<std::uint8_t>::max());
    writer.WriteByte(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const ModeSpawnRules::ItemSpawner& spawner = spawners[i];
        const ItemSpawnAnchor* anchor = spawner.SourceAnchor;
        // A spawner without an anchor still writes a type of 0 and a position of 0, 0; leaving the
        // fields out would shift the entries that follow.
        writer.WriteByte(static_cast<std::uint8_t>(anchor != nullptr ? anchor->ItemType : 0));
        writer.WriteDouble(spawner.TimerStarted);
        writer.WriteDouble(spawner.ScheduledSpawnTime);
        writer.WriteSingle(anchor != nullptr ? anchor->Position.X : 0.0f, 0.1f);
        writer.WriteSingle(anchor != nullptr ? anchor->Position.Y : 0.0f, 0.1f);
    }
}

// Decides whether a new connection may stay and writes the room's greeting into the writer. False
// means that the client has already been disconnected. True means that it either waits in the join
// queue for a seat or sits in the spectator list until it asks for one.
bool RoomMembership::OnClientJoined(vireo::IServerClient& client, vireo::DataWriter& writer) {
    const SessionEntity* session = _room.Session();
    // The client ID narrowed to 32 bits is the key of _customGameRejoins; OnClientLeft stores with
    // the same narrowing, so both must change together.
    const auto userID = static_cast<std::int32_t>(client.ClientID());
    const auto remembered = _customGameRejoins.find(userID);
    const bool hasRejoin = remembered != _customGameRejoins.end();
    const bool custom = session != nullptr && session->IsCustom;
    // Tests run from left to right, so the session is read only when custom is true, which implies
    // that it exists. In a custom match already in progress, a user with a remembered team gets in
    // even when spectators are not allowed.
    const bool admit = !custom || hasRejoin || session->AllowSpectatorsPastSkirmish ||
                       !GameStateExtensions::IsInProgress(_room.State());
    if (!admit) {
        Log().Log("[SERVER] Client KICKED. No spectators allowed while game is in progress!");
        client.Disconnect("");
        return false;
    }
    const bool skillz = _room.GameServer() != nullptr && _room.GameServer()->IsSkillzServer();
    const bool offline = _room.GameServer() != nullptr && _room.GameServer()->IsOfflineMode();
    // Skillz and offline servers are left out because their user data arrives in the join request,
    // so they have to wait for that message. An ordinary session seats the client at once; a
    // custom one does so only with NeverLeaveSkirmish or PauseOnDisconnect.
    const bool autoJoin =
        !skillz && !offline &&
        (!custom || (session != nullptr && (session->NeverLeaveSkirmish || session->PauseOnDisconnect)));
    // The spectator seats limit spectators only: a client that is about to play is never turned away by it.
    const std::int32_t maxSpectators = session != nullptr ? session->MaxSpectators : 0;
    // A maximum of 0 skips this check, while ProcessRequestSpectate refuses everybody at 0. With a
    // maximum of 2, the third spectator is turned away.
    if (!autoJoin && maxSpectators >= 1 && static_cast<std::int32_t>(_spectators.size()) >= maxSpectators) {
        Log().Log("[SERVER] Client KICKED. No empty spectator slots!");
        client.Disconnect("");
        return false;
    }

    Log().Log("[SERVER] Client joined room");
    writer.WriteString(_room.GetServerInfo().UID);
    writer.WriteInt32(session != nullptr ? session->RoomConfigID : 0);
    // Stays empty when the mode is not a GameModeLogic; the schedule is then still written, with a
    // count of 0, so the fields after it keep their place.
    _tempItemSpawners.clear();
    if (auto* logic = dynamic_cast<GameModeLogic*>(_room.Mode())) {
        for (const ModeSpawnRules::ItemSpawner& spawner : logic->ItemSpawners()) {
            // Spawners whose item currently exists are left out, so the schedule lists just those
            // without one.
            if (spawner.ItemRef.Get() == nullptr) _tempItemSpawners.push_back(spawner);
        }
    }
    WritePickupSchedule(writer, _tempItemSpawners);
    writer.WriteString(_room.GetServerInfo().ShortCode);
    writer.WriteBool(custom);

    // The greeting ends here for an automatic join. The rejoin flag and team below are written
    // only for clients that will send their own request, so a reader must not expect them in both
    // cases.
    if (autoJoin) {
        // The queued request names no team and brings no user data, so ProcessRequestJoin has to
        // find the data in the server's record. When the room no longer finds the client, nothing
        // is queued.
        std::lock_guard lock(_joinLock);
        if (const auto shared = _room.FindShared(client))
            _joinQueue.push_back(JoinRequest{shared, GameTeam::None, {}, {}});
        return true;
    }
    writer.WriteBool(hasRejoin);
    if (hasRejoin) writer.WriteBits(static_cast<std::uint32_t>(remembered->second), 4);
    // The list must hold a client once at most: ProcessRequestJoin and OnClientLeft erase a single
    // match, and a second entry would outlive the client's departure.
    if (Contains(_spectators, &client)) {
        Log().LogWarning("[SERVER] {0} already included newly joined client! UserID: {1}", "_spectators",
                         client.ClientID());
    } else {
        _spectators.push_back(&client);
    }
    if (session != nullptr && session->FillBots) _room.Services().FillBots(_room);
    UpdateSpectatorList();
    return true;
}

// Reads untagged fields in a fixed order, so moving, adding or dropping one changes the message
// format. The values are taken as sent; HandleMsgRequestJoin decides afterwards how far to believe
// them.
data::ServerUserData RoomMembership::ReadUserData(vireo::DataReader& reader) {
    data::ServerUserData data;
    data.IsAdmin = reader.ReadInt32();
    data.UserID = reader.ReadInt32();
    data.Alias = reader.ReadString();
    // The order of this list is the order on the wire, not a matter of style.
    for (std::int32_t* field :
         {&data.LevelID, &data.XP, &data.LeagueID, &data.Valor, &data.BadgeID, &data.AvatarID,
          &data.AvatarTypeUpgradeLevelID, &data.JetID, &data.Perk1ID, &data.Perk2ID, &data.Perk3ID,
          &data.BountyRarity, &data.BountyTime, &data.TotalGames, &data.PlayShards}) {
        *field = reader.ReadInt32();
    }
    const std::int32_t count = reader.ReadInt32();
    // Every loadout takes 160 bits; a count the message cannot hold is refused before anything is reserved.
    constexpr std::int32_t LoadoutBits = 5 * 32;
    // The product is formed in 64 bits because 160 times a large count would overflow 32, and the
    // sign is tested before the cast to size_t below. A count of 3 needs 480 remaining bits, so
    // with 479 left it is refused.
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

data::SkillzMatchData RoomMembership::ReadSkillzParameters(vireo::DataReader& reader) {
    data::SkillzMatchData match;
    match.MapID = reader.ReadInt32();
    match.ModeID = reader.ReadInt32();
    match.Duration = reader.ReadInt32();
    return match;
}

// Passes the parameters through unchanged without a server or inside the client's own process.
// Elsewhere the map and the mode must be known and the duration must lie from 0 to the maximum,
// both ends included. An empty result costs the client only its match parameters; its join request
// still goes into the queue.
std::optional<data::SkillzMatchData> RoomMembership::CheckedMatchData(
    const data::SkillzMatchData& match) const {
    if (_room.GameServer() == nullptr || _room.GameServer()->IsInProcess()) return match;
    const data::IDataService& data = *_room.GameServer()->DataService();
    const bool known = data.GetMap(match.MapID) != nullptr && data.GetGameMode(match.ModeID) != nullptr;
    if (!known || match.Duration < 0 || match.Duration > SkyrendRoom::MaxSkillzDurationSeconds) {
        Log().LogWarning("[SERVER] Ignoring unknown match parameters (map {0}, mode {1}, duration {2})",
                         match.MapID, match.ModeID, match.Duration);
        return std::nullopt;
    }
    return match;
}

// Parses and checks a join request and queues it; the room's players are not touched until
// ProcessQueued. The layout depends on the server: a team first, then user data on offline and
// Skillz servers, then match parameters on Skillz servers only.
void RoomMembership::HandleMsgRequestJoin(vireo::IServerClient& sender, vireo::DataReader& reader) {
    const bool offline = _room.GameServer() != nullptr && _room.GameServer()->IsOfflineMode();
    const bool skillz = _room.GameServer() != nullptr && _room.GameServer()->IsSkillzServer();
    JoinRequest request;
    // The whole message is read inside the try block, so a request that breaks off halfway is
    // dropped with a log line and never reaches the queue half filled.
    try {
        request.PreferredTeam = ReadTeam(reader);
        if (offline || skillz) request.UserData = ReadUserData(reader);
        if (skillz) request.MatchData = ReadSkillzParameters(reader);
    } catch (const vireo::NetcodeError& e) {
        Log().LogWarning("[SERVER] Dropped a malformed join request from {0}: {1}", sender.ClientID(),
                         e.what());
        return;
    }
    // What a client says about itself is believed only inside the process that runs it.
    if (request.UserData && !(_room.GameServer() != nullptr && _room.GameServer()->IsInProcess())) {
        // The admin flag is cleared and the user ID replaced by the connection's own, so a request
        // cannot name another user.
        request.UserData->IsAdmin = 0;
        request.UserData->UserID = static_cast<std::int32_t>(sender.ClientID());
        if (_room.GameServer() != nullptr && _room.GameServer()->DataService() != nullptr) {
            const std::vector<std::string> refused =
                ClaimedUserData::Check(*request.UserData, *_room.GameServer()->DataService());
            // Refused values are only logged here; the request itself goes on.
            if (!refused.empty()) {
                std::string list;
                for (const std::string& value : refused) list += (list.empty() ? "" : ", ") + value;
                Log().LogWarning("[SERVER] Refused from the join request of {0}: {1}", sender.ClientID(),
                                 list);
            }
        }
    }
    if (request.MatchData) request.MatchData = CheckedMatchData(*request.MatchData);
    // Only a custom session lets the client choose. Elsewhere ProcessRequestJoin takes the team
    // from the room's rosters or from automatic assignment.
    if (!_room.IsCustomSession()) request.PreferredTeam = GameTeam::None;
    // The queue keeps a shared pointer, so the client object stays alive until the request is
    // processed even if it disconnects first.
    request.JoiningClient = _room.FindShared(sender);
    if (!request.JoiningClient) return;
    std::lock_guard lock(_joinLock);
    if (_joinQueue.size() >= SkyrendRoom::MaxQueued) {
        Log().LogWarning("[SERVER] Join queue full, dropping the request of {0}", sender.ClientID());
        return;
    }
    _joinQueue.push_back(std::move(request));
}

// Builds, equips, spawns and maps a player, in that order. Without the template it returns null
// before anything has been created, so the caller has nothing to undo.
PlayerEntity* RoomMembership::CreatePlayer(const data::ServerUserData& data, GameTeam team,
                                           vireo::IServerClient& client) {
    SkyrendGameCore& core = *_room.GameInstance();
    const auto* playerTemplate = core.Engine().EntityTable().FindByName<PlayerEntity>(PlayerTemplateName);
    if (playerTemplate == nullptr) {
        Log().LogError("[SERVER] No player template \"{0}\", cannot add {1}", PlayerTemplateName,
                       client.ClientID());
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
    // The level, badge and clan are filled in before this call and before Spawn, so that both see
    // a complete player.
    _room.Services().InitPlayerLoadouts(_room, player);
    core.Spawn(player);
    // Overwrites the entry without removing an earlier player, unlike SetClientPlayer;
    // ProcessRequestJoin has already ignored clients that own a player.
    _playerMap[&client] = PlayerEntity::PlayerRef(&player);
    return &player;
}

// Joins run before spectate requests, so a client that queued both gets its seat first and the
// spectate request, if granted, then takes it away again.
void RoomMembership::ProcessQueued() {
    {
        // The lock is held through the whole loop, so message handlers wait meanwhile. Code
        // reached from ProcessRequestJoin must not change _joinQueue, as that would invalidate the
        // loop.
        std::lock_guard lock(_joinLock);
        for (const JoinRequest& request : _joinQueue) ProcessRequestJoin(request);
        _joinQueue.clear();
    }
    {
        std::lock_guard lock(_spectateLock);
        for (const auto& client : _spectateQueue) ProcessRequestSpectate(client);
        _spectateQueue.clear();
    }
}

// Turns one queued request into a player. It settles the user data and the team, asks the room for
// admission, creates the player, takes over the user's earlier seat or displaces a bot, and
// answers last. A client that the rosters do not list is handed to ProcessRequestSpectate
// directly, without passing through the spectate queue.
void RoomMembership::ProcessRequestJoin(const JoinRequest& request) {
    vireo::IServerClient* client = request.JoiningClient.get();
    // A client that left meanwhile gets nothing; nor does one of a room without a match.
    if (client == nullptr || !_room.FindShared(*client) || _room.GameInstance() == nullptr ||
        _room.IsTornDown())
        return;
    SkyrendGameCore& core = *_room.GameInstance();
    for (const PlayerEntity* player : core.Players()) {
        if (player->OwnerClient == client) {
            Log().LogWarning(
                "[SERVER] Ignoring join request from player with ClientID: {0}. Already has a player!",
                client->ClientID());
            return;
        }
    }
    const auto record =
        _room.GameServer() != nullptr ? _room.GameServer()->GetUserData(*client) : std::nullopt;
    if (!record) return;  // its server record is already gone
    // The server's own record wins; the data of the request counts only when the record holds
    // none. It is then handed to the server, so that later GetUserData calls, such as those for
    // the spectator names, can find it. The server needs no null check here because a record
    // exists only with one.
    std::shared_ptr<const data::ServerUserData> data = record->Data;
    if (!data && request.UserData) {
        data = std::make_shared<const data::ServerUserData>(*request.UserData);
        _room.GameServer()->AdoptUserData(*client, data);
        Log().Log("[SERVER] {0} will use the UserData passed in their JoinRequest.", client->ClientID());
    }
    // Only a warning at this point: a client outside both rosters can still become a spectator
    // without user data. The refusal comes once a team has been settled.
    if (!data) {
        Log().LogWarning(
            "[SERVER] {0} joined the server with no user data. User data is required for this configuration.",
            client->ClientID());
    }
    if (client->ClientID() == SkyrendRoom::InvalidClientID) return;

    const SessionEntity* session = _room.Session();
    const IGameMode* mode = _room.Mode();
    GameTeam team = GameTeam::None;
    if (session != nullptr && session->IsCustom) {
        const bool survival =
            request.MatchData && request.MatchData->ModeID == SkyrendRoom::SurvivalGameModeID;
        // A PvE mode or a request for survival puts everybody on Team1 whatever they asked for.
        // Otherwise the preferred team stands, and it may be None.
        team = (mode != nullptr && mode->IsPvE()) || survival ? GameTeam::Team1 : request.PreferredTeam;
    } else if (_room.GetServerInfo().NumTeams <= 1) {
        team = core.AutoAssignTeam();
    } else {
        const auto userID = static_cast<std::int32_t>(client->ClientID());
        // The bounds test covers a room whose Teams list is shorter than NumTeams says. Roster 0
        // maps to Team1 and roster 1 to Team2; a user in neither becomes a spectator.
        const auto inTeam = [&](std::size_t index) {
            return index < _room.GetServerInfo().Teams.size() &&
                   Contains(_room.GetServerInfo().Teams[index].Members, userID);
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
        Log().Log(
            "[SERVER] {0} was denied because it has no user data. If the server is in offline mode, the user "
            "data "
            "must be passed by the client's JoinRequest.",
            client->ClientID());
        return;
    }

    // One message serves both outcomes: a refusal writes false and the status byte, a success
    // writes true and the player ID further down.
    vireo::Pooled<vireo::DataWriter> writer = _room.BeginMessage(MessageId(M::MsgJoinResponse));
    const JoinGameStatus status = _room.CanAddClient(*client, team);
    if (status != JoinGameStatus::Allowed) {
        writer->WriteBool(false);
        writer->WriteByte(static_cast<std::uint8_t>(status));
        _room.EndMessage(client, std::move(writer), vireo::QoSChannel::Reliable);
        return;
    }
    if (_room.GameServer() != nullptr && _room.GameServer()->IsSkillzServer()) {
        if (!request.MatchData) {
            Log().LogWarning(
                "[SERVER] {0} joined a Skillz server with no match data. Match data is required for this "
                "configuration.",
                client->ClientID());
        } else if (session != nullptr && session->MapID == SkyrendServer::TutorialMapID) {
            // LoadSkillzMatch stores the requested map in the session, so once a different map is
            // loaded, later joiners no longer reach this call and cannot replace the running
            // match.
            LoadSkillzMatch(*request.MatchData);
        }
    }
    PlayerEntity* earlier = SeatOfUser(core, static_cast<std::int32_t>(client->ClientID()));
    // The seat's team overrides the one chosen above, so a returning user stays on the side they
    // were playing for.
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
            // Calls the core directly and not this class's RemovePlayer, which would enter the
            // user in _quitPlayers during a match although they have just come back.
            core.RemovePlayer(*earlier);
        }
    } else {
        // The bot goes from the side the player took: a player who asked for no team has been given one by
        // the mode, and a bot taken from the other side would leave the teams a player apart each way.
        const GameTeam side = player->Team != GameTeam::None ? player->Team : team;
        _room.Services().RemoveBotForPlayer(_room, side == GameTeam::None ? GameTeam::All : side);
    }
    // The remembered team has served its purpose once the user is seated. OnClientLeft stores a
    // new one if they leave again during the match.
    if (_room.IsCustomSession()) _customGameRejoins.erase(static_cast<std::int32_t>(client->ClientID()));
    if (data->HasBounty && GameStateExtensions::IsInProgress(_room.State()) && _room.Mode() != nullptr &&
        _room.Mode()->TimeElapsed() <= SkyrendRoom::BountyMaxTime) {
        _room.Services().ScheduleBounty(_room, *player);
        Log().Log("[SERVER] Scheduled bounty for {0}", data->Alias);
    }
    player->PlayShards = data->PlayShards;
    player->Valor = data->Valor;
    writer->WriteBool(true);
    writer->WriteUInt16(player->PlayerID);
    // Has to happen before UpdateSpectatorList below, or the new player's name would still be sent
    // among the spectators.
    if (const auto found = std::find(_spectators.begin(), _spectators.end(), client);
        found != _spectators.end()) {
        _spectators.erase(found);
    }
    // A player who took over a pawn above already controls one and must not get a second. Without
    // a spawn point the position stays empty and CreatePawn is still called.
    if (GameStateExtensions::IsMapActive(_room.State()) && player->ControlledEntity() == nullptr) {
        std::optional<Vector2D> at;
        if (const PlayerSpawnAnchor* anchor = core.GetSpawnPoint(*player)) at = anchor->Position;
        core.CreatePawn(*player, at);
    }
    _room.Services().RecalculateBotDifficulties(_room);
    UpdateSpectatorList();
    if (dynamic_cast<const GameModePractice*>(_room.Mode()) != nullptr)
        _room.Services().SetPlayerLoadoutAndSpawn(_room, *player, 0);
    _room.EndMessage(client, std::move(writer), vireo::QoSChannel::Reliable);
    _room.RefreshAdmission();
}

void RoomMembership::HandleMsgRequestSpectate(vireo::IServerClient& sender, vireo::DataReader&) {
    const auto shared = _room.FindShared(sender);
    if (!shared) return;
    std::lock_guard lock(_spectateLock);
    // A repeated request is dropped while the first one waits, so a client fills one place at
    // most. Neither a duplicate nor a full queue gets an answer.
    if (Contains(_spectateQueue, shared) || _spectateQueue.size() >= SkyrendRoom::MaxQueued) return;
    _spectateQueue.push_back(shared);
}

// Moves a client from its seat to the spectator list, or answers false. Both ProcessQueued and
// ProcessRequestJoin call it, so it checks again that the room still knows the client.
void RoomMembership::ProcessRequestSpectate(const std::shared_ptr<vireo::IServerClient>& shared) {
    vireo::IServerClient* client = shared.get();
    if (client == nullptr || !_room.FindShared(*client)) return;
    vireo::Pooled<vireo::DataWriter> writer = _room.BeginMessage(MessageId(M::MsgSpectateResponse));
    const bool already = Contains(_spectators, client);
    if (already) {
        Log().LogWarning("[SERVER] {0} already included spectate requesting client! UserID: {1}",
                         "_spectators", client->ClientID());
    }
    const SessionEntity* session = _room.Session();
    const std::int32_t maxSpectators = session != nullptr ? session->MaxSpectators : 0;
    // Equality counts as full: with 2 seats and 2 spectators the next one is refused, and without
    // a session the maximum is 0, which refuses everybody. The seat is given up only after this
    // test, so a refused player keeps playing.
    if (_room.State() == GameState::GameOver || already ||
        static_cast<std::int32_t>(_spectators.size()) >= maxSpectators) {
        writer->WriteBool(false);
        _room.EndMessage(client, std::move(writer), vireo::QoSChannel::Reliable);
        return;
    }
    if (RemoveClientPlayer(*client, false) && session != nullptr && session->FillBots) {
        _room.Services().FillBots(_room);
        _room.Services().RecalculateBotDifficulties(_room);
    }
    _spectators.push_back(client);
    Log().Log("Added client to spectators list: {0}", client->ClientID());
    writer->WriteBool(true);
    _room.EndMessage(client, std::move(writer), vireo::QoSChannel::Reliable);
    UpdateSpectatorList();
}

// Rebuilds the names from scratch and sends them all, so it must be called after a change to
// _spectators. Spectators without a user record are skipped, which can make the count smaller than
// the list.
void RoomMembership::UpdateSpectatorList() {
    _tempSpectatorNames.clear();
    for (vireo::IServerClient* spectator : _spectators) {
        // Each lookup copies the record under the server's user-data lock.
        const auto record =
            _room.GameServer() != nullptr ? _room.GameServer()->GetUserData(*spectator) : std::nullopt;
        if (!record || !record->Data) continue;
        // A client missing from the room is reported, but its name still goes into the message.
        if (!_room.FindShared(*spectator)) {
            Log().LogError("Encountered client in spectator list that no longer exists in room!! {0}: {1}",
                           spectator->ClientID(), record->Data->Alias);
        }
        _tempSpectatorNames.push_back(record->Data->Alias);
    }
    // Capped at 65535 to fit the 16-bit count, and the same capped number drives the loops below.
    const std::size_t count =
        std::min<std::size_t>(_tempSpectatorNames.size(), std::numeric_limits<std::uint16_t>::max());
    vireo::Pooled<vireo::DataWriter> writer = _room.BeginMessage(MessageId(M::MsgSpectatorList));
    writer->WriteVarUInt16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) writer->WriteString(_tempSpectatorNames[i]);
    _room.EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
    if (count > 0) {
        std::string line = "Updating Spectator List (" + std::to_string(count) + "):";
        for (std::size_t i = 0; i < count; ++i) line += " " + _tempSpectatorNames[i];
        Log().Log("{0}", line);
    }
}

// Acts at once instead of queuing. The message holds a player ID and then the team. An unknown
// player, or a change too soon after the last one, is ignored without an answer.
void RoomMembership::HandleMsgRequestTeamChange(vireo::IServerClient& sender, vireo::DataReader& reader) {
    if (_room.GameInstance() == nullptr || _room.IsTornDown()) return;
    GameTeam team = GameTeam::None;
    PlayerEntity* player = nullptr;
    try {
        player = _room.GameInstance()->FindPlayerByID(reader.ReadUInt16());
        // The player ID comes from the message, so ownership is compared with the sender; without
        // this test a client could move someone else's player. A wait of exactly the spacing time
        // is still too short.
        if (player == nullptr || player->OwnerClient != &sender ||
            player->TimeSinceLastChangedTeam() <= SkyrendRoom::TeamChangeSpacingSeconds) {
            return;
        }
        team = ReadTeam(reader);
    } catch (const vireo::NetcodeError& e) {
        Log().LogWarning("[SERVER] Dropped a malformed team change from {0}: {1}", sender.ClientID(),
                         e.what());
        return;
    }
    if (_room.State() != GameState::Skirmish) return;
    // A team mode keeps each team within its share: a change to a full team (or to no team of two) is
    // refused.
    const IGameMode* mode = _room.Mode();
    if (mode != nullptr && mode->IsTeamBased() &&
        !TeamModeRules::HasRoomFor(*_room.GameInstance(), *player, team)) {
        Log().Log("[SERVER] Refused the team change of {0}: the team is full", sender.ClientID());
        return;
    }
    player->SwitchTeam(team);
    // Setting the respawn to the current network time makes it due immediately, so the pawn need
    // not wait after the change of side.
    if (IPawn* pawn = player->ControlledPawn())
        pawn->SetScheduledRespawnTime(_room.GameInstance()->Engine().NetworkTime);
}

// Undoes whatever state the client had reached. The room must already have dropped it from
// Clients(): otherwise the leaving client could be picked as the new host, and an empty room would
// not be recognised as empty.
void RoomMembership::OnClientLeft(vireo::IServerClient& client) {
    {
        std::lock_guard lock(_joinLock);
        for (auto it = _joinQueue.rbegin(); it != _joinQueue.rend(); ++it) {
            if (it->JoiningClient.get() == &client) {
                // The base of a reverse iterator points one past its element, so the step forward
                // is needed to erase the element itself. In a queue of A, B, A the last A goes;
                // the older one is ignored by ProcessRequestJoin once the room no longer finds the
                // client.
                _joinQueue.erase(std::next(it).base());
                break;
            }
        }
    }
    {
        std::lock_guard lock(_spectateLock);
        std::erase_if(_spectateQueue, [&](const auto& queued) { return queued.get() == &client; });
    }
    if (const auto found = std::find(_spectators.begin(), _spectators.end(), &client);
        found != _spectators.end()) {
        _spectators.erase(found);
        Log().Log("Removed client from spectators list: {0}", client.ClientID());
    }
    const bool custom = _room.IsCustomSession();
    const SessionEntity* session = _room.Session();
    const auto userID = static_cast<std::int32_t>(client.ClientID());
    // The team must be noted before RemoveClientPlayer below, which drops the map entry that
    // PlayerOf relies on.
    if (GameStateExtensions::IsInProgress(_room.State()) && custom) {
        if (const PlayerEntity* player = PlayerOf(client)) _customGameRejoins[userID] = player->Team;
    }
    const IGameMode* mode = _room.Mode();
    const bool fillInBot = mode != nullptr && !mode->IsPvE() && session != nullptr &&
                           (session->PauseOnDisconnect || !session->IsCustom);
    RemoveClientPlayer(client, fillInBot);
    _playerMap.erase(&client);
    _room.Services().RecalculateBotDifficulties(_room);
    UpdateSpectatorList();
    if (custom) {
        if (!_room.Clients().empty()) {
            // When the host leaves, the first remaining client takes over. The new ID goes into
            // both the session and the server info, which is then published, so the two stay in
            // agreement.
            if (userID == session->CustomGameHostUserID) {
                const auto host = static_cast<std::int32_t>(_room.Clients().front()->ClientID());
                _room.GameInstance()->Session->CustomGameHostUserID = host;
                _room.GetServerInfo().HostUID = host;
                if (_room.GameServer() != nullptr)
                    _room.GameServer()->UpdateServerObject(_room.GetServerInfo());
            }
        } else {
            _room.Teardown();
        }
    } else if (_room.Clients().empty() && _room.State() == GameState::GameOver) {
        // An ordinary room that empties during a match stays up, unlike a custom one, and is torn
        // down here only when it empties after the game is over.
        _room.Teardown();
    }
    _room.RefreshAdmission();
}

// Takes the client's player out of the match, optionally leaving a bot in its place. It returns
// true only when there was a player to remove; the map entry is erased either way.
bool RoomMembership::RemoveClientPlayer(vireo::IServerClient& client, bool fillInBot) {
    PlayerEntity* player = PlayerOf(client);
    if (player == nullptr || _room.GameInstance() == nullptr) {
        _playerMap.erase(&client);
        return false;
    }
    if (fillInBot) {
        // The count and the time are updated before the bot is made from this player and before
        // the pause starts, so both work with the new values: a count of 0 becomes 1 and
        // BeginReconnectPaused receives 1. The player itself is removed last because the bot is
        // created from it.
        ++player->DisconnectCount;
        player->TimeLastDisconnected = _room.GameInstance()->Engine().NetworkTime;
        _room.Services().CreateReplacementBot(_room, *player);
        const SessionEntity* session = _room.Session();
        if (session != nullptr && session->PauseOnDisconnect) {
            if (IGameMode* mode = _room.Mode()) mode->BeginReconnectPaused(player->DisconnectCount);
        }
    }
    RemovePlayer(*player);
    _playerMap.erase(&client);
    return true;
}

// Notes a human who goes during a match, once per user even after several departures. The user ID
// is read before the core removes the player.
void RoomMembership::RemovePlayer(PlayerEntity& player) {
    if (player.IsHuman() && GameStateExtensions::IsInProgress(_room.State()) &&
        !Contains(_quitPlayers, player.UserID)) {
        _quitPlayers.push_back(player.UserID);
    }
    _room.GameInstance()->RemovePlayer(player);
}

// Replaces the running mode and map with those of the match. The order matters: the session's IDs
// first, then the teardown of the old mode, then the map or the stage, and the new mode last, so
// that it starts on what has been loaded.
void RoomMembership::LoadSkillzMatch(const data::SkillzMatchData& matchData) {
    SkyrendGameCore& core = *_room.GameInstance();
    SessionEntity* session = _room.Session();
    const auto modeRecord = core.GameData().GetGameMode(matchData.ModeID);
    const auto& arenas = _room.GameServer()->GetArenaCache();
    const bool survival = matchData.ModeID == SkyrendRoom::SurvivalGameModeID;
    // Checked before the running mode goes, so a match that cannot load leaves the room playable.
    if (session == nullptr || !modeRecord || !arenas || !arenas->contains(matchData.MapID)) {
        Log().LogError(
            "[SERVER] Cannot load the tournament match (map {0}, mode {1}); the room keeps its match",
            matchData.MapID, matchData.ModeID);
        return;
    }
    // The session must hold the new map before LoadSkillzSurvivalStage runs, as that finds its
    // stage by the session's MapID and not by an argument.
    session->ModeID = matchData.ModeID;
    session->MapID = matchData.MapID;
    if (IGameMode* mode = _room.Mode()) mode->Teardown();
    if (survival) {
        if (!LoadSkillzSurvivalStage()) return;
    } else {
        core.LoadMap(matchData.MapID);
    }
    core.SpawnGameMode(*modeRecord);
}

// Takes the first stage whose map is the session's and skips empty entries. False means that none
// was found and nothing has been loaded.
bool RoomMembership::LoadSkillzSurvivalStage() {
    SkyrendGameCore& core = *_room.GameInstance();
    const SessionEntity* session = _room.Session();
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
    // The found record is shared and const, so a new stage is built instead of changing it. It
    // takes the ID and the map from the record and the difficulty from the session; its other
    // fields keep their initial values.
    auto stage = std::make_shared<data::Stage>();
    stage->ID = found->ID;
    stage->MapID = found->MapID;
    stage->Difficulty = session->WaveDifficulty;
    core.LoadStage(std::move(stage));
    return true;
}

}  // namespace skyrend::game
