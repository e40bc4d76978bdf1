// The gamepad's emoji ring: which entry a stick direction picks, the half-travel threshold, and the
// sector just below a whole turn.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "hud/ingamemenu/EmojiRadialMenu.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

// Builds a ring of eight entries under a headless engine and checks which entry a right-stick
// position highlights. A test stores a stick value in the fixture, the ring reads it back through
// its RightStick callback, and LateTick is called by hand so the choice is made at once. Results
// are read twice, from the entries' highlight objects and from the ring's own getters, so the
// picture and the reported emoji cannot drift apart unnoticed.
class EmojiRadialMenuTest : public ::testing::Test {
protected:
    static constexpr int Entries = 8;

    void SetUp() override {
        engine::GameObject& object = engine::GameObject::Create("ring");
        ring = &object.AddComponent<EmojiRadialMenu>();
        ring->_radialContainer = &engine::GameObject::Create("selector");
        for (int i = 0; i < Entries; ++i) {
            auto& entry = engine::GameObject::Create("entry").AddComponent<EmojiRadialEntry>();
            // Emoji numbers run from 10 to 17, so an index returned by mistake, or the 0 of an
            // empty ring, cannot pass for a real number.
            entry._emojiNumber = 10 + i;
            entry._selectedGO = &engine::GameObject::Create("highlight");
            ring->_emojiSelections.push_back(&entry);
        }
        // The lambda reads the member at each call, so a test only has to change stick before the
        // next tick.
        ring->RightStick = [this] { return std::optional<engine::Vector2>(stick); };
        ring->SetVisible(true);
    }

    // The index of the one highlighted entry, -1 for none; fails on more than one.
    int Highlighted() const {
        int found = -1;
        for (int i = 0; i < Entries; ++i) {
            if (!ring->_emojiSelections[static_cast<std::size_t>(i)]->_selectedGO->ActiveSelf()) continue;
            EXPECT_EQ(found, -1) << "two entries highlighted";
            found = i;
        }
        return found;
    }
    void Point(float degrees, float length = 1.0f) {
        // 57.29578 is degrees per radian; 90 degrees gives a stick of about {0, 1}, straight up.
        const float radians = degrees / 57.29578f;
        stick = {length * std::cos(radians), length * std::sin(radians)};
        ring->LateTick();
    }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    EmojiRadialMenu* ring = nullptr;
    engine::Vector2 stick{};
};

TEST_F(EmojiRadialMenuTest, TheStickPicksTheEntryOfItsSectorCounterClockwiseFromTheTop) {
    struct Case {
        float Degrees;
        float Offset;
        int Entry;
    };
    // Eight entries make sectors of 45 degrees counted from the top, each owning its lower edge:
    // 135 is 45 past the top and picks 1. 80 is 10 short of the top, so 350, and 350 / 45 picks 7.
    // An offset of 45 turns 100 degrees from 10 into -35, wrapped to 325, which picks 7 as well.
    const std::vector<Case> cases{
        {90.0f, 0.0f, 0},  {100.0f, 0.0f, 0}, {135.0f, 0.0f, 1}, {180.0f, 0.0f, 2},
        {270.0f, 0.0f, 4}, {0.0f, 0.0f, 6},   {80.0f, 0.0f, 7},  {100.0f, 45.0f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Degrees << " degrees, offset " << c.Offset);
        ring->_radialSelectorOffsetDegrees = c.Offset;
        Point(c.Degrees);
        EXPECT_TRUE(ring->HasSelection());
        EXPECT_EQ(Highlighted(), c.Entry);
        EXPECT_EQ(ring->SelectedEmojiNumber(), 10 + c.Entry);
        EXPECT_TRUE(ring->_radialContainer->ActiveSelf());
    }
}

TEST_F(EmojiRadialMenuTest, AtHalfTravelOrWhenHiddenNothingIsSelected) {
    Point(180.0f);
    ASSERT_EQ(Highlighted(), 2);
    // Exactly half travel is still too little; the stick has to go beyond it.
    Point(180.0f, 0.5f);
    EXPECT_FALSE(ring->HasSelection());
    EXPECT_EQ(Highlighted(), -1);
    EXPECT_FALSE(ring->_radialContainer->ActiveSelf());
    Point(180.0f);
    ring->SetVisible(false);
    EXPECT_FALSE(ring->HasSelection());
    EXPECT_EQ(Highlighted(), -1);
    // The index falls back to 0, which is also a real entry, so HasSelection has to be asked
    // first.
    EXPECT_EQ(ring->SelectedIndex(), 0);
    Point(180.0f);
    EXPECT_EQ(Highlighted(), -1) << "a hidden ring reads no stick";
}

// A stick a hair right of straight up wraps to an angle that rounds to a whole turn: that is the first
// sector, never an entry past the last.
TEST_F(EmojiRadialMenuTest, AnAngleThatRoundsToAWholeTurnPicksTheFirstEntry) {
    bool reachedWholeTurn = false;
    for (float x : {1e-7f, 2e-7f, 3e-7f, 5e-7f, 1e-6f}) {
        SCOPED_TRACE(x);
        // Repeats the angle arithmetic in float. A remainder of about -0.0000076 plus 360 rounds
        // to 360 itself, and 360 / 45 would be index 8, one past the last.
        float r = std::fmod(std::atan2(1.0f, x) * 57.29578f - 90.0f, 360.0f);
        if (r < 0.0f) r += 360.0f;
        reachedWholeTurn = reachedWholeTurn || r >= 360.0f;
        stick = {x, 1.0f};
        ring->LateTick();
        ASSERT_TRUE(ring->HasSelection());
        const int entry = Highlighted();
        // Directions that round to the whole turn give entry 0; those that stay just below it
        // belong to the last sector.
        EXPECT_TRUE(entry == 0 || entry == Entries - 1) << entry;
        EXPECT_EQ(ring->SelectedEmojiNumber(), 10 + entry);
    }
    // Without this check the loop could pass without ever meeting the rounding it is about.
    EXPECT_TRUE(reachedWholeTurn) << "one of the directions reaches the rounding";
}

TEST_F(EmojiRadialMenuTest, ARingWithoutEntriesSelectsNothingAndReportsNoEmoji) {
    ring->_emojiSelections.clear();
    // Straight up at full travel would pick entry 0 if there were one.
    Point(90.0f);
    EXPECT_FALSE(ring->HasSelection()) << "a release sends nothing";
    EXPECT_EQ(ring->SelectedEmojiNumber(), 0);
}

}  // namespace
}  // namespace skyrend::hud
