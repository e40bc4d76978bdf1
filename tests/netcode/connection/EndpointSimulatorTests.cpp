// The network simulator: settings, loss and duplication draws, due times on a manual UTC clock, the tick,
// re-entrant delivery and the pump thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <thread>
#include <vector>

#include "netcode/connection/EndpointSimulator.h"
#include "netcode/connection/ReliableEndpoint.h"
#include "netcode/io/NetcodeError.h"
#include "support/WaitUntil.h"

namespace vireo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A packet the endpoint rejects as malformed: each delivery shows as one more invalid packet.
const Bytes Marker = {0xC0};

// Joins a simulator to one receiving endpoint under a clock that moves only when a test changes
// it. Due times are therefore exact, and no test built on this fixture has to sleep for a delay to
// pass.
class EndpointSimulatorTest : public ::testing::Test {
protected:
    // Counts Marker deliveries only. Well-formed packets from a sender reach onMessage instead, so
    // a test can tell the two kinds apart.
    std::uint64_t Delivered() const { return target.Counters().PacketsInvalid; }
    void Enqueue(int copies = 1) {
        for (int i = 0; i < copies; ++i) sim.EnqueueMessage(target, Marker, 1);
    }

    // In seconds, while the simulator's settings are in milliseconds: a latency of 10 is reached
    // at 1000.010.
    double now = 1000.0;
    std::function<void(std::span<const std::uint8_t>)> onMessage = [](auto) {};
    // The endpoint calls onMessage through the fixture, so a test can assign a new handler after
    // construction. Being declared before sim, the endpoint is destroyed after it, and pending
    // copies never outlast their target.
    ReliableEndpoint target{ReliableConfig{}, 0, [](auto) {}, [this](auto m) { onMessage(m); }};
    // The fixed seed makes the random draws, and so the counts below, the same on each run.
    EndpointSimulator sim{7, [this] { return now; }};
};

// Holds a setter and getter as member pointers, so one test body covers all four settings.
struct SettingCase {
    const char* Name;
    void (EndpointSimulator::*Set)(int);
    int (EndpointSimulator::*Get)() const;
    int Highest;  // the largest accepted value checked
    std::vector<int> Rejected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.Name;
}

class SimulatorSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SimulatorSettingTest, OutOfRangeValuesFailNamingValueAndKeepTheOldOne) {
    EndpointSimulator sim;
    const SettingCase& c = GetParam();
    (sim.*c.Set)(c.Highest);
    // The highest value was set just before, so the getter has to return it after each refusal. A
    // setter that stored first and checked afterwards would fail here.
    for (int bad : c.Rejected) {
        try {
            (sim.*c.Set)(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const NetcodeError& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::ArgumentOutOfRange);
            EXPECT_STREQ(e.what(), "value");
        }
        EXPECT_EQ((sim.*c.Get)(), c.Highest);
    }
}

