// The pinger's platform parts on the real system, against loopback only.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "online/matchmaking/MatcherTestSupport.h"
#include "online/matchmaking/SystemNetwork.h"
#include "support/RecordingLog.h"
#include "support/WaitUntil.h"

namespace skyrend::online::test {
namespace {

using namespace std::chrono_literals;

// A TCP socket on 127.0.0.1 with a free port; listening or, when closed again, a port that refuses.
class LoopbackPort {
public:
    // The address is zeroed, so its port is 0 and bind lets the system choose a free one. The
    // chosen number is then read back with getsockname, which keeps tests that run side by side
    // from fighting over a fixed port.
    explicit LoopbackPort(bool listening) {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // getsockname reads this as the size of the buffer and writes back the size it used, so it
        // has to be set before the call.
        socklen_t size = sizeof address;
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        Port = ntohs(address.sin_port);
        // Listening is enough for a connect to succeed: the system completes the handshake by
        // itself, and accept is never called. In the other branch the socket is closed, so a
        // connect to that port number meets no listener and is refused.
        if (listening) {
            ::listen(_socket, 4);
        } else {
            ::close(_socket);
            // Keeps the destructor from closing the number a second time, when it may already
            // belong to another open descriptor.
            _socket = -1;
        }
    }
    ~LoopbackPort() {
        if (_socket >= 0) ::close(_socket);
    }
    // Two copies would both close the same descriptor, so copying is ruled out.
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;
    std::uint16_t Port = 0;

private:
    int _socket = -1;
};

// A refusal counts as an answer, because it has also made the round trip to the host. Text that is
// not a numeric address is not resolved here: such a ping still reports IsDone, but its time stays
// at IPing::Unfinished, so callers have to look at both.
TEST(TcpPing, AnAnsweringHostIsTimedAndAnAddressThatIsNoneStaysUnfinished) {
    struct Case {
        const char* Name;
        bool Listening;
        const char* Address;
        bool Measured;
    };
    const Case cases[] = {
        {"accepting port", true, "127.0.0.1", true},
        {"refusing port", false, "127.0.0.1", true},
        {"host name instead of an address", true, "localhost", false},
        {"empty address", true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopbackPort port(c.Listening);
        TcpPingFactory factory(port.Port);
        const auto ping = factory.StartPing(c.Address);
        ASSERT_TRUE(skyrend::test::WaitUntil([&] { return ping->IsDone(); }, 5s, 1ms));
        if (c.Measured) {
            EXPECT_GE(ping->Time(), 0);
            // Times are in milliseconds, so the upper bound matches the five seconds of the wait
            // above.
            EXPECT_LT(ping->Time(), 5000);
        } else {
            EXPECT_EQ(ping->Time(), IPing::Unfinished);
        }
    }
}

// Time moves only when the test steps it; reads come from the pings' own threads too.
class SteppedClock final : public vireo::IClock {
public:
    // Starts away from zero, so a ping that took the clock's reading itself for the elapsed time
    // would show up as a large number instead of 0.
    std::atomic<double> Now{100.0};
    std::atomic<int> Reads{0};
    double Seconds() override {
        // Counting the reads lets the test wait until both pings have taken their end time before
        // it moves the clock.
        ++Reads;
        return Now.load();
    }
    void Sleep(double) override {}
};

// A ping ends when the host answers, not when the next frame looks: against loopback hosts (one accepting,
// one refusing) the pass reads no time at all although a whole frame passes before the pinger looks.
TEST(TcpPing, RegionPingsReadTheRoundTripNotTheFrame) {
    LoopbackPort port(true);  // 127.0.0.1 accepts; nothing listens on 127.0.0.2, which refuses
    const auto clock = std::make_shared<SteppedClock>();
    zarvo::CallbackDispatcher dispatcher;
    const auto lookup = std::make_shared<ManualLookup>();
    MultiPinger pinger{dispatcher, std::make_shared<FakeReachability>(), lookup,
                       std::make_shared<TcpPingFactory>(port.Port, clock),
                       std::make_shared<skyrend::test::RecordingLog>()};
    ASSERT_TRUE(pinger.PingRegions({{1, "Accepting", "a.test"}, {2, "Refusing", "r.test"}}));
    ASSERT_TRUE(skyrend::test::WaitUntil([&] { return lookup->Asked() == 2; }));
    ASSERT_TRUE(lookup->Answer("a.test", {"127.0.0.1"}));
    ASSERT_TRUE(lookup->Answer("r.test", {"127.0.0.2"}));
    // Both lookups together lead to one queued callback, not one each. It runs inside
    // dispatcher.Update, on the test's own thread.
    ASSERT_TRUE(skyrend::test::WaitUntil([&] { return dispatcher.QueuedCount() == 1; }));
    dispatcher.Update();  // the pings start
    pinger.Update(0.0);
    // Each ping reads the clock when it starts and when its host answers.
    ASSERT_TRUE(skyrend::test::WaitUntil([&] { return clock->Reads.load() == 4; }, 5s, 1ms))
        << "the answers were not timed when they came";
    // The step comes after all four reads. A pinger that timed its pings when it looked at them
    // would report about 33 ms here (1/30 s) instead of the expected 0.
    const double frame = 1.0 / 30.0;
    clock->Now = clock->Now.load() + frame;
    pinger.Update(frame);
    ASSERT_FALSE(pinger.IsPinging());
    EXPECT_EQ(pinger.Results(), (RegionPings{{"Accepting", 0}, {"Refusing", 0}}));
}

// A lookup that fails must still complete its future, and with an empty list, not an exception,
// which get would rethrow here. Both lookups are started before either is waited for.
TEST(SystemHostLookup, ResolvesLocalhostAndFinishesAFailedLookupWithNoAddresses) {
    SystemHostLookup lookup;
    auto local = lookup.Lookup("localhost");
    auto failed = lookup.Lookup("");
    ASSERT_EQ(local.wait_for(5s), std::future_status::ready);
    ASSERT_EQ(failed.wait_for(5s), std::future_status::ready);
    const auto addresses = local.get();
    // Which loopback address comes back, IPv4 or IPv6, depends on how the machine is set up, so
    // either one will do.
    EXPECT_TRUE(std::any_of(addresses.begin(), addresses.end(),
                            [](const std::string& a) { return a == "127.0.0.1" || a == "::1"; }));
    EXPECT_TRUE(failed.get().empty());
}

// The interval counts from the last probe. Polls at 0.0 and 2.5 probe, while 1.0 comes too early.
// After the network goes, 3.0 is only 0.5 s past the last probe and is skipped, 4.6 probes and
// reports Offline, and 7.0 probes again but finds nothing new to report.
TEST(InterfaceReachability, ReportsEachChangeOnceAndReadsTheInterfacesAtMostEveryTwoSeconds) {
    bool network = true;
    int probes = 0;
    // The probe captures both locals by reference, so setting network to false changes what the
    // next probe sees.
    InterfaceReachabilityVerifier verifier([&] {
        ++probes;
        return network;
    });
    std::vector<vireo::ReachabilityStatus> reported;
    struct Listener {
        std::vector<vireo::ReachabilityStatus>* Out;
        void On(vireo::ReachabilityStatus status) { Out->push_back(status); }
    } listener{&reported};
    verifier.StatusChanged().Add(&listener, &Listener::On);

    verifier.Poll(0.0);
    verifier.Poll(1.0);
    verifier.Poll(2.5);
    EXPECT_EQ(probes, 2);
    network = false;
    verifier.Poll(3.0);
    verifier.Poll(4.6);
    verifier.Poll(7.0);
    EXPECT_EQ(reported, (std::vector<vireo::ReachabilityStatus>{vireo::ReachabilityStatus::Verified,
                                                                vireo::ReachabilityStatus::Offline}));
    EXPECT_EQ(verifier.Reachability(), vireo::DeviceReachability::NotReachable);
    // The listener is declared after the verifier and dies first, so it is taken off while both
    // still exist.
    verifier.StatusChanged().Remove(&listener, &Listener::On);
}

}  // namespace
}  // namespace skyrend::online::test
