#pragma once
// The binary file form of a record. A record type opts in by declaring a record id, its current format
// version and how it writes and reads its fields:
//
//   struct Settings {
//       static constexpr std::uint32_t BinaryRecordId = 0x55534554;  // unique per record type
//       static constexpr std::uint32_t BinaryRecordVersion = 2;
//       void WriteBinary(BinaryWriter& w) const;
//       void ReadBinary(BinaryReader& r, std::uint32_t version);  // any version 1..BinaryRecordVersion
//   };
//
// A file holds "SKRB", the record id, the version and the payload length (each 32-bit little-endian),
// then the payload. Reading checks all four against the requested type, so a file can only ever be read
// back as the kind of record it holds; it never chooses what to create.

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skyrend::data {

class BinaryFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Little-endian fields appended to a byte string.
class BinaryWriter {
public:
    void WriteBool(bool value);
    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteInt64(std::int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteString(std::string_view value);  // 32-bit byte count, then the bytes

    const std::string& Bytes() const { return _bytes; }
    std::string TakeBytes() { return std::move(_bytes); }

private:
    void WriteLittleEndian(std::uint64_t value, int byteCount);
    std::string _bytes;
};

// Reads the fields back; every read past the end throws BinaryFormatError.
class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : _bytes(bytes) {}

    bool ReadBool();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    float ReadFloat();
    double ReadDouble();
    std::string ReadString();

    std::size_t Remaining() const { return _bytes.size() - _offset; }

private:
    std::uint64_t ReadLittleEndian(int byteCount);
    std::string_view _bytes;
    std::size_t _offset = 0;
};

template <class T>
concept BinaryRecord = std::default_initializable<T> &&
    requires(const T& record, T& target, BinaryWriter& writer, BinaryReader& reader) {
    { T::BinaryRecordId } -> std::convertible_to<std::uint32_t>;
    { T::BinaryRecordVersion } -> std::convertible_to<std::uint32_t>;
    record.WriteBinary(writer);
    target.ReadBinary(reader, std::uint32_t{});
};

namespace detail {
std::string FrameBinaryRecord(std::uint32_t recordId, std::uint32_t version, std::string_view payload);
// The payload of a framed record after checking its magic, id, version range and length.
std::string_view UnframeBinaryRecord(std::string_view bytes, std::uint32_t recordId, std::uint32_t maxVersion,
                                     std::uint32_t& version);
}  // namespace detail

template <BinaryRecord T>
std::string EncodeBinaryRecord(const T& record) {
    BinaryWriter writer;
    record.WriteBinary(writer);
    return detail::FrameBinaryRecord(T::BinaryRecordId, T::BinaryRecordVersion, writer.Bytes());
}

// Throws BinaryFormatError when the bytes are not a well-formed record of type T.
template <BinaryRecord T>
T DecodeBinaryRecord(std::string_view bytes) {
    std::uint32_t version = 0;
    BinaryReader reader(
        detail::UnframeBinaryRecord(bytes, T::BinaryRecordId, T::BinaryRecordVersion, version));
    T record{};
    record.ReadBinary(reader, version);
    if (reader.Remaining() != 0) throw BinaryFormatError("Record has unread bytes at its end");
    return record;
}

}  // namespace skyrend::data
