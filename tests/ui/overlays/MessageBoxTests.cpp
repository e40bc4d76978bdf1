// The message box and its view from the shipped layout: one box at a time, the labels and buttons of its
// kind, a button that closes before its callback runs, the view a shown box makes for itself, and the keys
// and gamepad buttons that answer or dismiss it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "data/webservices/Response.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/input/InputSystem.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/util/InMemoryLocalization.h"
#include "netcode/service/VireoSignals.h"
#include "support/HeadlessUiEngine.h"
#include "ui/overlays/MessageBoxView.h"
#include "ui/overlays/OverlayTestSupport.h"

namespace skyrend::ui {
namespace {

using app::MessageBox;
using app::MessageBoxType;

// Tests act on the box and read the result from the view. The view catches up when the engine
// steps, so a Frame() belongs between a change and a look at the labels or the panel; the box's
// own state can be read at once.
class MessageBoxTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the box already holds this localization when
    // the two terms arrive. They are the labels of a box shown without its own.
    MessageBoxTest() {
        localization->SetTerm("general.confirm", "Confirm");
        localization->SetTerm("general.cancel", "Cancel");
    }
    void Frame() { engine.Step(0.016f); }

    engine::Engine engine;
    std::shared_ptr<zarvo::InMemoryLocalization> localization =
        std::make_shared<zarvo::InMemoryLocalization>();
    // Shared with the box, so a test can fire the reload that the box listens for.
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<MessageBox> box = std::make_shared<MessageBox>(localization, reload);
    std::shared_ptr<UiLayouts> layouts = test::ShippedLayouts();
    // Build() needs the box and the layouts, so both are declared above. The reference is for
    // looking only; the fixture does not delete the view.
    MessageBoxView& view = *MessageBoxView::Build(box, *layouts);
    std::vector<std::string> pressed;
};

TEST_F(MessageBoxTest, TheViewShowsTheButtonsOfTheTypeWithDefaultLabels) {
    struct Case {
        MessageBoxType type;
        bool confirm;
        bool cancel;
        bool close;
    };
    // The box is shown again and again without a Close() between, so every type must also undo the
    // last one: the close button of X has to go for Confirm and come back for ConfirmX.
    for (const Case& c :
         {Case{MessageBoxType::X, false, false, true}, Case{MessageBoxType::Confirm, true, false, false},
          Case{MessageBoxType::ConfirmCancel, true, true, false},
          Case{MessageBoxType::ConfirmX, true, false, true},
          Case{MessageBoxType::ConfirmCancelX, true, true, true}}) {
        box->Show("Title", "Text", c.type, std::nullopt, std::nullopt, nullptr, nullptr, false);
        Frame();
        EXPECT_TRUE(view.Panel->ActiveSelf());
        EXPECT_EQ(view.TitleText->GetText(), "Title");
        EXPECT_EQ(view.DescriptionText->GetText(), "Text");
        // Labels are filled in even where their button is hidden, as both are for X.
        EXPECT_EQ(view.ConfirmLabel->GetText(), "Confirm");
        EXPECT_EQ(view.CancelLabel->GetText(), "Cancel");
        EXPECT_EQ(view.ConfirmButton->GetGameObject().ActiveSelf(), c.confirm) << static_cast<int>(c.type);
        EXPECT_EQ(view.CancelButton->GetGameObject().ActiveSelf(), c.cancel) << static_cast<int>(c.type);
        EXPECT_EQ(view.CloseButton->GetGameObject().ActiveSelf(), c.close) << static_cast<int>(c.type);
        EXPECT_EQ(box->Type(), c.type);
    }
    // Closing changes the box at once, but the panel goes away only with the next frame.
    box->Close();
    Frame();
    EXPECT_FALSE(view.Panel->ActiveSelf());
}

TEST_F(MessageBoxTest, AButtonClosesTheBoxBeforeItsCallbackWhichMayShowTheNext) {
    // The callback shows another box, which is why the order matters: were the box closed after
    // its callback, that close would take "Second" away with it.
    box->Show(
        "First", "", MessageBoxType::ConfirmCancel, std::string("Yes"), std::string("No"),
        [this] {
            pressed.push_back("confirm");
            box->Show("Second", "", MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr,
                      false);
        },
        [this] { pressed.push_back("cancel"); }, false);
    Frame();
    EXPECT_EQ(view.ConfirmLabel->GetText(), "Yes");
    // Invokes the button directly, without input, so the whole answer has run when the call
    // returns.
    view.ConfirmButton->onClick.Invoke();
    EXPECT_EQ(pressed, (std::vector<std::string>{"confirm"}));
    ASSERT_TRUE(box->Current());
    // The box already holds "Second" here while no frame has passed since; the view's title is
    // checked only after the next one.
    EXPECT_EQ(box->Current()->Title, "Second");
    Frame();
    EXPECT_EQ(view.TitleText->GetText(), "Second");

    view.ConfirmButton->onClick.Invoke();  // the second box has no callback
    EXPECT_FALSE(box->Current());
    view.CancelButton->onClick.Invoke();  // nothing is shown: nothing happens
    EXPECT_EQ(pressed, (std::vector<std::string>{"confirm"}));
}

// The close button is a second cancel button, also where no cancel button shows.
TEST_F(MessageBoxTest, TheCloseButtonCancelsAndASecondShowDropsTheFirstBoxsCallbacks) {
    // ConfirmX has no cancel button, so the cancel callback can be reached only through the close
    // button.
    box->Show(
        "First", "", MessageBoxType::ConfirmX, std::nullopt, std::nullopt,
        [this] { pressed.push_back("first ok"); }, [this] { pressed.push_back("first cancel"); }, false);
    Frame();
    view.CloseButton->onClick.Invoke();
    EXPECT_EQ(pressed, std::vector<std::string>{"first cancel"});
    EXPECT_FALSE(box->Shown());

    pressed.clear();
    box->Show(
        "First", "", MessageBoxType::ConfirmCancelX, std::nullopt, std::nullopt,
        [this] { pressed.push_back("first ok"); }, [this] { pressed.push_back("first cancel"); }, false);
    // "First" is replaced while still unanswered. Its callbacks are dropped, not called, so
    // neither the replacement nor the later clicks may record anything.
    box->Show("Second", "", MessageBoxType::ConfirmCancelX, std::nullopt, std::nullopt, nullptr, nullptr,
              false);
    Frame();
    view.CancelButton->onClick.Invoke();
    box->Show("Third", "", MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr, false);
    view.ConfirmButton->onClick.Invoke();
    EXPECT_TRUE(pressed.empty()) << "only the shown box's callbacks ever run";
}

// OK plays the confirm sound, cancel and the close button the cancel sound; back and Close play nothing.
TEST_F(MessageBoxTest, EachAnswerPlaysItsSoundAndADismissalNone) {
    // The sound hook receives true for confirm and false for cancel and close. The boxes below
    // have null callbacks, so the sound does not depend on there being one.
    box->SetAnswerSound([this](bool confirm) { pressed.push_back(confirm ? "ok sound" : "cancel sound"); });
    const auto show = [this] {
        box->Show("Title", "", MessageBoxType::ConfirmCancelX, std::nullopt, std::nullopt, nullptr, nullptr,
                  false);
        Frame();
    };
    show();
    view.ConfirmButton->onClick.Invoke();
    show();
    view.CancelButton->onClick.Invoke();
    show();
    view.CloseButton->onClick.Invoke();
    show();
    // Back() returns whether it dismissed something: true for the open box, then false once it is
    // gone.
    EXPECT_TRUE(box->Back());
    EXPECT_FALSE(box->Back()) << "nothing left to dismiss";
    show();
    box->Close();
    // Five boxes were shown and three answered, so there are three sounds. The two dismissals, by
    // Back() and by Close(), add none.
    EXPECT_EQ(pressed, (std::vector<std::string>{"ok sound", "cancel sound", "cancel sound"}));
}

TEST_F(MessageBoxTest, ServerErrorsAndTitlesShowAsWrittenNotAsMarkup) {
    // The code picks the description: 404 has a text of its own, while 403 below leaves the
    // description empty.
    box->ShowServerError(404);
    Frame();
    EXPECT_EQ(view.TitleText->GetText(), "Error");
    EXPECT_EQ(view.DescriptionText->GetText(), "Search not found.");
    EXPECT_EQ(box->Type(), MessageBoxType::Confirm);
    box->ShowServerError(403);
    Frame();
    EXPECT_EQ(view.DescriptionText->GetText(), "");
    box->ShowServerError(500);
    // Replaces the text of the box already shown and passes tags through untouched. The caller is
    // responsible for what it writes here, unlike a message that comes with a server's reply.
    box->UpdateDescription("Still <b>busy</b>");
    Frame();
    EXPECT_EQ(view.DescriptionText->GetText(), "Still <b>busy</b>") << "a caller's own markup";
    view.ConfirmButton->onClick.Invoke();
    EXPECT_FALSE(box->Shown());

    data::Response failed;
    failed.Error = std::make_shared<data::ErrorResponse>();
    // This text comes from a reply, so its tags must not reach the view as tags. The check looks
    // for the opening of the tag and leaves the exact escaped form open.
    failed.Error->Message = "<color=#ff0000ff>pwned</color>";
    box->ShowServerError(failed);
    Frame();
    EXPECT_EQ(view.DescriptionText->GetText().find("<color"), std::string::npos)
        << "never a tag of the server's";
    box->Show("<size=200>Big</size>", "", MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr,
              nullptr, false);
    Frame();
    EXPECT_EQ(view.TitleText->GetText(), engine::EscapeMarkup("<size=200>Big</size>"));
    // Without this line the check above would also pass if EscapeMarkup() returned its input
    // unchanged.
    EXPECT_NE(view.TitleText->GetText(), "<size=200>Big</size>");
}

TEST_F(MessageBoxTest, AReloadClosesTheBoxWithoutCallingItsButtons) {
    box->Show(
        "Title", "", MessageBoxType::Confirm, std::nullopt, std::nullopt, [this] { pressed.push_back("x"); },
        nullptr, false);
    // The box is empty as soon as the signal has fired, without a frame. The callback would have
    // recorded "x", so an empty list shows that a reload is not an answer.
    reload->Fire();
    EXPECT_FALSE(box->Current());
    EXPECT_TRUE(pressed.empty());
}

// The box as the game has it: owned by a shared_ptr, in an engine with the UI and the window's input.
class OwnViewTest : public ::testing::Test {
protected:
    // Static, because it runs in a member initializer while the fixture is still being built; it
    // uses only the input passed to it.
    static std::unique_ptr<engine::Engine> MakeEngine(engine::InputSystem& input) {
        return engine::test::MakeUiEngine(input, engine::HeadlessBackend::Options{1280, 720});
    }
    void Frame() { engine->Step(1.0f / 60.0f); }
    // Down in one frame, up in the next.
    void Key(engine::KeyCode key) {
        input.QueueKey(key, true);
        Frame();
        input.QueueKey(key, false);
        Frame();
    }
    // Uses gamepad number 1, the number under which the test connects its pad; the connection has
    // to be queued before the first press.
    void Pad(engine::GamepadButton button) {
        input.QueueGamepadButton(1, button, true);
        Frame();
        input.QueueGamepadButton(1, button, false);
        Frame();
    }
    // Gives both callbacks to every type, so a wrong answer is recorded even where the type has no
    // such button. Each callback holds its own copy of the title, so an entry such as "Again
    // confirm" names the box it came from.
    void Show(MessageBoxType type, std::string title = "Title") {
        box->Show(
            title, "Text", type, std::nullopt, std::nullopt,
            [this, title] { pressed.push_back(title + " confirm"); },
            [this, title] { pressed.push_back(title + " cancel"); }, false);
    }

