/*
 * Measures round trips with non-blocking TCP connects and detects the network's presence by
 * polling the interface list. A ping's constructor either settles the result at once or hands the
 * pending connect to a waiter thread, while the frame asks IsDone and Time, which do not block.
 * The destructor wakes and joins that thread before closing the descriptors both use. The verifier
 * has no thread: Tick feeds Poll, which reads the interfaces at a limited rate and raises the
 * event when the status differs.
 */
#include "online/matchmaking/SystemNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/Time.h"

namespace skyrend::online {

namespace {

// The connect's completion is awaited on a thread of the ping's own and timed there, when the host
// answers: a frame that looks later reads the round trip, not its own delay.
class TcpPing final : public IPing {
public:
    TcpPing(const std::string& address, std::uint16_t port, std::shared_ptr<vireo::IClock> clock)
        : _clock(std::move(clock)), _start(_clock->Seconds()) {
        sockaddr_storage storage{};
        socklen_t length = 0;
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        // inet_pton takes numeric addresses only, so a host name fails both branches and must be
        // resolved before StartPing.
        if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            v4->sin_port = htons(port);
            length = sizeof(sockaddr_in);
        } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(port);
            length = sizeof(sockaddr_in6);
        } else {
            _done = true;  // nothing to ping: done, and Time stays Unfinished
            return;
        }
        _socket = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (_socket < 0) {
            _done = true;
            return;
        }
        // A non-blocking connect may still settle at once, accepted or refused. EINPROGRESS is the
        // usual outcome and leads to the waiter thread.
        if (::connect(_socket, reinterpret_cast<const sockaddr*>(&storage), length) == 0 ||
            errno == ECONNREFUSED) {
            Finish(true);
        } else if (errno != EINPROGRESS) {
            Finish(false);
        } else if ((_wake = ::eventfd(0, EFD_CLOEXEC)) < 0) {
            Finish(false);
        } else {
            // Started last, because Await reads the descriptors from the other thread as soon as
            // it runs.
            _waiter = std::thread([this] { Await(); });
        }
    }
    ~TcpPing() override {
        if (_waiter.joinable()) {
            const std::uint64_t one = 1;
            // Ends a wait still under way; a waiter that is done already ignores it.
            [[maybe_unused]] const ssize_t written = ::write(_wake, &one, sizeof one);
            // Joined before the closes below: poll must not be left waiting on descriptor numbers
            // the system can hand out again.
            _waiter.join();
        }
        if (_wake >= 0) ::close(_wake);
        if (_socket >= 0) ::close(_socket);
    }
    TcpPing(const TcpPing&) = delete;
    TcpPing& operator=(const TcpPing&) = delete;

    bool IsDone() const override { return _done.load(std::memory_order_acquire); }
    // The acquire load in IsDone pairs with the release store in Finish, so a caller that sees the
    // flag also sees the time written before it.
    std::int32_t Time() const override { return IsDone() ? _time : Unfinished; }

private:
    void Await() {
        pollfd entries[2] = {{_socket, POLLOUT, 0}, {_wake, POLLIN, 0}};
        int ready = 0;
        do {
            ready = ::poll(entries, 2, -1);
        } while (ready < 0 && errno == EINTR);
        // A wake means the ping is being destroyed, so no time is recorded even if the connect
        // finished at the same moment.
        if (ready <= 0 || (entries[1].revents & POLLIN) != 0 || entries[0].revents == 0) return;
        // POLLOUT reports a failed connect as well as a successful one; SO_ERROR tells them apart.
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(_socket, SOL_SOCKET, SO_ERROR, &error, &size);
        // Accepted or refused, the host answered: one round trip. Other errors (unreachable) are no
        // measurement.
        Finish(error == 0 || error == ECONNREFUSED);
    }
    // Runs once, on the constructing thread or on the waiter; the time is published with the flag.
    void Finish(bool answered) {
        // Without an answer the ping is done but Time stays Unfinished. Fractions are cut off:
        // 0.0479 s gives 47 ms.
        if (answered) {
            const double elapsed = std::max(0.0, _clock->Seconds() - _start);
            _time = static_cast<std::int32_t>(elapsed * 1000.0);
        }
        _done.store(true, std::memory_order_release);
    }

    // Must stay declared before _start, whose initializer reads the clock.
    std::shared_ptr<vireo::IClock> _clock;
    const double _start;
    int _socket = -1;
    int _wake = -1;
    std::int32_t _time = Unfinished;
    std::atomic<bool> _done{false};
    std::thread _waiter;
};

}  // namespace

std::unique_ptr<IPing> TcpPingFactory::StartPing(const std::string& address) {
    return std::make_unique<TcpPing>(address, _port, _clock);
}

InterfaceReachabilityVerifier::InterfaceReachabilityVerifier(Probe probe)
    : _probe(probe ? std::move(probe) : Probe(&InterfaceReachabilityVerifier::HasNetworkInterface)) {}

void InterfaceReachabilityVerifier::Poll(double realTime) {
    // The first call has no earlier reading and goes straight on. After a reading at 10.0, a call
    // at 11.9 returns and one at 12.0 reads again.
    if (_lastPoll && realTime - *_lastPoll < PollIntervalSec) return;
    _lastPoll = realTime;
    const auto status = _probe() ? vireo::ReachabilityStatus::Verified : vireo::ReachabilityStatus::Offline;
    if (status == _status) return;
    // Stored before the event is raised, so a handler that asks Status gets the new value. The
    // first reading raises too, since PendingVerification differs from both outcomes.
    _status = status;
    _statusChanged.Raise(status);
}

void InterfaceReachabilityVerifier::Tick() {
    Poll(engine::Time::RealtimeSinceStartup());
}

// Before the first reading the device counts as reachable, and the kind of interface is not told
// apart.
vireo::DeviceReachability InterfaceReachabilityVerifier::Reachability() const {
    return _status == vireo::ReachabilityStatus::Offline ? vireo::DeviceReachability::NotReachable
                                                         : vireo::DeviceReachability::LocalAreaNetwork;
}

bool InterfaceReachabilityVerifier::HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
        // ifa_addr can be null for an interface without an address, so it is tested before the
        // family is read.
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        found = entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6;
    }
    ::freeifaddrs(list);
    return found;
}

}  // namespace skyrend::online
