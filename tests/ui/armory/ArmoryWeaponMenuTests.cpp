// The weapon and perk menu: the unlock rule's eight cases and the blueprint discount, the upgrade's cost and
// paragon top-up, the refusal rule of an optimistic equip; and the screen built from its shipped layout
// over the typed backend client and a local HTTP server with recorded replies: the list's order, the
// optimistic equip with its refusal, restore and toast, the upgrade sent once per answer, and the practice
// try with the weapon on view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "data/staticdata/StaticData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/util/CustomColors.h"
#include "support/FakeVisualData.h"
#include "support/NullVireoService.h"
#include "ui/armory/ArmoryContext.h"
#include "ui/armory/ArmoryRules.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/armory/ArmoryWeaponMenu.h"
#include "ui/armory/WeaponStatsView.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/store/StoreTestSupport.h"

namespace skyrend::ui {
namespace {

// Rows set facts of several cases at once, so the table checks the order of precedence as well as
// each case. The owned row also carries a bundle price of 100 and still has to come out as case 1.
// The valor row is also in season and stays case 4.
TEST(UnlockRule, TheFirstCaseThatHoldsDecides) {
    // Builds a fresh UnlockFacts for each call, so a row starts from the defaults and no fact
    // leaks from one row into the next.
    const auto with = [](auto change) {
        UnlockFacts facts;
        change(facts);
        return ClassifyUnlock(facts);
    };
    // The hints are computed while the array is initialised. The loop below only compares finished
    // results.
    const struct {
        const char* name;
        UnlockHint hint;
        int expectedCase;
        std::optional<UnlockAction> action;
        const char* text;
    } cases[] = {
        {"owned", with([](UnlockFacts& f) {
             f.Owned = true;
             f.BundleParagonPrice = 100;
         }),
         1, std::nullopt, ""},
        {"a mod of a locked stock weapon", with([](UnlockFacts& f) {
             f.RarityID = 2;
             f.StockWeaponLocked = true;
             f.BundleParagonPrice = 100;
             f.ValorRequired = 10;
         }),
         2, std::nullopt, "armory.unlockweaponfirst"},
        {"a perk ignores the stock weapon", with([](UnlockFacts& f) {
             // The same rarity and locked stock weapon give case 2 in the row above. PerkMode
             // alone lets the rule pass that case and reach the season pass.
             f.RarityID = 2;
             f.StockWeaponLocked = true;
             f.PerkMode = true;
             f.InSeason = true;
         }),
         5, UnlockAction::Season, "armory.unlockseasonpass"},
        {"a bundle", with([](UnlockFacts& f) {
             f.BundleParagonPrice = 100;
             f.ValorRequired = 10;
         }),
         3, UnlockAction::Purchase, "armory.unlocknow"},
        {"the valor road before the season", with([](UnlockFacts& f) {
             f.ValorRequired = 10;
             f.InSeason = true;
         }),
         4, UnlockAction::ValorRoad, "armory.unlockvalorroad"},
        {"a survival stage", with([](UnlockFacts& f) {
             f.SurvivalStage = 3;
             f.InPacks = true;
         }),
         6, UnlockAction::Survival, "armory.unlocksurvival"},
        {"packs", with([](UnlockFacts& f) { f.InPacks = true; }), 7, UnlockAction::StorePack,
         "armory.unlockopenpacks"},
        {"nothing known", with([](UnlockFacts&) {}), 8, UnlockAction::Unknown, "armory.unlockunknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hint.Case, c.expectedCase) << c.name;
        EXPECT_EQ(c.hint.Action, c.action) << c.name;
        EXPECT_EQ(c.hint.TextTerm, c.text) << c.name;
        EXPECT_EQ(c.hint.ShowEquip, c.expectedCase == 1) << c.name;
        // Cases 2 and 8 leave the unlock button dead: the first has no action at all, the second
        // has the action Unknown, which leads nowhere. Case 1 shows the equip button instead.
        EXPECT_EQ(c.hint.UnlockInteractable, c.expectedCase >= 3 && c.expectedCase <= 7) << c.name;
    }
    // The parameter is rich text with the sprite and colour tags already in it, and the number
    // goes in without a thousands separator. A change to the markup has to be made here too.
    EXPECT_EQ(with([](UnlockFacts& f) { f.ValorRequired = 1200; }).TextParameters,
              std::vector<std::string>{"<sprite name=\"EmojiValor\"><color=#ffffff>1200</color>"});
    EXPECT_EQ(with([](UnlockFacts& f) { f.SurvivalStage = 3; }).TextParameters,
              std::vector<std::string>{"3"});
}

// Each blueprint takes 200 off the price of 1000: three give 1000 - 600 = 400, while six would
// give -200 and are held at 0. BlueprintsLeft has a value only when the player holds at least one
// blueprint, so callers must test it before reading it.
TEST(UnlockRule, BlueprintsLowerTheBundlePriceToNoLessThanZero) {
    const struct {
        int blueprints;
        int price;
        bool left;
    } cases[] = {{0, 1000, false}, {3, 400, true}, {6, 0, true}};
    for (const auto& c : cases) {
        UnlockFacts facts;
        facts.BundleParagonPrice = 1000;
        facts.Blueprints = c.blueprints;
        facts.BlueprintCostParagon = 200;
        const UnlockHint hint = ClassifyUnlock(facts);
        EXPECT_EQ(hint.Price, c.price) << c.blueprints;
        EXPECT_EQ(hint.BlueprintsLeft.has_value(), c.left) << c.blueprints;
    }
}

// The arguments are gold cost per level, upgrade level, weapon level, gold held, paragon held and
// gold per paragon. The cost is that of the next level, 500 * (1 + 1) = 1000. The missing 850 gold
// divided by 100 is 8.5, which must round up to 9.
TEST(UpgradeRule, CostEligibilityAndTheParagonThatPaysTheRest) {
    // Cost 1000 (500 a level, upgrade level 1) with 150 gold at 100 gold a paragon.
    const UpgradeState short_ = ComputeUpgrade(500, 1, 3, 150, 9, 100);
    EXPECT_EQ(short_.Cost, 1000);
    EXPECT_TRUE(short_.LevelEligible);
    EXPECT_FALSE(short_.GoldEligible);
    EXPECT_TRUE(short_.ParagonEligible) << "150 + 900 pays 1000";
    EXPECT_EQ(short_.ParagonAmount, 9) << "8 paragon would pay only 950";
    EXPECT_FALSE(ComputeUpgrade(500, 1, 3, 150, 8, 100).ParagonEligible);

    // A ratio of 0 gives paragon no worth, so there must be no division by it. The 50 paragon held
    // then change nothing: paragon eligibility falls back to the gold answer and the amount stays
    // 0.
    const UpgradeState worthless = ComputeUpgrade(500, 1, 3, 150, 50, 0);
    EXPECT_EQ(worthless.ParagonEligible, worthless.GoldEligible);
    EXPECT_EQ(worthless.ParagonAmount, 0);

    // Level and gold are judged apart, so plenty of gold does not hide that the level cap is
    // reached. With no gold missing, the paragon amount is 0.
    const UpgradeState rich = ComputeUpgrade(500, 3, 3, 100000, 0, 100);
    EXPECT_FALSE(rich.LevelEligible) << "the upgrade level has reached the weapon level";
    EXPECT_TRUE(rich.GoldEligible);
    EXPECT_EQ(rich.ParagonAmount, 0);
}

// Restored takes the id now in the slot and returns the one that should stand there. It gives back
// OldID only if the slot still holds NewID and OldID is not 0; otherwise the current id is
// returned unchanged. A late refusal therefore cannot overwrite a newer choice.
TEST(SentEquip, ARefusalRestoresOnlyWhatItsOwnEquipWrote) {
    const SentEquip sent{.Slot = 0, .OldID = 100, .NewID = 105};
    EXPECT_EQ(sent.Restored(105), 100);
    EXPECT_EQ(sent.Restored(101), 101) << "a later equip of the slot stays";
    EXPECT_EQ((SentEquip{.Slot = 0, .OldID = 0, .NewID = 105}).Restored(105), 105) << "no id to restore";
}

// Type 10 (primary): stock 100, owned mods 101 and 106 (rarity 2) and 105 (4), locked visible 102 (3),
// locked hidden 103 (1), another rarity-0 row 104. Type 20 (secondary): stock 200. Perks 31, 32 of tier 1.
constexpr const char* WeaponDocument = R"({
    "weapontypes": [{"id": 10, "name": "type.Blaster", "is_primary": true},
                    {"id": 20, "name": "type.Pistol", "is_primary": false}],
    "weapons": [{"id": 100, "name": "weapon.Blaster", "weapon_type_id": 10, "rarity_id": 0, "damage": 100},
                {"id": 101, "name": "weapon.Rare", "weapon_type_id": 10, "rarity_id": 2, "damage": 100},
                {"id": 102, "name": "weapon.Epic", "weapon_type_id": 10, "rarity_id": 3, "is_visible": true},
                {"id": 103, "name": "weapon.Hidden", "weapon_type_id": 10, "rarity_id": 1, "is_visible": false},
                {"id": 104, "name": "weapon.Other", "weapon_type_id": 10, "rarity_id": 0},
                {"id": 105, "name": "weapon.Legend", "weapon_type_id": 10, "rarity_id": 4},
                {"id": 106, "name": "weapon.Rare2", "weapon_type_id": 10, "rarity_id": 2},
                {"id": 200, "name": "weapon.Pistol", "weapon_type_id": 20, "rarity_id": 0}],
    "perks": [{"id": 31, "name": "perk.A", "tier_id": 1, "rarity_id": 1, "is_visible": true},
              {"id": 32, "name": "perk.B", "tier_id": 1, "rarity_id": 3, "is_visible": true}],
    "gameconfig": {"blueprint_cost_paragon": 200,
                   "upgrades": {"primary_weapon_cost_gold_level": 500, "secondary_weapon_cost_gold_level": 300,
                                "avatar_type_cost_gold_level": 100, "paragon_to_gold_ratio": 100}}})";

// Records practice connections instead of making them. The loadout is stored by value, so a later
// change to the caller's object does not alter what a test reads.
struct Practice final : skyrend::test::NullVireoService {
    std::vector<std::pair<data::UserLoadoutData, std::int32_t>> Tries;
    void ConnectToPractice(const data::UserLoadoutData& loadout, std::int32_t perk) override {
        Tries.emplace_back(loadout, perk);
    }
};

// The player's records and the screen for the menu tests. The constructor fills the cache, builds
// the layout and then hands the screen its services; if the layout or its component is absent,
// screen stays null and the services are not assigned.
struct WeaponMenuRig : test::ArmoryScreenRig {
    std::shared_ptr<Practice> practice = std::make_shared<Practice>();
    std::shared_ptr<test::Yes> boxes = std::make_shared<test::Yes>();
    engine::GameObject* root = nullptr;
    ArmoryWeaponMenu* screen = nullptr;

