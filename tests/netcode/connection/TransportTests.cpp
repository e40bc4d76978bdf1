// The transport: UDP socket contexts on loopback, queues and pools, the lock-free queue, simulated sockets.

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "netcode/connection/BufferPool.h"
#include "netcode/connection/ConnectionErrors.h"
#include "netcode/connection/DatagramQueue.h"
#include "netcode/connection/LockFreeQueue.h"
#include "netcode/connection/NetcodeThread.h"
#include "netcode/connection/NetworkSimulatorSocket.h"
#include "netcode/connection/UdpSocketContext.h"
#include "support/ConnectionTestSupport.h"

namespace vireo::connection {
namespace {

using test::WaitUntil;
using Bytes = std::vector<std::uint8_t>;

// Datagrams arrive on the context's own thread, so this polls until one can be read. It returns
// nullopt when WaitUntil gives up, which callers assert on.
std::optional<Datagram> Receive(ISocketContext& socket) {
    Datagram datagram;
    if (WaitUntil([&] { return socket.Read(datagram); })) {
        return datagram;
    }
    return std::nullopt;
}

// Port 0 lets the system choose a free port, so tests running side by side don't collide;
// BoundPort then tells which it was. Any other value is a range of one port, and Bind throws if it
// is taken.
std::unique_ptr<UdpSocketContext> BoundSocket(AddressFamily family, int port = 0) {
    auto socket = std::make_unique<UdpSocketContext>(family);
    socket->Bind(Endpoint::Loopback(family), port, port);
    return socket;
}

// Each TEST_P of this suite runs once per address family.
class UdpSocketContextTest : public ::testing::TestWithParam<AddressFamily> {};

TEST_P(UdpSocketContextTest, SendsAndReceivesWithTheSender) {
    auto a = BoundSocket(GetParam());
    auto b = BoundSocket(GetParam());
    const Bytes data = {1, 2, 3, 4};
    // The target port is read back from `b`, because the system chose it during Bind.
    a->SendTo(data, Endpoint::Loopback(GetParam(), static_cast<std::uint16_t>(b->BoundPort())));
    const auto datagram = Receive(*b);
    ASSERT_TRUE(datagram);
    EXPECT_EQ(Bytes(datagram->Bytes().begin(), datagram->Bytes().end()), data);
    EXPECT_EQ(datagram->sender.Port(), a->BoundPort());
    EXPECT_TRUE(datagram->sender.AddressEquals(Endpoint::Loopback(GetParam())));
    // The payload is a whole packet-sized array however little arrived; only Bytes() is limited to
    // the 4 bytes received.
    EXPECT_EQ(datagram->payload.Size(), MAX_PACKET_BYTES);
}

TEST_P(UdpSocketContextTest, SleepClosesTheSocketAndWakingRebindsTheSamePort) {
    auto a = BoundSocket(GetParam());
    auto b = BoundSocket(GetParam());
    // The port is noted before the sleep, since the socket is closed while asleep and peers expect
    // to find it at the same place afterwards.
    const int port = b->BoundPort();
    const Endpoint to = Endpoint::Loopback(GetParam(), static_cast<std::uint16_t>(port));
    ASSERT_TRUE(b->SetSleep(true));
    a->SendTo(Bytes{9}, to);
    Datagram datagram;
    EXPECT_FALSE(b->Read(datagram));
    ASSERT_TRUE(b->SetSleep(false));
    EXPECT_EQ(b->BoundPort(), port);
    a->SendTo(Bytes{7}, to);
    // The first datagram after waking is the new one: what was sent while asleep was never queued.
    const auto woken = Receive(*b);
    ASSERT_TRUE(woken);
    EXPECT_EQ(woken->Bytes()[0], 7);
}

TEST_P(UdpSocketContextTest, SendingToAClosedPortDoesNotStopReceiving) {
    auto a = BoundSocket(GetParam());
    auto b = BoundSocket(GetParam());
    int closedPort = 0;
    {
        // Binding and then releasing a socket yields a port that was free a moment ago, so most
        // likely nobody listens on it.
        auto gone = BoundSocket(GetParam());
        closedPort = gone->BoundPort();
    }
    // A datagram to a closed port may be answered by an ICMP error, which some systems report on a
    // later call on the sending socket. The receive loop must get past that.
    for (int i = 0; i < 5; ++i) {
        a->SendTo(Bytes{1}, Endpoint::Loopback(GetParam(), static_cast<std::uint16_t>(closedPort)));
    }
    // The pause gives such errors time to come back before the datagram that must still be
    // received.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    b->SendTo(Bytes{5}, Endpoint::Loopback(GetParam(), static_cast<std::uint16_t>(a->BoundPort())));
    const auto datagram = Receive(*a);
    ASSERT_TRUE(datagram);
    EXPECT_EQ(datagram->Bytes()[0], 5);
    // The error must not have closed the socket either.
    EXPECT_TRUE(a->IsOpen());
}

TEST_P(UdpSocketContextTest, PortRangeSkipsATakenPort) {
    auto first = BoundSocket(GetParam());
    const int taken = first->BoundPort();
    auto probe = std::make_unique<UdpSocketContext>(GetParam());
    // The next port may be taken by someone else; the context then binds a later one of the range.
    probe->Bind(Endpoint::Loopback(GetParam()), taken, std::min(taken + 20, 65535));
    // The range begins at the taken port, so a correct bind lands strictly above it and at most 20
    // higher.
    EXPECT_GT(probe->BoundPort(), taken);
    EXPECT_LE(probe->BoundPort(), taken + 20);
}

INSTANTIATE_TEST_SUITE_P(Families, UdpSocketContextTest,
                         ::testing::Values(AddressFamily::IPv4, AddressFamily::IPv6), [](const auto& info) {
                             // The returned text becomes the end of the test's name, where only
                             // letters, digits and underscores are allowed.
                             return info.param == AddressFamily::IPv4 ? "IPv4" : "IPv6";
                         });

// A burst read in batches: every datagram arrives whole and in order, a batch read takes at most what it
// is asked for, and beyond the queue's cap datagrams are dropped and counted, never queued.
TEST(UdpSocketContextBurstTest, ABurstArrivesInOrderUpToTheCapAndTheRestIsCounted) {
    constexpr std::size_t Capacity = 100;
    constexpr std::size_t Sent = 300;
    // The third argument caps the receive queue at 100 datagrams, a third of what is sent.
    UdpSocketContext receiver(AddressFamily::IPv4, nullptr, Capacity);
    receiver.Bind(Endpoint::Loopback(AddressFamily::IPv4), 0, 0);
    auto sender = BoundSocket(AddressFamily::IPv4);
    const Endpoint to =
        Endpoint::Loopback(AddressFamily::IPv4, static_cast<std::uint16_t>(receiver.BoundPort()));
    for (std::size_t i = 0; i < Sent; ++i) {
        // The number takes two bytes, low byte first, because 300 exceeds one byte: 299 is sent as
        // 43 and 1.
        const Bytes data = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7};
        sender->SendTo(data, to);
    }
    // A count of 200 drops means that all 300 datagrams have been handled. Nothing is read before
    // then, so the queue holds exactly the first 100.
    ASSERT_TRUE(WaitUntil([&] { return receiver.DroppedDatagrams() == Sent - Capacity; }));

