// The weapon type grid: the row filler's rows and its "Shift" look, and the grid screen built from its
// shipped layout over the player cache and the static data: the slot's types by category in the buckets
// owned, valor road, locked, each tile's requirement and arrow, a tile press opening the weapon menu on
// the type's base weapon, and the sections' eased scroll to the equipped category or back to the last offset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/webservices/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/armory/ArmoryMenu.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/armory/WeaponTypeGrid.h"
#include "ui/armory/WeaponUtils.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::ui {
namespace {

// Nineteen tiles go into four rows of six: tile i, counted from 1, lands in row (i - 1) / 6, so
// tile 6 is in row 0, tile 7 in row 1 and tile 19 in row 3.
TEST(MenuSelectionGrid, SixTilesARowAndTheNineteenthShifts) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Grid");
    auto& grid = object.AddComponent<MenuSelectionGrid>();
    auto& animator = object.AddComponent<TriggerAnimator>();
    // No layout builds this grid, so its animator and rows are wired by hand before Reset and the
    // first tile.
    grid._weaponGridAnimator = &animator;
    std::vector<engine::GameObject*> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(&engine::GameObject::Create("Row"));
        // The order of this list is the order in which the rows are filled.
        grid._gridRowTransforms.push_back(&rows.back()->GetTransform());
    }
    grid.Reset();
    std::vector<engine::GameObject*> tiles;
    for (int i = 1; i <= 19; ++i) {
        tiles.push_back(&engine::GameObject::Create("Tile"));
        grid.PopulateWeaponGrid(tiles.back()->GetTransform());
        // The parameter is read after every tile, which pins the change to one step: still false
        // at 18, when three rows are full, and true at 19, the first tile of the fourth.
        EXPECT_EQ(animator.GetBool(MenuSelectionGrid::ShiftGridParam), i == 19) << i;
    }
    EXPECT_EQ(tiles[5]->GetTransform().GetParent(), &rows[0]->GetTransform());
    EXPECT_EQ(tiles[6]->GetTransform().GetParent(), &rows[1]->GetTransform()) << "the 7th starts row 1";
    EXPECT_EQ(tiles[18]->GetTransform().GetParent(), &rows[3]->GetTransform());
    EXPECT_TRUE(rows[3]->ActiveSelf());
}

// Category 1: primary types 10 (owned), 11 (on the valor road), 12 (locked, in packs, 10 blueprints needed),
// 13 (locked, bundle 7 at 500 paragon), 15 (hidden); category 2: primary 14 (owned); secondary 20.
constexpr const char* GridDocument = R"({
    "weaponcategories": [{"id": 1, "category": "weapons/category.Assault"}, {"id": 2, "category": "weapons/category.Heavy"},
                         {"id": 3, "category": "weapons/category.Empty"}],
    "weapontypes": [{"id": 13, "name": "type.D", "category_id": 1, "is_primary": true, "is_visible": true, "rarity_id": 2, "bundle_id": 7},
                    {"id": 12, "name": "type.C", "category_id": 1, "is_primary": true, "is_visible": true, "rarity_id": 1,
                     "in_packs": true, "blueprints_needed": 10},
                    {"id": 11, "name": "type.B", "category_id": 1, "is_primary": true, "is_visible": true, "rarity_id": 3},
                    {"id": 10, "name": "type.A", "category_id": 1, "is_primary": true, "is_visible": true, "rarity_id": 4},
                    {"id": 15, "name": "type.Hidden", "category_id": 1, "is_primary": true, "is_visible": false},
                    {"id": 14, "name": "type.E", "category_id": 2, "is_primary": true, "is_visible": true},
                    {"id": 20, "name": "type.F", "category_id": 1, "is_primary": false, "is_visible": true}],
    "weapons": [{"id": 100, "name": "weapon.A", "weapon_type_id": 10, "rarity_id": 0},
                {"id": 101, "name": "weapon.AMod", "weapon_type_id": 10, "rarity_id": 2},
                {"id": 140, "name": "weapon.E", "weapon_type_id": 14, "rarity_id": 0},
                {"id": 200, "name": "weapon.F", "weapon_type_id": 20, "rarity_id": 0}],
    "milestones": [{"id": 1, "valor_required": 1200, "item_type_id": 4, "item_id": 11}],
    "storebundles": [{"id": 7, "name": "bundle", "category_id": 4, "price_paragon": 500, "price_gold": 0,
                      "items": [{"item_id": 13, "item_type_id": 4, "amount": 1}]}],
    "gameconfig": {"blueprint_cost_paragon": 100,
                   "upgrades": {"primary_weapon_cost_gold_level": 100, "secondary_weapon_cost_gold_level": 100,
                                "avatar_type_cost_gold_level": 100, "paragon_to_gold_ratio": 10}}})";

