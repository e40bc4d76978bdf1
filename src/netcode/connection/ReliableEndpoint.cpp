#include "netcode/connection/ReliableEndpoint.h"

// Wire layout, little-endian:
//   packet:   prefix u8, sequence u16, ack (u8 distance sequence - ack when prefix bit 5, else u16),
//             the ack-bit bytes not equal to 0xFF (prefix bits 1..4 say which), then the body.
//             prefix bit 0 is clear; bits 6 and 7 are clear.
//   body:     empty (ack only), or channel u8, [reliable message id u16], message bytes (at least one).
//   fragment: prefix u8 = 1, sequence u16, fragment id u8, fragment count - 1 u8, fragment bytes.
//             The fragments of one sequence, joined in id order, form a whole packet as above; every
//             fragment but the last carries exactly FragmentSize bytes.

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "netcode/connection/ByteArrayReaderWriter.h"
#include "netcode/connection/SequenceBuffer.h"
#include "netcode/io/SequenceNumber.h"

namespace vireo {
namespace {

constexpr std::uint8_t FragmentFlag = 0x01;
constexpr std::uint8_t SmallAckFlag = 0x20;
constexpr std::uint8_t UnknownFlags = 0xC0;
constexpr std::size_t MaxPacketHeaderBytes = 9;
constexpr std::size_t FragmentHeaderBytes = 5;
constexpr std::size_t MaxChannelHeaderBytes = 3;
constexpr std::size_t AckBitCount = 32;

struct PacketHeader {
    std::uint16_t Sequence = 0;
    std::uint16_t Ack = 0;
    std::uint32_t AckBits = 0;
};

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t(value >> 8));
}

void WriteHeader(const PacketHeader& header, std::vector<std::uint8_t>& out) {
    std::uint8_t prefix = 0;
    for (int i = 0; i < 4; ++i) {
        if (((header.AckBits >> (8 * i)) & 0xFF) != 0xFF) prefix |= std::uint8_t(1 << (i + 1));
    }
    const auto distance = std::uint16_t(header.Sequence - header.Ack);
    if (distance <= 0xFF) prefix |= SmallAckFlag;
    out.push_back(prefix);
    PutU16(out, header.Sequence);
    if (distance <= 0xFF) {
        out.push_back(std::uint8_t(distance));
    } else {
        PutU16(out, header.Ack);
    }
    for (int i = 0; i < 4; ++i) {
        const auto byte = std::uint8_t((header.AckBits >> (8 * i)) & 0xFF);
        if (byte != 0xFF) out.push_back(byte);
    }
}

// The header, or none when the bytes do not start with a whole packet header; the reader then stands
// after it.
std::optional<PacketHeader> ReadHeader(connection::ByteArrayReader& reader) {
    const std::uint8_t prefix = reader.ReadU8();
    if ((prefix & (FragmentFlag | UnknownFlags)) != 0) return std::nullopt;
    PacketHeader header;
    header.Sequence = reader.ReadU16();
    header.Ack =
        (prefix & SmallAckFlag) != 0 ? std::uint16_t(header.Sequence - reader.ReadU8()) : reader.ReadU16();
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t byte = (prefix & (1 << (i + 1))) != 0 ? reader.ReadU8() : 0xFFu;
        header.AckBits |= byte << (8 * i);
    }
    if (!reader.Ok()) return std::nullopt;
    return header;
}

struct SentPacket {
    double Time = 0;
    bool Acked = false;
    std::optional<std::uint16_t> ReliableId;
};

struct ReceivedPacket {};

struct Reassembly {
    std::size_t Count = 0;
    std::size_t Received = 0;
    std::size_t TotalBytes = 0;
    std::vector<bool> Have;
    std::vector<std::uint8_t> Data;
    std::size_t Room = 0;  // what Data keeps between packets; more is let go, so large messages stay nowhere

    void Renew() {
        Count = Received = TotalBytes = 0;
        Have.clear();
        if (Data.capacity() > Room) Data = {};
        Data.clear();
    }
};

