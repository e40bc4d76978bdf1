/*
 * Pairs a pooled writer with its buffer, feeds byte runs and strings through Emit, and closes the
 * stream. Flush has to follow the last write, because up to 31 bits wait in _scratch until then.
 */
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
    // Equal length alone does not admit the direct path; the text has to be valid as well.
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
    // Without this return a repeated Flush would append another zero word. A writer with no bits
    // also leaves here and produces no bytes.
    if (BitsWritten() == _flushedBits) return;
    if (_bitIndex == 0) {
        _writer.WriteUInt32(0);
    } else {
        _writer.WriteUInt32(std::uint32_t(_scratch >> 32));
        _scratch = 0;
        // Keeps BitsWritten unchanged: after 40 bits, 32 + 8 becomes 40 + 0.
        _wordBits += _bitIndex;
        _bitIndex = 0;
    }
    _flushedBits = BitsWritten();
}

void DataWriter::Reset() {
    _scratch = 0;
    _wordBits = 0;
    _bitIndex = 0;
    _flushedBits = 0;
}

void DataWriter::DisposeHeld() noexcept {
    _writer.Reset();
}

}  // namespace vireo