    // Members are destroyed in reverse order, so the input has to be declared before the engine
    // that uses it.
    engine::InputSystem input;  // outlives the engine
    std::unique_ptr<engine::Engine> engine = MakeEngine(input);
    std::shared_ptr<UiLayouts> layouts = test::ShippedLayouts();
    // The view maker is set before the box leaves the initializer, so the first Show() finds it.
    // The maker reads the layouts only when called, and it gets the shared pointer itself, so the
    // view can refer to the same box.
    std::shared_ptr<MessageBox> box = [this] {
        auto made = std::make_shared<MessageBox>();
        made->SetViewMaker([this](const std::shared_ptr<MessageBox>& shown) -> app::MessageBoxView* {
            return MessageBoxView::Build(shown, *layouts);
        });
        return made;
    }();
    std::vector<std::string> pressed;
};

TEST_F(OwnViewTest, AShownBoxDrawsItselfInOneViewKeptAcrossSceneLoads) {
    EXPECT_EQ(box->View(), nullptr) << "nothing shown, nothing built";
    Show(MessageBoxType::ConfirmCancelX);
    // The view is there as soon as Show() returns; only its contents wait for the frame.
    app::MessageBoxView* view = box->View();
    ASSERT_NE(view, nullptr);
    Frame();
    EXPECT_TRUE(view->Panel->ActiveInHierarchy());
    EXPECT_EQ(view->TitleText->GetText(), "Title");
    EXPECT_TRUE(view->ConfirmButton->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(view->CancelButton->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(view->CloseButton->GetGameObject().ActiveInHierarchy());

    // An empty scene is enough: loading it would remove the view if the view belonged to the
    // scene.
    engine::SceneManager::RegisterScene("MessageBoxNextScene", [](engine::Scene&) {});
    ASSERT_TRUE(engine::SceneManager::LoadScene("MessageBoxNextScene"));
    Frame();
    Show(MessageBoxType::Confirm, "Again");
    // Pointer equality tells a kept view from one built anew with the same look.
    EXPECT_EQ(box->View(), view) << "the same view, kept across the load";
    Frame();
    EXPECT_EQ(view->TitleText->GetText(), "Again");
    EXPECT_FALSE(view->CancelButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->CloseButton->GetGameObject().ActiveSelf());
    view->CloseButton->onClick.Invoke();  // not on this box: nothing
    EXPECT_TRUE(box->Shown());
    view->ConfirmButton->onClick.Invoke();
    Frame();
    EXPECT_FALSE(view->Panel->ActiveSelf());
    // The first box was replaced unanswered, so nothing of "Title" is in the list, and the click
    // on the hidden close button has left nothing either.
    EXPECT_EQ(pressed, std::vector<std::string>{"Again confirm"});
}

// Return, keypad Enter and the south button confirm. Back (the east button while a gamepad is connected,
// Escape while none is) closes any box but a Confirm box and calls nothing.
TEST_F(OwnViewTest, KeysAndGamepadButtonsConfirmAndBackDismissesWithoutAnswering) {
    // Each row uses either a key or a gamepad button and leaves the other empty. The last field
    // tells a dismissal from a press that does nothing, since neither calls a callback.
    struct Case {
        bool gamepad;
        MessageBoxType type;
        std::optional<engine::KeyCode> key;
        std::optional<engine::GamepadButton> button;
        const char* pressed;  // nullptr: no callback
        bool stays;
    };
    using K = engine::KeyCode;
    using B = engine::GamepadButton;
    // The X row with Return stays open because that type has no confirm button to press. The last
    // row has a type that back may close, so only the connected pad can explain why Escape does
    // nothing.
    const Case cases[] = {
        {false, MessageBoxType::Confirm, K::Return, {}, "confirm", false},
        {false, MessageBoxType::Confirm, K::KeypadEnter, {}, "confirm", false},
        {false, MessageBoxType::Confirm, K::Escape, {}, nullptr, true},
        {false, MessageBoxType::ConfirmCancel, K::Escape, {}, nullptr, false},
        {false, MessageBoxType::X, K::Return, {}, nullptr, true},
        {false, MessageBoxType::X, K::Escape, {}, nullptr, false},
        {true, MessageBoxType::Confirm, {}, B::South, "confirm", false},
        {true, MessageBoxType::Confirm, {}, B::East, nullptr, true},
        {true, MessageBoxType::ConfirmCancelX, {}, B::East, nullptr, false},
        {true, MessageBoxType::ConfirmCancel, K::Escape, {}, nullptr, true},  // the pad's east button is back
    };
    bool connected = false;
    for (const Case& c : cases) {
        // The pad is connected once and stays so, which is why the keyboard rows come first: an
        // Escape row placed after a gamepad row would no longer dismiss its box.
        if (c.gamepad && !connected) {
            input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
            connected = true;
        }
        const std::string name = std::to_string(static_cast<int>(c.type)) + (c.gamepad ? " pad" : " keys");
        Show(c.type, name);
        // A press counts only for a box that was already on the screen, so the box needs this
        // frame before any input.
        Frame();  // drawn
        pressed.clear();
        if (c.key) Key(*c.key);
        if (c.button) Pad(*c.button);
        if (c.pressed != nullptr)
            EXPECT_EQ(pressed, std::vector<std::string>{name + " " + c.pressed}) << name;
        else
            EXPECT_TRUE(pressed.empty()) << name;
        EXPECT_EQ(box->Shown(), c.stays) << name;
        // Some rows leave their box open. Closing it here and stepping once lets the next row
        // start with nothing on the screen.
        box->Close();
        Frame();
    }
}

TEST_F(OwnViewTest, AKeyAnswersOnlyABoxThatWasOnTheScreenWhenItWentDown) {
    // Down in the frame the box first shows: it was pressed over something else.
    Show(MessageBoxType::Confirm, "First");
    // Queued before the first frame after Show(), so the press and the box's first appearance fall
    // into the same frame. The release must not count as an answer either.
    input.QueueKey(engine::KeyCode::Return, true);
    Frame();
    input.QueueKey(engine::KeyCode::Return, false);
    Frame();
    EXPECT_TRUE(pressed.empty());
    ASSERT_TRUE(box->Shown());

    // The confirm shows the next box, which the same key does not answer.
    box->Show(
        "First", "", MessageBoxType::Confirm, std::nullopt, std::nullopt,
        [this] {
            pressed.push_back("first");
            Show(MessageBoxType::Confirm, "Second");
        },
        nullptr, false);
    // Draws the new box before the key goes down, which the first part of the test left out on
    // purpose.
    Frame();
    // The press spans two frames. The first confirms "First", whose callback shows "Second"; the
    // release in the second must leave that box open.
    Key(engine::KeyCode::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"first"});
    ASSERT_TRUE(box->Shown());
    EXPECT_EQ(box->Current()->Title, "Second");
    Frame();
    EXPECT_EQ(box->View()->TitleText->GetText(), "Second");
    // "Second" has been drawn by now and the key was up in between, so a fresh press does answer
    // it.
    Key(engine::KeyCode::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"first", "Second confirm"}));
}

}  // namespace
}  // namespace skyrend::ui
