// The round gauge: its fill, its tint by whether the charge is full, and its animator while it drives one.

#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/overlay/ChargeIndicator.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/AnimatorTestSupport.h"

namespace skyrend::hud {
namespace {

// The two tints differ in their colour channels but share an alpha of 1, so comparisons can leave
// alpha out.
constexpr engine::Color Full{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color Recharge{0.5f, 0.5f, 0.5f, 1.0f};

// Builds a gauge with a fill, a background and an animator. The constructor body runs after the
// member initialisers below, so the engine and the object already exist and the null pointers are
// filled in here.
class ChargeIndicatorTest : public ::testing::Test {
protected:
    ChargeIndicatorTest() {
        // Kept inactive until the end, so the gauge becomes active only with its images, colours
        // and animator assigned.
        object.SetActive(false);
        engine::ui::EnsureRectTransform(object);
        background = &object.AddComponent<engine::ui::Image>();
        // An alpha unlike that of either tint, so a tint that overwrote it would be noticed.
        background->color = {0.0f, 0.0f, 0.0f, 0.25f};
        engine::GameObject& fillObject = engine::GameObject::Create("Fill");
        fillObject.GetTransform().SetParent(&object.GetTransform(), false);
        engine::ui::EnsureRectTransform(fillObject);
        fill = &fillObject.AddComponent<engine::ui::Image>();
        gauge = &object.AddComponent<ChargeIndicator>();
        gauge->FillImage = fill;
        gauge->BackgroundImage = background;
        gauge->FullColor = Full;
        gauge->RechargeColor = Recharge;
        animator = &object.AddComponent<engine::Animator>();
        animator->SetController(
            skyrend::test::ControllerWith({{"Fill", engine::AnimatorParameterType::Float},
                                           {"Enabled", engine::AnimatorParameterType::Bool},
                                           {"Pressed", engine::AnimatorParameterType::Bool}}));
        gauge->Animator = animator;
        object.SetActive(true);
    }
    // Sets alpha to 1 on both sides of a comparison, so only the colour channels count.
    static engine::Color Rgb(const engine::Color& c) { return {c.r, c.g, c.b, 1.0f}; }

    // Has to stay above object, whose initialiser already creates a game object; members are
    // initialised in the order they are declared.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("Gauge");
    engine::ui::Image* background = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::Animator* animator = nullptr;
    ChargeIndicator* gauge = nullptr;
};

// Full means a ratio of at least 1, with no rounding up: 0.9999 still has the recharge tint. The
// fill is held between 0 and 1, so 1.3 shows as 1 and -0.5 as 0.
TEST_F(ChargeIndicatorTest, TheFillIsClampedAndTheTintSaysWhetherTheChargeIsFull) {
    const struct {
        float ratio;
        float shown;
        engine::Color tint;
        bool full;
    } cases[] = {
        {0.0f, 0.0f, Recharge, false}, {0.999f, 0.999f, Recharge, false}, {0.9999f, 0.9999f, Recharge, false},
        {1.0f, 1.0f, Full, true},      {1.3f, 1.0f, Full, true},          {-0.5f, 0.0f, Recharge, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        gauge->SetFillAmount(c.ratio);
        EXPECT_EQ(fill->type, engine::ui::Image::Type::Filled);
        EXPECT_FLOAT_EQ(fill->GetFillAmount(), c.shown);
        EXPECT_EQ(Rgb(fill->color), Rgb(c.tint));
        EXPECT_EQ(Rgb(background->color), Rgb(c.tint));
        EXPECT_FLOAT_EQ(background->color.a, 0.25f) << "each image keeps its alpha";
        EXPECT_EQ(gauge->IsFull(), c.full);
    }
}

TEST_F(ChargeIndicatorTest, ADesignersOwnFillMethodStays) {
    fill->type = engine::ui::Image::Type::Filled;
    fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    // The image is already of the filled type, so setting the amount must not replace the
    // horizontal method chosen for it.
    gauge->SetFillAmount(0.5f);
    EXPECT_EQ(fill->fillMethod, engine::ui::Image::FillMethod::Horizontal);
}

// Driving its animator the gauge passes the ratio as it is and leaves the tint; disabled, it tints and its
// animator hears nothing.
TEST_F(ChargeIndicatorTest, TheAnimatorTakesTheRatioOnlyWhileTheGaugeIsActiveAndEnabled) {
    gauge->UseAnimator = true;
    // Above 1 on purpose: the animator receives 1.3 as given, while the image's fill is still
    // clamped to 1.
    gauge->SetFillAmount(1.3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Fill"), 1.3f);
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 1.0f);
    EXPECT_EQ(Rgb(fill->color), Rgb(engine::Color::White())) << "not tinted";
    gauge->SetEnabled(true);
    gauge->SetPressed(true);
    EXPECT_TRUE(animator->GetBool("Enabled"));
    EXPECT_TRUE(animator->GetBool("Pressed"));

    // Both flags are cleared while the gauge still drives its animator, so a true that slipped
    // through later would be seen.
    gauge->SetEnabled(false);
    gauge->SetPressed(false);
    // The qualified name is needed because the gauge has a SetEnabled of its own, which sets the
    // animator's flag and leaves the component on.
    gauge->engine::Behaviour::SetEnabled(false);  // the component switched off
    gauge->SetEnabled(true);
    gauge->SetPressed(true);
    gauge->SetFillAmount(0.25f);
    EXPECT_FALSE(animator->GetBool("Enabled"));
    EXPECT_FALSE(animator->GetBool("Pressed"));
    // Still the value from before the component was switched off; the 0.25 went only to the image,
    // where it is below full and gives the recharge tint.
    EXPECT_FLOAT_EQ(animator->GetFloat("Fill"), 1.3f);
    EXPECT_EQ(Rgb(fill->color), Rgb(Recharge)) << "falls back to the tint";
}

// The composed gauges tint their fill alone.
TEST_F(ChargeIndicatorTest, WithoutABackgroundOnlyTheFillIsTinted) {
    // Only the gauge's reference is dropped. The image itself still exists, so its colour can be
    // compared with the one it had, alpha included.
    gauge->BackgroundImage = nullptr;
    const engine::Color backing = background->color;
    gauge->SetFillAmount(1.0f);
    EXPECT_EQ(Rgb(fill->color), Rgb(Full));
    EXPECT_EQ(background->color, backing);
}

}  // namespace
}  // namespace skyrend::hud
