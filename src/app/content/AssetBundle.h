#pragma once
// An opened bundle: its name and the index of its file. Assets come out as copies of their bytes, so a
// bundle can be dropped while its assets are still in use.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/AssetBundleArchive.h"

namespace skyrend::app {

class AssetBundle {
public:
    AssetBundle(std::string name, AssetBundleReader reader)
        : _name(std::move(name)), _reader(std::move(reader)) {}

    // The bundle opened from its file's bytes; none when they are malformed.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string name, std::string bytes);

    const std::string& Name() const { return _name; }
    bool Contains(std::string_view asset) const { return _reader.Find(asset) != nullptr; }
    // The asset of that name, when it is of `type` (any type for an empty one) and its blob is sound.
    std::optional<BundleAsset> LoadAsset(std::string_view asset, std::string_view type = {}) const;
    // Every sound asset of `type`, in the bundle's order.
    std::vector<BundleAsset> LoadAllAssets(std::string_view type) const;

private:
    std::string _name;
    AssetBundleReader _reader;
};

}  // namespace skyrend::app
