// The account pop-ups in the game's composition: opened from the settings' account tab, the upsell's two
// paths into the verification pop-up and their states, back and cancel along the visited path, the
// remembered accounts' list, the log-out's box; the login path against a local HTTP server (the address
// check, the not-found box, the e-mailed code typed into the code field, a refused and an accepted code
// and the restart when it closes); offline presses show the failure boxes; the guests' reminder counts
// matches and leads to the upsell over the account tab.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/boot/BootServices.h"
#include "app/boot/MessageBox.h"
#include "app/scenes/SceneNames.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/UserSettingsData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/text/TextLocalizer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "game/core/GameState.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/ILocalizationPackage.h"
#include "online/client/GameSignals.h"
#include "platform/account/AccountService.h"
#include "platform/account/PlatformService.h"
#include "support/ComposedProject.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "support/RecordingLog.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"
#include "ui/account/AccountPopups.h"
#include "ui/account/LoginReminder.h"
#include "ui/account/VerifyCode.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuController.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/settings/SettingsViews.h"

namespace skyrend::ui {
namespace {

using S = vireo::ScreenId;
using State = QXIDVerification::VerificationState;

// Composes the whole project on a headless engine and loads the menus scene, then lets each test
// drive it by hand: button events are invoked directly, and time passes when Frame is called. The
// pop-ups start without a backend; a test that needs one calls Connect on the pop-up it has open.
class AccountPopups : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::LoadScene(app::scenes::Menus);
        Frame();
        Frame();
        _settings = _project.Get<data::UserSettingsData>();
        ASSERT_TRUE(_settings);
        _box = _project.Get<app::MessageBox>();
        ASSERT_TRUE(_box);
        // The test listens for the restart signal and counts it, which is how the tests tell a
        // requested restart from none.
        _reload = _project.Get<data::ApplicationReloadSignal>();
        _reload->Register(this, &AccountPopups::OnReload);
    }
    // Runs even when an assertion in SetUp ended it early, hence the null checks. The signal holds
    // a pointer to this fixture, so it has to be unregistered before the fixture goes.
    void TearDown() override {
        if (_reload) _reload->UnRegister(this, &AccountPopups::OnReload);
        if (_accounts) _accounts->Dispose();
    }
    void OnReload() { ++_reloads; }

