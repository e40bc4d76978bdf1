#pragma once
// ChaCha20-Poly1305 in the IETF form of RFC 7539 (96-bit nonce), the only cipher the layer speaks.
// Nonces are four zero bytes followed by a little-endian 64-bit sequence.

#include <array>
#include <cstdint>
#include <span>

#include "netcode/connection/Defines.h"

namespace vireo::connection::Aead {

inline constexpr std::size_t NonceBytes = 12;
using Nonce = std::array<std::uint8_t, NonceBytes>;

// Initialises libsodium once per process; raises std::runtime_error when it cannot.
void EnsureInitialised();

Nonce SequenceNonce(std::uint64_t sequence);

// cipher must hold plain.size() + MAC_SIZE bytes; cipher and plain may start at the same address.
void Encrypt(std::span<std::uint8_t> cipher, std::span<const std::uint8_t> plain,
             std::span<const std::uint8_t> associatedData, const Nonce& nonce, const NetcodeKey& key);

// plain must hold cipher.size() - MAC_SIZE bytes; false (plain unspecified) when the MAC does not verify.
bool Decrypt(std::span<std::uint8_t> plain, std::span<const std::uint8_t> cipher,
             std::span<const std::uint8_t> associatedData, const Nonce& nonce, const NetcodeKey& key);

}  // namespace vireo::connection::Aead
