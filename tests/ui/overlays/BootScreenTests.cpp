// The boot screen from its shipped layout: every part the boot drives is there, the bar is the plain dark
// track with its amber fill (no skin sprite, no disabled tint), the login panel waits hidden and its buttons
// raise the view's events, and the view scales with the screen and stays on it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/boot/BootView.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "ui/overlays/BootScreen.h"
#include "ui/overlays/OverlayTestSupport.h"

namespace skyrend::ui {
namespace {

using app::BootView;

bool SameColour(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f &&
           std::abs(a.a - b.a) < 0.01f;
}

TEST(BootScreen, TheLayoutGivesTheViewEveryPartWithThePlainBarAndTheLoginPanelHidden) {
    engine::Engine engine;
    BootView* made = BuildBootView(*test::ShippedLayouts());
    ASSERT_NE(made, nullptr);
    BootView& view = *made;
    EXPECT_EQ(view.GetGameObject().GetName(), "BootView");
    EXPECT_NE(view.GetGameObject().GetComponent<engine::ui::Canvas>(), nullptr) << "on a canvas of its own";
    for (const void* part :
         {static_cast<const void*>(view.TitleText), static_cast<const void*>(view.DescriptionText),
          static_cast<const void*>(view.ProgressBar), static_cast<const void*>(view.SliderPanel),
          static_cast<const void*>(view.InputIcons), static_cast<const void*>(view.LoginPanel),
          static_cast<const void*>(view.GuestLoginButton), static_cast<const void*>(view.KestroLoginButton),
          static_cast<const void*>(view.GuestLoginSpinnerTarget.Anchor)})
        EXPECT_NE(part, nullptr);
    ASSERT_NE(view.ProgressBar, nullptr);
    ASSERT_NE(view.ProgressBar->fillRect, nullptr);
    EXPECT_FALSE(view.ProgressBar->IsInteractable());
    EXPECT_EQ(view.ProgressBar->value(), 0.0f) << "woken empty";

    // The track and the fill draw their own colours alone: no sprite of the skin, and the bar's disabled
    // state leaves its track untinted.
    const auto* track = view.ProgressBar->GetGameObject().GetComponent<engine::ui::Image>();
    const auto* fill = view.ProgressBar->fillRect->GetGameObject().GetComponent<engine::ui::Image>();
    ASSERT_TRUE(track && fill);
    EXPECT_EQ(track->sprite, nullptr);
    EXPECT_EQ(fill->sprite, nullptr);
    EXPECT_TRUE(SameColour(track->color, {0.149f, 0.149f, 0.2f, 1.0f}));
    EXPECT_TRUE(SameColour(fill->color, {0.949f, 0.6f, 0.102f, 1.0f}));
    EXPECT_TRUE(SameColour(view.ProgressBar->colors.disabledColor, {1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(SameColour(view.TitleText->color, {1.0f, 1.0f, 1.0f, 1.0f})) << "white labels";

    EXPECT_FALSE(view.LoginPanel->ActiveSelf());
    EXPECT_TRUE(view.SliderPanel->ActiveSelf());
    int guest = 0;
    int account = 0;
    view.GuestLoginPressed.Add([&] { ++guest; });
    view.KestroLoginPressed.Add([&] { ++account; });
    view.ToggleLoginPanel(true);
    view.GuestLoginButton->onClick.Invoke();
    view.KestroLoginButton->onClick.Invoke();
    EXPECT_EQ(guest, 1);
    EXPECT_EQ(account, 1);
    EXPECT_EQ(view.GuestLoginSpinnerTarget.Anchor, &view.GuestLoginButton->GetGameObject());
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

TEST(BootScreen, TheViewScalesWithTheScreenAndStaysOnIt) {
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
    const std::shared_ptr<UiLayouts> layouts = test::ShippedLayouts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::EngineConfig config;
        config.backend = std::make_unique<engine::HeadlessBackend>(
            engine::HeadlessBackend::Options{c.width, c.height, true});
        config.ui = std::make_unique<engine::ui::UiSystem>();
        engine::Engine engine(std::move(config));
        BootView* made = BuildBootView(*layouts);
        ASSERT_NE(made, nullptr);
        BootView& view = *made;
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
}  // namespace skyrend::ui
