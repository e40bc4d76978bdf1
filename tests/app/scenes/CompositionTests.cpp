// The project-wide installers: their order, the one-time API choice and the build settings' fallback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/audio/AudioService.h"
#include "app/audio/MusicSignals.h"
#include "app/content/AssetBundleService.h"
#include "app/content/GameSettings.h"
#include "app/content/TestSettingsRecords.h"
#include "app/content/VisualDataService.h"
#include "app/lifecycle/ApplicationService.h"
#include "app/scenes/AppScenes.h"
#include "app/scenes/SceneLoader.h"
#include "app/scenes/SceneLoaderInstaller.h"
#include "app/scenes/SceneNames.h"
#include "app/settings/SettingsApplier.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/BuildSettings.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "effects/JetTrailAttacher.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/util/CallbackDispatcher.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/PlatformUtility.h"
#include "game/server/ServerContent.h"
#include "hud/overlays/TextPopup.h"
#include "input/GameplayInputInstaller.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "netcode/client/GameClient.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/VireoService.h"
#include "netcode/service/VireoSettings.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ArenaCache.h"
#include "online/client/LoopbackService.h"
#include "online/client/SkyrendClientService.h"
#include "platform/telemetry/TelemetryService.h"
#include "skyrend/composition/BootInstallers.h"
#include "skyrend/composition/Composition.h"
#include "skyrend/composition/MessageBoxOverlay.h"
#include "skyrend/composition/ProjectInstallers.h"
#include "skyrend/composition/RunControl.h"
#include "skyrend/composition/UserSettingsFile.h"
#include "support/EngineTestSupport.h"
#include "support/SteppedClock.h"
#include "support/WaitUntil.h"
#include "support/online/SteppedMatch.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/Spinner.h"

namespace skyrend::app::test {
namespace {

using engine::test::ScopedEnv;
using engine::test::TempDir;

// A content folder holding only the build settings (or none) and a data folder for the user settings.
class CompositionRig : public ::testing::Test {
protected:
    void WriteBuildSettings(bool demo) {
        nlohmann::json build;
        std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "Settings" / "BuildSettings.json") >>
            build;
        build["FeatureSettings"]["DemoMode"] = demo;
        content.Write("Settings/BuildSettings.json", build.dump());
    }
    void WriteOfflineSetting(bool offline) { WriteUserSettings({{"OfflineMode", offline}}); }
    void WriteUserSettings(const nlohmann::json& settings) {
        data.Write(std::filesystem::path("PlayerData") /
                       UserSettingsFile::FileName(data::BuildSettings::FromJson(ShippedBuild()).get()),
                   settings.dump());
    }
    static nlohmann::json ShippedBuild() {
        nlohmann::json build;
        std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "Settings" / "BuildSettings.json") >>
            build;
        return build;
    }
    // Runs the named installers in order on one object, as a context does.
    void Install(const std::vector<std::string>& names) {
        auto& object = engine::GameObject::Create("Installers");
        for (const std::string& name : names) {
            ProjectInstallerTable().at(name)(object).InstallBindings(container);
        }
    }

    ~CompositionRig() override { container.Dispose(); }

    TempDir content;
    TempDir data;
    ScopedEnv contentEnv{"SKYREND_CONTENT_DIR", content.Path().string()};
    ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::test::LogCapture console;
    engine::Engine engine;
    zarvo::Container container;
};

// Takes the API service through its constructor, as the web-service clients do.
struct APIConsumer {
    explicit APIConsumer(std::shared_ptr<data::IAPIService> service) : api(std::move(service)) {}
    std::shared_ptr<data::IAPIService> api;
    static void Describe(zarvo::TypeBuilder<APIConsumer>& t) {
        t.Name("Test.APIConsumer").Constructor<std::shared_ptr<data::IAPIService>>();
    }
};

struct APIChoice {
    const char* name;
    bool demo;
    bool offlineSetting;
    bool storageBeforeSettings;
    bool offlineService;
};

class APIChoiceTest : public CompositionRig, public ::testing::WithParamInterface<APIChoice> {};

