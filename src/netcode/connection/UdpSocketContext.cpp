/*
 * Receives UDP datagrams on a background thread into a queue that the owner empties, and sends on
 * the caller's thread. The constructor makes the wake pipe and an unbound socket; Bind binds it,
 * sets _isOpen and starts ReceiveLoop, which runs until that flag is cleared. Sending and
 * receiving hold _socketMutex shared, while replacing or closing the descriptor needs it
 * exclusively. A control operation therefore raises _controlPending and writes to the pipe, so
 * that the receive thread lets go of its shared lock and stays out until the count is back to
 * zero.
 */
#include "netcode/connection/UdpSocketContext.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/connection/ConnectionErrors.h"

namespace vireo::connection {

namespace {

std::string ErrorText(int code) {
    return std::strerror(code);
}

bool IsIgnoredReceiveError(int code) {
    // Connection reset (an ICMP port-unreachable echo) and time-outs are normal for UDP.
    return code == EAGAIN || code == EWOULDBLOCK || code == EINTR || code == ETIMEDOUT ||
           code == ECONNREFUSED || code == ECONNRESET;
}

// Splits the milliseconds because tv_usec must stay below one million: 5000 gives 5 s and 0 us,
// 1250 would give 1 s and 250000 us.
void SetReceiveTimeout(int fd) {
    timeval tv{};
    tv.tv_sec = UdpSocketContext::ReceiveTimeoutMs / 1000;
    tv.tv_usec = static_cast<suseconds_t>(UdpSocketContext::ReceiveTimeoutMs % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
}

}  // namespace

UdpSocketContext::UdpSocketContext(AddressFamily family, std::shared_ptr<zarvo::IZarvoLog> log,
                                   std::size_t queueCapacity)
    : _addressFamily(family), _log(std::move(log)), _datagramQueue(queueCapacity) {
    int pipeFds[2] = {-1, -1};
    // Both ends are non-blocking: a wake never stalls on a full pipe, and the read loop in
    // DrainWake ends once the pipe is empty.
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw SocketError("Failed to create the socket wake pipe: " + ErrorText(errno), errno);
    }
    _wakeRead = pipeFds[0];
    _wakeWrite = pipeFds[1];
    std::unique_lock lock(_socketMutex);
    _internalSocket = MakeSocket();
    if (_internalSocket < 0) {
        // The code is saved before the close calls can overwrite errno. The pipe is closed by hand
        // because the destructor does not run when a constructor throws.
        const int code = errno;
        lock.unlock();
        close(_wakeRead);
        close(_wakeWrite);
        throw SocketError("Failed to create socket: " + ErrorText(code), code);
    }
}

UdpSocketContext::~UdpSocketContext() {
    // Close joins the receive thread first, so nothing polls the pipe when its ends are closed.
    Close();
    close(_wakeRead);
    close(_wakeWrite);
}

// Returns the new descriptor, or a negative value with errno from socket(). Storing it in
// _internalSocket is left to the caller, which holds _socketMutex exclusively.
int UdpSocketContext::MakeSocket() {
    LogLine("Creating new socket");
    const int fd =
        socket(_addressFamily == AddressFamily::IPv4 ? AF_INET : AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return fd;
    }
    if (_addressFamily == AddressFamily::IPv6) {
        const int off = 0;
        // Has to be set before bind. With it off, the IPv6 socket also carries IPv4 traffic as
        // mapped addresses.
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof(off));  // dual-stack; errors ignored
    }
    SetReceiveTimeout(fd);
    // A server takes bursts from many clients; the default kernel buffer (~200 KiB, a few hundred small
    // datagrams) overflows while the receive thread is descheduled. Best effort: the kernel caps the value.
    const int bufferBytes = SocketBufferBytes;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof(bufferBytes));
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bufferBytes, sizeof(bufferBytes));
    return fd;
}