    WeaponMenuRig() : ArmoryScreenRig(WeaponDocument) {
        auto& user = *cache->UserData;
        user.Profile->Perk1ID = 31;
        user.Profile->Gold = 10000;
        // Loadouts is optional, so it is given an empty list before anything is pushed through it.
        // The weapon, type and perk lists below need the same step.
        user.Loadouts.emplace();
        // This order fixes the indices that Open takes: 0 to 2 are the versus loadouts with ids 1
        // to 3, and 3 is the survival loadout. Reordering the ids would make tests open the wrong
        // loadout.
        for (int id : {1, 2, 3, data::LoadoutData::SurvivalLoadoutID}) {
            auto loadout = std::make_shared<data::LoadoutData>();
            loadout->ID = id;
            loadout->PrimaryID = 100;
            loadout->SecondaryID = 200;
            user.Loadouts->push_back(loadout);
        }
        user.Weapons.emplace();
        // Ids 102, 103 and 104 are left out and so count as not owned, which the expected list
        // order depends on.
        for (int id : {100, 101, 105, 106, 200}) {
            auto record = std::make_shared<data::PlayerWeaponData>();
            record->ID = id;
            record->Amount = 1;
            user.Weapons->push_back(record);
        }
        user.WeaponTypes.emplace();
        auto type = std::make_shared<data::PlayerWeaponTypeData>();
        type->ID = 10;
        type->IsOwned = true;
        // Weapon level 3 above upgrade level 1 leaves room for an upgrade, and the 10000 gold
        // covers its cost of 1000. Both are needed for the survival test to find the upgrade
        // payable.
        type->LevelID = 3;
        type->UpgradeLevelID = 1;
        user.WeaponTypes->push_back(type);
        user.Perks.emplace();
        auto perk = std::make_shared<data::PlayerPerkData>();
        perk->ID = 31;
        perk->IsOwned = true;
        user.Perks->push_back(perk);
        root = Build("ArmoryWeaponScreen");
        screen = root != nullptr ? root->GetComponent<ArmoryWeaponMenu>() : nullptr;
        if (screen == nullptr) return;
        // The rig's own services, which a container would inject further.
        screen->PlayerCache = cache;
        screen->AlertService = alerts;
        screen->ApiService = client;
        screen->VireoService = practice;
        screen->BlockingMessage = toasts;
        screen->MessageBox = boxes;
        // Reads the flag at each call, so a test can go offline after the rig is built. It
        // captures this, so the rig must stay in place while the screen can call it.
        screen->ServiceAvailable = [this] { return online; };
    }
    bool online = true;

