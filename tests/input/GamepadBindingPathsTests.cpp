/*
 * Checks two lookups used to show controls: from an icon action to a gamepad path, and from an
 * action name to a text term. Both answer an unknown input with an empty string and a log line, so
 * each test first proves that known inputs log nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "input/GamepadBindingPaths.h"
#include "support/RecordingLog.h"

namespace skyrend::input {
namespace {

TEST(GamepadBindingPathsTest, EachIconActionNamesItsFixedPathOrItsActionsEffectiveOne) {
    engine::InputSystem input;
    const auto map = engine::CreateGameplayActionMap(input);
    // The GameplayBoost row expects this path, so the lookup has to read the live binding,
    // overrides included.
    map->FindAction("Dodge")->ApplyBindingOverride(0, "<Gamepad>/buttonWest");
    using A = BindingIconAction;
    struct Case {
        A action;
        const char* path;
    };
    const std::vector<Case> cases = {
        {A::MenuAccept, "<Gamepad>/buttonSouth"},
        {A::GameplaySelect, "<Gamepad>/buttonSouth"},
        {A::MenuBack, "<Gamepad>/buttonEast"},
        {A::MenuTabLeft, "<Gamepad>/leftShoulder"},
        {A::MenuTabRight, "<Gamepad>/rightShoulder"},
        {A::MenuHome, "<Gamepad>/buttonNorth"},
        {A::GameplayUltimate, "<Gamepad>/buttonNorth"},
        {A::GameplayFire, "<Gamepad>/rightTrigger"},
        {A::GameplayBoost, "<Gamepad>/buttonWest"},
        {A::GameplayMenu, "<Gamepad>/Start"},
        {A::GameplayScoreboard, "<Gamepad>/Select"},
        {A::GameplayFireSecondary, "<Gamepad>/leftTrigger"},
        {A::GameplayStartMatch, "<Gamepad>/leftTrigger"},
        {A::GameplayEmoji, "<Gamepad>/dpad/up"},
        {A::GameplayJetpackAlt, "<Gamepad>/leftShoulder"},
    };
    skyrend::test::RecordingLog log;
    for (const Case& c : cases)
        EXPECT_EQ(ToGamepadBindingPath(c.action, map.get(), &log), c.path) << BindingIconActionName(c.action);
    EXPECT_EQ(log.Lines().size(), 0u);
    // The cast makes a value with no case of its own, to reach the fallback.
    EXPECT_EQ(ToGamepadBindingPath(static_cast<A>(55), map.get(), &log), "");
    EXPECT_TRUE(log.Contains("Unsupported action: ")) << ::testing::PrintToString(log.Lines());
}

TEST(GamepadBindingPathsTest, ActionNamesHaveTheirTermsAndTheJetpackAFixedText) {
    skyrend::test::RecordingLog log;
    EXPECT_EQ(ToActionLocalization("Emoji", &log), "settings.emotemenu");
    EXPECT_EQ(ToActionLocalization("Dodge", &log), "settings.useboost");
    // This one is display text, not a key under "settings." like the two above.
    EXPECT_EQ(ToActionLocalization("JetpackAlt", &log), "Jetpack");
    EXPECT_EQ(log.Lines().size(), 0u);
    // The log line carries the unknown name, which tells a maintainer which term to add.
    EXPECT_EQ(ToActionLocalization("Jump", &log), "");
    EXPECT_TRUE(log.Contains("No loc found for: Jump"));
}

}  // namespace
}  // namespace skyrend::input
