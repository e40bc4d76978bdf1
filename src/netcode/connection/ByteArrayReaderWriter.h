#pragma once
// Little-endian, bounds-checked writing and reading over a caller's byte span.
// The writer raises std::out_of_range when a write would pass the end: buffer sizes are fixed by the
// formats, so that is a programming error. The reader reads what a remote peer sent and never throws:
// a read past the end fails the reader, yields zeros and every later read fails too; check Ok().

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vireo::connection {

class ByteArrayWriter {
public:
    explicit ByteArrayWriter(std::span<std::uint8_t> buffer) : _buffer(buffer) {}

    template <std::integral T>
    void Write(T value) {
        using U = std::make_unsigned_t<T>;
        auto bits = static_cast<U>(value);
        std::uint8_t* out = Reserve(sizeof(T));
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
    }
    void WriteU8(std::uint8_t v) { Write(v); }
    void WriteU16(std::uint16_t v) { Write(v); }
    void WriteU32(std::uint32_t v) { Write(v); }
    void WriteU64(std::uint64_t v) { Write(v); }
    void WriteI32(std::int32_t v) { Write(v); }

    void WriteBytes(std::span<const std::uint8_t> bytes) {
        if (!bytes.empty()) {
            std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
        }
    }
    // One byte per character.
    void WriteASCII(std::string_view text) {
        WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
    // Signed 32-bit count of UTF-16 units, then each unit as 16 bits.
    void WriteUtf16Text(std::u16string_view text);

    void Seek(std::size_t position) {
        if (position > _buffer.size()) {
            throw std::out_of_range("ByteArrayWriter: seek past the end of the buffer");
        }
        _position = position;
    }
    std::size_t WritePosition() const { return _position; }
    std::size_t Capacity() const { return _buffer.size(); }

private:
    std::uint8_t* Reserve(std::size_t count) {
        if (count > _buffer.size() - _position) {
            throw std::out_of_range("ByteArrayWriter: write past the end of the buffer");
        }
        std::uint8_t* out = _buffer.data() + _position;
        _position += count;
        return out;
    }

    std::span<std::uint8_t> _buffer;
    std::size_t _position = 0;
};

class ByteArrayReader {
public:
    explicit ByteArrayReader(std::span<const std::uint8_t> buffer) : _buffer(buffer) {}

    template <std::integral T>
    T Read() {
        using U = std::make_unsigned_t<T>;
        const std::uint8_t* in = Take(sizeof(T));
        if (in == nullptr) {
            return T{};
        }
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bits = static_cast<U>(bits | (static_cast<U>(in[i]) << (8 * i)));
        }
        return static_cast<T>(bits);
    }
    std::uint8_t ReadU8() { return Read<std::uint8_t>(); }
    std::uint16_t ReadU16() { return Read<std::uint16_t>(); }
    std::uint32_t ReadU32() { return Read<std::uint32_t>(); }
    std::uint64_t ReadU64() { return Read<std::uint64_t>(); }
    std::int32_t ReadI32() { return Read<std::int32_t>(); }

    // Copies out.size() bytes; on failure out is zeroed.
    void ReadBytes(std::span<std::uint8_t> out) {
        const std::uint8_t* in = Take(out.size());
        if (in == nullptr) {
            std::memset(out.data(), 0, out.size());
        } else if (!out.empty()) {
            std::memcpy(out.data(), in, out.size());
        }
    }
    // A view of the next count bytes; empty on failure.
    std::span<const std::uint8_t> ReadSpan(std::size_t count) {
        const std::uint8_t* in = Take(count);
        return in == nullptr ? std::span<const std::uint8_t>{} : std::span<const std::uint8_t>(in, count);
    }
    // Reads a text written by WriteUtf16Text; fails on a negative count or one above maxUnits.
    std::optional<std::u16string> ReadUtf16Text(std::size_t maxUnits);

    void Seek(std::size_t position) {
        if (position > _buffer.size()) {
            _ok = false;
            _position = _buffer.size();
        } else {
            _position = position;
        }
    }
    std::size_t ReadPosition() const { return _position; }
    std::size_t Remaining() const { return _buffer.size() - _position; }
    bool Ok() const { return _ok; }
    void Fail() { _ok = false; }

private:
    const std::uint8_t* Take(std::size_t count) {
        if (!_ok || count > _buffer.size() - _position) {
            _ok = false;
            return nullptr;
        }
        const std::uint8_t* in = _buffer.data() + _position;
        _position += count;
        return in;
    }

    std::span<const std::uint8_t> _buffer;
    std::size_t _position = 0;
    bool _ok = true;
};

inline void ByteArrayWriter::WriteUtf16Text(std::u16string_view text) {
    WriteI32(static_cast<std::int32_t>(text.size()));
    for (char16_t unit : text) {
        WriteU16(static_cast<std::uint16_t>(unit));
    }
}

inline std::optional<std::u16string> ByteArrayReader::ReadUtf16Text(std::size_t maxUnits) {
    const std::int32_t count = ReadI32();
    if (!_ok || count < 0 || static_cast<std::size_t>(count) > maxUnits ||
        static_cast<std::size_t>(count) * 2 > Remaining()) {
        _ok = false;
        return std::nullopt;
    }
    std::u16string text(static_cast<std::size_t>(count), u'\0');
    for (auto& unit : text) {
        unit = static_cast<char16_t>(ReadU16());
    }
    return text;
}

}  // namespace vireo::connection
