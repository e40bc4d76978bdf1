#pragma once
// Region pings before a search: the regions' host names are resolved on a worker thread (all at once,
// under one 5 s limit), then one address per region is pinged from the main thread (all at once, under
// one 5 s limit of game time). The results map region names to round trips in milliseconds.
//
// Threads: PingRegions, Cancel, Update and the reachability handler run on the main thread. The worker
// only reads the pass number and posts the ping stage through the callback dispatcher.

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/staticdata/Region.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CallbackDispatcher.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/IReachabilityVerifier.h"

namespace skyrend::online {

using RegionPings = std::vector<std::pair<std::string, std::int32_t>>;

// Asynchronous host-name lookup: every address of the name as text. A lookup that fails finishes
// with no addresses; it never stays unfinished.
class IHostLookup {
public:
    virtual ~IHostLookup() = default;
    virtual std::shared_future<std::vector<std::string>> Lookup(const std::string& hostName) = 0;
};

// One running ping. Time() is the round trip in milliseconds once done, -1 before.
class IPing {
public:
    static constexpr std::int32_t Unfinished = -1;
    virtual ~IPing() = default;
    virtual bool IsDone() const = 0;
    virtual std::int32_t Time() const = 0;
};

class IPingFactory {
public:
    virtual ~IPingFactory() = default;
    virtual std::unique_ptr<IPing> StartPing(const std::string& address) = 0;
};

// The system resolver (getaddrinfo), each lookup on a thread of its own.
class SystemHostLookup : public IHostLookup {
public:
    std::shared_future<std::vector<std::string>> Lookup(const std::string& hostName) override;
};

class MultiPinger {
public:
    static constexpr double DNSResolveTimeoutSec = 5.0;
    static constexpr double PingTimeoutSec = 5.0;
    static constexpr const char* BusyWarning =
        "MultiPinger.PingRegions called while another ping attempt was underway!";
    static constexpr const char* NoRegionsError =
        "MultiPinger.PingRegions called with 0-length regionIPCollections array! Aborting.";
    static constexpr const char* NothingPingedError = "No regions could be pinged! IPs resolved: {0}";

    MultiPinger(zarvo::CallbackDispatcher& dispatcher,
                std::shared_ptr<vireo::IReachabilityVerifier> reachability,
                std::shared_ptr<IHostLookup> lookup, std::shared_ptr<IPingFactory> pings,
                std::shared_ptr<zarvo::IZarvoLog> logger);
    ~MultiPinger();
    MultiPinger(const MultiPinger&) = delete;
    MultiPinger& operator=(const MultiPinger&) = delete;

    bool PingRegions(const std::vector<data::Region>& regions);
    void Cancel();
    // Main thread, once per frame with the game time: runs the ping stage.
    void Update(double gameTime);

    bool IsPinging() const { return _isPinging; }
    // A live view: later passes and Cancel show through it.
    const RegionPings& Results() const { return _results; }
    vireo::MulticastEvent<> PingsCompleted;

    void OnReachabilityChanged(vireo::ReachabilityStatus status);

private:
    struct Resolved {
        std::string Name;
        std::vector<std::string> Addresses;
    };
    struct Pinging {
        std::string Name;
        std::unique_ptr<IPing> Ping;
    };

    void Resolve(std::uint64_t pass, std::vector<data::Region> regions);
    void StartPingStage(std::uint64_t pass, std::vector<Resolved> resolved);
    void FinishPingStage();
    void JoinWorker();

    zarvo::CallbackDispatcher& _dispatcher;
    std::shared_ptr<vireo::IReachabilityVerifier> _reachability;
    std::shared_ptr<IHostLookup> _lookup;
    std::shared_ptr<IPingFactory> _pingFactory;
    std::shared_ptr<zarvo::IZarvoLog> _logger;

    RegionPings _results;
    bool _isPinging = false;
    // Incremented by every start, cancel and end: a stage of an earlier pass sees it changed and stops.
    std::atomic<std::uint64_t> _pass{0};
    std::thread _worker;
    // Posted stages hold it weakly: a stage that runs after the pinger is gone does nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);

    bool _pingStageRunning = false;
    bool _pingStageFirstFrame = false;
    double _pingStart = -1;
    std::size_t _resolvedCount = 0;
    std::vector<Pinging> _pings;
};

}  // namespace skyrend::online
