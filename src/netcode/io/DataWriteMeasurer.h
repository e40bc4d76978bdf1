#pragma once
// Counts what a DataWriter would write, without producing bytes: exact bits for every operation except the
// float delta, which is sized by an estimate on purpose (it compares the raw difference with the resolution
// instead of the two quantised values, so one bit may be counted where the writer writes more). After Flush,
// Position equals the byte length a DataWriter would produce. GetState/SetState measure a candidate and roll
// back without allocation. Not pooled: each server room owns one.

#include <cstdint>
#include <span>
#include <string_view>

#include "netcode/io/DataWriterBase.h"

namespace vireo {

class DataWriteMeasurer final : public DataWriterBase<DataWriteMeasurer> {
public:
    struct MeasureState {
        std::int32_t _bitsWritten = 0;
        std::int32_t _bitIndex = 0;
        bool _needsFlush = false;
        std::int32_t _pos = 0;
    };

    std::int32_t BitsWritten() const override { return _bitsWritten; }
    std::int32_t BytesWritten() const override { return _bitsWritten / 8; }
    std::int32_t Position() const override { return _pos; }
    void Flush() override;
    void Reset() override;

    MeasureState GetState() const noexcept { return {_bitsWritten, _bitIndex, _flushNeeded, _pos}; }
    void SetState(const MeasureState& state) noexcept;

    // Counts `bits` bits (1..32) without a value.
    void WriteBits(std::int32_t bits);
    using DataWriterBase<DataWriteMeasurer>::WriteBits;

    void WriteSingleDelta(float baseValue, float value, float resolution, bool expectUnchangedValue) override;

private:
    friend class DataWriterBase<DataWriteMeasurer>;

    void Emit(std::uint32_t, std::int32_t bits) { Count(bits); }
    void EmitBytes(std::span<const std::uint8_t> bytes) { Count(std::int64_t(bytes.size()) * 8); }
    void EmitString(std::string_view, std::size_t byteCount) { Count(std::int64_t(byteCount) * 8); }
    [[noreturn]] static void ThrowValueOutOfRange(float min, float max, float value);

    void Count(std::int64_t bits) {
        const std::int64_t end = _bitIndex + bits;
        _pos += std::int32_t(4 * (end / 32));
        _bitIndex = std::int32_t(end % 32);
        _bitsWritten += std::int32_t(bits);
        _flushNeeded = true;
    }

    std::int32_t _bitsWritten = 0;
    std::int32_t _bitIndex = 0;
    bool _flushNeeded = false;
    std::int32_t _pos = 0;
};

}  // namespace vireo