TEST_P(APIChoiceTest, TheAPIServiceIsChosenOnceFromTheBuildAndTheStoredSetting) {
    const APIChoice& c = GetParam();
    WriteBuildSettings(c.demo);
    WriteOfflineSetting(c.offlineSetting);
    if (c.storageBeforeSettings) {
        Install({"ApplicationStateInstaller", "LoggerInstaller", "StorageInstaller", "SettingsInstaller"});
    } else {
        Install({"ApplicationStateInstaller", "LoggerInstaller", "SettingsInstaller", "StorageInstaller"});
    }
    const auto api = container.Build<data::IAPIService>();
    EXPECT_EQ(dynamic_cast<data::OfflineAPIService*>(api.get()) != nullptr, c.offlineService);
    EXPECT_EQ(dynamic_cast<data::APIService*>(api.get()) != nullptr, !c.offlineService);
    // Every consumer is handed that one service, and a reload keeps it.
    container.Bind<APIConsumer>().AsTransient<APIConsumer>();
    EXPECT_EQ(container.Build<APIConsumer>()->api, api);
    EXPECT_EQ(container.Build<APIConsumer>()->api, api);
    const long held = api.use_count();
    container.Build<data::ClientAPIService>();
    EXPECT_GT(api.use_count(), held);  // the client holds this very service
    container.Build<data::ApplicationReloadSignal>()->Fire();
    EXPECT_EQ(container.Build<data::IAPIService>(), api);
}

INSTANTIATE_TEST_SUITE_P(Composition, APIChoiceTest,
                         ::testing::Values(APIChoice{"Online", false, false, true, false},
                                           APIChoice{"DemoBuild", true, false, true, true},
                                           // The stored choice lasted for the run that made it only.
                                           APIChoice{"OfflineSetting", false, true, true, false},
                                           APIChoice{"StorageTooLate", false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompositionRig, MissingBuildSettingsBindInvalidSettingsAndShowTheDeveloperBox) {
    ASSERT_NO_THROW(
        Install({"ApplicationStateInstaller", "LoggerInstaller", "StorageInstaller", "SettingsInstaller"}));
    const auto build = container.Build<data::BuildSettings>();
    EXPECT_TRUE(build->Invalid());
    EXPECT_TRUE(container.Get<data::APISettings>());
    EXPECT_TRUE(console.Contains(engine::LogType::Error,
                                 "Build settings could not be found.  Publish build settings."));
    const auto box = container.Build<MessageBox>();
    ASSERT_TRUE(box && box->Current());
    EXPECT_EQ(box->Current()->Title, "Build settings missing");
    EXPECT_EQ(box->Current()->Description, SettingsInstaller::InvalidSettingsText);
    EXPECT_TRUE(container.Build<data::IAPIService>());
}

TEST_F(CompositionRig, TheInputSettingsAssetGivesTheDesktopDeviceANewUsersKeysAndASavedKeyStillWins) {
    constexpr int KeyD = 'd', KeyJ = 'j', KeyK = 'k';
    WriteBuildSettings(false);
    nlohmann::json asset;
    std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "Settings" / "InputDeviceSettings.json") >>
        asset;
    asset["_desktopButtons"]["MOVE LEFT"] = "J";
    content.Write("Settings/InputDeviceSettings.json", asset.dump());
    WriteUserSettings({{"Controls", {{"DesktopButtons", {{{"Action", "FIRE"}, {"Button", KeyK}}}}}}});
    Install({"ApplicationStateInstaller", "LoggerInstaller", "StorageInstaller", "SettingsInstaller"});

    // The gameplay scene's input, over the project's settings.
    engine::InputSystem keys;
    auto& installer = engine::GameObject::Create("Input").AddComponent<input::GameplayInputInstaller>();
    installer.Input = &keys;
    installer.InstallBindings(container);
    container.CreateNoNLazyObjects();
    const auto gameplayInput = container.Get<input::GameplayInput>();
    ASSERT_NE(gameplayInput, nullptr);
    const input::DesktopButtons& device = gameplayInput->Buttons();
    EXPECT_EQ(device.MoveLeft, input::Key(KeyJ)) << "the asset's default";
    EXPECT_EQ(device.Fire, input::Key(KeyK)) << "the user's own binding";
    EXPECT_EQ(device.MoveRight, input::Key(KeyD));
    container.Dispose();  // before the keys go
}

TEST(CompositionOrder, TheShippedProjectContextInstallsTheLoggerAndStorageBeforeTheSettings) {
    std::ifstream file(std::filesystem::path(SKYREND_CONTENT_DIR) / "Context" / "ProjectContext.json");
    const auto names = nlohmann::json::parse(file).at("installers").get<std::vector<std::string>>();
    const auto at = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    for (const std::string& name : names) EXPECT_TRUE(ProjectInstallerTable().contains(name)) << name;
    EXPECT_LT(at("LoggerInstaller"), at("SettingsInstaller"));
    EXPECT_LT(at("StorageInstaller"), at("SettingsInstaller"));
    EXPECT_LT(at("ApplicationStateInstaller"), at("SettingsInstaller"));  // the box the settings may show
}

// The project composed from the shipped content into a fresh data folder, as the entry composes it.
class CompositionProject : public ::testing::Test {
protected:
    static bool Register() {
        RegisterComposition();
        return true;
    }

    TempDir data;
    ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::Engine engine;
    bool registered = Register();  // before the project container is first asked for
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
};

TEST_F(CompositionProject, TheShippedContentComposesTheProjectWithItsNonLazyLoader) {
    const auto loader = project.Get<SceneLoader>();
    ASSERT_TRUE(loader);
    EXPECT_EQ(project.Build<vireo::ISceneLoader>().get(), loader.get());
    EXPECT_FALSE(project.Build<data::BuildSettings>()->Invalid());
    EXPECT_TRUE(dynamic_cast<data::OfflineAPIService*>(project.Build<data::IAPIService>().get()));
    EXPECT_TRUE(project.Get<GameSettings>());
    EXPECT_TRUE(project.Get<IVisualDataService>());
    // The offline start began from the shipped static data and arenas.
    EXPECT_TRUE(project.Build<data::IDataService>()->GetMap(3));
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "AppData" / "Arena" / "Skyline.dat"));
}