// Puts the grid screen over a small player record and notes the screens it asks for. A test calls
// Open, looks at the tiles, then calls Close, and may open again on the same rig.
struct GridRig : test::ArmoryScreenRig {
    std::vector<ScreenId> asked;
    engine::GameObject* root = nullptr;
    ArmoryWeaponSelectionGrid* screen = nullptr;

    void OnRequest(const ScreenTransitionType&, const ScreenId& s, const void* const&) { asked.push_back(s); }

    GridRig() : ArmoryScreenRig(GridDocument) {
        auto& user = *cache->UserData;
        user.Profile->Gold = 1000;
        // The list has to exist before the loop can push into it.
        user.Loadouts.emplace();
        // The versus loadout takes position 0 and the survival loadout position 1. Open takes this
        // position, not the loadout's ID.
        for (int id : {1, data::LoadoutData::SurvivalLoadoutID}) {
            auto loadout = std::make_shared<data::LoadoutData>();
            loadout->ID = id;
            // Weapon 101 is the mod of type 10, not its base weapon 100, so a test can tell the
            // equipped weapon from the one a tile press chooses.
            loadout->PrimaryID = 101;
            loadout->SecondaryID = 200;
            user.Loadouts->push_back(loadout);
        }
        user.WeaponTypes.emplace();
        // The last two arguments are the upgrade level reached and the weapon's own level, which
        // caps it: record(10, true, 0, 2, 5) is shown as 2/5.
        const auto record = [&](int id, bool owned, int blueprints, int upgrade, int level) {
            auto r = std::make_shared<data::PlayerWeaponTypeData>();
            r->ID = id;
            r->IsOwned = owned;
            r->BlueprintsCollected = blueprints;
            r->UpgradeLevelID = upgrade;
            r->LevelID = level;
            user.WeaponTypes->push_back(r);
        };
        // Type 10 has room to upgrade and type 14 has none. Types 12 and 13 hold three blueprints
        // each. Types 11 and 20 get no record, so the grid must also cope with types the player
        // data does not mention.
        record(10, true, 0, 2, 5);
        record(12, false, 3, 1, 1);
        record(13, false, 3, 1, 1);
        record(14, true, 0, 5, 5);
        requests->Register(this, &GridRig::OnRequest);
        root = Build("ArmoryWeaponGridScreen");
        screen = root != nullptr ? root->GetComponent<ArmoryWeaponSelectionGrid>() : nullptr;
        // A missing layout or component leaves screen null, which the tests check with an ASSERT
        // before they use it.
        if (screen == nullptr) return;
        screen->PlayerCache = cache;
        screen->AlertService = alerts;
    }
    // The registration holds a pointer to this rig, so it must end before the rig does.
    ~GridRig() { requests->UnRegister(this, &GridRig::OnRequest); }

