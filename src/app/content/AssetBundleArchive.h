#pragma once
// Our bundle file: a fixed header, an index of named, typed assets and their blobs, each blob compressed
// on its own (zstd or zlib) so one asset opens without inflating the rest. All integers little-endian.
//
//   header  "SKRB" | u8 version (1) | u8 compression | u16 reserved (0) | u32 entry count | u64 index size
//   index   per entry: u16 name length, name | u16 type length, type | u64 offset | u64 stored | u64 size
//   blobs   the stored bytes of every entry; offsets count from the end of the index
//
// The reader checks every length, offset and size against the file before it reads anything, caps the
// entry count, the name lengths and each asset's inflated size, and checks that each blob inflates to
// exactly its recorded size: a bundle is downloaded data.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skyrend::app {

enum class BundleCompression : std::uint8_t { None = 0, Zlib = 1, Zstd = 2 };

// One asset as the writer takes it and the reader answers it.
struct BundleAsset {
    std::string Name;
    std::string Type;  // the asset's kind ("Json", "Texture", "Sprite", "SpriteAtlas", "Scene", ...)
    std::string Bytes;
};

class AssetBundleWriter {
public:
    explicit AssetBundleWriter(BundleCompression compression = BundleCompression::Zstd)
        : _compression(compression) {}

    // Throws std::invalid_argument for an empty or over-long name or type, or a repeated name.
    void Add(BundleAsset asset);
    std::string Finish() const;

private:
    BundleCompression _compression;
    std::vector<BundleAsset> _assets;
};

class AssetBundleReader {
public:
    static constexpr std::size_t MaxEntries = 65536;
    static constexpr std::size_t MaxNameLength = 1024;
    static constexpr std::uint64_t MaxAssetSize = std::uint64_t{1} << 30;

    struct Entry {
        std::string Name;
        std::string Type;
        std::uint64_t Offset = 0;
        std::uint64_t StoredSize = 0;
        std::uint64_t Size = 0;
    };

    // The index of a well-formed bundle; none for anything malformed. The bytes are kept (shared by
    // copies of the reader).
    static std::optional<AssetBundleReader> Open(std::string bytes);

    const std::vector<Entry>& Entries() const { return _entries; }
    BundleCompression Compression() const { return _compression; }
    const Entry* Find(std::string_view name) const;
    // The inflated bytes of one entry; none when its blob is corrupt.
    std::optional<std::string> Read(const Entry& entry) const;
    std::optional<BundleAsset> Load(std::string_view name) const;

private:
    AssetBundleReader() = default;

    std::string _bytes;
    std::size_t _blobStart = 0;
    BundleCompression _compression = BundleCompression::None;
    std::vector<Entry> _entries;
};

}  // namespace skyrend::app