    // The context must be filled before TransitionIn, which itself carries only the screen id. The
    // loadout comes from the cache's own list, so an equip can be checked there. The index is not
    // range checked and must be 0 to 3. In perk mode the slot is the tier number.
    void Open(ArmorySelectionType type, int loadoutIndex, std::int32_t id, std::int32_t slot) {
        context->SelectionType = type;
        context->SetEquippedID(id);
        context->SlotID = slot;
        context->Loadout = (*cache->UserData->Loadouts)[static_cast<std::size_t>(loadoutIndex)];
        screen->TransitionIn({.NewScreen = ScreenId::ArmoryWeaponList});
    }
    void Close() {
        screen->TransitionOut({.OldScreen = ScreenId::ArmoryWeaponList, .NewScreen = ScreenId::Armory});
    }
    std::vector<std::int32_t> Rows() const {
        std::vector<std::int32_t> ids;
        for (const ModEntry* entry : screen->Entries()) ids.push_back(entry->ID);
        return ids;
    }
    // Raises the row's own selection event, so no canvas click is needed. The id must belong to a
    // listed row, because the lookup result is dereferenced unchecked.
    void Select(std::int32_t id) { screen->EntryWithID(id)->EntrySelected.Invoke(*screen->EntryWithID(id)); }
    // Registers the reply under both the plain and the versioned path, so the request is answered
    // in either form.
    void Route(const std::string& path, data::test::CannedReply reply) {
        server.Route("POST", path, reply);
        server.Route("POST", Versioned(path), reply);
    }
    // Compares only the end of the path, so whatever stands before it does not matter to the
    // count.
    int RequestsTo(const std::string& path) const {
        int count = 0;
        for (const auto& request : server.Requests()) count += request.Path.ends_with(path) ? 1 : 0;
        return count;
    }
};

TEST(WeaponMenu, ListsTheStockWeaponThenOwnedModsThenVisibleLockedMods) {
    WeaponMenuRig rig;
    ASSERT_NE(rig.screen, nullptr);
    rig.Open(ArmorySelectionType::PrimaryWeapon, 0, 100, 0);
    // Ownership ranks before rarity: 102 has rarity 3 yet follows 101 and 106 with rarity 2,
    // because it is locked. 103 is hidden and 104 is a second rarity-0 row, and neither is owned,
    // so both are missing. The sort must be stable to keep 101 ahead of 106.
    EXPECT_EQ(rig.Rows(), (std::vector<std::int32_t>{100, 105, 101, 106, 102}))
        << "highest rarity first, equal rarities in static-data order";
    EXPECT_TRUE(rig.screen->EntryWithID(100)->IsEquipped());
    EXPECT_TRUE(rig.screen->EntryWithID(102)->IsLocked());
    EXPECT_TRUE(rig.screen->BaseStatsShowing()) << "a versus loadout";

    // A locked mod on view offers its unlock hint; nothing grants it here.
    rig.Select(102);
    // The stock weapon is owned, so case 2 does not apply, and the document gives 102 no bundle,
    // valor level, season, stage or pack. The rule falls through to its last case.
    EXPECT_EQ(rig.screen->LastHint().Case, 8);
    EXPECT_EQ(rig.screen->CurrentUnlockAction(), UnlockAction::Unknown);
    rig.Close();
    EXPECT_TRUE(rig.screen->Entries().empty());
}

TEST(WeaponMenu, AnEquipShowsAtOnceAndARefusalRestoresTheOldWeaponWithAToast) {
    WeaponMenuRig rig;
    // The refusal comes with status 200 and is told only by the success flag in the body, so the
    // client has to read the body and not just the status.
    rig.Route("/api/user/edit/loadout",
              test::Json(200, R"({"success": false, "error": {"message": "Loadout refused"}})"));
    rig.Open(ArmorySelectionType::PrimaryWeapon, 0, 100, 0);
    rig.Select(105);
    rig.screen->OnEquipPressed();
    const auto& loadout = (*rig.cache->UserData->Loadouts)[0];
    // Checked before the rig steps, so the new id must have been written by the press itself and
    // not by the reply.
    EXPECT_EQ(loadout->PrimaryID, 105) << "optimistic";
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.toasts->Shown.empty(); }));
    EXPECT_EQ(loadout->PrimaryID, 100) << "restored";
    EXPECT_EQ(rig.RequestsTo("/api/user/edit/loadout"), 1);
    rig.Close();
}

