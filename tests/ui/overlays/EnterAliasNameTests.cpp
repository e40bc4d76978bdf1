// The alias pop-up against a local HTTP server with recorded replies: the proposed alias and its alphabet,
// an accepted alias (cached, announced, confirmed, closed), refusals for a forbidden word and a taken alias
// (their texts with "alias" read as "name", case-sensitively, and the field cleared 1.3 s later), and a
// refusal that carries only the backend's message.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/caches/AlertService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/Pathing.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/PlayerCacheSignals.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/DataService.h"
#include "data/webservices/APIService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Installers.h"
#include "foundation/util/CallbackDispatcher.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"
#include "ui/overlays/EnterAliasName.h"

namespace skyrend::ui {
namespace {

constexpr const char* Catalogue =
    "@language en\n"
    "boot.aliasblacklistword1 = That alias is not allowed\n"
    "boot.aliasblacklistword2 = Pick another alias\n"
    "boot.aliasblacklistword3 = Not that alias\n"
    "boot.aliasblacklistword4 = Try a kinder alias\n"
    "boot.aliasduplicate1 = That alias is taken\n"
    "boot.aliasduplicate2 = Someone has that alias\n"
    "boot.aliasduplicate3 = The alias is in use\n"
    "boot.aliaschosen1 = Welcome aboard\n"
    "boot.aliaschosen2 = Ready for take-off\n"
    "api.aliastoolong = Alias too long: an alias has at most 16 letters\n";

struct Toasts final : IMenuToast {
    std::vector<std::string> Shown;
    void Display(const std::string& message, float) override { Shown.push_back(message); }
};

data::test::CannedReply Json(int status, std::string body) {
    return data::test::CannedReply{status, std::move(body), "application/json", data::test::Stall::None};
}

constexpr int GameVersion = 12;
const std::string AliasPath = "/v" + std::to_string(GameVersion) + "/api/user/edit/alias";

struct Journal {
    std::vector<std::string> events;  // spinner, announcement and close, in order
    void Renamed(const std::string& alias) { events.push_back("renamed " + alias); }
};

struct AliasPopup : Journal {
    localization::LocalizationPackage package;
    Loc::PackageScope scope{package};
    bool loaded = package.LoadLanguage(Catalogue, "t").Ok();
    engine::Engine engine;
    data::test::TestHttpServer server;
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    std::shared_ptr<data::APISettings> settings = std::make_shared<data::APISettings>();
    std::shared_ptr<data::DataService> dataService = std::make_shared<data::DataService>(log);
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<data::APIService> api;
    std::shared_ptr<data::PlayerCache> cache =
        std::make_shared<data::PlayerCache>(log, std::make_shared<data::Pathing>(log), dataService);
    std::shared_ptr<data::AlertService> alerts = std::make_shared<data::AlertService>();
    std::shared_ptr<data::ClientAPIService> client;
    std::shared_ptr<data::NameChangedSignal> renamed = std::make_shared<data::NameChangedSignal>();
    std::shared_ptr<Toasts> toasts = std::make_shared<Toasts>();
    engine::GameObject& object = engine::GameObject::Create("EnterAliasName");
    EnterAliasName* popup = nullptr;
    engine::ui::InputField* field = nullptr;
    engine::ui::Button* ok = nullptr;

