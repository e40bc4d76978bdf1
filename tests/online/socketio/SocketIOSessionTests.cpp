/*
 * Drives a SocketIOSession without a socket or a running clock: frames go in as text, times as
 * offsets from a fixed start, and the frames to send, the events and the close request come back
 * in an Output. A message frame carries two leading digits, the Engine.IO type 4 and then the
 * Socket.IO packet type, so 42 is an event and 41 a disconnect. The session has to see the open
 * frame and then the server's connect packet before it delivers events or encodes packets for
 * sending. Each test, and each row of a looped test, builds its own rig, so no session state
 * carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/socketio/SocketIOSession.h"

namespace skyrend::online {
namespace {

using Clock = SocketIOSession::Clock;
using Kind = SocketIOSessionEvent::Kind;
using namespace std::chrono_literals;

// The interval of 300 ms and timeout of 200 ms add up to a silence limit of 500 ms, which the
// deadline test relies on.
constexpr const char* OpenFrame =
    R"(0{"sid":"lv_VI97HAXpY6yYWAAAC","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":1000000})";
constexpr const char* ConnectFrame = R"(40{"sid":"wZX3oN0bSVIhsaknAAAI"})";

// Start has to be declared before Session, whose initializer reads it; members are initialized in
// declaration order.
struct SessionRig {
    Clock::time_point Start{};
    SocketIOSession Session{R"({"token":"t"})", Start};
    SocketIOSession::Output Out;

    SocketIOSession::Output& Feed(const char* frame, std::chrono::milliseconds at) {
        // Clearing first means a test sees only what the latest frame produced. Tests that call
        // the session directly clear Out themselves.
        Out.Clear();
        Session.OnFrame(frame, Start + at, Out);
        return Out;
    }
    void Connect() {
        Feed(OpenFrame, 0ms);
        Feed(ConnectFrame, 1ms);
    }
};

TEST(SocketIOSession, OpenSendsConnectWithAuthAndTheServersConnectReportsOnce) {
    SessionRig rig;
    auto& out = rig.Feed(OpenFrame, 0ms);
    ASSERT_EQ(out.Frames.size(), 1u);
    EXPECT_EQ(out.Frames[0], R"(40{"token":"t"})");
    EXPECT_TRUE(out.Events.empty());
    EXPECT_EQ(rig.Session.CurrentPhase(), SocketIOSession::Phase::AwaitingConnect);

    rig.Feed(ConnectFrame, 1ms);
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].EventKind, Kind::Connected);
    // A repeated connect packet must not announce the connection a second time.
    rig.Feed(ConnectFrame, 2ms);
    EXPECT_TRUE(rig.Out.Events.empty());
}

TEST(SocketIOSession, AnswersPingsAndTimesOutAfterIntervalPlusTimeoutWithoutOne) {
    SessionRig rig;
    rig.Connect();
    rig.Feed("2", 250ms);
    ASSERT_EQ(rig.Out.Frames.size(), 1u);
    EXPECT_EQ(rig.Out.Frames[0], "3");
    // The ping at 250 ms restarts the wait: 250 + 300 + 200 = 750.
    EXPECT_EQ(rig.Session.Deadline(), rig.Start + 750ms);

    rig.Out.Clear();
    // One millisecond before the deadline nothing happens; at exactly 750 ms the session ends, so
    // the limit itself counts as expired.
    rig.Session.OnTimer(rig.Start + 749ms, rig.Out);
    EXPECT_TRUE(rig.Out.Events.empty());
    rig.Session.OnTimer(rig.Start + 750ms, rig.Out);
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].EventKind, Kind::Disconnected);
    EXPECT_EQ(rig.Out.Events[0].Text, ReasonPingTimeout);
    EXPECT_TRUE(rig.Out.Close);
}

TEST(SocketIOSession, DeliversRootNamespaceEventsAndAcknowledgementsWithTheirIds) {
    SessionRig rig;
    rig.Connect();
    rig.Feed(R"(42["chat",{"message":null,"emoji":3}])", 5ms);
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].Packet.EventName(), "chat");
    EXPECT_EQ(rig.Out.Events[0].Packet.Data, R"(["chat",{"message":null,"emoji":3}])");
    EXPECT_FALSE(rig.Out.Events[0].Packet.Id);

    // Read as 4 for message, 2 for event and 17 for the id the answer has to carry.
    rig.Feed(R"(4217["question",1])", 6ms);
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].Packet.Id, 17u);

    rig.Feed(R"(4317["answer"])", 7ms);
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].Packet.Type, SocketIOPacketType::Ack);

    // An event for another namespace is dropped without an event or an error.
    rig.Feed(R"(42/admin,["other"])", 8ms);
    EXPECT_TRUE(rig.Out.Events.empty());

    SocketIOPacket ack;
    ack.Type = SocketIOPacketType::Ack;
    ack.Id = 17;
    ack.Data = R"(["ok"])";
    // EncodeForSend adds the leading 4 of the Engine.IO message itself, so callers pass the bare
    // packet.
    EXPECT_EQ(rig.Session.EncodeForSend(ack), R"(4317["ok"])");
}

TEST(SocketIOSession, EventsBeforeConnectAreNotDeliveredAndNothingIsSent) {
    SessionRig rig;
    rig.Feed(OpenFrame, 0ms);
    rig.Feed(R"(42["early"])", 1ms);
    EXPECT_TRUE(rig.Out.Events.empty());
    SocketIOPacket event;
    event.Data = R"(["x"])";
    // With the open frame seen but no connect packet yet, the result is empty and the caller has
    // nothing to send.
    EXPECT_FALSE(rig.Session.EncodeForSend(event));
}

struct EndCase {
    const char* Frame;
    Kind Expected;
    std::string_view Reason;
};

TEST(SocketIOSession, EndsOnServerDisconnectCloseAndMalformedFrames) {
    // "41" is a Socket.IO disconnect inside a message, while "1" is the Engine.IO close. "4x" is a
    // message whose content is no packet, and the empty frame lacks even the type digit.
    for (const EndCase& c : {EndCase{"41", Kind::Disconnected, ReasonServerDisconnect},
                             EndCase{"1", Kind::Disconnected, ReasonTransportClose},
                             EndCase{"4x", Kind::Disconnected, ReasonParseError},
                             EndCase{"", Kind::Disconnected, ReasonParseError}}) {
        SessionRig rig;
        rig.Connect();
        rig.Feed(c.Frame, 5ms);
        ASSERT_EQ(rig.Out.Events.size(), 1u) << c.Frame;
        EXPECT_EQ(rig.Out.Events[0].EventKind, c.Expected) << c.Frame;
        EXPECT_EQ(rig.Out.Events[0].Text, c.Reason) << c.Frame;
        EXPECT_TRUE(rig.Out.Close);
        rig.Feed("41", 6ms);
        EXPECT_TRUE(rig.Out.Events.empty()) << "one end only";
    }
}

TEST(SocketIOSession, ABinaryPacketIsSkippedAsAnErrorAndTheSessionGoesOn) {
    SessionRig rig;
    rig.Connect();
    rig.Feed(R"(451-["a",{"_placeholder":true,"num":0}])", 5ms);
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].EventKind, Kind::Error);
    // The text carries only the header, "51-", and not the packet's payload.
    EXPECT_EQ(rig.Out.Events[0].Text, std::string(SkippedBinaryPacket) + ": 51-");
    EXPECT_FALSE(rig.Out.Close);
    rig.Feed(R"(42["after"])", 6ms);
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].EventKind, Kind::Packet);
    EXPECT_EQ(rig.Out.Events[0].Packet.EventName(), "after");
}

// A session that never got its connect packet reports a later transport close as an error, since
// there was no connection to lose. The refusal itself does not ask for the transport to be closed.
TEST(SocketIOSession, ConnectErrorIsAnErrorAndAFailedOpenIsNoDisconnect) {
    SessionRig rig;
    rig.Feed(OpenFrame, 0ms);
    rig.Feed(R"(44{"message":"Not authorized"})", 1ms);
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].EventKind, Kind::Error);
    EXPECT_EQ(rig.Out.Events[0].Text, "Not authorized");
    EXPECT_FALSE(rig.Out.Close);

    rig.Out.Clear();
    rig.Session.OnTransportClosed(ReasonTransportClose, rig.Out);
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].EventKind, Kind::Error);
}

TEST(SocketIOSession, ClientDisconnectSendsTheDisconnectPacket) {
    SessionRig rig;
    rig.Connect();
    rig.Out.Clear();
    // The frame to send and the disconnect event come out of the same call, without waiting for
    // the server to answer.
    rig.Session.Disconnect(rig.Out);
    ASSERT_EQ(rig.Out.Frames.size(), 1u);
    EXPECT_EQ(rig.Out.Frames[0], "41");
    ASSERT_EQ(rig.Out.Events.size(), 1u);
    EXPECT_EQ(rig.Out.Events[0].Text, ReasonClientDisconnect);
}

}  // namespace
}  // namespace skyrend::online
