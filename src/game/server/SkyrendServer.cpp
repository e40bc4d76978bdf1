/*
 * Hosts match rooms on one netcode server and decides which clients may enter them. A connecting
 * client's token is read first, then usually checked with the backend; the resulting record is
 * stored before the approval is granted, and once the client connects it is placed in a room that
 * still accepts it. Two maps keyed by client address hold the user and party records under
 * _userDataLock, from approval until disconnection, while _serverLock covers creating and removing
 * rooms. Backend answers and posted work come back through the callback dispatcher and hold _self
 * weakly, so they do nothing after the server is destroyed.
 */
#include "game/server/SkyrendServer.h"

#include <stdexcept>
#include <utility>

#include "data/webservices/ClientAPIService.h"
#include "data/webservices/LogRedaction.h"
#include "data/webservices/ServerEndpoints.h"
#include "game/core/SessionEntity.h"
#include "game/server/IAdmittingRoom.h"
#include "game/server/RoomCriteria.h"
#include "game/server/SkyrendRoom.h"
#include "netcode/connection/ConnectTokenUserData.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game {

namespace {

constexpr std::uint16_t ChatMessageID = 10;
constexpr std::uint16_t ChatWindowMessageID = 23;
constexpr std::uint16_t InputMessageID = 8;

// Runs inside the constructor's initializer list, so unusable settings throw before the netcode
// server is built. Missing arenas are not an error: an empty cache takes their place, and later
// code need not test for null.
SkyrendServerSettings Checked(SkyrendServerSettings settings) {
    if (!settings.Logger) throw std::invalid_argument("SkyrendServer needs a logger");
    if (!settings.APIService) throw std::invalid_argument("SkyrendServer needs an API service");
    if (!settings.DataService) throw std::invalid_argument("SkyrendServer needs a data service");
    if (settings.CallbackDispatcher == nullptr)
        throw std::invalid_argument("SkyrendServer needs a callback dispatcher");
    if (!settings.Arenas) settings.Arenas = std::make_shared<const ArenaCache>();
    return settings;
}

// The token's user data as the server reads it; none when it is malformed.
struct TokenUser {
    std::int32_t UserID = 0;
    // Stays empty for a tournament token, which is read as a bare user ID.
    std::string UserToken;
};

// The two token layouts differ: a tournament token starts with a 32-bit user ID read straight from
// the data, while the ordinary one is parsed as a whole record with the ID and a JWT. The caller
// must pass the flag that matches the server's kind, or the bytes are read in the wrong layout.
std::optional<TokenUser> ReadTokenUser(const vireo::ServerClientApproval& approval, bool tournament) {
    if (tournament) {
        auto reader = approval.GetUserDataSimpleReader();
        const std::int32_t userID = reader.ReadI32();
        // The reader reports a short buffer after the read, so the ID must not be used before this
        // check.
        if (!reader.Ok()) return std::nullopt;
        return TokenUser{userID, {}};
    }
    // The invite code is read past: the party code kept comes from the backend's record.
    const auto data = vireo::connection::ConnectTokenUserData::Read(approval.Client()->UserData());
    if (!data) return std::nullopt;
    return TokenUser{data->UserID, data->Jwt};
}

}  // namespace

// _self is a shared cell holding this server's address. Callbacks keep a weak reference to the
// cell instead of capturing the server, and the destructor empties it to cut them off.
SkyrendServer::SkyrendServer(SkyrendServerSettings settings)
    : _settings(Checked(std::move(settings))), _self(std::make_shared<SkyrendServer*>(this)) {
    // IPv6 wins when both addresses are set; IPv4 is used when the IPv6 text is empty.
    const std::string& address = _settings.IPv6.empty() ? _settings.IPv4 : _settings.IPv6;
    _server = std::make_unique<vireo::GameServer>(
        _settings.MaxConnections, address, _settings.PortMin, _settings.PortMax, _settings.ProtocolID,
        _settings.PrivateKey,
        vireo::GameServerOptions{_settings.EntityClasses, nullptr, nullptr, _settings.ReceiveQueueCapacity});
    _server->SetDebugLogger(_settings.Logger);
    _server->SetDebugDrawer(_settings.DebugDrawer);
    _server->OnClientConnected().Add(this, &SkyrendServer::ServerOnClientConnected);
    _server->OnClientDisconnected().Add(this, &SkyrendServer::ServerOnClientDisconnected);
    _server->OnApproveClient().Add(this, &SkyrendServer::ServerOnApproveClient);
    _server->EntityTable().LoadTypes(_settings.EntityManifestData);
    _server->DefineMessageName(ChatMessageID, "Chat");
    _server->DefineMessageName(ChatWindowMessageID, "ChatWindow");
    _server->DefineMessageName(InputMessageID, "Input");
}

