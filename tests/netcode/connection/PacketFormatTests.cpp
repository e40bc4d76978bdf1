// Wire goldens of the connection packets: prefix and sequence, cipher layout, body sizes, readers.

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <vector>

#include "netcode/connection/Aead.h"
#include "netcode/connection/ByteArrayReaderWriter.h"
#include "netcode/connection/MiscUtils.h"
#include "netcode/connection/NetcodeReplayProtection.h"
#include "netcode/connection/PacketIO.h"
#include "netcode/connection/Server.h"
#include "support/ConnectionTestSupport.h"

namespace vireo::connection {
namespace {

using test::TestKey;
using test::TestProtocolID;
using Bytes = std::vector<std::uint8_t>;

// The longest header is nine bytes, a prefix and eight sequence bytes, so 16 are enough. Only the
// part actually written is returned.
Bytes HeaderBytes(NetcodePacketType type, std::uint64_t sequence) {
    std::array<std::uint8_t, 16> buffer{};
    ByteArrayWriter writer(buffer);
    PacketIO::WriteHeader(writer, type, sequence);
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(writer.WritePosition()));
}

// The prefix holds the number of sequence bytes in its high four bits and the packet type in the
// low four. The sequence follows low byte first without leading zero bytes, but with at least one
// byte. For 256 that is two bytes, 0x00 0x01, and a payload's prefix becomes 0x25. A connection
// request is the exception: its header is the single byte 0x00.
TEST(PacketHeaderTest, PrefixAndSequenceGoldens) {
    struct Case {
        NetcodePacketType type;
        std::uint64_t sequence;
        Bytes expected;
    };
    const Case cases[] = {
        {NetcodePacketType::ConnectionKeepAlive, 0, {0x14, 0x00}},
        {NetcodePacketType::ConnectionDenied, 0, {0x11, 0x00}},
        {NetcodePacketType::ConnectionPayload, 255, {0x15, 0xFF}},
        {NetcodePacketType::ConnectionPayload, 256, {0x25, 0x00, 0x01}},
        {NetcodePacketType::ConnectionDisconnect, 0x0102030405ull, {0x56, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {NetcodePacketType::ReassignEndpoint, 0, {0x17, 0x00}},
        {NetcodePacketType::ConnectionChallenge,
         ~0ull,
         {0x82, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {NetcodePacketType::ConnectionRequest, 99, {0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(HeaderBytes(c.type, c.sequence), c.expected);
        // Reads the golden bytes, not the writer's output, so matching mistakes in writer and
        // reader cannot hide each other.
        const NetcodePacketHeader header = PacketIO::ReadHeader(c.expected);
        EXPECT_EQ(header.PacketType, c.type);
        EXPECT_EQ(header.Length, c.expected.size());
        // A request header carries no sequence, so the 99 passed to the writer is lost and cannot
        // be read back.
        if (c.type != NetcodePacketType::ConnectionRequest) {
            EXPECT_EQ(header.SequenceNumber, c.sequence);
        }
    }
}

// Takes the prefix apart as the reader must: 0x17 0x2A is type 7 with one sequence byte, 42. The
// count in the high bits has to lie between 1 and 8 and be covered by the bytes that follow. The
// case with nine sequence bytes is long enough, so it is the count itself that gets refused.
TEST(PacketHeaderTest, MalformedPrefixesReadAsInvalid) {
    struct Case {
        Bytes bytes;
        NetcodePacketType expected;
        std::uint64_t sequence;
    };
    const Case cases[] = {
        {{0x07}, NetcodePacketType::InvalidPacket, 0},  // reassign without sequence bytes
        {{0x17, 0x2A}, NetcodePacketType::ReassignEndpoint, 42},
        {{0x08, 0x00}, NetcodePacketType::InvalidPacket, 0},                       // type 8
        {{0x1F, 0x00}, NetcodePacketType::InvalidPacket, 0},                       // type 15
        {{0x94, 0, 0, 0, 0, 0, 0, 0, 0, 0}, NetcodePacketType::InvalidPacket, 0},  // nine sequence bytes
        {{0x04}, NetcodePacketType::InvalidPacket, 0},                             // no sequence bytes
        {{0x24, 0x01}, NetcodePacketType::InvalidPacket, 0},  // datagram ends inside the sequence
        {{}, NetcodePacketType::InvalidPacket, 0},
        {{0x30}, NetcodePacketType::ConnectionRequest, 0},  // type 0 ignores the high bits
    };
    for (const auto& c : cases) {
        // An empty case has no first byte to show, so the trace prints -1 for it.
        SCOPED_TRACE(c.bytes.empty() ? -1 : c.bytes[0]);
        const NetcodePacketHeader header = PacketIO::ReadHeader(c.bytes);
        EXPECT_EQ(header.PacketType, c.expected);
        EXPECT_EQ(header.SequenceNumber, c.sequence);
    }
}

TEST(PacketCipherTest, AeadIsTheIetfConstructionOfRfc7539) {
    // RFC 7539 section 2.8.2 test vector.
    const std::string text =
        "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, "
        "sunscreen "
        "would be it.";
    NetcodeKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(0x80 + i);
    }
    const Aead::Nonce nonce = {0x07, 0x00, 0x00, 0x00, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};
    const Bytes ad = {0x50, 0x51, 0x52, 0x53, 0xc0, 0xc1, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7};
    const Bytes plain(text.begin(), text.end());
    // The tag is appended to the ciphertext, so the buffer needs MAC_SIZE bytes more than the
    // plaintext.
    Bytes cipher(plain.size() + MAC_SIZE);
    Aead::Encrypt(cipher, plain, ad, nonce, key);
    const Bytes head = {0xd3, 0x1a, 0x8d, 0x34, 0x64, 0x8e, 0x60, 0xdb,
                        0x7b, 0x86, 0xaf, 0xbc, 0x53, 0xef, 0x7e, 0xc2};
    const Bytes tag = {0x1a, 0xe1, 0x0b, 0x59, 0x4f, 0x09, 0xe2, 0x6a,
                       0x7e, 0x90, 0x2e, 0xcb, 0xd0, 0x60, 0x06, 0x91};
    // Only the first 16 ciphertext bytes and the tag are compared. The bytes between are still
    // covered, because the tag is computed over the whole ciphertext.
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 16), head);
    EXPECT_EQ(Bytes(cipher.end() - 16, cipher.end()), tag);
    Bytes back(plain.size());
    EXPECT_TRUE(Aead::Decrypt(back, cipher, ad, nonce, key));
    EXPECT_EQ(back, plain);
}

// Compares the packet writer with a packet assembled by hand. The sequence number is not part of
// the associated data; it takes part in authentication through the nonce.
TEST(PacketCipherTest, NonceIsFourZeroBytesAndSequenceAndAssociatedDataIsVersionProtocolPrefix) {
    const NetcodeKey key = TestKey();
    const std::uint64_t sequence = 0x0A0B0C;
    std::array<std::uint8_t, MAX_PACKET_BYTES> packet{};
    const std::size_t length = PacketIO::WriteKeepAlivePacket(packet, sequence, 3, 16, TestProtocolID, key);

    // The same packet built by hand from the layout.
    Bytes expected = {0x34, 0x0C, 0x0B, 0x0A};
    // Client index 3 and slot count 16, each as a 32-bit little-endian number.
    const Bytes body = {3, 0, 0, 0, 16, 0, 0, 0};
    Bytes ad(NETCODE_VERSION_INFO_STR.begin(), NETCODE_VERSION_INFO_STR.end());
    // The protocol ID goes in with its lowest byte first, so 0x88 comes right after the version
    // text.
    for (int i = 0; i < 8; ++i) {
        ad.push_back(static_cast<std::uint8_t>(TestProtocolID >> (8 * i)));
    }
    ad.push_back(0x34);
    // Four zero bytes, then the sequence as a full 64-bit little-endian number. Unlike in the
    // header, its zero bytes are kept here.
    std::array<std::uint8_t, 12> nonce = {0, 0, 0, 0, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0, 0};
    Bytes cipher(body.size() + MAC_SIZE);
    unsigned long long cipherLength = 0;
    // Calls libsodium directly instead of Aead, so a mistake in that wrapper cannot appear on both
    // sides of the comparison.
    crypto_aead_chacha20poly1305_ietf_encrypt(cipher.data(), &cipherLength, body.data(), body.size(),
                                              ad.data(), ad.size(), nullptr, nonce.data(), key.data());
    expected.insert(expected.end(), cipher.begin(), cipher.end());
    EXPECT_EQ(Bytes(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(length)), expected);
}

// Each expected length is the header, the body and the 16-byte tag. The payload case uses sequence
// 256, which takes two bytes, so its header is 3 long instead of 2. A challenge body is an 8-byte
// token sequence and a 300-byte token, which makes 308.
TEST(PacketBodyTest, PacketLengthsFollowTheBodies) {
    const NetcodeKey key = TestKey();
    std::array<std::uint8_t, MAX_PACKET_BYTES> out{};
    // Only the returned lengths matter in this test, so the contents stay zero and the writers may
    // overwrite the same output buffer.
    const ChallengeTokenBytes challenge{};
    const std::array<std::uint8_t, 1200> payload{};
    struct Case {
        const char* name;
        std::size_t length;
        std::size_t expected;
    };
    const Case cases[] = {
        {"denied", PacketIO::WriteDeniedPacket(out, 0, TestProtocolID, key), 2 + 16},
        {"keep-alive", PacketIO::WriteKeepAlivePacket(out, 0, 1, 2, TestProtocolID, key), 2 + 8 + 16},
        {"challenge",
         PacketIO::WriteChallengePacket(out, NetcodePacketType::ConnectionChallenge, 0, 9, challenge,
                                        TestProtocolID, key),
         2 + 308 + 16},
        {"payload 1200", PacketIO::WritePayloadPacket(out, 256, payload, TestProtocolID, key), 3 + 1200 + 16},
        {"client disconnect", PacketIO::WriteDisconnectPacket(out, 0, "", TestProtocolID, key), 2 + 1 + 16},
        {"replaced disconnect",
         PacketIO::WriteDisconnectPacket(out, 0, Server::ReplacedReason, TestProtocolID, key),
         2 + (1 + 4 + 2 * 36) + 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.length, c.expected) << c.name;
    }
    // Ties the 36 in the table to the real text. A disconnect body is a flag byte, a 4-byte count
    // and two bytes for each unit of the reason, here 1 + 4 + 72 = 77, or 95 with header and tag.
    EXPECT_EQ(std::string_view(Server::ReplacedReason).size(), 36u);
    const std::array<std::uint8_t, 1201> tooLong{};
    // Payloads must hold 1 to 1200 bytes. Both neighbours of that range, 1201 and 0, throw instead
    // of being cut or sent empty.
    EXPECT_THROW(PacketIO::WritePayloadPacket(out, 0, tooLong, TestProtocolID, key), std::out_of_range);
    EXPECT_THROW(PacketIO::WritePayloadPacket(out, 0, {}, TestProtocolID, key), std::out_of_range);
}

// These lengths include the 16-byte tag: 324 is a 308-byte challenge body and 24 an 8-byte
// keep-alive body. A payload needs at least one byte and so starts at 17, while a disconnect may
// consist of the tag alone. Reassign packets are not encrypted, so even the size of a whole
// request is refused for them here.
TEST(PacketBodyTest, EncryptedLengthsOutsideTheAcceptedRangeAreRefusedUnread) {
    struct Case {
        NetcodePacketType type;
        std::size_t length;
        bool accepted;
    };
    const Case cases[] = {
        {NetcodePacketType::ConnectionDenied, 16, true},
        {NetcodePacketType::ConnectionDenied, 17, false},
        {NetcodePacketType::ConnectionChallenge, 324, true},
        {NetcodePacketType::ChallengeResponse, 323, false},
        {NetcodePacketType::ConnectionKeepAlive, 24, true},
        {NetcodePacketType::ConnectionKeepAlive, 25, false},
        {NetcodePacketType::ConnectionPayload, 16, false},
        {NetcodePacketType::ConnectionPayload, 17, true},
        {NetcodePacketType::ConnectionPayload, 1216, true},
        {NetcodePacketType::ConnectionPayload, 1217, false},
        {NetcodePacketType::ConnectionDisconnect, 16, true},
        {NetcodePacketType::ConnectionDisconnect, 15, false},
        {NetcodePacketType::ReassignEndpoint, 1062, false},
        {NetcodePacketType::InvalidPacket, 24, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PacketIO::AcceptedEncryptedLength(c.type, c.length), c.accepted)
            << static_cast<int>(c.type) << " / " << c.length;
    }
}

TEST(PacketBodyTest, EncryptedPacketsRoundTripAndReadTheirBodies) {
    const NetcodeKey key = TestKey();
    std::array<std::uint8_t, MAX_PACKET_BYTES> out{};
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    // Returns a view into plain, which the next call overwrites, so each body has to be read
    // before another packet is opened.
    const auto open = [&](std::size_t length) {
        const auto bytes = std::span<const std::uint8_t>(out).first(length);
        const NetcodePacketHeader header = PacketIO::ReadHeader(bytes);
        const auto size = PacketIO::DecryptPacketBody(bytes, header, TestProtocolID, key, plain);
        EXPECT_TRUE(size.has_value());
        // After a failed decryption this yields an empty body instead of reading an empty
        // optional; the expectation above has already recorded the failure.
        return std::make_pair(header, std::span<const std::uint8_t>(plain).first(size.value_or(0)));
    };

    auto [kaHeader, kaBody] = open(PacketIO::WriteKeepAlivePacket(out, 77, 5, 32, TestProtocolID, key));
    const auto keepAlive = PacketIO::ReadKeepAliveBody(kaHeader, kaBody);
    ASSERT_TRUE(keepAlive);
    EXPECT_EQ(keepAlive->Header.SequenceNumber, 77u);
    EXPECT_EQ(keepAlive->ClientIndex, 5u);
    EXPECT_EQ(keepAlive->MaxSlots, 32u);

    ChallengeTokenBytes token{};
    token[0] = 0xAB;
    // Index 299 is the last byte of the token. Marking both ends shows that the copy is neither
    // shifted nor cut short.
    token[299] = 0xCD;
    auto [chHeader, chBody] = open(PacketIO::WriteChallengePacket(out, NetcodePacketType::ChallengeResponse,
                                                                  1, 1234, token, TestProtocolID, key));
    const auto challenge = PacketIO::ReadChallengeBody(chHeader, chBody);
    ASSERT_TRUE(challenge);
    EXPECT_EQ(challenge->Header.PacketType, NetcodePacketType::ChallengeResponse);
    EXPECT_EQ(challenge->ChallengeTokenSequence, 1234u);
    EXPECT_EQ(challenge->ChallengeTokenBytes, token);

    // Covers no reason, characters outside ASCII including one that needs two UTF-16 units, and a
    // long text for the length limit.
    for (const std::string& reason :
         {std::string(), std::string("Kicked: ünïcødé 🚀"), std::string(600, 'x')}) {
        auto [dcHeader, dcBody] = open(PacketIO::WriteDisconnectPacket(out, 2, reason, TestProtocolID, key));
        const auto disconnect = PacketIO::ReadDisconnectBody(dcHeader, dcBody);
        ASSERT_TRUE(disconnect);
        // substr counts UTF-8 bytes while the limit counts units. The two agree for the plain 'x'
        // text, and the accented reason is short enough to be left whole.
        EXPECT_EQ(disconnect->Reason, reason.substr(0, MAX_DISCONNECT_REASON_UNITS));
    }
}

TEST(PacketBodyTest, DisconnectBodiesWithBadReasonCountsAreNotRead) {
    // 0x16 is the prefix of a disconnect with one sequence byte, and 2 is the length of that
    // header.
    const NetcodePacketHeader header{NetcodePacketType::ConnectionDisconnect, 0, 0x16, 2};
    // The flag announces a reason, but its count reads as -1 in a signed 32-bit number.
    const Bytes negative = {1, 0xFF, 0xFF, 0xFF, 0xFF};
    // Three units would need six bytes and only two follow, so the reader has to compare the count
    // with what is left before it copies.
    const Bytes pastEnd = {1, 3, 0, 0, 0, 'a', 0};
    const Bytes noReason = {0};
    EXPECT_FALSE(PacketIO::ReadDisconnectBody(header, negative));
    EXPECT_FALSE(PacketIO::ReadDisconnectBody(header, pastEnd));
    EXPECT_TRUE(PacketIO::ReadDisconnectBody(header, noReason));
}

// Matches the accepted encrypted length of 16 for a disconnect: the tag alone leaves no body, not
// even a flag byte, and that still has to read as a disconnect.
TEST(PacketBodyTest, AnEmptyDisconnectBodyReadsAsNoReason) {
    const NetcodePacketHeader header{NetcodePacketType::ConnectionDisconnect, 0, 0x16, 2};
    const auto bare = PacketIO::ReadDisconnectBody(header, {});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Reason, "");
}

// Flips the lowest and the highest bit of each byte in turn. A changed prefix alters the
// associated data or makes the header invalid, a changed sequence byte alters the nonce, and the
// remaining bytes are ciphertext or tag. For example, flipping the lowest bit of 0x25 turns the
// payload into a keep-alive of the wrong length.
TEST(PacketCipherTest, AnyTamperedByteFailsAuthentication) {
    const NetcodeKey key = TestKey();
    std::array<std::uint8_t, MAX_PACKET_BYTES> out{};
    const std::array<std::uint8_t, 40> payload = {1, 2, 3};
    const std::size_t length = PacketIO::WritePayloadPacket(out, 300, payload, TestProtocolID, key);
    const Bytes original(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
    std::array<std::uint8_t, MAX_PACKET_BYTES> plain{};
    for (std::size_t i = 0; i < original.size(); ++i) {
        for (const std::uint8_t flip : {0x01, 0x80}) {
            Bytes tampered = original;
            tampered[i] ^= flip;
            // The header is parsed again from the altered bytes, as a receiver would do, so
            // DecryptPacketBody also has to refuse headers that came out invalid.
            const NetcodePacketHeader header = PacketIO::ReadHeader(tampered);
            EXPECT_FALSE(PacketIO::DecryptPacketBody(tampered, header, TestProtocolID, key, plain))
                << "byte " << i << " flip " << int(flip);
        }
    }
    // The untouched packet must still open, otherwise the refusals above would prove nothing. The
    // next two checks change only the protocol ID, which is in the associated data, and then only
    // the key.
    const NetcodePacketHeader header = PacketIO::ReadHeader(original);
    EXPECT_TRUE(PacketIO::DecryptPacketBody(original, header, TestProtocolID, key, plain));
    EXPECT_FALSE(PacketIO::DecryptPacketBody(original, header, TestProtocolID + 1, key, plain));
    EXPECT_FALSE(PacketIO::DecryptPacketBody(original, header, TestProtocolID, TestKey(8), plain));
}

// The fields add up to 1062 bytes: the type at 0, 13 version bytes from 1, the protocol ID at 14,
// the expiration at 22, the token sequence at 30 and 1024 private token bytes from 38 to the end.
// Numbers are little-endian, so 5000 = 0x1388 is stored as 0x88, 0x13.
TEST(ConnectionRequestTest, LayoutAndReader) {
    PrivateTokenBytes privateToken{};
    privateToken[0] = 0x11;
    privateToken[1023] = 0x22;
    const auto request = PacketIO::WriteConnectionRequest(TestProtocolID, 5000, 42, privateToken);
    ASSERT_EQ(request.size(), 1062u);
    EXPECT_EQ(request[0], 0x00);
    EXPECT_EQ(Bytes(request.begin() + 1, request.begin() + 14),
              Bytes(NETCODE_VERSION_INFO_STR.begin(), NETCODE_VERSION_INFO_STR.end()));
    EXPECT_EQ(request[14], 0x88);  // protocol id, little-endian
    EXPECT_EQ(request[22], 0x88);  // expire 5000 = 0x1388
    EXPECT_EQ(request[23], 0x13);
    EXPECT_EQ(request[30], 42);  // token sequence
    EXPECT_EQ(request[38], 0x11);
    EXPECT_EQ(request[1061], 0x22);

    const auto read = PacketIO::ReadConnectionRequest(request, TestProtocolID);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Expiration, 5000u);
    EXPECT_EQ(read->TokenSequenceNum, 42u);
    EXPECT_EQ(read->ConnectTokenBytes, privateToken);

    EXPECT_FALSE(PacketIO::ReadConnectionRequest(request, TestProtocolID + 1));
    // The reader accepts one exact length: a byte less and a byte more are both refused.
    EXPECT_FALSE(PacketIO::ReadConnectionRequest(std::span(request).first(1061), TestProtocolID));
    Bytes longer(request.begin(), request.end());
    longer.push_back(0);
    EXPECT_FALSE(PacketIO::ReadConnectionRequest(longer, TestProtocolID));
    Bytes badVersion(request.begin(), request.end());
    // Index 10 falls inside the version text, which has to match in full.
    badVersion[10] = '2';
    EXPECT_FALSE(PacketIO::ReadConnectionRequest(badVersion, TestProtocolID));
}

TEST(ConnectionRequestTest, ReassignCarriesTheWholeRequestInTheClear) {
    const auto request = PacketIO::WriteConnectionRequest(TestProtocolID, 5000, 42, PrivateTokenBytes{});
    std::array<std::uint8_t, MAX_PACKET_BYTES> out{};
    const std::size_t length = PacketIO::WriteReassignEndpoint(out, 9, request);
    // Two header bytes and the request, with no 16 bytes for a tag.
    ASSERT_EQ(length, 2u + 1062u);
    EXPECT_EQ(out[0], 0x17);
    EXPECT_EQ(out[1], 9);
    const auto bytes = std::span<const std::uint8_t>(out).first(length);
    EXPECT_TRUE(std::equal(request.begin(), request.end(), bytes.begin() + 2));
    const NetcodePacketHeader header = PacketIO::ReadHeader(bytes);
    ASSERT_EQ(header.PacketType, NetcodePacketType::ReassignEndpoint);
    // No key is passed, because the request inside is readable as it stands; only its private
    // token part is sealed.
    EXPECT_TRUE(PacketIO::ReadReassignEndpoint(bytes, header, TestProtocolID));
    // The embedded request has to be complete, so losing its last byte makes the packet
    // unreadable.
    EXPECT_FALSE(PacketIO::ReadReassignEndpoint(bytes.first(length - 1), header, TestProtocolID));
}

// Sequences 256 apart share an entry, and an entry remembers the highest one it accepted. After
// 300 the lower 44 is refused, and 556 replaces 300, which stays refused. 45 belongs to another
// entry, so it is accepted although much higher numbers have been seen.
TEST(ReplayProtectionTest, EntryRuleOfTheWindow) {
    NetcodeReplayProtection window;
    EXPECT_FALSE(window.AlreadyReceived(300));
    EXPECT_TRUE(window.AlreadyReceived(300));
    EXPECT_TRUE(window.AlreadyReceived(44));    // same entry, lower
    EXPECT_FALSE(window.AlreadyReceived(556));  // same entry, higher
    EXPECT_TRUE(window.AlreadyReceived(300));
    EXPECT_FALSE(window.AlreadyReceived(45));

    // With the top bit set, a sequence is reported as new each time it is asked about, so callers
    // get no replay detection for that half of the range.
    const std::uint64_t top = 1ull << 63;
    EXPECT_FALSE(window.AlreadyReceived(top + 5));
    EXPECT_FALSE(window.AlreadyReceived(top + 5));  // never recorded

    EXPECT_FALSE(window.WouldBeReplay(1000));
    EXPECT_FALSE(window.WouldBeReplay(1000));  // checking does not record
    window.Reset();
    // 44 was refused earlier because of 300, so accepting it now shows that Reset emptied the
    // entry.
    EXPECT_FALSE(window.AlreadyReceived(44));
}

TEST(MiscUtilsTest, SequenceBytesAndConstantTimeComparison) {
    // Zero still needs one byte, and the width grows at each power of 256: 255 fits in one byte,
    // 256 takes two, and 2^56 is the first value to need all eight.
    const std::pair<std::uint64_t, int> widths[] = {{0, 1},        {255, 1},        {256, 2},
                                                    {0xFFFFFF, 3}, {1ull << 56, 8}, {~0ull, 8}};
    for (const auto& [sequence, bytes] : widths) {
        EXPECT_EQ(MiscUtils::SequenceBytesRequired(sequence), bytes) << sequence;
    }
    const Bytes a = {1, 2, 3};
    const Bytes b = {1, 2, 4};
    const Bytes c = {1, 2};
    EXPECT_TRUE(MiscUtils::CompareByteArraysConstantTime(a, a));
    EXPECT_FALSE(MiscUtils::CompareByteArraysConstantTime(a, b));
    // Arrays of different length are unequal even when the shorter one is a prefix of the other.
    EXPECT_FALSE(MiscUtils::CompareByteArraysConstantTime(a, c));
    const Endpoint e = *Endpoint::Parse("10.1.2.3", 5);
    // The third argument takes the place of the second endpoint's own port: with 5 it equals e
    // although that endpoint says 9, and with 9 it does not.
    EXPECT_TRUE(MiscUtils::CompareEndpoint(e, e.WithPort(9), 5));
    EXPECT_FALSE(MiscUtils::CompareEndpoint(e, e.WithPort(9), 9));
}

}  // namespace
}  // namespace vireo::connection
