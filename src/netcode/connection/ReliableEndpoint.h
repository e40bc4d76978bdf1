#pragma once
// One end of a reliability and fragmentation channel over an unreliable datagram transport.
//
// Every outgoing packet carries a 16-bit sequence, the newest received sequence and 32 acknowledgement bits
// for the packets before it. Reliable messages stay queued until a packet carrying them is acknowledged and
// are resent every ReliableResendTime seconds meanwhile; the receiver delivers them once and in order.
// Packets of more than FragmentThreshold message bytes travel as numbered fragments and are delivered only
// once all fragments arrived. Duplicate and stale packets are dropped, so no message is delivered twice.
//
// Not thread-safe: one thread at a time. The callbacks run synchronously inside SendMessage, ReceivePacket
// and Update. The receive callback may call SendMessage; the transmit callback must not call back into the
// endpoint, and neither may Reset or destroy it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "netcode/connection/QoSChannel.h"

namespace vireo {

// Buffer sizes and MaxQueuedReliableMessages are powers of two.
struct ReliableConfig {
    std::string Name = "endpoint";
    std::size_t MaxPacketSize = 1100;      // bytes of one transport payload, received packets included
    std::size_t FragmentThreshold = 1024;  // messages above this are fragmented
    std::size_t FragmentSize = 1024;
    std::size_t MaxFragments = 256;  // caps a message at MaxFragments * FragmentSize bytes (headers included)
    std::size_t SentPacketsBufferSize = 256;
    std::size_t ReceivedPacketsBufferSize = 256;
    std::size_t FragmentReassemblyBufferSize = 64;
    // Bytes every reassembly slot (and the whole-packet buffer) holds from the start and keeps between
    // packets, so fragmented messages up to this size allocate nothing; 0 makes storage as packets come.
    std::size_t ReassemblyRoom = 0;
    std::size_t MaxQueuedReliableMessages = 1024;  // beyond this, SendMessage fails (returns false)
    // Reliable messages received ahead of a gap are held up to this many bytes; later ones are dropped
    // unacknowledged and so resent by the peer.
    std::size_t MaxHeldReliableBytes = 4 * 1024 * 1024;
    double ReliableResendTime = 0.1;  // seconds without ack before a reliable message is resent
    double AckTimeout = 0.05;  // seconds of own silence after a received message before an ack-only packet
    float RttSmoothingFactor = 0.0025f;
    float PacketLossSmoothingFactor = 0.1f;
};

struct ReliableCounters {
    std::uint64_t PacketsSent = 0;  // sequenced packets, ack-only packets included
    std::uint64_t PacketsReceived = 0;
    std::uint64_t PacketsAcked = 0;
    std::uint64_t PacketsStale = 0;      // older than the received-packets window
    std::uint64_t PacketsDuplicate = 0;  // sequence already received
    std::uint64_t PacketsInvalid = 0;    // malformed, oversized or inconsistent
    std::uint64_t FragmentsSent = 0;
    std::uint64_t FragmentsReceived = 0;
    std::uint64_t FragmentsInvalid = 0;
    std::uint64_t MessagesSent = 0;  // accepted by SendMessage
    std::uint64_t MessagesResent = 0;
    std::uint64_t MessagesDelivered = 0;
    std::uint64_t MessagesRefused = 0;  // SendMessage returned false
    std::uint64_t MessagesDropped = 0;  // received but not delivered: out of the reliable window or order
};

class ReliableEndpoint {
public:
    using TransmitCallback = std::function<void(std::span<const std::uint8_t> packet)>;
    using ReceiveCallback = std::function<void(std::span<const std::uint8_t> message)>;  // complete messages

    // Raises std::invalid_argument when the sizes of `config` cannot produce packets that fit MaxPacketSize.
    ReliableEndpoint(ReliableConfig config, double time, TransmitCallback transmit, ReceiveCallback receive);
    ~ReliableEndpoint();
    ReliableEndpoint(const ReliableEndpoint&) = delete;
    ReliableEndpoint& operator=(const ReliableEndpoint&) = delete;

    // False when refused: empty, larger than the fragments can carry, or the reliable queue is full.
    bool SendMessage(std::span<const std::uint8_t> message, QoSChannel channel);
    // A packet from the transport; malformed input is counted and dropped.
    void ReceivePacket(std::span<const std::uint8_t> packet);
    // Resends due reliable messages and sends an ack-only packet after AckTimeout; time in seconds,
    // monotonic. (After 16 unacknowledged data packets the ack-only packet goes out from ReceivePacket at
    // once.)
    void Update(double time);
    // Forgets every queued, held and partly received message and restarts the sequences.
    void Reset();

    float PacketLoss() const;     // percent 0..100
    float RoundTripTime() const;  // ms
    const ReliableCounters& Counters() const;
    const ReliableConfig& Config() const;
    // The largest message SendMessage accepts.
    std::size_t MaxMessageSize() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace vireo
