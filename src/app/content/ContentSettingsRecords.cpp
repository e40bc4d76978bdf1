/*
 * Binds the settings records to their JSON field names and reads the two top-level ones. Each read
 * function fills a default-constructed record through ReadRecord and then applies RequireRange, so
 * a record is returned only when its checked fields are within bounds. The Describe methods supply
 * the names that the range errors repeat, so both spellings must change together.
 */
#include "app/content/ContentSettingsRecords.h"

#include <sstream>
#include <string>

namespace skyrend::app {

namespace {

// Both bounds are allowed, and a NaN fails both comparisons and so throws as well. The value and
// its bounds must have one type, which is why the callers write 0.1f for floats and plain integers
// for counts.
template <class V>
void RequireRange(const char* record, const char* field, V value, V lo, V hi) {
    if (value >= lo && value <= hi) return;
    std::ostringstream why;
    why << value << " is outside " << lo << " to " << hi;
    throw RecordReadError(detail::RecordErrorText(record, field, why.str()));
}

}  // namespace

// Has to clear all eight flags; a flag added to the class needs adding here too.
void VerboseResourceLogging::DisableLogging() {
    _clientManifest = _scenes = _assets = _dependencies = false;
    _addingAssets = _removingAssets = _downloadURL = _downloadSize = false;
}

void VerboseResourceLogging::Describe(zarvo::TypeBuilder<VerboseResourceLogging>& t) {
    using V = VerboseResourceLogging;
    t.Name("Skyrend.VerboseResourceLogging");
    t.Field("_clientManifest", &V::_clientManifest);
    t.Field("_scenes", &V::_scenes);
    t.Field("_assets", &V::_assets);
    t.Field("_dependencies", &V::_dependencies);
    t.Field("_addingAssets", &V::_addingAssets);
    t.Field("_removingAssets", &V::_removingAssets);
    t.Field("_downloadURL", &V::_downloadURL);
    t.Field("_downloadSize", &V::_downloadSize);
}

void ResourceSettings::Describe(zarvo::TypeBuilder<ResourceSettings>& t) {
    using R = ResourceSettings;
    t.Name("Skyrend.ResourceSettings");
    t.Field("_simulateAssetBundle", &R::_simulateAssetBundle);
    t.Field("_verboseLogging", &R::_verboseLogging);
    t.Field("_enabledDownloadSpeed", &R::_enabledDownloadSpeed);
    t.Field("_downloadSpeed", &R::_downloadSpeed);
    t.Field("_averageDownloadSize", &R::_averageDownloadSize);
    t.Field("_persistentAssetBundles", &R::_persistentAssetBundles);
    t.Field("_minAssetBundleRequest", &R::_minAssetBundleRequest);
    t.Field("_maxAssetBundleRequest", &R::_maxAssetBundleRequest);
    t.Field("_downloadRemainingAssets", &R::_downloadRemainingAssets);
    t.Field("_clearCaching", &R::_clearCaching);
}

ResourceSettings ReadResourceSettings(const nlohmann::json& j) {
    constexpr const char* record = "ResourceSettings";
    ResourceSettings settings;
    ReadRecord(settings, j, record);
    // The checks run in this order and the first failure throws, so an error names one field even
    // when several are out of range. A speed of 60 gives "60 is outside 0.1 to 50".
    RequireRange(record, "_downloadSpeed", settings._downloadSpeed, 0.1f, 50.0f);
    RequireRange(record, "_averageDownloadSize", settings._averageDownloadSize, 0.1f, 50.0f);
    RequireRange(record, "_minAssetBundleRequest", settings._minAssetBundleRequest, 1, 10);
    RequireRange(record, "_maxAssetBundleRequest", settings._maxAssetBundleRequest, 1, 50);
    return settings;
}

data::StoreBundleItemData BundleSimulatorEntry::ToBundleItem() const {
    data::StoreBundleItemData item;
    item.Amount = _amount;
    // The item type travels as its number, so the enum's values are part of the data format.
    item.ItemTypeID = static_cast<std::int32_t>(_type);
    item.ItemID = _id;
    return item;
}

void BundleSimulatorEntry::Describe(zarvo::TypeBuilder<BundleSimulatorEntry>& t) {
    t.Name("Skyrend.BundleSimulatorEntry");
    t.Field("_amount", &BundleSimulatorEntry::_amount);
    t.Field("_id", &BundleSimulatorEntry::_id);
    t.Field("_type", &BundleSimulatorEntry::_type);
}

void BundleSimulatorSettings::Describe(zarvo::TypeBuilder<BundleSimulatorSettings>& t) {
    t.Name("Skyrend.BundleSimulatorSettings");
    t.Field("_packType", &BundleSimulatorSettings::_packType);
    t.Field("_bundleItems", &BundleSimulatorSettings::_bundleItems);
}

BundleSimulatorSettings ReadBundleSimulatorSettings(const nlohmann::json& j) {
    BundleSimulatorSettings settings;
    ReadRecord(settings, j, "BundleSimulatorSettings");
    // The cast gives RequireRange a type it can compare with 0 and 3 and print, since a scoped
    // enum has no stream output. A stored 4 is reported as "4 is outside 0 to 3".
    RequireRange("BundleSimulatorSettings", "_packType", static_cast<int>(settings._packType), 0, 3);
    return settings;
}

}  // namespace skyrend::app
