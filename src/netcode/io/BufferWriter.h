#pragma once
// Byte appender over a ByteBuffer, either the caller's (left alone on release) or one it owns (returned to
// its pool on release). Appends always go to the end of the buffer; Position/Seek only record a position.

#include <cstdint>

#include "netcode/io/ByteBuffer.h"
#include "netcode/io/IPoolable.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

class BufferWriter final : public IPoolable {
public:
    static Pooled<BufferWriter> Get(ByteBuffer& buffer);
    static Pooled<BufferWriter> Get();

    void Attach(ByteBuffer& buffer);
    void Attach(Pooled<ByteBuffer> owned);
    bool IsAttached() const noexcept { return _internalBuffer != nullptr; }
    bool IsExternalBuffer() const noexcept { return _isExternalBuffer; }

    void WriteByte(std::uint8_t value);
    void WriteUInt32(std::uint32_t value);

    std::int32_t Position() const noexcept { return _writePos; }
    void Seek(std::int32_t writePos);
    std::int32_t BufferLength() const;
    ByteBuffer& InternalBuffer();
    const ByteBuffer& InternalBuffer() const;

    void Reset() override;

private:
    ByteBuffer& Buffer() const;

    ByteBuffer* _internalBuffer = nullptr;
    Pooled<ByteBuffer> _owned;
    bool _isExternalBuffer = false;
    std::int32_t _writePos = 0;
};

}  // namespace vireo
