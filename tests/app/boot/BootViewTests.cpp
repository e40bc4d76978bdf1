// The boot view: its labels, the bar's range, the panel switch and the button events.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/boot/BootView.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace skyrend::app {
namespace {

class BootViewTest : public ::testing::Test {
protected:
    engine::Engine engine;
    BootView& view = BootView::Build();
};

TEST_F(BootViewTest, TheBarStaysWithinZeroAndOneAndADescriptionHidesTheInputIcons) {
    for (const auto& [given, shown] :
         {std::pair{-0.5f, 0.0f}, std::pair{0.4f, 0.4f}, std::pair{1.7f, 1.0f}}) {
        view.UpdateProgress(given);
        EXPECT_FLOAT_EQ(view.ProgressBar->value(), shown) << given;
    }
    view.UpdateProgress("Title", "", 0.2f);
    EXPECT_EQ(view.TitleText->GetText(), "Title");
    EXPECT_TRUE(view.InputIcons->ActiveSelf()) << "an empty description keeps the icons";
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
    view.GuestLoginButton->onClick.Invoke();
    view.KestroLoginButton->onClick.Invoke();
    view.KestroLoginButton->onClick.Invoke();
    EXPECT_EQ(guest, 1);
    EXPECT_EQ(account, 2);

    view.ToggleLoginPanel(false);
    EXPECT_FALSE(view.LoginPanel->ActiveSelf());
    EXPECT_TRUE(view.SliderPanel->ActiveSelf());
}

// A rect's extent on the screen, in pixels.
struct ScreenBox {
    float left, bottom, right, top;
    float Width() const { return right - left; }
};

ScreenBox BoxOf(const engine::GameObject& object) {
    const auto corners = object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

TEST(BootViewLayout, TheViewScalesWithTheScreenAndStaysOnIt) {
    struct Case {
        int width, height;
        float barShare;  // the bar's width over the screen's
    };
    const Case cases[] = {
        {640, 360, 0.5f},      // the screenshot window
        {1920, 1080, 0.5f},    // the reference itself
        {1024, 768, 0.5f},     // narrower than 16:9: follows the width
        {2560, 1080, 0.375f},  // wider: follows the height, so the bar keeps its reference size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::EngineConfig config;
        config.backend = std::make_unique<engine::HeadlessBackend>(
            engine::HeadlessBackend::Options{c.width, c.height, true});
        config.ui = std::make_unique<engine::ui::UiSystem>();
        engine::Engine engine(std::move(config));
        BootView& view = BootView::Build();
        view.UpdateProgress("Connecting", "", 0.1f);
        engine.Step(1.0f / 60.0f);

        const float w = static_cast<float>(c.width);
        const float h = static_cast<float>(c.height);
        const ScreenBox bar = BoxOf(view.ProgressBar->GetGameObject());
        EXPECT_NEAR(bar.Width() / w, c.barShare, 1e-3f);
        EXPECT_NEAR((bar.left + bar.right) / 2.0f, w / 2.0f, 0.5f);
        EXPECT_GT(bar.bottom, 0.0f);
        EXPECT_LT(bar.top, h / 2.0f) << "in the lower half";

        const ScreenBox fill = BoxOf(view.ProgressBar->fillRect->GetGameObject());
        EXPECT_NEAR(fill.left, bar.left, 0.5f);
        EXPECT_NEAR(fill.Width(), bar.Width() * 0.1f, 0.5f);
        EXPECT_NEAR(fill.bottom, bar.bottom, 0.5f) << "the fill covers the bar's height, no more";
        EXPECT_NEAR(fill.top, bar.top, 0.5f);

        for (const engine::GameObject* label :
             {&view.TitleText->GetGameObject(), &view.DescriptionText->GetGameObject()}) {
            const ScreenBox box = BoxOf(*label);
            EXPECT_GE(box.left, 0.0f) << label->GetName();
            EXPECT_LE(box.right, w) << label->GetName();
            EXPECT_GT(box.bottom, bar.top) << label->GetName() << " above the bar";
            EXPECT_LT(box.top, h) << label->GetName();
        }
    }
}

}  // namespace
}  // namespace skyrend::app