TEST_F(CompositionProject, TheComposedProjectShowsTheShippedEnglishTextsAndBundleSettings) {
    // The texts as the language file holds them, read apart from the composed package.
    localization::LocalizationPackage english;
    ASSERT_TRUE(
        english.LoadLanguageFile(std::filesystem::path(SKYREND_CONTENT_DIR) / "Localization" / "en.lang")
            .Ok());
    const auto localization = project.Build<zarvo::ILocalization>();
    EXPECT_EQ(localization->Translate("boot.generatingassets", {}),
              english.GetTermText("boot.generatingassets"));
    EXPECT_EQ(localization->Translate("boot.abouttodownload", {"12"}),
              "The game needs to download 12 MB of content. Download now over mobile data?");
    EXPECT_EQ(Loc::BoundPackage()->CurrentLanguage(), "en");

    nlohmann::json shipped;
    std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "Settings" / "ResourceSettings.json") >>
        shipped;
    const auto settings = project.Build<AssetBundleServiceSettings>();
    EXPECT_EQ(settings->MinAssetBundleRequest, shipped.at("_minAssetBundleRequest").get<int>());
    EXPECT_EQ(settings->MaxAssetBundleRequest, shipped.at("_maxAssetBundleRequest").get<int>());
    std::vector<std::int32_t> persistent;
    for (const AssetBundleType type : settings->PersistentAssetBundle)
        persistent.push_back(static_cast<std::int32_t>(type));
    EXPECT_EQ(persistent, shipped.at("_persistentAssetBundles").get<std::vector<std::int32_t>>());
}

