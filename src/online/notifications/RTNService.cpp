/*
 * Receives the backend's notifications over a socket and passes them on as typed records. SetupRTN
 * connects with the user's token and registers one handler per name in the table; a handler checks
 * the message, queues it and acknowledges it. Tick updates the socket, then decodes the queue and
 * fires the received signal, but only with a user profile and outside gameplay. Initialize only
 * subscribes to events; it opens no connection itself.
 */
#include "online/notifications/RTNService.h"

#include <stdexcept>

#include "data/staticdata/RecordJson.h"
#include "data/webservices/LogRedaction.h"
#include "online/socketio/SocketIOClient.h"

namespace skyrend::online {

namespace {

// One notification name with the record it carries. The type name is kept as text for the log and
// must be kept in step with the type given to Decode.
struct NameEntry {
    std::string_view Name;
    std::string_view TypeName;
    RTNRecord (*Decode)(const nlohmann::json&);
};

// Gives every record type the same function signature, so the table can hold plain function
// pointers.
template <class T>
RTNRecord Read(const nlohmann::json& j) {
    T record;
    data::ReadRecord(j, record);
    return record;
}

// The single list behind both registration and decoding: a name without a row here is neither
// listened for nor decodable. Several names share a record type, so a receiver needs the event
// name to tell a friend-removed from a member-kicked.
const std::vector<NameEntry>& Table() {
    static const std::vector<NameEntry> table{
        {"member-online", "UserPresenceUpdate", &Read<data::UserPresenceUpdate>},
        {"friend-online", "UserPresenceUpdate", &Read<data::UserPresenceUpdate>},
        {"self-online", "UserPresenceUpdate", &Read<data::UserPresenceUpdate>},
        {"friend-removed", "FriendRemovedData", &Read<data::FriendRemovedData>},
        {"member-left", "FriendRemovedData", &Read<data::FriendRemovedData>},
        {"member-kicked", "FriendRemovedData", &Read<data::FriendRemovedData>},
        {"friend-request-sent", "InboxData", &Read<data::InboxData>},
        {"friend-request-received", "InboxData", &Read<data::InboxData>},
        {"friend-request-accepted", "InboxData", &Read<data::InboxData>},
        {"member-request-sent", "InboxData", &Read<data::InboxData>},
        {"member-request-received", "InboxData", &Read<data::InboxData>},
        {"member-request-accepted", "InboxData", &Read<data::InboxData>},
        {"clan-invite-sent", "InboxData", &Read<data::InboxData>},
        {"clan-invite-received", "InboxData", &Read<data::InboxData>},
        {"clan-invite-accepted", "InboxData", &Read<data::InboxData>},
        {"game-invite-sent", "InboxData", &Read<data::InboxData>},
        {"game-invite-received", "InboxData", &Read<data::InboxData>},
        {"game-invite-expired", "GameInviteExpiredData", &Read<data::GameInviteExpiredData>},
        {"member-joined", "InboxData", &Read<data::InboxData>},
        {"party-invite", "PartyInviteData", &Read<data::PartyInviteData>},
        {"cancel-party-invite", "PartyInviteCancelledData", &Read<data::PartyInviteCancelledData>},
        {"ask-to-join", "AskToJoinReceivedData", &Read<data::AskToJoinReceivedData>},
        {"cancel-ask-to-join", "AskToJoinCancelledData", &Read<data::AskToJoinCancelledData>},
        {"reject-ask-to-join", "AskToJoinCancelledData", &Read<data::AskToJoinCancelledData>},
        {"challenges", "ChallengeProgressChangedResponse", &Read<data::ChallengeProgressChangedResponse>},
        {"new-install-attributed", "NewInstallReceivedData", &Read<data::NewInstallReceivedData>},
    };
    return table;
}

// Exact, case-sensitive match; null for an unknown name. The pointer stays valid because the table
// is static and constant.
const NameEntry* Find(std::string_view name) {
    for (const NameEntry& entry : Table()) {
        if (entry.Name == name) return &entry;
    }
    return nullptr;
}

}  // namespace

// Built once from the table. The views point at string literals, so they stay valid for the whole
// run.
const std::vector<std::string_view>& RTNService::EventNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const NameEntry& entry : Table()) out.push_back(entry.Name);
        return out;
    }();
    return names;
}

// Throws for an unknown name, and the record's reader may throw on bad data; Tick catches both.
RTNRecord DecodeRTNRecord(std::string_view eventName, const nlohmann::json& data) {
    const NameEntry* entry = Find(eventName);
    if (!entry) throw std::invalid_argument("unknown notification name");
    return entry->Decode(data);
}

// Returns an empty view for an unknown name instead of throwing, so Tick can also use it while
// logging a failed decode.
std::string_view RTNRecordTypeName(std::string_view eventName) {
    const NameEntry* entry = Find(eventName);
    return entry ? entry->TypeName : std::string_view{};
}

RTNService::RTNService(std::unique_ptr<ISocketIOClient> socket, std::shared_ptr<IRTNEnvironment> environment,
                       std::shared_ptr<zarvo::IZarvoLog> logger,
                       std::shared_ptr<RTNEventReceivedSignal> received)
    : _webSocketClient(std::move(socket)),
      _environment(std::move(environment)),
      _logger(std::move(logger)),
      _received(std::move(received)) {}

