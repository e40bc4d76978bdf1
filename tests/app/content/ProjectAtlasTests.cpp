// The project's atlas services as the composition installs them, over the content the build published:
// every game mode of the static data finds its icon once the published atlas has arrived.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/audio/PublishedAudioRig.h"
#include "app/content/Atlases.h"
#include "app/content/ProjectAtlasInstaller.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"

namespace skyrend::app {
namespace {

// The asset names of the game modes the shipped static data lists.
std::vector<std::string> ShippedModeAssets() {
    nlohmann::json data;
    std::ifstream(test::Offline() / "StaticData" / "StaticData.json") >> data;
    std::vector<std::string> assets;
    for (const auto& mode : data.at("gamemodes")) assets.push_back(mode.at("asset").get<std::string>());
    return assets;
}

class ProjectAtlasTest : public ::testing::Test {
protected:
    ProjectAtlasTest() {
        EXPECT_TRUE(rig.Boot()) << ::testing::PrintToString(rig.log->Lines());
        rig.resources->Initialize();
        container.Bind<zarvo::IZarvoLog>().AsSingle(rig.log);
        container.Bind<IAssetBundleService>().AsSingle(std::shared_ptr<IAssetBundleService>(rig.bundles));
        container.Bind<ResourceService>().AsSingle(rig.resources);
    }
    ~ProjectAtlasTest() override { container.Dispose(); }

    // The installer as the project context makes it from its name.
    ProjectAtlasInstaller& Installer() {
        auto& made =
            ProjectInstallerTable().at("ProjectAtlasInstaller")(engine::GameObject::Create("Atlases"));
        return dynamic_cast<ProjectAtlasInstaller&>(made);
    }
    std::shared_ptr<GameModeSpriteAtlas> Install(ProjectAtlasInstaller& installer) {
        installer.InstallBindings(container);
        container.CreateNoNLazyObjects();
        return container.Get<GameModeSpriteAtlas>();
    }

    engine::test::ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", test::Offline().string()};
    test::PublishedAudioRig rig;
    zarvo::Container container;
};

TEST_F(ProjectAtlasTest, EveryShippedGameModeFindsItsPublishedIcon) {
    const std::shared_ptr<GameModeSpriteAtlas> modes = Install(Installer());
    ASSERT_NE(modes, nullptr) << "bound where the scoreboard looks it up";
    const std::vector<std::string> assets = ShippedModeAssets();
    ASSERT_FALSE(assets.empty());
    ASSERT_TRUE(rig.StepUntil([&] { return modes->GetGameModeSprite(assets.front()) != nullptr; }))
        << ::testing::PrintToString(rig.log->Lines());
    for (const std::string& asset : assets) {
        const std::shared_ptr<engine::Sprite> icon = modes->GetGameModeSprite(asset);
        ASSERT_NE(icon, nullptr) << asset;
        EXPECT_GT(icon->GetRect().width, 0.0f) << asset;
        EXPECT_NE(icon->GetTexture(), nullptr) << asset;
    }
    EXPECT_EQ(modes->GetGameModeSprite("NoSuchMode"), nullptr);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error), 0) << ::testing::PrintToString(rig.log->Lines());
}

TEST_F(ProjectAtlasTest, AnAtlasThatIsNotPublishedStaysEmptyAndIsSaidSo) {
    ProjectAtlasInstaller& installer = Installer();
    installer._gameModeAtlas = "NoSuchAtlas";
    const std::shared_ptr<GameModeSpriteAtlas> modes = Install(installer);
    ASSERT_NE(modes, nullptr);
    ASSERT_TRUE(rig.StepUntil([&] {
        return rig.log->Count(zarvo::LogLevel::Error, "Sprite atlas was null for NoSuchAtlas") == 1;
    })) << ::testing::PrintToString(rig.log->Lines());
    EXPECT_EQ(modes->GetGameModeSprite(ShippedModeAssets().front()), nullptr);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "No game mode sprite atlas!"), 0)
        << "the service holds an atlas, only an empty one";
}

}  // namespace
}  // namespace skyrend::app
