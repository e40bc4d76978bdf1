// The reliability endpoint: delivery per channel through lossy simulated links, fragmentation, acks,
// buffer bounds and malformed input.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <string>

#include "netcode/connection/ReliableTestSupport.h"

namespace vireo {
namespace {

using test::Bytes;
using test::IndexedMessage;
using test::IndexOf;
using test::ManualWire;
using test::SimulatedLink;

// Sixty 4096-byte messages leave 20 ms apart while earlier ones are still in flight on a link with
// 200 ms base latency, so new sends, resends and acknowledgements overlap.
TEST(ReliableEndpointTest, ReliableLargeMessagesArriveIntactAndInOrderThroughLossAndJitter) {
    SimulatedLink link;
    link.SetConditions(200, 200, 20, 10);
    constexpr std::uint32_t Count = 60;
    std::vector<Bytes> sent;
    for (std::uint32_t i = 0; i < Count; ++i) {
        sent.push_back(IndexedMessage(i, 4096));
        ASSERT_TRUE(link.a.SendMessage(sent.back(), QoSChannel::Reliable));
        link.Step(0.02);
    }
    while (link.atB.size() < Count && link.now < test::StartTime + 120) link.Step(0.005);

    // The wait above ends at the last arrival or after a bound of simulated time, so the count
    // must be asserted before atB is indexed.
    ASSERT_EQ(link.atB.size(), Count);
    for (std::uint32_t i = 0; i < Count; ++i) EXPECT_EQ(link.atB[i], sent[i]) << "message " << i;
    // Shows that the link really lost or delayed something; with no resend the test would pass
    // without touching recovery.
    EXPECT_GT(link.a.Counters().MessagesResent, 0u);
    EXPECT_EQ(link.b.Counters().PacketsInvalid + link.b.Counters().FragmentsInvalid, 0u);
    // Once everything is acknowledged nothing is resent any more.
    for (int i = 0; i < 400; ++i) link.Step(0.005);
    // The 400 steps before this make 2 s, time for acknowledgements in flight to land. The
    // snapshot is then compared after a further 0.5 s.
    const auto resent = link.a.Counters().MessagesResent;
    for (int i = 0; i < 100; ++i) link.Step(0.005);
    EXPECT_EQ(link.a.Counters().MessagesResent, resent);
}

struct UnreliableCase {
    QoSChannel Channel;
    std::size_t Size;
    std::size_t MinDelivered;  // of 400; the ordered channel also drops what jitter lets be overtaken
};

// Names the channel in test output. A value outside the enumerators, such as QoSChannel(7),
// matches no case and falls through to the last return.
const char* ChannelName(QoSChannel channel) {
    switch (channel) {
        case QoSChannel::Reliable:
            return "Reliable";
        case QoSChannel::Unreliable:
            return "Unreliable";
        case QoSChannel::UnreliableOrdered:
            return "UnreliableOrdered";
    }
    return "Unknown";
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failing case is printed as raw bytes.
void PrintTo(const UnreliableCase& c, std::ostream* os) {
    *os << ChannelName(c.Channel) << " " << c.Size << " bytes";
}

class UnreliableChannelTest : public ::testing::TestWithParam<UnreliableCase> {};

// Sends 400 numbered messages at 5 ms intervals, then uses the index in each delivered payload to
// tell loss, duplication and overtaking apart.
TEST_P(UnreliableChannelTest, LosesSomeAndNeverDeliversTwiceThoughTheLinkDuplicates) {
    SimulatedLink link;
    link.SetConditions(200, 200, 20, 25);
    constexpr std::uint32_t Count = 400;
    for (std::uint32_t i = 0; i < Count; ++i) {
        ASSERT_TRUE(link.a.SendMessage(IndexedMessage(i, GetParam().Size), GetParam().Channel));
        link.Step(0.005);
    }
    // One more simulated second without sends, so that packets still delayed by the link arrive
    // before the tally.
    for (int i = 0; i < 200; ++i) link.Step(0.005);

    std::map<std::uint32_t, int> deliveries;
    // Signed and wider than the index so that -1 can stand below index 0; the strict comparison
    // then accepts message 0 as the first arrival.
    std::int64_t previous = -1;
    for (const Bytes& message : link.atB) {
        const std::uint32_t index = IndexOf(message);
        // Asserted before the index is used to rebuild the expected payload, as a damaged index
        // would make the later checks meaningless.
        ASSERT_LT(index, Count);
        EXPECT_EQ(message, IndexedMessage(index, GetParam().Size));
        // A missing map entry starts at 0, so the first arrival makes it 1 and a second one makes
        // it 2 and fails.
        EXPECT_EQ(++deliveries[index], 1) << "message " << index << " delivered twice";
        if (GetParam().Channel == QoSChannel::UnreliableOrdered) {
            EXPECT_GT(std::int64_t(index), previous) << "ordered channel delivered an older message";
        }
        previous = index;
    }
    // Strictly fewer than were sent: the unreliable channels must not make up for loss by
    // resending.
    EXPECT_LT(link.atB.size(), Count);
    EXPECT_GE(link.atB.size(), GetParam().MinDelivered);
    EXPECT_GT(link.b.Counters().PacketsDuplicate, 0u);  // the simulator did duplicate
}

// The floors are loose because loss and jitter are random: 280 of 400 is 70 %, 10 of 400 is 2.5 %.
// They are lower for 4096 bytes, as a message split into fragments is lost with any one of them,
// and lower again for the ordered channel.
INSTANTIATE_TEST_SUITE_P(Channels, UnreliableChannelTest,
                         ::testing::Values(UnreliableCase{QoSChannel::Unreliable, 100, 280},
                                           UnreliableCase{QoSChannel::Unreliable, 4096, 80},
                                           UnreliableCase{QoSChannel::UnreliableOrdered, 100, 20},
                                           UnreliableCase{QoSChannel::UnreliableOrdered, 4096, 10}));

TEST(ReliableEndpointTest, MessageSizesAroundTheFragmentLimitsRoundTrip) {
    ManualWire wire;
    const ReliableConfig& config = wire.a.Config();
    const std::size_t max = wire.a.MaxMessageSize();
    // Fragments carry the packet header along with the payload, so a payload of exactly 2 *
    // FragmentSize spills into a third fragment, while the size 12 bytes below leaves that much
    // room for the header. The threshold and the value one above it bracket the point where
    // splitting starts.
    const std::vector<std::size_t> sizes = {1,
                                            config.FragmentThreshold,
                                            config.FragmentThreshold + 1,
                                            2 * config.FragmentSize - 12,
                                            2 * config.FragmentSize,
                                            max};
    for (QoSChannel channel : {QoSChannel::Reliable, QoSChannel::Unreliable, QoSChannel::UnreliableOrdered}) {
        for (std::size_t size : sizes) {
            wire.atB.clear();
            Bytes message = IndexedMessage(std::uint32_t(size), size);
            // Forces the exact length, since a size of 1 cannot hold the 32-bit index that
            // IndexedMessage is given.
            message.resize(size);
            ASSERT_TRUE(wire.a.SendMessage(message, channel)) << size;
            // Packets wait in fromA until Flush hands them over and empties the queue, so their
            // sizes have to be checked before it.
            for (const Bytes& packet : wire.fromA) EXPECT_LE(packet.size(), config.MaxPacketSize);
            wire.Flush();
            ASSERT_EQ(wire.atB.size(), 1u) << size;
            EXPECT_EQ(wire.atB[0], message) << size;
        }
    }
    EXPECT_EQ(wire.b.Counters().PacketsInvalid + wire.b.Counters().FragmentsInvalid, 0u);
}

// Reassembly slots and the whole-packet buffer are reused as the sequences come round the ring, with and
// without storage kept between packets: messages of changing fragment counts (some beyond the kept room),
// each with its own bytes, arrive as sent, never with bytes of an earlier one.
TEST(ReliableEndpointTest, FragmentedMessagesOfChangingSizesArriveIntactAsTheirSlotsComeRound) {
    // A room of 0 covers reassembly with no storage kept between packets, 4096 covers reuse of
    // kept storage.
    for (std::size_t room : {std::size_t{0}, std::size_t{4096}}) {
        ReliableConfig config;
        config.ReassemblyRoom = room;
        ManualWire wire(config);
        // Large and small sizes alternate, so that a short message follows a longer one and
        // leftovers of the longer one would show in the comparison.
        const std::vector<std::size_t> sizes = {3 * config.FragmentSize, 2 * config.FragmentSize - 12,
                                                wire.a.MaxMessageSize(), config.FragmentThreshold + 1,
                                                4 * config.FragmentSize + 7};
        // Enough messages to go round the ring three times and enter it a fourth. With N slots,
        // messages i, i + N and i + 2N share one, and their sizes differ as long as N is not a
        // multiple of the five sizes.
        const std::size_t messages = 3 * config.FragmentReassemblyBufferSize + 1;
        for (std::size_t i = 0; i < messages; ++i) {
            wire.atB.clear();
            const std::size_t size = sizes[i % sizes.size()];
            Bytes message = IndexedMessage(std::uint32_t(i), size);
            message.resize(size);
            ASSERT_TRUE(wire.a.SendMessage(message, QoSChannel::Unreliable)) << i;
            wire.Flush();
            ASSERT_EQ(wire.atB.size(), 1u) << "room " << room << ", message " << i;
            ASSERT_EQ(wire.atB[0], message)
                << "room " << room << ", message " << i << " of " << size << " bytes";
        }
        EXPECT_EQ(wire.b.Counters().PacketsInvalid + wire.b.Counters().FragmentsInvalid, 0u) << room;
    }
}

TEST(ReliableEndpointTest, SendMessageRefusesEmptyOversizedAndBeyondAFullReliableQueue) {
    ReliableConfig config;
    config.MaxQueuedReliableMessages = 8;
    ManualWire wire(config);
    EXPECT_FALSE(wire.a.SendMessage({}, QoSChannel::Unreliable));
    EXPECT_FALSE(wire.a.SendMessage(Bytes(wire.a.MaxMessageSize() + 1), QoSChannel::Reliable));
    // The cast makes a channel value with no enumerator; it has to be refused like a bad size.
    EXPECT_FALSE(wire.a.SendMessage(Bytes{1}, QoSChannel(7)));
    // A refused message must not leave a packet behind or use up a send.
    EXPECT_EQ(wire.fromA.size(), 0u);

    // Nothing is flushed here, so no acknowledgement can return and the eight messages fill the
    // queue exactly.
    for (std::uint32_t i = 0; i < 8; ++i)
        ASSERT_TRUE(wire.a.SendMessage(IndexedMessage(i, 8), QoSChannel::Reliable));
    EXPECT_FALSE(wire.a.SendMessage(IndexedMessage(8, 8), QoSChannel::Reliable));
    EXPECT_TRUE(wire.a.SendMessage(IndexedMessage(9, 8), QoSChannel::Unreliable));  // other channels go on
    // The four refusals are the empty message, the oversized one, the unknown channel and the
    // ninth reliable message.
    EXPECT_EQ(wire.a.Counters().MessagesRefused, 4u);

    // The peer's acknowledgement frees the queue.
    wire.Flush();
    // The order matters: the first flush delivers the messages, the update takes the receiver past
    // its ack timeout so that it sends an acknowledgement, and the second flush carries that back
    // to the sender.
    wire.Update(wire.a.Config().AckTimeout + 0.01);
    wire.Flush();
    EXPECT_TRUE(wire.a.SendMessage(IndexedMessage(10, 8), QoSChannel::Reliable));
}

// Expected lists the payloads in the order the receiver hands them over, not the order they were
// sent.
struct ArrivalCase {
    const char* Name;
    QoSChannel Channel;
    std::vector<std::string> Expected;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.Name;
}

class ArrivalOrderTest : public ::testing::TestWithParam<ArrivalCase> {};

// Three packets arrive as 2, 0, 1, 2: the duplicate is dropped on every channel.
TEST_P(ArrivalOrderTest, ReorderedAndDuplicatedPacketsFollowTheChannelRules) {
    // The packets are passed to the receiver by hand instead of through Flush, which gives full
    // control over the arrival order.
    ManualWire wire;
    for (const char* text : {"m0", "m1", "m2"}) {
        // Copies the two characters without the terminating zero, so the payload compares equal to
        // the expected string.
        ASSERT_TRUE(wire.a.SendMessage(Bytes(text, text + 2), GetParam().Channel));
    }
    ASSERT_EQ(wire.fromA.size(), 3u);
    // Indexing leaves the packets in the queue, which is what lets packet 2 be delivered a second
    // time.
    for (std::size_t index : {2, 0, 1, 2}) wire.b.ReceivePacket(wire.fromA[index]);

    std::vector<std::string> delivered;
    for (const Bytes& message : wire.atB) delivered.emplace_back(message.begin(), message.end());
    EXPECT_EQ(delivered, GetParam().Expected);
    // The count is the same on each channel, because a repeat is recognised by its packet sequence
    // and not by channel rules.
    EXPECT_EQ(wire.b.Counters().PacketsDuplicate, 1u);
}

// Packet 2 comes first. Reliable holds m2, releases m0 at once, then m1 and m2 together;
// Unreliable passes messages on as they come; UnreliableOrdered delivers m2 and drops the older m0
// and m1. The names become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Channels, ArrivalOrderTest,
    ::testing::Values(ArrivalCase{"Reliable", QoSChannel::Reliable, {"m0", "m1", "m2"}},
                      ArrivalCase{"Unreliable", QoSChannel::Unreliable, {"m2", "m0", "m1"}},
                      ArrivalCase{"UnreliableOrdered", QoSChannel::UnreliableOrdered, {"m2"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReliableEndpointTest, PacketsOlderThanTheReceiveWindowAreStale) {
    ManualWire wire;
    for (std::uint32_t i = 0; i < 300; ++i)
        ASSERT_TRUE(wire.a.SendMessage(IndexedMessage(i, 8), QoSChannel::Unreliable));
    // Copied before the flush empties the queue. When it is replayed the receiver is 299 sequences
    // further on, past its window, so it is counted as stale and not as a duplicate.
    const Bytes first = wire.fromA.front();
    wire.Flush();
    wire.atB.clear();
    wire.b.ReceivePacket(first);
    EXPECT_TRUE(wire.atB.empty());
    EXPECT_EQ(wire.b.Counters().PacketsStale, 1u);
}

TEST(ReliableEndpointTest, AReliableMessageHeldAheadOfAGapWaitsAndTheByteCapDefersTheRest) {
    ReliableConfig config;
    config.MaxHeldReliableBytes = 10;
    ManualWire wire(config);
    for (std::uint32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(wire.a.SendMessage(IndexedMessage(i, 8), QoSChannel::Reliable));
    wire.fromA.pop_front();  // message 0 is lost
    wire.Flush();            // 1 is held (8 bytes); 2 would pass the cap and stays unacknowledged
    EXPECT_TRUE(wire.atB.empty());
    // Message 2 would bring the held bytes to 8 + 8 = 16, above the cap of 10. As it is dropped
    // without an acknowledgement, the sender keeps it for resending.
    EXPECT_EQ(wire.b.Counters().MessagesDropped, 1u);

    // Each round lets a resend fall due and delivers it. Message 0 closes the gap and releases the
    // held message 1, which frees the bytes that kept message 2 out.
    for (int i = 0; i < 10; ++i) {
        wire.Update(config.ReliableResendTime);
        wire.Flush();
    }
    ASSERT_EQ(wire.atB.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(wire.atB[i], IndexedMessage(i, 8));
}

TEST(ReliableEndpointTest, AReceiverThatNeverSendsAcknowledgesOnceAfterTheAckTimeout) {
    ManualWire wire;
    ASSERT_TRUE(wire.a.SendMessage(IndexedMessage(1, 8), QoSChannel::Reliable));
    wire.Flush();
    // One simulated second in 10 ms steps. If ack-only packets were themselves acknowledged, the
    // two ends would keep answering each other and the packet counts below would grow.
    for (int i = 0; i < 100; ++i) {
        wire.Update(0.01);
        wire.Flush();
    }
    EXPECT_EQ(wire.atB.size(), 1u);
    EXPECT_EQ(wire.a.Counters().PacketsSent, 1u);  // acked within the resend time: never resent
    EXPECT_EQ(wire.a.Counters().PacketsAcked, 1u);
    EXPECT_EQ(wire.b.Counters().PacketsSent, 1u);  // one ack-only packet, itself never answered
}

TEST(ReliableEndpointTest, ABurstLongerThanTheAckBitsIsAcknowledgedWithoutWaitingForUpdate) {
    // Time never advances here, so the ack timeout cannot be what triggers an acknowledgement; the
    // receiver has to send one from within packet reception before older packets drop out of its
    // ack bits.
    ManualWire wire;
    for (std::uint32_t i = 0; i < 100; ++i) {
        ASSERT_TRUE(wire.a.SendMessage(IndexedMessage(i, 8), QoSChannel::Reliable));
        wire.Flush();
    }
    // Up to four of the latest packets may still be waiting for the next acknowledgement.
    EXPECT_GE(wire.a.Counters().PacketsAcked, 96u);
}

TEST(ReliableEndpointTest, ReliableDeliveryHoldsAcrossTheSequenceAndIdWrap) {
    ManualWire wire;
    // 70000 messages take a 16-bit counter past 65535 and 4464 values into its second round.
    constexpr std::uint32_t Count = 70000;
    for (std::uint32_t i = 0; i < Count; ++i) {
        ASSERT_TRUE(wire.a.SendMessage(IndexedMessage(i, 4), QoSChannel::Reliable)) << i;
        wire.Flush();
        wire.Update(0.0001);
    }
    // Gives the receiver time to acknowledge the last messages, which no later packet would do.
    wire.Update(0.1);
    wire.Flush();
    ASSERT_EQ(wire.atB.size(), Count);
    for (std::uint32_t i = 0; i < Count; ++i) ASSERT_EQ(IndexOf(wire.atB[i]), i);
    // The wire loses nothing, so a resend would mean that an acknowledgement was matched wrongly,
    // for instance around the wrap.
    EXPECT_EQ(wire.a.Counters().MessagesResent, 0u);
}

TEST(ReliableEndpointTest, RoundTripTimeFollowsTheLinkLatency) {
    SimulatedLink link;
    link.SetConditions(100, 0, 0, 0);
    // Both ends send at every step, so an acknowledgement rides on the next packet and the
    // measured time is not lengthened by the ack timeout.
    for (std::uint32_t i = 0; i < 2000; ++i) {
        link.a.SendMessage(IndexedMessage(i, 8), QoSChannel::Unreliable);
        link.b.SendMessage(IndexedMessage(i, 8), QoSChannel::Unreliable);
        link.Step(0.001);
    }
    // 100 ms each way, plus up to a step of 1 ms at each end.
    EXPECT_NEAR(link.a.RoundTripTime(), 201.0f, 3.0f);
    EXPECT_NEAR(link.b.RoundTripTime(), 201.0f, 3.0f);
}

// Loss is the percentage set on the link; Low and High bound the percentage the endpoint may
// report.
struct LossCase {
    int Loss;
    float Low;
    float High;
};

void PrintTo(const LossCase& c, std::ostream* os) {
    *os << c.Loss << " % loss";
}

class PacketLossFigureTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(PacketLossFigureTest, MeasuresTheShareOfUnacknowledgedPackets) {
    SimulatedLink link;
    // Only the direction towards b loses packets. Acknowledgements come back intact, so the figure
    // at a reflects the loss of its own packets alone.
    link.toB.SetPacketLoss(GetParam().Loss);
    link.toB.SetBaseLatency(30);
    link.toA.SetBaseLatency(30);
    for (std::uint32_t i = 0; i < 1000; ++i) {
        link.a.SendMessage(IndexedMessage(i, 8), QoSChannel::Unreliable);
        link.b.SendMessage(IndexedMessage(i, 8), QoSChannel::Unreliable);
        link.Step(0.01);
    }
    EXPECT_GE(link.a.PacketLoss(), GetParam().Low);
    EXPECT_LE(link.a.PacketLoss(), GetParam().High);
}

// The band around 30 % allows for random variation over a limited window of packets.
INSTANTIATE_TEST_SUITE_P(Loss, PacketLossFigureTest,
                         ::testing::Values(LossCase{0, 0.0f, 0.5f}, LossCase{30, 20.0f, 40.0f},
                                           LossCase{100, 99.0f, 100.0f}));

// The loss figure of a recorded run: bursts of sends against frames without any, acks that return while their
// packets are in the measured half of the window (a round trip longer than a half window of sends), the
// sequence wrapping past 65535 and a reset. The figures are those the endpoint gave when it rescanned its
// window on every update: both ends' at every 1500th frame, and the sum of both over every frame.
TEST(ReliableEndpointTest, LossFigureOfARecordedRunIsUnchanged) {
    // The run is compared bit for bit, so the link settings, the seed, the step length and the
    // order of calls are all part of the recorded figures; changing one means recording them
    // again.
    SimulatedLink link;
    link.SetConditions(150, 60, 25, 5);
    // The standard fixes the output of mt19937 for a seed. The plain remainders below keep that,
    // while the standard distributions may differ between libraries.
    std::mt19937 random(7);
    std::vector<float> figures;
    double sum = 0;
    std::uint32_t index = 0;
    for (int frame = 1; frame <= 32000; ++frame) {
        if (frame == 28000) {
            // An average of 2.5 sends per frame gives about 70000 packets by frame 28000, enough
            // to pass 65536 before the reset.
            ASSERT_GT(link.a.Counters().PacketsSent, 65536u);  // the sequence wrapped
            // The links are emptied before the endpoints restart; a packet from before the reset
            // could otherwise arrive and be taken for one of the new sequences.
            link.toB.ClearMessageQueue();
            link.toA.ClearMessageQueue();
            link.a.Reset();
            link.b.Reset();
        }
        const int sends = int(random() % 6);  // 0..5 this frame
        for (int i = 0; i < sends; ++i)
            link.a.SendMessage(IndexedMessage(index++, 8), QoSChannel::Unreliable);
        // Drawn once per frame after the draw for a; another draw, or the two swapped, would shift
        // the rest of the run.
        if (random() % 2 == 0) link.b.SendMessage(IndexedMessage(index++, 8), QoSChannel::Unreliable);
        link.Step(0.004);
        // Catches a deviation in frames that the samples skip.
        sum += double(link.a.PacketLoss()) + double(link.b.PacketLoss());
        // 32000 frames give 21 samples of two figures, a before b: the 42 values below.
        if (frame % 1500 == 0) {
            figures.push_back(link.a.PacketLoss());
            figures.push_back(link.b.PacketLoss());
        }
    }
    const std::vector<float> recorded{
        70.0653992f, 24.2489147f, 62.7655678f, 30.9267178f, 65.1616669f, 31.4559422f, 66.3487167f,
        27.2999496f, 71.1291656f, 26.8468895f, 77.6389923f, 35.3452568f, 77.3763809f, 28.2507839f,
        71.2359924f, 26.3110371f, 59.3762856f, 20.4210987f, 71.3824997f, 22.6380291f, 68.0755539f,
        22.946352f,  60.2091827f, 18.6959381f, 68.5094299f, 21.4932156f, 66.1117172f, 25.5654106f,
        76.4774857f, 22.5710449f, 64.8562012f, 20.9250755f, 80.1949692f, 25.399332f,  67.9878616f,
        26.7016125f, 68.5506439f, 25.1369972f, 73.4559479f, 28.8673935f, 87.1151505f, 26.7651958f};
    EXPECT_EQ(figures, recorded);
    // Exact equality holds only while the additions are made in the same order and in double.
    EXPECT_EQ(sum, 3067679.9583268166);
}

TEST(ReliableEndpointTest, ResetForgetsQueuedMessagesAndRestartsTheSequences) {
    ManualWire wire;
    ASSERT_TRUE(wire.a.SendMessage(IndexedMessage(1, 8), QoSChannel::Reliable));
    // Moves the sequences 300 packets on, so that a receiver that kept its window would treat the
    // restarted sequence as stale.
    for (int i = 0; i < 300; ++i) wire.a.SendMessage(IndexedMessage(2, 8), QoSChannel::Unreliable);
    wire.Flush();
    wire.a.Reset();
    // Both ends must be reset together, since each tracks the sequences and message ids of the
    // other.
    wire.b.Reset();
    wire.atB.clear();
    EXPECT_EQ(wire.a.Counters().PacketsSent, 0u);

    // Long enough for a resend to fall due if the reliable message were still queued.
    wire.Update(1.0);
    EXPECT_TRUE(wire.fromA.empty());  // the reliable message is gone, not resent
    ASSERT_TRUE(wire.a.SendMessage(IndexedMessage(3, 8), QoSChannel::Reliable));
    wire.Flush();
    ASSERT_EQ(wire.atB.size(), 1u);
    EXPECT_EQ(IndexOf(wire.atB[0]), 3u);
}

TEST(ReliableEndpointTest, ConfigurationsThatCannotFitTheirPacketsAreRejected) {
    // Validation happens in the constructor, so building an endpoint with empty callbacks is
    // enough to provoke it.
    const auto make = [](ReliableConfig config) {
        ReliableEndpoint endpoint(
            config, 0, [](auto) {}, [](auto) {});
    };
    ReliableConfig tooSmallPacket;
    tooSmallPacket.MaxPacketSize = 1000;
    ReliableConfig tooManyFragments;
    // A fragment header stores the count minus one in a single byte, so 256 is the most it can
    // express.
    tooManyFragments.MaxFragments = 257;
    ReliableConfig hugeWindow;
    // More than half of the 65536 values of a 16-bit id, where older and newer can no longer be
    // told apart across the wrap.
    hugeWindow.MaxQueuedReliableMessages = 40000;
    for (const ReliableConfig& config : {tooSmallPacket, tooManyFragments, hugeWindow}) {
        EXPECT_THROW(make(config), std::invalid_argument);
    }
    // The control case: the defaults pass, so the throws above come from the one changed field in
    // each.
    EXPECT_NO_THROW(make(ReliableConfig{}));
}

// ---- malformed input ----

ReliableConfig SmallConfig() {
    // Small limits keep the handmade packets short: at most four fragments of 64 bytes, 256 bytes
    // joined.
    ReliableConfig config;
    config.MaxPacketSize = 100;
    config.FragmentThreshold = 64;
    config.FragmentSize = 64;
    config.MaxFragments = 4;
    return config;
}

Bytes Fragment(std::uint16_t sequence, std::uint8_t id, std::uint8_t countMinusOne, std::size_t bytes,
               std::uint8_t fill = 0) {
    // Five header bytes: the fragment mark, the sequence with its low byte first, the id and the
    // count minus one. Fragment(9, 1, 1, 8) gives 1, 9, 0, 1, 1 and eight fill bytes, the second
    // of two fragments.
    Bytes packet = {1, std::uint8_t(sequence & 0xFF), std::uint8_t(sequence >> 8), id, countMinusOne};
    packet.resize(packet.size() + bytes, fill);
    return packet;
}

Bytes Concat(Bytes a, const Bytes& b) {
    // The first argument is a copy, so the shared Header stays unchanged.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct MalformedCase {
    const char* Name;
    std::vector<Bytes> Packets;
    // A pointer to member selects which counter the case must raise, so one test body serves
    // packet and fragment errors.
    std::uint64_t ReliableCounters::*Counter;
};

void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.Name;
}

class MalformedInputTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedInputTest, IsCountedAndDroppedAndTheEndpointKeepsWorking) {
    ManualWire wire(SmallConfig());
    for (const Bytes& packet : GetParam().Packets) wire.b.ReceivePacket(packet);
    EXPECT_TRUE(wire.atB.empty());
    // Exactly one, also for cases of two packets: there the first is accepted as a fragment and
    // the fault shows only with the second.
    EXPECT_EQ(wire.b.Counters().*GetParam().Counter, 1u);
    EXPECT_EQ(wire.b.Counters().PacketsReceived, 0u);

    // 200 bytes plus the header need four fragments of 64, the most this configuration allows, so
    // reassembly is shown to work after the bad input.
    const Bytes large = IndexedMessage(5, 200);
    ASSERT_TRUE(wire.a.SendMessage(large, QoSChannel::Reliable));
    wire.Flush();
    ASSERT_EQ(wire.atB.size(), 1u);
    EXPECT_EQ(wire.atB[0], large);
}

// A packet header: small-ack form, sequence 40, ack 40, all ack bits set.
const Bytes Header = {0x20, 40, 0, 0};

// The numbers follow from SmallConfig. Oversized is 4 + 100 = 104 bytes against a limit of 100; id
// 2 is past a count of two; a count byte of 4 means five fragments where four are allowed; an
// inner fragment must be a full 64 bytes and a last one no longer. In the final case the first
// fragment holds 4 header and 60 payload bytes, and the joined packet names sequence 40 while its
// fragments say 9.
INSTANTIATE_TEST_SUITE_P(
    Packets, MalformedInputTest,
    ::testing::Values(
        MalformedCase{"Empty", {Bytes{}}, &ReliableCounters::PacketsInvalid},
        MalformedCase{"Oversized", {Concat(Header, Bytes(100, 1))}, &ReliableCounters::PacketsInvalid},
        MalformedCase{"TruncatedHeader", {Bytes{0x20, 40}}, &ReliableCounters::PacketsInvalid},
        MalformedCase{"MissingAckBitBytes", {Bytes{0x3E, 40, 0, 0, 0xAA}}, &ReliableCounters::PacketsInvalid},
        MalformedCase{"UnknownPrefixBits", {Bytes{0x60, 40, 0, 0, 1, 9}}, &ReliableCounters::PacketsInvalid},
        MalformedCase{"UnknownChannel", {Concat(Header, {3, 9})}, &ReliableCounters::PacketsInvalid},
        MalformedCase{"ReliableWithoutId", {Concat(Header, {0, 9})}, &ReliableCounters::PacketsInvalid},
        MalformedCase{"ChannelWithoutMessage", {Concat(Header, {1})}, &ReliableCounters::PacketsInvalid},
        MalformedCase{"FragmentHeaderOnly", {Fragment(9, 0, 1, 0)}, &ReliableCounters::FragmentsInvalid},
        MalformedCase{"FragmentIdBeyondCount", {Fragment(9, 2, 1, 64)}, &ReliableCounters::FragmentsInvalid},
        MalformedCase{
            "MoreFragmentsThanAllowed", {Fragment(9, 0, 4, 64)}, &ReliableCounters::FragmentsInvalid},
        MalformedCase{"ShortInnerFragment", {Fragment(9, 0, 1, 10)}, &ReliableCounters::FragmentsInvalid},
        MalformedCase{"OversizedLastFragment", {Fragment(9, 1, 1, 65)}, &ReliableCounters::FragmentsInvalid},
        MalformedCase{"CountChangesWithinASequence",
                      {Fragment(9, 0, 1, 64), Fragment(9, 1, 2, 64)},
                      &ReliableCounters::FragmentsInvalid},
        MalformedCase{"FragmentsJoinIntoGarbage",
                      {Fragment(9, 0, 1, 64, 0xC0), Fragment(9, 1, 1, 8, 0xC0)},
                      &ReliableCounters::PacketsInvalid},
        MalformedCase{"FragmentsJoinIntoAnotherSequence",
                      {Concat(Concat(Fragment(9, 0, 1, 0), Header), Bytes(60, 1)), Fragment(9, 1, 1, 8, 1)},
                      &ReliableCounters::PacketsInvalid}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReliableEndpointTest, RandomAndMutatedPacketsNeverBreakTheEndpoint) {
    ManualWire wire(SmallConfig());
    for (std::uint32_t i = 0; i < 50; ++i) {
        // The results are ignored because the sizes run from 8 to 351 bytes and the longest are
        // refused. The three channels take turns, so the samples cover each of them, whole and
        // fragmented.
        wire.a.SendMessage(IndexedMessage(i, 8 + 7 * i), QoSChannel(i % 3));
    }
    const std::vector<Bytes> valid(wire.fromA.begin(), wire.fromA.end());
    std::mt19937 random(99);
    for (int i = 0; i < 20000; ++i) {
        Bytes packet;
        if (i % 2 == 0) {
            // Lengths from 0 to 109 include the empty packet and some above the limit of 100.
            packet.resize(random() % 110);
            for (auto& byte : packet) byte = std::uint8_t(random());
        } else {
            packet = valid[random() % valid.size()];
            // One to three single-bit flips leave most of a valid packet in place, so it gets
            // further into parsing than random bytes would.
            for (int flips = 1 + int(random() % 3); flips > 0 && !packet.empty(); --flips) {
                packet[random() % packet.size()] ^= std::uint8_t(1u << (random() % 8));
            }
        }
        wire.b.ReceivePacket(packet);
        // Lets time pass now and then, so that timed work also runs on the state the bad packets
        // left.
        if (i % 100 == 0) wire.Update(0.01);
    }
    // Only the size is checked, since a flipped payload bit can still leave a well-formed packet
    // whose message is delivered.
    for (const Bytes& message : wire.atB) EXPECT_LE(message.size(), wire.b.MaxMessageSize());
}

}  // namespace
}  // namespace vireo