    // One sixtieth of a second of engine time, then the backend's pump if Connect has made one.
    // Work that the menus put off to a later frame shows its effect after this call, not after the
    // press.
    void Frame() {
        _engine->Step(1.0f / 60.0f);
        if (_connected) _connected->Pump();
    }
    // Steps a frame before each look at the condition, so that answers from the local server can
    // arrive while it waits. Returns false when the condition does not come true in time.
    bool FrameUntil(const std::function<bool()>& done) {
        return skyrend::test::WaitUntil(
            [&] {
                Frame();
                return done();
            },
            std::chrono::seconds(10), std::chrono::milliseconds(1));
    }
    // The menu controller is bound in a scene's container, not in the project's, so the scene
    // contexts are searched for it. Contexts without a container are passed over, and null means
    // that no scene offers one.
    std::shared_ptr<MenuController> Controller() const {
        for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
            if (context->GetContainer() != nullptr)
                if (auto controller = context->GetContainer()->Get<MenuController>()) return controller;
        return nullptr;
    }
    // The pop-up on top at present, or null when none is open or the overlay layer is not there.
    OtherMenu* Open() const {
        const auto layer = _project.Get<OverlayLayer>();
        return layer && layer->Menus != nullptr ? layer->Menus->OpenMenu() : nullptr;
    }
    template <class T>
    T* Opened() const {
        // The cast gives null both when nothing is open and when the open pop-up is of another
        // type, so a check against null covers the two cases at once.
        return dynamic_cast<T*>(Open());
    }
    // Invokes the click event itself, without asking whether the button is active or interactable.
    // Tests that care about those states therefore check them separately. A null button fails the
    // test but returns from this helper alone, so the caller runs on.
    static void Press(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
    }
    // Opens the settings on the account tab and presses its login button.
    void OpenUpsellFromSettings() {
        // The signal takes the tab by address. Static storage keeps that address valid even if the
        // screen reads it in a later frame.
        static constexpr SettingTabType account = SettingTabType::Account;
        _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, S::Settings,
                                                           &account);
        Frame();
        auto* screen = dynamic_cast<MenuSetingsView*>(Controller()->GetMenuById(S::Settings));
        ASSERT_NE(screen, nullptr);
        // The account tab is at position 4, counted from zero.
        ASSERT_EQ(screen->Panel()->SelectedTab(), 4);
        Frame();
        engine::GameObject* tab = FindUiNode(screen->Panel()->GetGameObject(), "Tabs/Account");
        ASSERT_TRUE(tab != nullptr && tab->ActiveInHierarchy());
        auto* login = At<engine::ui::Button>(tab, "Login");
        ASSERT_TRUE(login != nullptr && login->GetGameObject().ActiveInHierarchy());
        // A guest sees the login button and no log-out; the log-out test checks the reverse with a
        // profile set.
        EXPECT_FALSE(At<engine::ui::Button>(tab, "Logout")->GetGameObject().ActiveInHierarchy());
        Press(login);
        Frame();
        ASSERT_NE(Opened<QXIDUpsell>(), nullptr);
    }
    // From the account tab through the upsell's login (true) or register button to the pop-up it opens.
    template <class T>
    T* FromUpsell(bool login) {
        // A fatal assertion inside this call leaves that function but not this one, so the null
        // check below stops the path when the upsell did not open. Callers assert on the returned
        // pointer for the same reason.
        OpenUpsellFromSettings();
        QXIDUpsell* upsell = Opened<QXIDUpsell>();
        if (upsell == nullptr) return nullptr;
        (login ? upsell->LoginButton : upsell->RegisterButton)->onClick.Invoke();
        Frame();
        return Opened<T>();
    }
    // Joins title and text as "Title / Description", so one comparison checks both. Without a box
    // the result is empty.
    std::string BoxText() const {
        return _box->Current() ? _box->Current()->Title + " / " + _box->Current()->Description : "";
    }
    // The verification pop-up on a backend of its own at the local server.
    void Connect(QXIDVerification& popup) {
        // The backend and account service are made once and reused if a test connects again. The
        // pop-up's own services are then replaced, which affects this one instance: the rest of
        // the menus stay offline.
        if (!_connected) {
            _connected = std::make_unique<test::ComposedBackend>(_project, _server, _log);
            _accounts = std::make_shared<platform::AccountService>(
                _log, std::make_shared<platform::FakeSocialPlatformService>(), _connected->client, _settings,
                "device-9");
        }
        popup.Services.Accounts = _accounts;
        // The pop-up asks this before it calls the backend; answering true gets it past the
        // offline branch.
        popup.Services.ServiceAvailable = [] { return true; };
    }
    // Queues one text event per byte, so it suits plain ASCII. The events wait in the backend
    // until the next Frame reads them.
    void Type(const std::string& text) {
        for (char c : text) {
            engine::PlatformEvent e;
            e.type = engine::PlatformEvent::Type::TextInput;
            e.text[0] = c;
            _backend->QueueEvent(e);
        }
    }

    engine::test::TempDir _data;
    // Members are built in the order they are declared, so the data folder is already redirected
    // to the temporary one when the engine and the project are made.
    engine::test::ScopedEnv _dataEnv{"SKYREND_DATA_DIR", _data.Path().string()};
    engine::InputSystem _input;
    // Has to stand before the engine, whose initializer fills it through the pointer. Declared
    // after it, this null initializer would run later and wipe the value.
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine = engine::test::MakeUiEngine(_input, {}, &_backend);
    skyrend::test::ComposedProject _composed;
    // Taken after the composed project is built, since that is what sets up the container the
    // tests look into.
    zarvo::IContainer& _project = zarvo::ProjectContext::ProjectContainer();
    std::shared_ptr<data::UserSettingsData> _settings;
    std::shared_ptr<app::MessageBox> _box;
    std::shared_ptr<data::ApplicationReloadSignal> _reload;
    int _reloads = 0;
    std::shared_ptr<skyrend::test::RecordingLog> _log = std::make_shared<skyrend::test::RecordingLog>();
    // Stands before the backend and the account service, so it is destroyed after them and
    // outlives the client that talks to it.
    data::test::TestHttpServer _server;
    std::unique_ptr<test::ComposedBackend> _connected;
    std::shared_ptr<platform::AccountService> _accounts;
};

