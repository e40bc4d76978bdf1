#include "netcode/io/DataWriter.h"

#include <string>

namespace vireo {

Pooled<DataWriter> DataWriter::Get(ByteBuffer& buffer) {
    Pooled<DataWriter> writer = ObjectPool<DataWriter>::Get();
    writer->_writer.Attach(buffer);
    return writer;
}

Pooled<DataWriter> DataWriter::Get() {
    Pooled<DataWriter> writer = ObjectPool<DataWriter>::Get();
    writer->_writer.Attach(ByteBuffer::Get());
    return writer;
}

void DataWriter::EmitBytes(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) Emit(b, 8);
}

void DataWriter::EmitString(std::string_view text, std::size_t byteCount) {
    if (byteCount == text.size() && Utf8::IsValid(text)) {
        EmitBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        return;
    }
    thread_local std::string sanitized;
    sanitized.clear();
    Utf8::AppendSanitized(text, sanitized);
    EmitBytes({reinterpret_cast<const std::uint8_t*>(sanitized.data()), sanitized.size()});
}

void DataWriter::ThrowValueOutOfRange(float, float, float) {
    ThrowError(ErrorKind::ArgumentOutOfRange, "value");
}

void DataWriter::Flush() {
    if (!_flushNeeded) return;
    _flushNeeded = false;
    if (_bitIndex == 0) {
        _writer.WriteUInt32(0);
    } else {
        _writer.WriteUInt32(std::uint32_t(_scratch >> 32));
        _scratch = 0;
        _bitIndex = 0;
    }
}

void DataWriter::Reset() {
    _scratch = 0;
    _bitsWritten = 0;
    _bitIndex = 0;
    _flushNeeded = false;
}

void DataWriter::DisposeHeld() noexcept {
    _writer.Reset();
}

}  // namespace vireo
