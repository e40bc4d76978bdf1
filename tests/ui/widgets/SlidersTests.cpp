// The value slider's label and its notifications, and the self-filling slider's animation.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/HeadlessUiEngine.h"
#include "ui/widgets/Sliders.h"

namespace skyrend::ui {
namespace {

// Tests two components that drive an engine slider: one writes its value to a label and passes
// changes on, the other fills it over time. The rig supplies the slider on an object that a test
// switches off and on, since waking and enabling are part of what is tested. Time passes only
// through explicit engine steps, so the animation's progress is the sum of the step lengths.
struct Rig {
    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    engine::GameObject& object = engine::GameObject::Create("Volume");
    engine::ui::Slider& slider = object.AddComponent<engine::ui::Slider>();
};

TEST(DescriptiveSlider, TheLabelShowsTheWholeValueDimmedAtZeroAndEachRealChangeIsHeardTwice) {
    Rig r;
    // Kept inactive until the slider and the label are assigned, so the component wakes with both
    // in place.
    r.object.SetActive(false);
    engine::ui::Text& label = engine::GameObject::Create("Value").AddComponent<engine::ui::Text>();
    auto& volume = r.object.AddComponent<DescriptiveSlider>();
    volume.Slider = &r.slider;
    volume.ValueText = &label;
    r.object.SetActive(true);
    // The minimum of -1 lets the -0.5 case below through as a negative value.
    volume.SetMinMax(-1, 100.0f);
    const struct {
        float value;
        const char* text;
        float alpha;
    } cases[] = {
        {0.0f, "0", 0.5f}, {0.99f, "0", 1.0f}, {1.7f, "1", 1.0f}, {-0.5f, "0", 0.5f}, {42.0f, "42", 1.0f}};
    for (const auto& c : cases) {
        volume.SetValue(c.value);
        EXPECT_EQ(label.GetText(), c.text) << c.value;
        EXPECT_FLOAT_EQ(label.color.a, c.alpha) << c.value;
    }
    // Counting starts with the slider already at 42, so setting 42 again adds one call and the
    // move to 7 adds two, three in all.
    int heard = 0;
    volume.ValueChanged.Add([&heard](float) { ++heard; });
    volume.SetValue(42.0f);
    EXPECT_EQ(heard, 1) << "the same value: once";
    volume.SetValue(7.0f);
    EXPECT_EQ(heard, 3) << "a real change: the slider's own event and the set";
}

TEST(TweeningSlider, FillsOverItsTimeRestartsWhenEnabledAgainAndWaitsWhileInactive) {
    Rig r;
    auto& bar = r.object.AddComponent<TweeningSlider>();
    bar.Slider = &r.slider;
    // The target is 0.8 and the time one second. Five steps of 0.1 reach half of that time, and
    // the wide bounds below leave room for the shape of the curve.
    bar.Populate(0.8f, 1.0f, /*tweenUpOnEnable=*/true);
    for (int i = 0; i < 5; ++i) r.engine->Step(0.1f);
    const float halfway = r.slider.value();
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.6f);
    r.object.SetActive(false);
    EXPECT_FALSE(bar.Tweening());
    EXPECT_FLOAT_EQ(r.slider.value(), halfway) << "stopped where it was";
    r.object.SetActive(true);
    r.engine->Step(0.1f);
    EXPECT_LT(r.slider.value(), halfway) << "restarted from 0";
    // With the step above this makes 1.6 seconds since the restart, well past the one second, so
    // the bar rests exactly on its target.
    for (int i = 0; i < 15; ++i) r.engine->Step(0.1f);
    EXPECT_FLOAT_EQ(r.slider.value(), 0.8f);
    EXPECT_FALSE(bar.Tweening());

    r.object.SetActive(false);
    bar.TweenSlider(false);
    EXPECT_FALSE(bar.Tweening()) << "an inactive slider does nothing";
}

}  // namespace
}  // namespace skyrend::ui
