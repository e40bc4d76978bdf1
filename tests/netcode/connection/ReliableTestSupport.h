/*
 * Joins two reliability endpoints inside one object and records the messages that each delivers,
 * so a test can compare them with what it sent. Time moves only when the test passes a step to one
 * of the fixtures, which advances the shared clock before updating both endpoints. Packets leave
 * an endpoint through its send callback and wait in a simulator or a deque until they are pumped
 * or delivered to the other endpoint. The callbacks capture the fixture's address, so a fixture
 * must stay where it was constructed.
 */
#pragma once
// Two reliability endpoints for tests, on a manual clock. `SimulatedLink` joins them through one network
// simulator per direction; `ManualWire` collects every packet so the test decides what arrives, and when.

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "netcode/connection/EndpointSimulator.h"
#include "netcode/connection/ReliableEndpoint.h"

namespace vireo::test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr double StartTime = 1000.0;

// A message that names itself: a 4-byte index, then bytes drawn from the index.
inline Bytes IndexedMessage(std::uint32_t index, std::size_t size) {
    // Sizes below 4 are raised to 4 so that the index fits: a request for 0 bytes gives a 4-byte
    // message.
    Bytes message(std::max<std::size_t>(size, 4));
    std::memcpy(message.data(), &index, 4);
    // Seeding with the index makes the content repeatable, so a receiver can rebuild the expected
    // message from index and size alone.
    std::mt19937 random(index);
    for (std::size_t i = 4; i < message.size(); ++i) message[i] = std::uint8_t(random());
    return message;
}

// The message must hold at least 4 bytes, which IndexedMessage guarantees. Copying the bytes
// avoids an unaligned read.
inline std::uint32_t IndexOf(const Bytes& message) {
    std::uint32_t index = 0;
    std::memcpy(&index, message.data(), 4);
    return index;
}

class SimulatedLink {
public:
    // The directions get different seeds, `seed` and `seed + 1`, so they don't draw the same
    // random sequence.
    explicit SimulatedLink(const ReliableConfig& config = {}, std::uint64_t seed = 1)
        : toB(seed, [this] { return now; }),
          toA(seed + 1, [this] { return now; }),
          a(
              config, now,
              [this](std::span<const std::uint8_t> p) { toB.EnqueueMessage(b, p, int(p.size())); },
              [this](std::span<const std::uint8_t> m) { atA.emplace_back(m.begin(), m.end()); }),
          b(
              config, now,
              [this](std::span<const std::uint8_t> p) { toA.EnqueueMessage(a, p, int(p.size())); },
              [this](std::span<const std::uint8_t> m) { atB.emplace_back(m.begin(), m.end()); }) {}

    // The same conditions both ways.
    void SetConditions(int latency, int jitter, int loss, int duplication) {
        for (EndpointSimulator* sim : {&toB, &toA}) {
            sim->SetBaseLatency(latency);
            sim->SetPingJitter(jitter);
            sim->SetPacketLoss(loss);
            sim->SetPacketDuplication(duplication);
        }
    }

    void Step(double dt) {
        // The clock moves first, so the endpoints and the simulators, which read it through their
        // lambdas, all see the same time in this step.
        now += dt;
        a.Update(now);
        b.Update(now);
        toB.PumpMessageQueue();
        toA.PumpMessageQueue();
    }

    // Members are built in this order: `now` must precede the endpoints, whose constructors read
    // it, and the vectors and simulators must outlive the endpoints that write to them.
    double now = StartTime;
    std::vector<Bytes> atA;
    std::vector<Bytes> atB;
    EndpointSimulator toB;
    EndpointSimulator toA;
    ReliableEndpoint a;
    ReliableEndpoint b;
};

class ManualWire {
public:
    explicit ManualWire(const ReliableConfig& config = {})
        : a(
              config, now,
              [this](std::span<const std::uint8_t> p) { fromA.emplace_back(p.begin(), p.end()); },
              [this](std::span<const std::uint8_t> m) { atA.emplace_back(m.begin(), m.end()); }),
          b(
              config, now,
              [this](std::span<const std::uint8_t> p) { fromB.emplace_back(p.begin(), p.end()); },
              [this](std::span<const std::uint8_t> m) { atB.emplace_back(m.begin(), m.end()); }) {}

    // Delivers everything in flight, both ways, until the wire is quiet.
    void Flush() {
        // Receiving may produce answers, which land on the opposite deque, so passes repeat until
        // both are empty. It ends only once the endpoints stop answering.
        while (!fromA.empty() || !fromB.empty()) {
            Deliver(fromA, b);
            Deliver(fromB, a);
        }
    }

    // Packets produced here stay in the deques, where a test can drop, repeat or reorder them
    // before delivery.
    void Update(double dt) {
        now += dt;
        a.Update(now);
        b.Update(now);
    }

    static void Deliver(std::deque<Bytes>& wire, ReliableEndpoint& to) {
        while (!wire.empty()) {
            // The packet is taken off the wire before it is received, so the deque is already
            // consistent if the receiver sends during the call.
            const Bytes packet = std::move(wire.front());
            wire.pop_front();
            to.ReceivePacket(packet);
        }
    }

    double now = StartTime;
    std::deque<Bytes> fromA;
    std::deque<Bytes> fromB;
    std::vector<Bytes> atA;
    std::vector<Bytes> atB;
    ReliableEndpoint a;
    ReliableEndpoint b;
};

}  // namespace vireo::test
