// The clan screens and the friend cache in the menus as the game composes them: the social screen, the
// clan screens and the roster get the project's remote cache over the backend client, and the clan
// screen opens through the menus on the layout the player's level and clan choose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/audio/MusicSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/RecordJson.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IClientAPIService.h"
#include "data/webservices/UserData.h"
#include "engine/Application.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "support/TestHttpServer.h"
#include "ui/menus/MenuController.h"
#include "ui/social/ClanEdit.h"
#include "ui/social/ClanMenu.h"
#include "ui/social/ClanRoster.h"
#include "ui/social/ClanTagEdit.h"
#include "ui/social/SocialMenu.h"

namespace skyrend::ui {
namespace {

// The shipped content but for an online build's settings (whose backend, the local server, answers every
// call with 404), set before the project is composed.
class OnlineContent {
protected:
    OnlineContent() {
        for (const auto& entry : std::filesystem::directory_iterator(_shipped))
            if (entry.path().filename() != "Settings")
                std::filesystem::create_directory_symlink(entry.path(),
                                                          _content.Path() / entry.path().filename());
        std::filesystem::create_directories(_content.Path() / "Settings");
        for (const auto& entry : std::filesystem::directory_iterator(_shipped / "Settings"))
            if (entry.path().filename() != "BuildSettings.json")
                std::filesystem::create_symlink(entry.path(),
                                                _content.Path() / "Settings" / entry.path().filename());
        nlohmann::json build;
        std::ifstream(_shipped / "Settings" / "BuildSettings.json") >> build;
        build["FeatureSettings"]["DemoMode"] = false;
        build["APISettings"]["APIURL"] = _server.BaseUrl() + "/";
        std::ofstream(_content.Path() / "Settings" / "BuildSettings.json") << build.dump();
    }

    std::filesystem::path _shipped = engine::Application::ContentPath();  // read before it is moved
    data::test::TestHttpServer _server;
    engine::test::TempDir _content;
    engine::test::ScopedEnv _contentEnv{"SKYREND_CONTENT_DIR", _content.Path().string()};
};

class ComposedClanScreens : protected OnlineContent, public skyrend::test::ComposedMenusTest {};
class OfflineClanScreens : public skyrend::test::ComposedMenusTest {};

TEST_F(ComposedClanScreens, TheSocialAndClanScreensShareTheProjectsFriendCacheAndTheClanScreenOpens) {
    LoadMenusScene();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    const auto remote = _project.Get<data::RemoteCache>();
    ASSERT_TRUE(remote);
    ASSERT_TRUE(_project.Get<data::IClientAPIService>()) << "the backend client under its interface";
    EXPECT_EQ(remote->APIService, _project.Get<data::IClientAPIService>());

    auto* social = dynamic_cast<SocialMenu*>(controller->GetMenuById(ScreenId::Social));
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(social->Model().RemoteCache, remote) << "the social screen has its friend cache";
    auto* clan = dynamic_cast<ClanMenu*>(controller->GetMenuById(ScreenId::Clan));
    auto* rosterScreen = dynamic_cast<ClanRosterMenu*>(controller->GetMenuById(ScreenId::ClanRoster));
    ASSERT_NE(clan, nullptr);
    ASSERT_NE(rosterScreen, nullptr);
    EXPECT_NE(dynamic_cast<ClanEditMenu*>(controller->GetMenuById(ScreenId::ClanEdit)), nullptr);
    EXPECT_NE(dynamic_cast<ClanTagEditMenu*>(controller->GetMenuById(ScreenId::ClanTagEdit)), nullptr);
    ASSERT_NE(clan->Roster(), nullptr);
    ASSERT_NE(rosterScreen->Roster(), nullptr);
    EXPECT_EQ(clan->Roster()->RemoteCache, remote);
    EXPECT_NE(social->RewardPanel(), nullptr) << "made in the friends panel";

    // A level 6 player without a clan: the clan screen opens on the join panel.
    const auto cache = _project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    cache->UpdateUserData(data::ParseRecord<data::UserData>(R"({"profile": {"user_id": 3, "level_id": 6}})"));
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, ScreenId::Clan,
                                                       nullptr);
    Frame();
    Frame();
    EXPECT_TRUE(clan->InView());
    EXPECT_EQ(clan->Shown(), ClanRules::Layout::Join);
    EXPECT_TRUE(skyrend::test::ShownAt(clan->GetGameObject(), "Panel/Join"));
    EXPECT_FALSE(skyrend::test::ShownAt(clan->GetGameObject(), "Panel/Roster"));
}

// The shipped (offline) game has no backend: no friend cache, and the clan screen still opens.
TEST_F(OfflineClanScreens, OfflineTheScreensHaveNoFriendCacheAndTheClanScreenStillOpens) {
    LoadMenusScene();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    EXPECT_FALSE(_project.Get<data::IClientAPIService>());
    auto* social = dynamic_cast<SocialMenu*>(controller->GetMenuById(ScreenId::Social));
    auto* clan = dynamic_cast<ClanMenu*>(controller->GetMenuById(ScreenId::Clan));
    ASSERT_NE(social, nullptr);
    ASSERT_NE(clan, nullptr);
    EXPECT_EQ(social->Model().RemoteCache, nullptr);
    ASSERT_NE(clan->Roster(), nullptr);
    EXPECT_EQ(clan->Roster()->RemoteCache, nullptr);
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, ScreenId::Clan,
                                                       nullptr);
    Frame();
    EXPECT_TRUE(clan->InView());
}

}  // namespace
}  // namespace skyrend::ui
