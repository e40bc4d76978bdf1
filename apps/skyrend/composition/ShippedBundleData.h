#pragma once
// What the real bundle service needs before it starts from the installed content:
//  - SeedShippedBundleManifest: an offline start reads the platform manifest and the content sizes
//    ("Contents.json") from application data, which only an online start writes. A fresh install has
//    neither, and an update leaves the previous manifest there, which the client manifest's hash then
//    refuses. Both are copied from the shipped "AssetBundles" folder in those two cases, and the sizes
//    also when the stored copy does not read.
//  - SeedShippedStaticData: an offline start without readable static data of its own begins from the
//    shipped document and arena files.
//  - ToBundleServiceSettings: the designer's resource settings as the bundle service takes them.
//  - BundlePlatformName: the platform whose bundles the game asks for.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/content/AssetBundleService.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentSettingsRecords.h"
#include "data/storage/IStorageService.h"
#include "foundation/logging/IZarvoLog.h"
#include "online/client/ArenaCache.h"

namespace skyrend::app {

enum class ShippedBundleSeed {
    Kept,            // the stored copies are the installed ones
    SizesCopied,     // the manifest was current, the content sizes missing or unreadable
    ManifestCopied,  // the manifest was missing or at another hash: both files copied
    Failed,          // a shipped file could not be read or a copy not written (logged)
};

// `shippedContent` holds "AssetBundles/<platform>" and "AssetBundles/Contents.json".
ShippedBundleSeed SeedShippedBundleManifest(data::IStorageService& storage,
                                            const std::filesystem::path& shippedContent,
                                            std::string_view platform, const ClientManifest& manifest,
                                            zarvo::IZarvoLog& log);

// Stores the shipped static data (`shippedDocument`, in the backend reply's form: the document under
// "data") when the stored copy is missing or does not read, and each shipped "<asset>.dat" of
// `shippedArenas` as "Arena/<asset>.dat" when that is missing or does not read (`arenas` reads them).
// A stored copy that reads stays: it may be a later one an online start downloaded. A copy replaced
// for not reading is named in a warning; one that cannot be stored is logged, and false returned.
bool SeedShippedStaticData(data::IStorageService& storage, std::string_view staticDataFileName,
                           const std::optional<nlohmann::json>& shippedDocument,
                           const std::filesystem::path& shippedArenas, const online::ArenaCache& arenas,
                           zarvo::IZarvoLog& log);

// The platform's name, but "Linux" on Linux: the content packer publishes the desktop bundles under that
// name, which the general platform names leave out ("NotSupported").
std::string BundlePlatformName();

AssetBundleServiceSettings ToBundleServiceSettings(const ResourceSettings& settings);

}  // namespace skyrend::app
