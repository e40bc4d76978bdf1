/*
 * Writes and reads a bundle file made of a fixed header, an index and the compressed blobs, in
 * that order. The writer compresses each asset separately and records where its blob lies; the
 * reader checks the header and the whole index on opening, then inflates a blob when it is asked
 * for. A damaged index therefore refuses the file, while a damaged blob fails just its own asset.
 * Both sides must keep the same field order and widths.
 */
#include "app/content/AssetBundleArchive.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>

namespace skyrend::app {

namespace {

constexpr std::string_view Magic = "SKRB";
constexpr std::uint8_t Version = 1;
// Magic 4, version 1, compression 1, reserved 2, asset count 4 and index size 8: 20 bytes.
constexpr std::size_t HeaderSize = 4 + 1 + 1 + 2 + 4 + 8;

// Writes the lowest byte first whatever the host's byte order, so a 16-bit 0x0102 is stored as 02
// 01. Cursor::Get is its mirror.
template <class T>
void Put(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i) & 0xFF));
    }
}

// The length prefix has 16 bits and the cast would cut a longer one, so this relies on Add having
// limited names and types.
void PutText(std::string& out, std::string_view text) {
    Put<std::uint16_t>(out, static_cast<std::uint16_t>(text.size()));
    out.append(text);
}

// Bounds-checked cursor over the file; every read says whether it fitted.
class Cursor {
public:
    // Holds a view, so the bytes must stay in place while the cursor is in use.
    explicit Cursor(std::string_view bytes) : _bytes(bytes) {}

    template <class T>
    bool Get(T& value) {
        // _at does not pass the size, so this subtraction cannot wrap. On failure neither the
        // value nor the position changes.
        if (_bytes.size() - _at < sizeof(T)) return false;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            v |= std::uint64_t{static_cast<std::uint8_t>(_bytes[_at + i])} << (8 * i);
        }
        value = static_cast<T>(v);
        _at += sizeof(T);
        return true;
    }
    // Refuses empty and overlong texts as well as cut ones: a length of 5 with 3 bytes left fails.
    // The length has been consumed by then, so a caller should give up after a failure.
    bool GetText(std::string& text, std::size_t maxLength) {
        std::uint16_t length = 0;
        if (!Get(length) || length == 0 || length > maxLength || _bytes.size() - _at < length) return false;
        text.assign(_bytes.substr(_at, length));
        _at += length;
        return true;
    }
    std::size_t At() const { return _at; }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
};

std::string Compress(BundleCompression compression, std::string_view raw) {
    switch (compression) {
        case BundleCompression::None:
            return std::string(raw);
        case BundleCompression::Zstd: {
            // Sized for the worst case so that the compressor has room, then cut to the real
            // length.
            std::string out(ZSTD_compressBound(raw.size()), '\0');
            const std::size_t n = ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3);
            if (ZSTD_isError(n)) throw std::runtime_error(ZSTD_getErrorName(n));
            out.resize(n);
            return out;
        }
        case BundleCompression::Zlib: {
            // Goes in as the buffer's capacity and comes back as the number of bytes written.
            uLongf length = compressBound(static_cast<uLong>(raw.size()));
            std::string out(length, '\0');
            if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                          reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                          Z_DEFAULT_COMPRESSION) != Z_OK) {
                throw std::runtime_error("zlib compression failed");
            }
            out.resize(length);
            return out;
        }
    }
    throw std::invalid_argument("unknown compression");
}

