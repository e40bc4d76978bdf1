#pragma once
// A UDP socket (IPv4, or dual-stack IPv6) with its own receive thread filling a capped datagram queue.
//
// The receive thread waits up to 5 s for a datagram, or until a control operation (sleep, wake,
// re-creation, close) wakes it through a self-pipe; once woken by data it reads the socket empty, many
// datagrams per system call, and queues each batch under one lock. Control operations hold the socket
// exclusively while the receive thread and senders share it, so the descriptor is never closed under a user.
// Receive errors other than "connection reset" and "timed out" re-create the socket on the same local
// endpoint; when that fails the context closes itself (IsOpen turns false) and the owner notices.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <vector>

#include "netcode/connection/DatagramQueue.h"
#include "netcode/connection/ISocketContext.h"
#include "netcode/connection/NetcodeThread.h"

namespace zarvo {
class IZarvoLog;
}

namespace vireo::connection {

class UdpSocketContext final : public ISocketContext {
public:
    static constexpr int ReceiveTimeoutMs = 5000;
    static constexpr int SocketBufferBytes = 4 * 1024 * 1024;
    // Datagrams taken from the kernel per call (recvmmsg) and queued per lock.
    static constexpr std::size_t ReceiveBatch = 64;
    // After a drain that found datagrams, the pause before reading again, so that the next read finds a
    // batch rather than one datagram: a wake-up costs as much as receiving several, and the owner takes
    // the queue a tick at a time anyway (a sixtieth of a second by default, far longer than the pause).
    // The kernel buffer holds far more than arrives meanwhile. A pause that runs its length reads the
    // socket without polling it first.
    static constexpr long GatherMicroseconds = 1000;

    explicit UdpSocketContext(AddressFamily family, std::shared_ptr<zarvo::IZarvoLog> log = nullptr,
                              std::size_t queueCapacity = DatagramQueue::DefaultCapacity);
    ~UdpSocketContext() override;
    UdpSocketContext(const UdpSocketContext&) = delete;
    UdpSocketContext& operator=(const UdpSocketContext&) = delete;

    int BoundPort() const override;
    bool IsOpen() const override { return _isOpen.load(); }
    void Close() override;
    // Raises InvalidConnectionOperationError when no port of a range binds, SocketError when a single port
    // does not.
    void Bind(const Endpoint& address, int portMin, int portMax) override;
    void SendTo(std::span<const std::uint8_t> data, const Endpoint& remoteEndpoint) override;
    bool SetSleep(bool sleep) override;
    bool Read(Datagram& datagram) override { return _datagramQueue.Dequeue(datagram); }
    std::size_t ReadBatch(std::vector<Datagram>& out, std::size_t max) override {
        return _datagramQueue.DequeueBatch(out, max);
    }
    void Pump() override {}

    AddressFamily Family() const { return _addressFamily; }
    std::optional<Endpoint> LocalEndpoint() const;
    std::uint64_t DroppedDatagrams() const override { return _datagramQueue.DroppedCount(); }
    const std::string& ReceiveThreadName() const { return _socketThread.Name(); }

private:
    int MakeSocket();
    void CloseSocketLocked();
    bool BindSocketLocked(const Endpoint& endpoint);
    void RecreateSocketLocked();
    void ReceiveLoop();
    // Receives until the socket is empty (or a control operation or Close waits), in batches; `batch`
    // holds the arrays the next batch lands in, `received` counts the datagrams. False on an error that
    // calls for re-creating the socket.
    bool ReceiveAll(int fd, std::span<Datagram> batch, std::size_t& received);
    // Waits up to GatherMicroseconds, less when a control operation wakes the thread (false then).
    bool PauseToGather() const;
    void Wake();
    void DrainWake();
    template <class F>
    void WithExclusiveSocket(F&& operation);
    void LogLine(const std::string& line) const;
    void LogFailure(const std::string& line) const;

    const AddressFamily _addressFamily;
    std::shared_ptr<zarvo::IZarvoLog> _log;
    DatagramQueue _datagramQueue;

    mutable std::shared_mutex _socketMutex;
    int _internalSocket = -1;                    // guarded by _socketMutex
    std::optional<Endpoint> _lastBoundEndpoint;  // guarded by _socketMutex

    std::atomic<bool> _isOpen{false};
    std::atomic<bool> _suspend{false};
    std::atomic<int> _controlPending{0};
    std::mutex _controlMutex;
    std::condition_variable _controlDone;
    int _wakeRead = -1;
    int _wakeWrite = -1;
    NetcodeThread _socketThread;
};

}  // namespace vireo::connection
