#pragma once
// The region pinger's platform parts on the real system (the host-name lookup is SystemHostLookup).
//
// Ping: raw ICMP echo needs privileges an unprivileged client lacks, so a ping is the round trip of a
// TCP connection attempt to the region host's port: the connect finishes when the host answers, with
// its acceptance or its refusal, one round trip either way. Nothing is sent over the connection. Each
// ping waits on a thread of its own and reads the factory's clock when the answer comes, so the time
// does not depend on when the frame asks.
//
// Reachability: the network counts as verified while some interface other than loopback is up and has
// an address; the interfaces are read again when Poll is called and at most every PollIntervalSec.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/tickers/ITickable.h"
#include "netcode/io/Clock.h"
#include "online/matchmaking/MultiPinger.h"

namespace skyrend::online {

class TcpPingFactory : public IPingFactory {
public:
    static constexpr std::uint16_t DefaultPort = 443;

    explicit TcpPingFactory(std::uint16_t port = DefaultPort, std::shared_ptr<vireo::IClock> clock = nullptr)
        : _port(port), _clock(vireo::ClockOrSteady(std::move(clock))) {}
    // An address that is no IP address text gives a ping that is done at once and reports Unfinished.
    std::unique_ptr<IPing> StartPing(const std::string& address) override;

private:
    std::uint16_t _port;
    std::shared_ptr<vireo::IClock> _clock;
};

class InterfaceReachabilityVerifier : public vireo::IReachabilityVerifier, public zarvo::ITickable {
public:
    static constexpr double PollIntervalSec = 2.0;
    using Probe = std::function<bool()>;

    // Without a probe the system's interface list is read.
    explicit InterfaceReachabilityVerifier(Probe probe = {});

    // Main thread, once per frame with the unscaled time since start-up: raises StatusChanged when the
    // network came or went since the last reading.
    void Poll(double realTime);
    // As a container ticker: Poll with the engine's real time.
    void Tick() override;

    vireo::MulticastEvent<vireo::ReachabilityStatus>& StatusChanged() override { return _statusChanged; }
    vireo::DeviceReachability Reachability() const override;
    vireo::ReachabilityStatus Status() const override { return _status; }

    // True when an interface other than loopback is up with an IPv4 or IPv6 address.
    static bool HasNetworkInterface();

private:
    Probe _probe;
    std::optional<double> _lastPoll;
    vireo::ReachabilityStatus _status = vireo::ReachabilityStatus::PendingVerification;
    vireo::MulticastEvent<vireo::ReachabilityStatus> _statusChanged;
};

}  // namespace skyrend::online
