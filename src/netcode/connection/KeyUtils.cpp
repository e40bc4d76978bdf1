/*
 * Fills buffers or whole keys with libsodium random bytes, calling Aead::EnsureInitialised before
 * the generator is used each time.
 */
#include "netcode/connection/KeyUtils.h"

#include <sodium.h>

#include "netcode/connection/Aead.h"

namespace vireo::connection::KeyUtils {

void GenerateKey(std::span<std::uint8_t> buffer) {
    Aead::EnsureInitialised();
    randombytes_buf(buffer.data(), buffer.size());
}

NetcodeKey GenerateKey() {
    NetcodeKey key{};
    GenerateKey(key);
    return key;
}

}  // namespace vireo::connection::KeyUtils
