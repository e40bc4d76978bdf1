// The message box and its view: one box at a time, the labels and buttons of its type, a button that
// closes before its callback runs, the view a shown box makes for itself, and the keys and gamepad
// buttons that answer it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/util/InMemoryLocalization.h"
#include "netcode/service/VireoSignals.h"
#include "support/HeadlessUiEngine.h"

namespace skyrend::app {
namespace {

// The view is built by hand here and its buttons are pressed through onClick, so these tests cover
// the box and its labels without any input system.
class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() {
        // Member initialisers run before this body, so the view is already built when the terms
        // are set. The default labels therefore have to be looked up later than the building of
        // the view.
        localization->SetTerm("general.confirm", "Confirm");
        localization->SetTerm("general.cancel", "Cancel");
    }
    // What the view displays is checked after a frame, while the state of the box itself can be
    // checked straight after a call.
    void Frame() { engine.Step(0.016f); }

    engine::Engine engine;
    std::shared_ptr<zarvo::InMemoryLocalization> localization =
        std::make_shared<zarvo::InMemoryLocalization>();
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<MessageBox> box = std::make_shared<MessageBox>(localization, reload);
    // Must come after the box it is built for, and the box after the localization and reload
    // signal it is given, because members are initialised in the order of their declaration.
    MessageBoxView& view = MessageBoxView::Build(box);
    std::vector<std::string> pressed;
};

TEST_F(MessageBoxTest, TheViewShowsTheButtonsOfTheTypeWithDefaultLabels) {
    struct Case {
        MessageBoxType type;
        bool confirm;
        bool cancel;
    };
    for (const Case& c :
         {Case{MessageBoxType::Confirm, true, false}, Case{MessageBoxType::ConfirmCancel, true, true},
          Case{MessageBoxType::X, false, false}}) {
        // The box of the previous row is still open here, so each further Show also checks that a
        // new box replaces the old one and that its buttons are switched on or off again. The two
        // missing labels select the localized defaults.
        box->Show("Title", "Text", c.type, std::nullopt, std::nullopt, nullptr, nullptr, false);
        Frame();
        EXPECT_TRUE(view.Panel->ActiveSelf());
        EXPECT_EQ(view.TitleText->GetText(), "Title");
        EXPECT_EQ(view.DescriptionText->GetText(), "Text");
        // Both labels are filled for every type, even where the button that carries the label is
        // hidden.
        EXPECT_EQ(view.ConfirmLabel->GetText(), "Confirm");
        EXPECT_EQ(view.CancelLabel->GetText(), "Cancel");
        EXPECT_EQ(view.ConfirmButton->GetGameObject().ActiveSelf(), c.confirm) << static_cast<int>(c.type);
        EXPECT_EQ(view.CancelButton->GetGameObject().ActiveSelf(), c.cancel) << static_cast<int>(c.type);
    }
    box->Close();
    Frame();
    EXPECT_FALSE(view.Panel->ActiveSelf());
}

TEST_F(MessageBoxTest, AButtonClosesTheBoxBeforeItsCallbackWhichMayShowTheNext) {
    box->Show(
        "First", "", MessageBoxType::ConfirmCancel, std::string("Yes"), std::string("No"),
        [this] {
            pressed.push_back("confirm");
            // If the box were closed after the callback, that close would take away the second box
            // shown here.
            box->Show("Second", "", MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr,
                      false);
        },
        [this] { pressed.push_back("cancel"); }, false);
    Frame();
    EXPECT_EQ(view.ConfirmLabel->GetText(), "Yes");
    view.ConfirmButton->onClick.Invoke();
    EXPECT_EQ(pressed, (std::vector<std::string>{"confirm"}));
    // Checked without a frame in between: the second box is current as soon as the click returns,
    // while the title on the screen follows with the next frame.
    ASSERT_TRUE(box->Current());
    EXPECT_EQ(box->Current()->Title, "Second");
    Frame();
    EXPECT_EQ(view.TitleText->GetText(), "Second");

    view.ConfirmButton->onClick.Invoke();  // the second box has no callback
    EXPECT_FALSE(box->Current());
    view.CancelButton->onClick.Invoke();  // nothing is shown: nothing happens
    EXPECT_EQ(pressed, (std::vector<std::string>{"confirm"}));
}

TEST_F(MessageBoxTest, AReloadClosesTheBoxWithoutCallingItsButtons) {
    box->Show(
        "Title", "", MessageBoxType::Confirm, std::nullopt, std::nullopt, [this] { pressed.push_back("x"); },
        nullptr, false);
    // Fire closes the box during the call, so no frame is needed before the check. A callback run
    // by mistake would leave "x" in the list.
    reload->Fire();
    EXPECT_FALSE(box->Current());
    EXPECT_TRUE(pressed.empty());
}

// The box as the game has it: owned by a shared_ptr, in an engine with the UI and the window's input.
class OwnViewTest : public ::testing::Test {
protected:
    // Static because it is called from a member initialiser and needs nothing from the fixture but
    // the input passed to it.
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
    void Pad(engine::GamepadButton button) {
        // The 1 is the id of the gamepad, which a test has to connect under that same id before it
        // calls this.
        input.QueueGamepadButton(1, button, true);
        Frame();
        input.QueueGamepadButton(1, button, false);
        Frame();
    }
    // Sets both callbacks whatever the type, so a button that the type does not have would still
    // leave a trace if it were answered. The title is copied into the callbacks, and a box titled
    // "Again" therefore records "Again confirm".
    void Show(MessageBoxType type, std::string title = "Title") {
        box->Show(
            title, "Text", type, std::nullopt, std::nullopt,
            [this, title] { pressed.push_back(title + " confirm"); },
            [this, title] { pressed.push_back(title + " cancel"); }, false);
    }

