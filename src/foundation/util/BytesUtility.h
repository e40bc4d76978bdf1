#pragma once
// Big-endian writes into byte arrays; a write that does not fit (or a null array) changes nothing.

#include <cstdint>
#include <span>

namespace zarvo {

class BytesUtility {
public:
    static void SetBytesInt(std::span<std::uint8_t> bytes, std::int32_t value, int offset);
    static void SetBytesShort(std::span<std::uint8_t> bytes, std::int32_t value, int offset);
    static void SetByte(std::span<std::uint8_t> bytes, std::uint8_t value, int offset);
};

}  // namespace zarvo
