#pragma once
// A designer's pointer at content: the asset's name inside its bundle, and the bundle's name. Serialized
// under "_guid", "_assetName" and "_assetBundle".

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace skyrend::app {

class AssetReference {
public:
    static constexpr std::string_view GUIDPropertyName = "_guid";
    static constexpr std::string_view AssetNamePropertyName = "_assetName";
    static constexpr std::string_view AssetBundlePropertyName = "_assetBundle";

    AssetReference() = default;
    explicit AssetReference(std::string assetName) : _assetName(std::move(assetName)) {}
    AssetReference(std::string assetName, std::string assetBundle)
        : _assetName(std::move(assetName)), _assetBundle(std::move(assetBundle)) {}

    static AssetReference Default() { return {}; }
    static AssetReference FromJson(const nlohmann::json& json);

    std::string GUID;
    const std::string& AssetName() const { return _assetName; }
    const std::string& AssetBundle() const { return _assetBundle; }

    bool IsValid(bool needsAssetBundle) const {
        return !_assetName.empty() && (!needsAssetBundle || !_assetBundle.empty());
    }
    std::string ToString() const { return "AssetName: " + _assetName + " AssetBundle: " + _assetBundle; }

private:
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
