// Spatial hash: cell mapping, insertion, removal and the query order the collision tests depend on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/arena/SpatialHash.h"
#include "game/arena/SpatialHashItemBase.h"

namespace skyrend::game {
namespace {

// Checks a uniform-grid hash by giving items one-letter names and comparing query answers as
// strings, so a wrong item, order or repeat count shows up as a string mismatch. An item supplies
// its box through Bounds; inserting it records the cells it covers in its own HashList, and
// removing it empties that list. Queries append pointers to the items found in the cells a box
// touches, with or without repeats. Most expected strings therefore depend on the order in which
// the test inserted its items.
struct Item final : SpatialHashItemBase {
    Item(char name, AABB2D box) : Name(name), Box(box) {}
    AABB2D Bounds() const override { return Box; }
    char Name;
    AABB2D Box;
};

// Keeps order and repeats, so comparing the result checks both; items in one test need distinct
// letters.
std::string Names(const std::vector<Item*>& items) {
    std::string names;
    for (const Item* item : items) names += item->Name;
    return names;
}

// A box's answers: each item once, and cell by cell.
struct Answers {
    std::string Once;
    std::string PerCell;
};
// Each query gets its own empty vector because Query appends to its target; sharing one would mix
// the two answers.
Answers QueryBoth(const SpatialHash<Item>& hash, const AABB2D& box) {
    std::vector<Item*> once;
    hash.Query(box, once, true);
    std::vector<Item*> perCell;
    hash.Query(box, perCell, false);
    return {Names(once), Names(perCell)};
}

TEST(SpatialHash, WorldPositionsClampThenTruncate) {
    const SpatialHash<Item> hash(AABB2D::FromMinMax({0, 0}, {10, 20}), 10, 10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector2D Position;
        std::int32_t X, Y;
    };
    // The box is 10 wide and 20 high over 10 x 10 cells, so y is halved: 7.9 becomes 3.95 and
    // lands in row 3. The far edge (10, 20) would give index 10 and is clamped to 9. A NaN
    // coordinate gives 0 without disturbing the other axis.
    for (const Case& c : std::vector<Case>{{{0, 0}, 0, 0},
                                           {{9.99f, 19.9f}, 9, 9},
                                           {{10, 20}, 9, 9},
                                           {{3.7f, 7.9f}, 3, 3},
                                           {{-5, 25}, 0, 9},
                                           {{25, -1}, 9, 0},
                                           {{nan, 5}, 0, 2}}) {
        SCOPED_TRACE(c.Position.ToString());
        const GridPos pos = hash.WorldToGridPos(c.Position);
        EXPECT_EQ(pos.X, c.X);
        EXPECT_EQ(pos.Y, c.Y);
    }
    // The cell number is x + y * width: 3 + 2 * 10 = 23.
    EXPECT_EQ(hash.HashGridPos(3, 2), 23);
}

TEST(SpatialHash, AZeroSizeBoxMapsToValidCells) {
    // Width and height 0 give an infinite scale; 0 * infinity must not become a cell index.
    SpatialHash<Item> hash(AABB2D({5, 5}, {0, 0}), 32, 32);
    const GridPos pos = hash.WorldToGridPos({5, 5});
    EXPECT_EQ(pos.X, 0);
    EXPECT_EQ(pos.Y, 0);
    Item item('a', AABB2D({5, 5}, {0, 0}));
    hash.InsertItem(item);
    std::vector<Item*> found;
    hash.Query(AABB2D({5, 5}, {1, 1}), found, true);
    EXPECT_EQ(Names(found), "a");
}

class SpatialHashQuery : public ::testing::Test {
protected:
    // A 4 x 4 grid of unit cells; C spans the four cells of the bottom-left corner.
    SpatialHash<Item> hash{AABB2D::FromMinMax({0, 0}, {4, 4}), 4, 4};
    // A, B and D each lie in a single cell: A in 1, B in 4, D in 0.
    Item a{'A', AABB2D({1.5f, 0.5f}, {0.2f, 0.2f})};
    Item b{'B', AABB2D({0.5f, 1.5f}, {0.2f, 0.2f})};
    Item c{'C', AABB2D({1, 1}, {0.6f, 0.6f})};
    Item d{'D', AABB2D({0.5f, 0.5f}, {0.2f, 0.2f})};