// Walks the registration one state forward and then back: address, intro, upsell. The same upsell
// then opens the login, which shows that one pop-up class serves both paths with different step
// labels.
TEST_F(AccountPopups, TheUpsellLeadsIntoTheRegistrationAndLoginStatesAndBackAlongTheVisitedPath) {
    auto* registering = FromUpsell<QXIDVerification>(false);
    ASSERT_NE(registering, nullptr);
    EXPECT_EQ(registering->State(), State::RegisterIntro);
    EXPECT_EQ(registering->ProgressLabels.at(0)->GetText(), "Register");
    EXPECT_EQ(registering->ProgressLabels.at(2)->GetText(), "Complete");
    EXPECT_TRUE(registering->StatePanels.at(0)->ActiveInHierarchy());
    Press(registering->RegisterIntroButton);
    // No frame is stepped here: moving between states inside the pop-up takes effect during the
    // press, whereas opening another pop-up is checked after a Frame.
    EXPECT_EQ(registering->State(), State::RegisterEmail);
    EXPECT_TRUE(registering->StatePanels.at(1)->ActiveInHierarchy());
    EXPECT_FALSE(registering->StatePanels.at(0)->ActiveInHierarchy());
    Press(registering->BackButton);
    EXPECT_EQ(registering->State(), State::RegisterIntro);
    Press(registering->BackButton);
    Frame();
    ASSERT_NE(Opened<QXIDUpsell>(), nullptr) << "leaving the first state opens the upsell";

    // Without remembered accounts the login goes straight to the address.
    Press(Opened<QXIDUpsell>()->LoginButton);
    Frame();
    auto* login = Opened<QXIDVerification>();
    ASSERT_NE(login, nullptr);
    // With remembered accounts the same button opens the account list instead, as the later tests
    // show.
    EXPECT_EQ(login->State(), State::LoginEmail);
    EXPECT_EQ(login->ProgressLabels.at(2)->GetText(), "Confirm");
    EXPECT_TRUE(login->BackButton->GetGameObject().ActiveInHierarchy());
    // The X closes the pop-up outright, unlike the back button, which returned to the upsell from
    // the first state.
    Press(login->XButton);
    Frame();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(_reloads, 0) << "nothing changed: no restart";
}

// The button needs a valid address and a confirmation that matches it exactly. The two fields are
// judged separately: the first is already checked while the second still differs.
TEST_F(AccountPopups, AddressChecksEnableTheirButtonsAndOfflinePressesShowTheFailureBoxes) {
    auto* popup = FromUpsell<QXIDVerification>(false);
    ASSERT_NE(popup, nullptr);
    Press(popup->RegisterIntroButton);
    popup->RegisterEmail->SetText("pilot@example.com");
    popup->RegisterConfirm->SetText("Pilot@example.com");
    EXPECT_TRUE(popup->RegisterEmail->IsChecked());
    EXPECT_FALSE(popup->RegisterConfirm->IsChecked()) << "letter case counts";
    EXPECT_FALSE(popup->RegisterButton->interactable());
    popup->RegisterConfirm->SetText("pilot@example.com");
    EXPECT_TRUE(popup->RegisterButton->interactable());
    // The composed menus run offline: the press shows what a failed call shows, at once.
    Press(popup->RegisterButton);
    EXPECT_EQ(BoxText(), "Error / Registration failed, please try again.");
    // A failed call leaves the pop-up in its state, so the player can press again without retyping
    // the address.
    EXPECT_EQ(popup->State(), State::RegisterEmail);
    _box->Confirm();
}

