// The boot view: its labels, the bar's range, the panel switch and the button events (its layout is the UI
// suite's).

#include <gtest/gtest.h>

#include <string>

#include "BareBootView.h"
#include "app/boot/BootView.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace skyrend::app {
namespace {

class BootViewTest : public ::testing::Test {
protected:
    // Stands before the view so that the engine exists when the view is made. The view is held by
    // reference, so the fixture does not own it.
    engine::Engine engine;
    BootView& view = test::MakeBareBootView();
};

TEST_F(BootViewTest, TheBarStaysWithinZeroAndOneAndADescriptionHidesTheInputIcons) {
    // One value below the range, one inside and one above: -0.5 is raised to 0, 0.4 passes
    // unchanged and 1.7 is cut to 1.
    for (const auto& [given, shown] :
         {std::pair{-0.5f, 0.0f}, std::pair{0.4f, 0.4f}, std::pair{1.7f, 1.0f}}) {
        view.UpdateProgress(given);
        EXPECT_FLOAT_EQ(view.ProgressBar->value(), shown) << given;
    }
    view.UpdateProgress("Title", "", 0.2f);
    EXPECT_EQ(view.TitleText->GetText(), "Title");
    EXPECT_TRUE(view.InputIcons->ActiveSelf()) << "an empty description keeps the icons";
    // The icons go away with the first text that is not empty, even though the title and the bar
    // were set earlier.
    view.UpdateDescription("3 of 9 MB");
    EXPECT_EQ(view.DescriptionText->GetText(), "3 of 9 MB");
    EXPECT_FALSE(view.InputIcons->ActiveSelf());
}

TEST_F(BootViewTest, TheLoginPanelTakesTheBarsPlaceAndItsButtonsRaiseTheirEvents) {
    EXPECT_FALSE(view.IsLoginPanelShowing());
    EXPECT_FALSE(view.LoginPanel->ActiveSelf());
    view.ToggleLoginPanel(true);
    EXPECT_TRUE(view.IsLoginPanelShowing());
    EXPECT_TRUE(view.LoginPanel->ActiveSelf());
    EXPECT_FALSE(view.SliderPanel->ActiveSelf());

    int guest = 0;
    int account = 0;
    view.GuestLoginButton->onClick.Invoke();  // nobody listens yet
    view.GuestLoginPressed.Add([&] { ++guest; });
    view.KestroLoginPressed.Add([&] { ++account; });
    // The guest count ends at 1 although the button was pressed twice, which shows that the press
    // made without a listener is lost and not delivered later.
    view.GuestLoginButton->onClick.Invoke();
    view.KestroLoginButton->onClick.Invoke();
    view.KestroLoginButton->onClick.Invoke();
    EXPECT_EQ(guest, 1);
    EXPECT_EQ(account, 2);

    // Switching back must restore the bar as well as hide the panel, or the boot screen would show
    // neither.
    view.ToggleLoginPanel(false);
    EXPECT_FALSE(view.LoginPanel->ActiveSelf());
    EXPECT_TRUE(view.SliderPanel->ActiveSelf());
}

}  // namespace
}  // namespace skyrend::app
