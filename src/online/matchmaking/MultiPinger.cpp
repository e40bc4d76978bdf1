/*
 * Runs one ping pass over a set of regions. PingRegions starts a worker that waits for the host
 * lookups and posts the addresses to the main thread, where StartPingStage starts the pings and
 * Update watches them until FinishPingStage fills the results and raises PingsCompleted. The pass
 * number ties the stages together: each stage compares the number it was given with the current
 * one and stops if they differ. Update has to be called regularly, or a pass that reached its ping
 * stage never completes.
 */
#include "online/matchmaking/MultiPinger.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>

#include "foundation/logging/IZarvoLog.h"

namespace skyrend::online {

namespace {

// Blocks until the system resolver answers, so it belongs on a thread of its own. A failed lookup
// gives an empty list.
std::vector<std::string> ResolveNow(const std::string& hostName) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    std::vector<std::string> addresses;
    if (getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0) return addresses;
    for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw =
            entry->ai_family == AF_INET
                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr)
                : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(entry->ai_addr)->sin6_addr);
        if (inet_ntop(entry->ai_family, raw, text, sizeof text) != nullptr) addresses.emplace_back(text);
    }
    freeaddrinfo(found);
    return addresses;
}

bool IsIPv4(const std::string& address) {
    // IPv6 text always contains a colon, and dotted IPv4 text never does.
    return address.find(':') == std::string::npos;
}

}  // namespace

std::shared_future<std::vector<std::string>> SystemHostLookup::Lookup(const std::string& hostName) {
    std::promise<std::vector<std::string>> promise;
    std::shared_future<std::vector<std::string>> future = promise.get_future().share();
    // Detached: a slow resolver must not hold up the pass, which stops waiting after its limit.
    std::thread([promise = std::move(promise), hostName]() mutable {
        // The thread owns the promise and its own copy of the name, so it can finish after the
        // caller has dropped the future.
        promise.set_value(ResolveNow(hostName));
    }).detach();
    return future;
}

MultiPinger::MultiPinger(zarvo::CallbackDispatcher& dispatcher,
                         std::shared_ptr<vireo::IReachabilityVerifier> reachability,
                         std::shared_ptr<IHostLookup> lookup, std::shared_ptr<IPingFactory> pings,
                         std::shared_ptr<zarvo::IZarvoLog> logger)
    : _dispatcher(dispatcher),
      _reachability(std::move(reachability)),
      _lookup(std::move(lookup)),
      _pingFactory(std::move(pings)),
      _logger(std::move(logger)) {
    if (_reachability) _reachability->StatusChanged().Add(this, &MultiPinger::OnReachabilityChanged);
}

MultiPinger::~MultiPinger() {
    if (_reachability) _reachability->StatusChanged().Remove(this, &MultiPinger::OnReachabilityChanged);
    // Must precede the join: the worker sees the new number within about 5 ms, instead of waiting
    // out the lookup limit.
    ++_pass;
    JoinWorker();
}

void MultiPinger::JoinWorker() {
    if (_worker.joinable()) _worker.join();
}

bool MultiPinger::PingRegions(const std::vector<data::Region>& regions) {
    if (_isPinging) {
        if (_logger) _logger->LogWarning(BusyWarning);
        return false;
    }
    if (regions.empty()) {
        if (_logger) _logger->LogError(NoRegionsError);
        return false;
    }
    _results.clear();
    _isPinging = true;
    // Taken before the join, so that an earlier worker still waiting on lookups stops, and the new
    // worker carries the current number.
    const std::uint64_t pass = ++_pass;
    JoinWorker();  // an earlier pass's worker has seen its pass end and is on its way out
    _worker = std::thread([this, pass, regions] { Resolve(pass, regions); });
    return true;
}

