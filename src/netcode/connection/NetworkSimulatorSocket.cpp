#include "netcode/connection/NetworkSimulatorSocket.h"

#include <algorithm>
#include <iterator>

#include "netcode/connection/ConnectionErrors.h"
#include "netcode/io/DateTimeEx.h"

namespace vireo::connection {

NetworkSimulatorSocketManager::Key NetworkSimulatorSocketManager::KeyOf(const Endpoint& endpoint) {
    Key key{};
    key.first[0] = static_cast<std::uint8_t>(endpoint.Family());
    const auto bytes = endpoint.AddressBytes();
    std::copy(bytes.begin(), bytes.end(), key.first.begin() + 1);
    key.second = endpoint.Port();
    return key;
}

std::shared_ptr<NetworkSimulatorSocketManager> NetworkSimulatorSocketManager::Create(std::uint32_t seed) {
    return std::shared_ptr<NetworkSimulatorSocketManager>(new NetworkSimulatorSocketManager(seed));
}

double NetworkSimulatorSocketManager::Time() const {
    return AutoTime.load() ? DateTimeEx::UtcNowSeconds() : time_.load();
}

std::unique_ptr<NetworkSimulatorSocketContext> NetworkSimulatorSocketManager::CreateContext() {
    return std::make_unique<NetworkSimulatorSocketContext>(shared_from_this());
}

void NetworkSimulatorSocketManager::SetObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

bool NetworkSimulatorSocketManager::IsBound(const Endpoint& endpoint) const {
    std::lock_guard lock(mutex_);
    return sockets_.contains(KeyOf(endpoint));
}

Endpoint NetworkSimulatorSocketManager::Register(NetworkSimulatorSocketContext* context,
                                                 const Endpoint& address, int port) {
    std::lock_guard lock(mutex_);
    Endpoint base = address.IsAny() ? Endpoint::Loopback(address.Family()) : address;
    if (port != 0) {
        const Endpoint endpoint = base.WithPort(static_cast<std::uint16_t>(port));
        if (!sockets_.emplace(KeyOf(endpoint), context).second) {
            throw SocketError("Simulated endpoint already bound: " + endpoint.ToString(), 0);
        }
        return endpoint;
    }
    for (int tries = 0; tries < 65536; ++tries) {
        const std::uint16_t candidate = nextAutoPort_;
        nextAutoPort_ = nextAutoPort_ == 65535 ? 50000 : static_cast<std::uint16_t>(nextAutoPort_ + 1);
        const Endpoint endpoint = base.WithPort(candidate);
        if (sockets_.emplace(KeyOf(endpoint), context).second) {
            return endpoint;
        }
    }
    throw SocketError("No free simulated port", 0);
}

void NetworkSimulatorSocketManager::Unregister(NetworkSimulatorSocketContext* context) {
    std::lock_guard lock(mutex_);
    std::erase_if(sockets_, [context](const auto& entry) { return entry.second == context; });
}

void NetworkSimulatorSocketManager::Deliver(const Endpoint& from, const Endpoint& to,
                                            std::span<const std::uint8_t> data) {
    Observer observer;
    {
        std::lock_guard lock(mutex_);
        observer = observer_;
    }
    if (observer) {
        observer(from, to, data);
    }
    std::lock_guard lock(mutex_);
    std::uniform_int_distribution<int> percent(0, 99);
    if (percent(random_) < PacketLossChance.load()) {
        return;
    }
    auto it = sockets_.find(KeyOf(to));
    if (it == sockets_.end()) {
        return;
    }
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    const double now = Time();
    const auto delay = [&] { return (LatencyMS.load() + jitter(random_) * JitterMS.load()) / 1000.0; };
    const std::vector<std::uint8_t> copy(data.begin(), data.end());
    it->second->Enqueue({now + delay(), copy, from});
    if (percent(random_) < DuplicatePacketChance.load()) {
        it->second->Enqueue({now + delay(), copy, from});
    }
}

NetworkSimulatorSocketContext::NetworkSimulatorSocketContext(
    std::shared_ptr<NetworkSimulatorSocketManager> manager)
    : manager_(std::move(manager)) {}

NetworkSimulatorSocketContext::~NetworkSimulatorSocketContext() {
    Close();
}

int NetworkSimulatorSocketContext::BoundPort() const {
    std::lock_guard lock(mutex_);
    return endpoint_ ? endpoint_->Port() : 0;
}

std::optional<Endpoint> NetworkSimulatorSocketContext::LocalEndpoint() const {
    std::lock_guard lock(mutex_);
    return endpoint_;
}

void NetworkSimulatorSocketContext::Close() {
    running_ = false;
    manager_->Unregister(this);
    std::lock_guard lock(mutex_);
    simulatedPackets_.clear();
}

void NetworkSimulatorSocketContext::Bind(const Endpoint& address, int portMin, int /*portMax*/) {
    const Endpoint endpoint = manager_->Register(this, address, portMin);
    std::lock_guard lock(mutex_);
    endpoint_ = endpoint;
    running_ = true;
}

void NetworkSimulatorSocketContext::SendTo(std::span<const std::uint8_t> data,
                                           const Endpoint& remoteEndpoint) {
    std::optional<Endpoint> from = LocalEndpoint();
    if (!from || !running_) {
        throw SocketError("Simulated socket is not bound", 0);
    }
    manager_->Deliver(*from, remoteEndpoint, data);
}

void NetworkSimulatorSocketContext::Enqueue(SimulatedPacket packet) {
    std::lock_guard lock(mutex_);
    if (simulatedPackets_.size() < MaxInFlight) {
        simulatedPackets_.push_back(std::move(packet));
    }
}

void NetworkSimulatorSocketContext::Pump() {
    const double now = manager_->Time();
    std::vector<SimulatedPacket> due;
    {
        std::lock_guard lock(mutex_);
        auto split = std::stable_partition(simulatedPackets_.begin(), simulatedPackets_.end(),
                                           [now](const SimulatedPacket& p) { return p.receiveTime <= now; });
        std::move(simulatedPackets_.begin(), split, std::back_inserter(due));
        simulatedPackets_.erase(simulatedPackets_.begin(), split);
    }
    std::stable_sort(due.begin(), due.end(), [](const SimulatedPacket& a, const SimulatedPacket& b) {
        return a.receiveTime < b.receiveTime;
    });
    for (auto& packet : due) {
        if (packet.data.empty() || packet.data.size() > MAX_PACKET_BYTES) {
            continue;
        }
        Datagram datagram;
        datagram.payload = BufferPool::Shared().GetBuffer(MAX_PACKET_BYTES);
        std::copy(packet.data.begin(), packet.data.end(), datagram.payload.Data());
        datagram.payloadSize = packet.data.size();
        datagram.sender = packet.sender;
        datagramQueue_.Enqueue(std::move(datagram));
    }
}

}  // namespace vireo::connection
