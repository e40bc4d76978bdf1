/*
 * Stores integers into a caller's buffer through one bounds-checked helper, with the public
 * methods choosing only the width.
 */
#include "foundation/util/BytesUtility.h"

namespace zarvo {

namespace {

// Writes the low `count` bytes of value, most significant first, when they fit at offset.
void WriteBigEndian(std::span<std::uint8_t> bytes, std::uint32_t value, int offset, int count) {
    // The sign is tested first, since a negative offset cast to size_t would become huge and could
    // wrap in the sum.
    if (offset < 0 || static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > bytes.size()) {
        return;
    }
    // With count 4 the shifts are 24, 16, 8, 0.
    for (int i = 0; i < count; ++i) {
        bytes[static_cast<std::size_t>(offset + i)] =
            static_cast<std::uint8_t>(value >> (8 * (count - 1 - i)));
    }
}

}  // namespace

void BytesUtility::SetBytesInt(std::span<std::uint8_t> bytes, std::int32_t value, int offset) {
    WriteBigEndian(bytes, static_cast<std::uint32_t>(value), offset, 4);
}

void BytesUtility::SetBytesShort(std::span<std::uint8_t> bytes, std::int32_t value, int offset) {
    // Only the low 16 bits are kept: 70000 (0x11170) is written as 0x11, 0x70.
    WriteBigEndian(bytes, static_cast<std::uint32_t>(value), offset, 2);
}

void BytesUtility::SetByte(std::span<std::uint8_t> bytes, std::uint8_t value, int offset) {
    WriteBigEndian(bytes, value, offset, 1);
}

}  // namespace zarvo