// The order matters. Releasing _self first makes callbacks that arrive later fail their lock() and
// return. The handlers stay subscribed while the netcode server stops, so an event raised by Stop
// still finds its handler and the maps in place.
SkyrendServer::~SkyrendServer() {
    _self.reset();
    _server->Stop();
    _server->OnClientConnected().Remove(this, &SkyrendServer::ServerOnClientConnected);
    _server->OnClientDisconnected().Remove(this, &SkyrendServer::ServerOnClientDisconnected);
    _server->OnApproveClient().Remove(this, &SkyrendServer::ServerOnApproveClient);
}

// The cheat setting is settled before the netcode server starts, so the first client already meets
// the final value.
void SkyrendServer::Start(bool globalCheatEnable) {
    _isRunning = true;
    SetGlobalCheatsEnable(globalCheatEnable);
    InternalStart();
}

void SkyrendServer::SetGlobalCheatsEnable(bool enable) {
    // Every player's chat would run console commands: only a server inside the player's own process may.
    if (enable && !IsInProcess()) {
        Logger().LogWarning("[SERVER] Global cheats are only for the in-process server; they stay off");
        enable = false;
    }
    // A refused request stores false, so it also switches off cheats that were on before.
    _globalCheatsEnable = enable;
}

void SkyrendServer::InternalStart() {
    _server->Start();
    Logger().Log("[SERVER] Server started!");
}

void SkyrendServer::Stop() {
    _server->Stop();
    _isRunning = false;
}

// A factory that is absent or returns null leads to the server's own logger, so a room gets one
// either way.
std::shared_ptr<zarvo::IZarvoLog> SkyrendServer::MakeRoomLogger(const std::string& serverID) const {
    if (_settings.RoomLogFactory) {
        if (auto logger = _settings.RoomLogFactory(serverID)) return logger;
    }
    return _settings.Logger;
}

// Queues work for the dispatcher's thread. The work gets the server as an argument and should not
// capture it, since only the argument is covered by the liveness check. If the dispatcher refuses,
// the work is lost and an error is logged.
void SkyrendServer::Post(std::function<void(SkyrendServer&)> work) {
    std::weak_ptr<SkyrendServer*> self = _self;
    const bool queued = _settings.CallbackDispatcher->Dispatch([self, work = std::move(work)] {
        // Two dereferences: the first reaches the shared cell, the second the server whose address
        // it holds.
        if (const auto alive = self.lock()) work(**alive);
    });
    if (!queued) Logger().LogError("[SERVER] The server's dispatcher refused a callback");
}

// ---- approval ----

void SkyrendServer::ServerOnApproveClient(const std::shared_ptr<vireo::ServerClientApproval>& approval) {
    // Keeps the decision open after this handler returns, because the backend may answer much
    // later. Every path from here must therefore end in Approve or Deny, or pass the approval on
    // to code that does so.
    approval->Suspend();
    const auto user = ReadTokenUser(*approval, IsSkillzServer());
    if (!user) {
        Logger().LogWarning("[SERVER] Malformed connect-token user data, denying client {0}",
                            approval->Client()->ClientID());
        approval->Deny({});
        return;
    }
    // Checked before the backend is asked, so a server without rooms spends no request on a client
    // it cannot place.
    if (_server->Rooms().empty()) {
        Logger().LogWarning("No room exists on server, denying user {0}", user->UserID);
        approval->Deny({});
        return;
    }
    // These clients enter without a backend record, hence the null data. On an offline server that
    // is not a tournament one, an empty token comes through here, while a client that does present
    // a token is still checked with the backend.
    if (IsSkillzServer() || (user->UserToken.empty() && IsOfflineMode())) {
        ApproveForAnyRoom(*approval, nullptr, user->UserID);
        return;
    }
    if (user->UserToken.empty()) {
        Logger().LogWarning("The user had no token, denying user {0}", user->UserID);
        approval->Deny({});
        return;
    }
    RequestUserData(approval, user->UserID, user->UserToken);
}

