/*
 * Seals a client id and user data into a fixed-size challenge token and opens it again. Both
 * directions must use the same key, sequence and field order, because the sequence gives the nonce
 * and the plain layout carries no field tags.
 */
#include "netcode/connection/NetcodeChallengeToken.h"

#include <array>

#include "netcode/connection/Aead.h"
#include "netcode/connection/ByteArrayReaderWriter.h"

namespace vireo::connection {

ChallengeTokenBytes NetcodeChallengeToken::Encrypt(std::uint64_t sequence,
                                                   const NetcodeKey& challengeKey) const {
    // Zero-filled so that the bytes after the user data are defined padding.
    std::array<std::uint8_t, PlainBytes> plain{};
    ByteArrayWriter writer(plain);
    writer.WriteU64(ClientID);
    writer.WriteBytes(UserData);
    ChallengeTokenBytes encrypted{};
    Aead::Encrypt(encrypted, plain, {}, Aead::SequenceNonce(sequence), challengeKey);
    return encrypted;
}

std::optional<NetcodeChallengeToken> NetcodeChallengeToken::Decrypt(std::span<const std::uint8_t> encrypted,
                                                                    std::uint64_t sequence,
                                                                    const NetcodeKey& challengeKey) {
    if (encrypted.size() != NETCODE_CHALLENGE_TOKEN_BYTES) {
        return std::nullopt;
    }
    std::array<std::uint8_t, PlainBytes> plain{};
    if (!Aead::Decrypt(plain, encrypted, {}, Aead::SequenceNonce(sequence), challengeKey)) {
        return std::nullopt;
    }
    ByteArrayReader reader(plain);
    // Fields are taken out only after decryption has verified the MAC, so altered bytes never
    // reach the token.
    NetcodeChallengeToken token;
    token.ClientID = reader.ReadU64();
    reader.ReadBytes(token.UserData);
    return token;
}

}  // namespace vireo::connection