// Needs _socketMutex held exclusively. The -1 makes a repeated call do nothing and tells SendTo
// and ReceiveLoop that there is no socket.
void UdpSocketContext::CloseSocketLocked() {
    if (_internalSocket >= 0) {
        close(_internalSocket);
        _internalSocket = -1;
    }
}

bool UdpSocketContext::BindSocketLocked(const Endpoint& endpoint) {
    if (_internalSocket < 0) {
        return false;
    }
    sockaddr_storage storage{};
    const socklen_t length = endpoint.ToSockaddr(storage, _addressFamily);
    if (bind(_internalSocket, reinterpret_cast<const sockaddr*>(&storage), length) != 0) {
        return false;
    }
    SetReceiveTimeout(_internalSocket);
    sockaddr_storage local{};
    socklen_t localLength = sizeof(local);
    // Asks the kernel for the real address: after a bind to port 0 this records the port it
    // picked, so that a re-created socket returns to that port instead of getting another.
    if (getsockname(_internalSocket, reinterpret_cast<sockaddr*>(&local), &localLength) == 0) {
        _lastBoundEndpoint = Endpoint::FromSockaddr(local);
    }
    return true;
}

// Swaps in a new descriptor under the exclusive lock. When the context is not open the new socket
// stays unbound; otherwise it goes back to the last recorded endpoint, or to the family's Any
// address if none was recorded.
void UdpSocketContext::RecreateSocketLocked() {
    CloseSocketLocked();
    _internalSocket = MakeSocket();
    if (!_isOpen) {
        return;
    }
    const std::string target = _lastBoundEndpoint ? _lastBoundEndpoint->ToString() : std::string("<none>");
    LogLine("Re-binding socket to " + target);
    const Endpoint endpoint = _lastBoundEndpoint.value_or(Endpoint::Any(_addressFamily));
    if (!BindSocketLocked(endpoint)) {
        const std::string reason = _internalSocket < 0 ? "no socket" : ErrorText(errno);
        LogFailure("Failed to re-bind socket due to: " + reason +
                   " (another app may already have this port bound?) Closing connection.");
        // Only the flag is cleared here. Calling Close would deadlock, as it takes _socketMutex,
        // held already, and joins the receive thread, which may be the one running this.
        // ReceiveLoop sees the flag and closes the descriptor on its way out.
        _isOpen = false;
        Wake();
    }
}

template <class F>
void UdpSocketContext::WithExclusiveSocket(F&& operation) {
    // Raised before the wake, so that the receive thread, once out of poll, finds the count above
    // zero and parks instead of taking the shared lock again.
    _controlPending.fetch_add(1);
    Wake();
    {
        std::unique_lock lock(_socketMutex);
        operation();
    }
    {
        // Lowering the count under _controlMutex keeps the change from falling between the
        // waiter's check and its sleep, where the notification would be missed.
        std::lock_guard guard(_controlMutex);
        _controlPending.fetch_sub(1);
    }
    _controlDone.notify_all();
}