TEST(WeaponMenu, OfflineAnEquipOrUpgradeChangesNothingAndToastsThatTheServiceIsNotAvailable) {
    WeaponMenuRig rig;
    rig.online = false;
    // Opens the survival loadout, where an upgrade is offered, so one screen serves both presses.
    // Each press must give its own toast, and neither may reach the server.
    rig.Open(ArmorySelectionType::PrimaryWeapon, 3, 100, 3);
    rig.Select(105);
    rig.screen->OnEquipPressed();
    EXPECT_EQ((*rig.cache->UserData->Loadouts)[3]->PrimaryID, 100);
    rig.screen->OnUpgradePressed();
    EXPECT_FALSE(rig.screen->UpgradeInFlight());
    EXPECT_EQ(rig.toasts->Shown,
              (std::vector<std::string>{"general.servicenotavailable", "general.servicenotavailable"}));
    EXPECT_TRUE(rig.server.Requests().empty());
    rig.Close();
}

TEST(WeaponMenu, ADroppedEquipIsUndoneToo) {
    WeaponMenuRig rig;
    // A server error with an empty body brings no message to show, yet it must take the same path
    // as a refusal: restore the slot and raise a toast.
    rig.Route("/api/user/edit/loadout", test::Json(500, ""));
    rig.Open(ArmorySelectionType::PrimaryWeapon, 0, 100, 0);
    rig.Select(101);
    rig.screen->OnEquipPressed();
    const auto& loadout = (*rig.cache->UserData->Loadouts)[0];
    // The press has already put 101 in the slot, so this condition cannot hold until the restore
    // has run.
    ASSERT_TRUE(rig.StepUntil([&] { return loadout->PrimaryID == 100; }));
    EXPECT_FALSE(rig.toasts->Shown.empty());
    rig.Close();
}

