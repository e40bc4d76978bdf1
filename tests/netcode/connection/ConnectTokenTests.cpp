// Connect tokens: the factory's refusals, the public, private and challenge token layouts, user data.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "netcode/connection/ByteArrayReaderWriter.h"
#include "netcode/connection/ConnectTokenUserData.h"
#include "netcode/connection/ConnectionErrors.h"
#include "netcode/connection/NetcodeChallengeToken.h"
#include "netcode/connection/NetcodePrivateConnectToken.h"
#include "netcode/connection/NetcodePublicConnectToken.h"
#include "netcode/connection/TokenFactory.h"
#include "support/ConnectionTestSupport.h"

namespace vireo::connection {
namespace {

using test::TestKey;
using test::TestProtocolID;
using Bytes = std::vector<std::uint8_t>;

const Endpoint ServerV4 = *Endpoint::Parse("10.0.0.1", 40000);
const Endpoint ServerV6 = *Endpoint::Parse("2001:db8::7", 40001);
const auto Created = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)) +
                     std::chrono::milliseconds(750);

TEST(TokenFactoryTest, RefusesBadArguments) {
    const TokenFactory factory(TestProtocolID, TestKey());
    const std::vector<Endpoint> one = {ServerV4};
    const std::vector<Endpoint> none;
    const std::vector<Endpoint> many(33, ServerV4);
    const std::vector<Endpoint> most(32, ServerV4);
    const Bytes maxUserData(256, 1);
    const Bytes tooMuchUserData(257, 1);
    struct Case {
        const std::vector<Endpoint>* servers;
        const Bytes* userData;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {&one, &maxUserData, nullptr},
        {&most, &maxUserData, nullptr},
        {&one, &tooMuchUserData, "User data cannot be larger than 256 bytes"},
        {&none, &maxUserData, "Address list cannot be empty"},
        {&many, &maxUserData, "Address list cannot contain more than 32 entries"},
    };
    for (const auto& c : cases) {
        try {
            factory.GenerateConnectToken(*c.servers, Created, 600, 10, 1, 1, *c.userData);
            EXPECT_EQ(c.error, nullptr);
        } catch (const std::invalid_argument& error) {
            ASSERT_NE(c.error, nullptr) << error.what();
            EXPECT_STREQ(error.what(), c.error);
        }
    }
    EXPECT_THROW(TokenFactory(TestProtocolID, Bytes(31, 0)), std::invalid_argument);
}