    std::vector<Datagram> read;
    // ReadBatch appends to the vector: 30 and then the remaining 70 make up the 100 checked below,
    // although the second call asks for 1000.
    EXPECT_EQ(receiver.ReadBatch(read, 30), 30u);
    EXPECT_EQ(receiver.ReadBatch(read, 1000), Capacity - 30);
    ASSERT_EQ(read.size(), Capacity);
    for (std::size_t i = 0; i < read.size(); ++i) {
        const Bytes expected = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7};
        EXPECT_EQ(Bytes(read[i].Bytes().begin(), read[i].Bytes().end()), expected) << "datagram " << i;
        EXPECT_EQ(read[i].payload.Size(), MAX_PACKET_BYTES);
    }
    Datagram none;
    EXPECT_FALSE(receiver.Read(none));

    // Room again: the next datagram is queued.
    sender->SendTo(Bytes{1}, to);
    EXPECT_TRUE(Receive(receiver));
}

// Steady traffic keeps the receive thread reading batch after batch (after each pause it reads without
// polling first): datagrams still arrive once each and in order, a sleep asked for in the middle of it
// takes hold, and after waking the stream comes in again.
TEST(UdpSocketContextBurstTest, SteadyTrafficArrivesInOrderAcrossASleepAndAWake) {
    UdpSocketContext receiver(AddressFamily::IPv4);
    receiver.Bind(Endpoint::Loopback(AddressFamily::IPv4), 0, 0);
    auto sender = BoundSocket(AddressFamily::IPv4);
    const Endpoint to =
        Endpoint::Loopback(AddressFamily::IPv4, static_cast<std::uint16_t>(receiver.BoundPort()));
    std::atomic<bool> stop{false};
    std::thread stream([&] {
        // Sends a rising number until told to stop, with a short pause after every eighth datagram
        // so that the receiver meets both bursts and gaps.
        for (std::uint32_t i = 0; !stop.load(); ++i) {
            const Bytes data = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                                static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 24)};
            sender->SendTo(data, to);
            if (i % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    std::vector<std::uint32_t> seen;
    std::vector<Datagram> read;
    // Empties the receive queue and rebuilds each number from its four bytes, low byte first.
    const auto take = [&] {
        read.clear();
        receiver.ReadBatch(read, 1000);
        for (const Datagram& datagram : read) {
            const auto bytes = datagram.Bytes();
            if (bytes.size() == 4) {
                seen.push_back(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                               std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
            }
        }
    };
    // Outcomes are kept in flags and asserted only after the join. A failing ASSERT here would
    // leave the test with `stream` still running, and destroying a joinable thread terminates the
    // program.
    const bool before = WaitUntil([&] {
        take();
        return seen.size() >= 300;
    });
    const bool slept = before && receiver.SetSleep(true);
    // Collects what was queued before the sleep, so that `beforeWake` counts none of the datagrams
    // received after waking.
    take();
    const std::size_t beforeWake = seen.size();
    const bool woke = slept && receiver.SetSleep(false);
    // Asking for 300 more shows that the stream flows again, not merely that one datagram got
    // through.
    const bool after = woke && WaitUntil([&] {
                           take();
                           return seen.size() >= beforeWake + 300;
                       });
    stop = true;
    stream.join();
    ASSERT_TRUE(before);
    ASSERT_TRUE(slept);
    ASSERT_TRUE(woke);
    EXPECT_TRUE(after) << "no datagram after waking";
    // Strictly rising: none repeated, none before an earlier one (some may be lost to the sleep).
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end(), std::greater_equal<>()) == seen.end())
        << "datagrams repeated or out of order";
}

TEST(UdpSocketContextRangeTest, NoFreePortInTheRangeRaisesTheBindError) {
    // Two neighbouring ports held by this test.
    std::unique_ptr<UdpSocketContext> low;
    std::unique_ptr<UdpSocketContext> high;
    // Each attempt takes a random free port and then tries its neighbour. If the neighbour is
    // taken, `high` stays empty and the next attempt replaces `low`, up to 50 times.
    for (int attempt = 0; attempt < 50 && !high; ++attempt) {
        low = BoundSocket(AddressFamily::IPv4);
        try {
            high = BoundSocket(AddressFamily::IPv4, low->BoundPort() + 1);
        } catch (const SocketError&) {
        }
    }
    ASSERT_TRUE(high);
    const int port = low->BoundPort();
    UdpSocketContext single(AddressFamily::IPv4);
    // With a single port to try, the socket's own error reaches the caller; a wider range ends in
    // an error that names the range.
    EXPECT_THROW(single.Bind(Endpoint::Loopback(AddressFamily::IPv4), port, port), SocketError);
    UdpSocketContext range(AddressFamily::IPv4);
    try {
        range.Bind(Endpoint::Loopback(AddressFamily::IPv4), port, port + 1);
        FAIL() << "bound a taken range";
    } catch (const InvalidConnectionOperationError& error) {
        EXPECT_EQ(std::string(error.what()), "ERROR - Failed to bind to any port in the range " +
                                                 std::to_string(port) + " to " + std::to_string(port + 1) +
                                                 "!");
    }
    // A failed bind must not leave the context looking open.
    EXPECT_FALSE(range.IsOpen());
}

TEST(UdpSocketContextThreadTest, ReceiveThreadHasItsName) {
    auto socket = BoundSocket(AddressFamily::IPv4);
    EXPECT_EQ(socket->ReceiveThreadName(), "UDPSocketContext Receive");
}

TEST(NetcodeThreadTest, OsNameIsCutToFifteenCharactersAndLogicalNameKept) {
    std::string seen;
    NetcodeThread thread("Netcode.IO Client Tick", [&] {
        char name[32] = {};
        // Linux limits a thread name to 16 bytes with its terminating zero, so the system sees 15
        // characters while the object keeps the full text.
        pthread_getname_np(pthread_self(), name, sizeof(name));
        seen = name;
    });
    // `seen` is written on the other thread; joining first makes it safe to read here.
    thread.Join();
    EXPECT_EQ(seen, "Netcode.IO Clie");
    EXPECT_EQ(thread.Name(), "Netcode.IO Client Tick");
}

TEST(DatagramQueueTest, DropsBeyondItsCapacity) {
    DatagramQueue queue(2);
    for (int i = 0; i < 3; ++i) {
        Datagram datagram;
        // In the queue tests `payloadSize` serves only as a label that identifies a datagram; no
        // payload is attached.
        datagram.payloadSize = static_cast<std::size_t>(i);
        EXPECT_EQ(queue.Enqueue(std::move(datagram)), i < 2);
    }
    EXPECT_EQ(queue.DroppedCount(), 1u);
    Datagram out;
    ASSERT_TRUE(queue.Dequeue(out));
    EXPECT_EQ(out.payloadSize, 0u);
    // One datagram is still queued, so the failing Dequeue shows that Clear removed it.
    queue.Clear();
    EXPECT_FALSE(queue.Dequeue(out));
}

// Phases that fill the queue to its cap and drain it, so that its store grows, wraps and refuses: the
// order and counts must be those of an unbounded first-in first-out list that drops at the cap.
TEST(DatagramQueueTest, KeepsArrivalOrderThroughGrowthWrapAndCap) {
    constexpr std::size_t Capacity = 150;
    DatagramQueue queue(Capacity);
    std::deque<std::size_t> model;
    std::uint64_t dropped = 0;
    std::size_t next = 0;
    std::mt19937 random(5);
    // Numbers the datagrams in the order they are offered. Refused ones use up numbers too, so a
    // wrong drop shows up as a wrong number later.
    const auto make = [&next] {
        Datagram datagram;
        datagram.payloadSize = next++;
        return datagram;
    };
    // The reference model: a list that accepts up to the cap and counts the rest. It must be
    // called before `make`, which advances `next`.
    const auto offer = [&](std::size_t id) {
        if (model.size() < Capacity) {
            model.push_back(id);
        } else {
            ++dropped;
        }
    };
    for (int step = 0; step < 4000; ++step) {
        // Phases of 300 steps alternate. While filling, 7 of 10 rolls push; while draining, only 3
        // of 10 do, so the fill level swings between full and empty.
        const bool filling = (step / 300) % 2 == 0;
        const unsigned roll = random() % 10;
        if (roll < (filling ? 7u : 3u)) {
            if (roll % 2 == 0) {
                offer(next);
                queue.Enqueue(make());
            } else {
                // Batches hold 0 to 19 datagrams, so some are empty and some straddle the cap,
                // where only the front part may be accepted.
                std::vector<Datagram> batch(random() % 20);
                for (Datagram& d : batch) {
                    offer(next);
                    d = make();
                }
                queue.EnqueueBatch(batch);
            }
        } else {
            std::vector<Datagram> out;
            const std::size_t max = random() % 25;
            // A batch read gives what was asked for or all there is, whichever is less; a limit of
            // 0 must give none.
            ASSERT_EQ(queue.DequeueBatch(out, max), std::min(max, model.size()));
            for (const Datagram& d : out) {
                ASSERT_EQ(d.payloadSize, model.front()) << "step " << step;
                model.pop_front();
            }
        }
        ASSERT_EQ(queue.Count(), model.size()) << "step " << step;
        ASSERT_EQ(queue.DroppedCount(), dropped) << "step " << step;
    }
    // Confirms that the run really reached the cap, without which the refusals would go untested.
    EXPECT_GT(dropped, 0u);
    for (Datagram out; !model.empty(); model.pop_front()) {
        ASSERT_TRUE(queue.Dequeue(out));
        EXPECT_EQ(out.payloadSize, model.front());
    }
}

// Producers push (retrying when the queue is full) while the reader polls, often finding it empty: every
// datagram arrives exactly once, in each producer's order, and what was pushed before a poll is seen by it.
TEST(DatagramQueueTest, ConcurrentPushesArriveOnceInOrderPerProducer) {
    constexpr std::size_t Producers = 3;
    constexpr std::size_t PerProducer = 20000;
    // A queue of 64 is tiny beside 60000 datagrams, so producers are likely to meet a full queue
    // and retry.
    DatagramQueue queue(64);
    std::atomic<std::size_t> finished{0};
    std::vector<std::thread> producers;
    for (std::size_t p = 0; p < Producers; ++p) {
        producers.emplace_back([&queue, &finished, p] {
            for (std::size_t i = 0; i < PerProducer; ++i) {
                Datagram datagram;
                // The label combines producer and position: 45007 is item 5007 of producer 2.
                datagram.payloadSize = p * PerProducer + i;
                // The same datagram is offered again after a refusal, so a failed Enqueue must
                // leave it unchanged.
                while (!queue.Enqueue(std::move(datagram))) {
                    std::this_thread::yield();
                }
            }
            // The release here pairs with the acquire in the reader's loop: once it sees all three
            // producers finished, their pushes are visible to it.
            finished.fetch_add(1, std::memory_order_release);
        });
    }
    std::vector<std::size_t> next(Producers, 0);
    std::size_t received = 0;
    // Requires each producer's items to arrive as 0, 1, 2 and so on, which catches loss,
    // repetition and reordering. Order between producers is left open.
    const auto take = [&](const Datagram& d) {
        const std::size_t producer = d.payloadSize / PerProducer;
        ASSERT_LT(producer, Producers);
        ASSERT_EQ(d.payloadSize % PerProducer, next[producer]) << "producer " << producer;
        ++next[producer];
        ++received;
    };
    std::vector<Datagram> batch;
    // Single reads alternate with batch reads of up to 7, so both ways of reading run against
    // concurrent pushes.
    for (bool single = true; finished.load(std::memory_order_acquire) < Producers; single = !single) {
        if (single) {
            if (Datagram d; queue.Dequeue(d)) {
                take(d);
            }
        } else {
            batch.clear();
            queue.DequeueBatch(batch, 7);
            std::for_each(batch.begin(), batch.end(), take);
        }
    }
    for (std::thread& t : producers) {
        t.join();
    }
    // Every push is complete: one poll sees all that is left.
    batch.clear();
    // The limit is the total number of datagrams, so it can't cut the last batch short.
    queue.DequeueBatch(batch, Producers * PerProducer);
    std::for_each(batch.begin(), batch.end(), take);
    EXPECT_EQ(received, Producers * PerProducer);
    EXPECT_EQ(next, std::vector<std::size_t>(Producers, PerProducer));
    EXPECT_EQ(queue.Count(), 0u);
    Datagram none;
    EXPECT_FALSE(queue.Dequeue(none));
}

TEST(DatagramQueueTest, WhatAFullQueueRefusesKeepsItsArrays) {
    DatagramQueue queue(1);
    std::vector<Datagram> batch(3);
    for (Datagram& d : batch) {
        d.payload = BufferPool::Shared().GetBuffer(MAX_PACKET_BYTES);
    }
    // One place is free, so the first datagram moves into the queue and gives up its array. The
    // two refused ones still own theirs and count as dropped.
    EXPECT_EQ(queue.EnqueueBatch(batch), 1u);
    EXPECT_FALSE(batch[0].payload);
    EXPECT_TRUE(batch[1].payload);
    EXPECT_TRUE(batch[2].payload);
    EXPECT_EQ(queue.DroppedCount(), 2u);
}

TEST(BufferPoolTest, ArraysComeBackZeroedAndAreReused) {
    BufferPool& pool = BufferPool::Shared();
    // The pool is shared by the whole process and keeps free arrays by length, so a length of its
    // own keeps the counts and addresses below exact.
    constexpr std::size_t Length = 333;  // a length no other code uses
    const std::uint8_t* address = nullptr;
    {
        PooledArray array = pool.GetBuffer(Length);
        ASSERT_EQ(array.Size(), Length);
        array.Data()[10] = 0xAA;
        // The raw address is kept to recognise the array after the scope's end has returned it to
        // the pool.
        address = array.Data();
    }
    EXPECT_EQ(pool.FreeCount(Length), 1u);
    PooledArray again = pool.GetBuffer(Length);
    EXPECT_EQ(again.Data(), address);
    // The byte written by the former user must be gone.
    EXPECT_EQ(again.Data()[10], 0);
    EXPECT_EQ(pool.FreeCount(Length), 0u);
    // A move hands over the same array without copying its bytes.
    PooledArray moved = std::move(again);
    EXPECT_TRUE(moved);
    EXPECT_EQ(moved.Data(), address);
}

TEST(BufferPoolTest, ReturningABatchZeroesWhatWasWrittenAndEmptiesEveryArray) {
    BufferPool& pool = BufferPool::Shared();
    constexpr std::size_t Length = 337;
    // Slot 1 gets no array, so returning the batch must also cope with an empty one.
    std::vector<Datagram> batch(3);
    batch[0].payload = pool.GetBuffer(Length);
    batch[0].payload.TrackWrites();  // only the reported prefix is zeroed
    batch[0].payload.Data()[4] = 0xAA;
    // A report of 5 bytes covers indexes 0 to 4 and so just includes the byte set above.
    batch[0].payload.Wrote(5);
    batch[2].payload = pool.GetBuffer(Length);  // untracked: zeroed whole
    batch[2].payload.Data()[Length - 1] = 0xBB;
    // Counted while both arrays are out, so their return must raise it by exactly 2.
    const std::size_t freeBefore = pool.FreeCount(Length);

    // The lambda tells the pool where each element keeps its array.
    BufferPool::ReturnAll(batch, [](Datagram& d) -> PooledArray& { return d.payload; });
    for (const Datagram& d : batch) {
        EXPECT_FALSE(d.payload);
    }
    ASSERT_EQ(pool.FreeCount(Length), freeBefore + 2);
    for (int i = 0; i < 2; ++i) {
        PooledArray again = pool.GetBuffer(Length);
        EXPECT_EQ(again.Data()[4], 0);
        EXPECT_EQ(again.Data()[Length - 1], 0);
    }
}

TEST(BufferPoolTest, FillingSlotsReusesFreeArraysAndLeavesFilledSlotsAlone) {
    BufferPool& pool = BufferPool::Shared();
    constexpr std::size_t Length = 335;
    // One array stays in use while a second is returned, which leaves exactly one free for the
    // fill below.
    PooledArray held = pool.GetBuffer(Length);
    const std::uint8_t* heldAddress = held.Data();
    const std::uint8_t* freed = nullptr;
    {
        PooledArray array = pool.GetBuffer(Length);
        freed = array.Data();
    }
    PooledArray empty;
    PooledArray fresh;
    // The three slots cover each situation: already filled, filled from the free array, and filled
    // when none is left.
    PooledArray* slots[] = {&held, &empty, &fresh};
    pool.FillBuffers(Length, slots);
    // A filled slot must keep its array, since replacing it would lose data its owner still uses.
    EXPECT_EQ(held.Data(), heldAddress);
    EXPECT_EQ(empty.Data(), freed);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh.Size(), Length);
    EXPECT_EQ(pool.FreeCount(Length), 0u);
}

