#include "online/matchmaking/SystemNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Time.h"

namespace skyrend::online {

namespace {

class TcpPing final : public IPing {
public:
    TcpPing(const std::string& address, std::uint16_t port) : _start(std::chrono::steady_clock::now()) {
        sockaddr_storage storage{};
        socklen_t length = 0;
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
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
        if (::connect(_socket, reinterpret_cast<const sockaddr*>(&storage), length) == 0) {
            Finish(true);
        } else if (errno == ECONNREFUSED) {
            Finish(true);
        } else if (errno != EINPROGRESS) {
            Finish(false);
        }
    }
    ~TcpPing() override { Close(); }
    TcpPing(const TcpPing&) = delete;
    TcpPing& operator=(const TcpPing&) = delete;

    // Polled without waiting; the main thread asks once per frame.
    bool IsDone() const override {
        if (_done) return true;
        pollfd entry{_socket, POLLOUT, 0};
        if (::poll(&entry, 1, 0) <= 0) return false;
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(_socket, SOL_SOCKET, SO_ERROR, &error, &size);
        // Accepted or refused, the host answered: one round trip. Other errors (unreachable) are no
        // measurement.
        Finish(error == 0 || error == ECONNREFUSED);
        return true;
    }
    std::int32_t Time() const override { return _time; }

private:
    void Finish(bool answered) const {
        _done = true;
        if (answered) {
            const auto elapsed = std::chrono::steady_clock::now() - _start;
            _time = static_cast<std::int32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        }
        Close();
    }
    void Close() const {
        if (_socket >= 0) ::close(_socket);
        _socket = -1;
    }

    std::chrono::steady_clock::time_point _start;
    // Completion is noticed inside the const queries.
    mutable int _socket = -1;
    mutable bool _done = false;
    mutable std::int32_t _time = Unfinished;
};

}  // namespace

std::unique_ptr<IPing> TcpPingFactory::StartPing(const std::string& address) {
    return std::make_unique<TcpPing>(address, _port);
}

InterfaceReachabilityVerifier::InterfaceReachabilityVerifier(Probe probe)
    : _probe(probe ? std::move(probe) : Probe(&InterfaceReachabilityVerifier::HasNetworkInterface)) {}

void InterfaceReachabilityVerifier::Poll(double realTime) {
    if (_lastPoll && realTime - *_lastPoll < PollIntervalSec) return;
    _lastPoll = realTime;
    const auto status = _probe() ? vireo::ReachabilityStatus::Verified : vireo::ReachabilityStatus::Offline;
    if (status == _status) return;
    _status = status;
    _statusChanged.Raise(status);
}

void InterfaceReachabilityVerifier::Tick() {
    Poll(engine::Time::RealtimeSinceStartup());
}

vireo::DeviceReachability InterfaceReachabilityVerifier::Reachability() const {
    return _status == vireo::ReachabilityStatus::Offline ? vireo::DeviceReachability::NotReachable
                                                         : vireo::DeviceReachability::LocalAreaNetwork;
}

bool InterfaceReachabilityVerifier::HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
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
