#pragma once
// What the real bundle service needs before it starts from the installed content:
//  - SeedShippedBundleManifest: an offline start reads the platform manifest and the content sizes
//    ("Contents.json") from application data, which only an online start writes. A fresh install has
//    neither, and an update leaves the previous manifest there, which the client manifest's hash then
//    refuses. Both are copied from the shipped "AssetBundles" folder in those two cases.
//  - ToBundleServiceSettings: the designer's resource settings as the bundle service takes them.
//  - BundlePlatformName: the platform whose bundles the game asks for.

#include <filesystem>
#include <string>
#include <string_view>

#include "app/content/AssetBundleService.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentSettingsRecords.h"
#include "data/storage/IStorageService.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

enum class ShippedBundleSeed {
    Kept,            // the stored copies are the installed ones
    SizesCopied,     // the manifest was current, the content sizes missing
    ManifestCopied,  // the manifest was missing or at another hash: both files copied
    Failed,          // a shipped file could not be read or a copy not written (logged)
};

// `shippedContent` holds "AssetBundles/<platform>" and "AssetBundles/Contents.json".
ShippedBundleSeed SeedShippedBundleManifest(data::IStorageService& storage,
                                            const std::filesystem::path& shippedContent,
                                            std::string_view platform, const ClientManifest& manifest,
                                            zarvo::IZarvoLog& log);

// The platform's name, but "Linux" on Linux: the content packer publishes the desktop bundles under that
// name, which the general platform names leave out ("NotSupported").
std::string BundlePlatformName();

AssetBundleServiceSettings ToBundleServiceSettings(const ResourceSettings& settings);

}  // namespace skyrend::app