// Follows a login through one refused code and one accepted code. Both routes are set before the
// first press, because the requests go to a real local server.
TEST_F(AccountPopups, TheLoginPathAgainstTheBackendTypesTheCodeAndRestartsWhenItCloses) {
    auto* popup = FromUpsell<QXIDVerification>(true);
    ASSERT_NE(popup, nullptr);
    Connect(*popup);
    _server.Route("POST", _connected->Versioned("/api/account/login"),
                  test::Json(200, R"({"success": true, "data": {"user_found": true}})"));
    // The counter makes the answers differ: the first verify call reports an invalid code, and
    // each later one returns the id and token.
    int verifies = 0;
    _server.Route(
        "POST", _connected->Versioned("/api/account/verify"), [&](const data::test::ReceivedRequest&) {
            return ++verifies == 1
                       ? test::Json(
                             200,
                             R"({"success": true, "data": {"code_expired": false, "code_invalid": true}})")
                       : test::Json(
                             200, R"({"success": true, "data": {"code_expired": false, "code_invalid": false,
                                  "kestro_id": "pilot@example.com", "kestro_token": "tok-1"}})");
        });

    // Refused because the part after the @ has no dot; adding ".com" is enough to enable the
    // button.
    popup->LoginEmail->SetText("pilot@example");
    EXPECT_FALSE(popup->LoginButton->interactable());
    popup->LoginEmail->SetText("pilot@example.com");
    ASSERT_TRUE(popup->LoginButton->interactable());
    Press(popup->LoginButton);
    // The state changes when the server's answer has come in, so the test steps frames until then.
    ASSERT_TRUE(FrameUntil([&] { return popup->State() == State::Verify; }));
    EXPECT_NE(popup->VerifyDescription->GetText().find("pilot@example.com"), std::string::npos);
    // Once a code has been sent there is no way back to the address, and submit stays disabled
    // until all the boxes are filled.
    EXPECT_FALSE(popup->BackButton->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(popup->VerifySubmit->interactable());

    // A click on a box takes the input; typed digits fill the boxes and the last one gives it up.
    Press(popup->Code->Entries.at(3)->Button);
    EXPECT_TRUE(popup->Code->Focused());
    // Seven characters for six boxes: the letter is dropped and the digits 1 to 6 remain. The
    // sixth digit fills the last box, which releases the input focus.
    Type("12a3456");
    Frame();
    EXPECT_EQ(popup->Code->Text(), "123456");
    EXPECT_FALSE(popup->Code->Focused());
    EXPECT_TRUE(popup->VerifySubmit->interactable());

    Press(popup->VerifySubmit);
    ASSERT_TRUE(FrameUntil([&] { return _box->Shown(); }));
    EXPECT_EQ(BoxText(), "Incorrect Code / Please use the most recent code sent to your email.");
    EXPECT_EQ(popup->State(), State::Verify);
    EXPECT_EQ(popup->Code->Text(), "123456") << "the code stays";
    // A refused code must not leave a half-made login behind.
    EXPECT_FALSE(_settings->LoggedInProfile.has_value());
    _box->Confirm();

    // The kept code is sent again as it is; the second answer of the route accepts it.
    Press(popup->VerifySubmit);
    ASSERT_TRUE(FrameUntil([&] { return popup->State() == State::LoginConfirm; }));
    // The profile pairs the id and the token of the answer, in that order.
    EXPECT_EQ(_settings->LoggedInProfile, (data::ProfileSettingsData{"pilot@example.com", "tok-1"}));
    EXPECT_EQ(_settings->RememberedProfiles.size(), 1u) << "remember me is on by default";
    EXPECT_TRUE(popup->NeedsRestart());
    // The login is already stored, but the restart waits for the pop-up to close, so the player
    // can still read the confirmation.
    EXPECT_EQ(_reloads, 0);
    Press(popup->XButton);
    EXPECT_EQ(_reloads, 1) << "the login path restarts when it closes, by its X too";
    // The token must not reach the log, so each line recorded during the login is searched for it.
    for (const std::string& line : _log->Lines()) EXPECT_EQ(line.find("tok-1"), std::string::npos) << line;
}

