#pragma once
// Decompression of gzip reply bodies ("application/octet-stream" replies of the backend).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skyrend::data {

class GzipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Gzip {
public:
    static constexpr std::size_t ChunkSize = 4096;

    // The decompressed bytes of one gzip stream. Throws GzipError for corrupt or truncated data and
    // when the result would exceed maxBytes (a small hostile body must not inflate without bound).
    static std::string Decompress(std::string_view compressed, std::size_t maxBytes);
};

}  // namespace skyrend::data
