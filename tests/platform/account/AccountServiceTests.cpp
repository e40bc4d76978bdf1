// The account service against a local HTTP server answering the account calls with recorded replies: the
// verification outcomes (a refused code changes nothing, an accepted one logs in and remembers only when
// asked), replies of overlapping calls reaching their own callers, the log-out answers, the remembered
// list's limit and order, the platform account offered once, the switch, and no token in any log line.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/caches/ApplicationSignals.h"
#include "data/caches/Pathing.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/APISettings.h"
#include "data/staticdata/DataService.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "foundation/util/CallbackDispatcher.h"
#include "platform/account/AccountService.h"
#include "platform/account/PlatformService.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"

namespace skyrend::platform {
namespace {

using data::ProfileSettingsData;
using data::test::CannedReply;

// Settings kept in memory: Save counts its calls and writes nothing, and tests read and set the
// login and the remembered list directly on the object.
class Record final : public data::UserSettingsData {
public:
    int Saves = 0;
    void Save() override { ++Saves; }
};

CannedReply Json(int status, std::string body) {
    return CannedReply{status, std::move(body), "application/json", data::test::Stall::None};
}
// Wraps data in the reply envelope. The text is pasted in as raw JSON, so it must be valid by
// itself: {"logged_out": true} becomes {"success": true, "error": null, "data": {"logged_out":
// true}}.
CannedReply Ok(const std::string& data) {
    return Json(200, R"({"success": true, "error": null, "data": )" + data + "}");
}

// Used both for the client's settings and for the server's routes, which have to agree:
// Path("verify") gives /v12/api/account/verify.
constexpr int GameVersion = 12;
std::string Path(const std::string& path) {
    return "/v" + std::to_string(GameVersion) + "/api/account/" + path;
}

// A real client stack wired to a local server. Members are destroyed in reverse order of
// declaration, so the engine and the server outlive the services declared after them.
struct Rig {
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
    std::shared_ptr<Record> record = std::make_shared<Record>();
    std::shared_ptr<FakeSocialPlatformService> platform =
        std::make_shared<FakeSocialPlatformService>(true, "platform-77", "steam");
    std::unique_ptr<AccountService> accounts;
    int changes = 0;

