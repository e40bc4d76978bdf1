/*
 * Tests key bindings at two levels. The first tests queue raw events into an input system, begin a
 * frame and ask a single key for its state, since queued events count from the next frame on. The
 * others work on the whole set of desktop buttons: lookup by name or icon action, the fixed keys,
 * and the trip through the saved form. Refused names are checked twice, by the unchanged binding
 * and by the logged error.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "input/KeyBindings.h"
#include "support/EngineTestSupport.h"

namespace skyrend::input {
namespace {

using engine::KeyCode;

int Code(KeyCode key) {
    return static_cast<int>(key);
}

TEST(KeyTest, ScrollBindingsFollowTheWheelAndCountAsUnbound) {
    engine::InputSystem input;
    const Key wheelUp(true, true);
    const Key wheelDown(true, false);
    EXPECT_TRUE(wheelUp.NoKeyBound());
    EXPECT_FALSE(Key(Code(KeyCode::Tab)).NoKeyBound());

    // The clock advances inside each BeginFrame argument, so every frame gets a later time than
    // the one before.
    double now = 0.0;
    input.BeginFrame(now += 0.016);  // the wheel rests
    EXPECT_FALSE(wheelUp.GetKey(input));
    // For the wheel, up is a state and not an edge: it is already true in the first frame,
    // although nothing was scrolled before.
    EXPECT_TRUE(wheelUp.GetKeyUp(input));
    EXPECT_TRUE(wheelDown.GetKeyUp(input));

    input.QueueMouseWheel({0.0f, 1.0f});
    input.BeginFrame(now += 0.016);
    EXPECT_TRUE(wheelUp.GetKey(input));
    EXPECT_TRUE(wheelUp.GetKeyDown(input));
    EXPECT_FALSE(wheelUp.GetKeyUp(input));
    // A notch counts as pressed in its frame but not as held, unlike a key that stays down.
    EXPECT_FALSE(wheelUp.GetKeyHeld(input));
    EXPECT_FALSE(wheelDown.GetKey(input));
    // The opposite direction reports neither pressed nor up while the wheel turns; its up needs
    // the wheel to rest.
    EXPECT_FALSE(wheelDown.GetKeyUp(input));
}

TEST(KeyTest, KeysReportDownHeldAndUpFrameByFrame) {
    engine::InputSystem input;
    const Key fire(Code(KeyCode::F));
    double now = 0.0;
    input.QueueKey(KeyCode::F, true);
    input.BeginFrame(now += 0.016);
    EXPECT_TRUE(fire.GetKeyDown(input));
    EXPECT_TRUE(fire.GetKey(input));
    // No event is queued for this frame. The key stays down from the last one, so down turns into
    // held.
    input.BeginFrame(now += 0.016);
    EXPECT_FALSE(fire.GetKeyDown(input));
    EXPECT_TRUE(fire.GetKeyHeld(input));
    input.QueueKey(KeyCode::F, false);
    input.BeginFrame(now += 0.016);
    EXPECT_TRUE(fire.GetKeyUp(input));
    EXPECT_FALSE(fire.GetKey(input));
}

TEST(KeyTest, EqualityComparesButtonAndScrollFlags) {
    const Key tab(Code(KeyCode::Tab));
    EXPECT_EQ(tab, Key(Code(KeyCode::Tab)));
    EXPECT_NE(tab, Key(true, true));
    EXPECT_NE(Key(true, true), Key(true, false));
    EXPECT_EQ(DesktopButtons::Scoreboard(), tab);
}

TEST(DesktopButtonsTest, NamesAreExactAndFixedKeysCannotBeSet) {
    // The capture has to exist before the calls whose errors it is asked about.
    engine::test::LogCapture log;
    DesktopButtons buttons;
    buttons.SetKey(ActionNames::MoveDown, Key(Code(KeyCode::S)));
    ASSERT_NE(buttons.GetKey("MOVE DOWN"), nullptr);
    EXPECT_EQ(*buttons.GetKey("MOVE DOWN"), Key(Code(KeyCode::S)));
    EXPECT_EQ(buttons.MoveDown, Key(Code(KeyCode::S)));

    ASSERT_NE(buttons.GetKey("MENU"), nullptr);
    EXPECT_EQ(*buttons.GetKey("MENU"), Key(Code(KeyCode::Escape)));
    buttons.SetKey("MENU", Key(Code(KeyCode::Q)));
    // The fixed key can be read by name like the others, but a set leaves it at Escape and logs an
    // error.
    EXPECT_EQ(*buttons.GetKey("MENU"), Key(Code(KeyCode::Escape)));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unable to assign action! MENU"));

    EXPECT_EQ(buttons.GetKey("move down"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unable to get action! move down"));
    buttons.SetKey("move down", Key(Code(KeyCode::X)));
    // Names match case and all, so the refused write of X leaves the S bound above.
    EXPECT_EQ(buttons.MoveDown, Key(Code(KeyCode::S)));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unable to assign action! move down"));
}

TEST(DesktopButtonsTest, IconActionsMapToBindings) {
    engine::test::LogCapture log;
    DesktopButtons buttons;
    buttons.Fire = Key(Code(KeyCode::Mouse0));
    buttons.Dodge = Key(Code(KeyCode::Space));
    // Comparing addresses shows that the lookup returns the member itself and not an equal key
    // from elsewhere.
    EXPECT_EQ(buttons.GetKey(BindingIconAction::GameplayFire), &buttons.Fire);
    EXPECT_EQ(buttons.GetKey(BindingIconAction::GameplayBoost), &buttons.Dodge);
    EXPECT_EQ(buttons.GetKey(BindingIconAction::GameplayScoreboard), &DesktopButtons::Scoreboard());
    // An icon action without a single key behind it gives null, so callers have to check before
    // they dereference.
    EXPECT_EQ(buttons.GetKey(BindingIconAction::GameplayEmoji), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unsupported action: GameplayEmoji"));
}

TEST(DesktopButtonsTest, SavedBindingsOverlayTheDefaultsAndRoundTrip) {
    engine::test::LogCapture log;
    DesktopButtons rebound = DesktopButtons::Defaults();
    rebound.MoveRight = Key(Code(KeyCode::L));
    rebound.Dodge = Key(true, true);  // the wheel up
    const std::vector<data::SavedKeyBinding> saved = rebound.ToSaved();
    ASSERT_EQ(saved.size(), 14u) << "every rebindable action, the fixed keys not";
    DesktopButtons back = DesktopButtons::FromSaved(saved);
    EXPECT_EQ(back.MoveRight, Key(Code(KeyCode::L)));
    EXPECT_EQ(back.Dodge, Key(true, true));
    // Vectors compare element by element, so this covers the order of the actions as well as their
    // keys.
    EXPECT_EQ(back.ToSaved(), saved);

    // A file with only some actions, a fixed key and a name of another case: the rest keep their defaults.
    const std::vector<data::SavedKeyBinding> partial = {
        {"FIRE", Code(KeyCode::F), false, false},
        {"MENU", Code(KeyCode::Q), false, false},
        {"move up", Code(KeyCode::X), false, false},
    };
    // Serves as the reference for what the partial list leaves alone. Of its three entries only
    // FIRE takes effect; the other two are logged and dropped without stopping the load.
    const DesktopButtons defaults = DesktopButtons::Defaults();
    back = DesktopButtons::FromSaved(partial);
    EXPECT_EQ(back.Fire, Key(Code(KeyCode::F)));
    EXPECT_EQ(back.MoveUp, defaults.MoveUp);
    EXPECT_EQ(back.MoveLeft, defaults.MoveLeft);
    EXPECT_EQ(*back.GetKey("MENU"), Key(Code(KeyCode::Escape)));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unable to assign action! MENU"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unable to assign action! move up"));
}

}  // namespace
}  // namespace skyrend::input
