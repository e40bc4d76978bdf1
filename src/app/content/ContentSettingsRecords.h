/*
 * Keeps each record's fields private behind getters and lets a static Describe bind them to their
 * JSON names. The records that sit inside others, VerboseResourceLogging and BundleSimulatorEntry,
 * also carry from_json and to_json friends, through which nlohmann converts them as a member or a
 * list element. The two top-level records are read by free functions instead, which are friends so
 * that they can check private fields after filling them.
 */
#pragma once
// Designer settings of content loading: how bundles load and what they log (ResourceSettings, read
// by the bundle service, the download prompt and the boot), and the developers' store pack preview
// (BundleSimulatorSettings). Read from JSON with ReadResourceSettings / ReadBundleSimulatorSettings,
// which refuse values outside the editor's ranges.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/content/VisualDataReader.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/staticdata/StoreBundleItemType.h"
#include "foundation/util/Reflection.h"

namespace skyrend::app {

// One switch for each kind of logging message, all off until a document turns them on or after
// DisableLogging.
class VerboseResourceLogging {
public:
    bool ClientManfiest() const { return _clientManifest; }
    bool Scenes() const { return _scenes; }
    bool Assets() const { return _assets; }
    bool Dependencies() const { return _dependencies; }
    bool AddingAssets() const { return _addingAssets; }
    bool RemovingAssets() const { return _removingAssets; }
    bool DownloadURL() const { return _downloadURL; }
    bool DownloadSize() const { return _downloadSize; }
    void DisableLogging();

    static void Describe(zarvo::TypeBuilder<VerboseResourceLogging>& t);
    // Being a friend defined in the class, this is found through the argument's type, which is how
    // nlohmann picks it up without further registration.
    friend void from_json(const nlohmann::json& j, VerboseResourceLogging& v) { ReadNestedRecord(j, v); }
    friend void to_json(nlohmann::json& j, const VerboseResourceLogging& v) { WriteNestedRecord(j, v); }

private:
    bool _clientManifest = false;
    bool _scenes = false;
    bool _assets = false;
    bool _dependencies = false;
    bool _addingAssets = false;
    bool _removingAssets = false;
    bool _downloadURL = false;
    bool _downloadSize = false;
};

class ResourceSettings {
public:
    bool SimulateAssetBundles() const { return _simulateAssetBundle; }
    // The reference is const, so DisableLogging cannot be called through it; that takes a copy.
    const VerboseResourceLogging& VerboseLogging() const { return _verboseLogging; }
    bool EnableDownloadSpeed() const { return _enabledDownloadSpeed; }
    float DownloadSpeed() const { return _downloadSpeed; }              // MB per second
    float AverageDownloadSize() const { return _averageDownloadSize; }  // MB
    // Bundle kinds (AssetBundleType values) whose loads are not reference-counted.
    const std::vector<std::int32_t>& PersistentAssetBundle() const { return _persistentAssetBundles; }
    // ReadResourceSettings accepts 1 to 10 here and 1 to 50 for the maximum.
    int MinAssetBundleRequest() const { return _minAssetBundleRequest; }
    int MaxAssetBundleRequest() const { return _maxAssetBundleRequest; }
    bool DownloadRemainingAssets() const { return _downloadRemainingAssets; }
    void SetDownloadRemainingAssets(bool value) { _downloadRemainingAssets = value; }
    bool ClearCaching() const { return _clearCaching; }
    void SetClearCaching(bool value) { _clearCaching = value; }

    static void Describe(zarvo::TypeBuilder<ResourceSettings>& t);

private:
    friend ResourceSettings ReadResourceSettings(const nlohmann::json& j);
    // The one switch that starts on; the others in this record start off.
    bool _simulateAssetBundle = true;
    VerboseResourceLogging _verboseLogging;
    bool _enabledDownloadSpeed = false;
    // This default and the other range-checked ones lie within the limits of ReadResourceSettings,
    // so an untouched record would pass its checks. Keep that true when changing either side.
    float _downloadSpeed = 27.0f;
    float _averageDownloadSize = 5.0f;
    // Held as plain numbers, so a caller comparing with an AssetBundleType has to convert one
    // side.
    std::vector<std::int32_t> _persistentAssetBundles;
    int _minAssetBundleRequest = 1;
    int _maxAssetBundleRequest = 1;
    bool _downloadRemainingAssets = false;
    bool _clearCaching = false;
};

// Throws RecordReadError for a document that does not fit, naming the field.
ResourceSettings ReadResourceSettings(const nlohmann::json& j);

// The numbers are what the JSON holds. ReadBundleSimulatorSettings checks for 0 to 3, so a new
// size needs that upper bound raised.
enum class PackDisplaySize : std::int32_t { None = 0, Small = 1, Medium = 2, Large = 3 };

class BundleSimulatorEntry {
public:
    BundleSimulatorEntry() = default;
    // The amount comes before the id and both are int, so the compiler does not notice a swap: (5,
    // 12, type) means five of item 12.
    BundleSimulatorEntry(int amount, int id, data::StoreBundleItemType type)
        : _amount(amount), _id(id), _type(type) {}
    data::StoreBundleItemData ToBundleItem() const;

    static void Describe(zarvo::TypeBuilder<BundleSimulatorEntry>& t);
    friend void from_json(const nlohmann::json& j, BundleSimulatorEntry& e) { ReadNestedRecord(j, e); }
    friend void to_json(nlohmann::json& j, const BundleSimulatorEntry& e) { WriteNestedRecord(j, e); }

private:
    int _amount = 0;
    int _id = 0;
    data::StoreBundleItemType _type{};
};

class BundleSimulatorSettings {
public:
    PackDisplaySize PackType() const { return _packType; }
    const std::vector<BundleSimulatorEntry>& BundleItems() const { return _bundleItems; }

    static void Describe(zarvo::TypeBuilder<BundleSimulatorSettings>& t);

private:
    friend BundleSimulatorSettings ReadBundleSimulatorSettings(const nlohmann::json& j);
    PackDisplaySize _packType = PackDisplaySize::None;
    std::vector<BundleSimulatorEntry> _bundleItems;
};

// Throws RecordReadError when _packType is outside the PackDisplaySize values.
BundleSimulatorSettings ReadBundleSimulatorSettings(const nlohmann::json& j);

}  // namespace skyrend::app
