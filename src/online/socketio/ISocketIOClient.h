#pragma once
// The socket.io connection as its owners use it; SocketIOClient is the one implementation, tests use a
// scripted one. Main thread only; callbacks run inside Update.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "netcode/messages/MulticastEvent.h"
#include "online/socketio/SocketIOManager.h"
#include "online/socketio/SocketIOPacket.h"
#include "online/socketio/SocketIOUrl.h"

namespace skyrend::online {

using SocketIOClientCallback = SocketIOManager::PacketHandler;

class ISocketIOClient {
public:
    virtual ~ISocketIOClient() = default;
    virtual vireo::MulticastEvent<>& ConnectedEvent() = 0;
    virtual vireo::MulticastEvent<>& DisconnectedEvent() = 0;
    virtual void Connect(const std::string& url, const QueryParameters& queries) = 0;
    virtual void Disconnect() = 0;
    virtual void Update() = 0;
    virtual void On(const std::string& eventName, SocketIOClientCallback callback) = 0;
    virtual void EmitValues(std::string_view eventName, const std::vector<nlohmann::json>& arguments) = 0;
    virtual bool Connecting() const = 0;
    virtual bool Connected() const = 0;
};

}  // namespace skyrend::online