    engine::InputSystem input;  // outlives the engine
    std::unique_ptr<engine::Engine> engine = MakeEngine(input);
    // Made without localization or a reload signal, and without a view: the first Show has to
    // create one.
    std::shared_ptr<MessageBox> box = std::make_shared<MessageBox>();
    std::vector<std::string> pressed;
};

TEST_F(OwnViewTest, AShownBoxDrawsItselfInOneViewKeptAcrossSceneLoads) {
    EXPECT_EQ(box->View(), nullptr) << "nothing shown, nothing built";
    Show(MessageBoxType::ConfirmCancelX);
    // The view exists as soon as Show returns; the frame below is needed just for its contents.
    MessageBoxView* view = box->View();
    ASSERT_NE(view, nullptr);
    Frame();
    EXPECT_TRUE(view->Panel->ActiveInHierarchy());
    EXPECT_EQ(view->TitleText->GetText(), "Title");
    EXPECT_TRUE(view->ConfirmButton->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(view->CancelButton->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(view->CloseButton->GetGameObject().ActiveInHierarchy());

    // An empty scene is enough, as the point is that the load does not destroy the view. The
    // pointer taken earlier is used again after it.
    engine::SceneManager::RegisterScene("MessageBoxNextScene", [](engine::Scene&) {});
    ASSERT_TRUE(engine::SceneManager::LoadScene("MessageBoxNextScene"));
    Frame();
    // The first box was not closed, so this one takes its place. Neither of the first box's
    // callbacks runs, as the final list with its single entry shows.
    Show(MessageBoxType::Confirm, "Again");
    EXPECT_EQ(box->View(), view) << "the same view, kept across the load";
    Frame();
    EXPECT_EQ(view->TitleText->GetText(), "Again");
    EXPECT_FALSE(view->CancelButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(view->CloseButton->GetGameObject().ActiveSelf());
    // Invoke reaches the button even though it is hidden, so the box itself must refuse a button
    // that its type lacks.
    view->CloseButton->onClick.Invoke();  // not on this box: nothing
    EXPECT_TRUE(box->Shown());
    view->ConfirmButton->onClick.Invoke();
    Frame();
    EXPECT_FALSE(view->Panel->ActiveSelf());
    EXPECT_EQ(pressed, std::vector<std::string>{"Again confirm"});
}

TEST_F(OwnViewTest, KeysAndGamepadButtonsPressTheButtonsTheBoxHas) {
    // Connected before the first row, since the rows with a gamepad button depend on it.
    input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
    // A row sets either the key or the gamepad button and leaves the other empty, so one input is
    // tried at a time.
    struct Case {
        MessageBoxType type;
        std::optional<engine::KeyCode> key;
        std::optional<engine::GamepadButton> button;
        const char* pressed;  // nullptr: the box stays
    };
    using K = engine::KeyCode;
    using B = engine::GamepadButton;
    // Escape and East do nothing on a box that can just be confirmed, and Return does nothing on
    // one that can just be closed. Closing the X type runs the cancel callback, which is why its
    // Escape row expects "cancel".
    const Case cases[] = {
        {MessageBoxType::Confirm, K::Return, {}, "confirm"},
        {MessageBoxType::Confirm, K::KeypadEnter, {}, "confirm"},
        {MessageBoxType::Confirm, {}, B::South, "confirm"},
        {MessageBoxType::Confirm, K::Escape, {}, nullptr},
        {MessageBoxType::Confirm, {}, B::East, nullptr},
        {MessageBoxType::ConfirmCancel, K::Escape, {}, "cancel"},
        {MessageBoxType::ConfirmCancelX, {}, B::East, "cancel"},
        {MessageBoxType::X, K::Return, {}, nullptr},
        {MessageBoxType::X, K::Escape, {}, "cancel"},
    };
    for (const Case& c : cases) {
        // The number of the type serves as the title, so a failure names its row and the recorded
        // text is tied to that box: a type with value 2 would record "2 cancel".
        const std::string name = std::to_string(static_cast<int>(c.type));
        Show(c.type, name);
        // The input has to come after this frame, because a box does not accept a press made
        // before it was on the screen.
        Frame();  // drawn
        pressed.clear();
        if (c.key) Key(*c.key);
        if (c.button) Pad(*c.button);
        if (c.pressed != nullptr) {
            EXPECT_EQ(pressed, std::vector<std::string>{name + " " + c.pressed}) << name;
            EXPECT_FALSE(box->Shown()) << name;
        } else {
            EXPECT_TRUE(pressed.empty()) << name;
            EXPECT_TRUE(box->Shown()) << name;
        }
        // Rows that expect no answer leave their box open. Closing it and running a frame gives
        // the next row a box that is newly shown.
        box->Close();
        Frame();
    }
}

TEST_F(OwnViewTest, AKeyAnswersOnlyABoxThatWasOnTheScreenWhenItWentDown) {
    // Down in the frame the box first shows: it was pressed over something else.
    Show(MessageBoxType::Confirm, "First");
    input.QueueKey(engine::KeyCode::Return, true);
    Frame();
    // The release must not answer the box either, though the box is on the screen by then.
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
    // Puts the new box on the screen before the key goes down, so this time the press counts.
    Frame();
    // The press confirms the first box, and its callback shows the second while the key is still
    // held. The second must survive both the rest of that frame and the release in the next one.
    Key(engine::KeyCode::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"first"});
    ASSERT_TRUE(box->Shown());
    EXPECT_EQ(box->Current()->Title, "Second");
    Frame();
    EXPECT_EQ(box->View()->TitleText->GetText(), "Second");
    // A fresh press, made after the second box has been drawn, is accepted. The list then holds
    // one entry for each box, so neither was answered twice.
    Key(engine::KeyCode::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"first", "Second confirm"}));
}

}  // namespace
}  // namespace skyrend::app
