/*
 * Inflates a gzip body piece by piece with zlib: input is fed in slices of at most ChunkSize,
 * output passes through a fixed buffer, and the size limit is tested before each append.
 * InflateStream owns the zlib state, so a throw on the way frees it too.
 */
#include "data/webservices/Gzip.h"

#include <algorithm>
#include <array>
#include <limits>

#include <zlib.h>

namespace skyrend::data {

namespace {

// Window bits for zlib that select the gzip wrapper instead of the raw zlib one.
constexpr int GzipWindowBits = 16 + MAX_WBITS;

class InflateStream {
public:
    InflateStream() {
        // If this throws, the destructor does not run, so inflateEnd is called only for a stream
        // that started.
        if (inflateInit2(&_stream, GzipWindowBits) != Z_OK) {
            throw GzipError("Unable to start gzip decompression");
        }
    }
    ~InflateStream() { inflateEnd(&_stream); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    z_stream* operator->() { return &_stream; }
    z_stream* get() { return &_stream; }

private:
    z_stream _stream{};
};

}  // namespace

std::string Gzip::Decompress(std::string_view compressed, std::size_t maxBytes) {
    InflateStream stream;
    std::string output;
    std::array<unsigned char, ChunkSize> chunk{};
    std::size_t offset = 0;
    int status = Z_OK;

    while (status != Z_STREAM_END) {
        if (stream->avail_in == 0) {
            // A whole stream reports its end while its last bytes are read, so running out of
            // input earlier means a cut-off body; an empty one fails here in the first round.
            if (offset == compressed.size()) {
                throw GzipError("Truncated gzip data");
            }
            const std::size_t take = std::min(ChunkSize, compressed.size() - offset);
            // zlib's input pointer is not const-qualified; it never writes through it.
            stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + offset));
            stream->avail_in = static_cast<uInt>(take);
            offset += take;
        }
        stream->next_out = chunk.data();
        stream->avail_out = static_cast<uInt>(chunk.size());
        status = inflate(stream.get(), Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            throw GzipError(std::string("Corrupt gzip data: ") +
                            (stream->msg ? stream->msg : "inflate failed"));
        }
        const std::size_t produced = chunk.size() - stream->avail_out;
        // With a limit of 10000, two full chunks bring the output to 8192, and the third throws if
        // it holds more than 1808 bytes.
        if (output.size() + produced > maxBytes) {
            throw GzipError("Decompressed reply exceeds " + std::to_string(maxBytes) + " bytes");
        }
        output.append(reinterpret_cast<const char*>(chunk.data()), produced);
        if (status == Z_BUF_ERROR && stream->avail_in != 0 && produced == 0) {
            throw GzipError("Corrupt gzip data: no progress");
        }
    }
    return output;
}

}  // namespace skyrend::data
