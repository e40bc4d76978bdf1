#include "netcode/service/NetworkSimSettings.h"

#include <nlohmann/json.hpp>

#include "netcode/connection/EndpointSimulator.h"

namespace vireo {

void NetworkSimSettings::ApplyTo(EndpointSimulator& simulator) const {
    simulator.SetEnabled(_enabled);
    simulator.SetBaseLatency(_baseLatency);
    simulator.SetPingJitter(_latencyVariance);
    simulator.SetPacketLoss(_packetLoss);
    simulator.SetPacketDuplication(_packetDuplication);
}

NetworkSimSettings NetworkSimSettings::FromJson(const nlohmann::json& j) {
    NetworkSimSettings s;
    s._enabled = j.value("Enabled", s._enabled);
    s._baseLatency = j.value("BaseLatency", s._baseLatency);
    s._latencyVariance = j.value("LatencyVariance", s._latencyVariance);
    s._packetLoss = j.value("PacketLoss", s._packetLoss);
    s._packetDuplication = j.value("PacketDuplication", s._packetDuplication);
    return s;
}

}  // namespace vireo