// A reliable message, queued until acknowledged (sender) or held until its turn (receiver).
struct ReliableSlot {
    bool Used = false;
    std::uint16_t Id = 0;
    double LastSent = 0;
    std::vector<std::uint8_t> Message;
};

void Require(bool condition, const char* text) {
    if (!condition) throw std::invalid_argument(text);
}

}  // namespace

struct ReliableEndpoint::State {
    State(ReliableConfig config, double time, TransmitCallback transmit, ReceiveCallback receive)
        : Config(std::move(config)),
          Time(time),
          Transmit(std::move(transmit)),
          Receive(std::move(receive)),
          Sent(Config.SentPacketsBufferSize),
          ReceivedPackets(Config.ReceivedPacketsBufferSize),
          Fragments(Config.FragmentReassemblyBufferSize),
          Outgoing(Config.MaxQueuedReliableMessages),
          Held(Config.MaxQueuedReliableMessages) {
        if (Config.ReassemblyRoom == 0) return;
        const std::size_t fragments = (Config.ReassemblyRoom + Config.FragmentSize - 1) / Config.FragmentSize;
        Fragments.ForEachEntry([&](Reassembly& entry) {
            entry.Room = Config.ReassemblyRoom;
            entry.Data.reserve(Config.ReassemblyRoom);
            entry.Have.reserve(fragments);
        });
        Whole.reserve(Config.ReassemblyRoom);
    }

    ReliableConfig Config;
    double Time;
    TransmitCallback Transmit;
    ReceiveCallback Receive;
    ReliableCounters Counters;

    SequenceBuffer<SentPacket> Sent;
    SequenceBuffer<ReceivedPacket> ReceivedPackets;
    SequenceBuffer<Reassembly> Fragments;
    std::vector<std::uint8_t> Whole;  // the last reassembled packet
    bool HandlingWhole = false;

    // Sender side: ids OldestUnacked .. NextReliableId - 1 may be queued.
    std::vector<ReliableSlot> Outgoing;
    std::uint16_t NextReliableId = 0;
    std::uint16_t OldestUnacked = 0;
    // Receiver side: the next id to deliver, and messages that arrived ahead of it.
    std::vector<ReliableSlot> Held;
    std::uint16_t NextDeliverId = 0;
    std::size_t HeldBytes = 0;

    std::optional<std::uint16_t> LastOrderedSequence;
    bool AckPending = false;
    std::size_t Unreported = 0;  // data packets received since our last packet carried acks
    double LastPacketSentTime = 0;
    bool HasRttSample = false;
    float Rtt = 0;
    float Loss = 0;
    // The older half of the sent-packet window, which the loss figure measures: how many of its sequences are
    // still in the buffer, and how many of those were never acknowledged. Kept as packets are sent (the
    // window moves on by one) and acknowledged, instead of rescanned on every update.
    std::size_t WindowPresent = 0;
    std::size_t WindowUnacked = 0;

    std::vector<std::uint8_t> Scratch;
    std::vector<std::uint8_t> FragmentScratch;

    void ResetState() {
        Sent.Reset();
        ReceivedPackets.Reset();
        Fragments.Reset();
        for (auto& slot : Outgoing) slot = ReliableSlot{};
        for (auto& slot : Held) slot = ReliableSlot{};
        NextReliableId = OldestUnacked = NextDeliverId = 0;
        HeldBytes = 0;
        LastOrderedSequence.reset();
        AckPending = false;
        Unreported = 0;
        LastPacketSentTime = Time;
        HasRttSample = false;
        Rtt = Loss = 0;
        WindowPresent = WindowUnacked = 0;
        Counters = ReliableCounters{};
    }

    std::size_t MaxMessageSize() const {
        return Config.MaxFragments * Config.FragmentSize - MaxPacketHeaderBytes - MaxChannelHeaderBytes;
    }

    std::uint16_t QueuedReliableCount() const { return std::uint16_t(NextReliableId - OldestUnacked); }

    PacketHeader NextHeader() const {
        PacketHeader header;
        header.Sequence = Sent.Sequence();
        header.Ack = std::uint16_t(ReceivedPackets.Sequence() - 1);
        for (std::size_t i = 0; i < AckBitCount; ++i) {
            if (ReceivedPackets.Exists(std::uint16_t(header.Ack - i))) header.AckBits |= 1u << i;
        }
        return header;
    }

