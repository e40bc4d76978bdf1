/*
 * Wraps libsodium's ChaCha20-Poly1305 calls with size checks and builds the nonce from a packet's
 * sequence number.
 */
#include "netcode/connection/Aead.h"

#include <sodium.h>

#include <stdexcept>

namespace vireo::connection::Aead {

// The result of the single attempt is kept, so after a failure every call throws. sodium_init
// returns 1 when the library was already initialised, which counts as success.
void EnsureInitialised() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

// Sequence 0x0102 puts 0x02 in byte 4 and 0x01 in byte 5; the rest stay zero.
Nonce SequenceNonce(std::uint64_t sequence) {
    Nonce nonce{};
    for (int i = 0; i < 8; ++i) {
        nonce[4 + i] = static_cast<std::uint8_t>(sequence >> (8 * i));
    }
    return nonce;
}

void Encrypt(std::span<std::uint8_t> cipher, std::span<const std::uint8_t> plain,
             std::span<const std::uint8_t> associatedData, const Nonce& nonce, const NetcodeKey& key) {
    if (cipher.size() != plain.size() + MAC_SIZE) {
        throw std::invalid_argument("Aead::Encrypt: cipher buffer must be plain size + MAC");
    }
    EnsureInitialised();
    unsigned long long written = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(cipher.data(), &written, plain.data(), plain.size(),
                                              associatedData.data(), associatedData.size(), nullptr,
                                              nonce.data(), key.data());
}

bool Decrypt(std::span<std::uint8_t> plain, std::span<const std::uint8_t> cipher,
             std::span<const std::uint8_t> associatedData, const Nonce& nonce, const NetcodeKey& key) {
    // A wrong length is an ordinary failure here, not an exception as in Encrypt. Testing for the
    // MAC first keeps the subtraction from wrapping below zero.
    if (cipher.size() < MAC_SIZE || plain.size() != cipher.size() - MAC_SIZE) {
        return false;
    }
    EnsureInitialised();
    unsigned long long written = 0;
    return crypto_aead_chacha20poly1305_ietf_decrypt(plain.data(), &written, nullptr, cipher.data(),
                                                     cipher.size(), associatedData.data(),
                                                     associatedData.size(), nonce.data(), key.data()) == 0;
}

}  // namespace vireo::connection::Aead
