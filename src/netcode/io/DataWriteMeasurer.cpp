/*
 * Tallies the bits that writes would take without storing any data. Writes add to the running
 * counts, Flush turns the bits since the last flush into whole words, and SetState puts earlier
 * counts back.
 */
#include "netcode/io/DataWriteMeasurer.h"

#include <cmath>

#include "netcode/io/BitCodec.h"
#include "netcode/io/NetcodeError.h"

namespace vireo {

void DataWriteMeasurer::Flush() {
    if (!_flushNeeded) return;
    _flushNeeded = false;
    // A word is added even on an exact boundary: 31 bits take 4 bytes, 32 take 8.
    _flushedPos += 4 * (_bitsSinceFlush / 32) + 4;
    _bitsSinceFlush = 0;
}

void DataWriteMeasurer::Reset() {
    SetState({});
}

void DataWriteMeasurer::SetState(const MeasureState& state) noexcept {
    _bitsWritten = state._bitsWritten;
    _bitsSinceFlush = state._bitsSinceFlush;
    _flushNeeded = state._needsFlush;
    _flushedPos = state._flushedPos;
}

void DataWriteMeasurer::WriteBits(std::int32_t bits) {
    CheckBits(bits);
    Count(bits);
}

void DataWriteMeasurer::WriteSingleDelta(float baseValue, float value, float resolution,
                                         bool expectUnchangedValue) {
    const float difference = std::fabs(value - baseValue);
    if (expectUnchangedValue) {
        // Only the size matters, so the flag's value is irrelevant here.
        WriteBool(false);
        if (difference <= resolution) return;
    }
    WriteBool(false);  // sign
    const double steps = std::ceil(double(difference / resolution));
    // The cast is undefined for NaN or values too large, so those count as the largest magnitude.
    // A difference of 2.5 steps counts as 3.
    WriteVarUInt32(steps >= 4294967295.0 || std::isnan(steps) ? 0xFFFFFFFFu : std::uint32_t(steps));
}

void DataWriteMeasurer::ThrowValueOutOfRange(float min, float max, float value) {
    ThrowError(ErrorKind::ArgumentOutOfRange, BitCodec::MeasuredValueOutOfRangeText(min, max, value));
}

}  // namespace vireo
