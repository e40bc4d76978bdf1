/*
 * Wraps the archive reader in a named, shareable bundle and adds filtering by asset type. Blobs
 * are decompressed on each load, not when the bundle is opened.
 */
#include "app/content/AssetBundle.h"

namespace skyrend::app {

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string name, std::string bytes) {
    std::optional<AssetBundleReader> reader = AssetBundleReader::Open(std::move(bytes));
    if (!reader) return nullptr;
    return std::make_shared<AssetBundle>(std::move(name), std::move(*reader));
}

std::optional<BundleAsset> AssetBundle::LoadAsset(std::string_view asset, std::string_view type) const {
    std::optional<BundleAsset> loaded = _reader.Load(asset);
    // The type is compared after the blob was inflated, so a mismatch still costs the
    // decompression.
    if (loaded && !type.empty() && loaded->Type != type) return std::nullopt;
    return loaded;
}

std::vector<BundleAsset> AssetBundle::LoadAllAssets(std::string_view type) const {
    std::vector<BundleAsset> assets;
    for (const AssetBundleReader::Entry& entry : _reader.Entries()) {
        if (entry.Type != type) continue;
        // A corrupt blob is left out and the remaining assets are still returned.
        if (std::optional<std::string> bytes = _reader.Read(entry)) {
            assets.push_back({entry.Name, entry.Type, std::move(*bytes)});
        }
    }
    return assets;
}

}  // namespace skyrend::app