    void SetUp() override {
        // C goes in before D, which is why C comes first in cell 0, the one they share.
        for (Item* item : {&a, &b, &c, &d}) hash.InsertItem(*item);
    }
};

TEST_F(SpatialHashQuery, ReportsRowByRowFromTheBottomInInsertionOrder) {
    const Answers all = QueryBoth(hash, AABB2D::FromMinMax({0, 0}, {4, 4}));
    EXPECT_EQ(all.Once, "CDAB");
    // Cell by cell: 0 holds CD, 1 holds AC, 4 holds BC and 5 holds C. Keeping first appearances
    // gives CDAB.
    EXPECT_EQ(all.PerCell, "CDACBCC");
    EXPECT_EQ(c.HashList(), (std::vector<std::int32_t>{0, 4, 1, 5}));  // x outer, y inner
}

TEST_F(SpatialHashQuery, BoxesOutsideTheGridExamineTheBorderCells) {
    std::vector<Item*> found;
    hash.Query(AABB2D({-10, -10}, {1, 1}), found, true);
    // Both corners clamp to cell 0, so its items are reported although their boxes are nowhere
    // near the query: answers are candidates, not confirmed overlaps.
    EXPECT_EQ(Names(found), "CD");
}

// Treating NaN as column 0, as WorldToGridPos does, would add C, D and B here; Query has to reject
// the box instead.
TEST_F(SpatialHashQuery, ANaNCornerFindsNothingAndLeavesTheTargetAlone) {
    std::vector<Item*> found{&a};
    hash.Query(AABB2D({std::numeric_limits<float>::quiet_NaN(), 1}, {1, 1}), found, true);
    EXPECT_EQ(Names(found), "A");
}

TEST_F(SpatialHashQuery, ItemsTheTargetHeldBeforeStayAndDoNotHideTheQuerysOwn) {
    std::vector<Item*> found{&c};
    hash.Query(AABB2D({1.5f, 0.5f}, {0.1f, 0.1f}), found, true);
    // The query touches only cell 1, which holds A and C. Duplicates are skipped within one query,
    // so the C already in the target doesn't suppress the new one.
    EXPECT_EQ(Names(found), "CAC");
    // Only reads: the same query again, from a const hash, gives the same answer.
    const SpatialHash<Item>& shared = hash;
    std::vector<Item*> again{&c};
    shared.Query(AABB2D({1.5f, 0.5f}, {0.1f, 0.1f}), again, true);
    EXPECT_EQ(Names(again), "CAC");
}

TEST_F(SpatialHashQuery, RemovedItemsLeaveEveryCell) {
    hash.RemoveItem(c);
    EXPECT_TRUE(c.HashList().empty());
    std::vector<Item*> found;
    // Repeats are kept so that a C left behind in any of its four cells would show.
    hash.Query(AABB2D::FromMinMax({0, 0}, {4, 4}), found, false);
    EXPECT_EQ(Names(found), "DAB");
}

// What a query without duplicates must answer: the per-cell answer with each item kept at its first place.
std::string FirstPlaces(const std::string& perCell) {
    std::string names;
    for (const char name : perCell) {
        if (names.find(name) == std::string::npos) names += name;
    }
    return names;
}

TEST(SpatialHash, SkippingDuplicatesKeepsEachItemAtItsFirstCell) {
    // Overlapping boxes of many sizes on a 6 x 5 grid, some past its border, queried by boxes that start
    // inside, below and left of them.
    SpatialHash<Item> hash(AABB2D::FromMinMax({0, 0}, {6, 5}), 6, 5);
    std::vector<Item> items;
    items.reserve(12);
    for (int i = 0; i < 12; ++i) {
        const Vector2D center(0.37f + 0.53f * float(i), 4.6f - 0.41f * float(i));
        // The cycles of 4 widths and 3 heights give all 12 items different sizes. The last center,
        // at x = 6.2, lies past the right border.
        const Vector2D half(0.2f + 0.3f * float(i % 4), 0.1f + 0.45f * float(i % 3));
        items.emplace_back(char('a' + i), AABB2D(center, half));
    }
    // Inserted only once the vector is complete, since queries hand back pointers to these very
    // elements and they must not move.
    for (Item& item : items) hash.InsertItem(item);
    for (const AABB2D& query :
         {AABB2D::FromMinMax({0, 0}, {6, 5}), AABB2D::FromMinMax({1.5f, 1.5f}, {4.2f, 3.1f}),
          AABB2D::FromMinMax({2.9f, -3}, {9, 2.2f}), AABB2D::FromMinMax({-2, 2.5f}, {1.1f, 9}),
          AABB2D({3.5f, 2.5f}, {0.1f, 0.1f})}) {
        SCOPED_TRACE(query.Min().ToString() + " " + query.Max().ToString());
        const Answers answers = QueryBoth(hash, query);
        EXPECT_EQ(answers.Once, FirstPlaces(answers.PerCell));
    }
}

TEST(SpatialHash, AnItemInsertedTwiceIsStillReportedOnce) {
    SpatialHash<Item> hash(AABB2D::FromMinMax({0, 0}, {4, 4}), 4, 4);
    Item a('A', AABB2D({1, 1}, {0.6f, 0.6f}));
    Item b('B', AABB2D({1.5f, 1.5f}, {0.2f, 0.2f}));
    hash.InsertItem(a);
    hash.InsertItem(b);
    hash.InsertItem(a);
    const Answers all = QueryBoth(hash, AABB2D::FromMinMax({0, 0}, {4, 4}));
    // Cells 0, 1 and 4 hold AA and cell 5 holds ABA, where B separates the two copies; comparing
    // only with the previous item would report A again.
    EXPECT_EQ(all.PerCell, "AAAAAAABA");
    EXPECT_EQ(all.Once, "AB");
}

TEST(SpatialHash, AnItemLargerThanTheGridFillsEveryCell) {
    SpatialHash<Item> hash(AABB2D::FromMinMax({0, 0}, {4, 4}), 4, 4);
    Item huge('H', AABB2D({2, 2}, {100, 100}));
    hash.InsertItem(huge);
    // Both corners clamp to the border cells, giving 4 * 4 = 16 entries rather than one per unit
    // of the item's area.
    EXPECT_EQ(huge.HashList().size(), 16u);
    std::vector<Item*> found;
    hash.Query(AABB2D({3.5f, 3.5f}, {0.1f, 0.1f}), found, true);
    EXPECT_EQ(Names(found), "H");
}

TEST(SpatialHash, RefusesGridSizesOutsideItsLimits) {
    const AABB2D box = AABB2D::FromMinMax({0, 0}, {1, 1});
    // Each call breaks one axis and keeps the other at a valid 4, so both the lower and the upper
    // limit are tested alone.
    EXPECT_THROW(SpatialHash<Item>(box, 0, 4), ArgumentOutOfRangeError);
    EXPECT_THROW(SpatialHash<Item>(box, 4, SpatialHash<Item>::MaxCellsPerAxis + 1), ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace skyrend::game
