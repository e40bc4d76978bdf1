/*
 * Scrolls a long content rectangle inside a small viewport and checks its position after setters,
 * inertia, dragging and the wheel. The content's anchored position is the state that everything
 * changes: vertically it runs from 0 at the top to 1000 - 300 = 700 at the bottom. Physics tests
 * call Step() with their own dt, while pointer and wheel tests queue input and step whole frames
 * through the event system.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using test::UiFixture;

// A 200 x 300 viewport with a 1000-high content hanging from its top edge.
class ScrollRectTest : public ::testing::Test {
protected:
    UiFixture ui{1280, 720};
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& view = UiFixture::MakeRect("view", canvas.GetTransform(), {200, 300});
    // Must come after `view`, because MakeContent() parents the new rectangle to it.
    RectTransform& content = MakeContent();
    ScrollRect& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    EventSystem& system = ui.MakeEventSystem();

    RectTransform& MakeContent() {
        RectTransform& c = UiFixture::MakeRect("content", view.GetTransform(), {0, 1000});
        // Anchored along the view's top edge, so a width delta of 0 means the full 200. With the
        // pivot at the top, y = 0 lines up the two top edges and a larger y shows content further
        // down.
        c.SetAnchors({0, 1}, {1, 1});
        c.SetPivot({0.5f, 1});
        c.SetAnchoredPosition({0, 0});
        return c;
    }
    void SetUp() override {
        scroll.content = &content;
        scroll.axis = ScrollRect::Axis::Vertical;
        view.GetGameObject().AddComponent<Image>();  // catches the pointer over the view
        ui.Frame();
    }
    float Y() const { return content.GetAnchoredPosition().y; }
};

TEST_F(ScrollRectTest, NormalisedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_NEAR(scroll.GetNormalizedPosition(), 1.0f, 1e-5f);
    // The value is 1 - y / 700, so 0 gives y = 700 and 0.5 gives 350.
    scroll.SetNormalizedPosition(0.0f);
    EXPECT_NEAR(Y(), 700.0f, 1e-3f);
    scroll.SetNormalizedPosition(0.5f);
    EXPECT_NEAR(Y(), 350.0f, 1e-3f);
    EXPECT_NEAR(scroll.GetNormalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, InertiaLandsWhereTheDecayFormulaSays) {
    const float dts[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.1f};
    for (float dt : dts) {
        SCOPED_TRACE(dt);
        // Each time step starts from the same place, since the landing point must not depend on
        // dt. With a rate of zero or more the travel is at most 900 / e, about 331, so the content
        // stays clear of the edge at 700.
        content.SetAnchoredPosition({0, 100});
        const float v = 900.0f;
        scroll.SetVelocity(v);
        // The cap keeps a velocity that fails to reach exactly zero from looping forever.
        for (int i = 0; i < 2000 && scroll.GetVelocity() != 0.0f; ++i) {
            scroll.Step(dt);
        }
        const float expected = 100.0f + v * std::exp(-(scroll.decelerationRate + 1.0f));
        EXPECT_NEAR(Y(), expected, 1e-3f);
        EXPECT_EQ(scroll.GetVelocity(), 0.0f);
    }
}

TEST_F(ScrollRectTest, ElasticContentReturnsToTheEdgeAndClampedStopsThere) {
    content.SetAnchoredPosition({0, -120});  // pulled down past the top
    EXPECT_NEAR(scroll.Overscroll(), 120.0f, 1e-3f);
    float previous = scroll.Overscroll();
    for (int i = 0; i < 120; ++i) {
        scroll.Step(1.0f / 60.0f);
        // The overscroll may only shrink, so a spring that swings back out fails here even if it
        // settles later.
        ASSERT_LE(scroll.Overscroll(), previous + 1e-4f);
        previous = scroll.Overscroll();
    }
    EXPECT_NEAR(Y(), 0.0f, 1e-2f);

    scroll.movementType = ScrollRect::MovementType::Clamped;
    content.SetAnchoredPosition({0, 650});
    // Only 50 is left before the edge at 700, while this speed covers about 83 in one step of 1/60
    // s, so the clamp has to act.
    scroll.SetVelocity(5000.0f);
    for (int i = 0; i < 120; ++i) {
        scroll.Step(1.0f / 60.0f);
    }
    EXPECT_NEAR(Y(), 700.0f, 1e-3f);
}

TEST_F(ScrollRectTest, DraggingMovesContentAndReleasingKeepsItsVelocity) {
    std::vector<float> values;
    scroll.onValueChanged.Add([&](float v) { values.push_back(v); });
    // Inside the view, which covers y 210 to 510 on screen. The pointer ends at 420, still within
    // it.
    ui.Input().QueueMousePosition({640, 300});
    ui.Frame();
    ui.Input().QueueMouseButton(0, true);
    ui.Frame();
    for (int i = 1; i <= 6; ++i) {
        ui.Input().QueueMousePosition({640, 300.0f + 20.0f * static_cast<float>(i)});
        ui.Frame();
    }
    EXPECT_TRUE(scroll.IsDragging());
    // The drag starts where the threshold was passed (320), so it moved 100.
    EXPECT_NEAR(Y(), 100.0f, 1e-3f);
    ui.Input().QueueMouseButton(0, false);
    ui.Frame();
    EXPECT_FALSE(scroll.IsDragging());
    EXPECT_GT(scroll.GetVelocity(), 0.0f);
    const float before = Y();
    ui.Frame();
    EXPECT_GT(Y(), before);
    EXPECT_FALSE(values.empty());
    // Leaving the top brings the normalised value below 1.
    EXPECT_LT(values.back(), 1.0f);
}

TEST_F(ScrollRectTest, WheelStepsBy32PerNotchAndStopsAtTheEdges) {
    EXPECT_EQ(ScrollRect::WheelStep("Linux"), 32.0f);
    EXPECT_EQ(ScrollRect::WheelStep("OSX"), 8.0f);
    ui.Input().QueueMousePosition({640, 360});
    ui.Frame();
    ui.Input().QueueMouseWheel({0, -2});  // two notches down
    ui.Frame();
    EXPECT_NEAR(Y(), 64.0f, 1e-3f);
    // Ten notches up would move 320, but only 64 is left above, so the content stops at 0.
    ui.Input().QueueMouseWheel({0, 10});
    ui.Frame();
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ASidewaysRowTakesThePlainWheel) {
    // The content turned into a 1000-wide row hanging from the view's left edge.
    scroll.axis = ScrollRect::Axis::Horizontal;
    // Pinned to the left edge and stretched to the view's height. Scrolling along the row moves
    // the content left, so x becomes negative.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({1000, 0});
    content.SetAnchoredPosition({0, 0});
    ui.Input().QueueMousePosition({640, 360});
    ui.Frame();
    ui.Input().QueueMouseWheel({0, -2});  // two notches down: further along the row
    ui.Frame();
    EXPECT_NEAR(content.GetAnchoredPosition().x, -64.0f, 1e-3f);
    ui.Input().QueueMouseWheel({1, -2});  // a sideways wheel keeps its own direction
    ui.Frame();
    // The sideways notch alone counts: -64 + 32 = -32. The vertical part is dropped, not added.
    EXPECT_NEAR(content.GetAnchoredPosition().x, -32.0f, 1e-3f);
}

TEST_F(ScrollRectTest, AnAutoHidingScrollbarShowsOnlyWhileTheContentOverflows) {
    GameObject& bar = GameObject::Create("bar");
    scroll.scrollbar = &bar;
    ui.Frame();
    EXPECT_TRUE(bar.ActiveSelf());
    // Changing the height from 1000 to 200 removes the overflow; the bar follows on the next
    // frame.
    content.SetSizeDelta({0, 200});  // fits the 300-high view
    ui.Frame();
    EXPECT_FALSE(bar.ActiveSelf());
    scroll.scrollbarVisibility = ScrollRect::ScrollbarVisibility::Permanent;
    ui.Frame();
    EXPECT_TRUE(bar.ActiveSelf());
}

TEST_F(ScrollRectTest, RowsForwardDragsToTheirList) {
    Image& row = UiFixture::MakeGraphic(std::string("row"), content.GetTransform(), {200, 50});
    row.GetGameObject().AddComponent<Button>();
    // The row lies over the view and takes the press itself, so without the forwarder the list
    // would not get the drag.
    row.GetGameObject().AddComponent<ScrollRectDragForwarder>();
    row.Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    row.Rect().SetAnchoredPosition({0, -150});  // lies under the pointer at the view's centre
    ui.Frame();
    ui.Input().QueueMousePosition({640, 360});
    ui.Frame();
    ui.Input().QueueMouseButton(0, true);
    ui.Frame();
    ui.Input().QueueMousePosition({640, 400});  // past the threshold: the drag starts here
    ui.Frame();
    // The row covers y 335 to 385, so the pointer has already left it. The drag still belongs to
    // the pressed row, and the list moves 440 - 400 = 40.
    ui.Input().QueueMousePosition({640, 440});
    ui.Frame();
    EXPECT_TRUE(scroll.IsDragging());
    EXPECT_NEAR(Y(), 40.0f, 1e-3f);
    ui.Input().QueueMouseButton(0, false);
    ui.Frame();
}

}  // namespace
}  // namespace engine::ui
