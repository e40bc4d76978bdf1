// The named atlas services and the atlas loader.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RecordingBundleService.h"
#include "app/content/AtlasLoader.h"
#include "app/content/Atlases.h"
#include "app/content/ResourceService.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/WeaponType.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

// The sprites share one 4x4 texture and each covers all of it, so only the name tells them apart.
// That is why the checks compare names.
std::shared_ptr<engine::SpriteAtlas> AtlasOf(const std::vector<std::string>& names) {
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    for (const std::string& name : names) {
        auto sprite = engine::Sprite::Create(texture, {0, 0, 4, 4});
        sprite->name = name;
        atlas->Add(sprite);
    }
    return atlas;
}

TEST(Atlases, LookupsTurnIdsAndCategoriesIntoSpriteNames) {
    const auto atlas = AtlasOf({"ClanTagSymbol7", "ArmoryIcon_Rifles", "ArmoryIcon_Boost"});
    const ClanAtlas clans(atlas);
    // Stops the test here when the sprite is missing, because the next line dereferences the
    // result.
    ASSERT_TRUE(clans.GetSprite(7));
    EXPECT_EQ(clans.GetSprite(7)->name, "ClanTagSymbol7");
    EXPECT_FALSE(clans.GetSprite(8));
    // The count covers the whole atlas, so the two armory icons are included along with the one
    // clan symbol.
    EXPECT_EQ(clans.Count(), 3u);

    // The icon name uses the part between the first and second dot: "Weapon.Rifles.Long" and
    // "Weapon.Rifles" both give "ArmoryIcon_Rifles". A category without a dot gives an empty name.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"Weapon.Rifles", "ArmoryIcon_Rifles"},
        {"Weapon.Rifles.Long", "ArmoryIcon_Rifles"},
        {"Rifles", ""},
        {"", ""}};
    for (const auto& [category, icon] : names)
        EXPECT_EQ(WeaponTypeCategoryAtlas::ArmoryIconName(category), icon);
    const WeaponTypeCategoryAtlas armory(atlas);
    data::WeaponTypeCategory weapons;
    weapons.Name = "Weapon.Rifles.Long";
    EXPECT_EQ(armory.GetSprite(weapons)->name, "ArmoryIcon_Rifles");
    // "Boost" has no dotted prefix, so the lookup finds nothing even though the atlas does hold
    // "ArmoryIcon_Boost".
    data::PerkCategory perks;
    perks.Name = "Boost";
    EXPECT_FALSE(armory.GetSprite(perks));

    const RankAtlas ranks(atlas);
    EXPECT_FALSE(ranks.GetSprite(3)) << "no data service";
    // Works on its own wrapper, and the lookup that fails afterwards asks for a name the clan
    // lookup found in the same atlas.
    Atlas disposed(atlas);
    disposed.Dispose();
    EXPECT_FALSE(disposed.GetSprite("ClanTagSymbol7"));

    auto log = std::make_shared<test::RecordingLog>();
    // Without an atlas the lookup returns no sprite and logs the error exactly once for the one
    // call.
    const GameModeSpriteAtlas modes(log, nullptr);
    EXPECT_FALSE(modes.GetGameModeSprite("Duel"));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "No game mode sprite atlas!"), 1);
}

class AtlasLoaderRig : public ::testing::Test {
protected:
    AtlasLoaderRig() {
        auto& holder = engine::GameObject::Create("Resources");
        loader = &holder.AddComponent<AtlasLoader>();
        bundles->assets[{"store", "Badges"}] = {"Badges", "SpriteAtlas", "atlas"};
        resources->Logger = log;
        resources->AssetBundleService = bundles;
        resources->ResourceCache = std::make_shared<ResourceCache>(log);
        resources->Initialize();
        resources->SetSpriteAtlasMap({{"store", "Badges"}});
        loader->AssetBundleService = bundles;
        loader->ResourceService = resources;
        // Reads the flag on each call rather than copying it, so a test can start and end the
        // scene load between steps.
        loader->IsLoadingScene = [this] { return loadingScene; };
        loader->Initialize();
    }
    void Request(const std::string& tag) {
        loader->OnSpriteAtlasRequested(tag, [this](std::optional<BundleAsset> atlas) {
            // Turns an empty answer into the word "none", so a refused request can be told from
            // one that was not answered yet.
            answers.push_back(atlas ? atlas->Name : "none");
        });
    }

    engine::Engine engine;
    AtlasLoader* loader = nullptr;
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<doubles::RecordingBundleService> bundles =
        std::make_shared<doubles::RecordingBundleService>();
    std::shared_ptr<ResourceService> resources = std::make_shared<ResourceService>();
    bool loadingScene = false;
    std::vector<std::string> answers;
};

TEST_F(AtlasLoaderRig, AnswersAfterTheBundlesLoadedAndAfterASceneLoad) {
    bundles->loaded = false;
    loadingScene = true;
    Request("Badges");
    // This frame runs with the bundles still unloaded. The next two have them loaded but the scene
    // still loading, so each of the two conditions holds the answer back in turn.
    engine.Step(0.016f);
    bundles->loaded = true;
    engine.Step(0.016f);
    engine.Step(0.016f);
    EXPECT_TRUE(answers.empty()) << "held while the scene loads";
    loadingScene = false;
    // Three frames leave room for the steps of the request to finish, and the exact frame of the
    // answer is not fixed by the test.
    for (int i = 0; i < 3; ++i) engine.Step(0.016f);
    EXPECT_EQ(answers, (std::vector<std::string>{"Badges"}));
    // Comparing the whole call list also proves that the bundle was asked once and that no other
    // recorded call was made.
    EXPECT_EQ(bundles->calls, (std::vector<std::string>{"GetAssetAsync store Badges"})) << "untracked";
}

TEST_F(AtlasLoaderRig, AnUnknownTagIsAnsweredWithNone) {
    Request("Medals");
    for (int i = 0; i < 3; ++i) engine.Step(0.016f);
    EXPECT_EQ(answers, (std::vector<std::string>{"none"}));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Unable to find location data from Tag: Medals"), 1);
    // The tag is missing from the map set in the fixture, so the request ends before any bundle is
    // asked, but the caller still gets its answer.
    EXPECT_TRUE(bundles->calls.empty());
}

}  // namespace
}  // namespace skyrend::app