    Rig() {
        settings->APIURL = server.BaseUrl() + "/";
        settings->GameVersion = GameVersion;
        api = std::make_shared<data::APIService>(log, nullptr, dataService, settings, dispatcher,
                                                 data::APIService::DefaultTimeoutMS);
        // The starter is a component of the game object created here, so the shared pointer passed
        // to the client below gets a deleter that does nothing; the default one would delete an
        // object it does not own.
        auto* starter = &engine::GameObject::Create("Routines").AddComponent<zarvo::CoroutineStarter>();
        client = std::make_shared<data::ClientAPIService>(
            log, settings,
            std::make_shared<data::AccountAccessPayload>(
                data::AccountAccessPayload{{}, std::make_shared<data::ClientAuthenticationPayload>()}),
            cache, std::make_shared<data::ServerTime>([] { return 1.0f; }), api,
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {}),
            std::make_shared<data::ApplicationReloadSignal>(), dataService);
        // The last argument is the device id that the request bodies are later checked for.
        accounts = std::make_unique<AccountService>(log, platform, client, record, "device-1");
        // Counts announcements of a changed login. The callback holds this rig's address, which is
        // one reason the rig must not be copied.
        accounts->KestroLoginChanged.Add([this] { ++changes; });
    }
    // Each service is disposed before the ones it was built from: the account service uses the
    // client, and the client uses the cache and the API service.
    ~Rig() {
        accounts->Dispose();
        client->Dispose();
        cache->Dispose();
        api->Dispose();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // Each poll steps the engine once, updates the dispatcher and only then asks done, so replies
    // that travel through either can arrive. The result is false when ten seconds pass first,
    // which is why callers wrap it in ASSERT_TRUE.
    bool StepUntil(const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                engine.Step(0.016f);
                dispatcher->Update();
                return done();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(1));
    }
    // Joins the log into one text so that a single search covers every line, both for messages
    // that must appear and for tokens that must not.
    std::string AllLogText() const {
        std::string all;
        for (const std::string& line : log->Lines()) all += line + "\n";
        return all;
    }
};

TEST(AccountService, VerificationRepliesChangeTheLoginOnlyWhenTheCodeIsAccepted) {
    // An empty loggedIn means the reply must leave the login unset, and remembered stands for an
    // expected list of one entry or none.
    struct Case {
        const char* name;
        CannedReply reply;
        bool rememberMe;
        std::optional<ProfileSettingsData> loggedIn;
        bool remembered;
    };
    const std::optional<ProfileSettingsData> none;
    const ProfileSettingsData pilot{"pilot@example.com", "token-abc"};
    // The four failing rows all ask to be remembered. With the flag off, an empty list would not
    // show that a failed verification stores nothing.
    const std::vector<Case> cases = {
        {"invalid code", Ok(R"({"code_expired": false, "code_invalid": true})"), true, none, false},
        {"expired code", Ok(R"({"code_expired": true, "code_invalid": false})"), true, none, false},
        {"server error", Json(500, R"({"success": false})"), true, none, false},
        {"refused",
         Json(200, R"({"success": false, "error": {"message": "api/account.nope"}, "data": null})"), true,
         none, false},
        {"accepted, remembered",
         Ok(R"({"code_expired": false, "code_invalid": false, "kestro_id": "pilot@example.com", "kestro_token": "token-abc"})"),
         true, pilot, true},
        {"accepted, not remembered",
         Ok(R"({"code_expired": false, "code_invalid": false, "kestro_id": "pilot@example.com", "kestro_token": "token-abc"})"),
         false, pilot, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.server.Route("POST", Path("verify"), c.reply);
        // Being optional, it tells "no answer yet" from "answered without success", and the wait
        // below needs that difference.
        std::optional<bool> answered;
        rig.accounts->Verify(
            "pilot@example.com", "123456", c.rememberMe,
            [&](const data::AccountVerifyResponse& response) { answered = response.Success(); });
        ASSERT_TRUE(rig.StepUntil([&] { return answered.has_value(); })) << "every reply reaches the caller";
        // The stored id and token are those in the reply's kestro_id and kestro_token; the caller
        // never passes a token.
        EXPECT_EQ(rig.record->LoggedInProfile, c.loggedIn);
        EXPECT_EQ(rig.record->RememberedProfiles.size(), c.remembered ? 1u : 0u);
        // The remembered row also expects a single change, so storing a profile in the list raises
        // no announcement of its own.
        EXPECT_EQ(rig.changes, c.loggedIn ? 1 : 0);
        EXPECT_EQ(rig.AllLogText().find("token-abc"), std::string::npos) << "no token in the log";
        const auto requests = rig.server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        // The code travels as a JSON string, not a number, and these searches match only while the
        // body is written without spaces after the colons.
        EXPECT_NE(requests[0].Body.find(R"("kestro_code":"123456")"), std::string::npos) << requests[0].Body;
        EXPECT_NE(requests[0].Body.find(R"("device_id":"device-1")"), std::string::npos);
        EXPECT_NE(requests[0].Body.find(c.rememberMe ? R"("remember_me":true)" : R"("remember_me":false)"),
                  std::string::npos);
    }
}

TEST(AccountService, OverlappingVerificationsEachAnswerTheirOwnCaller) {
    Rig rig;
    // The first code is refused, the second accepted; each reply carries its own request's outcome.
    rig.server.Route("POST", Path("verify"), [](const data::test::ReceivedRequest& request) {
        // The reply is chosen by the code in the body and not by arrival order, because the two
        // requests are in flight together.
        if (request.Body.find("111111") != std::string::npos)
            return Ok(R"({"code_expired": false, "code_invalid": true})");
        return Ok(
            R"({"code_expired": false, "code_invalid": false, "kestro_id": "b@example.com", "kestro_token": "t-b"})");
    });
    // Lists rather than flags, so that a caller answered twice is noticed: two answers to the
    // first caller would end the wait, but then fail the comparison with a single "invalid".
    std::vector<std::string> first, second;
    rig.accounts->Verify("a@example.com", "111111", true, [&](const data::AccountVerifyResponse& response) {
        first.push_back(response.Data && response.Data->CodeInvalid ? "invalid" : "accepted");
    });
    // The two calls pass different remember-me flags. If the accepted reply were handled with the
    // first call's true, the remembered list would hold one profile.
    rig.accounts->Verify("b@example.com", "222222", false, [&](const data::AccountVerifyResponse& response) {
        second.push_back(response.Data && response.Data->CodeInvalid ? "invalid" : "accepted");
    });
    ASSERT_TRUE(rig.StepUntil([&] { return first.size() + second.size() == 2; }));
    EXPECT_EQ(first, std::vector<std::string>{"invalid"});
    EXPECT_EQ(second, std::vector<std::string>{"accepted"});
    EXPECT_EQ(rig.record->LoggedInProfile, (ProfileSettingsData{"b@example.com", "t-b"}));
    EXPECT_TRUE(rig.record->RememberedProfiles.empty()) << "the second call's own remember-me choice";
}

TEST(AccountService, LogOutClearsTheLoginOnlyWhenTheBackendSaysSo) {
    struct Case {
        const char* name;
        CannedReply reply;
        bool loggedOut;
    };
    // The second row is a successful reply whose data says the user was not logged out. It leaves
    // the login alone just as the server error does, but it also has to log a message.
    const std::vector<Case> cases = {
        {"logged out", Ok(R"({"logged_out": true})"), true},
        {"not logged out", Ok(R"({"logged_out": false})"), false},
        {"server error", Json(503, ""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Written straight to the record and not through the service, so the change counter still
        // stands at 0 when the log-out starts.
        rig.record->LoggedInProfile = ProfileSettingsData{"pilot@example.com", "token-abc"};
        rig.record->RememberedProfiles = {{"pilot@example.com", "token-abc"}};
        rig.server.Route("POST", Path("logout"), c.reply);
        bool answered = false;
        // The callback runs for all three replies, including the 503 with an empty body, so
        // getting an answer does not mean the user is logged out.
        rig.accounts->LogOut("pilot@example.com",
                             [&](const data::AccountLogoutResponse&) { answered = true; });
        ASSERT_TRUE(rig.StepUntil([&] { return answered; }));
        EXPECT_EQ(rig.accounts->IsKestroLoggedIn(), !c.loggedOut);
        EXPECT_EQ(rig.accounts->ShowLoginSplash(), c.loggedOut);
        EXPECT_EQ(rig.record->RememberedProfiles.size(), 1u) << "remembered profiles stay";
        // A log-out that is refused or fails must not announce a change.
        EXPECT_EQ(rig.changes, c.loggedOut ? 1 : 0);
        if (std::string(c.name) == "not logged out") {
            EXPECT_NE(rig.AllLogText().find("Log out was successful but the user was not logged out: "),
                      std::string::npos);
        }
    }
}

// The newest profile goes to the front. After a, b and c the list is c, b, a; adding d makes it d,
// c, b and pushes out a, the oldest.
TEST(AccountService, RememberedProfilesKeepTheNewestThreeWithoutRepeats) {
    Rig rig;
    rig.accounts->RememberProfile(ProfileSettingsData{"a", "1"});
    rig.accounts->RememberProfile(ProfileSettingsData{"b", "2"});
    rig.accounts->RememberProfile(ProfileSettingsData{"c", "3"});
    rig.accounts->RememberProfile(ProfileSettingsData{"d", "4"});
    EXPECT_EQ(rig.record->RememberedProfiles,
              (std::vector<ProfileSettingsData>{{"d", "4"}, {"c", "3"}, {"b", "2"}}))
        << "a fourth drops the oldest";
    // The old entry for b is taken out before the new one goes in front, so the list stays at
    // three and neither d nor c is lost.
    rig.accounts->RememberProfile(ProfileSettingsData{"b", "9"});
    EXPECT_EQ(rig.record->RememberedProfiles,
              (std::vector<ProfileSettingsData>{{"b", "9"}, {"d", "4"}, {"c", "3"}}))
        << "a known id moves to the front with its new token";

    // A profile without an id is refused. The log line says only that a token was present, and the
    // last check makes sure its value does not appear.
    rig.accounts->RememberProfile(ProfileSettingsData{"", "secret-1"});
    rig.accounts->RememberProfile(std::nullopt);
    // Removing an unknown id leaves the list as it was and logs a message; removing d afterwards
    // keeps the order of the other two.
    rig.accounts->UnrememberProfile("nobody");
    rig.accounts->UnrememberProfile("d");
    EXPECT_EQ(rig.record->RememberedProfiles, (std::vector<ProfileSettingsData>{{"b", "9"}, {"c", "3"}}));
    const std::string text = rig.AllLogText();
    EXPECT_NE(text.find("Trying to remember a profile with invalid data, ID: , Token: present"),
              std::string::npos);
    EXPECT_NE(text.find("Trying to remember a null profile"), std::string::npos);
    EXPECT_NE(text.find("Trying to remove a profile that was not found: nobody"), std::string::npos);
    EXPECT_EQ(text.find("secret-1"), std::string::npos);
}

TEST(AccountService, SetKestroLoginRefusesIncompleteProfilesAndAnnouncesEveryChange) {
    Rig rig;
    // An empty token makes the profile incomplete: the login stays unset and no change is
    // announced.
    rig.accounts->SetKestroLogin(ProfileSettingsData{"pilot", ""});
    EXPECT_FALSE(rig.record->LoggedInProfile.has_value());
    EXPECT_EQ(rig.changes, 0);
    EXPECT_NE(rig.AllLogText().find("Trying to log into a profile with invalid data, ID: pilot, Token: none"),
              std::string::npos);

    rig.accounts->SetKestroLogin(ProfileSettingsData{"pilot", "secret-2"});
    EXPECT_TRUE(rig.accounts->IsKestroLoggedIn());
    // An empty optional is a request to clear the login, not an invalid profile, so it is carried
    // out and counts as the second change.
    rig.accounts->SetKestroLogin(std::nullopt);
    EXPECT_FALSE(rig.accounts->IsKestroLoggedIn());
    EXPECT_EQ(rig.changes, 2) << "set and cleared, without a backend call";
    EXPECT_TRUE(rig.server.Requests().empty());

    // A record holds the login's texts whatever they are: a logged-in profile counts as logged in.
    rig.record->LoggedInProfile = ProfileSettingsData{"pilot", ""};
    EXPECT_TRUE(rig.accounts->IsKestroLoggedIn());
}

// The offered account comes from the last good platform check. It is absent before the first one,
// and a later failure does not take it away.
TEST(AccountService, PlatformAccountIsOfferedAfterAGoodCheckWithAnExistingAccount) {
    Rig rig;
    EXPECT_FALSE(rig.accounts->PromptPlatformLogin().has_value()) << "nothing before a check";
    EXPECT_FALSE(rig.accounts->HasPromptedPlatformLogin());

    int checks = 0;
    // The first request gets an existing account and later ones get a 500, so a single route
    // serves both halves of the test.
    rig.server.Route("POST", Path("check-platform"), [&](const data::test::ReceivedRequest&) {
        ++checks;
        if (checks == 1)
            return Ok(
                R"({"account_status": "existing", "requires_kestro_id": false, "kestro_id": "", "user_id": 5, "level_id": 12, "alias": "Ace"})");
        return Json(500, "");
    });
    rig.accounts->CheckPlatform();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.accounts->PromptPlatformLogin().has_value(); }));
    EXPECT_TRUE(rig.accounts->HasPromptedPlatformLogin());
    // Reading the offer does not use it up: the wait above has already fetched it, and this call
    // still returns the account.
    EXPECT_EQ(rig.accounts->PromptPlatformLogin()->Alias, "Ace") << "on every call";
    const auto body = rig.server.Requests().at(0).Body;
    EXPECT_NE(body.find(R"("platform_id":"platform-77")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("platform_type":"steam")"), std::string::npos);

    rig.accounts->CheckPlatform();
    // The counter shows only that the server received the second request, not that the client has
    // handled the reply. The five extra rounds give the failed reply time to reach the service
    // before the data is checked.
    ASSERT_TRUE(rig.StepUntil([&] { return checks == 2; }));
    for (int i = 0; i < 5; ++i) {
        rig.engine.Step(0.016f);
        rig.dispatcher->Update();
    }
    EXPECT_EQ(rig.accounts->PromptPlatformLogin()->LevelID, 12) << "a failed check keeps the last good data";
}

// Without a platform user the check ends before a request is made, while switching accounts does
// not depend on one.
TEST(AccountService, PlatformCheckNeedsASignedInPlatformUser) {
    Rig rig;
    auto nobody = std::make_shared<FakeSocialPlatformService>();
    // A second service over the rig's client and record. The rig disposes only its own, so this
    // one is disposed by hand at the end of the test.
    AccountService accounts(rig.log, nobody, rig.client, rig.record, "device-1");
    accounts.CheckPlatform();
    bool switched = false;
    // The switch is started after the check and acts as a marker: once it is answered, the
    // server's request list shows whether the check sent anything. No route is set for it, because
    // the callback runs whatever the reply is.
    accounts.SwitchAccount([&](const data::AccountSwitchResponse&) { switched = true; });
    ASSERT_TRUE(rig.StepUntil([&] { return switched; }));
    ASSERT_EQ(rig.server.Requests().size(), 1u) << "only the switch goes out";
    EXPECT_EQ(rig.server.Requests()[0].Path, Path("switch"));
    accounts.Dispose();
}

TEST(AccountService, SwitchToAnAccountWithoutAddressLogsTheDeviceOutLocally) {
    struct Case {
        const char* name;
        CannedReply reply;
        bool stillLoggedIn;
    };
    // The login is cleared when the reply has requires_kestro_id false. It stays when an id is
    // still required or when the request fails.
    const std::vector<Case> cases = {
        {"no address needed",
         Ok(R"({"account_status": "consolidated", "requires_kestro_id": false, "user_id": 9})"), false},
        {"address needed", Ok(R"({"account_status": "existing", "requires_kestro_id": true, "user_id": 9})"),
         true},
        {"failed", Json(500, ""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.record->LoggedInProfile = ProfileSettingsData{"pilot", "token"};
        // Only the switch is routed, since the log-out is a local change to the record.
        rig.server.Route("POST", Path("switch"), c.reply);
        bool answered = false;
        rig.accounts->SwitchAccount([&](const data::AccountSwitchResponse&) { answered = true; });
        ASSERT_TRUE(rig.StepUntil([&] { return answered; })) << "failed replies reach the caller too";
        EXPECT_EQ(rig.accounts->IsKestroLoggedIn(), c.stillLoggedIn);
    }
}

TEST(AccountService, RegisterAndLogInHandTheirRepliesStraightToTheCaller) {
    Rig rig;
    rig.server.Route("POST", Path("register"), Ok(R"({"user_found": true})"));
    rig.server.Route("POST", Path("login"), Json(500, ""));
    // The wait below tests whether both optionals are filled, not whether they are true; loggedIn
    // ends up holding false, because its route answers 500.
    std::optional<bool> found;
    std::optional<bool> loggedIn;
    rig.accounts->Register("new@example.com", true, [&](const data::AccountRegisterResponse& r) {
        found = r.Data && r.Data->UserFound;
    });
    rig.accounts->LogIn("old@example.com",
                        [&](const data::AccountLoginResponse& r) { loggedIn = r.Success(); });
    ASSERT_TRUE(rig.StepUntil([&] { return found && loggedIn; }));
    EXPECT_TRUE(*found);
    EXPECT_FALSE(*loggedIn);
    bool newsletter = false;
    // The two requests may reach the server in either order, so the registration is found by its
    // path and not by its position.
    for (const auto& request : rig.server.Requests())
        if (request.Path == Path("register"))
            newsletter = request.Body.find(R"("register_newsletter":true)") != std::string::npos;
    EXPECT_TRUE(newsletter);
    // A successful registration does not log anyone in.
    EXPECT_FALSE(rig.record->LoggedInProfile.has_value());
}

TEST(AccountService, WithoutABackendClientNothingIsSentAndNoCallbackRuns) {
    Rig rig;
    // The null argument is the backend client. The calls below then log a message and return
    // without ever running their callbacks, so a caller must not wait for an answer in this setup.
    AccountService accounts(rig.log, rig.platform, nullptr, rig.record, "device-1");
    bool called = false;
    accounts.LogIn("a@example.com", [&](const data::AccountLoginResponse&) { called = true; });
    accounts.Verify("a@example.com", "123456", true,
                    [&](const data::AccountVerifyResponse&) { called = true; });
    accounts.LogOut("a@example.com", [&](const data::AccountLogoutResponse&) { called = true; });
    // A few engine steps give a deferred callback the chance to run before its absence is checked.
    for (int i = 0; i < 5; ++i) rig.engine.Step(0.016f);
    EXPECT_FALSE(called);
    EXPECT_NE(rig.AllLogText().find("_clientAPIService is null!"), std::string::npos);
}

}  // namespace
}  // namespace skyrend::platform