    // The type and loadout go into the shared context before the transition starts, because the
    // screen is told nothing about them by the transition itself. The default Push is a fresh
    // visit; Pop stands for coming back from a sub-screen.
    void Open(ArmorySelectionType type, int loadoutIndex,
              ScreenTransitionType transition = ScreenTransitionType::Push) {
        context->SelectionType = type;
        context->Loadout = (*cache->UserData->Loadouts)[static_cast<std::size_t>(loadoutIndex)];
        screen->TransitionIn({.Transition = transition, .NewScreen = ScreenId::ArmoryGridSelection});
    }
    void Close() { screen->TransitionOut({.NewScreen = ScreenId::Armory}); }
    // Keeps the order of the screen's entries, so comparing the result checks the sorting as well
    // as the contents.
    std::vector<std::int32_t> Tiles() const {
        std::vector<std::int32_t> ids;
        for (const auto* entry : screen->Entries()) ids.push_back(entry->ID);
        return ids;
    }
    // Null when no tile has the ID. The tests dereference the result directly, so they may ask
    // only for types that the open slot shows.
    ArmoryWeaponEntry* Tile(std::int32_t id) const {
        for (auto* entry : screen->Entries())
            if (entry->ID == id) return entry;
        return nullptr;
    }
};

TEST(WeaponTypeGrid, TheSlotsTypesByCategoryOwnedThenValorThenLocked) {
    GridRig rig;
    ASSERT_NE(rig.screen, nullptr);
    rig.Open(ArmorySelectionType::PrimaryWeapon, 0);
    // The document lists category 1 as 13, 12, 11, 10, so this order cannot come from the data.
    // Type 10 is owned, 11 is on the valor road, and the locked 12 and 13 follow by rarity 1 and
    // 2; then category 2 brings 14. Hidden 15 and secondary 20 are left out.
    EXPECT_EQ(rig.Tiles(), (std::vector<std::int32_t>{10, 11, 12, 13, 14}))
        << "within a bucket, lowest rarity first";
    ASSERT_EQ(rig.screen->Sections().size(), 2u) << "a category without the slot's types has no section";
    EXPECT_EQ(rig.screen->Sections()[0]->CategoryID, 1);
    EXPECT_TRUE(rig.Tile(10)->IsEquipped());
    EXPECT_TRUE(rig.Tile(12)->IsLocked());
    rig.Close();
    // Closing must empty the list, or the tiles of the primary slot would still stand beside the
    // secondary one's on the next visit.
    EXPECT_TRUE(rig.screen->Entries().empty());

    rig.Open(ArmorySelectionType::SecondaryWeapon, 0);
    EXPECT_EQ(rig.Tiles(), (std::vector<std::int32_t>{20}));
    rig.Close();
}

TEST(WeaponTypeGrid, EachTileShowsItsRequirement) {
    GridRig rig;
    rig.Open(ArmorySelectionType::PrimaryWeapon, 0);
    // Three blueprints collected of the ten in blueprints_needed.
    EXPECT_EQ(rig.Tile(12)->Requirement(), "<sprite name=\"EmojiBlueprint\">3/10");
    EXPECT_EQ(rig.Tile(12)->RequirementColor(), WeaponUtils::GetRarityColor(*rig.colors, 1));
    // The amount is the valor_required of the milestone whose item is type 11.
    EXPECT_EQ(rig.Tile(11)->Requirement(), "<sprite name=\"EmojiValor\">1200");
    EXPECT_EQ(rig.Tile(13)->Requirement(), "<sprite name=\"EmojiParagon\">200")
        << "500 less 3 blueprints of 100";
    // The same type 10 is read again below with the survival loadout, where it does show a level.
    EXPECT_EQ(rig.Tile(10)->Requirement(), "") << "a versus loadout";
    EXPECT_FALSE(rig.Tile(10)->IsUpgradeable());
    rig.Close();

    rig.Open(ArmorySelectionType::PrimaryWeapon, 1);
    EXPECT_EQ(rig.Tile(10)->Requirement(), "armory.weaponlevel[2/5]");
    // The next level is 3 at 100 gold a level, so the price is 3 * 100 = 300, within the profile's
    // 1000.
    EXPECT_TRUE(rig.Tile(10)->IsUpgradeable()) << "300 gold pays level 3";
    // Its upgrade level 5 equals its weapon level 5, so the gold at hand makes no difference.
    EXPECT_FALSE(rig.Tile(14)->IsUpgradeable()) << "at its weapon level";
    rig.Close();
}