// Exactly `size` bytes or none: a blob that inflates to more or less than its index says is corrupt. The
// output grows only as bytes really come out, so a claimed size alone never allocates.
std::optional<std::string> Inflate(BundleCompression compression, std::string_view stored,
                                   std::uint64_t size) {
    constexpr std::size_t Chunk = 64 * 1024;
    std::string out;
    char buffer[Chunk];
    const auto take = [&](std::size_t produced) {
        // Keeps out.size() at or below `size`, so the subtraction cannot wrap. For a size of
        // 100000, a first chunk of 65536 leaves 34464, and a larger second chunk is refused before
        // it is appended.
        if (produced > size - out.size()) return false;
        out.append(buffer, produced);
        return true;
    };
    switch (compression) {
        case BundleCompression::None:
            if (stored.size() != size) return std::nullopt;
            return std::string(stored);
        case BundleCompression::Zstd: {
            std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(),
                                                                              &ZSTD_freeDStream);
            if (!stream) return std::nullopt;
            ZSTD_inBuffer in{stored.data(), stored.size(), 0};
            // Starts nonzero so that an empty input enters the loop and is refused as truncated.
            std::size_t pending = 1;
            // The decoder can hold output after the input is used up, hence the second condition.
            // Input left after a finished frame is decoded as a further frame, so stray bytes
            // there make an error.
            while (in.pos < in.size || pending != 0) {
                ZSTD_outBuffer chunk{buffer, Chunk, 0};
                pending = ZSTD_decompressStream(stream.get(), &chunk, &in);
                if (ZSTD_isError(pending) || !take(chunk.pos)) return std::nullopt;
                // Input used up, nothing produced and the frame unfinished: truncated.
                if (in.pos == in.size && chunk.pos == 0 && pending != 0) return std::nullopt;
            }
            break;
        }
        case BundleCompression::Zlib: {
            z_stream zs{};
            if (inflateInit(&zs) != Z_OK) return std::nullopt;
            // Set up after inflateInit has succeeded, so that each return below frees zlib's
            // state.
            std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, &inflateEnd);
            int status = Z_OK;
            std::size_t consumed = 0;
            while (status != Z_STREAM_END) {
                // avail_in is narrower than size_t on common 64-bit platforms, so the input is fed
                // in steps of at most 1 GiB.
                const std::size_t step = std::min<std::size_t>(stored.size() - consumed, 1u << 30);
                zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.data() + consumed));
                zs.avail_in = static_cast<uInt>(step);
                zs.next_out = reinterpret_cast<Bytef*>(buffer);
                zs.avail_out = static_cast<uInt>(Chunk);
                status = inflate(&zs, Z_NO_FLUSH);
                // avail_in now holds what zlib left unread; the next round resumes from there.
                consumed += step - zs.avail_in;
                const std::size_t produced = Chunk - zs.avail_out;
                if ((status != Z_OK && status != Z_STREAM_END) || !take(produced)) return std::nullopt;
                // All input is used and nothing came out, so the stream is cut short; without this
                // test the loop could not count on progress.
                if (status == Z_OK && produced == 0 && consumed == stored.size()) return std::nullopt;
            }
            // Bytes after the end of the stream count as corruption.
            if (consumed != stored.size()) return std::nullopt;
            break;
        }
        default:
            return std::nullopt;
    }
    // Catches a blob that ended too early; one that is too long was stopped in `take`.
    if (out.size() != size) return std::nullopt;
    return out;
}

}  // namespace

void AssetBundleWriter::Add(BundleAsset asset) {
    const auto fits = [](const std::string& text) {
        return !text.empty() && text.size() <= AssetBundleReader::MaxNameLength;
    };
    // Open applies the same limits to names and types, so breaking them is reported while packing.
    if (!fits(asset.Name) || !fits(asset.Type)) throw std::invalid_argument("bad asset name or type");
    for (const BundleAsset& other : _assets) {
        if (other.Name == asset.Name) throw std::invalid_argument("asset name repeated: " + asset.Name);
    }
    if (_assets.size() >= AssetBundleReader::MaxEntries) throw std::invalid_argument("too many assets");
    _assets.push_back(std::move(asset));
}

std::string AssetBundleWriter::Finish() const {
    std::string index;
    std::string blobs;
    for (const BundleAsset& asset : _assets) {
        const std::string stored = Compress(_compression, asset.Bytes);
        PutText(index, asset.Name);
        PutText(index, asset.Type);
        // Offsets count from the start of the blob area, so this must run before the blob is
        // appended: blobs of 10 and 25 bytes get offsets 0 and 10.
        Put<std::uint64_t>(index, blobs.size());
        Put<std::uint64_t>(index, stored.size());
        Put<std::uint64_t>(index, asset.Bytes.size());
        blobs += stored;
    }
    std::string out(Magic);
    Put<std::uint8_t>(out, Version);
    Put<std::uint8_t>(out, static_cast<std::uint8_t>(_compression));
    // The reserved field; Open refuses a file in which it is not zero.
    Put<std::uint16_t>(out, 0);
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(_assets.size()));
    Put<std::uint64_t>(out, index.size());
    return out + index + blobs;
}

