#pragma once
// The writer side of the bit stream. Every message, network state and snapshot is written against this
// interface, so the same code can produce bytes (DataWriter) or only count them (DataWriteMeasurer).
//
// Stream layout: 32-bit words stored little-endian, each filled from its most significant bit; a value of n
// bits goes most significant bit first and continues at bit 31 of the next word when it does not fit.
// Byte-aligned data is aligned within the bit stream, not in the byte output.

#include <cstdint>
#include <span>
#include <string_view>

namespace vireo {

class IDataWriter {
public:
    // Which concrete writer this is, for code that writes many fields and calls the concrete class's final
    // operations directly when it knows it (WithConcreteWriter).
    enum class Concrete : std::uint8_t { Other, Bytes, Measurer };

    virtual ~IDataWriter() = default;

    virtual Concrete ConcreteClass() const noexcept { return Concrete::Other; }

    virtual std::int32_t BitsWritten() const = 0;
    virtual std::int32_t BytesWritten() const = 0;
    virtual std::int32_t Position() const = 0;
    virtual void AlignToByte() = 0;
    virtual void Flush() = 0;
    virtual void Reset() = 0;
    virtual void WriteBits(std::uint32_t value, std::int32_t bits) = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteByte(std::uint8_t value) = 0;
    virtual void WriteByteDelta(std::uint8_t baseValue, std::uint8_t value) = 0;
    virtual void WriteByte(std::uint8_t value, std::uint8_t min, std::uint8_t max) = 0;
    virtual void WriteBytes(std::span<const std::uint8_t> value, std::int32_t length) = 0;
    virtual void WriteBytes(std::span<const std::uint8_t> value, std::int32_t offset,
                            std::int32_t length) = 0;
    virtual void WriteChar(char16_t value) = 0;
    virtual void WriteDouble(double value) = 0;
    virtual void WriteDoubleDelta(double baseValue, double value) = 0;
    virtual void WriteInt16(std::int16_t value) = 0;
    virtual void WriteInt16Delta(std::int16_t baseValue, std::int16_t value, bool expectUnchangedValue) = 0;
    virtual void WriteInt32(std::int32_t value) = 0;
    virtual void WriteInt32(std::int32_t value, std::int32_t min, std::int32_t max) = 0;
    virtual void WriteInt32Delta(std::int32_t baseValue, std::int32_t value, bool expectUnchangedValue) = 0;
    virtual void WriteInt64(std::int64_t value) = 0;
    virtual void WriteInt64(std::int64_t value, std::int64_t min, std::int64_t max) = 0;
    virtual void WritePackedSingle(float value, float resolution,
                                   std::span<const std::int32_t> rangeBits) = 0;
    virtual void WritePackedUInt32(std::uint32_t value) = 0;
    virtual void WritePackedUInt64(std::uint64_t value) = 0;
    virtual void WriteSByte(std::int8_t value) = 0;
    virtual void WriteSByteDelta(std::int8_t baseValue, std::int8_t value) = 0;
    virtual void WriteSingle(float value) = 0;
    virtual void WriteSingle(float value, float resolution) = 0;
    virtual void WriteSingle(float value, float min, float max, float resolution) = 0;
    virtual void WriteSingleDelta(float baseValue, float value, float resolution,
                                  bool expectUnchangedValue) = 0;
    virtual void WriteString(std::string_view value) = 0;
    virtual void WriteStringDelta(std::string_view baseValue, std::string_view value) = 0;
    virtual void WriteUInt16(std::uint16_t value) = 0;
    virtual void WriteUInt16Delta(std::uint16_t baseValue, std::uint16_t value,
                                  bool expectUnchangedValue) = 0;
    virtual void WriteUInt16(std::uint16_t value, std::uint16_t min, std::uint16_t max) = 0;
    virtual void WriteUInt32(std::uint32_t value) = 0;
    virtual void WriteUInt32(std::uint32_t value, std::uint32_t min, std::uint32_t max) = 0;
    virtual void WriteUInt32Delta(std::uint32_t baseValue, std::uint32_t value,
                                  bool expectUnchangedValue) = 0;
    virtual void WriteUInt64(std::uint64_t value) = 0;
    virtual void WriteVarInt16(std::int16_t value) = 0;
    virtual void WriteVarInt32(std::int32_t value) = 0;
    virtual void WriteVarUInt16(std::uint16_t value) = 0;
    virtual void WriteVarUInt32(std::uint32_t value) = 0;
};

}  // namespace vireo