// The two delays are checked only for refusing negatives, so 5000 is an accepted sample and not a
// proven ceiling. The percentages are checked on both sides of 0 to 100.
INSTANTIATE_TEST_SUITE_P(
    Settings, SimulatorSettingTest,
    ::testing::Values(
        SettingCase{
            "BaseLatency", &EndpointSimulator::SetBaseLatency, &EndpointSimulator::BaseLatency, 5000, {-1}},
        SettingCase{
            "PingJitter", &EndpointSimulator::SetPingJitter, &EndpointSimulator::PingJitter, 5000, {-1}},
        SettingCase{
            "PacketLoss", &EndpointSimulator::SetPacketLoss, &EndpointSimulator::PacketLoss, 100, {-1, 101}},
        SettingCase{"PacketDuplication",
                    &EndpointSimulator::SetPacketDuplication,
                    &EndpointSimulator::PacketDuplication,
                    100,
                    {-1, 101}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The exception text names the argument at fault: size 4 exceeds the three payload bytes and
// blames the payload, while 0 and -3 are wrong whatever the payload is.
TEST_F(EndpointSimulatorTest, EnqueueRejectsSizesBeyondThePayloadAndBelowOne) {
    const Bytes payload = {1, 2, 3};
    const std::vector<std::pair<int, const char*>> cases = {{4, "payload"}, {0, "size"}, {-3, "size"}};
    for (const auto& [size, name] : cases) {
        try {
            sim.EnqueueMessage(target, payload, size);
            ADD_FAILURE() << size << " was accepted";
        } catch (const NetcodeError& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::ArgumentOutOfRange);
            EXPECT_STREQ(e.what(), name);
        }
    }
    // A refused call must leave nothing queued.
    EXPECT_EQ(sim.PendingCount(), 0u);
}

struct DrawCase {
    int Loss;
    int Duplication;
    std::uint64_t Expected;  // deliveries of 1000 packets
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.Loss << " % loss, " << c.Duplication << " % duplication";
}

// EndpointSimulatorTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SimulatorDrawTest : public EndpointSimulatorTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SimulatorDrawTest, LossAndDuplicationAtTheirLimits) {
    sim.SetPacketLoss(GetParam().Loss);
    sim.SetPacketDuplication(GetParam().Duplication);
    // With no latency set, all copies are due at once and a single pump settles the count.
    Enqueue(1000);
    sim.PumpMessageQueue();
    EXPECT_EQ(Delivered(), GetParam().Expected);
    EXPECT_EQ(sim.PendingCount(), 0u);
}

// The last case shows that loss wins: at 100 % for both, no duplicate survives its lost original.
INSTANTIATE_TEST_SUITE_P(Limits, SimulatorDrawTest,
                         ::testing::Values(DrawCase{0, 0, 1000}, DrawCase{100, 0, 0}, DrawCase{0, 100, 2000},
                                           DrawCase{100, 100, 0}));

// For independent draws the standard deviation of the total is about 80, so the margin of 400 is
// roughly five of them. It leaves room for another seed or generator but still catches a wrong
// percentage.
TEST_F(EndpointSimulatorTest, PartialLossAndDuplicationDrawNearTheirPercentages) {
    sim.SetPacketLoss(30);
    sim.SetPacketDuplication(50);
    Enqueue(10000);
    sim.PumpMessageQueue();
    // 7000 survivors, half of them twice: about 10500.
    EXPECT_NEAR(double(Delivered()), 10500.0, 400.0);
}

TEST_F(EndpointSimulatorTest, ReseedingRepeatsTheDrawsOfTheSameSeed) {
    sim.SetPacketLoss(50);
    sim.SetPacketDuplication(10);
    const auto deliveredAfterSeed = [this](std::uint64_t seed) {
        sim.Seed(seed);
        // The endpoint's counter keeps growing over the test, so each run is measured as a
        // difference.
        const std::uint64_t before = Delivered();
        Enqueue(200);
        sim.PumpMessageQueue();
        return Delivered() - before;
    };
    const std::uint64_t first = deliveredAfterSeed(11);
    EXPECT_EQ(deliveredAfterSeed(11), first);
    // Another seed draws another sequence; over 200 copies the counts differ for these two seeds.
    EXPECT_NE(deliveredAfterSeed(12), first);
}

// A jitter of 1 draws -1 or 0 and never +1. On a latency of 1 ms the copies are due after 0 or 1
// ms, and the three pumps separate the two groups.
TEST_F(EndpointSimulatorTest, JitterOfOneDelaysByMinusOneOrZeroMilliseconds) {
    sim.SetBaseLatency(1);
    sim.SetPingJitter(1);
    Enqueue(200);
    sim.PumpMessageQueue();  // j = -1: due at once
    const std::uint64_t early = Delivered();
    EXPECT_GT(early, 0u);
    EXPECT_LT(early, 200u);
    now += 0.0009;
    sim.PumpMessageQueue();
    EXPECT_EQ(Delivered(), early);
    // Set outright instead of adding 0.0001, because 1000.0009 + 0.0001 need not round to the same
    // double as 1000.0 + 0.001, and a clock slightly short of the due time would deliver nothing.
    now = 1000.0 + 0.001;  // j = 0; nothing waits for +1
    sim.PumpMessageQueue();
    EXPECT_EQ(Delivered(), 200u);
}

// The base latency is 0 here, so a draw of -1 puts the due time in the past, which has to count as
// due.
TEST_F(EndpointSimulatorTest, JitterBeyondTheLatencyMakesCopiesDueAtOnce) {
    sim.SetPingJitter(1);  // delays of -1 or 0 ms
    Enqueue(50);
    sim.PumpMessageQueue();
    EXPECT_EQ(Delivered(), 50u);
}

// The copy is due at 10 ms. The pump at 5 ms leaves it in the list, and the one at 12 ms delivers
// it.
TEST_F(EndpointSimulatorTest, ACopyDueBetweenPumpsWaitsInTheListForTheLaterPump) {
    sim.SetBaseLatency(10);
    Enqueue();
    now += 0.005;
    sim.PumpMessageQueue();
    EXPECT_EQ(Delivered(), 0u);
    EXPECT_EQ(sim.PendingCount(), 1u);
    now += 0.007;
    sim.PumpMessageQueue();
    EXPECT_EQ(Delivered(), 1u);
    EXPECT_EQ(sim.PendingCount(), 0u);
}

TEST_F(EndpointSimulatorTest, JitterReordersCopies) {
    // Latency and jitter of 50 spread the delays from 0 up to at most 100 ms.
    sim.SetBaseLatency(50);
    sim.SetPingJitter(50);
    std::vector<std::uint8_t> order;
    onMessage = [&](std::span<const std::uint8_t> m) { order.push_back(m[0]); };
    ReliableEndpoint sender(
        ReliableConfig{}, 0,
        [&](std::span<const std::uint8_t> p) { sim.EnqueueMessage(target, p, int(p.size())); }, [](auto) {});
    // Each message carries its own index, so the received order can be compared with the sent one.
    for (std::uint8_t i = 0; i < 50; ++i) sender.SendMessage(Bytes{i}, QoSChannel::Unreliable);
    // One pump walks in list order; copies overtake each other across pumps.
    for (int ms = 0; ms <= 100; ++ms) {
        now += 0.001;
        sim.PumpMessageQueue();
    }
    ASSERT_EQ(order.size(), 50u);
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));
}