// Tries the ports in ascending order when portMax is above portMin, otherwise portMin alone. For
// 7000 to 7002 with 7000 taken, it binds 7001. Both ports at 0 leave the choice to the system. An
// IPv4 socket takes an IPv6 address only in its IPv4-mapped form.
void UdpSocketContext::Bind(const Endpoint& address, int portMin, int portMax) {
    if (portMin < 0 || portMin > 65535 || portMax < 0 || portMax > 65535) {
        throw std::out_of_range("Port out of range");
    }
    if (_addressFamily == AddressFamily::IPv4 && address.Family() == AddressFamily::IPv6 &&
        !address.IsV4MappedV6()) {
        throw std::invalid_argument("An IPv4 socket cannot bind an IPv6 address");
    }
    if (_isOpen) {
        throw InvalidConnectionOperationError("Socket is already bound");
    }
    {
        std::unique_lock lock(_socketMutex);
        // Close leaves no descriptor behind, so binding again after it starts with a new one.
        if (_internalSocket < 0) {
            _internalSocket = MakeSocket();
        }
        if (portMax > portMin) {
            bool bound = false;
            for (int port = portMin; port <= portMax && !bound; ++port) {
                bound = BindSocketLocked(address.WithPort(static_cast<std::uint16_t>(port)));
                if (!bound) {
                    // The next port is tried on a new socket, with nothing carried over from the
                    // failed attempt.
                    CloseSocketLocked();
                    _internalSocket = MakeSocket();
                }
            }
            if (!bound) {
                throw InvalidConnectionOperationError("ERROR - Failed to bind to any port in the range " +
                                                      std::to_string(portMin) + " to " +
                                                      std::to_string(portMax) + "!");
            }
        } else if (!BindSocketLocked(address.WithPort(static_cast<std::uint16_t>(portMin)))) {
            // Saved first, since building the message may change errno.
            const int code = errno;
            throw SocketError("Failed to bind " +
                                  address.WithPort(static_cast<std::uint16_t>(portMin)).ToString() + ": " +
                                  ErrorText(code),
                              code);
        }
    }
    // Must be set before the thread starts, because ReceiveLoop ends as soon as it reads false.
    _isOpen = true;
    _socketThread = NetcodeThread(
        "UDPSocketContext Receive", [this] { ReceiveLoop(); }, _log);
}

// Clears the flag first, then ends whichever wait the receive thread is in: the pipe write ends
// poll and the gathering pause, the notification ends the control wait. The join comes before the
// lock because the thread takes _socketMutex itself while finishing, so holding it here would
// deadlock.
void UdpSocketContext::Close() {
    _isOpen = false;
    Wake();
    _controlDone.notify_all();
    _socketThread.Join();
    std::unique_lock lock(_socketMutex);
    CloseSocketLocked();
}

bool UdpSocketContext::SetSleep(bool sleep) {
    if (sleep) {
        // Set before the socket is closed, so that the receive thread stays parked after the
        // pending count drops instead of looping without a descriptor.
        _suspend = true;
        WithExclusiveSocket([this] { CloseSocketLocked(); });
        return true;
    }
    WithExclusiveSocket([this] {
        // Cleared while the operation still counts as pending, so the receive thread resumes only
        // after the new socket is in place. The result then tells whether the re-bind left the
        // context open.
        _suspend = false;
        RecreateSocketLocked();
    });
    return _isOpen;
}

// Failures are logged and the datagram is lost; the caller gets no error. The shared lock lets
// several senders and the receive thread use the socket at once.
void UdpSocketContext::SendTo(std::span<const std::uint8_t> data, const Endpoint& remoteEndpoint) {
    std::shared_lock lock(_socketMutex);
    if (_internalSocket < 0) {
        LogFailure("UDPSocketContext.SendTo failed! Exception: socket is closed");
        return;
    }
    if (_addressFamily == AddressFamily::IPv4 && remoteEndpoint.Family() == AddressFamily::IPv6 &&
        !remoteEndpoint.IsV4MappedV6()) {
        LogFailure("UDPSocketContext.SendTo failed! Exception: IPv6 destination on an IPv4 socket");
        return;
    }
    sockaddr_storage storage{};
    const socklen_t length = remoteEndpoint.ToSockaddr(storage, _addressFamily);
    const ssize_t sent = sendto(_internalSocket, data.data(), data.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&storage), length);
    // A refusal echoes an earlier datagram that found no listener, so it is not logged as a
    // failure of this one.
    if (sent < 0 && errno != ECONNREFUSED) {
        LogFailure("UDPSocketContext.SendTo failed! Exception: " + ErrorText(errno));
    }
}

// Gives 0 before the first bind. The recorded endpoint outlives Close and sleep, so the port is
// still reported then.
int UdpSocketContext::BoundPort() const {
    std::shared_lock lock(_socketMutex);
    return _lastBoundEndpoint ? _lastBoundEndpoint->Port() : 0;
}