TEST_F(CompositionProject, TheComposedProjectResolvesTheNetcodeAndTheClientGameService) {
    const auto netcode = project.Get<vireo::IVireoService>();
    ASSERT_TRUE(netcode);
    const auto service =
        std::dynamic_pointer_cast<online::SkyrendClientService>(project.Get<online::ISkyrendClientService>());
    ASSERT_TRUE(service);
    EXPECT_EQ(service->VireoService, netcode) << "one netcode service for the project";
    EXPECT_TRUE(service->LoopbackService) << "an offline match needs the in-process server";
    ASSERT_TRUE(service->Client);
    EXPECT_TRUE(project.Get<vireo::VireoSettings>()) << "the shipped netcode settings";
    // The game's match runs on the steady clock: no clock is bound and the rooms take the server's own.
    EXPECT_FALSE(project.Get<vireo::IClock>());
    const auto loopback = std::dynamic_pointer_cast<online::SkyrendLoopbackService>(service->LoopbackService);
    ASSERT_TRUE(loopback);
    EXPECT_FALSE(loopback->RoomClockFactory);

    // The client can make whatever the server spawns: its table holds the server's templates, spawn id for
    // spawn id.
    const vireo::EntityRegistry noClasses;
    vireo::EntityTable server(noClasses);
    game::ServerContent::RegisterEntityTemplates(server);
    vireo::EntityTable& client = service->Client->EntityTable();
    ASSERT_GT(server.Count(), 0u);
    ASSERT_EQ(client.Count(), server.Count());
    for (std::uint32_t id = 0; id < server.Count(); ++id) {
        const vireo::INetworkedEntity& made = client.FindBySpawnID(id);
        const vireo::INetworkedEntity& spawned = server.FindBySpawnID(id);
        EXPECT_EQ(typeid(made), typeid(spawned)) << id;
        EXPECT_EQ(made.GUID(), spawned.GUID()) << id;
    }
}

// The project composed with a test's match clocks, as a test that steps the offline match frame by frame.
class SteppedMatchProject : public ::testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    bool Register() {
        RegisterComposition({}, {[this] {
                                     ++roomsMade;
                                     return rooms.Factory()();
                                 },
                                 network});
        return true;
    }

    online::test::SteppedRoomClocks rooms;
    int roomsMade = 0;
    std::shared_ptr<skyrend::test::SteppedClock> network = std::make_shared<skyrend::test::SteppedClock>();
    TempDir data;
    ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::Engine engine;
    bool registered = Register();
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
};

// The netcode service's time is the network clock's, on the client the project's services share; the
// offline match's room loops on the room clock, parked until the test moves it, and the client connects as
// the frames step the room, the network and the engine together.
TEST_F(SteppedMatchProject, TheOfflineMatchRunsOnlyAsTheTestStepsItsClocks) {
    const auto client = project.Get<vireo::GameClient>();
    const auto netcode = std::dynamic_pointer_cast<vireo::VireoService>(project.Get<vireo::IVireoService>());
    const auto service =
        std::dynamic_pointer_cast<online::SkyrendClientService>(project.Get<online::ISkyrendClientService>());
    ASSERT_TRUE(client && netcode && service);
    ASSERT_TRUE(service->Client);
    EXPECT_EQ(&service->Client->EntityTable(), &client->EntityTable()) << "one game client";
    netcode->SetAutoTickNetworkTime(true);
    netcode->Tick();
    const double before = client->NetworkTime();
    netcode->Tick();
    EXPECT_EQ(client->NetworkTime(), before) << "no network time passes while the clock stands";
    network->Advance(2.5);
    netcode->Tick();
    EXPECT_DOUBLE_EQ(client->NetworkTime() - before, 2.5 * client->TimeScale());
    netcode->SetAutoTickNetworkTime(false);

    EXPECT_FALSE(rooms.Advance(Frame)) << "no room yet";
    // The reachability check settles first: its change resumes the client, which would restart a handshake
    // under way.
    const auto reachability = project.Get<vireo::IReachabilityVerifier>();
    ASSERT_TRUE(reachability);
    ASSERT_TRUE(skyrend::test::WaitUntil(
        [&] {
            engine.Step(float(Frame));
            return reachability->Status() == vireo::ReachabilityStatus::Verified;
        },
        std::chrono::seconds(30)));
    project.Get<online::ArenaCache>()->LoadArenas(*project.Build<data::IDataService>(),
                                                  *project.Build<data::IStorageService>());
    project.Build<data::PlayerCache>()->UserData = UserSettingsFile::LocalPilot();
    netcode->ConnectToLoopback();
    ASSERT_EQ(roomsMade, 1);
    const auto loopback = std::dynamic_pointer_cast<online::SkyrendLoopbackService>(service->LoopbackService);
    ASSERT_TRUE(loopback && loopback->IsRunning());
    ASSERT_TRUE(rooms.Advance(Frame)) << "the room's loop runs one pass and parks on the test's clock";
    const auto frame = [&] {
        const bool stepped = rooms.Advance(Frame);
        network->Advance(Frame);
        if (stepped) online::test::AwaitSentSnapshot(*client, *loopback, [&] { netcode->Tick(); });
        engine.Step(float(Frame));
    };
    const auto held = [&] {
        return client->Status() == vireo::ConnectionStatus::Connected &&
               client->SnapshotBuffer().FindRelative(0) != nullptr;
    };
    for (int n = 0; n < 600 && !held(); ++n) frame();
    ASSERT_TRUE(held()) << "connected, with the room's snapshots";

    // The room parked, the network clock moves on with no snapshot coming: the game client, reading that
    // clock, goes reconnecting at once (a snapshot of the room's last pass still on its way is taken first).
    struct Listener {
        int reconnecting = 0;
        void On(bool) { ++reconnecting; }
    } listener;
    const auto reconnecting = project.Get<vireo::ReconnectingSignal>();
    reconnecting->Register(&listener, &Listener::On);
    for (int silence = 0; silence < 2; ++silence) {
        network->Advance(1.5);
        netcode->Tick();
    }
    EXPECT_EQ(listener.reconnecting, 1);
    reconnecting->UnRegister(&listener, &Listener::On);
    netcode->Disconnect();
}

