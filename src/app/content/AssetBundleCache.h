#pragma once
// The hash-versioned bundle cache on disk: <root>/<bundle name>/<32 hex digits of the content hash>. A
// version is stored only when its bytes hash to the version it is stored under, and read back only when
// they still do, so a bundle is never opened from bytes that differ from its manifest hash. Bundle names
// pass ContentName before any path is formed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/content/ContentHash.h"

namespace skyrend::app {

enum class CacheResult { Stored, UnsafeName, HashMismatch, WriteFailed };

class AssetBundleCache {
public:
    explicit AssetBundleCache(std::filesystem::path root) : _root(std::move(root)) {}

    const std::filesystem::path& Root() const { return _root; }

    bool IsVersionCached(std::string_view bundle, const ContentHash& hash) const;
    // Whether any version of the bundle is cached.
    bool HasAnyVersion(std::string_view bundle) const;
    CacheResult Store(std::string_view bundle, const ContentHash& hash, std::string_view bytes);
    // The cached bytes of that version; none when missing, unreadable or no longer matching the hash (such
    // a file is removed).
    std::optional<std::string> Load(std::string_view bundle, const ContentHash& hash);
    // Drops every cached version of the bundle except `keep`.
    void ClearOtherCachedVersions(std::string_view bundle, const ContentHash& keep);
    // Removes every cached bundle.
    bool ClearCache();

private:
    std::optional<std::filesystem::path> Folder(std::string_view bundle) const;
    std::optional<std::filesystem::path> File(std::string_view bundle, const ContentHash& hash) const;

    std::filesystem::path _root;
};

}  // namespace skyrend::app
