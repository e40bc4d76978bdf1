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
    static constexpr Concrete ConcreteKind = Concrete::Measurer;

    struct MeasureState {
        std::int32_t _bitsWritten = 0;
        std::int32_t _bitsSinceFlush = 0;
        bool _needsFlush = false;
        std::int32_t _flushedPos = 0;
    };

    std::int32_t BitsWritten() const override { return _bitsWritten; }
    std::int32_t BytesWritten() const override { return _bitsWritten / 8; }
    std::int32_t Position() const override { return _flushedPos + 4 * (_bitsSinceFlush / 32); }
    void Flush() override;
    void Reset() override;

    MeasureState GetState() const noexcept {
        return {_bitsWritten, _bitsSinceFlush, _flushNeeded, _flushedPos};
    }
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

    // Only sums: the words the bits fill are worked out when Position or Flush asks.
    void Count(std::int64_t bits) {
        _bitsSinceFlush += std::int32_t(bits);
        _bitsWritten += std::int32_t(bits);
        _flushNeeded = true;
    }

    std::int32_t _bitsWritten = 0;
    std::int32_t _bitsSinceFlush = 0;
    bool _flushNeeded = false;
    std::int32_t _flushedPos = 0;  // the bytes of the words written up to the last Flush
};

}  // namespace vireo
