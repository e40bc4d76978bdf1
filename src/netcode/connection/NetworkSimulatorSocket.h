#pragma once
// Simulated sockets for tests and self-tests: contexts registered with one manager exchange datagrams
// in memory, with latency, jitter, loss and duplication, on the manager's clock (the current UTC time
// with AutoTime, else the value given to Update). Pump moves the datagrams whose time has come into the
// receiving context's queue.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "netcode/connection/DatagramQueue.h"
#include "netcode/connection/ISocketContext.h"

namespace vireo::connection {

class NetworkSimulatorSocketContext;

class NetworkSimulatorSocketManager : public std::enable_shared_from_this<NetworkSimulatorSocketManager> {
public:
    using Observer =
        std::function<void(const Endpoint& from, const Endpoint& to, std::span<const std::uint8_t>)>;

    static std::shared_ptr<NetworkSimulatorSocketManager> Create(std::uint32_t seed = 1);

    std::atomic<double> LatencyMS{0.0};
    std::atomic<double> JitterMS{0.0};
    std::atomic<double> PacketLossChance{0.0};       // percent
    std::atomic<double> DuplicatePacketChance{0.0};  // percent
    std::atomic<bool> AutoTime{false};

    void Update(double time) { _time.store(time); }
    double Time() const;

    std::unique_ptr<NetworkSimulatorSocketContext> CreateContext();

    // Hands a datagram to the context bound at `to` as if `from` had sent it (dropped when none is bound).
    void Deliver(const Endpoint& from, const Endpoint& to, std::span<const std::uint8_t> data);
    // Sees every datagram handed to the manager, before loss is applied.
    void SetObserver(Observer observer);
    bool IsBound(const Endpoint& endpoint) const;

private:
    friend class NetworkSimulatorSocketContext;
    explicit NetworkSimulatorSocketManager(std::uint32_t seed) : _random(seed) {}
    Endpoint Register(NetworkSimulatorSocketContext* context, const Endpoint& address, int port);
    void Unregister(NetworkSimulatorSocketContext* context);

    mutable std::mutex _mutex;
    // Family and address bytes, then the port.
    using Key = std::pair<std::array<std::uint8_t, 17>, std::uint16_t>;
    static Key KeyOf(const Endpoint& endpoint);
    std::map<Key, NetworkSimulatorSocketContext*> _sockets;
    std::uint16_t _nextAutoPort = 50000;
    std::mt19937 _random;
    std::atomic<double> _time{0.0};
    Observer _observer;
};

class NetworkSimulatorSocketContext final : public ISocketContext {
public:
    explicit NetworkSimulatorSocketContext(std::shared_ptr<NetworkSimulatorSocketManager> manager);
    ~NetworkSimulatorSocketContext() override;

    int BoundPort() const override;
    bool IsOpen() const override { return _running.load(); }
    void Close() override;
    // An any-address binds as the loopback address of its family; port 0 takes a free port.
    void Bind(const Endpoint& address, int portMin, int portMax) override;
    // Raises SocketError when the context is not bound.
    void SendTo(std::span<const std::uint8_t> data, const Endpoint& remoteEndpoint) override;
    bool SetSleep(bool) override { return true; }
    bool Read(Datagram& datagram) override { return _datagramQueue.Dequeue(datagram); }
    void Pump() override;
    std::uint64_t DroppedDatagrams() const override { return _datagramQueue.DroppedCount(); }

    std::optional<Endpoint> LocalEndpoint() const;

private:
    friend class NetworkSimulatorSocketManager;
    struct SimulatedPacket {
        double receiveTime;
        std::vector<std::uint8_t> data;
        Endpoint sender;
    };
    static constexpr std::size_t MaxInFlight = 4096;
    void Enqueue(SimulatedPacket packet);

    std::shared_ptr<NetworkSimulatorSocketManager> _manager;
    mutable std::mutex _mutex;
    std::optional<Endpoint> _endpoint;
    std::vector<SimulatedPacket> _simulatedPackets;
    DatagramQueue _datagramQueue;
    std::atomic<bool> _running{false};
};

}  // namespace vireo::connection
