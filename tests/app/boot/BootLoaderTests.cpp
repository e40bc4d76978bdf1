// The boot sequence: steps, answers, failures and restarts, the download question, the first screen.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BareBootView.h"
#include "BootTestSupport.h"
#include "app/boot/BootLoader.h"
#include "app/boot/BootView.h"
#include "app/boot/MessageBox.h"
#include "app/content/AssetBundleService.h"
#include "app/content/GibSettings.h"
#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "app/content/SimulatedAssetBundleService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/Pathing.h"
#include "data/caches/ServerTime.h"
#include "data/settings/BuildSettings.h"
#include "data/webservices/AccountPayloads.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/HttpTransport.h"
#include "data/webservices/OfflineAPIService.h"
#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Installers.h"
#include "foundation/util/CallbackDispatcher.h"
#include "foundation/util/InMemoryLocalization.h"
#include "online/client/ArenaCache.h"
#include "skyrend/composition/UserSettingsFile.h"
#include "support/SteppedClock.h"
#include "support/TestHttpServer.h"

namespace skyrend::app::test {
namespace {

using online::MatcherState;
using vireo::ScreenId;

// The fixture owns the fakes and a loader built from them. A test changes the members it cares
// about, calls Start(), then plays the backend by answering requests and lets the coroutines go on
// with Frame().
class BootRig : public ::testing::Test {
protected:
    // Timing checks allow one frame of this length as error, because the boot notices that time
    // has passed only when a frame runs.
    static constexpr double FrameSeconds = 0.1;

    BootRig() {
        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        build->APISettings = std::make_shared<data::APISettings>();
        build->APISettings->StaticDataFileName = "StaticData.json";
        build->EnvironmentTarget = data::EnvironmentTarget::prod;
        cache->Logger = log;
        backend->Cache = cache;
        // Takes the place of the game's reload: no scene is loaded, the time is only noted, so a
        // test can check both how often and when a reload was asked for.
        reload->AddListener({this, &BootRig::OnReload});
        localization->SetTerm("boot.abouttodownload", "About to download {0} MB");
    }
    // The loader is disposed before the members go, while the signals and services it was given
    // are still there.
    ~BootRig() override {
        if (loader) loader->Dispose();
    }
    void OnReload() { reloads.push_back(clock.Seconds()); }

