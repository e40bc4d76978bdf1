#pragma once
// Loaded assets by exact name with a count of their users. Assets of any type are held as shared
// pointers; a lookup as another type answers none and does not count.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::app {

struct ReferencedAsset {
    std::any Asset;  // std::shared_ptr<T>
    int ReferenceCount = 1;
};

class ResourceCache {
public:
    explicit ResourceCache(std::shared_ptr<zarvo::IZarvoLog> logger) : _logger(std::move(logger)) {}

    // A name already cached keeps its first asset and count; a null asset is refused (logged).
    template <class T>
    void CacheAsset(const std::string& name, std::shared_ptr<T> asset);
    // The asset as T, counting one more user; none (and no count) when it is missing or of another type.
    template <class T>
    std::shared_ptr<T> GetAsset(std::string_view name);
    bool ContainsAssets(std::string_view name) const { return _cache.find(name) != _cache.end(); }
    // One user fewer; the entry goes at 0.
    void ReleaseAsset(std::string_view name);
    void ClearCache() { _cache.clear(); }
    void Dispose() { ClearCache(); }
    // -1 when not cached.
    int ReferenceCount(std::string_view name) const;

private:
    void LogNullAsset(const std::string& name) const;

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::map<std::string, ReferencedAsset, std::less<>> _cache;
};

template <class T>
void ResourceCache::CacheAsset(const std::string& name, std::shared_ptr<T> asset) {
    if (!asset) {
        LogNullAsset(name);
        return;
    }
    _cache.try_emplace(name, ReferencedAsset{std::move(asset), 1});
}

template <class T>
std::shared_ptr<T> ResourceCache::GetAsset(std::string_view name) {
    const auto it = _cache.find(name);
    if (it == _cache.end()) return nullptr;
    const auto* asset = std::any_cast<std::shared_ptr<T>>(&it->second.Asset);
    if (!asset) return nullptr;
    ++it->second.ReferenceCount;
    return *asset;
}

}  // namespace skyrend::app
