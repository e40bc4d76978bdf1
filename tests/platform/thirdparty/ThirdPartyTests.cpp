// Around a session: haptic pulses only with the setting on and for the local player's own hits and kills;
// an opened push notification's link; the push set-up registering this device's token with the backend
// and tagging the user, or naming the missing key; and the platform sign-in uploading the friends' ids,
// each against a local HTTP server.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/caches/ApplicationSignals.h"
#include "data/caches/Pathing.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/APISettings.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/DataService.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "foundation/util/CallbackDispatcher.h"
#include "online/client/GameSignals.h"
#include "platform/account/PlatformService.h"
#include "platform/thirdparty/ThirdPartyServices.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"

namespace skyrend::platform {
namespace {

// Saving does nothing here, so a test can change settings in memory without touching any stored
// ones.
class Record final : public data::UserSettingsData {
public:
    void Save() override {}
};

// Keeps the strengths in playing order, so a test can compare the whole sequence and catch an
// extra pulse as well as a missing one.
struct Pulses final : input::IHaptics {
    std::vector<engine::HapticStrength> Played;
    void Vibrate(engine::HapticStrength strength) override { Played.push_back(strength); }
};

// Start and SetTag write into one shared list, so a comparison with Calls checks their order too.
// Subscription is whatever the test puts there; an empty string plays a device that has no
// subscription yet.
struct Push final : IPushNotifications {
    std::string Subscription;
    std::vector<std::string> Calls;
    void Start(const std::string& key) override { Calls.push_back("start " + key); }
    std::string SubscriptionID() const override { return Subscription; }
    void SetTag(const std::string& key, const std::string& value) override {
        Calls.push_back(key + "=" + value);
    }
};

// Used for the settings and for the routes built by Path, so the addresses the client calls and
// those the server answers carry the same version.
constexpr int GameVersion = 12;

// A working client stack talking to a local HTTP server. Members are built from top to bottom and
// destroyed in reverse, so the engine exists before the constructor creates a game object in it
// and outlives every service below it.
struct Backend {
    engine::Engine engine;
    data::test::TestHttpServer server;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::APISettings> settings = std::make_shared<data::APISettings>();
    std::shared_ptr<data::DataService> dataService = std::make_shared<data::DataService>(log);
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<data::APIService> api;
    std::shared_ptr<data::PlayerCache> cache =
        std::make_shared<data::PlayerCache>(log, std::make_shared<data::Pathing>(log), dataService);
    std::shared_ptr<data::ClientAPIService> client;

    Backend() {
        // The address and version are filled in before the API service and the client are
        // constructed with these settings, so neither can see them unset.
        settings->APIURL = server.BaseUrl() + "/";
        settings->GameVersion = GameVersion;
        api = std::make_shared<data::APIService>(log, nullptr, dataService, settings, dispatcher,
                                                 data::APIService::DefaultTimeoutMS);
        // The game object owns this component. The shared pointer handed to the client below
        // therefore gets a deleter that does nothing; an ordinary one would delete the component a
        // second time.
        auto* starter = &engine::GameObject::Create("Routines").AddComponent<zarvo::CoroutineStarter>();
        client = std::make_shared<data::ClientAPIService>(
            log, settings,
            std::make_shared<data::AccountAccessPayload>(
                data::AccountAccessPayload{{}, std::make_shared<data::ClientAuthenticationPayload>()}),
            cache, std::make_shared<data::ServerTime>([] { return 1.0f; }), api,
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {}),
            std::make_shared<data::ApplicationReloadSignal>(), dataService);
    }
    // Disposes the client first, since it was built on the cache and the API service and may still
    // use them while it shuts down.
    ~Backend() {
        client->Dispose();
        cache->Dispose();
        api->Dispose();
    }
    // Copying is barred because the destructor disposes services held by shared pointers: a copy
    // would dispose the same ones again.
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // With version 12, "/api/friend/upload" becomes "/v12/api/friend/upload".
    static std::string Path(const std::string& path) { return "/v" + std::to_string(GameVersion) + path; }
    // Requests finish in the background, so each poll steps the engine by 16 ms, lets the
    // dispatcher run what is waiting, and only then asks whether the test is done. Polls are 1 ms
    // apart with a limit of 10 seconds, so a reply that never comes fails the test instead of
    // hanging it.
    bool StepUntil(const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                engine.Step(0.016f);
                dispatcher->Update();
                return done();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(1));
    }
};