// A model that hangs jet trails is injected with the project's visual data catalogue (whose loads and
// releases pair up, as the attacher's tests show); a trail without a record holds nothing.
TEST_F(CompositionProject, AJetTrailAttacherInjectedFromTheProjectTakesTheCataloguesTrails) {
    auto& attacher = engine::GameObject::Create("Avatar").AddComponent<effects::JetTrailAttacher>();
    attacher.PullInject(project);
    ASSERT_TRUE(attacher.VisualDataService);
    EXPECT_NE(dynamic_cast<VisualDataService*>(attacher.VisualDataService.get()), nullptr);
    EXPECT_EQ(attacher.VisualDataService, project.Get<IVisualDataService>()) << "the project's one";
    attacher.AttachJetTrail(99);
    EXPECT_TRUE(attacher.Trails().empty());
}

TEST_F(CompositionProject, AFreshOfflineStartPlaysAsTheLocalPilot) {
    const auto settings = project.Build<data::UserSettingsData>();
    ASSERT_TRUE(settings->LastLoggedUserData && settings->LastLoggedUserData->Profile);
    const data::ProfileData& pilot = *settings->LastLoggedUserData->Profile;
    EXPECT_EQ(pilot.UserID, UserSettingsFile::LocalPilotUserID) << "a user id a connect token accepts";
    EXPECT_EQ(pilot.Alias, "Pilot");
    EXPECT_TRUE(project.Build<data::IDataService>()->GetAvatar(pilot.AvatarID)) << "an avatar of the data";
}

// The audio service's volumes are the record's: a volume set reaches the file with the next save.
TEST_F(CompositionProject, AVolumeSetThroughTheAudioServiceIsTheRecordsAndIsSaved) {
    const auto settings = project.Build<data::UserSettingsData>();
    project.Build<AudioService>()->SetMusicVolume(0.0f);
    EXPECT_EQ(settings->AudioSettings->MusicVolume, 0.0f);
    settings->Save();
    nlohmann::json file;
    std::ifstream(data.Path() / "PlayerData" /
                  UserSettingsFile::FileName(project.Build<data::BuildSettings>().get())) >>
        file;
    EXPECT_EQ(file["AudioSettingsData"]["MusicVolume"], 0.0);
    EXPECT_EQ(file["AudioSettingsData"]["SFXVolume"], 100.0);
}