void MultiPinger::Resolve(std::uint64_t pass, std::vector<data::Region> regions) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::shared_future<std::vector<std::string>>> lookups;
    lookups.reserve(regions.size());
    for (const data::Region& region : regions) lookups.push_back(_lookup->Lookup(region.HostName));
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<int>(DNSResolveTimeoutSec * 1000));

    std::vector<Resolved> resolved;
    bool timedOut = false;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (!lookups[i].valid()) continue;
        // Once the limit has passed, later lookups are no longer waited for but still count if
        // ready. If region 0 hangs for the full 5 s and region 1 answered after 1 s, region 1 is
        // kept.
        if (!timedOut) {
            // Short slices, so that a cancelled pass stops waiting at once.
            while (lookups[i].wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
                if (_pass.load() != pass) return;
                if (Clock::now() >= deadline) {
                    timedOut = true;
                    break;
                }
            }
        }
        if (lookups[i].wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            resolved.push_back({regions[i].Name, lookups[i].get()});
        }
    }
    if (_pass.load() != pass) return;
    _dispatcher.Dispatch(
        [this, alive = std::weak_ptr<int>(_alive), pass, resolved = std::move(resolved)]() mutable {
            // The weak pointer is tested first, because the pinger may be gone by the time the
            // dispatcher runs this.
            if (alive.lock()) StartPingStage(pass, std::move(resolved));
        });
}

void MultiPinger::StartPingStage(std::uint64_t pass, std::vector<Resolved> resolved) {
    // Checked again here, since Cancel or a reachability change can come between posting and
    // running.
    if (_pass.load() != pass || !_isPinging) return;
    _pings.clear();
    // Counts the lookups that finished in time, including those that returned no address.
    _resolvedCount = resolved.size();
    for (Resolved& region : resolved) {
        std::string address;
        for (const std::string& candidate : region.Addresses) {
            if (IsIPv4(candidate)) {
                address = candidate;
                break;
            }
        }
        // With no IPv4 address, the last one listed is used.
        if (address.empty() && !region.Addresses.empty()) address = region.Addresses.back();
        _pings.push_back({std::move(region.Name), _pingFactory->StartPing(address)});
    }
    _pingStageRunning = true;
    _pingStageFirstFrame = true;
    _pingStart = -1;
}

void MultiPinger::Update(double gameTime) {
    if (!_pingStageRunning) return;
    // The clock starts at the first Update, not when the pings were started. With a start at 12.0,
    // the stage times out at the first later Update past 17.0.
    if (_pingStart < 0) _pingStart = gameTime;
    if (_pingStageFirstFrame) {
        _pingStageFirstFrame = false;
        return;
    }
    // Stays true for an empty list, so a pass without resolved regions ends on its second Update.
    bool allDone = true;
    for (const Pinging& ping : _pings) allDone = allDone && ping.Ping && ping.Ping->IsDone();
    if (gameTime - _pingStart > PingTimeoutSec || allDone || !_isPinging) FinishPingStage();
}

void MultiPinger::FinishPingStage() {
    _pingStageRunning = false;
    if (_isPinging) {
        for (const Pinging& ping : _pings) {
            // An unfinished ping reports -1, which a matcher would take for the best latency: such a
            // region is left out like one that did not resolve.
            if (!ping.Ping || !ping.Ping->IsDone() || ping.Ping->Time() < 0) continue;
            _results.emplace_back(ping.Name, ping.Ping->Time());
        }
    }
    // The results hold copies of names and times, so the pings can be released before the handlers
    // run.
    _pings.clear();
    if (!_isPinging) return;
    if (_results.empty() && _logger) _logger->LogError(NothingPingedError, _resolvedCount);
    ++_pass;
    PingsCompleted.Raise();
    // Cleared after the handlers return: a PingRegions call from inside one is refused as busy.
    _isPinging = false;
}

void MultiPinger::Cancel() {
    _results.clear();
    _isPinging = false;
    _pingStageRunning = false;
    _pings.clear();
    // Stops a waiting worker and voids a posted stage. PingsCompleted is not raised.
    ++_pass;
}

void MultiPinger::OnReachabilityChanged(vireo::ReachabilityStatus status) {
    if (!_isPinging) return;
    if (status == vireo::ReachabilityStatus::PendingVerification ||
        status == vireo::ReachabilityStatus::Verified) {
        return;
    }
    // Losing reachability ends the pass with empty results, but listeners are still told, unlike
    // with Cancel.
    _results.clear();
    _pingStageRunning = false;
    _pings.clear();
    ++_pass;
    PingsCompleted.Raise();
    _isPinging = false;
}

}  // namespace skyrend::online