TEST(ThirdPartyServices, HapticsFollowTheSettingAndTheLocalPlayersOwnHitsAndKills) {
    auto pulses = std::make_shared<Pulses>();
    auto settings = std::make_shared<Record>();
    ThirdPartyServices::Parts parts;
    parts.Haptics = pulses;
    parts.UserSettings = settings;
    ThirdPartyServices services(std::move(parts));
    // Both pawns are null in these two calls, so the services have to cope with a missing
    // instigator before they can ask whether it is the local player.
    services.OnPawnDamaged(nullptr, nullptr, online::DamageInfo{});
    services.OnPawnKilled(nullptr, nullptr, online::KillInfo{});
    EXPECT_TRUE(pulses->Played.empty()) << "no instigator, no pulse";
    services.Vibrate(engine::HapticStrength::Light);
    // The setting changes on the object the services already hold, so the second pulse is dropped
    // only if the setting is read at each call and not copied at construction. One Light is
    // expected from two calls.
    settings->ControllerSetttings.Haptics = false;
    services.Vibrate(engine::HapticStrength::Light);
    EXPECT_EQ(pulses->Played, std::vector<engine::HapticStrength>{engine::HapticStrength::Light})
        << "with haptics off nothing plays";
}

TEST(ThirdPartyServices, AnOpenedNotificationsLinkIsAnnounced) {
    auto opened = std::make_shared<PushNotificationOpenedEvent>();
    struct Heard {
        std::vector<std::string> Links;
        void On(const std::string& link) { Links.push_back(link); }
    } heard;
    opened->Register(&heard, &Heard::On);
    ThirdPartyServices::Parts parts;
    parts.PushOpened = opened;
    ThirdPartyServices services(std::move(parts));
    // Of the four payloads only the first carries a link as text. A missing key, a number in place
    // of the text and a null document must each be passed over without throwing and without
    // announcing an empty link.
    services.OnPushNotificationOpened(nlohmann::json{{"deeplink", "skyrend://store"}});
    services.OnPushNotificationOpened(nlohmann::json{{"other", "x"}});
    services.OnPushNotificationOpened(nlohmann::json{{"deeplink", 4}});
    services.OnPushNotificationOpened(nlohmann::json());
    EXPECT_EQ(heard.Links, std::vector<std::string>{"skyrend://store"});
    // The event was given a pointer to a local variable, so the listener is taken off before that
    // variable goes out of scope.
    opened->UnRegister(&heard, &Heard::On);
}