// Separates two outcomes that both end in a box: a successful answer saying that the address is
// unknown, and a failed call.
TEST_F(AccountPopups, AnUnknownAddressOffersTheRegistrationAndAFailedLoginShowsItsBox) {
    auto* popup = FromUpsell<QXIDVerification>(true);
    ASSERT_NE(popup, nullptr);
    Connect(*popup);
    int logins = 0;
    // The first request is answered with user_found false, and each later one with status 500 and
    // an empty body.
    _server.Route(
        "POST", _connected->Versioned("/api/account/login"), [&](const data::test::ReceivedRequest&) {
            return ++logins == 1 ? test::Json(200, R"({"success": true, "data": {"user_found": false}})")
                                 : test::Json(500, "");
        });
    popup->LoginEmail->SetText("new@example.com");
    Press(popup->LoginButton);
    ASSERT_TRUE(FrameUntil([&] { return _box->Shown(); }));
    EXPECT_EQ(_box->Current()->Title, Loc::TranslateOrKey("qxid.registerheader"));
    _box->Confirm();
    EXPECT_EQ(popup->State(), State::RegisterEmail) << "its confirm enters the registration's address";
    Press(popup->BackButton);
    // Back follows the visited path: it returns to the login address the player came from, not to
    // the registration's intro, which was skipped.
    EXPECT_EQ(popup->State(), State::LoginEmail);

    // The address is still in its field from before, so this press sends the second request, the
    // one that fails.
    Press(popup->LoginButton);
    ASSERT_TRUE(FrameUntil([&] { return _box->Shown(); }));
    EXPECT_EQ(BoxText(), "Error / Login failed, please try again.");
}