TEST(TokenFactoryTest, PublicTokenLayout) {
    const TokenFactory factory(TestProtocolID, TestKey());
    const std::vector<Endpoint> servers = {ServerV4, ServerV6};
    const Bytes userData = {9, 8, 7};
    const ConnectTokenBytes token =
        factory.GenerateConnectToken(servers, Created, 600, 10, 0x55, 0x66, userData);

    ByteArrayReader reader(token);
    std::array<std::uint8_t, 13> version{};
    reader.ReadBytes(version);
    EXPECT_EQ(version, NETCODE_VERSION_INFO_STR);
    EXPECT_EQ(reader.ReadU64(), TestProtocolID);
    EXPECT_EQ(reader.ReadU64(), 1'700'000'000u);  // created, whole seconds
    EXPECT_EQ(reader.ReadU64(), 1'700'000'600u);  // expires
    EXPECT_EQ(reader.ReadU64(), 0x55u);           // token sequence
    reader.ReadSpan(NETCODE_CONNECT_TOKEN_PRIVATE_BYTES);
    EXPECT_EQ(reader.ReadI32(), 10);  // time-out
    EXPECT_EQ(reader.ReadI32(), 2);   // server count
    EXPECT_EQ(reader.ReadU8(), 1);    // IPv4
    const auto v4 = reader.ReadSpan(4);
    EXPECT_EQ(Bytes(v4.begin(), v4.end()), Bytes({10, 0, 0, 1}));
    EXPECT_EQ(reader.ReadU16(), 40000);
    EXPECT_EQ(reader.ReadU8(), 2);  // IPv6
    const auto v6 = reader.ReadSpan(16);
    EXPECT_EQ(v6[0], 0x20);
    EXPECT_EQ(v6[15], 0x07);
    EXPECT_EQ(reader.ReadU16(), 40001);
    reader.ReadSpan(64);  // the two keys
    ASSERT_TRUE(reader.Ok());
    for (std::size_t i = reader.ReadPosition(); i < token.size(); ++i) {
        ASSERT_EQ(token[i], 0) << "byte " << i;
    }

    const auto parsed = NetcodePublicConnectToken::Read(token);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ConnectServers.size(), 2u);
    EXPECT_EQ(parsed->ConnectServers[1].Endpoint, ServerV6);
    EXPECT_NE(parsed->ClientToServerKey, parsed->ServerToClientKey);
}

TEST(TokenFactoryTest, NegativeExpiryNeverExpires) {
    const TokenFactory factory(TestProtocolID, TestKey());
    const std::vector<Endpoint> servers = {ServerV4};
    const auto token =
        NetcodePublicConnectToken::Read(factory.GenerateConnectToken(servers, Created, -1, -1, 1, 1, {}));
    ASSERT_TRUE(token);
    EXPECT_EQ(token->ExpireTimestamp, ~0ull);
    EXPECT_EQ(token->TimeoutSeconds, -1);
}

TEST(TokenFactoryTest, MappedIPv4AddressIsWrittenAsIPv6) {
    const TokenFactory factory(TestProtocolID, TestKey());
    const std::vector<Endpoint> servers = {*Endpoint::Parse("::ffff:10.0.0.1", 5)};
    const auto token =
        NetcodePublicConnectToken::Read(factory.GenerateConnectToken(servers, Created, 60, 10, 1, 1, {}));
    ASSERT_TRUE(token);
    EXPECT_EQ(token->ConnectServers[0].AddressType, NetcodeAddressType::IPv6);
    EXPECT_EQ(servers[0].GetNetcodeAddressType(), NetcodeAddressType::IPv4);
}

TEST(PrivateTokenTest, DecryptsOnlyWithItsSequenceExpiryProtocolAndKey) {
    const TokenFactory factory(TestProtocolID, TestKey());
    const std::vector<Endpoint> servers = {ServerV4};
    const Bytes userData(256, 0x5A);
    const auto token = *NetcodePublicConnectToken::Read(
        factory.GenerateConnectToken(servers, Created, 600, 10, 0x99, 0x1234, userData));
    const auto& bytes = token.PrivateConnectTokenBytes;
    const auto decrypt = [&](std::uint64_t protocol, std::uint64_t expire, std::uint64_t sequence,
                             const NetcodeKey& key) {
        return NetcodePrivateConnectToken::Decrypt(bytes, protocol, expire, sequence, key);
    };
    const auto good = decrypt(TestProtocolID, token.ExpireTimestamp, 0x99, TestKey());
    ASSERT_TRUE(good);
    EXPECT_EQ(good->ClientID, 0x1234u);
    EXPECT_EQ(good->TimeoutSeconds, 10);
    EXPECT_EQ(good->ConnectServers.at(0).Endpoint, ServerV4);
    EXPECT_EQ(good->ClientToServerKey, token.ClientToServerKey);
    EXPECT_EQ(good->ServerToClientKey, token.ServerToClientKey);
    EXPECT_EQ(Bytes(good->UserData.begin(), good->UserData.end()), userData);

    EXPECT_FALSE(decrypt(TestProtocolID + 1, token.ExpireTimestamp, 0x99, TestKey()));
    EXPECT_FALSE(decrypt(TestProtocolID, token.ExpireTimestamp + 1, 0x99, TestKey()));
    EXPECT_FALSE(decrypt(TestProtocolID, token.ExpireTimestamp, 0x98, TestKey()));
    EXPECT_FALSE(decrypt(TestProtocolID, token.ExpireTimestamp, 0x99, TestKey(9)));
}

TEST(PrivateTokenTest, PlainLayout) {
    NetcodePrivateConnectToken token;
    token.ClientID = 0x0102;
    token.TimeoutSeconds = -1;
    token.ConnectServers = {ConnectTokenServerEntry::FromEndpoint(ServerV4)};
    token.ClientToServerKey.fill(0xC2);
    token.ServerToClientKey.fill(0x2C);
    token.UserData.fill(0xDD);
    std::array<std::uint8_t, NetcodePrivateConnectToken::PlainBytes> plain{};
    ByteArrayWriter writer(plain);
    token.Write(writer);
    EXPECT_EQ(plain.size(), 1008u);
    EXPECT_EQ(writer.WritePosition(), 8u + 4 + 4 + 7 + 64 + 256);
    EXPECT_EQ(plain[0], 0x02);
    EXPECT_EQ(plain[8], 0xFF);   // time-out -1
    EXPECT_EQ(plain[12], 1);     // one server
    EXPECT_EQ(plain[16], 1);     // IPv4
    EXPECT_EQ(plain[23], 0xC2);  // client-to-server key
    EXPECT_EQ(plain[55], 0x2C);
    EXPECT_EQ(plain[87], 0xDD);  // user data
    EXPECT_EQ(plain[343], 0);    // padding
}

TEST(PublicTokenTest, MalformedTokensDoNotParse) {
    const TokenFactory factory(TestProtocolID, TestKey());
    const std::vector<Endpoint> servers = {ServerV4};
    const ConnectTokenBytes good = factory.GenerateConnectToken(servers, Created, 600, 10, 1, 1, {});
    const std::size_t countAt = 13 + 8 * 4 + 1024 + 4;
    const auto withCount = [&](std::int32_t count) {
        ConnectTokenBytes bad = good;
        ByteArrayWriter writer(bad);
        writer.Seek(countAt);
        writer.WriteI32(count);
        return bad;
    };
    ConnectTokenBytes badVersion = good;
    badVersion[0] = 'X';
    EXPECT_FALSE(NetcodePublicConnectToken::Read(badVersion));
    EXPECT_FALSE(NetcodePublicConnectToken::Read(withCount(0)));
    EXPECT_FALSE(NetcodePublicConnectToken::Read(withCount(33)));
    EXPECT_FALSE(NetcodePublicConnectToken::Read(std::span(good).first(countAt + 3)));
    EXPECT_TRUE(NetcodePublicConnectToken::Read(good));

    ConnectTokenBytes badType = good;
    badType[countAt + 4] = 3;
    EXPECT_THROW(NetcodePublicConnectToken::Read(badType), FormatError);
}

TEST(ChallengeTokenTest, EncryptsUnderTheChallengeSequenceWithoutAssociatedData) {
    NetcodeChallengeToken token;
    token.ClientID = 77;
    token.UserData.fill(3);
    const ChallengeTokenBytes bytes = token.Encrypt(12, TestKey());
    EXPECT_EQ(bytes.size(), 300u);
    const auto back = NetcodeChallengeToken::Decrypt(bytes, 12, TestKey());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ClientID, 77u);
    EXPECT_EQ(back->UserData, token.UserData);
    EXPECT_FALSE(NetcodeChallengeToken::Decrypt(bytes, 13, TestKey()));
    EXPECT_FALSE(NetcodeChallengeToken::Decrypt(std::span(bytes).first(299), 12, TestKey()));
}

