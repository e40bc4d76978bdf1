/*
 * Keeps the bits in a signed 32-bit integer and does the bit operations on its unsigned form. The
 * length set by SetLength or Reset affects only how ToString renders the value, not which bits can
 * be set.
 */
#include "foundation/util/BitMask.h"

namespace zarvo {

namespace {

std::uint32_t BitAt(int offset) {
    // Masking keeps the shift below 32, where it is defined: offset 33 selects bit 1, offset -1
    // bit 31.
    return 1u << (static_cast<unsigned>(offset) & 31u);
}

}  // namespace

void BitMask::SetLength(int bits) {
    _size = bits;
    // 2^bits, for example 256 for 8; a shift by 63 would not fit the signed type, hence the cap.
    _maxValue = bits < 0 ? 0 : bits > 62 ? INT64_MAX : std::int64_t{1} << bits;
}

void BitMask::Reset(std::int32_t value, int size) {
    _intValue = value;
    SetLength(size);
}

void BitMask::SetTrue(int offset) {
    SetBit(offset, true);
}
void BitMask::SetFalse(int offset) {
    SetBit(offset, false);
}

void BitMask::SetBit(int offset, bool flag) {
    auto bits = static_cast<std::uint32_t>(_intValue);
    bits = flag ? bits | BitAt(offset) : bits & ~BitAt(offset);
    _intValue = static_cast<std::int32_t>(bits);
}

bool BitMask::GetBit(int offset) const {
    return (static_cast<std::uint32_t>(_intValue) & BitAt(offset)) != 0;
}

std::string BitMask::ToString() const {
    std::int64_t value = _intValue;
    if (value < 0) {
        value += _maxValue;
    }
    // Still negative (a size too small for the value): its 32-bit two's complement.
    std::uint64_t bits = value < 0 ? static_cast<std::uint32_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + (bits & 1u)));
        bits >>= 1;
    } while (bits != 0);
    // Compared as int because _size may be negative; 5 at size 8 gives "101", then "00000101".
    if (static_cast<int>(digits.size()) < _size) {
        digits.insert(0, static_cast<std::size_t>(_size) - digits.size(), '0');
    }
    return digits;
}

}  // namespace zarvo
