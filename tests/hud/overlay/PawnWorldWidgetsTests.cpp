// The stuck arrow's blink and the submerged mutator's water line.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "hud/overlay/PawnWorldWidgets.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

TEST(StuckIndicatorTest, ShownTheArrowBlinksOffThenOnEachFadeDurationAndHiddenItStops) {
    auto engine = test::MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("stuck");
    auto& arrow = engine::GameObject::Create("arrow").AddComponent<engine::SpriteRenderer>();
    auto& indicator = object.AddComponent<StuckIndicator>();
    indicator._arrow = &arrow;
    indicator._fadeDuration = 0.25f;  // binary fractions: no rounding in the running time
    indicator.FrameTime = [] { return 0.0625f; };

    indicator.Show(true);
    EXPECT_TRUE(arrow.IsEnabled());
    std::vector<float> alphas;
    for (int frame = 0; frame < 18; ++frame) {
        indicator.Tick();
        alphas.push_back(arrow.color.a);
    }
    // Four frames to a fade duration; a frame at exactly one duration's end is still off.
    const std::vector<float> expected{0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    EXPECT_EQ(alphas, expected);

    indicator.Show(false);
    EXPECT_FALSE(arrow.IsEnabled());
    indicator.Tick();
    EXPECT_EQ(arrow.color.a, 0.0f);
    // Shown again, the blink starts over, off.
    indicator.Show(true);
    indicator.Tick();
    EXPECT_EQ(arrow.color.a, 0.0f);
}

TEST(SubmergedHeightIndicatorTest, TheLineFollowsTheWaterOnlyInASubmergedMatch) {
    auto engine = test::MakeHeadlessEngine();
    struct Case {
        const char* name;
        SubmergedHeightIndicator::Match Match;
        bool Active;
    };
    const std::vector<Case> cases{
        {"submerged", {true, true, 3.5f}, true},
        {"another mutator", {true, false, 3.5f}, false},
        {"no session", {false, true, 3.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& object = engine::GameObject::Create("water");
        auto& line = object.AddComponent<SubmergedHeightIndicator>();
        SubmergedHeightIndicator::Match match = c.Match;
        line.MatchInfo = [&match] { return match; };
        line.Initialize();
        EXPECT_EQ(object.ActiveSelf(), c.Active);
        line.Tick();
        EXPECT_EQ(object.GetTransform().GetPosition().y, c.Active ? 3.5f : 0.0f);
        // No running mode: the line stays where it was.
        match.Height.reset();
        line.Tick();
        EXPECT_EQ(object.GetTransform().GetPosition().y, c.Active ? 3.5f : 0.0f);
        match.Height = 7.0f;
        line.Tick();
        EXPECT_EQ(object.GetTransform().GetPosition().y, c.Active ? 7.0f : 0.0f);
    }
}

}  // namespace
}  // namespace skyrend::hud