    // Copies the members as they are at the moment of the call. A test that swaps one, such as
    // `web`, `build` or `content.storage`, must do so before Start(), or the loader keeps the
    // earlier one.
    BootLoaderDependencies Dependencies() {
        BootLoaderDependencies d;
        // The starter belongs to its game object, so the pointer handed out must not delete it.
        d.CoroutineStarter =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        d.SceneLoader = scenes;
        d.Backend = backend;
        d.StorageService = content.storage;
        d.DataService = content.data;
        d.PlayerCache = cache;
        d.BuildSettings = build;
        d.Logger = log;
        d.View = view;
        d.AssetBundleService = bundles;
        d.MessageBox = box;
        d.Reachability = reachability;
        d.VisualDataService = visuals;
        d.VisualEffectService = effects;
        d.AccountService = account;
        d.TelemetryService = telemetry;
        d.NotificationScheduler = telemetry;
        d.ApplicationReloadSignal = reload;
        d.ApplicationPausedSignal = paused;
        d.UserSettings = userSettings;
        d.SaveUserSettingsSignal = saveSettings;
        d.ResourceSettings = resourceSettings;
        d.ArenaCache = arenas;
        d.Matcher = matcher;
        d.Localization = localization;
        d.WebRequests = web;
        d.ProcessState = process;
        d.ResourceService = resources;
        // The loader measures time on the stepped clock, so waits of seconds pass in a few frames
        // and do not depend on the speed of the machine.
        d.RealTime = [this] { return clock.Seconds(); };
        d.PlatformName = "Linux";
        return d;
    }
    // A new loader, as a reload's fresh boot scene builds it.
    void Start() {
        // The previous loader goes first, and what the fake backend gathered for it is cleared, so
        // the answers of this boot meet only its own requests. Other records, such as
        // `backend->Calls`, `scenes->Menus` and `reloads`, are kept; tests that loop clear them
        // themselves.
        if (loader) loader->Dispose();
        backend->StaticData.clear();
        backend->Auths.clear();
        backend->Inits.clear();
        loader = std::make_unique<BootLoader>(Dependencies());
    }
    void Frame(double seconds = FrameSeconds) {
        // The clock moves before the engine steps, so coroutines resumed in this frame already see
        // the new time.
        clock.Advance(seconds);
        engine.Step(static_cast<float>(seconds));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Start, both answers and the bundles, up to the wait for the user data.
    void RunToUserData() {
        Start();
        Frame();
        backend->AnswerStaticData("StaticDataNoChanges");
        backend->AnswerAuthentication();
        Frame();
        // Stays set until a test clears it, so in a second run of this method the bundles count as
        // loaded from the first frame. The three frames after it pass the "generatingassets" and
        // "preparetofight" steps and give one more for the wait.
        bundles->Loaded = true;
        Frames(3);
    }
    // Before the test's server goes: the transport's open connections would hold the server's shutdown.
    void CloseTransport() {
        // The loader was given the same web object, so it has to go first; only then does the
        // reset of `web` drop the rig's hold on the transport. The server is a local of the test
        // and would otherwise end before these members.
        loader.reset();
        web.reset();
    }
    std::string BoxTitle() const { return box->Current() ? box->Current()->Title : "<none>"; }
    // Serves every shipped arena file under "/cdn/Maps/" and gives each map the hash of its bytes; the
    // bodies in the order of the rig's assets.
    std::vector<std::string> ServeArenas(data::test::TestHttpServer& server) {
        std::vector<std::string> bodies;
        const auto maps = content.data->Maps();
        // Maps and assets are paired by index below, so the counts must agree. The bound check in
        // the loop keeps a mismatch a reported failure instead of a read past the end.
        EXPECT_EQ(maps->size(), content.Assets.size());
        for (std::size_t i = 0; i < content.Assets.size(); ++i) {
            const std::string& asset = content.Assets[i];
            std::ifstream file(content.ShippedArena(asset), std::ios::binary);
            bodies.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            server.Route("GET", "/cdn/Maps/" + asset + ".dat",
                         data::test::CannedReply{200, bodies.back(), "application/octet-stream"});
            // The hash is taken from the very bytes the server will send, so a download passes the
            // check unless a test changes the hash afterwards.
            if (i < maps->size()) (*maps)[i]->Hash = ContentHash::Of(bodies.back()).ToString();
        }
        return bodies;
    }
    // The test server speaks plain http, which the fetch rules refuse unless this is set.
    static constexpr BundleFetchPolicy PlainHttpAllowed{true};

    // The engine takes ownership of the backend, so its address is handed out before the move;
    // tests use it later to see what the platform was asked to do.
    static engine::Engine MakeEngine(engine::HeadlessBackend*& backend) {
        auto headless = std::make_unique<engine::HeadlessBackend>();
        backend = headless.get();
        engine::EngineConfig config;
        config.backend = std::move(headless);
        return engine::Engine(std::move(config));
    }

    // Must stand before `engine`: the engine's initializer writes this pointer, and with the order
    // reversed the nullptr here would overwrite it.
    engine::HeadlessBackend* platform = nullptr;
    engine::Engine engine = MakeEngine(platform);
    zarvo::CoroutineStarter* starter = nullptr;
    skyrend::test::SteppedClock clock{100.0};
    ShippedMaps content;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::BuildSettings> build = std::make_shared<data::BuildSettings>();
    std::shared_ptr<data::PlayerCache> cache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<RecordingSceneLoader> scenes = std::make_shared<RecordingSceneLoader>();
    std::shared_ptr<FakeBundles> bundles = std::make_shared<FakeBundles>();
    std::shared_ptr<zarvo::InMemoryLocalization> localization =
        std::make_shared<zarvo::InMemoryLocalization>();
    // Built from `localization`, so it must be declared after it.
    std::shared_ptr<MessageBox> box = std::make_shared<MessageBox>(localization);
    std::shared_ptr<ManualReachability> reachability = std::make_shared<ManualReachability>();
    std::shared_ptr<FakeVisualData> visuals = std::make_shared<FakeVisualData>();
    std::shared_ptr<CountingEffects> effects = std::make_shared<CountingEffects>();
    std::shared_ptr<AccountService> account = std::make_shared<AccountService>();
    std::shared_ptr<RecordingTelemetry> telemetry = std::make_shared<RecordingTelemetry>();
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<data::ApplicationPausedSignal> paused = std::make_shared<data::ApplicationPausedSignal>();
    std::shared_ptr<CountingUserSettings> userSettings = std::make_shared<CountingUserSettings>();
    std::shared_ptr<data::SaveUserSettingsSignal> saveSettings =
        std::make_shared<data::SaveUserSettingsSignal>();
    std::shared_ptr<AssetBundleServiceSettings> resourceSettings =
        std::make_shared<AssetBundleServiceSettings>();
    std::shared_ptr<online::ArenaCache> arenas = std::make_shared<online::ArenaCache>(log);
    std::shared_ptr<FakeMatcher> matcher = std::make_shared<FakeMatcher>();
    // Null unless a test needs downloads; the arena download tests set it before they start the
    // boot.
    std::shared_ptr<IWebRequests> web;
    // Belongs to the rig and not to a loader, so the count of failed boots lives on from one
    // Start() to the next, as the restart rule needs.
    std::shared_ptr<BootProcessState> process = std::make_shared<BootProcessState>();
    std::shared_ptr<ResourceService> resources;  // none unless a test gives one
    // Creates game objects, so it has to come after the engine.
    BootView* view = &test::MakeBareBootView();
    std::unique_ptr<BootLoader> loader;
    std::vector<double> reloads;
};

// Walks one boot from connecting to the menus, holding back one answer at a time to show which
// step waits for what.
TEST_F(BootRig, EachStepShowsItsProgressAndTitleAndTheDownloadMovesTheBarTowardsNinetyPercent) {
    Start();
    EXPECT_EQ(view->ProgressBar->value(), 0.0f);
    Frame();
    EXPECT_EQ(view->TitleText->GetText(), "boot.connecting");
    EXPECT_FLOAT_EQ(view->ProgressBar->value(), 0.10f);
    // Both requests go out in the first frame, neither waiting for the other's answer. The empty
    // quotes are the name and password of a user without a login.
    EXPECT_EQ(backend->Calls, (std::vector<std::string>{"static data", "authenticate '' ''"}));

    backend->AnswerStaticData("StaticDataLocalCache");
    Frame();
    EXPECT_EQ(view->TitleText->GetText(), "boot.connecting") << "authentication is still out";
    // The static data alone did not move the boot on; with the second answer the download step
    // starts and the user data is asked for.
    backend->AnswerAuthentication();
    Frame();
    EXPECT_EQ(view->TitleText->GetText(), "boot.loadingassets");
    EXPECT_FLOAT_EQ(view->ProgressBar->value(), 0.15f);
    EXPECT_TRUE(bundles->ReadyToDownload());
    EXPECT_EQ(bundles->Initializations, (std::vector<std::string>{"Linux ''"}));
    EXPECT_EQ(backend->Calls.back(), "initialize");

    bundles->RaiseProgress("12 of 40 MB", 0.5f);
    EXPECT_EQ(view->DescriptionText->GetText(), "12 of 40 MB");
    // The download fills the part of the bar from 0.15 to 0.90, so half done gives 0.15 + 0.5 *
    // 0.75 = 0.525.
    EXPECT_FLOAT_EQ(view->ProgressBar->value(), 0.525f);

    bundles->Loaded = true;
    Frame();
    EXPECT_EQ(view->TitleText->GetText(), "boot.generatingassets");
    EXPECT_FLOAT_EQ(view->ProgressBar->value(), 0.90f);
    // The visual data is not asked for until the frame after this title appears.
    EXPECT_EQ(visuals->LoadRequests, 0);
    Frame();
    EXPECT_EQ(view->TitleText->GetText(), "boot.preparetofight");
    EXPECT_FLOAT_EQ(view->ProgressBar->value(), 1.0f);
    EXPECT_EQ(visuals->LoadRequests, 1);
    EXPECT_EQ(effects->Loads, 1);

    // The stored copy is not the latest and the user data is out: no menus yet.
    Frames(3);
    EXPECT_TRUE(scenes->Menus.empty());
    // This second answer confirms that the stored copy was the latest. Together with the user data
    // it opens the way to the step before the menus.
    backend->AnswerStaticData("StaticDataNoChanges");
    backend->AnswerInitialize();
    Frame();
    EXPECT_EQ(telemetry->Calls, (std::vector<std::string>{"boot", "shard fill", "free store item",
                                                          "challenges", "new season"}));
    EXPECT_EQ(matcher->Calls, (std::vector<std::string>{"restore ticket"}));
    EXPECT_TRUE(scenes->Menus.empty()) << "waits while the ticket is being restored";
    // The fake matcher does not finish a restore by itself; the test plays its result, and the
    // next frame picks the screen.
    matcher->State = MatcherState::Idle;
    Frame();
    EXPECT_EQ(scenes->Menus, (std::vector<ScreenId>{ScreenId::Home}));
    EXPECT_TRUE(reloads.empty());
    EXPECT_EQ(BoxTitle(), "<none>");
}

// Two passes with the same cache: the first shows that the boot fills it, the second that the fill
// is repeated after the reload signal has emptied it.
TEST_F(BootRig, TheGibSettingsAreCachedUnderTheirLocationBeforeTheFightAndAgainAfterAReload) {
    resources = std::make_shared<ResourceService>();
    resources->ResourceCache = std::make_shared<ResourceCache>(log);
    resources->AssetBundleService = bundles;
    resources->ApplicationReloadSignal = reload;
    const std::shared_ptr<const GibSettings> shipped = GibSettings::Load();
    ASSERT_TRUE(shipped);
    for (int boot = 0; boot < 2; ++boot) {
        SCOPED_TRACE(boot == 0 ? "first boot" : "after a reload");
        Start();
        Frame();
        backend->AnswerStaticData("StaticDataNoChanges");
        backend->AnswerAuthentication();
        Frame();
        // The login is answered but the bundles are not in yet, so the settings must not be
        // cached. In the second pass this also proves that the reload emptied the cache.
        EXPECT_FALSE(resources->ResourceCache->ContainsAssets(BootLoader::GibSettingsLocation));
        bundles->Loaded = true;
        Frames(2);
        ASSERT_EQ(view->TitleText->GetText(), "boot.preparetofight");
        const std::shared_ptr<const GibSettings> cached =
            resources->ResourceCache->GetAsset<const GibSettings>(BootLoader::GibSettingsLocation);
        ASSERT_TRUE(cached);
        // Compared part by part with a copy loaded directly, so an entry that is cached but empty
        // or default would fail here.
        for (std::size_t part = 0; part < GibSettings::PartCount; ++part) {
            EXPECT_EQ(cached->Bodies[part].shape, shipped->Bodies[part].shape)
                << GibSettings::PartNames[part];
            EXPECT_FLOAT_EQ(cached->Bodies[part].mass, shipped->Bodies[part].mass)
                << GibSettings::PartNames[part];
        }
        // A reload empties the cache; the next boot scene's loader fills it again.
        reload->Fire();
        // Makes the second pass wait for the bundles again; left true, the boot could run past the
        // point where the empty cache is checked.
        bundles->Loaded = false;
    }
    resources->Dispose();
}

TEST_F(BootRig, AUserWithoutAFrameRateGetsSixtyWhenTheScreenReportsNoRefreshRate) {
    // Headless there are no display modes; "as fast as possible" would spin a core. A new record has no
    // frame rate chosen.
    userSettings->GameplaySettings = {};
    // No frame is run here: the loader sets the frame rate while it is being built.
    Start();
    EXPECT_EQ(userSettings->GameplaySettings.FPS, BootLoader::DefaultFrameRate);
    EXPECT_EQ(engine::Screen::TargetFrameRate(), BootLoader::DefaultFrameRate);
    // An explicit "unlimited" stays.
    userSettings->GameplaySettings.FPS = -1;
    // -1 means no limit. It counts as a choice of the user, so the default must not replace it.
    Start();
    EXPECT_EQ(engine::Screen::TargetFrameRate(), -1);
}

TEST_F(BootRig, TheBootsSaveSignalWritesTheUserSettingsFile) {
    // The real record over the rig's data folder, listening to the signal the boot fires.
    auto record = std::make_shared<UserSettingsFile>(log, content.storage, saveSettings, build, nullptr);
    // Differs from the value checked for later, so reading false back proves that the file came
    // from this record and not from fresh defaults.
    record->GameplaySettings.ShowGore = false;
    const std::filesystem::path file =
        content.folder.Path() / "PlayerData" / UserSettingsFile::FileName(build.get());
    std::filesystem::remove(file);  // the defaults the new record wrote
    // The dependencies are changed by hand because Start() would put the rig's counting settings
    // back in.
    BootLoaderDependencies d = Dependencies();
    d.UserSettings = record;
    loader = std::make_unique<BootLoader>(std::move(d));
    // Exists again without a frame being run, so the save signal is fired while the loader is
    // built.
    ASSERT_TRUE(std::filesystem::exists(file));
    // The next start reads back what the boot wrote.
    EXPECT_FALSE(UserSettingsFile(log, content.storage, nullptr, build, nullptr).GameplaySettings.ShowGore);
    // A record that is gone no longer listens.
    loader->Dispose();
    // The loader was given a reference to the record. Only when both the loader and `record` are
    // released is the record really gone, and the signal fired afterwards must find nobody who
    // writes the file.
    loader.reset();
    std::filesystem::remove(file);
    record.reset();
    saveSettings->Fire();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A reload is needed only when the boot already went on with the stored copy and newer data
// arrives after it. An update that is itself the first answer has nothing old in use, so the
// arenas stay.
TEST_F(BootRig, OnlyAnUpdateAfterTheStoredCopyDeletesTheArenasAndReloads) {
    struct Case {
        std::vector<std::string> answers;
        bool reloads;
    };
    const std::vector<Case> cases = {
        {{"StaticDataLocalCache", "StaticDataWasUpdated"}, true},
        {{"StaticDataLocalCache", "StaticDataNoChanges"}, false},
        {{"StaticDataWasUpdated"}, false},
    };
    for (const Case& c : cases) {
        // Put back for each case, since the case before may have deleted them.
        for (const std::string& asset : content.Assets) {
            std::filesystem::copy_file(content.ShippedArena(asset), content.ArenaFolder() / (asset + ".dat"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        reloads.clear();
        Start();
        Frame();
        // Answered first, because a reload waits for an outstanding authentication and would not
        // show up in the single frame below.
        backend->AnswerAuthentication();
        for (const std::string& answer : c.answers) backend->AnswerStaticData(answer);
        Frame();
        ASSERT_FALSE(content.Assets.empty());
        EXPECT_EQ(reloads.size(), c.reloads ? 1u : 0u) << c.answers.back();
        EXPECT_EQ(std::filesystem::exists(content.ArenaFolder() / (content.Assets[0] + ".dat")), !c.reloads)
            << c.answers.back();
        EXPECT_EQ(bundles->Initializations.size(), 1u) << "the first answer starts the downloads once";
        // Start() does not clear this list, so without this the next case would count the
        // downloads of this one too.
        bundles->Initializations.clear();
    }
}

// The rig stands in for the whole program: each turn is a new boot, and only `process` carries the
// number of failures over.
TEST_F(BootRig, TwoFailuresInARowRestartAfterOneSecondAndTheThirdShowsTheBox) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        reloads.clear();
        RunToUserData();
        backend->FailInitialize();
        EXPECT_FALSE(loader->IsBootRunning());
        if (attempt < 3) {
            const double failedAt = clock.Seconds();
            // Nine frames are 0.9 s, still short of the one second; two more make 1.1 s, by which
            // time the reload must have come.
            Frames(9);
            EXPECT_TRUE(reloads.empty()) << attempt;
            Frames(2);
            ASSERT_EQ(reloads.size(), 1u) << attempt;
            // The reload can come only on a frame, so it may be up to one frame off. The 1e-9
            // covers the rounding of adding 0.1 many times.
            EXPECT_NEAR(reloads[0] - failedAt, 1.0, FrameSeconds + 1e-9) << attempt;
            EXPECT_EQ(BoxTitle(), "<none>");
        } else {
            // Three seconds, well past the one-second restart, show that the third failure waits
            // for the user.
            Frames(30);
            EXPECT_TRUE(reloads.empty());
            EXPECT_EQ(BoxTitle(), "fatal.initialization.title");
            box->Confirm();
            EXPECT_EQ(reloads.size(), 1u) << "the button reloads";
        }
    }
    // The third failure is counted as well, although it showed the box instead of restarting.
    EXPECT_EQ(process->BootFailureAutoRestarts, 3);

    // A boot that reaches the menus starts the count again.
    RunToUserData();
    backend->AnswerInitialize();
    Frame();
    matcher->State = MatcherState::Idle;
    Frame();
    EXPECT_EQ(scenes->Menus.size(), 1u);
    EXPECT_EQ(process->BootFailureAutoRestarts, 0);
}

// The limit runs from the authentication request, not from the moment the reload is asked for.
TEST_F(BootRig, AReloadWaitsForTheOutstandingAuthenticationAtMostTenSecondsAfterItsRequest) {
    struct Case {
        const char* name;
        bool answered;
        // With no answer the wait ends 10 s after the request. The reload is asked for 3 s after
        // it, which leaves 7 s; an answer 1 s after the asking ends the wait at 1 s.
        double expectedDelay;  // after the reload was asked for, 3 s after the request
    };
    for (const Case& c : {Case{"answered after 1 s", true, 1.0}, Case{"never answered", false, 7.0}}) {
        reloads.clear();
        Start();
        Frame();
        // The request went out in the frame just run, so this is its time.
        const double requestedAt = clock.Seconds();
        while (clock.Seconds() < requestedAt + 3.0 - 1e-9) Frame();
        const double askedAt = clock.Seconds();
        paused->Fire(false);  // resuming reloads
        EXPECT_TRUE(reloads.empty()) << c.name;
        // 120 frames are 12 s, more than the 7 s of the longest case, so a reload that never comes
        // ends the loop and fails the count below.
        for (int i = 0; i < 120 && reloads.empty(); ++i) {
            if (c.answered && clock.Seconds() >= askedAt + 1.0 - 1e-9) backend->AnswerAuthentication();
            Frame();
        }
        ASSERT_EQ(reloads.size(), 1u) << c.name;
        EXPECT_NEAR(reloads[0] - askedAt, c.expectedDelay, FrameSeconds + 1e-9) << c.name;
        // The half second afterwards would show a second reload, for example one from the answer
        // and another from the time limit.
        Frames(5);
        EXPECT_EQ(reloads.size(), 1u) << c.name << ": one reload only";
    }
}

// On cellular data the permission stays off until the user confirms; on a local network it is
// given at once.
TEST_F(BootRig, OnCellularDataTheDownloadWaitsForTheQuestionShowingWholeMegabytes) {
    struct Case {
        std::int64_t bytes;
        const char* shown;
    };
    // A megabyte is 1048576 bytes here: 157286400 is exactly 150, 157810688 is 150.5 and still
    // shows 150, and 158334976 is exactly 151.
    const std::vector<Case> cases = {{157286400, "About to download 150 MB"},
                                     {157810688, "About to download 150 MB"},
                                     {158334976, "About to download 151 MB"}};
    Start();
    // Set after Start(), so the boot has to look at the network when the download begins, not when
    // the loader is built.
    reachability->Network = vireo::DeviceReachability::CarrierDataNetwork;
    for (const Case& c : cases) {
        bundles->RaiseDownloadStart(c.bytes);
        ASSERT_TRUE(box->Current());
        EXPECT_EQ(box->Current()->Description, c.shown) << c.bytes;
        EXPECT_EQ(box->Current()->Type, MessageBoxType::ConfirmCancel);
        EXPECT_EQ(box->Current()->Title, "boot.downloadassets");
        EXPECT_EQ(box->Current()->ConfirmText, "qxid.ok");
        EXPECT_EQ(box->Current()->CancelText, "general.cancel");
    }
    // Cancel is not a final no: the box closes, the download stays forbidden, and the next frame
    // asks again.
    box->Cancel();
    EXPECT_FALSE(box->Current());
    Frame();
    ASSERT_TRUE(box->Current()) << "asked again one frame later";
    EXPECT_FALSE(bundles->UserAllowedDownload());
    box->Confirm();
    EXPECT_TRUE(bundles->UserAllowedDownload());

    // Taken back because the confirm above granted it; otherwise the check below would pass
    // without the boot doing anything.
    bundles->SetUserAllowedDownload(false);
    reachability->Network = vireo::DeviceReachability::LocalAreaNetwork;
    // Four times 2^30 bytes is 2^32, too large for a 32-bit int, hence the 64-bit literal. Even
    // this size raises no question off cellular data.
    bundles->RaiseDownloadStart(std::int64_t{4} << 30);
    EXPECT_TRUE(bundles->UserAllowedDownload()) << "no question off cellular data";
    EXPECT_FALSE(box->Current());
}

// The boot starts a match by itself only for a user with no games played who also has the
// first-game tutorial entry. A restored ticket leads to the same screen but must not start a
// second search.
TEST_F(BootRig, TheFirstScreenFollowsTheRestoredTicketAndTheFirstGameTutorial) {
    struct Case {
        const char* name;
        std::shared_ptr<data::UserData> user;
        // The state the restore ends in, set by the test in place of a real matcher.
        MatcherState afterRestore;
        ScreenId screen;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"first game", FakeBackend::MakeUser(0, {"Intro", "AutoMatchmakeFirstGameTutorial"}),
         MatcherState::Idle, ScreenId::MatchmakingSearching, true},
        {"one game played", FakeBackend::MakeUser(1, {"AutoMatchmakeFirstGameTutorial"}), MatcherState::Idle,
         ScreenId::Home, false},
        {"no tutorial entry", FakeBackend::MakeUser(0, {"Intro"}), MatcherState::Idle, ScreenId::Home, false},
        {"restored ticket", FakeBackend::MakeUser(5, {}), MatcherState::Matching,
         ScreenId::MatchmakingSearching, false},
    };
    for (const Case& c : cases) {
        scenes->Menus.clear();
        matcher->Calls.clear();
        backend->User = c.user;
        RunToUserData();
        backend->AnswerInitialize();
        Frame();
        // Set only after the frame that calls the restore, since the boot chooses the screen by
        // the state it finds once the restore is over.
        matcher->State = c.afterRestore;
        Frame();
        EXPECT_EQ(scenes->Menus, (std::vector<ScreenId>{c.screen})) << c.name;
        // The first call is the ticket restore that comes with each of these boots, so an
        // automatic match shows as a second call.
        const bool matched = matcher->Calls.size() == 2 && matcher->Calls[1] == "start matching -1";
        EXPECT_EQ(matched, c.matches) << c.name;
    }
}

// Each case sends one failure into a fresh boot and checks the text and the single button of its
// box.
TEST_F(BootRig, FailedAnswersShowTheirBoxAndStopTheBoot) {
    struct Case {
        const char* name;
        // Called after the first frame, when the requests are out; a failure sent earlier would
        // have no request to answer.
        std::function<void()> fail;
        const char* title;
        const char* description;
    };
    const std::vector<Case> cases = {
        {"internet", [this] { reachability->Report(vireo::ReachabilityStatus::Offline); },
         "fatal.internet.title", "fatal.internet.description"},
        {"static data", [this] { backend->FailStaticData("api/staticdata.failed"); }, "fatal.static.title",
         "fatal.static.description"},
        {"old build", [this] { backend->FailAuthentication("api/auth.version"); }, "boot.updateavailable",
         "boot.getnewversionmobile"},
        {"authentication", [this] { backend->FailAuthentication("api/auth.banned"); }, "general.autherror",
         "api/auth.banned"},
    };
    for (const Case& c : cases) {
        // The box is shared by the cases; one left open would hide a boot that shows none.
        box->Close();
        Start();
        Frame();
        c.fail();
        EXPECT_FALSE(loader->IsBootRunning()) << c.name;
        EXPECT_EQ(BoxTitle(), c.title) << c.name;
        EXPECT_EQ(box->Current()->Description, c.description) << c.name;
        EXPECT_EQ(box->Current()->Type, MessageBoxType::Confirm) << c.name;
    }
}

// Three boxes in turn, each confirmed to see what its button does.
TEST_F(BootRig, TheButtonsOfTheBoxesReloadDeleteTheStoredDataReturnToLoginOrAskAgain) {
    content.folder.Write("AppData/StaticData.json", "{}");
    Start();
    Frame();
    backend->FailStaticData("api/staticdata.failed");
    box->Confirm();
    // The stored static data is deleted at the click, while the reload itself still waits for the
    // authentication that has not been answered.
    EXPECT_FALSE(std::filesystem::exists(content.folder.Path() / "AppData" / "StaticData.json"));
    Frame();
    EXPECT_TRUE(reloads.empty()) << "the authentication is still out";
    backend->AnswerAuthentication();
    Frame();
    EXPECT_EQ(reloads.size(), 1u);

    account->SetKestroLogin(ProfileSettingsData{"pilot", "secret"});
    Start();
    Frame();
    // The stored login is sent, in contrast to the empty one of a guest.
    EXPECT_EQ(backend->Calls.back(), "authenticate 'pilot' 'secret'");
    backend->FailAuthentication("api/auth.banned");
    EXPECT_FALSE(account->KestroLogin()) << "a failed login is forgotten";
    // Confirming this box does not reload; it brings up the login panel so the user can sign in
    // another way.
    box->Confirm();
    EXPECT_TRUE(view->IsLoginPanelShowing());
    EXPECT_TRUE(view->LoginPanel->ActiveSelf());

    build->PublishingSettings = std::make_shared<data::PublishingSettings>();
    build->PublishingSettings->AndroidAPPID = "com.example.skyrend";
    Start();
    Frame();
    backend->FailAuthentication("api/auth.version");
    box->Confirm();
    // The headless backend records the address instead of opening it. The id comes from the
    // publishing settings set above.
    EXPECT_EQ(platform->LastOpenedUrl(), "market://details?id=com.example.skyrend");
    EXPECT_EQ(BoxTitle(), "boot.updateavailable") << "the update box never lets the boot go on";
}

TEST_F(BootRig, AfterALogOutTheLoginPanelWaitsAndTheGuestButtonReloadsWithoutTheAccount) {
    account->SetKestroLogin(ProfileSettingsData{"pilot", "secret"});
    account->SetShowLoginSplash(true);
    Start();
    Frames(3);
    // Only the static data is asked for: with the login panel up, no authentication goes out until
    // the user chooses.
    EXPECT_EQ(backend->Calls, (std::vector<std::string>{"static data"}));
    EXPECT_TRUE(view->IsLoginPanelShowing());
    paused->Fire(false);
    EXPECT_TRUE(reloads.empty()) << "resuming does not reload while the panel shows";
    view->GuestLoginButton->onClick.Invoke();
    EXPECT_FALSE(account->KestroLogin());
    // No frame is needed, because no authentication is outstanding that the reload would have to
    // wait for.
    EXPECT_EQ(reloads.size(), 1u);
}

TEST_F(BootRig, InvalidBuildSettingsLeaveTheBootUnstarted) {
    // Replaced before Start(), which hands the settings to the loader. The API settings are left
    // at their defaults, without the file name the rig normally sets.
    build = std::make_shared<data::BuildSettings>(true, std::make_shared<data::APISettings>());
    Start();
    Frames(3);
    EXPECT_TRUE(backend->Calls.empty());
    EXPECT_EQ(BoxTitle(), "Build settings error");
    EXPECT_TRUE(log->Contains("Unable to start boot sequence!"));
}

// Runs real requests against a local server, so frames are mixed with short sleeps to give the
// transfers real time.
TEST_F(BootRig, MissingArenaFilesAreFetchedFromTheContentServerAndStored) {
    std::filesystem::remove_all(content.ArenaFolder());
    data::test::TestHttpServer server;
    const std::vector<std::string> bodies = ServeArenas(server);
    // The address ends with a slash because the boot appends "Maps/" and the file name to it.
    backend->Content = server.BaseUrl() + "/cdn/";
    web = std::make_shared<HttpWebRequests>(std::make_shared<data::HttpTransport>(), PlainHttpAllowed);

    RunToUserData();
    backend->AnswerInitialize();
    // Every shipped map's arena comes over the local server: a wait bounded for a loaded machine.
    for (int i = 0; i < 4000 && scenes->Menus.empty(); ++i) {
        Frame();
        // The restore begins in some frame that depends on the transfers, so the loop watches for
        // it and ends it there.
        if (matcher->State == MatcherState::Restoring) matcher->State = MatcherState::Idle;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(scenes->Menus, (std::vector<ScreenId>{ScreenId::Home}));
    // One request for each map: none fetched twice and none skipped.
    EXPECT_EQ(server.Requests().size(), content.Assets.size());
    for (std::size_t i = 0; i < content.Assets.size(); ++i) {
        std::ifstream stored(content.ArenaFolder() / (content.Assets[i] + ".dat"), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), std::istreambuf_iterator<char>()),
                  bodies[i]);
    }
    EXPECT_TRUE(log->Contains("Maps loaded from downloaded source."));
    // Must run while `server` is still alive, that is, before the end of the test body.
    CloseTransport();
}

// The failure must show as a download failure, with the address in the log.
TEST_F(BootRig, AFailedArenaDownloadIsADownloadFailure) {
    std::filesystem::remove_all(content.ArenaFolder());
    data::test::TestHttpServer server;  // every map answers 404
    backend->Content = server.BaseUrl() + "/";
    web = std::make_shared<HttpWebRequests>(std::make_shared<data::HttpTransport>(), PlainHttpAllowed);
    // Puts the count at its limit, so the first failure shows the box at once instead of
    // restarting after a second.
    process->BootFailureAutoRestarts = BootLoader::BootFailureMaxAutoRestarts;

    RunToUserData();
    // 400 rounds of 5 ms give the answer at least two seconds of real time; the loop ends as soon
    // as the box is up.
    for (int i = 0; i < 400 && !box->Current(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(BoxTitle(), "fatal.download.title");
    EXPECT_TRUE(log->Contains("Download failure! URL: " + server.BaseUrl() + "/Maps/"));
    EXPECT_TRUE(std::filesystem::is_empty(content.ArenaFolder()) ||
                !std::filesystem::exists(content.ArenaFolder()));
    CloseTransport();
}

// A storage whose writes fail as on a read-only file system; reads work.
class ReadOnlyStorage final : public data::StorageService {
public:
    using StorageService::StorageService;

protected:
    // Throwing here stops a write before the new file takes the place of the old one, which is how
    // the boot comes to see a data folder it cannot write.
    void BeforeReplace(const std::filesystem::path&, const std::filesystem::path&) override {
        throw std::runtime_error("Read-only file system");
    }
};

// The box names what failed instead of always asking to check the connection.
struct FailureNameCase {
    // Also used as the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* Name;
    bool ReadOnly;
    std::string Title;
};

// Takes the whole rig and adds the parameter, so each case starts with fresh fakes and folders.
class FailureNameTest : public BootRig, public ::testing::WithParamInterface<FailureNameCase> {};

TEST_P(FailureNameTest, AnOfflineStartWhoseArenasDoNotReadNamesWhatFailed) {
    const FailureNameCase& c = GetParam();
    for (const std::string& asset : content.Assets) {
        // Overwrites the arena files directly, past the storage class, so the damage is in place
        // for the read-only case too.
        std::ofstream(content.ArenaFolder() / (asset + ".dat"), std::ios::binary | std::ios::trunc)
            << "damaged";
    }
    // The same folders under a storage that cannot write. It has to be swapped before the boot
    // starts, as the loader is handed the storage then.
    if (c.ReadOnly)
        content.storage = std::make_shared<ReadOnlyStorage>(content.folder.Path(), content.folder.Path());
    // Offline the damaged files cannot be replaced by a download, so the failed read decides the
    // result.
    userSettings->OfflineMode = true;
    process->BootFailureAutoRestarts = BootLoader::BootFailureMaxAutoRestarts;
    RunToUserData();
    Frames(3);
    EXPECT_EQ(BoxTitle(), c.Title);
    // The log line must appear in the read-only case and must be absent when only the content is
    // damaged.
    EXPECT_EQ(log->Contains("The data folder cannot be written"), c.ReadOnly);
    // The file used to try out writing must not be left behind, whether the attempt worked or not.
    EXPECT_FALSE(std::filesystem::exists(content.folder.Path() / "AppData" /
                                         std::string(BootLoader::WriteProbeFileName)));
}

INSTANTIATE_TEST_SUITE_P(Boot, FailureNameTest,
                         ::testing::Values(FailureNameCase{"UnreadableContent", false, "fatal.content.title"},
                                           FailureNameCase{"ReadOnlyDataFolder", true,
                                                           "fatal.storage.title"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Arena files follow the bundles' rules: a file whose bytes do not match its map's hash (or a map without
// one) is never stored, and a plain-http content address is not fetched unless allowed.
struct ArenaRuleCase {
    const char* Name;
    bool AllowPlainHttp;
    // An empty string is a case of its own: it is set as the hash and stands for a map without
    // one, while no value keeps the right hash from ServeArenas().
    std::optional<std::string> FirstHash;  // none: the right one
    std::string_view Error;
    // Whether the server sees a request at all. A wrong hash is found only after the file has
    // arrived, a refused address before anything is sent.
    bool Fetched;
};

class ArenaRuleTest : public BootRig, public ::testing::WithParamInterface<ArenaRuleCase> {};

TEST_P(ArenaRuleTest, AnArenaFileIsFetchedOverAnAllowedAddressAndStoredOnlyWhenItMatchesItsHash) {
    const ArenaRuleCase& c = GetParam();
    std::filesystem::remove_all(content.ArenaFolder());
    data::test::TestHttpServer server;
    const std::vector<std::string> bodies = ServeArenas(server);
    // Must follow ServeArenas(), which writes the right hashes. Only the first map is changed, yet
    // the check at the end wants the folder empty.
    if (c.FirstHash) content.data->Maps()->front()->Hash = *c.FirstHash;
    backend->Content = server.BaseUrl() + "/cdn/";
    web = std::make_shared<HttpWebRequests>(std::make_shared<data::HttpTransport>(),
                                            BundleFetchPolicy{c.AllowPlainHttp});
    process->BootFailureAutoRestarts = BootLoader::BootFailureMaxAutoRestarts;

    RunToUserData();
    // A refused address fails the arena step at once, before the user data is asked for.
    if (!backend->Inits.empty()) backend->AnswerInitialize();
    for (int i = 0; i < 400 && !box->Current(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(BoxTitle(), "fatal.download.title");
    EXPECT_TRUE(log->Contains("Error: " + std::string(c.Error)));
    // Compares both ways: a refused address must leave the server without a single request, and
    // the hash cases must have reached it.
    EXPECT_EQ(server.Requests().empty(), !c.Fetched);
    // The folder was removed at the start and may not have been made again. Its existence is
    // tested first because is_empty throws on a missing path.
    EXPECT_TRUE(!std::filesystem::exists(content.ArenaFolder()) ||
                std::filesystem::is_empty(content.ArenaFolder()))
        << "nothing stored";
    CloseTransport();
}

// The tampered case uses a well-formed hash of other bytes, so it fails on the comparison and not
// on the format.
INSTANTIATE_TEST_SUITE_P(
    Rules, ArenaRuleTest,
    ::testing::Values(ArenaRuleCase{"TamperedFile", true,
                                    ContentHash::Of(std::string("not the arena")).ToString(),
                                    BundleWebRequest::HashMismatchError, true},
                      ArenaRuleCase{"MapWithoutHash", true, "", BundleWebRequest::HashMismatchError, true},
                      ArenaRuleCase{"PlainHttpNotAllowed", false, std::nullopt, InsecureAddressError, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The whole offline start over the real client API service and its offline transport: the stored static
// data of an earlier online run, the shipped arenas, no network and no backend.
// The current season is added once; the record's own seasons and progress stay as they were.
TEST(AddSeasonEntryTest, AddsTheCurrentSeasonOnlyWhenTheRecordHasNone) {
    data::UserData user;
    auto old = std::make_shared<data::PlayerSeasonData>();
    old->ID = 4;
    old->ProgressAmount = 250;
    // The season list is optional and absent in a new record, so it is created here before the
    // first entry goes in.
    user.Seasons.emplace().push_back(old);
    AddSeasonEntry(user, 5);
    // The same season again must add nothing, and neither must season 4, which the record brought
    // along. Three calls therefore leave two entries.
    AddSeasonEntry(user, 5);
    AddSeasonEntry(user, 4);
    ASSERT_EQ(user.Seasons->size(), 2u);
    // Compares the pointers: the old entry must be the same object, not a fresh one with the same
    // number.
    EXPECT_EQ(user.Seasons->at(0), old);
    EXPECT_EQ(old->ProgressAmount, 250);
    EXPECT_EQ(user.Seasons->at(1)->ID, 5);
    EXPECT_EQ(user.Seasons->at(1)->ProgressAmount, 0);
}

// Replaces most of the rig's fakes with the real client, player cache and data service, so it also
// covers how these work together.
TEST_F(BootRig, OfflineTheBootRunsFromTheStoredDataToTheHomeScreen) {
    // The stored file has the shape of a server reply, with the document under "data", because it
    // is read back as if it were one.
    nlohmann::json stored = {{"success", true}, {"data", content.Document}};
    content.folder.Write("AppData/StaticData.json", stored.dump());
    auto dataService = std::make_shared<data::DataService>(log);
    auto apiSettings = build->APISettings;
    auto dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    auto offlineAPI =
        std::make_shared<data::OfflineAPIService>(log, content.storage, dataService, apiSettings, dispatcher);
    auto playerCache =
        std::make_shared<data::PlayerCache>(log, std::make_shared<data::Pathing>(log), dataService);
    playerCache->UserSettings = userSettings;
    // The client gets a reload signal of its own, so the rig's list of reloads does not pick up
    // what the client fires.
    auto client = std::make_shared<data::ClientAPIService>(
        log, apiSettings,
        std::make_shared<data::AccountAccessPayload>(
            data::AccountAccessPayload{{}, std::make_shared<data::ClientAuthenticationPayload>()}),
        playerCache, std::make_shared<data::ServerTime>([] { return 1.0f; }), offlineAPI,
        std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {}),
        std::make_shared<data::ApplicationReloadSignal>(), dataService);

    userSettings->OfflineMode = true;
    // The user record an offline start falls back on. Its three games played also keep the
    // first-game tutorial from starting a match.
    userSettings->LastLoggedUserData = FakeBackend::MakeUser(3, {});
    reachability->Current = vireo::ReachabilityStatus::PendingVerification;  // no network at all
    // Starts from the rig's usual set and swaps in the real parts. The loader is then built
    // directly, since Start() would use the fakes again.
    BootLoaderDependencies d = Dependencies();
    d.Backend = std::make_shared<ClientBootBackend>(client, offlineAPI, "device");
    d.DataService = dataService;
    d.PlayerCache = playerCache;
    d.AssetBundleService = std::make_shared<SimulatedAssetBundleService>(resourceSettings);
    loader = std::make_unique<BootLoader>(std::move(d));
    // A count of frames is enough here, with no sleeping, because no step waits for a real
    // network.
    for (int i = 0; i < 20 && scenes->Menus.empty(); ++i) Frame();

    EXPECT_EQ(scenes->Menus, (std::vector<ScreenId>{ScreenId::Home}));
    // Offline the boot asks the matcher to restore a server, where the online boot restores a
    // ticket.
    EXPECT_EQ(matcher->Calls, (std::vector<std::string>{"restore server"}));
    EXPECT_EQ(client->ClientAuthenticationPayload().UserID, 77);
    ASSERT_TRUE(playerCache->UserData);
    EXPECT_EQ(playerCache->UserData->Profile->TotalGames, 3);
    const auto config = dataService->GameConfig();
    ASSERT_TRUE(config && playerCache->UserData->Seasons);
    // The stored user had no seasons, so this single entry was added during the boot, with the
    // season number of the loaded static data.
    ASSERT_EQ(playerCache->UserData->Seasons->size(), 1u) << "the current season, for the home's shard meter";
    EXPECT_EQ(playerCache->UserData->Seasons->front()->ID, config->SeasonID);
    EXPECT_FALSE(log->Contains("No Season progress"));
    EXPECT_TRUE(telemetry->Calls.empty()) << "no telemetry, presence or notifications offline";
    EXPECT_FALSE(resourceSettings->DownloadRemainingAssets);
    EXPECT_TRUE(log->Contains("Maps loaded from local cache"));
    EXPECT_EQ(BoxTitle(), "<none>");
    client->Dispose();
    offlineAPI->Dispose();
    playerCache->Dispose();
}

}  // namespace
}  // namespace skyrend::app::test
