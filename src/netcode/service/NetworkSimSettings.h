#pragma once
// Network-simulator settings of an endpoint: latency and jitter in milliseconds, loss and duplication in
// percent. The simulator refuses values outside its ranges when they are applied.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace vireo {

class EndpointSimulator;

class NetworkSimSettings {
public:
    NetworkSimSettings() = default;
    NetworkSimSettings(bool enabled, std::int32_t baseLatency, std::int32_t latencyVariance,
                       std::int32_t packetLoss, std::int32_t packetDuplication)
        : _enabled(enabled),
          _baseLatency(baseLatency),
          _latencyVariance(latencyVariance),
          _packetLoss(packetLoss),
          _packetDuplication(packetDuplication) {}

    bool Enabled() const { return _enabled; }
    std::int32_t BaseLatency() const { return _baseLatency; }
    std::int32_t LatencyVariance() const { return _latencyVariance; }
    std::int32_t PacketLoss() const { return _packetLoss; }
    std::int32_t PacketDuplication() const { return _packetDuplication; }

    // Copies the settings into the simulator (the variance becomes its ping jitter); the simulator's
    // setters raise on out-of-range values.
    void ApplyTo(EndpointSimulator& simulator) const;

    // Members "Enabled", "BaseLatency", "LatencyVariance", "PacketLoss", "PacketDuplication"; missing
    // ones keep their defaults.
    static NetworkSimSettings FromJson(const nlohmann::json& j);

private:
    bool _enabled = false;
    std::int32_t _baseLatency = 0;
    std::int32_t _latencyVariance = 0;
    std::int32_t _packetLoss = 0;
    std::int32_t _packetDuplication = 0;
};

}  // namespace vireo
