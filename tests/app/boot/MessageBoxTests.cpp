// The message box and its view: one box at a time, the labels and buttons of its type, and a button
// that closes before its callback runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/boot/MessageBox.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/InMemoryLocalization.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {
namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() {
        localization->SetTerm("general.confirm", "Confirm");
        localization->SetTerm("general.cancel", "Cancel");
    }
    void Frame() { engine.Step(0.016f); }

    engine::Engine engine;
    std::shared_ptr<zarvo::InMemoryLocalization> localization =
        std::make_shared<zarvo::InMemoryLocalization>();
    std::shared_ptr<vireo::ApplicationReloadSignal> reload =
        std::make_shared<vireo::ApplicationReloadSignal>();
    std::shared_ptr<MessageBox> box = std::make_shared<MessageBox>(localization, reload);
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
        box->Show("Title", "Text", c.type, std::nullopt, std::nullopt, nullptr, nullptr, false);
        Frame();
        EXPECT_TRUE(view.Panel->ActiveSelf());
        EXPECT_EQ(view.TitleText->GetText(), "Title");
        EXPECT_EQ(view.DescriptionText->GetText(), "Text");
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
            box->Show("Second", "", MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr,
                      false);
        },
        [this] { pressed.push_back("cancel"); }, false);
    Frame();
    EXPECT_EQ(view.ConfirmLabel->GetText(), "Yes");
    view.ConfirmButton->onClick.Invoke();
    EXPECT_EQ(pressed, (std::vector<std::string>{"confirm"}));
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
    reload->Fire();
    EXPECT_FALSE(box->Current());
    EXPECT_TRUE(pressed.empty());
}

}  // namespace
}  // namespace skyrend::app