TEST_F(CompositionProject, TheMenusPoolRewardPopUpsUnderTheirCanvasThatRiseFadeAndGoBack) {
    engine::SceneManager::LoadScene(scenes::Menus);
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    std::shared_ptr<hud::UITextPopFactory> pops;
    for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
        if (context->GetContainer() != nullptr && !pops)
            pops = context->GetContainer()->Get<hud::UITextPopFactory>();
    ASSERT_TRUE(pops);
    EXPECT_EQ(pops->Available(), hud::TextPopupFactoryInstaller::PoolSize);

    pops->CreateNewPopText("+25", {100.0f, 200.0f, 0.0f}, nullptr, true);
    ASSERT_EQ(pops->GetTotalActive(), 1);
    hud::TextPopup* popup = nullptr;
    for (hud::TextPopup* each : pops->Objects())
        if (each->Active()) popup = each;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Transform().GetParent(), &engine::GameObject::Find(MenuCanvasName)->GetTransform());
    EXPECT_EQ(popup->_text->GetText(), "+25");
    const float startY = popup->_text->GetTransform().GetPosition().y;
    const int frames = static_cast<int>(hud::TextPopupRise::Seconds * 60.0f);
    for (int frame = 0; frame < frames / 2; ++frame) engine.Step(1.0f / 60.0f);
    EXPECT_GT(popup->_text->GetTransform().GetPosition().y, startY) << "it rises";
    EXPECT_LT(popup->_text->color.a, 0.75f) << "and fades";
    EXPECT_TRUE(popup->Active());
    for (int frame = 0; frame < frames; ++frame) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(popup->Active()) << "its animation's end returned it";
    EXPECT_TRUE(popup->IsFinishedPlaying());
    EXPECT_EQ(pops->GetTotalActive(), 0);
}

TEST_F(CompositionProject, PlayInTheMenusStartsTheOfflineMatchOnceAndAFailureMakesItPressableAgain) {
    engine::SceneManager::LoadScene(scenes::Menus);
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    // Offline, the home screen's Play opens the local game screen, whose create button starts the match.
    project.Get<RequestActiveMenuSignal>()->Fire(ScreenTransitionType::Push, vireo::ScreenId::Loopback,
                                                 nullptr);
    engine.Step(1.0f / 60.0f);
    auto* play = engine::FindObjectOfType<ui::LocalMatchStart>();
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->Label, nullptr);
    EXPECT_EQ(play->Label->GetText(), ui::LocalMatchStart::PlayText);
    int requests = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&requests};
    const auto requesting = project.Get<vireo::RequestingGameSignal>();
    requesting->Register(&counter, &Counter::On);

    // Before the boot has read the stored arenas there is no map to play: the press fails at once, and the
    // message box says the map cannot be played offline.
    const auto box = project.Get<MessageBox>();
    ASSERT_TRUE(box);
    play->Press();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(play->Starting());
    EXPECT_EQ(play->Label->GetText(), ui::LocalMatchStart::PlayText);
    const auto localization = project.Get<zarvo::ILocalization>();
    ASSERT_TRUE(box->Shown());
    EXPECT_EQ(box->Current()->Title, localization->Translate(ui::LocalMatchStart::MapOfflineTitle));
    EXPECT_EQ(box->Current()->Description, "This map cannot be played offline");
    ASSERT_NE(box->View(), nullptr) << "drawn over the menus";
    box->Confirm();

    const auto arenas = project.Get<online::ArenaCache>();
    // False: most shipped maps have no arena file; the ones that do are read.
    arenas->LoadArenas(*project.Build<data::IDataService>(), *project.Build<data::IStorageService>());
    ASSERT_TRUE(arenas->Cache()->contains(3));
    project.Build<data::PlayerCache>()->UserData = UserSettingsFile::LocalPilot();  // as the boot signs in
    play->Press();
    play->Press();  // while starting: ignored
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(play->Starting());
    EXPECT_FALSE(box->Shown());
    EXPECT_EQ(play->Label->GetText(), ui::LocalMatchStart::StartingText);
    project.Get<vireo::ConnectionFailedSignal>()->Fire(vireo::ConnectionStatus::Error, "no room");
    EXPECT_FALSE(play->Starting());
    EXPECT_EQ(play->Label->GetText(), ui::LocalMatchStart::PlayText);
    EXPECT_TRUE(box->Shown());
    box->Confirm();
    // So does a server that lets the player go before the match came.
    play->Press();
    ASSERT_TRUE(play->Starting());
    project.Get<vireo::DisconnectedSignal>()->Fire(vireo::ConnectionStatus::Disconnected, "");
    EXPECT_FALSE(play->Starting());
    EXPECT_TRUE(box->Shown());

    requesting->UnRegister(&counter, &Counter::On);
    project.Get<vireo::IVireoService>()->Disconnect();
}

