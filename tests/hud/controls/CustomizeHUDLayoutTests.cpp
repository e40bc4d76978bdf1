#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "hud/controls/CustomizeHUDLayout.h"

namespace skyrend::hud {
namespace {

using Layout = CustomizeHUDLayout;
using T = CustomizeHUDType;

// A small mock-up: the move zone (the left half, under the rest), a move stick bottom left, a fire stick
// bottom right with its pivot at its right edge, a boost button and the jetpack button.
Layout::Element Piece(T type, engine::Vector2 position, engine::Vector2 size,
                      engine::Vector2 pivot = {0.5f, 0.5f}) {
    Layout::Element e;
    e.Type = type;
    e.Position = position;
    e.Size = size;
    e.Pivot = pivot;
    return e;
}

std::vector<Layout::Element> Designed() {
    return {
        Piece(T::MoveZone, {0.25f, 0.5f}, {0.5f, 1.0f}),
        Piece(T::MoveStick, {0.2f, 0.25f}, {0.2f, 0.3f}),
        Piece(T::PrimaryStick, {0.9f, 0.25f}, {0.2f, 0.3f}, {1.0f, 0.5f}),
        Piece(T::BoostButton, {0.7f, 0.6f}, {0.1f, 0.1f}),
        Piece(T::Jetpack, {0.6f, 0.3f}, {0.1f, 0.1f}),
    };
}

Layout::Touch At(int finger, float x, float y, Layout::Phase phase) {
    return {finger, {x, y}, phase};
}

TEST(CustomizeHUDLayoutTest, ACapturedLayoutAppliedAgainPutsEveryPieceBackAndSavingStoresIt) {
    Layout layout(Designed());
    const std::vector<Layout::Touch> drag = {At(0, 0.2f, 0.25f, Layout::Phase::Began)};
    layout.ProcessTouches(drag);
    layout.OnSizeSliderChanged(150.0f);
    const std::vector<Layout::Touch> move = {At(0, 0.3f, 0.4f, Layout::Phase::Ended)};
    layout.ProcessTouches(move);
    std::vector<nlohmann::json> saved;
    layout.Save(saved);
    ASSERT_EQ(saved.size(), Designed().size()) << "one record per piece, the hidden jetpack too";
    EXPECT_EQ(saved[1]["Type"], 0);
    EXPECT_FLOAT_EQ(saved[1]["ViewportPositionX"].get<float>(), 0.3f);
    EXPECT_FLOAT_EQ(saved[1]["Scale"].get<float>(), 1.5f);
    for (const nlohmann::json& record : saved)
        EXPECT_TRUE(CustomizeHUDElementData::FromJson(record)) << record;

    Layout reopened(Designed());
    reopened.Open(saved, false);
    EXPECT_FLOAT_EQ(reopened.Elements()[1].Position.x, 0.3f);
    EXPECT_FLOAT_EQ(reopened.Elements()[1].Position.y, 0.4f);
    EXPECT_FLOAT_EQ(reopened.Elements()[1].Scale, 1.5f);
    EXPECT_FALSE(reopened.Elements()[4].Visible) << "the jetpack piece without its option";

    // Opening drops unsaved changes; reset empties the saved list and brings the designed layout back.
    layout.Open(saved, true);
    EXPECT_TRUE(layout.Elements()[4].Visible);
    layout.Reset(saved);
    EXPECT_TRUE(saved.empty());
    EXPECT_FLOAT_EQ(layout.Elements()[1].Position.x, 0.2f);
    EXPECT_FLOAT_EQ(layout.Elements()[1].Scale, 1.0f) << "the slider's 100 resets the selected piece";
    EXPECT_FLOAT_EQ(layout.SliderValue(), 100.0f);
}

TEST(CustomizeHUDLayoutTest, MirroringTwiceIsTheIdentityAndOnceMirrorsTheWholeRectangle) {
    Layout layout(Designed());
    layout.Flip();
    EXPECT_FLOAT_EQ(layout.Elements()[1].Position.x, 0.8f) << "a centred pivot mirrors itself";
    // Pivot at the right edge: the rectangle [0.7, 0.9] becomes [0.1, 0.3], so the pivot moves to 0.3.
    EXPECT_FLOAT_EQ(layout.Elements()[2].Position.x, 0.3f);
    layout.Flip();
    for (std::size_t i = 0; i < layout.Elements().size(); ++i) {
        EXPECT_FLOAT_EQ(layout.Elements()[i].Position.x, Designed()[i].Position.x) << i;
        EXPECT_FLOAT_EQ(layout.Elements()[i].Position.y, Designed()[i].Position.y) << i;
    }
}

TEST(CustomizeHUDLayoutTest, FingersDragSelectAndAreClampedAndAThirdFingerEndsTheFrame) {
    Layout layout(Designed());
    // Finger 1 grabs the boost button: it drags but selects nothing.
    layout.ProcessTouches(std::vector{At(1, 0.7f, 0.6f, Layout::Phase::Began)});
    EXPECT_FALSE(layout.Selected());
    // Dragged far out of the screen: the rectangle stays inside (half its 0.1 size from each edge).
    layout.ProcessTouches(std::vector{At(1, 1.4f, -0.3f, Layout::Phase::Moved)});
    EXPECT_FLOAT_EQ(layout.Elements()[3].Position.x, 0.95f);
    EXPECT_FLOAT_EQ(layout.Elements()[3].Position.y, 0.05f);

    // Finger 0 selects the move stick and shows the slider at its scale; the zone deselects it.
    layout.ProcessTouches(std::vector{At(0, 0.2f, 0.25f, Layout::Phase::Began)});
    EXPECT_EQ(layout.Selected(), 1u);
    EXPECT_TRUE(layout.SliderShown());
    layout.ProcessTouches(std::vector{At(0, 0.2f, 0.25f, Layout::Phase::Ended)});
    layout.ProcessTouches(std::vector{At(0, 0.45f, 0.8f, Layout::Phase::Began)});
    EXPECT_FALSE(layout.Selected());
    EXPECT_FALSE(layout.SliderShown());

    // A third finger stops the frame: the touches after it are not processed either.
    const engine::Vector2 boost = layout.Elements()[3].Position;
    layout.ProcessTouches(std::vector{At(0, 0.6f, 0.5f, Layout::Phase::Moved),
                                      At(2, 0.5f, 0.5f, Layout::Phase::Began),
                                      At(1, 0.5f, 0.5f, Layout::Phase::Moved)});
    EXPECT_FLOAT_EQ(layout.Elements()[0].Position.x, 0.4f) << "the zone, before the third finger, moved";
    EXPECT_EQ(layout.Elements()[3].Position, boost) << "finger 1, after it, did not";
    // A touch on no piece grabs nothing; its moves are ignored.
    layout.ProcessTouches(std::vector{At(0, 0.6f, 0.5f, Layout::Phase::Ended)});
    const engine::Vector2 zone = layout.Elements()[0].Position;
    layout.ProcessTouches(std::vector{At(0, 0.99f, 0.99f, Layout::Phase::Began)});
    layout.ProcessTouches(std::vector{At(0, 0.5f, 0.5f, Layout::Phase::Moved)});
    EXPECT_EQ(layout.Elements()[0].Position, zone);
}

}  // namespace
}  // namespace skyrend::hud