TEST(ConnectTokenUserDataTest, LayoutAndLimits) {
    const UserDataBytes bytes = ConnectTokenUserData::Write(42, "a.b", "ÄB");
    const Bytes expected = {42, 0, 0, 0, 3, 0, 0, 0, 'a', '.', 'b', 3, 0, 0, 0, 0xC3, 0x84, 'B'};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(expected.size()), bytes.end(),
                            [](std::uint8_t b) { return b == 0; }));
    const auto read = ConnectTokenUserData::Read(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->UserID, 42);
    EXPECT_EQ(read->Jwt, "a.b");
    EXPECT_EQ(read->InviteCode, "ÄB");

    EXPECT_NO_THROW(ConnectTokenUserData::Write(1, std::string(244, 'j'), ""));
    EXPECT_THROW(ConnectTokenUserData::Write(1, std::string(245, 'j'), ""), std::invalid_argument);

    UserDataBytes broken = bytes;
    broken[4] = 0xFF;  // JWT count 255: runs past the block
    EXPECT_FALSE(ConnectTokenUserData::Read(broken));
    const UserDataBytes idOnly = ConnectTokenUserData::WriteUserIDOnly(-7);
    EXPECT_EQ(ConnectTokenUserData::Read(idOnly)->UserID, -7);
}

}  // namespace
}  // namespace vireo::connection