// The platform's pause and resume (the application suspended, its window minimised) reach every listener of
// the one pause signal, the gameplay scene's input among them.
TEST_F(CompositionProject, ThePlatformsPauseAndResumeFireTheOnePauseSignal) {
    struct Trace {
        std::vector<bool> seen;
        void On(bool paused) { seen.push_back(paused); }
    } trace;
    const auto paused = project.Get<data::ApplicationPausedSignal>();
    ASSERT_TRUE(paused);
    paused->Register(&trace, &Trace::On);
    auto& backend = dynamic_cast<engine::HeadlessBackend&>(engine.Backend());
    engine.Step(1.0f / 60.0f);
    backend.QueueEvent({.type = engine::PlatformEvent::Type::Pause});
    engine.Step(1.0f / 60.0f);
    backend.QueueEvent({.type = engine::PlatformEvent::Type::Resume});
    engine.Step(1.0f / 60.0f);
    EXPECT_THAT(trace.seen, ::testing::ElementsAre(true, false));
    paused->UnRegister(&trace, &Trace::On);
    // The gameplay input reads the project's signal, not one of its own.
    zarvo::Container scene(&project);
    engine::GameObject::Create("Input").AddComponent<input::GameplayInputInstaller>().InstallBindings(scene);
    EXPECT_EQ(scene.Get<data::ApplicationPausedSignal>().get(), paused.get());
}

// The pop-up layer, the toast and the spinner are composed once for the run, the toast also as the
// netcode's blocking message.
TEST_F(CompositionProject, TheProjectComposesTheOverlays) {
    const auto toast = project.Get<ui::BlockingMessage>();
    ASSERT_TRUE(toast);
    EXPECT_EQ(dynamic_cast<ui::BlockingMessage*>(project.Get<vireo::IBlockingMessage>().get()), toast.get());
    EXPECT_TRUE(project.Get<ui::OtherMenuSystem>());
    EXPECT_TRUE(project.Get<ui::Spinner>());
    EXPECT_TRUE(project.Get<ui::SpinnerBlocker>());
}

// The settings' effects reach the running engine's display at once.
TEST_F(CompositionProject, TheSettingsApplierChangesTheEnginesDisplay) {
    const auto applier = project.Get<ISettingsApplier>();
    ASSERT_TRUE(applier);
    applier->SetResolution(800, 600, 3);
    applier->SetTargetFrameRate(45);
    applier->SetVSync(false);
    applier->SetRenderScale(0.5f);
    EXPECT_EQ(engine::Screen::Width(), 800);
    EXPECT_EQ(engine::Screen::Height(), 600);
    EXPECT_EQ(engine::Screen::GetFullScreenMode(), engine::FullScreenMode::Windowed);
    EXPECT_EQ(engine::Screen::TargetFrameRate(), 45);
    EXPECT_FALSE(engine::Screen::VSync());
    EXPECT_FLOAT_EQ(engine::Screen::RenderScale(), 0.5f);
}

// The scene loader reports its loads to the telemetry service, not to the log-only stand-in.
TEST_F(CompositionProject, SceneLoadsReachTheTelemetryService) {
    EXPECT_TRUE(std::dynamic_pointer_cast<ForwardingSceneTelemetry>(project.Get<ISceneTelemetry>()));
    const auto telemetry = project.Get<platform::TelemetryService>();
    ASSERT_TRUE(telemetry);
    testing::internal::CaptureStderr();
    telemetry->OnUserAuthenticated(5);
    project.Get<SceneLoader>()->LoadScene(scenes::Menus, engine::LoadSceneMode::Single);
    for (int frame = 0; frame < 5; ++frame) engine.Step(1.0f / 60.0f);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("SCENE"), std::string::npos) << written;
}

// The lifecycle service is made with the project and runs the worker threads' hand-overs every frame.
TEST_F(CompositionProject, TheLifecycleServiceRunsTheHandOversOnTheFrame) {
    ASSERT_TRUE(project.Get<ApplicationService>());
    bool ran = false;
    project.Get<zarvo::CallbackDispatcher>()->Dispatch([&ran] { ran = true; });
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(ran);
}

