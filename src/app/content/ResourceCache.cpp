/*
 * Gives back users of cached assets, reports their count and logs refused nulls.
 */
#include "app/content/ResourceCache.h"

#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

void ResourceCache::ReleaseAsset(std::string_view name) {
    const auto it = _cache.find(name);
    if (it == _cache.end()) return;
    // Cached (1) and fetched once (2), an asset needs two releases to leave. Erasing drops only
    // the cache's own pointer.
    if (--it->second.ReferenceCount <= 0) _cache.erase(it);
}

int ResourceCache::ReferenceCount(std::string_view name) const {
    const auto it = _cache.find(name);
    return it == _cache.end() ? -1 : it->second.ReferenceCount;
}

void ResourceCache::LogNullAsset(const std::string& name) const {
    if (_logger) _logger->LogError("Attempting to cache a null asset! AssetName: {0}", name);
}

}  // namespace skyrend::app
