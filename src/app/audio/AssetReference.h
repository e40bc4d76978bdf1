/*
 * Carries three strings between designer JSON and the code that loads assets. Describe pairs each
 * JSON key with its member, and the two friend functions pass the object to the shared record
 * helpers, where nlohmann finds them by argument-dependent lookup when a containing type is
 * converted. Equality covers all three strings, so two references to one asset with different
 * identifiers are not equal.
 */
#pragma once
// A designer-data pointer to an asset inside a bundle: the bundle's name and the asset's name, plus
// the authoring project's identifier (carried, never used for loading). Compared by value.

#include <string>

#include "app/content/VisualDataReader.h"
#include "foundation/util/Reflection.h"

namespace skyrend::app {

class AssetReference {
public:
    static constexpr const char* GUIDPropertyName = "_guid";
    static constexpr const char* AssetNamePropertyName = "_assetName";
    static constexpr const char* AssetBundlePropertyName = "_assetBundle";

    AssetReference() = default;
    explicit AssetReference(std::string assetName) : _assetName(std::move(assetName)) {}
    AssetReference(std::string assetName, std::string assetBundle)
        : _assetName(std::move(assetName)), _assetBundle(std::move(assetBundle)) {}

    static AssetReference Default() { return {}; }

    const std::string& GUID() const { return _guid; }
    void SetGUID(std::string guid) { _guid = std::move(guid); }
    const std::string& AssetName() const { return _assetName; }
    const std::string& AssetBundle() const { return _assetBundle; }

    // The identifier plays no part here. A reference with an asset name but no bundle is valid for
    // IsValid(false) and not for IsValid(true).
    bool IsValid(bool needsAssetBundle) const {
        return !_assetName.empty() && (!needsAssetBundle || !_assetBundle.empty());
    }
    std::string ToString() const { return "AssetName: " + _assetName + " AssetBundle: " + _assetBundle; }

    bool operator==(const AssetReference&) const = default;

    // The key strings are part of the data format: a member can be renamed freely, a key cannot.
    static void Describe(zarvo::TypeBuilder<AssetReference>& t) {
        t.Name("Skyrend.AssetReference");
        t.Field(GUIDPropertyName, &AssetReference::_guid);
        t.Field(AssetNamePropertyName, &AssetReference::_assetName);
        t.Field(AssetBundlePropertyName, &AssetReference::_assetBundle);
    }

    friend void from_json(const nlohmann::json& j, AssetReference& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const AssetReference& r) { WriteNestedRecord(j, r); }

private:
    std::string _guid;
    std::string _assetName;
    std::string _assetBundle;
};

}  // namespace skyrend::app