// Escape that nothing else takes quits, but a message box owns it while it is up, including on the frame it
// closes. (On the home screen the menus take it and ask in the quit box, whose confirmation quits: the
// composed lobby's home test.)
TEST_F(CompositionProject, EscapeQuitsFromTheMenusButNotWhileAMessageBoxIsUp) {
    engine::SceneManager::LoadScene(scenes::Menus);
    engine.Step(1.0f / 60.0f);
    engine::InputSystem keys;
    const std::atomic<bool> interrupted{false};
    engine::GameObject::Create("RunControl").AddComponent<RunControl>(0, keys, interrupted);
    double now = 0;
    const auto frame = [&](bool escape) {
        keys.QueueKey(engine::KeyCode::Escape, escape);
        keys.BeginFrame(now += 1.0 / 60.0);
        engine.Step(1.0f / 60.0f);
    };
    const auto box = project.Get<MessageBox>();
    ASSERT_TRUE(box);
    box->Show("Title", "Text", MessageBoxType::ConfirmX, std::nullopt, std::nullopt, {}, {}, false);
    frame(false);
    frame(true);
    EXPECT_FALSE(engine.QuitRequested()) << "Escape over a shown box";
    frame(false);
    // The box's own keys may close it before the run control hears the same Escape.
    box->Close();
    frame(true);
    EXPECT_FALSE(engine.QuitRequested()) << "Escape on the frame the box closed";
    frame(false);
    frame(true);
    EXPECT_TRUE(engine.QuitRequested()) << "Escape with no box up";
}

TEST_F(CompositionRig, TheDownloadErrorBoxRunsItsButtonOnceAfterClosing) {
    Install({"ApplicationStateInstaller", "LoggerInstaller"});
    // One box under every contract.
    const auto box = container.Build<MessageBox>();
    EXPECT_EQ(std::dynamic_pointer_cast<MessageBox>(container.Build<IMessageBox>()), box);
    const auto overlay = container.Build<MessageBoxOverlay>();
    EXPECT_EQ(std::dynamic_pointer_cast<MessageBoxOverlay>(container.Build<IConfirmMessageBox>()), overlay);
    EXPECT_EQ(std::dynamic_pointer_cast<MessageBoxOverlay>(container.Build<data::IMessageBox>()), overlay);
    EXPECT_EQ(overlay->Box(), box);
    int restarts = 0;
    bool openWhileRunning = true;
    container.Build<IConfirmMessageBox>()->Show("Download error", "We are unable to retrieve assets.",
                                                "Restart", [&] {
                                                    ++restarts;
                                                    openWhileRunning = box->Current().has_value();
                                                });
    ASSERT_TRUE(box->Current());
    EXPECT_EQ(box->Current()->Title, "Download error");
    EXPECT_EQ(box->Current()->ConfirmText, "Restart");
    box->Confirm();
    box->Confirm();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(openWhileRunning);
    EXPECT_FALSE(box->Current());
}

// Development builds sign in with the identity the build was configured with; production builds never do.
TEST_F(CompositionRig, TheBootBackendSignsInWithTheConfiguredTestIdentityOutsideProduction) {
    auto identity = std::make_shared<TestAccountSettings>();
    identity->SetDeviceIDType(DeviceIDType::TestUniqueID);
    identity->SetUniqueAccountPrefix("qa");
    for (const auto target : {data::EnvironmentTarget::dev, data::EnvironmentTarget::prod}) {
        SCOPED_TRACE(static_cast<int>(target));
        zarvo::Container boot;
        auto build = std::make_shared<data::BuildSettings>();
        build->EnvironmentTarget = target;
        boot.Bind<data::BuildSettings>().AsSingle(build);
        boot.Bind<TestAccountSettings>().AsSingle(identity);
        engine::GameObject::Create("Boot").AddComponent<BootServicesInstaller>().InstallBindings(boot);
        const auto backend = std::dynamic_pointer_cast<ClientBootBackend>(boot.Get<IBootBackend>());
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(backend->DeviceID(), target == data::EnvironmentTarget::dev
                                           ? zarvo::PlatformUtility::GetTestUniqueDeviceID("qa")
                                           : zarvo::PlatformUtility::GetRealDeviceID());
        boot.Dispose();
    }
}

}  // namespace
}  // namespace skyrend::app::test
