/*
 * Checks how names of visual records are turned into asset names, search filters and project
 * folders. The first test runs string functions over a table and needs no files. The second builds
 * a small folder tree in a temporary directory and looks up folders by record name, with an empty
 * string as the answer when nothing is found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/content/VisualDataFilters.h"
#include "support/EngineTestSupport.h"

namespace skyrend::app {
namespace {

TEST(VisualDataFiltersTest, NamesFromRecordNames) {
    struct Case {
        // Owns its text, so a result returned as a temporary cannot dangle while the table is in
        // use.
        std::string got;
        const char* expected;
    };
    // Asset numbers show the rules best: the first run of digits counts, so Rivet123x4 gives 123.
    // One digit is padded, 7 to 07, surplus leading zeros go, 007 to 07, and a name without digits
    // gives an empty string.
    const Case cases[] = {
        {WeaponFilters::GetWeaponName("RivetVisual01"), "Rivet"},
        {WeaponFilters::GetweaponPrefab("RivetVisual01", true), "HR_Rivet_00_Prefab"},
        {WeaponFilters::GetweaponPrefab("RivetVisual01", false), "LR_Rivet_00_Prefab"},
        {WeaponFilters::GetAssetNumber("Rivet7"), "07"},
        {WeaponFilters::GetAssetNumber("Rivet123x4"), "123"},
        {WeaponFilters::GetAssetNumber("Rivet007"), "07"},
        {WeaponFilters::GetAssetNumber("Rivet"), ""},
        {WeaponFilters::GetProjectileVisualData("RivetVisual3_Heavy"), "Rivet_ProjectilePrefab03"},
        {WeaponFilters::GetProjectilePrefab("RivetVisual3_Heavy"), "Rivet_ProjectilePrefab03 t:Prefab"},
        {WeaponFilters::IsPrimary("Weapons/Primary/Rivet"), "Primary"},
        {WeaponFilters::IsPrimary("Weapons/Side/Rivet"), "Secondary"},
        {WeaponFilters::GetMaterial("RivetVisual2", true), "HR_IBL_Mat_Rivet02"},
        {WeaponFilters::GetMaterial("RivetVisual2", false), "LR_Mat_Rivet02"},
        {WeaponFilters::GetWeaponOutline("Rivet", false), "WeaponRivetOutline"},
        {WeaponFilters::GetWeaponOutline("Rivet", true), "WeaponRivetBlueprintOutline"},
        {WeaponFilters::GetWeaponCard(1203), "1203 t:Sprite"},
        {PerkFilters::GetPerkName("ShieldBoostVisual01"), "ShieldBoost"},
        {PerkFilters::GetPerkType("ShieldBoostVisual01"), "Shield"},
        {PerkFilters::NormalPhotoSettingsData("ShieldBoostVisual01"), "ShieldCardPhotoSettingsData"},
        {PerkFilters::CardBackground("ShieldBoostVisual01"), "CardBgShieldBoost"},
        {PerkFilters::IconBlueprintSprite(12), "Blueprint_12 t:Sprite"},
        {AvatarFilters::AvatarNumber("PilotKa04_Skin2"), "04"},
        {AvatarFilters::SkinNumber("PilotKa04_Skin2"), "04"},
        {AvatarFilters::PilotName("Data/Avatars/PilotKa/Skin.json"), "PilotKa"},
        {JetTrailFilters::InGamePrefab("Comet"), "LR_Comet"},
        {PickupFilters::PickupPreview("Health"), "LR_Health_Preview"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(VisualDataFiltersTest, FoldersAreFoundBelowTheProject) {
    engine::test::TempDir project;
    // RivetBase lies inside Rivet and also begins with the weapon's name, yet the lookup has to
    // answer with Rivet itself.
    std::filesystem::create_directories(project.Path() / "Contents/Weapons/Primary/Rivet/RivetBase");
    std::filesystem::create_directories(project.Path() / "Contents/Perks/ShieldBoost");
    // The answer is relative to the project and not the temporary path, so it does not depend on
    // where the test runs.
    EXPECT_EQ(WeaponFilters::GetWeaponFolder(project.Path(), "RivetVisual01"),
              "Contents/Weapons/Primary/Rivet");
    EXPECT_EQ(WeaponFilters::GetWeaponFolder(project.Path(), "FlareVisual01"), "");
    EXPECT_EQ(PerkFilters::PerkCardFolder(project.Path(), "ShieldBoostVisual02"),
              "Contents/Perks/ShieldBoost");
    // A project root that does not exist gives an empty string too, not an exception.
    EXPECT_EQ(PerkFilters::PerkCardFolder(project.Path() / "missing", "ShieldBoostVisual02"), "");
}

}  // namespace
}  // namespace skyrend::app