std::optional<Endpoint> UdpSocketContext::LocalEndpoint() const {
    std::shared_lock lock(_socketMutex);
    return _lastBoundEndpoint;
}

void UdpSocketContext::ReceiveLoop() {
    std::vector<Datagram> batch(ReceiveBatch);
    bool gathered = false;
    while (_isOpen) {
        if (_controlPending.load() > 0 || _suspend) {
            std::unique_lock guard(_controlMutex);
            // Sleeping on the condition leaves _socketMutex free for the control operation. The 50
            // ms cap bounds the delay when a notification is missed, as Close notifies without
            // holding _controlMutex.
            _controlDone.wait_for(guard, std::chrono::milliseconds(50),
                                  [this] { return !_isOpen || (_controlPending.load() == 0 && !_suspend); });
            continue;
        }
        // Carries the verdict out of the locked block: re-creating needs the mutex exclusively,
        // which would deadlock against this thread's own shared lock.
        bool recreate = false;
        std::size_t received = 0;
        {
            std::shared_lock lock(_socketMutex);
            if (_internalSocket < 0) {
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (gathered) {
                // The pause ran its length undisturbed: read at once (an empty socket costs one call).
                recreate = !ReceiveAll(_internalSocket, batch, received);
            } else if (pollfd fds[2] = {{_internalSocket, POLLIN, 0}, {_wakeRead, POLLIN, 0}};
                       poll(fds, 2, ReceiveTimeoutMs) > 0) {
                // A byte left in the pipe would make every later poll return at once. The request
                // behind it is not lost, as the loop checks the flags and the count again.
                if ((fds[1].revents & POLLIN) != 0) {
                    DrainWake();
                }
                // POLLERR also leads to a read, which fetches and clears the pending socket error;
                // otherwise poll would keep returning for it.
                if ((fds[0].revents & (POLLIN | POLLERR)) != 0) {
                    recreate = !ReceiveAll(_internalSocket, batch, received);
                }
            }
        }
        gathered = false;
        if (recreate && _isOpen) {
            WithExclusiveSocket([this] { RecreateSocketLocked(); });
        } else if (received > 0) {
            gathered = PauseToGather();
        }
    }
    std::unique_lock lock(_socketMutex);
    CloseSocketLocked();
}

bool UdpSocketContext::PauseToGather() const {
    // Only the wake pipe is watched, and it is not drained here: the next poll sees the wake as well.
    pollfd wake{_wakeRead, POLLIN, 0};
    // ppoll takes nanoseconds, so 1000 us becomes 1000000 ns, still below the one second that
    // tv_nsec allows. Its result is 0 only when the time ran out; a wake or a signal gives false,
    // and the next round goes through poll.
    const timespec pause{0, GatherMicroseconds * 1000};
    return ppoll(&wake, 1, &pause, nullptr) == 0;
}

// Needs the shared lock held by the caller. With 150 datagrams waiting it reads 64, 64 and 22, and
// the short third batch ends the loop without another call.
bool UdpSocketContext::ReceiveAll(int fd, std::span<Datagram> batch, std::size_t& received) {
    // Left uninitialised (13 KB per call): every slot in use is set before each receive.
    std::array<mmsghdr, ReceiveBatch> messages;
    std::array<iovec, ReceiveBatch> buffers;
    std::array<sockaddr_storage, ReceiveBatch> senders;
    std::array<PooledArray*, ReceiveBatch> slots{};
    const std::size_t size = std::min(batch.size(), ReceiveBatch);
    for (std::size_t i = 0; i < size; ++i) {
        slots[i] = &batch[i].payload;
    }
    // The leading slots a receive changed (all of them before the first): past them, the arrays and the
    // headers are as they were set up, as the kernel fills only the messages it returns.
    std::size_t changed = size;
    // A control operation or Close waits for the shared lock this thread holds: leave it to them.
    while (_isOpen && _controlPending.load() == 0) {
        // The slots whose arrays went to the queue get new ones, under one lock of the shared pool. Only the
        // kernel writes them, so each is zeroed on return only as far as datagrams filled it.
        std::array<bool, ReceiveBatch> refilled{};
        // Noted before FillBuffers runs, since afterwards the new arrays can't be told from the
        // kept ones.
        for (std::size_t i = 0; i < changed; ++i) {
            refilled[i] = !batch[i].payload;
        }
        BufferPool::Shared().FillBuffers(MAX_PACKET_BYTES, std::span(slots).first(changed));
        for (std::size_t i = 0; i < changed; ++i) {
            if (refilled[i]) {
                batch[i].payload.TrackWrites();
            }
            buffers[i] = {batch[i].payload.Data(), batch[i].payload.Size()};
            messages[i] = {};
            messages[i].msg_hdr.msg_name = &senders[i];
            messages[i].msg_hdr.msg_namelen = sizeof(sockaddr_storage);
            messages[i].msg_hdr.msg_iov = &buffers[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int count = recvmmsg(fd, messages.data(), static_cast<unsigned>(size), MSG_DONTWAIT, nullptr);
        if (count < 0) {
            const int code = errno;
            if (code == EAGAIN || code == EWOULDBLOCK) {
                return true;  // empty
            }
            // An ignored error ends nothing: the loop condition is checked again and the read
            // repeated.
            if (IsIgnoredReceiveError(code)) {
                continue;
            }
            LogFailure("Recreating socket due to SocketError: " + ErrorText(code));
            return false;
        }
        received += static_cast<std::size_t>(count);
        changed = static_cast<std::size_t>(count);
        // The usable ones move to the front, in arrival order; the rest keep their arrays for the next batch.
        std::size_t usable = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            // Empty datagrams carry nothing; oversized ones were cut by the kernel and are dropped whole.
            const std::size_t length = messages[i].msg_len;
            // Recorded before any datagram is skipped, because the kernel has written to the array
            // even if its content goes unused.
            batch[i].payload.Wrote(length);  // a cut datagram filled the whole array: Wrote clamps to it
            if (length == 0 || (messages[i].msg_hdr.msg_flags & MSG_TRUNC) != 0) {
                continue;
            }
            const auto sender = Endpoint::FromSockaddr(senders[i]);
            if (!sender) {
                continue;
            }
            batch[i].payloadSize = length;
            batch[i].sender = *sender;
            if (usable != i) {
                // If the second of three datagrams is empty, the third moves into its slot and the
                // first two slots are queued. Swapping keeps the skipped array in the batch. Slots
                // after i do not move, so they still match their entries in messages and senders.
                std::swap(batch[usable], batch[i]);
            }
            ++usable;
        }
        // What a full queue drops keeps its array for the next batch.
        _datagramQueue.EnqueueBatch(batch.first(usable));
        if (static_cast<std::size_t>(count) < size) {
            return true;  // the socket had no more
        }
    }
    return true;
}

void UdpSocketContext::Wake() {
    const std::uint8_t byte = 1;
    [[maybe_unused]] const ssize_t written = write(_wakeWrite, &byte, 1);  // a full pipe already wakes
}

// Reads until the pipe is empty, so that many wakes count as one.
void UdpSocketContext::DrainWake() {
    std::uint8_t bytes[64];
    while (read(_wakeRead, bytes, sizeof(bytes)) > 0) {
    }
}

// Without a log the line is dropped. The text is passed as an argument rather than as the format,
// so its own content is not taken for a format.
void UdpSocketContext::LogLine(const std::string& line) const {
    if (_log) {
        _log->Log("{0}", line);
    }
}

void UdpSocketContext::LogFailure(const std::string& line) const {
    if (_log) {
        _log->LogWarning("{0}", line);
    }
}

}  // namespace vireo::connection
