#pragma once
// The application's one socket.io connection type: the squad and notification services each own one
// and never reach the manager directly. Connect always uses the WebSocket transport and opens by
// hand; named events hand the raw packet to the caller, who decodes its first argument with
// DecodeFirstEventParameter; every argument goes through the one shared encoder.
//
// Main thread only. Callbacks run inside Update, which the owner calls once per frame.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/messages/MulticastEvent.h"
#include "online/socketio/ISocketIOClient.h"
#include "online/socketio/SocketIOJsonEncoder.h"
#include "online/socketio/SocketIOManager.h"

namespace skyrend::online {

class SocketIOClient : public ISocketIOClient {
public:
    static constexpr const char* SocketErrorFormat = "Socket error: {0}";
    // Once per end of a connected session, with its reason.
    static constexpr const char* SocketDisconnectedFormat = "Socket disconnected: {0}";

    explicit SocketIOClient(std::shared_ptr<zarvo::IZarvoLog> logger, SocketIOOptions baseOptions = {});

    static const SocketIOJsonEncoder& Encoder();

    vireo::MulticastEvent<> SocketConnected;
    vireo::MulticastEvent<> SocketDisconnected;
    vireo::MulticastEvent<>& ConnectedEvent() override { return SocketConnected; }
    vireo::MulticastEvent<>& DisconnectedEvent() override { return SocketDisconnected; }

    // Replaces the manager: the earlier one is closed (its subscriptions go with it).
    void Connect(const std::string& url, const QueryParameters& queries) override;
    void Disconnect() override;
    void Update() override;

    void On(const std::string& eventName, SocketIOClientCallback callback) override;
    void Off(const std::string& eventName);
    void Off();

    template <class... Args>
    void Emit(std::string_view eventName, const Args&... args) {
        EmitValues(eventName, std::vector<nlohmann::json>{nlohmann::json(args)...});
    }
    void EmitValues(std::string_view eventName, const std::vector<nlohmann::json>& arguments) override;

    // Answers the acknowledgement request of a received packet; nothing when it asked for none.
    template <class... Args>
    void EmitAck(const SocketIOPacket& packet, const Args&... args) {
        EmitAckValues(packet, std::vector<nlohmann::json>{nlohmann::json(args)...});
    }
    void EmitAckValues(const SocketIOPacket& packet, const std::vector<nlohmann::json>& arguments);

    bool Connecting() const override;
    bool Connected() const override;
    bool HasManager() const { return _manager != nullptr; }

    // The packet's first argument converted to T; throws nlohmann::json::exception when the packet
    // has no argument or the argument does not fit T.
    template <class T>
    static T DecodeFirstEventParameter(const SocketIOPacket& packet) {
        const nlohmann::json first = FirstArgument(packet);
        if constexpr (std::is_same_v<T, std::string>) {
            if (first.is_string()) return first.get<std::string>();
        } else {
            if (!first.is_object() && !first.is_array()) {
                throw nlohmann::json::type_error::create(302, "first argument is not a JSON record", &first);
            }
        }
        return first.get<T>();
    }
    // Typed form on an optional packet: none without one.
    template <class T>
    static std::optional<T> DecodeFirstEventParameter(const std::optional<SocketIOPacket>& packet) {
        if (!packet) return std::nullopt;
        return DecodeFirstEventParameter<T>(*packet);
    }

    // The decoded arguments of the packet (for an event, without its name).
    static std::vector<nlohmann::json> Arguments(const SocketIOPacket& packet);

private:
    static nlohmann::json FirstArgument(const SocketIOPacket& packet);
    void OnConnected();
    void OnDisconnected(const std::string& reason);
    void OnError(const std::string& text);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    SocketIOOptions _baseOptions;
    std::unique_ptr<SocketIOManager> _manager;
};

}  // namespace skyrend::online