    // Sends one sequenced packet: ack only without a channel, else the message on the channel.
    void SendPacket(std::optional<QoSChannel> channel, std::optional<std::uint16_t> reliableId,
                    std::span<const std::uint8_t> message) {
        const PacketHeader header = NextHeader();
        AdvanceLossWindow();
        SentPacket* entry = Sent.Insert(header.Sequence);
        entry->Time = Time;
        entry->ReliableId = reliableId;

        Scratch.clear();
        WriteHeader(header, Scratch);
        if (channel) {
            Scratch.push_back(std::uint8_t(*channel));
            if (reliableId) PutU16(Scratch, *reliableId);
            Scratch.insert(Scratch.end(), message.begin(), message.end());
        }
        AckPending = false;
        Unreported = 0;
        LastPacketSentTime = Time;
        ++Counters.PacketsSent;

        if (message.size() <= Config.FragmentThreshold) {
            Transmit(Scratch);
            return;
        }
        const std::size_t count = (Scratch.size() + Config.FragmentSize - 1) / Config.FragmentSize;
        for (std::size_t id = 0; id < count; ++id) {
            const std::size_t offset = id * Config.FragmentSize;
            const std::size_t bytes = std::min(Config.FragmentSize, Scratch.size() - offset);
            FragmentScratch.clear();
            FragmentScratch.push_back(FragmentFlag);
            PutU16(FragmentScratch, header.Sequence);
            FragmentScratch.push_back(std::uint8_t(id));
            FragmentScratch.push_back(std::uint8_t(count - 1));
            FragmentScratch.insert(FragmentScratch.end(), Scratch.begin() + std::ptrdiff_t(offset),
                                   Scratch.begin() + std::ptrdiff_t(offset + bytes));
            ++Counters.FragmentsSent;
            Transmit(FragmentScratch);
        }
    }

    void SendReliable(ReliableSlot& slot) {
        slot.LastSent = Time;
        SendPacket(QoSChannel::Reliable, slot.Id, slot.Message);
    }

    void AckReliable(std::uint16_t id) {
        ReliableSlot& slot = Outgoing[id % Outgoing.size()];
        if (!slot.Used || slot.Id != id) return;
        slot = ReliableSlot{};
        while (OldestUnacked != NextReliableId) {
            const ReliableSlot& oldest = Outgoing[OldestUnacked % Outgoing.size()];
            if (oldest.Used && oldest.Id == OldestUnacked) break;
            ++OldestUnacked;
        }
    }

    void ProcessAcks(const PacketHeader& header) {
        for (std::size_t i = 0; i < AckBitCount; ++i) {
            if ((header.AckBits & (1u << i)) == 0) continue;
            const auto sequence = std::uint16_t(header.Ack - i);
            SentPacket* sent = Sent.Find(sequence);
            if (sent == nullptr || sent->Acked) continue;
            sent->Acked = true;
            if (InLossWindow(sequence)) --WindowUnacked;
            ++Counters.PacketsAcked;
            const auto sample = float((Time - sent->Time) * 1000.0);
            if (!HasRttSample) {
                Rtt = sample;
                HasRttSample = true;
            } else {
                Rtt += (sample - Rtt) * Config.RttSmoothingFactor;
            }
            if (sent->ReliableId) AckReliable(*sent->ReliableId);
        }
    }

