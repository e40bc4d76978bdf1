/*
 * Feeds literal frames to the Engine.IO and Socket.IO parsers and compares every parsed field, or
 * the refusal, with fixed expectations. An Engine.IO frame is read in two stages, first the type
 * and payload, then the open payload as a handshake, while Socket.IO packets are parsed, compared
 * and written back to text. The packet parsers report malformed input with an empty result,
 * whereas the JSON encoder's Decode throws. The last test pushes a directory of seed files through
 * the fuzz entry point, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "SocketIOFuzzTargets.h"
#include "online/socketio/EngineIOPacket.h"
#include "online/socketio/SocketIOJsonEncoder.h"
#include "online/socketio/SocketIOPacket.h"

namespace skyrend::online {
namespace {

TEST(EngineIOPacket, ReadsTheRecordedOpenPacket) {
    // As a socket.io 4 server sends it on a WebSocket-only connection.
    const auto packet = ParseEngineIOPacket(
        R"(0{"sid":"lv_VI97HAXpY6yYWAAAC","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    // ASSERT rather than EXPECT, because the lines below dereference the result and a fatal
    // failure leaves the test before an empty one is read.
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->Type, EngineIOPacketType::Open);
    const auto handshake = ParseEngineIOHandshake(packet->Data);
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->Sid, "lv_VI97HAXpY6yYWAAAC");
    EXPECT_EQ(handshake->PingInterval, 25000);
    EXPECT_EQ(handshake->PingTimeout, 20000);
    EXPECT_EQ(handshake->MaxPayload, 1000000);
}

TEST(EngineIOPacket, RefusesMalformedFramesAndHandshakes) {
    EXPECT_FALSE(ParseEngineIOPacket(""));
    EXPECT_FALSE(ParseEngineIOPacket("7"));
    EXPECT_FALSE(ParseEngineIOPacket("x42"));
    // Besides wrong shapes and a missing sid, the records hold an interval given as a string, a
    // zero interval, and a timeout of 9223372036854775807, the largest signed 64-bit value, to
    // which no interval could be added without overflow.
    for (const char* record : {"", "[]", R"({"pingInterval":1,"pingTimeout":1})",
                               R"({"sid":"a","pingInterval":"25000","pingTimeout":20000})",
                               R"({"sid":"a","pingInterval":0,"pingTimeout":20000})",
                               R"({"sid":"a","pingInterval":25000,"pingTimeout":9223372036854775807})"}) {
        EXPECT_FALSE(ParseEngineIOHandshake(record)) << record;
    }
}

// Text is both the input and the expected output, so a row has to be in the exact form the encoder
// writes, down to the spacing inside Data.
struct PacketCase {
    const char* Text;
    SocketIOPacketType Type;
    const char* Namespace;
    // No id and id 0 are different values: "30[]" expects 0, while "1" expects nullopt.
    std::optional<std::uint64_t> Id;
    const char* Data;
};

class SocketIOPacketRoundTrip : public ::testing::TestWithParam<PacketCase> {};

TEST_P(SocketIOPacketRoundTrip, ParsesAndWritesTheSameText) {
    const PacketCase& c = GetParam();
    const auto packet = ParseSocketIOPacket(c.Text);
    ASSERT_TRUE(packet) << c.Text;
    EXPECT_EQ(packet->Type, c.Type);
    EXPECT_EQ(packet->Namespace, c.Namespace);
    EXPECT_EQ(packet->Id, c.Id);
    EXPECT_EQ(packet->Data, c.Data);
    EXPECT_EQ(EncodeSocketIOPacket(*packet), c.Text);
}

// In 212["question",1,"two",[3]] the 2 is the event type, 12 the id and the rest the data. A
// namespace ends at its comma, so 2/admin,7["x"] gives /admin and then id 7; without one the
// namespace reads as "/".
INSTANTIATE_TEST_SUITE_P(
    RecordedFrames, SocketIOPacketRoundTrip,
    ::testing::Values(
        PacketCase{"0", SocketIOPacketType::Connect, "/", std::nullopt, ""},
        PacketCase{R"(0{"token":"x"})", SocketIOPacketType::Connect, "/", std::nullopt, R"({"token":"x"})"},
        PacketCase{R"(0{"sid":"wZX3oN0bSVIhsaknAAAI"})", SocketIOPacketType::Connect, "/", std::nullopt,
                   R"({"sid":"wZX3oN0bSVIhsaknAAAI"})"},
        PacketCase{"1", SocketIOPacketType::Disconnect, "/", std::nullopt, ""},
        PacketCase{"1/admin,", SocketIOPacketType::Disconnect, "/admin", std::nullopt, ""},
        PacketCase{R"(2["state",{"partyId":"p","users":[{"serverPings":null}]}])", SocketIOPacketType::Event,
                   "/", std::nullopt, R"(["state",{"partyId":"p","users":[{"serverPings":null}]}])"},
        PacketCase{R"(212["question",1,"two",[3]])", SocketIOPacketType::Event, "/", 12,
                   R"(["question",1,"two",[3]])"},
        PacketCase{R"(2/admin,7["x"])", SocketIOPacketType::Event, "/admin", 7, R"(["x"])"},
        PacketCase{R"(312["answer",null])", SocketIOPacketType::Ack, "/", 12, R"(["answer",null])"},
        PacketCase{"30[]", SocketIOPacketType::Ack, "/", 0, "[]"},
        PacketCase{R"(4{"message":"Not authorized"})", SocketIOPacketType::ConnectError, "/", std::nullopt,
                   R"({"message":"Not authorized"})"}));

TEST(SocketIOPacket, RefusesBinaryAndMalformedPackets) {
    // An event needs an array that starts with a string, which rules out "2[]" and "2[1]", and an
    // acknowledgement needs an id, which rules out 3["a"]. The long number leaves the 19-digit id
    // 1234567890123456789 after the type digit; it is refused although it would fit in an unsigned
    // 64-bit integer.
    for (const char* text :
         {"", "x", "7", R"(51-["a",{"_placeholder":true,"num":0}])", R"(61-0[{"_placeholder":true}])", "2",
          "2[]", "2[1]", R"(2{"a":1})", R"(2["a")", "3", R"(3["a"])", R"(0["a"])", R"(1["a"])", R"(0123{})",
          R"(21234567890123456789["a"])", "2/admin"}) {
        EXPECT_FALSE(ParseSocketIOPacket(text)) << text;
    }
}

TEST(SocketIOPacket, TellsABinaryPacketByItsHeader) {
    // The header is everything before the payload's opening bracket, so 52-/admin,3["a"] gives
    // 52-/admin,3. A 5 without both a count and a dash has no header, and neither has a packet of
    // a type that is not binary.
    const struct {
        const char* Text;
        std::optional<std::string_view> Header;
    } cases[] = {
        {R"(51-["a",{"_placeholder":true,"num":0}])", "51-"},
        {R"(61-0[{"_placeholder":true}])", "61-0"},
        {R"(52-/admin,3["a"])", "52-/admin,3"},
        {R"(2["a"])", std::nullopt},
        {R"(5-["a"])", std::nullopt},
        {R"(5x["a"])", std::nullopt},
        {"5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BinaryPacketHeader(c.Text), c.Header) << c.Text;
}

TEST(SocketIOPacket, NamesTheEventOfEventPacketsOnly) {
    EXPECT_EQ(ParseSocketIOPacket(R"(2["chat",{"id":"1"}])")->EventName(), "chat");
    // Here 3 is the acknowledgement type and 1 its id, so "chat" is a plain argument and the name
    // stays empty.
    EXPECT_EQ(ParseSocketIOPacket(R"(31["chat"])")->EventName(), "");
}

TEST(SocketIOJsonEncoder, WritesNullsAndKeepsArgumentKinds) {
    const SocketIOJsonEncoder encoder;
    // The emoji key comes out before message because nlohmann::json keeps object keys sorted, not
    // in insertion order. The number 42 and the string "42" must stay distinct.
    EXPECT_EQ(encoder.Encode({nlohmann::json{{"message", nullptr}, {"emoji", 3}}, 42, "42"}),
              R"([{"emoji":3,"message":null},42,"42"])");
    EXPECT_EQ(encoder.EncodeEvent("leave", {}), R"(["leave"])");
    const auto values = encoder.Decode(R"([{"a":[1]},"abc",7,true])");
    ASSERT_EQ(values.size(), 4u);
    EXPECT_TRUE(values[0].is_object());
    EXPECT_EQ(values[1], "abc");
    // Valid JSON that is not an array throws the same exception family as broken JSON, so one
    // catch covers both.
    EXPECT_THROW(encoder.Decode(R"({"a":1})"), nlohmann::json::exception);
    EXPECT_THROW(encoder.Decode("[1"), nlohmann::json::exception);
}

TEST(SocketIOFuzzCorpus, EveryCheckedInSeedRunsThroughTheParsers) {
    const std::filesystem::path dir(SKYREND_SOCKETIO_CORPUS_DIR);
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator stop this line from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FuzzSocketIOFrames(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++seeds;
    }
    // An empty directory would make the loop pass without running anything, so at least six seeds
    // are required.
    EXPECT_GT(seeds, 5);
}

}  // namespace
}  // namespace skyrend::online
