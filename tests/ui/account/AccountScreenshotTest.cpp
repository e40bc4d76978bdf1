// The account pop-ups of the composed game in a window: the home screen's settings button, the settings'
// account tab and its log-in button open the upsell; its register button opens the verification pop-up on
// its introduction. Each is written as PNG and probed: the amber action button stands where its node is,
// over the dimmed menus.

#include <gtest/gtest.h>

#include <vector>

#include "apps/screenshot/WindowSteps.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/ProjectContext.h"
#include "support/menus/MenusWindow.h"
#include "ui/account/AccountPopups.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/settings/SettingsViews.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using test::Shows;

// TEST_F takes its suite name from a class, so this empty one only names the suite. The window
// that the steps below click and capture comes with the base fixture.
class AccountScreenshotTest : public test::GameWindowTest {};

// Only the hue of this colour is compared, through HueOf, so a lighter or darker amber on the
// button can still count.
const engine::Color Amber{1.0f, 0.69f, 0.24f, 1.0f};

// Gives the open menu as a T, or null when there is no overlay layer, no menu system, no open
// menu, or a menu of another type. It can therefore be polled by ClickUntil before the pop-up
// exists.
template <class T>
T* Opened() {
    const auto layer = zarvo::ProjectContext::ProjectContainer().Get<ui::OverlayLayer>();
    return layer && layer->Menus != nullptr ? dynamic_cast<T*>(layer->Menus->OpenMenu()) : nullptr;
}

TEST_F(AccountScreenshotTest, TheAccountTabsLogInOpensTheUpsellAndItsRegisterTheVerification) {
    GameObject* settings = test::MenuNode("MenusRoot/SafeArea/Menus/HomeScreen/TopBar/SettingsButton");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *settings, [] { return Shows(ScreenId::Settings); }));
    auto* screen = dynamic_cast<ui::MenuSetingsView*>(test::Screen(ScreenId::Settings));
    // The panel is checked along with the screen because it is dereferenced on the next line.
    ASSERT_TRUE(screen != nullptr && screen->Panel() != nullptr);
    GameObject& panel = screen->Panel()->GetGameObject();
    GameObject* accountTab = ui::FindUiNode(panel, "TabBar/AccountTab");
    ASSERT_NE(accountTab, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *accountTab, [&] {
        return screen->Panel()->SelectedTab() == static_cast<int>(ui::SettingTabType::Account);
    }));
    // The condition never holds, so the stepping runs to its full 0.5 limit and the picture shows
    // the tab after it has had time to settle.
    StepUntil(
        window, [] { return false; }, 0.5);
    Save(Capture(window), "account-tab.png");
    GameObject* login = ui::FindUiNode(panel, "Tabs/Account/Login");
    // The node can exist while a parent hides it, so being found is not enough.
    ASSERT_TRUE(login != nullptr && login->ActiveInHierarchy()) << "a guest sees the log-in";
    ASSERT_TRUE(test::ClickUntil(window, *login, [] { return Opened<ui::QXIDUpsell>() != nullptr; }));
    StepUntil(
        window, [] { return false; }, 0.5);

    ui::QXIDUpsell* upsell = Opened<ui::QXIDUpsell>();
    ASSERT_NE(upsell, nullptr);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "account-upsell.png");
    const test::Box loginBox = test::BoxOf(upsell->LoginButton->GetGameObject());
    const test::Box registerBox = test::BoxOf(upsell->RegisterButton->GetGameObject());
    // An empty box would leave no pixels to measure, so the test stops here rather than judge a
    // share of nothing.
    ASSERT_GT(loginBox.Area(), 0);
    // The inset of 6 keeps the button's edge out of the sample. Together with the register
    // button's upper limit of 0.2, this shows that the amber belongs to the log-in and isn't
    // spread over the whole pop-up.
    EXPECT_GT(test::ShareInHue(shot, loginBox.Inset(6), test::HueOf(Amber)), 0.5f) << "the amber log-in";
    EXPECT_LT(test::ShareInHue(shot, registerBox.Inset(6), test::HueOf(Amber)), 0.2f);

    ASSERT_TRUE(test::ClickUntil(window, upsell->RegisterButton->GetGameObject(),
                                 [] { return Opened<ui::QXIDVerification>() != nullptr; }));
    StepUntil(
        window, [] { return false; }, 0.5);
    ui::QXIDVerification* verification = Opened<ui::QXIDVerification>();
    ASSERT_NE(verification, nullptr);
    // The state is read before the picture is probed, so a wrong page fails by name and not merely
    // by its colours.
    EXPECT_EQ(verification->State(), ui::QXIDVerification::VerificationState::RegisterIntro);
    const std::vector<std::uint8_t> intro = Capture(window);
    Save(intro, "account-register-intro.png");
    const test::Box start = test::BoxOf(verification->RegisterIntroButton->GetGameObject());
    ASSERT_GT(start.Area(), 0);
    EXPECT_GT(test::ShareInHue(intro, start.Inset(6), test::HueOf(Amber)), 0.5f);
    // The menus behind the pop-up are dimmed.
    EXPECT_LT(test::MeanBrightness(intro, test::Box{0, 0, 40, 40}), 0.35f);
}

}  // namespace
}  // namespace skyrend::app
