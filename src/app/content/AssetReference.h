#pragma once
// A designer's pointer at content: the asset's name inside its bundle and the bundle's name, plus the
// authoring project's identifier (carried, never used for loading). Serialized under "_guid",
// "_assetName" and "_assetBundle"; compared by value.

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
    // Lenient: a missing or non-object value gives an empty (invalid) reference.
    static AssetReference FromJson(const nlohmann::json& json);

    const std::string& GUID() const { return _guid; }
    void SetGUID(std::string guid) { _guid = std::move(guid); }
    const std::string& AssetName() const { return _assetName; }
    const std::string& AssetBundle() const { return _assetBundle; }

    bool IsValid(bool needsAssetBundle) const {
        return !_assetName.empty() && (!needsAssetBundle || !_assetBundle.empty());
    }
    std::string ToString() const { return "AssetName: " + _assetName + " AssetBundle: " + _assetBundle; }

    bool operator==(const AssetReference&) const = default;

    static void Describe(zarvo::BuilderOf<AssetReference> auto& t) {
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

// A sprite atlas's tag and the bundle that holds it; serialized as "_spriteAtlasTag", "_assetBudleName".
struct SpriteAtlasLocation {
    SpriteAtlasLocation() = default;
    SpriteAtlasLocation(std::string bundle, std::string tag)
        : SpriteAtlasTag(std::move(tag)), AsssetBundleName(std::move(bundle)) {}

    std::string SpriteAtlasTag;
    std::string AsssetBundleName;

    std::string ToString() const {
        return "AssetBundleName: " + AsssetBundleName + " SpriteAtlasTag: " + SpriteAtlasTag;
    }
};

}  // namespace skyrend::app