    // Decides what a reliable message does; returns false when the packet must stay unacknowledged.
    // An in-order message is delivered from the packet itself, then the held ones it releases.
    bool AcceptReliable(std::uint16_t id, std::span<const std::uint8_t> message, bool& deliverNow,
                        std::vector<std::vector<std::uint8_t>>& released) {
        if (SequenceNumber::IsNewer(NextDeliverId, id)) {
            ++Counters.MessagesDropped;  // delivered before; acknowledge again so the peer stops resending
            return true;
        }
        const auto ahead = std::uint16_t(id - NextDeliverId);
        if (ahead >= Held.size()) {
            ++Counters.MessagesDropped;
            return false;
        }
        if (ahead == 0) {
            deliverNow = true;
            ++NextDeliverId;
            for (;;) {
                ReliableSlot& next = Held[NextDeliverId % Held.size()];
                if (!next.Used || next.Id != NextDeliverId) break;
                HeldBytes -= next.Message.size();
                released.push_back(std::move(next.Message));
                next = ReliableSlot{};
                ++NextDeliverId;
            }
            return true;
        }
        ReliableSlot& slot = Held[id % Held.size()];
        if (slot.Used && slot.Id == id) return true;
        if (HeldBytes + message.size() > Config.MaxHeldReliableBytes) {
            ++Counters.MessagesDropped;
            return false;
        }
        slot.Used = true;
        slot.Id = id;
        slot.Message.assign(message.begin(), message.end());
        HeldBytes += message.size();
        return true;
    }

    // A whole packet; `expected` is the sequence of the fragments it was joined from.
    void ProcessPacket(std::span<const std::uint8_t> packet, std::optional<std::uint16_t> expected) {
        connection::ByteArrayReader reader(packet);
        const auto parsed = ReadHeader(reader);
        if (!parsed || (expected && parsed->Sequence != *expected)) {
            ++Counters.PacketsInvalid;
            return;
        }
        const PacketHeader& header = *parsed;
        if (ReceivedPackets.IsStale(header.Sequence)) {
            ++Counters.PacketsStale;
            return;
        }
        if (ReceivedPackets.Exists(header.Sequence)) {
            ++Counters.PacketsDuplicate;
            AckPending = true;
            return;
        }

        std::span<const std::uint8_t> message;
        bool deliverNow = false;
        std::vector<std::vector<std::uint8_t>> released;
        if (reader.Remaining() > 0) {
            const std::uint8_t channel = reader.ReadU8();
            const std::uint16_t reliableId =
                channel == std::uint8_t(QoSChannel::Reliable) ? reader.ReadU16() : 0;
            message = reader.ReadSpan(reader.Remaining());
            if (channel > std::uint8_t(QoSChannel::UnreliableOrdered) || !reader.Ok() || message.empty()) {
                ++Counters.PacketsInvalid;
                return;
            }
            switch (QoSChannel(channel)) {
                case QoSChannel::Reliable:
                    if (!AcceptReliable(reliableId, message, deliverNow, released)) return;
                    break;
                case QoSChannel::Unreliable:
                    deliverNow = true;
                    break;
                case QoSChannel::UnreliableOrdered:
                    if (LastOrderedSequence &&
                        !SequenceNumber::IsNewer(header.Sequence, *LastOrderedSequence)) {
                        ++Counters.MessagesDropped;
                    } else {
                        LastOrderedSequence = header.Sequence;
                        deliverNow = true;
                    }
                    break;
            }
            AckPending = true;
            ++Unreported;
        }

        ReceivedPackets.Insert(header.Sequence);
        ++Counters.PacketsReceived;
        ProcessAcks(header);
        // State is settled before any callback, so a message handler that sends acknowledges this packet.
        if (deliverNow) {
            ++Counters.MessagesDelivered;
            Receive(message);
        }
        for (const auto& held : released) {
            ++Counters.MessagesDelivered;
            Receive(held);
        }
        // The ack bits reach back 32 packets: report before a burst from the peer outruns them.
        if (Unreported >= AckBitCount / 2) SendPacket(std::nullopt, std::nullopt, {});
    }