    explicit AliasPopup(bool needNewAlias = true) {
        settings->APIURL = server.BaseUrl() + "/";
        settings->GameVersion = GameVersion;
        api = std::make_shared<data::APIService>(log, nullptr, dataService, settings, dispatcher,
                                                 data::APIService::DefaultTimeoutMS);
        cache->AlertService = alerts;
        alerts->PlayerCache = cache;
        alerts->DataService = dataService;
        auto& holder = engine::GameObject::Create("Routines");
        auto* starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        std::shared_ptr<zarvo::CoroutineStarter> host(starter, [](zarvo::CoroutineStarter*) {});
        client = std::make_shared<data::ClientAPIService>(
            log, settings,
            std::make_shared<data::AccountAccessPayload>(
                data::AccountAccessPayload{{}, std::make_shared<data::ClientAuthenticationPayload>()}),
            cache, std::make_shared<data::ServerTime>([] { return 1.0f; }), api, host,
            std::make_shared<data::ApplicationReloadSignal>(), dataService);
        alerts->ClientAPIService = client;
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->Alias = "Old";
        user->Profile->NeedNewAlias = needNewAlias;
        cache->UpdateUserData(user);
        renamed->Register(zarvo::Listener<std::string>(static_cast<Journal*>(this), &Journal::Renamed));

        object.SetActive(false);
        field = &object.AddComponent<engine::ui::InputField>();
        ok = &object.AddComponent<engine::ui::Button>();
        popup = &object.AddComponent<EnterAliasName>();
        popup->InputField = field;
        popup->OkButton = ok;
        popup->APIService = client;
        popup->PlayerCache = cache;
        popup->NameChangedSignal = renamed;
        popup->Message = toasts;
        popup->Spinner = [this](bool on) { events.push_back(on ? "spin" : "stop"); };
        popup->Close = [this] { events.push_back("close"); };
        object.SetActive(true);
        Step(1);
    }
    ~AliasPopup() {
        alerts->Dispose();
        client->Dispose();
        cache->Dispose();
        api->Dispose();
    }
    void Step(int frames, float seconds = 0.016f) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(seconds);
            dispatcher->Update();
        }
    }
    bool StepUntil(const std::function<bool()>& done) {
        return test::WaitUntil(
            [&] {
                Step(1);
                return done();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(1));
    }
    void Send(const std::string& alias) {
        field->SetText(alias);
        field->onEndEdit.Invoke(alias);
        ok->onClick.Invoke();
        ASSERT_TRUE(StepUntil([&] { return !toasts->Shown.empty(); }));
    }
    std::string SentAlias() const {
        const auto requests = server.Requests();
        return requests.empty()
                   ? ""
                   : nlohmann::json::parse(requests.back().Body)["data"]["alias"].get<std::string>();
    }
};

TEST(EnterAliasName, ANewPlayerIsOfferedPilotAndSixCharactersWithoutLookAlikes) {
    {
        AliasPopup named(/*needNewAlias=*/false);
        EXPECT_EQ(named.field->text(), "");
    }
    AliasPopup fresh;
    const std::string offered = fresh.field->text();
    ASSERT_EQ(offered.size(), 11u);
    EXPECT_EQ(offered.substr(0, 5), "Pilot");
    std::set<char> seen;
    for (int i = 0; i < 400; ++i) {
        const std::string alias = fresh.popup->GetRandomAlias();
        for (char c : alias.substr(5)) seen.insert(c);
    }
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "2346789ABCDEFGHJKLMNPRTUVWXYZ");
}

TEST(EnterAliasName, AnAcceptedAliasIsCachedAnnouncedConfirmedAndThePopupCloses) {
    AliasPopup p;
    p.server.Route("POST", AliasPath, Json(200, R"({"alias": "Ace", "bad_word": false, "inventory": []})"));
    const std::string offered = p.field->text();
    p.ok->onClick.Invoke();  // without ending an edit: the proposed alias goes
    ASSERT_TRUE(p.StepUntil([&] { return !p.toasts->Shown.empty(); }));
    EXPECT_EQ(p.SentAlias(), offered);
    EXPECT_EQ(p.cache->UserData->Profile->Alias, "Ace");
    EXPECT_FALSE(p.cache->UserData->Profile->NeedNewAlias);
    const std::string& confirmation = p.toasts->Shown[0];
    EXPECT_TRUE(confirmation == "Welcome aboard" || confirmation == "Ready for take-off") << confirmation;
    EXPECT_EQ(p.events, (std::vector<std::string>{"spin", "renamed Ace"})) << "announced before it closes";
    p.Step(2);
    EXPECT_EQ(p.events, (std::vector<std::string>{"spin", "renamed Ace", "close", "stop"}));
}

TEST(EnterAliasName, RefusalsReadAliasAsNameAndClearTheFieldLater) {
    const struct {
        const char* name;
        int status;
        const char* body;
        std::set<std::string> toasts;
    } cases[] = {
        {"forbidden word",
         422,
         R"({"alias": "Rude", "bad_word": true})",
         {"That name is not allowed", "Pick another name", "Not that name", "Try a kinder name"}},
        {"taken",
         409,
         R"({"alias": "Ace", "bad_word": false})",
         {"That name is taken", "Someone has that name", "The name is in use"}},
        {"the backend's message, case-sensitively",
         400,
         R"({"message": "api.aliastoolong"})",
         {"Alias too long: an name has at most 16 letters"}},
        {"nothing to say", 500, "", {"api/responseerror"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AliasPopup p;
        p.server.Route("POST", AliasPath, Json(c.status, c.body));
        p.Send("Rude");
        ASSERT_EQ(p.toasts->Shown.size(), 1u);
        EXPECT_TRUE(c.toasts.count(p.toasts->Shown[0])) << p.toasts->Shown[0];
        EXPECT_EQ(p.cache->UserData->Profile->Alias, "Old") << "changed only on success";
        EXPECT_EQ(p.field->text(), "Rude");
        p.Step(70);  // 1.12 s
        EXPECT_EQ(p.field->text(), "Rude");
        p.Step(15);
        EXPECT_EQ(p.field->text(), "");
        EXPECT_EQ(p.events, (std::vector<std::string>{"spin", "stop"})) << "never closed by a refusal";
    }
}

}  // namespace
}  // namespace skyrend::ui