// Covers a list of two: forgetting one keeps the list open, and choosing the other logs in with
// its remembered token, without a backend call, since this test has no connection.
TEST_F(AccountPopups, RememberedAccountsAreListedSwitchedToAndForgotten) {
    // Stored newest first; the list shows the profiles in this order.
    _settings->RememberedProfiles = {{"b@example.com", "tb"}, {"a@example.com", "ta"}};
    auto* select = FromUpsell<QXIDLoginSelect>(true);
    ASSERT_NE(select, nullptr);
    // The list has three rows whatever the number of profiles. With two profiles the third row
    // exists but is hidden.
    ASSERT_EQ(select->Entries.size(), 3u);
    EXPECT_EQ(select->Entries[0]->Address->GetText(), "b@example.com") << "newest first";
    EXPECT_TRUE(select->Entries[1]->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(select->Entries[2]->GetGameObject().ActiveInHierarchy());

    // Hides the row without moving the others up, which is why the remaining account is still
    // pressed as row 1 further down.
    Press(select->Entries[0]->XButton);
    EXPECT_FALSE(select->Entries[0]->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(_settings->RememberedProfiles.size(), 1u);
    EXPECT_EQ(Opened<QXIDLoginSelect>(), select) << "one account is left";

    Press(select->Entries[1]->EntryButton);
    Frame();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(_settings->LoggedInProfile, (data::ProfileSettingsData{"a@example.com", "ta"}));
    // Switching restarts at once, while the verification path waits until its pop-up closes.
    EXPECT_EQ(_reloads, 1);
}

// An empty list has nothing to offer, so the pop-up gives way to the state that a login without
// remembered accounts starts in. Forgetting alone logs nobody in and asks for no restart.
TEST_F(AccountPopups, ForgettingTheLastRememberedAccountGoesOnToTheLoginAddress) {
    _settings->RememberedProfiles = {{"a@example.com", "ta"}};
    auto* select = FromUpsell<QXIDLoginSelect>(true);
    ASSERT_NE(select, nullptr);
    Press(select->Entries[0]->XButton);
    Frame();
    auto* verification = Opened<QXIDVerification>();
    ASSERT_NE(verification, nullptr);
    EXPECT_EQ(verification->State(), State::LoginEmail);
    EXPECT_TRUE(_settings->RememberedProfiles.empty());
    Press(verification->XButton);
    Frame();
    EXPECT_EQ(Open(), nullptr);
}

TEST_F(AccountPopups, TheListsXClosesThroughThePopupLayer) {
    _settings->RememberedProfiles = {{"a@example.com", "ta"}};
    const auto closed = _project.Get<OtherMenuClosedSignal>();
    ASSERT_TRUE(closed);
    // A small listener that counts closings; the type it is handed is ignored, because the count
    // alone is compared.
    struct Heard {
        int closes = 0;
        void On(const std::type_index&) { ++closes; }
    } heard;
    closed->Register(&heard, &Heard::On);
    auto* select = FromUpsell<QXIDLoginSelect>(true);
    ASSERT_NE(select, nullptr);
    // The way here already passed through the upsell, whose own closing may have been counted.
    // Comparing with this value isolates the one closing caused by the X.
    const int before = heard.closes;
    Press(select->XButton);
    Frame();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(heard.closes, before + 1) << "the home events hear it close";
    closed->UnRegister(&heard, &Heard::On);
}

// The profile is set before the settings open, so that the tab is built for a logged-in player.
// The log-out then needs a confirmed box and a successful call; offline the call fails and the
// login is kept.
TEST_F(AccountPopups, TheAccountMenuShowsTheAddressAndAConfirmedLogOutWaitsForTheBackend) {
    _settings->LoggedInProfile = data::ProfileSettingsData{"pilot@example.com", "tok"};
    static constexpr SettingTabType account = SettingTabType::Account;
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, S::Settings,
                                                       &account);
    Frame();
    Frame();
    auto* screen = dynamic_cast<MenuSetingsView*>(Controller()->GetMenuById(S::Settings));
    engine::GameObject* tab = FindUiNode(screen->Panel()->GetGameObject(), "Tabs/Account");
    auto* logout = At<engine::ui::Button>(tab, "Logout");
    ASSERT_TRUE(logout != nullptr && logout->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(At<engine::ui::Button>(tab, "Login")->GetGameObject().ActiveInHierarchy());
    Press(logout);
    Frame();
    auto* menu = Opened<QXIDMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->AddressText->GetText(), "pilot@example.com");
    // The press by itself changes nothing but the box: the log-out starts when the box is
    // confirmed.
    Press(menu->LogoutButton);
    ASSERT_TRUE(_box->Shown());
    EXPECT_EQ(_box->Current()->Title, "LOGGING OUT");
    _box->Confirm();
    Frame();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(BoxText(), "Error / Log out failed, please try again.") << "offline: the failed call's box";
    // The profile is cleared after the backend agrees, not before. A failed log-out therefore
    // leaves the player logged in and asks for no restart.
    EXPECT_TRUE(_settings->LoggedInProfile.has_value());
    EXPECT_EQ(_reloads, 0);
}

// Counts matches by the change into Progress. Nine rounds of Progress and GameOver give 9, one
// short; if GameOver counted too, the sum would be 18 and the reminder already due. The Progress
// fired while logged in adds nothing, and the next one as a guest makes 10.
TEST_F(AccountPopups, TheReminderIsDueAfterTenGuestMatchesAndItsOkOpensTheUpsellOverTheAccountTab) {
    const auto controller = _project.Get<QXIDLoginController>();
    ASSERT_TRUE(controller);
    const auto states = _project.Get<online::GameStateChangedSignal>();
    ASSERT_TRUE(states);
    // Starts from a known count, since composing the project is not what is measured here.
    _settings->GameplayCounters.GamesPlayedThisSession = 0;
    for (int i = 0; i < 9; ++i) {
        states->Fire(game::GameState::Progress);
        states->Fire(game::GameState::GameOver);
    }
    EXPECT_FALSE(controller->ShouldReminderShow());
    _settings->LoggedInProfile = data::ProfileSettingsData{"p", "t"};
    states->Fire(game::GameState::Progress);
    EXPECT_FALSE(controller->ShouldReminderShow()) << "matches while logged in do not count";
    _settings->LoggedInProfile.reset();
    states->Fire(game::GameState::Progress);
    EXPECT_TRUE(controller->ShouldReminderShow());

    controller->ShowReminder();
    Frame();
    // Showing the reminder resets the count, so the next one is due after another ten matches.
    EXPECT_EQ(_settings->GameplayCounters.GamesPlayedThisSession, 0);
    auto* reminder = Opened<QXIDLoginReminder>();
    ASSERT_NE(reminder, nullptr);
    Press(reminder->OkButton);
    // The OK button sets off two steps, the settings screen and the upsell above it, so two frames
    // pass before both are checked.
    Frame();
    Frame();
    EXPECT_EQ(Controller()->CurrentScreen(), S::Settings);
    auto* screen = dynamic_cast<MenuSetingsView*>(Controller()->GetMenuById(S::Settings));
    EXPECT_EQ(screen->Panel()->SelectedTab(), static_cast<int>(SettingTabType::Account));
    EXPECT_NE(Opened<QXIDUpsell>(), nullptr);
}

}  // namespace
}  // namespace skyrend::ui

