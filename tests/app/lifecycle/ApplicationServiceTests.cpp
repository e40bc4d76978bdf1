/*
 * Drives the application lifecycle service with fake collaborators and checks what it does through
 * a shared trace of events, the message box and the log. The fixture wires the service to signals,
 * callbacks and a clock it owns, then starts it. A test moves the clock, fires a signal or enters
 * a scene, and the service's answer lands in the trace as a short string, in the order it
 * happened. Because the callbacks read fixture fields when they are called, a test changes the
 * service's surroundings just by assigning to them. The welcome function is also tested alone,
 * with no service.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/audio/AudioEventLibrary.h"
#include "app/boot/MessageBox.h"
#include "app/lifecycle/ApplicationService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/UserSettingsData.h"
#include "foundation/util/CallbackDispatcher.h"
#include "foundation/util/InMemoryLocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSignals.h"
#include "support/RecordingLog.h"
#include "support/RecordingSounds.h"

namespace skyrend::app {
namespace {

using namespace std::chrono_literals;

// Reachability under the test's control: it changes when Report is called or the public status is
// assigned, and the kind of network stays the same throughout.
class Verifier final : public vireo::IReachabilityVerifier {
public:
    vireo::MulticastEvent<vireo::ReachabilityStatus>& StatusChanged() override { return _changed; }
    vireo::DeviceReachability Reachability() const override {
        return vireo::DeviceReachability::LocalAreaNetwork;
    }
    vireo::ReachabilityStatus Status() const override { return status; }
    void Report(vireo::ReachabilityStatus next) {
        // The status is stored before the event is raised, so a listener that calls Status() from
        // its handler reads the new value. It also stays stored, which the internet box test
        // relies on when it enters the menus without another report.
        status = next;
        _changed.Raise(next);
    }
    vireo::ReachabilityStatus status = vireo::ReachabilityStatus::Verified;

private:
    vireo::MulticastEvent<vireo::ReachabilityStatus> _changed;
};

// Loads nothing: asking for the menu scene has no effect, and a scene change happens only when a
// test calls Enter with the scene left and the scene entered.
class Scenes final : public vireo::ISceneLoader {
public:
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId, bool) override {}
    void Enter(const std::string& from, const std::string& to) { changed.Raise(from, to); }
    vireo::MulticastEvent<std::string, std::string> changed;
};

// Saving does nothing, so a test can change settings without writing a user file.
class Settings final : public data::UserSettingsData {
public:
    void Save() override {}
};

// The service over real signals, the real message box and a clock the test moves.
class ApplicationServiceTest : public ::testing::Test {
protected:
    ApplicationServiceTest() {
        localization->SetTerm("fatal.internet.title", "No internet");
        localization->SetTerm("fatal.internet.description", "Check your connection");
        localization->SetTerm("fatal.disconnect.title", "Disconnected");
        localization->SetTerm("disconnect.kicked", "You were removed from the match");
        localization->SetTerm("fatal.buttonaction", "Restart");
        ApplicationService::Parts p;
        p.Logger = log;
        p.Disconnected = disconnected;
        p.MessageBox = box;
        // Asks the box at the moment of the call, so the service sees a box that a test has closed
        // or confirmed in between.
        p.MessageBoxShown = [this] { return box->Shown(); };
        p.Localization = localization;
        p.SceneLoader = scenes;
        p.Reload = reload;
        p.Paused = paused;
        p.Dispatcher = dispatcher;
        p.UserSettings = settings;
        p.Verifier = verifier;
        // Reads the field on each call, so a test enters or leaves a match by setting
        // matchConnected, with no signal fired.
        p.MatchConnected = [this] { return matchConnected; };
        p.ReturnSquadToMainMenu = [this] { events.push_back("squad to main menu"); };
        p.PlayWelcome = [this] { events.push_back("welcome"); };
        p.Now = [this] { return now; };
        // Only the parts structure is moved away. The fixture keeps its own shared pointers to the
        // same objects, which is how a test can fire the signals the service listens to.
        service = std::make_unique<ApplicationService>(std::move(p));
        // The fixture listens before Initialize runs, so a reload or pause signal fired from there
        // on is in the trace.
        reload->AddListener({this, &ApplicationServiceTest::OnReload});
        paused->AddListener({this, &ApplicationServiceTest::OnPaused});
        service->Initialize();
    }
    ~ApplicationServiceTest() override {
        // The listeners were registered with a pointer to this fixture, so they are taken off
        // before its members are destroyed.
        reload->RemoveListener({this, &ApplicationServiceTest::OnReload});
        paused->RemoveListener({this, &ApplicationServiceTest::OnPaused});
    }
    void OnReload() { events.push_back("reload"); }
    void OnPaused(const bool& isPaused) { events.push_back(isPaused ? "paused" : "resumed"); }
    int Reloads() const { return static_cast<int>(std::count(events.begin(), events.end(), "reload")); }

    // A fixed start instead of the real time. It moves only when a test adds to it, so the away
    // times are exact and no test has to wait.
    std::chrono::system_clock::time_point now{std::chrono::seconds(1767225600)};
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<vireo::DisconnectedSignal> disconnected = std::make_shared<vireo::DisconnectedSignal>();
    std::shared_ptr<zarvo::InMemoryLocalization> localization =
        std::make_shared<zarvo::InMemoryLocalization>();
    // Built from localization, which must therefore stay declared above it: members are
    // initialised in the order of their declaration.
    std::shared_ptr<MessageBox> box = std::make_shared<MessageBox>(localization);
    std::shared_ptr<Scenes> scenes = std::make_shared<Scenes>();
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<data::ApplicationPausedSignal> paused = std::make_shared<data::ApplicationPausedSignal>();
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<Verifier> verifier = std::make_shared<Verifier>();
    bool matchConnected = false;
    std::vector<std::string> events;
    // Declared last so that it is destroyed first, while the fields its callbacks reach through
    // the fixture pointer still exist.
    std::unique_ptr<ApplicationService> service;
};

TEST_F(ApplicationServiceTest, AResumeAfterTheTimeOutReloadsBeforeTheResumeIsAnnounced) {
    struct Case {
        std::chrono::milliseconds away;
        std::vector<std::string> heard;
    };
    // The limit is five minutes and includes its end: 299,900 ms away gives a plain resume, while
    // exactly 300,000 ms already reloads. In the reloading cases the order of the trace matters
    // too, since the reload must come before listeners hear of the resume.
    const std::vector<Case> cases = {
        {299'900ms, {"paused", "resumed"}},
        {300'000ms, {"paused", "reload", "resumed"}},
        {3'600'000ms, {"paused", "reload", "resumed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away.count());
        // One service and one trace serve all the cases, so what the last case left has to go
        // first.
        events.clear();
        service->OnApplicationPause(true);
        now += c.away;
        service->OnApplicationPause(false);
        EXPECT_EQ(events, c.heard);
    }
    // Only the moment of the pause counts: a long run in the foreground is no absence.
    events.clear();
    // The hour passes before the pause, and pause and resume then share one clock reading. Time
    // away is zero, so a service that measured from the previous resume would wrongly reload here.
    now += 1h;
    service->OnApplicationPause(true);
    service->OnApplicationPause(false);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "resumed"}));
}

TEST_F(ApplicationServiceTest, ALostGameServerShowsOneBoxWhoseButtonReloadsAndAnEmptyCauseShowsNothing) {
    disconnected->Fire(vireo::ConnectionStatus::Disconnected, "");
    EXPECT_FALSE(box->Shown()) << "the client's own disconnect";
    EXPECT_TRUE(events.empty());

    // The cause is a localization key. Its translated text becomes the box's description, while
    // the log keeps the raw key.
    disconnected->Fire(vireo::ConnectionStatus::TimedOut, "disconnect.kicked");
    ASSERT_TRUE(box->Shown());
    EXPECT_EQ(box->Current()->Title, "Disconnected");
    EXPECT_EQ(box->Current()->Description, "You were removed from the match");
    EXPECT_EQ(box->Current()->ConfirmText, "Restart");
    EXPECT_FALSE(box->Current()->HasCancel());
    EXPECT_EQ(events, std::vector<std::string>{"squad to main menu"});
    EXPECT_TRUE(log->Contains("Server disconnected: disconnect.kicked"));

    // A second loss while the box shows reloads at once, without another box.
    const int revision = box->Revision();
    disconnected->Fire(vireo::ConnectionStatus::Disconnected, "disconnect.kicked");
    // The same revision as before the second loss shows that the box was not opened again; Shown()
    // alone could not tell a new box from the old one.
    EXPECT_EQ(box->Revision(), revision);
    EXPECT_EQ(Reloads(), 1);
    // The first box is still up, so its button works and adds a second reload to the one the
    // second loss caused.
    box->Confirm();
    EXPECT_EQ(Reloads(), 2);
    EXPECT_TRUE(service->ReloadUnderWay());

    // While the reload is under way a loss reloads without a box; entering the boot scene ends it.
    disconnected->Fire(vireo::ConnectionStatus::Disconnected, "disconnect.kicked");
    EXPECT_FALSE(box->Shown());
    EXPECT_EQ(Reloads(), 3);
    // The reload flag has stayed set through the confirm and the third loss; the entry into the
    // boot scene clears it.
    scenes->Enter("Gameplay", "Boot");
    EXPECT_FALSE(service->ReloadUnderWay());
}

TEST_F(ApplicationServiceTest, TheInternetBoxShowsOutsideAMatchForEveryBadStatusUnlessPlayingOffline) {
    struct Case {
        const char* name;
        vireo::ReachabilityStatus status;
        bool offline;
        bool inMatch;
        bool shows;
    };
    using S = vireo::ReachabilityStatus;
    // The three bad statuses show the box, while a pending check does not count as bad. The last
    // two rows repeat the offline status with one exception each, so a failure names the exception
    // that broke.
    const std::vector<Case> cases = {
        {"offline", S::Offline, false, false, true},
        {"error", S::Error, false, false, true},
        {"mismatch", S::Mismatch, false, false, true},
        {"pending", S::PendingVerification, false, false, false},
        {"verified", S::Verified, false, false, false},
        {"playing offline", S::Offline, true, false, false},
        {"in a connected match", S::Offline, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A box left by the previous row would make a row that expects none fail.
        box->Close();
        // The offline setting and the match flag must be in place before Report, because the
        // service decides while the status event is being raised.
        settings->OfflineMode = c.offline;
        matchConnected = c.inMatch;
        verifier->Report(c.status);
        EXPECT_EQ(box->Shown(), c.shows);
        if (c.shows) {
            EXPECT_EQ(box->Current()->Title, "No internet");
            EXPECT_EQ(box->Current()->Description, "Check your connection");
        }
    }
    // Lost during a match: the box comes when the menus are entered and the status is still bad.
    box->Close();
    settings->OfflineMode = false;
    matchConnected = false;
    // The last row left the verifier offline inside a match. Nothing is reported here, so the
    // scene change alone has to make the service look at the stored status again.
    scenes->Enter("Gameplay", "Menus");
    EXPECT_TRUE(box->Shown());
    EXPECT_TRUE(log->Contains("Internet Status Change: Offline"));
}

// The welcome is the shipped voice-over event, played unplaced on the normal output; a game without a sound
// device says so instead.
TEST(MenusWelcomeTest, TheShippedVoiceOverOrWithoutASoundDeviceTheNotice) {
    // Read from the published content folder, so the test also fails if the event file is missing
    // or no longer holds the welcome.
    nlohmann::json published;
    std::ifstream(std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Audio" / "AudioEvents.json") >>
        published;
    const AudioEventLibrary events(published);
    const AudioEventLibrary none;
    test::RecordingSounds sounds;
    struct Notices final : vireo::IBlockingMessage {
        std::vector<std::string> Shown;
        void Display(const std::string& text, float) override { Shown.push_back(text); }
    } notices;
    zarvo::InMemoryLocalization localization;
    localization.SetTerm("settings.nosounddevice", "No sound here");

    // Each of these three calls lacks one thing: the sounds, the library, or the event inside the
    // library. None may play a line, and the check on the notices further down shows that none
    // puts up a message either.
    WelcomeToTheMenus({&events, nullptr, false, &notices, &localization});
    WelcomeToTheMenus({nullptr, &sounds, false, &notices, &localization});
    WelcomeToTheMenus({&none, &sounds, false, &notices, &localization});
    EXPECT_TRUE(sounds.Lines().empty());
    WelcomeToTheMenus({&events, &sounds, false, &notices, &localization});
    EXPECT_EQ(sounds.Lines(), std::vector<std::string>{"play WelcomeVO"});
    EXPECT_TRUE(notices.Shown.empty());

    // The flag wins over a usable library and sounds: the count stays at the one line played
    // before, and the translated notice is displayed instead.
    WelcomeToTheMenus({&events, &sounds, true, &notices, &localization});
    EXPECT_EQ(sounds.Lines().size(), 1u) << "nothing to play on";
    EXPECT_EQ(notices.Shown, std::vector<std::string>{"No sound here"});
}

// The menus are entered twice, from the boot and from gameplay, yet the trace holds a single
// welcome. The scene left decides it, not the scene entered.
TEST_F(ApplicationServiceTest, TheWelcomePlaysOnlyWhenTheMenusOpenStraightAfterTheBoot) {
    scenes->Enter("", "Boot");
    scenes->Enter("Boot", "Menus");
    scenes->Enter("Menus", "Gameplay");
    scenes->Enter("Gameplay", "Menus");
    EXPECT_EQ(events, std::vector<std::string>{"welcome"});
}

TEST_F(ApplicationServiceTest, EachTickRunsTheHandOversQueuedSoFarAndAThrowingOneIsLogged) {
    std::vector<int> ran;
    dispatcher->Dispatch([&] { ran.push_back(1); });
    dispatcher->Dispatch([] { throw std::runtime_error("broken hand-over"); });
    dispatcher->Dispatch([&] { ran.push_back(3); });
    // The first hand-over runs, the second throws and the third stays queued. The exception must
    // not leave Tick, or the test would end here.
    service->Tick();
    EXPECT_EQ(ran.size(), 1u) << "the pass stops at the one that threw";
    EXPECT_TRUE(log->Contains("broken hand-over")) << ::testing::PrintToString(log->Lines());
    service->Tick();
    // Sorting leaves the order out of the check. What counts is that 1 was not run again and 3 was
    // not lost.
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<int>{1, 3})) << "the rest ran on the next frame";
}

TEST_F(ApplicationServiceTest, AfterDisposeNoEventReachesIt) {
    // The fixture's own listeners stay registered, so an empty trace below also proves that no
    // reload was fired. Before Dispose, these three events would have opened a box, sent the squad
    // back and played the welcome.
    service->Dispose();
    disconnected->Fire(vireo::ConnectionStatus::Disconnected, "disconnect.kicked");
    verifier->Report(vireo::ReachabilityStatus::Offline);
    scenes->Enter("Boot", "Menus");
    EXPECT_FALSE(box->Shown());
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace skyrend::app
