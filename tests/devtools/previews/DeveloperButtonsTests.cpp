// The home action bar's developer buttons in the composed menus, headless: in a development build whose
// build settings offer the local game they show and open the local game screen and the runner mini game;
// without that setting they stay hidden and a press does nothing.

#include <gtest/gtest.h>

#include "data/settings/BuildSettings.h"
#include "data/settings/FeatureSettings.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/util/DevelopmentBuild.h"
#include "support/ComposedMenus.h"
#include "ui/home/HomeAction.h"
#include "ui/home/JetRunner.h"
#include "ui/home/LobbyComponents.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace skyrend::devtools {
namespace {

// In both tests the setting is written before the menus scene is loaded, so the bar finds it when
// it comes up.
class DeveloperButtonsTest : public test::ComposedMenusTest {
protected:
    // Returns null after a recorded failure, so the tests check the pointer again before using it.
    ui::HomeActionButtonView* Bar() const {
        auto* bar = engine::FindObjectOfType<ui::HomeActionButtonView>();
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    void SetLocalGameOffered(bool offered) {
        // The settings object is the one in the project's container, so the change reaches whoever
        // takes it from there. A failed ASSERT leaves only this helper.
        const auto build = _project.Get<data::BuildSettings>();
        ASSERT_TRUE(build && build->FeatureSettings);
        build->FeatureSettings->Loopback = offered;
    }
};

TEST_F(DeveloperButtonsTest, InADevelopmentBuildTheyShowAndOpenTheLocalGameAndTheRunner) {
    ASSERT_TRUE(zarvo::IsDevelopmentBuild) << "the ci preset is a development build";
    SetLocalGameOffered(true);
    LoadMenusScene();
    ui::HomeActionButtonView* bar = Bar();
    ASSERT_TRUE(bar && bar->_loopbackButton && bar->_jetRunnerbutton);
    for (engine::ui::Button* button : {bar->_loopbackButton, bar->_jetRunnerbutton}) {
        EXPECT_TRUE(button->GetGameObject().ActiveSelf());
        EXPECT_TRUE(button->interactable());
    }

    // The handler is invoked directly, and the pop-up must be open when it returns, with no frame
    // in between.
    bar->_jetRunnerbutton->onClick.Invoke();
    const auto popups = ui::Popups(_project);
    ASSERT_TRUE(popups);
    EXPECT_NE(dynamic_cast<ui::JetRunnerPopup*>(popups->OpenMenu()), nullptr) << "the runner's pop-up";
    // Closed first, so that the next button is tried without a pop-up open.
    popups->Close();

    bar->_loopbackButton->onClick.Invoke();
    // The change of screen is given two frames to take effect.
    Frame();
    Frame();
    EXPECT_EQ(Controller()->CurrentScreen(), ui::ScreenId::Loopback);
}

TEST_F(DeveloperButtonsTest, WithoutTheLocalGameSettingTheyStayHiddenAndDoNothing) {
    SetLocalGameOffered(false);
    LoadMenusScene();
    ui::HomeActionButtonView* bar = Bar();
    ASSERT_TRUE(bar && bar->_loopbackButton && bar->_jetRunnerbutton);
    EXPECT_FALSE(bar->_loopbackButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(bar->_jetRunnerbutton->GetGameObject().ActiveSelf());
    // Invoking the event bypasses the hidden state, so this tests that the handlers themselves
    // refuse, not just that the buttons cannot be reached.
    bar->_jetRunnerbutton->onClick.Invoke();
    bar->_loopbackButton->onClick.Invoke();
    Frame();
    EXPECT_EQ(ui::Popups(_project)->OpenMenu(), nullptr);
    EXPECT_EQ(Controller()->CurrentScreen(), ui::ScreenId::Home);
}

}  // namespace
}  // namespace skyrend::devtools