TEST(WeaponMenu, ThePracticeTryPlaysTheWeaponOnViewAtLevelZeroWithARealPerk) {
    WeaponMenuRig rig;
    rig.Open(ArmorySelectionType::PrimaryWeapon, 1, 100, 1);
    rig.Select(105);
    rig.screen->OnTryPressed();
    ASSERT_EQ(rig.practice->Tries.size(), 1u);
    const auto& [loadout, perk] = rig.practice->Tries[0];
    EXPECT_EQ(loadout.ID, 2);
    EXPECT_EQ(loadout.PrimaryID, 105);
    // The player's type is at upgrade level 1, so the 0 is set for the try and not copied from the
    // record. The secondary weapon does come from the opened loadout.
    EXPECT_EQ(loadout.PrimaryUpgradeLevelID, 0);
    EXPECT_EQ(loadout.SecondaryID, 200);
    EXPECT_EQ(perk, 31) << "the perk equipped in tier 1";
    rig.Close();
}

TEST(WeaponMenu, TheSurvivalLoadoutUpgradesOnceAtATime) {
    WeaponMenuRig rig;
    rig.Route("/api/user/upgrade/weapon", test::Json(200, R"({"inventory": []})"));
    rig.Open(ArmorySelectionType::PrimaryWeapon, 3, 100, 3);
    EXPECT_FALSE(rig.screen->BaseStatsShowing());
    // From the document's 500 gold a level for primary weapons and upgrade level 1: 500 * 2 =
    // 1000.
    EXPECT_EQ(rig.screen->Upgrade().Cost, 1000);
    EXPECT_TRUE(rig.screen->Upgrade().GoldEligible);
    EXPECT_TRUE(FindUiNode(*rig.root, "Info/Upgrade")->ActiveSelf());
    rig.screen->OnUpgradePressed();
    // Pressed again before the rig steps, while the first request is still waiting. The in-flight
    // flag must be set inside the first press, or a second paid request would go out. The answer
    // clears the flag.
    rig.screen->OnUpgradePressed();
    EXPECT_TRUE(rig.screen->UpgradeInFlight());
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.screen->UpgradeInFlight(); }));
    EXPECT_EQ(rig.RequestsTo("/api/user/upgrade/weapon"), 1) << "a double tap sends one paid request";
    rig.Close();
}

TEST(WeaponMenu, PerkModeListsTheTierAndEquipsOptimistically) {
    WeaponMenuRig rig;
    rig.Route("/api/user/edit/perk",
              test::Json(200, R"({"success": false, "error": {"message": "Perk refused"}})"));
    rig.Open(ArmorySelectionType::Perk, 0, 31, 1);
    // Perk 31 has rarity 1 and 32 has rarity 3, so ownership outranks rarity in perk mode as well.
    EXPECT_EQ(rig.Rows(), (std::vector<std::int32_t>{31, 32})) << "owned first";
    rig.Select(32);
    EXPECT_EQ(rig.screen->LastHint().Case, 8);
    rig.Select(31);
    rig.screen->OnEquipPressed();
    // Perk 31 is already the one in tier 1, so the profile reads 31 throughout and the toast is
    // the sign that the refusal has arrived.
    ASSERT_TRUE(rig.StepUntil([&] { return !rig.toasts->Shown.empty(); }));
    EXPECT_EQ(rig.cache->UserData->Profile->Perk1ID, 31);
    rig.Close();
}

}  // namespace
}  // namespace skyrend::ui
