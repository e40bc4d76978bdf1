// The small menu widgets: the displayable's visibility event, the mod counter, the league colours and the
// rotator's clockwise turn.

#include <gtest/gtest.h>

#include "ShowcaseTestSupport.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "ui/showcase/SmallMenuWidgets.h"

namespace skyrend::ui::test {
namespace {

TEST(SmallMenuWidgets, TheDisplayableAnnouncesOnlyRealChangesAndTheCounterReadsMinOverMax) {
    auto engine = MakeHeadlessEngine();
    auto& panel = engine::GameObject::Create("Panel").AddComponent<BaseDisplayable>();
    int changes = 0;
    panel.VisibilityChanged.Add([&changes] { ++changes; });
    panel.Display(false);
    EXPECT_EQ(changes, 0) << "a new displayable starts hidden";
    panel.Display(true);
    // Repeating the current state must not fire the event, so the count stays at 1 after two
    // calls.
    panel.Display(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(panel.Visible());

    engine::GameObject& header = engine::GameObject::Create("Header");
    auto& counter = header.AddComponent<ModHeaderCounter>();
    counter.ModCounter = &header.AddComponent<engine::ui::Text>();
    counter.Icon = &engine::GameObject::Create("Icon").AddComponent<engine::ui::Image>();
    counter.SetCounter(3, 12);
    EXPECT_EQ(counter.ModCounter->GetText(), "3 / 12");
    // A null icon disables the image component.
    counter.SetIcon(nullptr);
    EXPECT_FALSE(counter.Icon->IsEnabled());
}

TEST(SmallMenuWidgets, LeagueColoursMatchTierNamesExactlyAndTheRotatorTurnsClockwise) {
    const zarvo::CustomColors colors = zarvo::CustomColors::Load();
    // The expected colour is read from the loaded colours, so changing the shade of this tier does
    // not break the test.
    const zarvo::Color gold = colors.LeagueTierIV();
    EXPECT_EQ(ColorUtils::GetLeagueColorByTier(&colors, "Gold"),
              (engine::Color{gold.r, gold.g, gold.b, gold.a}));
    // The match is case-sensitive, and a name that matches no tier falls back to white.
    for (const char* other : {"gold", "", "Mithril"})
        EXPECT_EQ(ColorUtils::GetLeagueColorByTier(&colors, other), engine::Color::White()) << other;

    auto engine = MakeHeadlessEngine();
    engine::GameObject& wheel = engine::GameObject::Create("Wheel");
    auto& rotator = wheel.AddComponent<Rotator>();
    rotator.DegreesPerSecond = 90.0f;
    // Ten steps of 0.1 s at 90 degrees per second make 90 degrees; the tolerance leaves room for
    // rounding in the summed steps.
    for (int i = 0; i < 10; ++i) engine->Step(0.1f);
    EXPECT_NEAR(rotator.CurrentAngle(), 90.0f, 1.0f);
    // The angle alone does not show the direction. With y pointing up, a clockwise quarter turn
    // takes (1, 0) to (0, -1), while the opposite turn would give y = +1.
    const engine::Vector3 right = wheel.GetTransform().GetRotation() * engine::Vector3{1.0f, 0.0f, 0.0f};
    EXPECT_NEAR(right.y, -1.0f, 0.05f) << "a quarter turn clockwise points right to down";
}

}  // namespace
}  // namespace skyrend::ui::test
