#pragma once
// The visual data records of content/Visual/VisualData.json, expanded over the rows of the static data:
// one record per row, in the "data" bundle, typed by the record's class name.

#include <filesystem>
#include <vector>

#include "app/content/AssetBundleArchive.h"

namespace skyrend::content {

// Reads the generated Audio/AudioEvents.json of `outRoot` for the events the records hold inline.
// Throws ContentError for an unknown event, effect or table, or a record whose variables do not fill.
std::vector<app::BundleAsset> BuildVisualData(const std::filesystem::path& contentRoot,
                                              const std::filesystem::path& outRoot);

}  // namespace skyrend::content