// The answer travels from the API callback to the dispatcher and then to OnUserDataAnswer, where
// the approval is settled.
void SkyrendServer::RequestUserData(const std::shared_ptr<vireo::ServerClientApproval>& approval,
                                    std::int32_t userID, const std::string& userToken) {
    // The endpoint takes a list, here with one entry: user 42 gives {"data": [{"user_id": 42,
    // "user_token": "..."}]}. The answer is a list too, which is why OnUserDataAnswer searches it.
    nlohmann::json payload = {
        {"data", nlohmann::json::array({{{"user_id", userID}, {"user_token", userToken}}})}};
    // The answer holds the approval weakly: the netcode server drops it when the client leaves or once it
    // is decided, so an answer for a client that is gone adds no records.
    std::weak_ptr<vireo::ServerClientApproval> weakApproval = approval;
    std::weak_ptr<SkyrendServer*> self = _self;
    // Copied out so that the callback can reach the dispatcher without touching the server, which
    // may be gone by then.
    zarvo::CallbackDispatcher* dispatcher = _settings.CallbackDispatcher;
    _settings.APIService->APIPost<nlohmann::json, std::vector<data::ServerUserData>>(
        data::ServerEndpoints::UserData, std::move(payload),
        [self, dispatcher, weakApproval,
         userID](const data::APIResponse<std::vector<data::ServerUserData>>& response) {
            // Just an early exit. The server can still go between this test and the queued work,
            // so the lock() inside that work is what decides.
            if (self.expired()) return;
            const bool queued = dispatcher->Dispatch([self, weakApproval, userID, response] {
                if (const auto alive = self.lock())
                    (*alive)->OnUserDataAnswer(weakApproval, userID, response);
            });
            // An answer that cannot be handed over must not leave the client waiting for ever.
            if (!queued) {
                if (const auto approval = weakApproval.lock()) approval->Deny({});
            }
        },
        true, true, true);
}

void SkyrendServer::OnUserDataAnswer(const std::weak_ptr<vireo::ServerClientApproval>& weakApproval,
                                     std::int32_t userID,
                                     const data::APIResponse<std::vector<data::ServerUserData>>& response) {
    // May be null when the client has left. The backend's result is still examined and logged, so
    // each use below tests the pointer first.
    const auto approval = weakApproval.lock();
    if (!response.Success() || !response.Data) {
        Logger().LogWarning("Failed to authenticate user: {0}", response.StatusCode);
        if (approval) approval->Deny({});
        return;
    }
    std::shared_ptr<const data::ServerUserData> record;
    for (const auto& candidate : *response.Data) {
        // The record must carry the user ID from the token; other entries are ignored, and a list
        // without a match counts as a failed authentication.
        if (candidate.UserID == userID) {
            record = std::make_shared<const data::ServerUserData>(candidate);
            break;
        }
    }
    if (!record) {
        Logger().LogWarning("Failed to authenticate user: {0}", userID);
        if (approval) approval->Deny({});
        return;
    }
    Logger().Log("Authenticated user: {0}", record->Alias);
    if (!approval) {
        Logger().LogWarning("[SERVER] {0} ({1}) left before the backend answered", record->Alias, userID);
        return;
    }
    // A denied approval is final, so it must not go on to ApproveForAnyRoom, which would store
    // records for a client that is not coming in.
    if (approval->ApprovalState() == vireo::ClientApprovalState::Denied) {
        Logger().LogError("User was already denied? ({1}) {0}", record->Alias, userID);
        return;
    }
    ApproveForAnyRoom(*approval, std::move(record), userID);
}

// Asks the rooms in listed order and approves for the first that accepts. The room is not
// reserved: ServerOnClientConnected asks again when the client arrives. Null data is allowed and
// stores a user without a backend record.
void SkyrendServer::ApproveForAnyRoom(vireo::ServerClientApproval& approval,
                                      std::shared_ptr<const data::ServerUserData> data, std::int32_t userID) {
    const vireo::IServerClient& client = *approval.Client();
    // If no listed room can admit clients, this value survives the loop and the denial carries an
    // empty reason.
    JoinGameStatus last = JoinGameStatus::Allowed;
    for (const auto& room : _server->Rooms()) {
        auto* admitting = dynamic_cast<IAdmittingRoom*>(room.get());
        if (admitting == nullptr) continue;
        last = admitting->CanAddClient(client, GameTeam::None);
        if (last != JoinGameStatus::Allowed) continue;
        {
            // The records are stored before Approve so that they exist by the time the client
            // connects. The block ends the lock first, so handlers reacting to the approval do not
            // run under it.
            std::lock_guard lock(_userDataLock);
            // Must come before the next line, which moves data away and leaves it null.
            std::optional<std::string> party = data ? data->PartyID : std::nullopt;
            _userData[&client] = ServerUser{std::move(data)};
            _userParty[&client] = std::move(party);
        }
        approval.Approve();
        return;
    }
    Logger().LogWarning("No room found, denying user {0}", userID);
    // The reason follows the last room asked. With two rooms answering another refusal and then
    // InProgress, the client gets the in-progress key; in the opposite order it gets an empty
    // text.
    approval.Deny(last == JoinGameStatus::InProgress ? CustomInProgressKey : "");
}