TEST(WeaponTypeGrid, ATilePressOpensTheWeaponMenuOnTheTypesBaseWeapon) {
    GridRig rig;
    rig.Open(ArmorySelectionType::PrimaryWeapon, 0);
    // The tile's event is raised directly with the tile as its argument, so no pointer input or
    // hit test is involved.
    rig.Tile(10)->MaximizeToggled.Invoke(*rig.Tile(10));
    // The loadout carries the mod 101, yet the context gets 100, the rarity 0 weapon of the type.
    EXPECT_EQ(rig.context->EquippedID(), 100);
    EXPECT_EQ(rig.context->ViewID, 100);
    ASSERT_EQ(rig.asked.size(), 1u);
    EXPECT_EQ(rig.asked[0], ScreenId::ArmoryWeaponList);
    rig.Close();
}

TEST(WeaponTypeGrid, OpeningEasesToTheEquippedCategoryAndComingBackKeepsTheOffset) {
    GridRig rig;
    ASSERT_NE(rig.screen, nullptr);
    // A view much shorter than the sections, so that the second section lies below it.
    auto* view = FindUiNode(*rig.root, "Scroll")->GetComponent<engine::ui::RectTransform>();
    // Both anchors sit at the same height, so the size delta alone sets the view's height to 60,
    // while the width still follows the parent.
    view->SetAnchorMin({0.04f, 0.5f});
    view->SetAnchorMax({0.96f, 0.5f});
    view->SetSizeDelta({0.0f, 60.0f});
    (*rig.cache->UserData->Loadouts)[0]->PrimaryID = 140;  // category 2, the second section
    rig.Open(ArmorySelectionType::PrimaryWeapon, 0);
    rig.Step(1);
    ASSERT_TRUE(rig.screen->Scrolling());
    rig.Step(1, 0.25f);
    const float halfway = rig.screen->ScrollOffset();
    // With the 0.25 before it this makes 0.55, just past the end of the ease, so the offset read
    // next is the final one.
    rig.Step(1, 0.3f);
    EXPECT_FALSE(rig.screen->Scrolling()) << "the ease lasts 0.5 s";
    const float target = rig.screen->ScrollOffset();
    EXPECT_GT(halfway, 0.5f * target) << "eased out: past half the way at half the time";
    EXPECT_LT(halfway, target);
    // The tops are compared in world space, so the check needs no knowledge of section heights or
    // of the offset's number.
    const float sectionTop = rig.screen->Sections()[1]
                                 ->GetGameObject()
                                 .GetComponent<engine::ui::RectTransform>()
                                 ->GetWorldCorners()[1]
                                 .y;
    EXPECT_NEAR(sectionTop, view->GetWorldCorners()[1].y, 1.0f) << "the equipped category at the view's top";

    // Back from the weapon menu the list is where it was; opened again from the loadout screen it eases
    // again.
    rig.Close();
    // Closing sets the live offset to 0, so the place to return to has to be kept apart from it.
    EXPECT_EQ(rig.screen->ScrollOffset(), 0.0f);
    // Only the transition differs from the first opening; Pop is what makes the screen restore the
    // offset at once instead of easing.
    rig.Open(ArmorySelectionType::PrimaryWeapon, 0, ScreenTransitionType::Pop);
    rig.Step(1);
    EXPECT_FALSE(rig.screen->Scrolling());
    EXPECT_FLOAT_EQ(rig.screen->ScrollOffset(), target);
    rig.Close();
    rig.Open(ArmorySelectionType::PrimaryWeapon, 0);
    rig.Step(1);
    EXPECT_TRUE(rig.screen->Scrolling());
    // A fresh visit ignores the kept offset: after its first step the ease is running but has not
    // yet moved the list from 0.
    EXPECT_EQ(rig.screen->ScrollOffset(), 0.0f) << "from the top";
    rig.Close();
}

}  // namespace
}  // namespace skyrend::ui