    void ReceiveFragment(std::span<const std::uint8_t> packet) {
        if (packet.size() <= FragmentHeaderBytes || packet[0] != FragmentFlag) {
            ++Counters.FragmentsInvalid;
            return;
        }
        connection::ByteArrayReader reader(packet.subspan(1));
        const std::uint16_t sequence = reader.ReadU16();
        const std::size_t id = reader.ReadU8();
        const std::size_t count = std::size_t(reader.ReadU8()) + 1;
        const std::span<const std::uint8_t> data = reader.ReadSpan(reader.Remaining());
        const bool last = id + 1 == count;
        if (id >= count || count > Config.MaxFragments || data.size() > Config.FragmentSize ||
            (!last && data.size() != Config.FragmentSize)) {
            ++Counters.FragmentsInvalid;
            return;
        }
        if (ReceivedPackets.Exists(sequence)) {
            ++Counters.PacketsDuplicate;
            AckPending = true;
            return;
        }
        if (ReceivedPackets.IsStale(sequence)) {
            ++Counters.PacketsStale;
            return;
        }
        Reassembly* entry = Fragments.Find(sequence);
        if (entry == nullptr) {
            entry = Fragments.Insert(sequence);
            if (entry == nullptr) {
                ++Counters.PacketsStale;
                return;
            }
            entry->Count = count;
            entry->Have.assign(count, false);
            entry->Data.resize(count * Config.FragmentSize);
        } else if (entry->Count != count) {
            ++Counters.FragmentsInvalid;
            return;
        }
        if (entry->Have[id]) return;
        ++Counters.FragmentsReceived;
        entry->Have[id] = true;
        ++entry->Received;
        std::copy(data.begin(), data.end(), entry->Data.begin() + std::ptrdiff_t(id * Config.FragmentSize));
        if (last) entry->TotalBytes = id * Config.FragmentSize + data.size();
        if (entry->Received < entry->Count) return;

        // The slot is free again before the packet is handled. The whole packet is read from a kept buffer,
        // whose old storage the slot takes; a packet completed while another is handled gets its own.
        std::vector<std::uint8_t> nested;
        std::vector<std::uint8_t>& whole = HandlingWhole ? nested : Whole;
        whole.swap(entry->Data);
        whole.resize(entry->TotalBytes);
        Fragments.Remove(sequence);
        struct Restore {
            bool& Flag;
            bool Was;
            ~Restore() { Flag = Was; }
        } restore{HandlingWhole, std::exchange(HandlingWhole, true)};
        ProcessPacket(whole, sequence);
    }

    // The older half of the window: the Sent.Size() / 2 sequences from Sent.Sequence() - Sent.Size() on.
    bool InLossWindow(std::uint16_t sequence) const {
        return std::uint16_t(sequence - std::uint16_t(Sent.Sequence() - Sent.Size())) < Sent.Size() / 2;
    }

    // Before the next sequence goes into the buffer (which then reuses the oldest one's slot): the oldest
    // sequence leaves the measured half and the one half a window behind the new one joins it.
    void AdvanceLossWindow() {
        const std::uint16_t next = Sent.Sequence();
        if (const SentPacket* leaving = Sent.Find(std::uint16_t(next - Sent.Size()))) {
            --WindowPresent;
            if (!leaving->Acked) --WindowUnacked;
        }
        if (const SentPacket* joining = Sent.Find(std::uint16_t(next - Sent.Size() / 2))) {
            ++WindowPresent;
            if (!joining->Acked) ++WindowUnacked;
        }
    }

    // Share of the older half of the sent-packet window that was never acknowledged, smoothed once per
    // update.
    void UpdatePacketLoss() {
        const float loss = WindowPresent == 0 ? 0.0f : float(WindowUnacked) * 100.0f / float(WindowPresent);
        Loss += (loss - Loss) * Config.PacketLossSmoothingFactor;
        if (std::fabs(Loss - loss) < 0.00001f) Loss = loss;
    }
};

