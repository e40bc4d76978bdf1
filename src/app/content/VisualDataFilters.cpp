/*
 * Derives asset names from a record's name by cutting parts out with regular expressions and
 * adding fixed prefixes and suffixes. Most functions are plain string work on the helpers below.
 * Only GetWeaponFolder and PerkCardFolder touch the disk, both through FindFolder. A part that is
 * not found becomes an empty string instead of an error, so callers must check for it where it
 * matters.
 */
#include "app/content/VisualDataFilters.h"

#include <algorithm>
#include <regex>
#include <system_error>

namespace skyrend::app {

namespace {

std::string Str(std::string_view s) {
    return std::string(s);
}

// Removes every match and joins what is left: with Visual\d+, "LaserVisual3_Red" becomes
// "Laser_Red". A name without a match comes back whole.
std::string RemoveAll(std::string_view name, const char* pattern) {
    return std::regex_replace(Str(name), std::regex(pattern), "");
}

std::string FirstMatch(std::string_view text, const char* pattern) {
    // The copy must outlive the match, which holds iterators into it. The result is copied out
    // before both go away.
    const std::string s = Str(text);
    std::smatch match;
    return std::regex_search(s, match, std::regex(pattern)) ? match.str() : std::string{};
}

std::string BeforeFirstUnderscore(std::string_view name) {
    // Without an underscore find gives npos, and substr then takes the whole name.
    return Str(name.substr(0, name.find('_')));
}

// Walks the tree below the given folder and compares each directory's own name exactly, case
// included. The order of the walk is unspecified, so with two folders of one name either may be
// returned.
std::string FindFolder(const std::filesystem::path& projectRoot, const char* below,
                       const std::string& folderName) {
    const std::filesystem::path root = projectRoot / below;
    std::error_code error;
    if (folderName.empty() || !std::filesystem::is_directory(root, error)) return {};
    // The error_code overloads keep an unreadable folder from throwing; the walk ends there and
    // the result is empty.
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error) && it->path().filename() == folderName) {
            // Relative to the project and with forward slashes on each platform, for example
            // "Contents/Weapons/Rifle/Laser".
            return it->path().lexically_relative(projectRoot).generic_string();
        }
    }
    return {};
}

}  // namespace

// "LaserVisual12" gives "Laser". The digits are part of the match, so "LaserVisual" stays as it
// is.
std::string WeaponFilters::GetWeaponName(std::string_view name) {
    return RemoveAll(name, R"(Visual\d+)");
}

std::string WeaponFilters::GetweaponPrefab(std::string_view name, bool isHighRes) {
    return (isHighRes ? "HR_" : "LR_") + GetWeaponName(name) + "_00_Prefab";
}

// The name goes in whole, without the cut that PerkFilters::BlueprintPrefab makes.
std::string WeaponFilters::GetBlueprint(std::string_view name) {
    return "HR_" + Str(name) + "_Blueprint_Prefab";
}

std::string WeaponFilters::GetAssetNumber(std::string_view name) {
    // The number, not its digits: "007" gives "07".
    const std::string digits = FirstMatch(name, R"(\d+)");
    if (digits.empty()) return {};
    // For all zeros find_first_not_of gives npos, and the min then keeps the last digit: "000"
    // becomes "0" and is padded to "00". Working on text also means that a long number cannot
    // overflow.
    const std::string number = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return number.size() < 2 ? "0" + number : number;
}

// "LaserVisual3_Red" gives "Laser_ProjectilePrefab03". The number is sought in the whole name, so
// "Laser_Red5" takes its 05 from behind the underscore.
std::string WeaponFilters::GetProjectileVisualData(std::string_view name) {
    return GetWeaponName(BeforeFirstUnderscore(name)) + "_ProjectilePrefab" + GetAssetNumber(name);
}

std::string WeaponFilters::GetProjectilePrefab(std::string_view name) {
    return GetProjectileVisualData(name) + " t:Prefab";
}

// The match is case-sensitive, and each path without "Primary", even an empty one, counts as
// "Secondary".
std::string WeaponFilters::IsPrimary(std::string_view path) {
    return path.find("Primary") != std::string_view::npos ? "Primary" : "Secondary";
}

std::string WeaponFilters::GetPhotoSettingsData(std::string_view name, bool isBlueprint) {
    return Str(name) + (isBlueprint ? "BlueprintPhotoSettings" : "PhotoSettings");
}

std::string WeaponFilters::GetMaterial(std::string_view name, bool isHighRes) {
    // "LaserVisual3" gives "HR_IBL_Mat_Laser03" or "LR_Mat_Laser03". The conditional is wrapped in
    // a std::string because two C strings cannot be joined with +.
    return std::string(isHighRes ? "HR_IBL" : "LR") + "_Mat_" + GetWeaponName(name) + GetAssetNumber(name);
}

std::string WeaponFilters::GetWeaponOutline(std::string_view name, bool isBlueprint) {
    return "Weapon" + Str(name) + (isBlueprint ? "Blueprint" : "") + "Outline";
}

std::string WeaponFilters::GetWeaponCard(int id) {
    return std::to_string(id) + " t:Sprite";
}