// The three cases separate two conditions. Without a subscription, push still starts and the user
// is still tagged, but no token is posted; without a key nothing starts at all, even though a
// subscription is there.
TEST(ThirdPartyServices, ThePushSetUpRegistersTheDevicesTokenAndTagsTheUser) {
    const struct {
        const char* name;
        std::optional<std::string> key;
        std::string subscription;
        bool registered;
        std::vector<std::string> calls;
    } cases[] = {
        {"token", "push-key", "sub-1", true, {"start push-key", "user_id=42"}},
        {"no subscription", "push-key", "", false, {"start push-key", "user_id=42"}},
        {"no key", std::nullopt, "sub-1", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Backend backend;
        int registrations = 0;
        std::string body;
        backend.server.Route("POST", Backend::Path("/api/user/register-notification-token"),
                             [&](const data::test::ReceivedRequest& request) {
                                 ++registrations;
                                 body = request.Body;
                                 return data::test::CannedReply{200, R"({"success": true, "data": {}})"};
                             });
        auto push = std::make_shared<Push>();
        push->Subscription = c.subscription;
        auto build = std::make_shared<data::BuildSettings>();
        build->PushAPIKey = c.key;
        ThirdPartyServices::Parts parts;
        parts.Client = backend.client;
        parts.BuildSettings = build;
        parts.Push = push;
        parts.Logger = backend.log;
        ThirdPartyServices services(std::move(parts));
        services.OnUserAuthenticated(42);
        if (c.registered) {
            // The POST arrives some time after OnUserAuthenticated returns, so the test steps
            // until the route has counted it and only then looks at the body.
            ASSERT_TRUE(backend.StepUntil([&] { return registrations == 1; }));
            EXPECT_NE(body.find("sub-1"), std::string::npos) << body;
        } else {
            // A request that must not happen cannot be waited for. Twenty steps, 0.32 s of engine
            // time, give a wrong one the chance to start before the count is checked.
            for (int i = 0; i < 20; ++i) backend.engine.Step(0.016f);
            EXPECT_EQ(registrations, 0);
        }
        // Compares order as well as content: the start with the key has to come before the tag,
        // and the 42 passed above must appear as the tag's value.
        EXPECT_EQ(push->Calls, c.calls);
        if (!c.key) {
            const auto lines = backend.log->Lines();
            EXPECT_NE(lines.back().find("PushAPIKey"), std::string::npos);
        }
    }
}

// Both callbacks run inside the call that receives them, so sign-in and the friend list are
// complete at once and only the upload itself needs stepping.
struct Friends final : ISocialPlatform {
    bool SignedIn = true;
    std::vector<std::string> Ids;
    void Authenticate(std::function<void(bool)> done) override { done(SignedIn); }
    bool Authenticated() const override { return SignedIn; }
    std::string UserID() const override { return "g-1"; }
    std::string UserName() const override { return "Ace"; }
    void LoadFriends(std::function<void(bool, std::vector<std::string>)> done) override { done(true, Ids); }
};

TEST(SocialPlatformService, ASignedInUsersFriendsAreUploadedAndNoFriendsSendNothing) {
    for (const bool withFriends : {true, false}) {
        SCOPED_TRACE(withFriends);
        Backend backend;
        std::vector<std::string> bodies;
        backend.server.Route("POST", Backend::Path("/api/friend/upload"),
                             [&](const data::test::ReceivedRequest& r) {
                                 bodies.push_back(r.Body);
                                 // The failing status is deliberate: it makes the service log an
                                 // error, which gives the test something to wait for. The body is
                                 // stored before the reply goes out, so it is there once that line
                                 // appears.
                                 return data::test::CannedReply{500, ""};
                             });
        auto platform = std::make_shared<Friends>();
        if (withFriends) platform->Ids = {"f-1", "f-2"};
        SocialPlatformService service(platform, backend.log, backend.client);
        EXPECT_TRUE(service.IsAuthenticated());
        EXPECT_EQ(service.PlatformType(), "gp");
        if (withFriends) {
            ASSERT_TRUE(backend.StepUntil([&] {
                for (const std::string& line : backend.log->Lines())
                    if (line.find("Upload friends error") != std::string::npos) return true;
                return false;
            })) << "a failed upload is logged";
            // Stops the test here if the count is wrong, since the next lines read the first
            // element. It also shows that the failed upload had not been sent again by then.
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_NE(bodies[0].find(R"("friend_ids":["f-1","f-2"])"), std::string::npos) << bodies[0];
            EXPECT_NE(bodies[0].find(R"("platform_type":"gp")"), std::string::npos);
        } else {
            for (int i = 0; i < 20; ++i) backend.engine.Step(0.016f);
            EXPECT_TRUE(bodies.empty());
        }
    }
    // The fake answers through its callback before Authenticate returns, so the flag can be read
    // on the next line. Its user name is a fixed one, not the id passed in.
    FakeSocial fake(true, "fake-9");
    bool reported = false;
    fake.Authenticate([&](bool success) { reported = success; });
    EXPECT_TRUE(reported);
    EXPECT_EQ(fake.UserName(), "rovedavav");
}

}  // namespace
}  // namespace skyrend::platform