// ---- connection ----

void SkyrendServer::ServerOnClientConnected(const std::shared_ptr<vireo::IServerClient>& client) {
    Logger().Log("[SERVER] Client connected {0}", client->ClientID());
    // Rooms are asked again because their state may have changed since the approval, for instance
    // when a match has ended meanwhile.
    for (const auto& room : _server->Rooms()) {
        auto* admitting = dynamic_cast<IAdmittingRoom*>(room.get());
        if (admitting == nullptr ||
            admitting->CanAddClient(*client, GameTeam::None) != JoinGameStatus::Allowed) {
            continue;
        }
        try {
            room->AddClient(client);
        } catch (const vireo::NetcodeError& e) {
            Logger().LogWarning("[SERVER] Could not add client {0} to a room: {1}", client->ClientID(),
                                e.what());
        }
        // The first accepting room ends the search even if AddClient threw. A client left without
        // a room is then disconnected below.
        break;
    }
    if (client->Room() == nullptr) client->Disconnect(NoRoomsKey);
}

void SkyrendServer::ServerOnClientDisconnected(const std::shared_ptr<vireo::IServerClient>& client) {
    Logger().Log("[SERVER] Client disconnected {0}", client->ClientID());
    // The maps are keyed by address, so entries must go with the client; otherwise a later client
    // allocated at the same address would inherit them.
    std::lock_guard lock(_userDataLock);
    _userData.erase(client.get());
    _userParty.erase(client.get());
}