// A name such as "Visual3" is cut down to nothing, and FindFolder then returns empty without a
// walk.
std::string WeaponFilters::GetWeaponFolder(const std::filesystem::path& projectRoot,
                                           std::string_view visualDataName) {
    return FindFolder(projectRoot, WeaponsFolder, GetWeaponName(visualDataName));
}

std::string PerkFilters::GetPerkName(std::string_view name) {
    return RemoveAll(name, R"(Visual\d+)");
}

// Takes off the last capitalised word along with the Visual number: "ArmorHeavyVisual2" gives
// "Armor".
std::string PerkFilters::GetPerkType(std::string_view name) {
    return RemoveAll(name, R"(([A-Z][a-z]+)Visual\d+)");
}

std::string PerkFilters::MenuPrefab(std::string_view name) {
    return "HR_" + GetPerkName(name) + "_00_Prefab";
}

std::string PerkFilters::BlueprintPrefab(std::string_view name) {
    return "HR_" + GetPerkName(name) + "_Blueprint_Prefab";
}

std::string PerkFilters::CardSpriteAtlas(std::string_view name) {
    return GetPerkName(name) + "CardAtlas";
}

std::string PerkFilters::CardBackground(std::string_view name) {
    return "CardBg" + GetPerkName(name);
}

std::string PerkFilters::Outline(std::string_view name) {
    return "NormalOutline" + GetPerkName(name);
}

std::string PerkFilters::BlueprintOutline(std::string_view name) {
    return "BlueprintOutline" + GetPerkName(name);
}

std::string PerkFilters::IconSprite(int perkID) {
    return std::to_string(perkID) + " t:Sprite";
}

std::string PerkFilters::IconBlueprintSprite(int perkID) {
    return "Blueprint_" + std::to_string(perkID) + " t:Sprite";
}

// Built on the type and not the perk name, so "ArmorHeavyVisual2" and "ArmorLightVisual1" both
// give "ArmorCardPhotoSettingsData".
std::string PerkFilters::NormalPhotoSettingsData(std::string_view name) {
    return GetPerkType(name) + "CardPhotoSettingsData";
}

std::string PerkFilters::BlueprintPhotoSettingsData(std::string_view name) {
    return GetPerkType(name) + "BlueprintPhotoSettingsData";
}

std::string PerkFilters::PerkCardFolder(const std::filesystem::path& projectRoot, std::string_view name) {
    return FindFolder(projectRoot, PerksFolder, GetPerkName(name));
}

std::string AvatarFilters::HighResPrefab(std::string_view name) {
    return "HR_" + Str(name) + "_Prefab";
}

std::string AvatarFilters::LowResPrefab(std::string_view name) {
    return "LR_" + Str(name) + "_Prefab";
}

std::string AvatarFilters::PhotoSettings(std::string_view name) {
    return Str(name) + "PhotoSettings";
}

// The last two word characters before the first underscore: "Falcon07_Red" gives "07". They need
// not be digits, and a part shorter than two characters gives empty.
std::string AvatarFilters::AvatarNumber(std::string_view name) {
    return FirstMatch(BeforeFirstUnderscore(name), R"(\w\w$)");
}

// The first run of digits as written. Leading zeros stay, unlike in WeaponFilters::GetAssetNumber.
std::string AvatarFilters::SkinNumber(std::string_view name) {
    return FirstMatch(name, R"(\d+)");
}

std::string AvatarFilters::SkinHighResMaterial(std::string_view name) {
    return "HR_" + Str(name) + "_Mat";
}

std::string AvatarFilters::SkinHighResMaterialWipe(std::string_view name) {
    return "HR_" + Str(name) + "_Wipe_Mat";
}

std::string AvatarFilters::AvatarStoreRender(std::string_view name) {
    return "HR_" + Str(name) + "_StoreRender";
}

std::string AvatarFilters::SkinLowResTexture(std::string_view name) {
    return "LR_" + Str(name) + "_D";
}

// The match runs on to the first character that is no letter, digit or underscore, so
// "Data/PilotRed/Skin.asset" gives "PilotRed".
std::string AvatarFilters::PilotName(std::string_view visualDataFilePath) {
    return FirstMatch(visualDataFilePath, R"(Pilot\w+)");
}

std::string AvatarFilters::PilotAvatarsSpriteAtlas(std::string_view name) {
    return Str(name) + "_IconsAtlas";
}

std::string AvatarFilters::PilotAvatarTypeIcon(std::string_view name) {
    return Str(name) + "_Icon";
}

std::string AvatarFilters::AvatarSkinIcon(std::string_view name) {
    return Str(name);
}

std::string PickupFilters::PickupPreview(std::string_view name) {
    return "LR_" + Str(name) + "_Preview";
}

std::string RobotFilters::FindLRPrefab(std::string_view name) {
    return "LR_" + Str(name) + "_Prefab";
}

// Jet trail names get the prefix alone, without the "_Prefab" ending of the avatar and robot ones.
std::string JetTrailFilters::MenuPrefab(std::string_view name) {
    return "HR_" + Str(name);
}

std::string JetTrailFilters::InGamePrefab(std::string_view name) {
    return "LR_" + Str(name);
}

}  // namespace skyrend::app
