#pragma once
// A datagram socket as the connection layer uses it: bound once, sends to any endpoint, queues what
// it receives for Read, and can be put to sleep (operating-system socket closed) and woken again.
// Implementations are safe to use from several threads at once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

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
    // Appends up to `max` of the oldest received datagrams to `out`, oldest first; how many were taken.
    // The default reads them one by one.
    virtual std::size_t ReadBatch(std::vector<Datagram>& out, std::size_t max) {
        std::size_t taken = 0;
        for (Datagram datagram; taken < max && Read(datagram); datagram = Datagram{}) {
            out.push_back(std::move(datagram));
            ++taken;
        }
        return taken;
    }
    virtual void Pump() = 0;
    // Received datagrams dropped, since the context was made, because its queue was full.
    virtual std::uint64_t DroppedDatagrams() const { return 0; }
};

}  // namespace vireo::connection
