/*
 * Wraps a replaceable SocketIOManager behind one connection object that owners can keep across
 * reconnects. Connect builds and opens a manager, Update drives it, and its connect and disconnect
 * callbacks are passed on as the client's own events. Outgoing arguments are encoded to JSON text
 * before they reach the manager, and the static helpers decode received packets the same way.
 * Before the first Connect there is no manager, and calls that need one do nothing.
 */
#include "online/socketio/SocketIOClient.h"

#include "data/webservices/LogRedaction.h"

namespace skyrend::online {

SocketIOClient::SocketIOClient(std::shared_ptr<zarvo::IZarvoLog> logger, SocketIOOptions baseOptions)
    : _logger(std::move(logger)), _baseOptions(std::move(baseOptions)) {}

const SocketIOJsonEncoder& SocketIOClient::Encoder() {
    static const SocketIOJsonEncoder encoder;
    return encoder;
}

void SocketIOClient::Connect(const std::string& url, const QueryParameters& queries) {
    // Working on a copy keeps the base options unchanged for the next Connect; the given queries
    // replace any query in them.
    SocketIOOptions options = _baseOptions;
    options.AutoConnect = false;
    options.Query = queries;
    // A replaced manager is closed: left open it would go on reconnecting with nobody listening.
    if (_manager) _manager->Close();
    _manager = std::make_unique<SocketIOManager>(url, std::move(options));
    // Handlers are attached before Open so that no early event is missed.
    _manager->OnError([this](const std::string& text) { OnError(text); });
    _manager->OnConnect([this] { OnConnected(); });
    _manager->OnDisconnect([this](const std::string& reason) { OnDisconnected(reason); });
    _manager->Open();
}

void SocketIOClient::Disconnect() {
    // The closed manager is kept, so HasManager stays true after a disconnect.
    if (_manager) _manager->Close();
}

void SocketIOClient::Update() {
    if (_manager) _manager->Update();
}

void SocketIOClient::On(const std::string& eventName, SocketIOClientCallback callback) {
    // Subscriptions live in the manager, so call this after Connect and again after each later
    // Connect; a callback given earlier is dropped.
    if (_manager) _manager->On(eventName, std::move(callback));
}

void SocketIOClient::Off(const std::string& eventName) {
    if (_manager) _manager->Off(eventName);
}

void SocketIOClient::Off() {
    if (_manager) _manager->Off();
}

void SocketIOClient::EmitValues(std::string_view eventName, const std::vector<nlohmann::json>& arguments) {
    if (!_manager) return;
    SocketIOPacket packet;
    packet.Type = SocketIOPacketType::Event;
    packet.Data = Encoder().EncodeEvent(eventName, arguments);
    _manager->Send(std::move(packet));
}

void SocketIOClient::EmitAckValues(const SocketIOPacket& packet,
                                   const std::vector<nlohmann::json>& arguments) {
    // Without an Id the sender asked for no acknowledgement, and the reply must carry that same Id
    // to be matched.
    if (!_manager || !packet.Id) return;
    SocketIOPacket ack;
    ack.Type = SocketIOPacketType::Ack;
    ack.Id = packet.Id;
    ack.Data = Encoder().Encode(arguments);
    _manager->Send(std::move(ack));
}

bool SocketIOClient::Connecting() const {
    return _manager && (_manager->State() == SocketIOManager::ReadyState::Opening);
}

bool SocketIOClient::Connected() const {
    return _manager && _manager->State() == SocketIOManager::ReadyState::Open;
}

std::vector<nlohmann::json> SocketIOClient::Arguments(const SocketIOPacket& packet) {
    std::vector<nlohmann::json> values = Encoder().Decode(packet.Data);
    // An event's first value is its name: ["chat",5] yields [5], while an acknowledgement holding
    // [5] is returned whole.
    if (packet.Type == SocketIOPacketType::Event && !values.empty()) values.erase(values.begin());
    return values;
}

nlohmann::json SocketIOClient::FirstArgument(const SocketIOPacket& packet) {
    std::vector<nlohmann::json> values = Arguments(packet);
    if (values.empty()) {
        // Using the library's own exception type lets callers catch a missing argument and a
        // conversion failure through one base class.
        throw nlohmann::json::out_of_range::create(401, "the packet has no argument", nullptr);
    }
    return std::move(values.front());
}

void SocketIOClient::OnConnected() {
    if (SocketConnected.HasListeners()) SocketConnected.Raise();
}

void SocketIOClient::OnDisconnected(const std::string& reason) {
    // The reason passes through redaction before it reaches the log.
    if (_logger) _logger->Log(SocketDisconnectedFormat, data::LogRedaction::Redact(reason));
    if (SocketDisconnected.HasListeners()) SocketDisconnected.Raise();
}

void SocketIOClient::OnError(const std::string& text) {
    if (_logger) _logger->LogWarning(SocketErrorFormat, data::LogRedaction::Redact(text));
}

}  // namespace skyrend::online
