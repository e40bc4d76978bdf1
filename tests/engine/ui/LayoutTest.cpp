/*
 * Checks where rectangles end up, first from anchors, pivots, scaling, the safe area and
 * reparenting, then from layout groups that size and place their children. Each test builds its
 * own headless UI, sets plain fields on the components and compares the resulting corners or sizes
 * with hand-computed numbers. Coordinates grow to the right and upwards, and corner arrays start
 * at the bottom left and run through top left to top right. Group changes take effect in a
 * rebuild, which a test gets either by forcing one or by stepping a frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Screen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using test::UiFixture;

// Compares x and y only, within a thousandth of a pixel; z is ignored.
void ExpectCorner(Vector3 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// One placement and the corners it must give. An expected corner is fraction * screen size +
// offset, so a single row serves every screen shape.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 position;
    Vector2 sizeDelta;
    // Expected bottom-left and top-right as fractions of the screen plus a pixel offset.
    Vector2 minFraction;
    Vector2 minOffset;
    Vector2 maxFraction;
    Vector2 maxOffset;
};

// Worked on 1280 x 720: "top-right" puts the pivot corner at (1270, 700) and the opposite one at
// (1170, 650). "stretched with margins" has a negative size delta, so its width is 1280 - 20 =
// 1260, from x 10 to 1270. The top bar runs from y 655 to 715.
TEST(RectTransformLayout, AnchorsAndPivotsOnThreeScreenShapes) {
    const AnchorCase cases[] = {
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0}, {10, 20}, {0, 0}, {110, 70}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1}, {-110, -70}, {1, 1}, {-10, -20}},
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {0.5f, 0.5f},
         {-50, -25},
         {0.5f, 0.5f},
         {50, 25}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {0, 0},
         {10, 20},
         {1, 1},
         {-10, -20}},
        {"top stretch bar, pivot top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -5},
         {0, 60},
         {0, 1},
         {0, -65},
         {1, 1},
         {0, -5}},
    };
    const std::pair<int, int> screens[] = {{1280, 720}, {2560, 1080}, {1024, 768}};
    for (const auto& [w, h] : screens) {
        UiFixture ui(w, h);
        Canvas& canvas = ui.MakeCanvas();
        ui.Frame();
        for (const AnchorCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
            // Elements of all cases pile up under the same canvas; without a layout group,
            // siblings don't move each other.
            RectTransform& rect = UiFixture::MakeRect(c.name, canvas.GetTransform(), c.sizeDelta);
            rect.SetAnchors(c.anchorMin, c.anchorMax);
            rect.SetPivot(c.pivot);
            rect.SetAnchoredPosition(c.position);
            // Read with no frame in between, so the corners must follow the setters at once.
            const auto corners = rect.GetWorldCorners();
            const auto fw = static_cast<float>(w);
            const auto fh = static_cast<float>(h);
            ExpectCorner(corners[0],
                         {c.minFraction.x * fw + c.minOffset.x, c.minFraction.y * fh + c.minOffset.y});
            ExpectCorner(corners[2],
                         {c.maxFraction.x * fw + c.maxOffset.x, c.maxFraction.y * fh + c.maxOffset.y});
        }
    }
}

// For 2560 x 1080 the rule must pick height, giving 1080 / 1080 = 1; matching width would give
// 1.33. For 1024 x 768 it must pick width, giving about 0.533.
TEST(RectTransformLayout, CanvasScalerFollowsTheAspectRule) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    const Case cases[] = {
        {2560, 1080, 1.0f, 1.0f},              // 21:9 phone: match height
        {1024, 768, 0.0f, 1024.0f / 1920.0f},  // 4:3 tablet: match width
        {1920, 1080, 0.0f, 1.0f},              // exactly 16:9 matches width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        UiFixture ui(c.w, c.h);
        Canvas& canvas = ui.MakeCanvas();
        auto& scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
        scaler.referenceResolution = {1920, 1080};
        // Starts at a value that no case expects, so the check below passes only if
        // CheckAspectRatio() wrote a new one.
        scaler.matchWidthOrHeight = 0.5f;
        GameObject& fitter = GameObject::Create("fitter");
        auto& aspect = fitter.AddComponent<CanvasAspectRatio>();
        aspect._canvasScaler = &scaler;
        aspect.CheckAspectRatio();
        EXPECT_EQ(scaler.matchWidthOrHeight, c.match);
        ui.Frame();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        // The canvas still covers the screen in pixels.
        const auto corners = canvas.Rect().GetWorldCorners();
        // At 1024 x 768 the canvas is 1920 x 1440 units, which the scale of 0.533 brings back to
        // the screen's pixels.
        ExpectCorner(corners[2], {static_cast<float>(c.w), static_cast<float>(c.h)});
    }
}

TEST(RectTransformLayout, SafeAreaSetsAnchorsClampedAndOnlyOnChange) {
    UiFixture ui(1280, 720);
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& area = UiFixture::MakeRect("area", canvas.GetTransform(), {0, 0});
    GameObject& holder = GameObject::Create("safe");
    // The holder is switched off before the component is added, and this test steps no frame; the
    // direct CheckSafeArea() calls do the work.
    holder.SetActive(false);
    auto& safe = holder.AddComponent<CanvasSafeArea>();
    safe._uiArea = &area;

    // The rectangle is x, y, width, height. The low anchor is 64 / 1280 and 36 / 720, both 0.05;
    // the high one is (64 + 1152) / 1280 = 0.95 and (36 + 684) / 720 = 1.
    ui.Backend().SetSafeArea({64, 36, 1152, 684});
    safe.CheckSafeArea();
    EXPECT_NEAR(area.GetAnchorMin().x, 0.05f, 1e-6f);
    EXPECT_NEAR(area.GetAnchorMin().y, 0.05f, 1e-6f);
    EXPECT_NEAR(area.GetAnchorMax().x, 0.95f, 1e-6f);
    EXPECT_NEAR(area.GetAnchorMax().y, 1.0f, 1e-6f);

    // Unchanged: nothing is applied (a hand-set anchor survives).
    area.SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    safe.CheckSafeArea();
    EXPECT_EQ(area.GetAnchorMin().x, 0.2f);

    // Larger than the screen: clamped to it before the anchors are computed.
    ui.Backend().SetSafeArea({0, 0, 4000, 3000});
    safe.CheckSafeArea();
    EXPECT_EQ(area.GetAnchorMax().x, 1.0f);
    EXPECT_EQ(area.GetAnchorMax().y, 1.0f);
    // The stored area is the clamped one, not the 4000 that the backend reported.
    EXPECT_EQ(safe.CurrentSafeArea().width, 1280.0f);
}

TEST(RectTransformLayout, ReparentingKeepsWorldPlacementOrLocalValues) {
    UiFixture ui(1280, 720);
    Canvas& canvas = ui.MakeCanvas();
    ui.Frame();
    RectTransform& a = UiFixture::MakeRect("a", canvas.GetTransform(), {400, 300}, {-200, 0});
    RectTransform& b = UiFixture::MakeRect("b", canvas.GetTransform(), {200, 100}, {300, 100});
    RectTransform& child = UiFixture::MakeRect("child", a.GetTransform(), {50, 40}, {10, 10});
    const auto before = child.GetWorldCorners();
    // The child's centre is at (450, 370) on screen and b's is at (940, 460), so keeping its place
    // turns the local offset from (10, 10) into (-490, -90).
    child.SetParent(&b, true);
    const auto kept = child.GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        ExpectCorner(kept[static_cast<std::size_t>(i)],
                     {before[static_cast<std::size_t>(i)].x, before[static_cast<std::size_t>(i)].y});
    }
    // Without keeping the world placement, the local values stay and the element moves with
    // the parent: b's centre is 500 right of and 100 above a's.
    child.SetParent(&a, false);
    // The child is not back at its first place, since it brought the offset from b along. That is
    // why the corners are read afresh here instead of using those in `before`.
    const auto inA = child.GetWorldCorners();
    const Vector2 anchored = child.GetAnchoredPosition();
    const Vector2 size = child.GetSizeDelta();
    child.SetParent(&b, false);
    EXPECT_EQ(child.GetAnchoredPosition(), anchored);
    EXPECT_EQ(child.GetSizeDelta(), size);
    const auto inB = child.GetWorldCorners();
    // The parents differ in size, but the child is anchored to their centres, so only the distance
    // between the centres counts.
    ExpectCorner(inB[0], {inA[0].x + 500.0f, inA[0].y + 100.0f});
}

TEST(LayoutGroups, HorizontalGroupAppliesPaddingSpacingAndExpandsHeight) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& row = UiFixture::MakeRect("row", canvas.GetTransform(), {400, 100});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom.
    group.padding = {10, 10, 5, 5};
    group.spacing = 4;
    // Without expansion the cells keep their preferred 50 and the rest of the 400 stays empty.
    // Height expansion is left on, which stretches the cells from 1 to 100 - 5 - 5 = 90.
    group.childForceExpandWidth = false;
    for (int i = 0; i < 3; ++i) {
        RectTransform& cell = UiFixture::MakeRect("cell" + std::to_string(i), row.GetTransform(), {1, 1});
        cell.GetGameObject().AddComponent<LayoutElement>().preferredWidth = 50;
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas.Rect());
    // Each left edge is the previous one plus width and spacing: 10, then 10 + 50 + 4 = 64, then
    // 118.
    const float xs[] = {10, 64, 118};
    for (int i = 0; i < 3; ++i) {
        auto& cell = *row.GetTransform()
                          .GetChild(static_cast<std::size_t>(i))
                          .GetGameObject()
                          .GetComponent<RectTransform>();
        const auto c = cell.GetLocalCorners();
        // Local positions are measured from the row's centre pivot, so its left edge is at -200
        // and its top at 50. Adding a corner to the position gives the cell's own edge in the same
        // space.
        const Vector3 local = cell.GetTransform().GetLocalPosition();
        // Positions relative to the row's left and top edges.
        EXPECT_NEAR(local.x + c[0].x - (-200.0f), xs[i], 1e-3f);
        EXPECT_NEAR(50.0f - (local.y + c[2].y), 5.0f, 1e-3f);
        EXPECT_NEAR(cell.GetRect().width, 50.0f, 1e-3f);
        EXPECT_NEAR(cell.GetRect().height, 90.0f, 1e-3f);
    }
    // Axis 0 is horizontal. The result is 178, which depends on the content and not on the row's
    // actual 400.
    EXPECT_NEAR(group.PreferredSize(0), 10 + 50 * 3 + 4 * 2 + 10, 1e-3f);
}

TEST(LayoutGroups, FlexibleWidthsShareTheSurplusAndIgnoredChildrenStayPut) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& row = UiFixture::MakeRect("row", canvas.GetTransform(), {400, 50});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.childForceExpandWidth = false;
    RectTransform& a = UiFixture::MakeRect("a", row.GetTransform(), {1, 1});
    // No preferred widths are set, so the full 400 is shared 1 : 3, giving 100 and 300.
    a.GetGameObject().AddComponent<LayoutElement>().flexibleWidth = 1;
    RectTransform& b = UiFixture::MakeRect("b", row.GetTransform(), {1, 1});
    b.GetGameObject().AddComponent<LayoutElement>().flexibleWidth = 3;
    RectTransform& ignored = UiFixture::MakeRect("ignored", row.GetTransform(), {33, 33}, {7, 7});
    ignored.GetGameObject().AddComponent<LayoutElement>().ignoreLayout = true;
    ui.Frame();
    EXPECT_NEAR(a.GetRect().width, 100.0f, 1e-3f);
    EXPECT_NEAR(b.GetRect().width, 300.0f, 1e-3f);
    EXPECT_EQ(ignored.GetSizeDelta(), (Vector2{33, 33}));
    EXPECT_EQ(ignored.GetAnchoredPosition(), (Vector2{7, 7}));

    // A group switched off leaves its children where they are.
    group.SetEnabled(false);
    // An active group would set this width back to its share on the next frame.
    a.SetSizeDelta({20, 20});
    ui.Frame();
    EXPECT_NEAR(a.GetRect().width, 20.0f, 1e-3f);
}

TEST(LayoutGroups, ForcedRebuildSizesAFittedListBeforeAnyFrame) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& list = UiFixture::MakeRect("list", canvas.GetTransform(), {300, 0});
    auto& group = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    group.padding = {0, 0, 10, 10};
    group.spacing = 5;
    group.childForceExpandHeight = false;
    // The fitter gives the list the height its group prefers. The list starts at 0, so any height
    // it gains comes from the rebuild.
    list.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        RectTransform& row = UiFixture::MakeRect("row", list.GetTransform(), {1, 1});
        auto& element = row.GetGameObject().AddComponent<LayoutElement>();
        element.preferredHeight = 30;
        element.minHeight = 20;
    }
    EXPECT_EQ(list.GetRect().height, 0.0f);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // The sum is 120, built from the preferred heights; the minimum of 20 plays no part once there
    // is room for 30.
    EXPECT_NEAR(list.GetRect().height, 10 + 30 * 3 + 5 * 2 + 10, 1e-3f);
    auto& last = *list.GetTransform().GetChild(2).GetGameObject().GetComponent<RectTransform>();
    EXPECT_NEAR(last.GetRect().height, 30.0f, 1e-3f);
    // The priority decides between elements: a higher one overrides the preferred height.
    auto& first = list.GetTransform().GetChild(0).GetGameObject();
    // A second LayoutElement on the same object. It outranks the first through its priority, so
    // this row counts as 60 and the list grows from 120 to 150.
    auto& over = first.AddComponent<LayoutElement>();
    over.preferredHeight = 60;
    over.layoutPriority = 5;
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_NEAR(list.GetRect().height, 10 + 60 + 30 * 2 + 5 * 2 + 10, 1e-3f);
}

TEST(LayoutGroups, GridFillsRowsWithAFixedColumnCount) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& grid = UiFixture::MakeRect("grid", canvas.GetTransform(), {500, 500});
    auto& group = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    group.cellSize = {100, 50};
    group.spacing = {10, 20};
    group.padding = {5, 0, 7, 0};
    group.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Five cells in two columns make three rows, the last one half filled. The cells' own 1 x 1
    // size gives way to cellSize.
    group.constraintCount = 2;
    for (int i = 0; i < 5; ++i) {
        UiFixture::MakeRect("cell", grid.GetTransform(), {1, 1});
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Child 3 is in row 3 / 2 = 1 and column 3 % 2 = 1, both counted from zero.
    auto& cell3 = *grid.GetTransform().GetChild(3).GetGameObject().GetComponent<RectTransform>();
    const auto c = cell3.GetWorldCorners();
    const auto g = grid.GetWorldCorners();
    // Column 1, row 1: x = 5 + 110, y from the top = 7 + 70.
    EXPECT_NEAR(c[1].x - g[1].x, 115.0f, 1e-3f);
    EXPECT_NEAR(g[1].y - c[1].y, 77.0f, 1e-3f);
    // Axis 1 is vertical: three rows and two gaps under the top padding make 197.
    EXPECT_NEAR(group.PreferredSize(1), 7 + 50 * 3 + 20 * 2, 1e-3f);
}

}  // namespace
}  // namespace engine::ui
