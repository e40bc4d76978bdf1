#pragma once
// Helpers shared by the bit-stream tests: run writes against a real writer and get the flushed bytes, and
// open a reader over given bytes.

#include <cstdint>
#include <functional>
#include <vector>

#include "netcode/io/ByteBuffer.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"

namespace vireo::test {

using Bytes = std::vector<std::uint8_t>;
using WriteOps = std::function<void(IDataWriter&)>;

inline Bytes WrittenBytes(const WriteOps& ops) {
    Pooled<DataWriter> writer = DataWriter::Get();
    ops(*writer);
    writer->Flush();
    auto bytes = writer->Buffer().Bytes();
    return Bytes(bytes.begin(), bytes.end());
}

inline Pooled<DataReader> ReaderOver(const Bytes& bytes) {
    return DataReader::Get(bytes, std::int32_t(bytes.size()));
}

}  // namespace vireo::test
