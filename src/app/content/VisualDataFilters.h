/*
 * Offers one struct of static functions for each kind of asset, so nothing is constructed and no
 * state is kept between calls. The functions only build text and do not check that an asset of
 * that name exists, except for the two folder searches, which look on disk. The path constants are
 * in differing forms, with or without a slash at either end, so they cannot be swapped for one
 * another when paths are joined.
 */
#pragma once
// Naming conventions of the authoring project: from a record asset's name they build the names and
// search filters of the assets that belong to it. Menu (high-resolution) assets begin with "HR_",
// in-game (low-resolution) ones with "LR_"; a search filter ends with " t:" and a kind. The running
// application never calls these; the authoring tools do.

#include <filesystem>
#include <string>
#include <string_view>

namespace skyrend::app {

struct WeaponFilters {
    // Must not start with a slash: it is joined to the project root with the path operator /, and
    // an absolute right-hand side would replace the root.
    static constexpr const char* WeaponsFolder = "Contents/Weapons";
    static constexpr const char* WeaponTypeFolder = "Contents/Data/WeaponTypes/";
    // {0} stands in three places and must be the same name in each, as the folders repeat it.
    static constexpr const char* WeaponCardFileFormat =
        "/Contents/Weapons/{2}/{0}/{0}Base/{0}UI/Cards/{1}.png";
    // The folder above the weapon's own is {1} here but {2} in the card format, so the two take
    // their arguments in a different order.
    static constexpr const char* WeaponBlueprintOutlineFileFormat =
        "/Contents/Weapons/{1}/{0}/{0}Base/{0}UI/Outlines/Weapon{0}BlueprintOutline.png";

    static std::string GetWeaponName(std::string_view name);
    static std::string GetweaponPrefab(std::string_view name, bool isHighRes);
    static std::string GetBlueprint(std::string_view name);
    // At least two digits, or empty for a name without a digit.
    static std::string GetAssetNumber(std::string_view name);
    static std::string GetProjectileVisualData(std::string_view name);
    static std::string GetProjectilePrefab(std::string_view name);
    // Returns a word, not a bool, despite the name.
    static std::string IsPrimary(std::string_view path);
    static std::string GetPhotoSettingsData(std::string_view name, bool isBlueprint);
    static std::string GetMaterial(std::string_view name, bool isHighRes);
    static std::string GetWeaponOutline(std::string_view name, bool isBlueprint);
    static std::string GetWeaponCard(int id);
    // The first folder below projectRoot/Contents/Weapons (any depth) named GetWeaponName(name), relative
    // to projectRoot; empty when there is none.
    static std::string GetWeaponFolder(const std::filesystem::path& projectRoot,
                                       std::string_view visualDataName);
};

struct PerkFilters {
    // Joined to the project root like WeaponsFolder, so it must stay without a leading slash too.
    static constexpr const char* PerksFolder = "Contents/Perks";
    static constexpr const char* PerkCardFormatPath = "/Contents/Perks/{0}/Photos/Card/{1}.png";
    static constexpr const char* PerkBlueprintCardFormatPath = "/Contents/Perks/{0}/BlueprintOutline{0}.png";

    static std::string GetPerkName(std::string_view name);
    // Empty when only one capitalised word stands before the Visual number, as in "ArmorVisual2".
    static std::string GetPerkType(std::string_view name);
    static std::string MenuPrefab(std::string_view name);
    static std::string BlueprintPrefab(std::string_view name);
    static std::string CardSpriteAtlas(std::string_view name);
    static std::string CardBackground(std::string_view name);
    static std::string Outline(std::string_view name);
    static std::string BlueprintOutline(std::string_view name);
    // The id is written without padding, so 7 gives "7 t:Sprite".
    static std::string IconSprite(int perkID);
    static std::string IconBlueprintSprite(int perkID);
    static std::string NormalPhotoSettingsData(std::string_view name);
    static std::string BlueprintPhotoSettingsData(std::string_view name);
    // Searches at any depth below PerksFolder for a folder named GetPerkName(name); the result is
    // relative to projectRoot, or empty when there is none.
    static std::string PerkCardFolder(const std::filesystem::path& projectRoot, std::string_view name);
};

// Names are used whole here: a Visual number is not cut off as it is for weapons and perks, so it
// would end up in the result.
struct AvatarFilters {
    static constexpr const char* AvatarFolder = "Assets/Contents/Data/Avatars/";

    static std::string HighResPrefab(std::string_view name);
    static std::string LowResPrefab(std::string_view name);
    static std::string PhotoSettings(std::string_view name);
    static std::string AvatarNumber(std::string_view name);
    static std::string SkinNumber(std::string_view name);
    static std::string SkinHighResMaterial(std::string_view name);
    static std::string SkinHighResMaterialWipe(std::string_view name);
    static std::string AvatarStoreRender(std::string_view name);
    static std::string SkinLowResTexture(std::string_view name);
    // Takes a file path and not a record name; empty when no part of it has "Pilot" followed by a
    // further word character.
    static std::string PilotName(std::string_view visualDataFilePath);
    static std::string PilotAvatarsSpriteAtlas(std::string_view name);
    static std::string PilotAvatarTypeIcon(std::string_view name);
    static std::string AvatarSkinIcon(std::string_view name);
};

struct PickupFilters {
    static std::string PickupPreview(std::string_view name);
};

struct RobotFilters {
    static std::string FindLRPrefab(std::string_view name);
};

struct JetTrailFilters {
    static std::string MenuPrefab(std::string_view name);
    static std::string InGamePrefab(std::string_view name);
};

}  // namespace skyrend::app