std::optional<AssetBundleReader> AssetBundleReader::Open(std::string bytes) {
    if (bytes.size() < HeaderSize || std::string_view(bytes).substr(0, 4) != Magic) return std::nullopt;
    Cursor header(std::string_view(bytes).substr(4, HeaderSize - 4));
    std::uint8_t version = 0;
    std::uint8_t compression = 0;
    std::uint16_t reserved = 0;
    std::uint32_t count = 0;
    std::uint64_t indexSize = 0;
    // The results can be ignored because the size test above guarantees the 16 bytes these five
    // reads take. Their order must match Finish.
    header.Get(version);
    header.Get(compression);
    header.Get(reserved);
    header.Get(count);
    header.Get(indexSize);
    // The index size is compared with the bytes that remain before it is used in any sum, so a
    // huge claim cannot overflow the blob start.
    if (version != Version || reserved != 0 ||
        compression > static_cast<std::uint8_t>(BundleCompression::Zstd) || count > MaxEntries ||
        indexSize > bytes.size() - HeaderSize) {
        return std::nullopt;
    }
    AssetBundleReader reader;
    reader._compression = static_cast<BundleCompression>(compression);
    // With an index of 60 bytes the blobs start at 80, and a file of 200 bytes has 120 blob bytes.
    reader._blobStart = HeaderSize + static_cast<std::size_t>(indexSize);
    const std::uint64_t blobBytes = bytes.size() - reader._blobStart;
    Cursor index(std::string_view(bytes).substr(HeaderSize, static_cast<std::size_t>(indexSize)));
    std::set<std::string, std::less<>> names;
    // The count was limited above, so a forged header cannot ask for an unbounded reservation.
    reader._entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry;
        if (!index.GetText(entry.Name, MaxNameLength) || !index.GetText(entry.Type, MaxNameLength) ||
            !index.Get(entry.Offset) || !index.Get(entry.StoredSize) || !index.Get(entry.Size)) {
            return std::nullopt;
        }
        // Subtraction order keeps the range check free of overflow.
        if (entry.Offset > blobBytes || entry.StoredSize > blobBytes - entry.Offset ||
            entry.Size > MaxAssetSize || !names.insert(entry.Name).second) {
            return std::nullopt;
        }
        // The entry's range now lies inside the blob area and its name is unique, which Read and
        // Find depend on.
        reader._entries.push_back(std::move(entry));
    }
    // The entries must fill the index exactly; leftover bytes mean that the count and the index
    // disagree.
    if (index.At() != indexSize) return std::nullopt;
    // Moved last, because the index cursor views this string and moving it could invalidate that
    // view.
    reader._bytes = std::move(bytes);
    return reader;
}

const AssetBundleReader::Entry* AssetBundleReader::Find(std::string_view name) const {
    for (const Entry& entry : _entries) {
        if (entry.Name == name) return &entry;
    }
    return nullptr;
}

// The entry must come from this reader: its range was checked against this file in Open and is not
// checked again here.
std::optional<std::string> AssetBundleReader::Read(const Entry& entry) const {
    const std::string_view stored = std::string_view(_bytes).substr(
        _blobStart + static_cast<std::size_t>(entry.Offset), static_cast<std::size_t>(entry.StoredSize));
    return Inflate(_compression, stored, entry.Size);
}

std::optional<BundleAsset> AssetBundleReader::Load(std::string_view name) const {
    const Entry* entry = Find(name);
    if (entry == nullptr) return std::nullopt;
    std::optional<std::string> bytes = Read(*entry);
    if (!bytes) return std::nullopt;
    return BundleAsset{entry->Name, entry->Type, std::move(*bytes)};
}

}  // namespace skyrend::app
