#pragma once
// A datagram socket as the connection layer uses it: bound once, sends to any endpoint, queues what
// it receives for Read, and can be put to sleep (operating-system socket closed) and woken again.
// Implementations are safe to use from several threads at once.

#include <cstdint>
#include <span>

#include "netcode/connection/Datagram.h"
#include "netcode/connection/Endpoint.h"

namespace vireo::connection {

class ISocketContext {
public:
    virtual ~ISocketContext() = default;

    virtual int BoundPort() const = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
    // Binds to the address (its port is ignored): the first free port from portMin to portMax when
    // portMax > portMin, else portMin (0: one the system chooses). Raises on failure.
    virtual void Bind(const Endpoint& address, int portMin, int portMax) = 0;
    // Send errors are absorbed (logged) by the context.
    virtual void SendTo(std::span<const std::uint8_t> data, const Endpoint& remoteEndpoint) = 0;
    virtual bool SetSleep(bool sleep) = 0;
    // Takes the oldest received datagram; false when none is queued.
    virtual bool Read(Datagram& datagram) = 0;
    virtual void Pump() = 0;
};

}  // namespace vireo::connection
