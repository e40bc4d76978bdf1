/*
 * Turns fields into bytes and back, and wraps a finished payload in a checked header. Fields carry
 * no names or type tags, so a reader must ask for them in exactly the order and with the types
 * they were written. Every fixed-size read passes through ReadLittleEndian, which holds the bounds
 * check and advances the shared offset.
 */
#include "data/storage/BinaryRecord.h"

#include <bit>
#include <cstring>

namespace skyrend::data {

namespace {
constexpr std::string_view Magic = "SKRB";
// Four bytes of magic and three 32-bit numbers: 4 + 3 x 4 = 16.
constexpr std::size_t HeaderSize = 16;
}  // namespace

// Shifting makes the layout independent of the machine's byte order: 0x01020304 in four bytes is
// stored as 04 03 02 01.
void BinaryWriter::WriteLittleEndian(std::uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) _bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void BinaryWriter::WriteBool(bool value) {
    WriteLittleEndian(value ? 1 : 0, 1);
}
void BinaryWriter::WriteInt32(std::int32_t value) {
    WriteLittleEndian(static_cast<std::uint32_t>(value), 4);
}
void BinaryWriter::WriteUInt32(std::uint32_t value) {
    WriteLittleEndian(value, 4);
}
void BinaryWriter::WriteInt64(std::int64_t value) {
    WriteLittleEndian(static_cast<std::uint64_t>(value), 8);
}
// Stores the bit pattern, not a rounded text form, so negative zero and fractions come back
// exactly.
void BinaryWriter::WriteFloat(float value) {
    WriteLittleEndian(std::bit_cast<std::uint32_t>(value), 4);
}
void BinaryWriter::WriteDouble(double value) {
    WriteLittleEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void BinaryWriter::WriteString(std::string_view value) {
    // A longer size would be cut by the cast below and the prefix would no longer match the bytes.
    if (value.size() > UINT32_MAX) throw BinaryFormatError("String too long for a record");
    WriteUInt32(static_cast<std::uint32_t>(value.size()));
    _bytes.append(value);
}

std::uint64_t BinaryReader::ReadLittleEndian(int byteCount) {
    // Checked before anything is consumed, so a failed read leaves the offset where it was.
    if (Remaining() < static_cast<std::size_t>(byteCount))
        throw BinaryFormatError("Unexpected end of record");
    std::uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        // Without the unsigned char step, a byte of 0x80 or more could sign-extend and set all the
        // higher bits.
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(_bytes[_offset + i])) << (8 * i);
    }
    _offset += static_cast<std::size_t>(byteCount);
    return value;
}

bool BinaryReader::ReadBool() {
    const std::uint64_t value = ReadLittleEndian(1);
    if (value > 1) throw BinaryFormatError("Invalid bool in record");
    return value == 1;
}
std::int32_t BinaryReader::ReadInt32() {
    return static_cast<std::int32_t>(ReadLittleEndian(4));
}
std::uint32_t BinaryReader::ReadUInt32() {
    return static_cast<std::uint32_t>(ReadLittleEndian(4));
}
std::int64_t BinaryReader::ReadInt64() {
    return static_cast<std::int64_t>(ReadLittleEndian(8));
}
float BinaryReader::ReadFloat() {
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadLittleEndian(4)));
}
double BinaryReader::ReadDouble() {
    return std::bit_cast<double>(ReadLittleEndian(8));
}

std::string BinaryReader::ReadString() {
    const std::uint32_t length = ReadUInt32();
    // Tested before the string is built, so a corrupt length cannot trigger a huge allocation.
    if (length > Remaining()) throw BinaryFormatError("Unexpected end of record");
    std::string value(_bytes.substr(_offset, length));
    _offset += length;
    return value;
}

namespace detail {

std::string FrameBinaryRecord(std::uint32_t recordId, std::uint32_t version, std::string_view payload) {
    if (payload.size() > UINT32_MAX) throw BinaryFormatError("Record too large");
    BinaryWriter header;
    header.WriteUInt32(recordId);
    header.WriteUInt32(version);
    header.WriteUInt32(static_cast<std::uint32_t>(payload.size()));
    std::string bytes(Magic);
    bytes.append(header.Bytes());
    bytes.append(payload);
    return bytes;
}

std::string_view UnframeBinaryRecord(std::string_view bytes, std::uint32_t recordId, std::uint32_t maxVersion,
                                     std::uint32_t& version) {
    // The size test also guarantees that the three header reads succeed and that the subtraction
    // further down cannot wrap.
    if (bytes.size() < HeaderSize || bytes.substr(0, Magic.size()) != Magic) {
        throw BinaryFormatError("Not a binary record file");
    }
    BinaryReader header(bytes.substr(Magic.size(), HeaderSize - Magic.size()));
    const std::uint32_t id = header.ReadUInt32();
    // Assigned before the checks, so the caller's version is meaningful only when this function
    // returns normally.
    version = header.ReadUInt32();
    const std::uint32_t length = header.ReadUInt32();
    if (id != recordId) throw BinaryFormatError("The file holds another kind of record");
    if (version == 0 || version > maxVersion) {
        throw BinaryFormatError("Unsupported record version " + std::to_string(version));
    }
    if (length != bytes.size() - HeaderSize) throw BinaryFormatError("Record length does not match the file");
    // A view into the caller's bytes, which must outlive it.
    return bytes.substr(HeaderSize);
}

}  // namespace detail

}  // namespace skyrend::data