ReliableEndpoint::ReliableEndpoint(ReliableConfig config, double time, TransmitCallback transmit,
                                   ReceiveCallback receive) {
    Require(config.FragmentSize >= 1, "ReliableConfig: FragmentSize must be at least 1");
    Require(config.MaxFragments >= 1 && config.MaxFragments <= 256,
            "ReliableConfig: MaxFragments must be 1..256");
    Require(
        config.FragmentThreshold >= 1 &&
            config.MaxPacketSize >= config.FragmentThreshold + MaxPacketHeaderBytes + MaxChannelHeaderBytes,
        "ReliableConfig: an unfragmented packet must fit MaxPacketSize");
    Require(config.MaxPacketSize >= config.FragmentSize + FragmentHeaderBytes,
            "ReliableConfig: a fragment must fit MaxPacketSize");
    Require(config.MaxFragments * config.FragmentSize >
                config.FragmentThreshold + MaxPacketHeaderBytes + MaxChannelHeaderBytes,
            "ReliableConfig: fragments must carry more than FragmentThreshold bytes");
    // Powers of two keep a sequence's (and a reliable id's) slot the same across the 16-bit wrap.
    const auto ringSize = [](std::size_t size, std::size_t low, std::size_t high) {
        return std::has_single_bit(size) && size >= low && size <= high;
    };
    Require(ringSize(config.SentPacketsBufferSize, 2, 32768) &&
                ringSize(config.ReceivedPacketsBufferSize, AckBitCount, 32768) &&
                ringSize(config.FragmentReassemblyBufferSize, 1, 32768),
            "ReliableConfig: packet buffer sizes must be powers of two (received at least 32) up to 32768");
    // Reliable ids wrap at 16 bits too: the window must stay well inside half the range.
    Require(ringSize(config.MaxQueuedReliableMessages, 1, 16384),
            "ReliableConfig: MaxQueuedReliableMessages must be a power of two up to 16384");
    Require(transmit && receive, "ReliableEndpoint: both callbacks are required");
    _state = std::make_unique<State>(std::move(config), time, std::move(transmit), std::move(receive));
    _state->LastPacketSentTime = time;
}

ReliableEndpoint::~ReliableEndpoint() = default;

bool ReliableEndpoint::SendMessage(std::span<const std::uint8_t> message, QoSChannel channel) {
    State& s = *_state;
    const bool known = channel == QoSChannel::Reliable || channel == QoSChannel::Unreliable ||
                       channel == QoSChannel::UnreliableOrdered;
    if (!known || message.empty() || message.size() > s.MaxMessageSize() ||
        (channel == QoSChannel::Reliable && s.QueuedReliableCount() >= s.Outgoing.size())) {
        ++s.Counters.MessagesRefused;
        return false;
    }
    ++s.Counters.MessagesSent;
    if (channel != QoSChannel::Reliable) {
        s.SendPacket(channel, std::nullopt, message);
        return true;
    }
    const std::uint16_t id = s.NextReliableId++;
    ReliableSlot& slot = s.Outgoing[id % s.Outgoing.size()];
    slot.Used = true;
    slot.Id = id;
    slot.Message.assign(message.begin(), message.end());
    s.SendReliable(slot);
    return true;
}

void ReliableEndpoint::ReceivePacket(std::span<const std::uint8_t> packet) {
    State& s = *_state;
    if (packet.empty() || packet.size() > s.Config.MaxPacketSize) {
        ++s.Counters.PacketsInvalid;
        return;
    }
    if ((packet[0] & FragmentFlag) != 0) {
        s.ReceiveFragment(packet);
    } else {
        s.ProcessPacket(packet, std::nullopt);
    }
}

void ReliableEndpoint::Update(double time) {
    State& s = *_state;
    s.Time = time;
    for (auto id = s.OldestUnacked; id != s.NextReliableId; ++id) {
        ReliableSlot& slot = s.Outgoing[id % s.Outgoing.size()];
        if (slot.Used && slot.Id == id && time - slot.LastSent >= s.Config.ReliableResendTime) {
            ++s.Counters.MessagesResent;
            s.SendReliable(slot);
        }
    }
    if (s.AckPending && time - s.LastPacketSentTime >= s.Config.AckTimeout) {
        s.SendPacket(std::nullopt, std::nullopt, {});
    }
    s.UpdatePacketLoss();
}

void ReliableEndpoint::Reset() {
    _state->ResetState();
}

float ReliableEndpoint::PacketLoss() const {
    return _state->Loss;
}

float ReliableEndpoint::RoundTripTime() const {
    return _state->Rtt;
}

const ReliableCounters& ReliableEndpoint::Counters() const {
    return _state->Counters;
}

const ReliableConfig& ReliableEndpoint::Config() const {
    return _state->Config;
}

std::size_t ReliableEndpoint::MaxMessageSize() const {
    return _state->MaxMessageSize();
}

}  // namespace vireo