// The listener's copy has no latency, so it is due in the very pump that ran the tick. If the tick
// ran after the delivery walk, the copy would wait for the next pump and the count would be 0.
TEST_F(EndpointSimulatorTest, TheTickRunsFirstAndWhatItEnqueuesIsDeliveredByTheSamePump) {
    std::vector<std::string> events;
    const auto id = sim.AddTickListener([&] {
        events.push_back("tick");
        Enqueue();
    });
    sim.PumpMessageQueue();
    EXPECT_EQ(events, std::vector<std::string>{"tick"});
    EXPECT_EQ(Delivered(), 1u);
    sim.RemoveTickListener(id);
    sim.PumpMessageQueue();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(EndpointSimulatorTest, ClearDiscardsPendingCopies) {
    sim.SetBaseLatency(10);
    Enqueue(5);
    sim.ClearMessageQueue();
    // A whole second is far past the 10 ms latency, so a count of zero means the copies were
    // discarded and are not merely waiting.
    now += 1;
    sim.PumpMessageQueue();
    EXPECT_EQ(Delivered(), 0u);
    EXPECT_EQ(sim.PendingCount(), 0u);
}

// Three calls for three messages rule out both mistakes: a retry of the failed copy would give
// four, and a walk ended by the exception would give one.
TEST_F(EndpointSimulatorTest, AFailingReceiveConsumesItsCopyAndTheRestAreDelivered) {
    ReliableEndpoint sender(
        ReliableConfig{}, 0,
        [&](std::span<const std::uint8_t> p) { sim.EnqueueMessage(target, p, int(p.size())); }, [](auto) {});
    int calls = 0;
    onMessage = [&](auto) {
        if (++calls == 1) throw std::runtime_error("handler failed");
    };
    for (std::uint8_t i = 0; i < 3; ++i) sender.SendMessage(Bytes{i}, QoSChannel::Unreliable);
    EXPECT_NO_THROW(sim.PumpMessageQueue());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(sim.PendingCount(), 0u);
}

TEST_F(EndpointSimulatorTest, AnEndpointMayEnqueueAndPumpFromInsideADelivery) {
    ReliableEndpoint sender(
        ReliableConfig{}, 0,
        [&](std::span<const std::uint8_t> p) { sim.EnqueueMessage(target, p, int(p.size())); }, [](auto) {});
    int messages = 0;
    onMessage = [&](auto) {
        // Only the first message enqueues and pumps again, otherwise the nesting would continue
        // with each delivery.
        if (++messages == 1) {
            Enqueue(2);              // same thread, list lock held: re-entered
            sim.PumpMessageQueue();  // nested pump delivers the new copies
        }
    };
    sender.SendMessage(Bytes{1}, QoSChannel::Unreliable);
    sender.SendMessage(Bytes{2}, QoSChannel::Unreliable);
    sim.PumpMessageQueue();
    // The two sent messages and the two markers each arrive exactly once, whether the outer or the
    // nested pump reaches them.
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(Delivered(), 2u);
    EXPECT_EQ(sim.PendingCount(), 0u);
}

// With a latency of one second and no pump nothing leaves the list, so exactly the ten copies
// beyond the limit are dropped and counted.
TEST_F(EndpointSimulatorTest, PendingCopiesAreCapped) {
    sim.SetBaseLatency(1000);
    Enqueue(int(EndpointSimulator::MaxPendingMessages) + 10);
    EXPECT_EQ(sim.PendingCount(), EndpointSimulator::MaxPendingMessages);
    EXPECT_EQ(sim.OverflowDrops(), 10u);
}

// A thread enqueues while this one pumps, often finding the list empty: every copy is delivered once, in
// order, and what was enqueued before a pump is delivered by it.
TEST_F(EndpointSimulatorTest, CopiesEnqueuedDuringPumpsArriveOnceInOrder) {
    // Stays below 65536, so each index fits the two message bytes, low byte first: 4999 = 0x1387
    // travels as 0x87, 0x13.
    constexpr std::uint16_t Count = 5000;
    std::vector<std::uint16_t> order;
    onMessage = [&](std::span<const std::uint8_t> m) {
        // A failed ASSERT inside a lambda returns from the lambda only; the size check after the
        // loop then notices the missing entry.
        ASSERT_EQ(m.size(), 2u);
        order.push_back(std::uint16_t(m[0] | (m[1] << 8)));
    };
    std::atomic<bool> finished{false};
    std::thread producer([&] {
        ReliableEndpoint sender(
            ReliableConfig{}, 0,
            [&](std::span<const std::uint8_t> p) { sim.EnqueueMessage(target, p, int(p.size())); },
            [](auto) {});
        // The producer yields at 64 pending copies. That keeps the list short enough to run empty
        // often and avoids overflow drops, which would look like lost copies.
        for (std::uint16_t i = 0; i < Count; ++i) {
            while (sim.PendingCount() >= 64) std::this_thread::yield();
            sender.SendMessage(Bytes{std::uint8_t(i & 0xFF), std::uint8_t(i >> 8)}, QoSChannel::Unreliable);
        }
        finished.store(true, std::memory_order_release);
    });
    while (!finished.load(std::memory_order_acquire)) sim.PumpMessageQueue();
    producer.join();
    // Copies enqueued after the loop's last pump are still in the list, so one more pump is needed
    // once the producer has ended.
    sim.PumpMessageQueue();
    ASSERT_EQ(order.size(), Count);
    for (std::uint16_t i = 0; i < Count; ++i) ASSERT_EQ(order[i], i);
    EXPECT_EQ(sim.PendingCount(), 0u);
    EXPECT_EQ(sim.OverflowDrops(), 0u);
}

// ---- the pump thread ----

class PumpThreadTest : public ::testing::Test {
protected:
    // Installs a tick that records how many threads are inside it at the same moment. Two pump
    // loops running together would raise maxInTick to 2.
    void SetUp() override {
        sim.AddTickListener([this] {
            const int inside = ++inTick;
            int seen = maxInTick.load();
            // Raises the maximum without a lock. A failed exchange reloads seen, so the loop also
            // ends when another thread has already stored a larger value.
            while (inside > seen && !maxInTick.compare_exchange_weak(seen, inside)) {
            }
            ticks.fetch_add(1);
            // The exchange clears the flag while reading it, so one request leads to one Stop,
            // called here on the pump thread itself.
            if (stopFromTick.exchange(false)) sim.Stop();
            // Lengthens each tick so that a second loop would very likely overlap with it.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            --inTick;
        });
    }
    // The count is a total since the fixture was built, so callers that want further ticks pass
    // ticks.load() plus a number.
    bool WaitForTicks(int count) {
        return skyrend::test::WaitUntil([&] { return ticks.load() >= count; }, std::chrono::seconds(5),
                                        std::chrono::milliseconds(1));
    }

    std::atomic<int> ticks{0};
    std::atomic<int> inTick{0};
    std::atomic<int> maxInTick{0};
    std::atomic<bool> stopFromTick{false};
    // Declared last and so destroyed first, while the counters used by its tick listener still
    // exist.
    EndpointSimulator sim;
};

TEST_F(PumpThreadTest, PumpsUntilStopAndNothingRunsAfterStopReturns) {
    sim.Start();
    EXPECT_TRUE(sim.Running());
    ASSERT_TRUE(WaitForTicks(5));
    sim.Stop();
    EXPECT_FALSE(sim.Running());
    const int after = ticks.load();
    // A tick sleeps for only 200 microseconds, so a loop that was still alive would add many ticks
    // in this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks.load(), after);
}

TEST_F(PumpThreadTest, StopThenStartNeverLeavesTwoLoopsRunning) {
    for (int round = 0; round < 30; ++round) {
        sim.Start();
        sim.Start();  // already running: no second loop
        sim.Stop();
        sim.Start();
        // Two more ticks prove that the loop started after the Stop is really running.
        ASSERT_TRUE(WaitForTicks(ticks.load() + 2));
        sim.Stop();
    }
    // A stop from inside the tick ends the loop after its pass; a Start from outside then waits for it.
    sim.Start();
    ASSERT_TRUE(WaitForTicks(ticks.load() + 1));
    stopFromTick = true;
    ASSERT_TRUE(WaitForTicks(ticks.load() + 1));
    sim.Start();
    ASSERT_TRUE(WaitForTicks(ticks.load() + 3));
    sim.Stop();
    // One overlap anywhere in the test would have left a 2 here, since the maximum is never reset.
    EXPECT_EQ(maxInTick.load(), 1);
}

TEST_F(PumpThreadTest, DeliversDueCopiesWithoutManualPumps) {
    std::atomic<int> received{0};
    // These endpoints are locals and are destroyed before the fixture's sim, so the pump thread
    // has to be stopped before the body ends.
    ReliableEndpoint target(
        ReliableConfig{}, 0, [](auto) {}, [&](auto) { ++received; });
    ReliableEndpoint sender(
        ReliableConfig{}, 0,
        [&](std::span<const std::uint8_t> p) { sim.EnqueueMessage(target, p, int(p.size())); }, [](auto) {});
    sim.SetBaseLatency(5);
    sim.Start();
    // The pump thread delivers into `target`; the endpoint is only touched there from now on.
    sender.SendMessage(Bytes{1}, QoSChannel::Unreliable);
    // The result is not asserted, so a timeout still reaches Stop; the check on received then
    // reports the failure.
    skyrend::test::WaitUntil([&] { return received.load() != 0; }, std::chrono::seconds(5),
                             std::chrono::milliseconds(1));
    sim.Stop();
    EXPECT_EQ(received.load(), 1);
}

}  // namespace
}  // namespace vireo