// The receive path reports what the kernel wrote; whatever a tracked array's writer reported is zero
// again when the array next leaves the pool, and an array nobody tracks is zeroed whole.
TEST(BufferPoolTest, TrackedArraysComeBackZeroedAsFarAsTheyWereWritten) {
    BufferPool& pool = BufferPool::Shared();
    constexpr std::size_t Length = 336;
    // `written` is how many bytes are dirtied and reported first; `reported` is a second report
    // made afterwards.
    struct Case {
        const char* name;
        bool tracked;
        std::size_t reported;
        std::size_t written;
    };
    // In the third case reports of 100 and then 60 must still clear 100 bytes. In the last, a
    // report of 5000 must not make the pool clear beyond the array's 336 bytes.
    const Case cases[] = {
        {"untracked writes anywhere", false, 0, Length},
        {"tracked prefix", true, 100, 100},
        {"a shorter later report keeps the longer", true, 60, 100},
        {"a report past the end clamps to the array", true, 5000, Length},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            PooledArray array = pool.GetBuffer(Length);
            if (c.tracked) {
                array.TrackWrites();
            }
            std::fill_n(array.Data(), c.written, std::uint8_t{0xAB});
            if (c.tracked) {
                array.Wrote(c.written);
                array.Wrote(c.reported);
            }
            // The array goes back to the pool from `moved`, so the clearing works only if the
            // tracking moved along with the array.
            PooledArray moved = std::move(array);  // the report travels with the array
        }
        const PooledArray again = pool.GetBuffer(Length);
        // Counts the zero bytes over the whole length, so one leftover 0xAB anywhere fails the
        // case.
        EXPECT_EQ(std::count(again.Data(), again.Data() + Length, std::uint8_t{0}),
                  static_cast<std::ptrdiff_t>(Length));
    }
}

