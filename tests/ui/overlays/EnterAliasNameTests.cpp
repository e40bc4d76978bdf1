// The alias pop-up against a local HTTP server with recorded replies: the proposed alias and its alphabet,
// an accepted alias (cached, announced, confirmed, closed), refusals for a forbidden word and a taken alias
// (their texts with "alias" read as "name", case-sensitively, and the field cleared 1.3 s later), and a
// refusal that carries only the backend's message.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BackendRig.h"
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

// The refusal texts hold "alias" in lower case, so a toast shows whether the word was replaced.
// The last text holds it both ways: "Alias too long: an alias has" must come out as "Alias too
// long: an name has", the capital left alone.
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

// One list takes the entries of every callback, so a test can compare their order across sources
// as well as their presence. It is a base of the fixture, so it exists before the members whose
// callbacks write to it.
struct Journal {
    std::vector<std::string> events;  // spinner, announcement and close, in order
    void Renamed(const std::string& alias) { events.push_back("renamed " + alias); }
};

const std::string AliasPath = test::BackendRig::Versioned("/api/user/edit/alias");

// Members initialize in the order written, and later ones need earlier ones: the scope takes the
// package, and the pop-up's parts are added to the object. The three raw pointers stay null until
// the constructor body fills them.
struct AliasPopup : Journal, test::BackendRig {
    localization::LocalizationPackage package;
    Loc::PackageScope scope{package};
    bool loaded = package.LoadLanguage(Catalogue, "t").Ok();
    std::shared_ptr<data::NameChangedSignal> renamed = std::make_shared<data::NameChangedSignal>();
    engine::GameObject& object = engine::GameObject::Create("EnterAliasName");
    EnterAliasName* popup = nullptr;
    engine::ui::InputField* field = nullptr;
    engine::ui::Button* ok = nullptr;

    explicit AliasPopup(bool needNewAlias = true) : BackendRig(needNewAlias) {
        renamed->Register(zarvo::Listener<std::string>(static_cast<Journal*>(this), &Journal::Renamed));
        // The object stays inactive while its components are added and the pop-up's fields are
        // assigned, so activation finds a fully wired pop-up. The single step afterwards gives it
        // a frame before a test reads the field.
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
        popup->Closing = [this] { events.push_back("close"); };
        object.SetActive(true);
        Step(1);
    }
    // Takes the path of a typed alias: text, end of edit, then the button. It returns once a toast
    // has appeared, so a reply used with it must lead to one. The assertion leaves only this
    // helper on failure, so the calling test checks the toasts again.
    void Send(const std::string& alias) {
        field->SetText(alias);
        field->onEndEdit.Invoke(alias);
        ok->onClick.Invoke();
        ASSERT_TRUE(StepUntil([&] { return !toasts->Shown.empty(); }));
    }
    // Reads the alias out of the newest request's JSON body, under data.alias. With no request
    // received it gives an empty string instead of reading the back of an empty list.
    std::string SentAlias() const {
        const auto requests = server.Requests();
        return requests.empty()
                   ? ""
                   : nlohmann::json::parse(requests.back().Body)["data"]["alias"].get<std::string>();
    }
};

TEST(EnterAliasName, ANewPlayerIsOfferedPilotAndSixCharactersWithoutLookAlikes) {
    {
        // The block destroys this fixture before the next one is built, so the two pop-ups and
        // their servers do not overlap.
        AliasPopup named(/*needNewAlias=*/false);
        EXPECT_EQ(named.field->text(), "");
    }
    AliasPopup fresh;
    const std::string offered = fresh.field->text();
    // Five letters of "Pilot" and six drawn characters make 11.
    ASSERT_EQ(offered.size(), 11u);
    EXPECT_EQ(offered.substr(0, 5), "Pilot");
    std::set<char> seen;
    // 400 aliases of six drawn characters give 2400 samples for 29 possible characters, about 83
    // each if drawn evenly, so a missing one would be a real gap.
    for (int i = 0; i < 400; ++i) {
        const std::string alias = fresh.popup->GetRandomAlias();
        for (char c : alias.substr(5)) seen.insert(c);
    }
    // The set sorts its characters, digits before capitals, hence the order of the expected
    // string. It lacks 0, 1, 5, I, O, Q and S.
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "2346789ABCDEFGHJKLMNPRTUVWXYZ");
}

TEST(EnterAliasName, AnAcceptedAliasIsCachedAnnouncedConfirmedAndThePopupCloses) {
    AliasPopup p;
    // The reply names "Ace" although the proposed alias is sent, so the cache check below tells
    // the server's answer from the text in the field.
    p.server.Route("POST", AliasPath,
                   test::Json(200, R"({"alias": "Ace", "bad_word": false, "inventory": []})"));
    const std::string offered = p.field->text();
    p.ok->onClick.Invoke();  // without ending an edit: the proposed alias goes
    ASSERT_TRUE(p.StepUntil([&] { return !p.toasts->Shown.empty(); }));
    EXPECT_EQ(p.SentAlias(), offered);
    EXPECT_EQ(p.cache->UserData->Profile->Alias, "Ace");
    EXPECT_FALSE(p.cache->UserData->Profile->NeedNewAlias);
    // Either of the two texts may be picked, so the test accepts both.
    const std::string& confirmation = p.toasts->Shown[0];
    EXPECT_TRUE(confirmation == "Welcome aboard" || confirmation == "Ready for take-off") << confirmation;
    EXPECT_EQ(p.events, (std::vector<std::string>{"spin", "renamed Ace"})) << "announced before it closes";
    // The wait above ended at the toast, with the pop-up still open. Two more frames bring the
    // close, and the spinner stops only after it.
    p.Step(2);
    EXPECT_EQ(p.events, (std::vector<std::string>{"spin", "renamed Ace", "close", "stop"}));
}

TEST(EnterAliasName, RefusalsReadAliasAsNameAndClearTheFieldLater) {
    const struct {
        const char* name;
        int status;
        const char* body;
        // A set, because a refusal with several variants may show any one of them. In the last row
        // the body is empty, and the expected toast is a bare key for which the catalogue has no
        // text.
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
        p.server.Route("POST", AliasPath, test::Json(c.status, c.body));
        p.Send("Rude");
        // Exactly one toast: a refusal must not add a general error to its own text.
        ASSERT_EQ(p.toasts->Shown.size(), 1u);
        EXPECT_TRUE(c.toasts.count(p.toasts->Shown[0])) << p.toasts->Shown[0];
        EXPECT_EQ(p.cache->UserData->Profile->Alias, "Old") << "changed only on success";
        EXPECT_EQ(p.field->text(), "Rude");
        p.Step(70);  // 1.12 s
        EXPECT_EQ(p.field->text(), "Rude");
        // Together with the 70 frames before, 85 frames of 16 ms make 1.36 s, just past the 1.3 s
        // after which the field is cleared; 1.12 s was still short of it.
        p.Step(15);
        EXPECT_EQ(p.field->text(), "");
        // The full list is compared, so this also rules out an announcement of the refused alias.
        EXPECT_EQ(p.events, (std::vector<std::string>{"spin", "stop"})) << "never closed by a refusal";
    }
}

}  // namespace
}  // namespace skyrend::ui