RTNService::~RTNService() {
    Dispose();
}

void RTNService::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _webSocketClient->DisconnectedEvent().Add(this, &RTNService::OnSocketDisconnected);
    Application.Follow(this, true);
    if (SceneLoader) SceneLoader->SceneChanged().Add(this, &RTNService::OnSceneLoaded);
}

// Unsubscribes before closing the socket, so this shutdown is not logged as a disconnection by
// OnSocketDisconnected.
void RTNService::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    _webSocketClient->DisconnectedEvent().Remove(this, &RTNService::OnSocketDisconnected);
    Application.Follow(this, false);
    if (SceneLoader) SceneLoader->SceneChanged().Remove(this, &RTNService::OnSceneLoaded);
    ShutdownRTN();
}

void RTNService::OnSocketDisconnected() {
    _logger->Log("RTN disconnected.");
}

// The connection is dropped for the length of a pause and made anew on resume.
void RTNService::OnApplicationPaused(bool paused) {
    if (paused) {
        ShutdownRTN();
    } else {
        SetupRTN();
    }
}

void RTNService::ShutdownRTN() {
    if (!_webSocketClient) {
        _logger->LogWarning("_webSocketClient cannot be shut down, it's null");
        return;
    }
    _webSocketClient->Disconnect();
}

void RTNService::SetupRTN() {
    const std::string jwt = _environment->UserJWT();
    // Without a token there is no signed-in user to connect for, and an existing connection is
    // left as it is.
    if (jwt.empty()) return;
    if (_webSocketClient->Connected()) return;
    // Clears away whatever an earlier, unfinished connection left before a new one is made.
    ShutdownRTN();
    // Game version 12 gives a path ending in /v12/notifications/connect/socket.io/.
    const std::string address = _environment->APIURL() + "/v" + std::to_string(_environment->GameVersion()) +
                                "/notifications/connect/socket.io/";
    // Up to three attempts, one directly after the other. Registration is inside the try, so a
    // failure there also disconnects and uses up an attempt. After the third failure the method
    // returns without throwing.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        try {
            // The backend reads the token from the query; the request target is never logged.
            _webSocketClient->Connect(address, {{QueryJwtKey, jwt}});
            for (std::string_view name : EventNames()) Register(name);
            return;
        } catch (const std::exception& e) {
            _webSocketClient->Disconnect();
            _logger->LogError("Unable to init RTNService! Attempt {0}, Error: {1}", attempt,
                              data::LogRedaction::ExceptionText(e));
        }
    }
}

// The handler outlives this call, so it holds its own copy of the name.
void RTNService::Register(std::string_view name) {
    _webSocketClient->On(std::string(name), [this,
                                             eventName = std::string(name)](const SocketIOPacket& packet) {
        nlohmann::json message;
        try {
            message = SocketIOClient::DecodeFirstEventParameter<nlohmann::json>(packet);
        } catch (const nlohmann::json::exception&) {
            return;
        }
        // On a value that is not an object, find returns end(), so these lookups are harmless
        // before the is_object test.
        const auto hash = message.find("hash");
        const auto userId = message.find("userId");
        if (!message.is_object() || hash == message.end() || !hash->is_string() || userId == message.end() ||
            !userId->is_string()) {
            return;  // not a message: neither queued nor acknowledged
        }
        const auto data = message.find("data");
        // A message without data is queued with a JSON null. The acknowledgement follows at once,
        // not on delivery: three events arriving during gameplay are acknowledged then, and fired
        // in order by the first Tick after it.
        _rtnEventQueue.push_back({eventName, data == message.end() ? nlohmann::json(nullptr) : *data});
        _webSocketClient->EmitValues(AckEventName, {nlohmann::json{{"hash", *hash}, {"userId", *userId}}});
    });
}

void RTNService::Tick() {
    // The socket is updated on every Tick, even in gameplay or without a profile; only delivery
    // waits.
    _webSocketClient->Update();
    if (!_environment->HasUserProfile() || _isInGameplay) return;
    while (!_rtnEventQueue.empty()) {
        // Taken off the queue before the signal fires, so a listener that throws does not get the
        // same event again.
        RTNEvent event = std::move(_rtnEventQueue.front());
        _rtnEventQueue.pop_front();
        // Whole records are logged: device ids and other credentials in them are masked.
        const std::string text = data::LogRedaction::Redact(event.EventDataJson.dump());
        RTNRecord record;
        try {
            record = DecodeRTNRecord(event.EventName, event.EventDataJson);
            _logger->Log("Received RTN event. Name: {0} {1} Data: {2}", event.EventName,
                         RTNRecordTypeName(event.EventName), text);
        } catch (const std::exception&) {
            _logger->LogWarning("Could not deserialize. Name: {0} {1} Data: {2}", event.EventName,
                                RTNRecordTypeName(event.EventName), text);
        }
        // Fired even when decoding failed, with the name and a default-constructed record, so
        // listeners must allow for one. Without a signal the event is only logged.
        if (_received) _received->Fire(event.EventName, record);
    }
}

}  // namespace skyrend::online