// Returns a copy, so the caller can read it after the lock is released. Later changes through
// UpdateUser do not show in it.
std::optional<ServerUser> SkyrendServer::GetUserData(const vireo::IServerClient& client) const {
    std::lock_guard lock(_userDataLock);
    const auto it = _userData.find(&client);
    if (it == _userData.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> SkyrendServer::GetUserParty(const vireo::IServerClient* client) const {
    if (client == nullptr) {
        Logger().LogWarning("SkyrendServer.GetUserParty called with null client!");
        return std::nullopt;
    }
    std::lock_guard lock(_userDataLock);
    const auto it = _userParty.find(client);
    // An empty result means either an unknown client or a known one without a party.
    return it == _userParty.end() ? std::nullopt : it->second;
}

// Fills in a record for a client approved without one and never replaces an existing record. True
// means the client is known, not that the data was taken.
bool SkyrendServer::AdoptUserData(const vireo::IServerClient& client,
                                  std::shared_ptr<const data::ServerUserData> data) {
    return UpdateUser(client, [&](ServerUser& user) {
        if (!user.Data) user.Data = std::move(data);
    });
}

// The visitor runs with _userDataLock held, so it should be brief, and the reference it receives
// must not be kept after it returns.
bool SkyrendServer::UpdateUser(const vireo::IServerClient& client,
                               const std::function<void(ServerUser&)>& visit) {
    std::lock_guard lock(_userDataLock);
    const auto it = _userData.find(&client);
    if (it == _userData.end()) return false;
    visit(it->second);
    return true;
}

// ---- rooms and backend ----

bool SkyrendServer::CreateRoom(const data::ServerInfo& serverInfo) {
    // The criteria are read before the lock is taken and a room is built, so a bad server record
    // fails with nothing to undo.
    RoomSetup setup;
    try {
        setup = RoomCriteria::Read(serverInfo, *DataService(), Tickrate(), IsSkillzServer());
    } catch (const RoomCriteriaError& e) {
        Logger().LogError("{0}", e.what());
        return false;
    }
    // Held until the method returns, so the removal posted by ShutdownRoom cannot run in the
    // middle of a room's set-up.
    std::lock_guard lock(_serverLock);
    auto room = std::make_shared<SkyrendRoom>();
    room->SetGameServer(this);
    room->SetServerInfo(serverInfo);
    if (_settings.RoomClockFactory) room->SetClock(_settings.RoomClockFactory());
    if (_settings.RoomServicesFactory) room->SetServices(_settings.RoomServicesFactory());
    // Before the services are built in PostStart: they take the backend and the loadout setting from the
    // room.
    room->SetAPIService(APIService());
    room->RandomizeLoadouts = RandomizeLoadouts();
    // From here the room is listed, so a failure in the steps below has to take it out again.
    _server->AddRoomInstance(room, Tickrate(), MakeRoomLogger(serverInfo.UID), "");
    try {
        room->PostStart();
        SkyrendGameCore& core = *room->GameInstance();
        // The core exists only once PostStart has built it, and it needs the data service and
        // match parameters before a map or stage is loaded.
        core.Init(DataService(), setup.Parameters, setup.ServerPlaylist, {}, setup.Overrides);
        const auto mode = DataService()->GetGameMode(setup.GameModeID);
        if (!mode) throw std::runtime_error("unknown game mode " + std::to_string(setup.GameModeID));
        // Survival is loaded by stage, not by map: the first stage whose MapID matches supplies
        // the ID for LoadStage. Having no such stage is an error, because a plain map load is not
        // tried instead.
        if (setup.GameModeID == SkyrendRoom::SurvivalGameModeID) {
            std::shared_ptr<const data::Stage> stage;
            if (const auto stages = DataService()->Stages()) {
                for (const auto& candidate : *stages) {
                    if (candidate && candidate->MapID == setup.MapID) {
                        stage = candidate;
                        break;
                    }
                }
            }
            if (!stage) throw std::runtime_error("no survival stage for map " + std::to_string(setup.MapID));
            core.LoadStage(stage->ID);
        } else {
            core.LoadMap(setup.MapID);
        }
        // The mode is spawned into the loaded map, and InitGame needs both. Start comes last
        // because the room's work thread takes over from there, ending set-up on this thread.
        core.SpawnGameMode(*mode);
        room->InitGame();
        room->Start();
    } catch (const std::exception& e) {
        // The room is listed but has no thread yet: it goes again before anyone can be handed to it.
        Logger().LogError("[SERVER] Could not create the room of server object {0}: {1}", serverInfo.UID,
                          e.what());
        _server->RemoveRoom(*room);
        return false;
    }
    return true;
}

// Removal is posted instead of done at once, so a room can ask for its own removal without being
// taken down inside that call. The search turns the plain reference into a shared pointer, from
// which the posted work keeps a weak one; a room that is not listed is ignored.
void SkyrendServer::ShutdownRoom(vireo::IServerRoom& room) {
    std::shared_ptr<vireo::IServerRoom> target;
    for (const auto& listed : _server->Rooms()) {
        if (listed.get() == &room) target = listed;
    }
    if (!target) return;
    std::weak_ptr<vireo::IServerRoom> weakRoom = target;
    Post([weakRoom](SkyrendServer& server) {
        {
            std::lock_guard lock(server._serverLock);
            const auto room = weakRoom.lock();
            if (!room) return;
            bool listed = false;
            for (const auto& candidate : server._server->Rooms()) listed = listed || candidate == room;
            // A room may ask twice (teardown, then an unhandled error); only the first removes it.
            if (listed) server._server->RemoveRoom(*room);
        }
        // Losing the last room stops the whole server; with two rooms, removing one leaves it
        // running. The check comes after _serverLock is released.
        if (server._server->Rooms().empty()) server.Stop();
    });
}

// Sends the record without waiting for the result. onFailure may be empty; it runs through the
// dispatcher after a failed PUT, and not at all after a success or once the server is gone. A
// caller that wants a retry must start it from there.
void SkyrendServer::UpdateServerObject(const data::ServerInfo& serverInfo, std::function<void()> onFailure) {
    std::weak_ptr<SkyrendServer*> self = _self;
    zarvo::CallbackDispatcher* dispatcher = _settings.CallbackDispatcher;
    _settings.APIService->APIPut<data::ServerInfo, data::NoData>(
        ServerStatusPath + data::ClientAPIService::EscapeSegment(serverInfo.UID), serverInfo,
        [self, dispatcher,
         onFailure = std::move(onFailure)](const data::APIResponse<data::NoData>& response) {
            if (response.Success() || self.expired()) return;
            dispatcher->Dispatch(
                [self, onFailure, status = response.StatusCode, text = response.ResponseText] {
                    if (const auto alive = self.lock()) {
                        (*alive)->Logger().LogError("Failed to post server status: {0} {1}", status,
                                                    data::LogRedaction::Redact(text));
                        if (onFailure) onFailure();
                    }
                });
        },
        true, true, true);
}

void SkyrendServer::UpdateStaticData() {
    // Going through Post makes the request from the dispatcher and drops it if the server has been
    // destroyed by then.
    Post([](SkyrendServer& server) { server._settings.APIService->GetStaticData({}, false, false); });
}

}  // namespace skyrend::game
