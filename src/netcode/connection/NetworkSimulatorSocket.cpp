/*
 * Routes datagrams between in-memory sockets. A send goes to the manager, which applies loss,
 * looks the target up by endpoint and gives it one or two copies stamped with a receive time;
 * pumping the target later moves the due ones to its read queue. The manager's mutex guards the
 * socket table, observer, port counter and random generator, and each context's mutex guards its
 * endpoint and packets in flight. Delivery takes the manager's mutex first and then the context's,
 * so a context must not call a locking manager method while holding its own.
 */
#include "netcode/connection/NetworkSimulatorSocket.h"

#include <algorithm>
#include <iterator>

#include "netcode/connection/ConnectionErrors.h"
#include "netcode/io/DateTimeEx.h"

namespace vireo::connection {

NetworkSimulatorSocketManager::Key NetworkSimulatorSocketManager::KeyOf(const Endpoint& endpoint) {
    Key key{};
    // The family leads the key, so addresses of different families cannot collide. Shorter
    // addresses leave zeros behind them; more than 16 address bytes would overrun the array.
    key.first[0] = static_cast<std::uint8_t>(endpoint.Family());
    const auto bytes = endpoint.AddressBytes();
    std::copy(bytes.begin(), bytes.end(), key.first.begin() + 1);
    key.second = endpoint.Port();
    return key;
}

std::shared_ptr<NetworkSimulatorSocketManager> NetworkSimulatorSocketManager::Create(std::uint32_t seed) {
    // make_shared cannot reach the private constructor. The object must be owned by a shared_ptr
    // because CreateContext calls shared_from_this.
    return std::shared_ptr<NetworkSimulatorSocketManager>(new NetworkSimulatorSocketManager(seed));
}

double NetworkSimulatorSocketManager::Time() const {
    return AutoTime.load() ? DateTimeEx::UtcNowSeconds() : _time.load();
}

std::unique_ptr<NetworkSimulatorSocketContext> NetworkSimulatorSocketManager::CreateContext() {
    return std::make_unique<NetworkSimulatorSocketContext>(shared_from_this());
}

void NetworkSimulatorSocketManager::SetObserver(Observer observer) {
    std::lock_guard lock(_mutex);
    _observer = std::move(observer);
}

bool NetworkSimulatorSocketManager::IsBound(const Endpoint& endpoint) const {
    std::lock_guard lock(_mutex);
    return _sockets.contains(KeyOf(endpoint));
}

Endpoint NetworkSimulatorSocketManager::Register(NetworkSimulatorSocketContext* context,
                                                 const Endpoint& address, int port) {
    std::lock_guard lock(_mutex);
    // Senders look targets up by exact address, so an any-address is stored as the loopback
    // address they can send to.
    Endpoint base = address.IsAny() ? Endpoint::Loopback(address.Family()) : address;
    if (port != 0) {
        const Endpoint endpoint = base.WithPort(static_cast<std::uint16_t>(port));
        // emplace leaves an existing entry untouched, so a second bind to the same endpoint fails
        // instead of taking over its traffic.
        if (!_sockets.emplace(KeyOf(endpoint), context).second) {
            throw SocketError("Simulated endpoint already bound: " + endpoint.ToString(), 0);
        }
        return endpoint;
    }
    // The counter runs from 50000 to 65535 and wraps, which is 15536 ports, so the tries pass over
    // each one several times before giving up. It persists between binds, so a freed port is not
    // handed out again at once.
    for (int tries = 0; tries < 65536; ++tries) {
        const std::uint16_t candidate = _nextAutoPort;
        _nextAutoPort = _nextAutoPort == 65535 ? 50000 : static_cast<std::uint16_t>(_nextAutoPort + 1);
        const Endpoint endpoint = base.WithPort(candidate);
        if (_sockets.emplace(KeyOf(endpoint), context).second) {
            return endpoint;
        }
    }
    throw SocketError("No free simulated port", 0);
}

void NetworkSimulatorSocketManager::Unregister(NetworkSimulatorSocketContext* context) {
    std::lock_guard lock(_mutex);
    // Matching by pointer also covers a context that was never bound, for which nothing is erased.
    std::erase_if(_sockets, [context](const auto& entry) { return entry.second == context; });
}

void NetworkSimulatorSocketManager::Deliver(const Endpoint& from, const Endpoint& to,
                                            std::span<const std::uint8_t> data) {
    // The observer is copied under the lock but called outside it, so it may call back into the
    // manager without deadlocking on the mutex.
    Observer observer;
    {
        std::lock_guard lock(_mutex);
        observer = _observer;
    }
    if (observer) {
        observer(from, to, data);
    }
    std::lock_guard lock(_mutex);
    // Draws run from 0 to 99: a chance of 0 drops nothing, 100 drops everything, and 5 drops on
    // the draws 0 to 4.
    std::uniform_int_distribution<int> percent(0, 99);
    if (percent(_random) < PacketLossChance.load()) {
        return;
    }
    auto it = _sockets.find(KeyOf(to));
    if (it == _sockets.end()) {
        return;
    }
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    const double now = Time();
    // Result in seconds. With 50 ms latency, 20 ms jitter and a draw of 0.5 it is 0.06. Each call
    // draws again, so a duplicate can arrive before the first copy.
    const auto delay = [&] { return (LatencyMS.load() + jitter(_random) * JitterMS.load()) / 1000.0; };
    const std::vector<std::uint8_t> copy(data.begin(), data.end());
    // The manager's lock is still held, so the target cannot finish unregistering, and so cannot
    // be destroyed, while the raw pointer is in use.
    it->second->Enqueue({now + delay(), copy, from});
    if (percent(_random) < DuplicatePacketChance.load()) {
        it->second->Enqueue({now + delay(), copy, from});
    }
}

NetworkSimulatorSocketContext::NetworkSimulatorSocketContext(
    std::shared_ptr<NetworkSimulatorSocketManager> manager)
    : _manager(std::move(manager)) {}

NetworkSimulatorSocketContext::~NetworkSimulatorSocketContext() {
    Close();
}

int NetworkSimulatorSocketContext::BoundPort() const {
    std::lock_guard lock(_mutex);
    return _endpoint ? _endpoint->Port() : 0;
}

std::optional<Endpoint> NetworkSimulatorSocketContext::LocalEndpoint() const {
    std::lock_guard lock(_mutex);
    return _endpoint;
}

void NetworkSimulatorSocketContext::Close() {
    _running = false;
    // Unregistering comes before the clearing: once it returns no delivery can reach this context,
    // so nothing is added afterwards. Datagrams already pumped stay readable.
    _manager->Unregister(this);
    std::lock_guard lock(_mutex);
    _simulatedPackets.clear();
}

void NetworkSimulatorSocketContext::Bind(const Endpoint& address, int portMin, int /*portMax*/) {
    // Registration may throw, so it comes before the endpoint and running flag are set.
    const Endpoint endpoint = _manager->Register(this, address, portMin);
    std::lock_guard lock(_mutex);
    _endpoint = endpoint;
    _running = true;
}

void NetworkSimulatorSocketContext::SendTo(std::span<const std::uint8_t> data,
                                           const Endpoint& remoteEndpoint) {
    std::optional<Endpoint> from = LocalEndpoint();
    if (!from || !_running) {
        throw SocketError("Simulated socket is not bound", 0);
    }
    _manager->Deliver(*from, remoteEndpoint, data);
}

void NetworkSimulatorSocketContext::Enqueue(SimulatedPacket packet) {
    std::lock_guard lock(_mutex);
    // At the limit the new packet is discarded silently; DroppedDatagrams counts only losses in
    // the datagram queue.
    if (_simulatedPackets.size() < MaxInFlight) {
        _simulatedPackets.push_back(std::move(packet));
    }
}

void NetworkSimulatorSocketContext::Pump() {
    const double now = _manager->Time();
    std::vector<SimulatedPacket> due;
    {
        std::lock_guard lock(_mutex);
        // The stable partition and stable sort keep the order of arrival among equal receive
        // times, so datagrams stamped alike come out as they were sent.
        auto split = std::stable_partition(_simulatedPackets.begin(), _simulatedPackets.end(),
                                           [now](const SimulatedPacket& p) { return p.receiveTime <= now; });
        std::move(_simulatedPackets.begin(), split, std::back_inserter(due));
        _simulatedPackets.erase(_simulatedPackets.begin(), split);
    }
    std::stable_sort(due.begin(), due.end(), [](const SimulatedPacket& a, const SimulatedPacket& b) {
        return a.receiveTime < b.receiveTime;
    });
    for (auto& packet : due) {
        // Larger datagrams would not fit the pooled buffer requested below.
        if (packet.data.empty() || packet.data.size() > MAX_PACKET_BYTES) {
            continue;
        }
        Datagram datagram;
        datagram.payload = BufferPool::Shared().GetBuffer(MAX_PACKET_BYTES);
        std::copy(packet.data.begin(), packet.data.end(), datagram.payload.Data());
        datagram.payloadSize = packet.data.size();
        datagram.sender = packet.sender;
        _datagramQueue.Enqueue(std::move(datagram));
    }
}

}  // namespace vireo::connection