TEST(BufferPoolTest, KeepsAtMostItsCapOfFreeArrays) {
    BufferPool& pool = BufferPool::Shared();
    constexpr std::size_t Length = 334;
    {
        std::vector<PooledArray> arrays;
        // All arrays are held at once, so none can be reused and ten more than the cap exist when
        // the vector returns them together.
        for (std::size_t i = 0; i < BufferPool::MaxFreePerLength + 10; ++i) {
            arrays.push_back(pool.GetBuffer(Length));
        }
    }
    EXPECT_EQ(pool.FreeCount(Length), BufferPool::MaxFreePerLength);
}

TEST(LockFreeQueueTest, BoundedFifo) {
    LockFreeQueue<int> queue(3);
    // The requested capacity of 3 becomes 4, so the fifth value, not the fourth, is the first to
    // be refused.
    EXPECT_EQ(queue.Capacity(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(queue.TryEnqueue(int{i}));
    }
    EXPECT_FALSE(queue.TryEnqueue(99));
    int out = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(queue.TryDequeue(out));
        EXPECT_EQ(out, i);
    }
    // After the four values are out, an empty queue reports failure instead of waiting.
    EXPECT_FALSE(queue.TryDequeue(out));
}

TEST(LockFreeQueueTest, ManyProducersAndConsumersLoseAndDuplicateNothing) {
    LockFreeQueue<int> queue(64);
    constexpr int Producers = 4;
    constexpr int PerProducer = 20000;
    std::atomic<int> consumed{0};
    std::atomic<long long> sum{0};
    std::vector<std::thread> threads;
    threads.reserve(8);
    for (int p = 0; p < Producers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 1; i <= PerProducer; ++i) {
                // Producers use separate ranges, 1 to 20000, 20001 to 40000 and so on, so each
                // number from 1 to 80000 is pushed once.
                const int value = p * PerProducer + i;
                while (!queue.TryEnqueue(int{value})) {
                    std::this_thread::yield();
                }
            }
        });
    }
    for (int c = 0; c < 4; ++c) {
        threads.emplace_back([&] {
            int value = 0;
            // Consumers stop on the shared count, not on an empty queue, which may only mean that
            // the producers are behind.
            while (consumed.load() < Producers * PerProducer) {
                if (queue.TryDequeue(value)) {
                    sum += value;
                    ++consumed;
                } else {
                    std::this_thread::yield();
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    const long long n = static_cast<long long>(Producers) * PerProducer;
    EXPECT_EQ(consumed.load(), n);
    // The numbers 1 to 80000 add up to 3200040000, too large for a 32-bit int, so the sum is kept
    // in a long long.
    EXPECT_EQ(sum.load(), n * (n + 1) / 2);
}

class SimulatedSocketTest : public ::testing::Test {
protected:
    // Declared before the sockets it creates, so the fixture's hold on it ends only after they are
    // destroyed.
    std::shared_ptr<NetworkSimulatorSocketManager> manager = NetworkSimulatorSocketManager::Create();
    std::unique_ptr<NetworkSimulatorSocketContext> a = manager->CreateContext();
    std::unique_ptr<NetworkSimulatorSocketContext> b = manager->CreateContext();

    void SetUp() override {
        // One socket takes any address and port, while the other has a fixed address to send to.
        // The address is simulated, so no network interface needs to have it.
        a->Bind(Endpoint::Any(AddressFamily::IPv4), 0, 0);
        b->Bind(*Endpoint::Parse("10.0.0.9"), 4000, 4000);
    }
    // Pumps first, so that datagrams now due become readable, then reads until none is left. The
    // count thus covers only arrivals since the last call.
    int Pending(ISocketContext& socket) {
        socket.Pump();
        int n = 0;
        Datagram datagram;
        while (socket.Read(datagram)) {
            ++n;
        }
        return n;
    }
};

TEST_F(SimulatedSocketTest, DeliversAfterTheLatencyOnTheManagersClock) {
    // The latency is in milliseconds but the clock in seconds: a datagram sent at 10.0 is still on
    // its way at 10.099 and is due at 10.1.
    manager->LatencyMS = 100;
    manager->Update(10.0);
    a->SendTo(Bytes{1}, *Endpoint::Parse("10.0.0.9", 4000));
    manager->Update(10.099);
    EXPECT_EQ(Pending(*b), 0);
    manager->Update(10.1);
    b->Pump();
    Datagram datagram;
    ASSERT_TRUE(b->Read(datagram));
    EXPECT_EQ(datagram.sender, *a->LocalEndpoint());
    // A socket bound to any address shows up to the receiver as loopback.
    EXPECT_EQ(datagram.sender.AddressText(), "127.0.0.1");
}

TEST_F(SimulatedSocketTest, LossDuplicationAndUnboundSenders) {
    const Endpoint to = *Endpoint::Parse("10.0.0.9", 4000);
    // Chances are percentages, so 0 and 100 make the outcome certain and the test free of luck.
    manager->PacketLossChance = 100;
    a->SendTo(Bytes{1}, to);
    EXPECT_EQ(Pending(*b), 0);
    manager->PacketLossChance = 0;
    manager->DuplicatePacketChance = 100;
    a->SendTo(Bytes{1}, to);
    // The original and one copy arrive, not a growing chain of copies.
    EXPECT_EQ(Pending(*b), 2);
    a->SendTo(Bytes{1}, *Endpoint::Parse("10.0.0.9", 4001));  // nobody there: dropped
    auto unbound = manager->CreateContext();
    // A sender must be bound first, because its address is what the receiver would see.
    EXPECT_THROW(unbound->SendTo(Bytes{1}, to), SocketError);
    // Address and port already belong to `b`, so a second bind to them fails as it would on a real
    // socket.
    EXPECT_THROW(manager->CreateContext()->Bind(to, 4000, 4000), SocketError);
}

}  // namespace
}  // namespace vireo::connection