namespace skyrend::ui {
namespace {

// Changes the language twice through the same dropdown: the first change is cancelled and must
// leave no trace, the second is confirmed and must ask for the restart.
TEST_F(AccountPopups, AChosenLanguageSwitchesTheShownLabelsAtOnceAndCancellingSwitchesBack) {
    const auto languages = _project.Get<localization::ILocalizationPackage>();
    ASSERT_TRUE(languages);
    const std::vector<std::string> all = languages->GetLanguages();
    const auto other = std::find(all.begin(), all.end(), "he-x-test");
    // The test language has to be among the listed ones, because its position in that list is also
    // its position in the dropdown.
    ASSERT_NE(other, all.end());
    const std::string before = languages->CurrentLanguage();
    static constexpr SettingTabType account = SettingTabType::Account;
    _project.Get<app::RequestActiveMenuSignal>()->Fire(app::ScreenTransitionType::Push, S::Settings,
                                                       &account);
    Frame();
    Frame();
    auto* screen = dynamic_cast<MenuSetingsView*>(Controller()->GetMenuById(S::Settings));
    ASSERT_NE(screen, nullptr);
    engine::GameObject& panel = screen->Panel()->GetGameObject();
    auto* label = At<engine::ui::Text>(&panel, "Tabs/Account/Language/Label");
    auto* tab = At<engine::ui::Text>(&panel, "TabBar/AccountTab/Label");
    auto* dropdown = At<engine::ui::Dropdown>(&panel, "Tabs/Account/Language/Dropdown");
    ASSERT_TRUE(label && tab && dropdown);
    // Copies of the texts, taken before the change, so that they can be compared after the labels
    // have been rewritten.
    const std::string shown = label->GetText();
    const std::string tabShown = tab->GetText();
    ASSERT_EQ(dropdown->options.size(), all.size()) << "one entry per language, in its own name";

    // The distance from the start of the language list is the index of the entry; setting it acts
    // like the player's choice.
    dropdown->SetValue(static_cast<int>(other - all.begin()));
    EXPECT_EQ(languages->CurrentLanguage(), "he-x-test");
    EXPECT_NE(label->GetText(), shown) << "a label already shown is read again";
    EXPECT_EQ(label->GetText(), std::string(*languages->GetTermText("settings.language")));
    // This language has a term for the row's label but none for the tab, so the two checks cover a
    // translated term and the fallback to the key.
    EXPECT_EQ(tab->GetText(), "settings.account")
        << "read again too: a term the language lacks shows its key";
    ASSERT_TRUE(_box->Shown());
    // Cancelling undoes all that the choice changed: the language, both labels and the dropdown's
    // own entry, checked below by the position of the former language.
    _box->Cancel();
    EXPECT_EQ(languages->CurrentLanguage(), before);
    EXPECT_EQ(label->GetText(), shown);
    EXPECT_EQ(tab->GetText(), tabShown);
    EXPECT_EQ(dropdown->value(), static_cast<int>(std::find(all.begin(), all.end(), before) - all.begin()));

    dropdown->SetValue(static_cast<int>(other - all.begin()));
    _box->Confirm();
    // The count is 1 after two choices, so the cancelled one asked for no restart.
    EXPECT_EQ(_reloads, 1) << "confirming restarts in the new language";
    // The confirmed choice stays in force, so the test puts the former language back itself and
    // then tells the localizer of the change.
    languages->SetCurrentLanguage(before);
    UiCatalogueLocalizer().LanguageChanged();
}

}  // namespace
}  // namespace skyrend::ui
