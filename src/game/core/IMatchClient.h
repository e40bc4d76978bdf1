#pragma once
// The game client as the client core uses it: sending client messages and listening to room messages.
// Message writers start with the body: the adapter frames the message type itself.

#include <cstdint>
#include <functional>

#include "netcode/connection/QoSChannel.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"

namespace skyrend::game {

class IMatchClient {
public:
    using MessageHandler = std::function<void(vireo::DataReader& reader)>;
    using ListenerID = std::uint32_t;

    virtual ~IMatchClient() = default;

    virtual vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t type) = 0;
    virtual void EndMessage(vireo::Pooled<vireo::DataWriter> writer, vireo::QoSChannel channel) = 0;
    virtual ListenerID AddMessageListener(std::uint16_t type, MessageHandler handler) = 0;
    virtual void RemoveMessageListener(std::uint16_t type, ListenerID listener) = 0;
    // Round-trip time to the server in milliseconds.
    virtual float RTT() const = 0;
};

}  // namespace skyrend::game
