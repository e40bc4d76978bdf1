// The pilot screens built from their shipped layouts over the player cache, the static data, a visual
// catalogue the test answers, and the typed backend client with a local HTTP server: the pilot list in type
// id order whatever order its icons arrive in, the pilot menu's jet trails with the rarity-0 trail first, an
// optimistic look equip whose refusal restores the worn look and announces it again, the pilot type's stats
// with the switcher, the upgrade's paths, the expanded view and the rarity pedestal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/UserData.h"
#include "engine/ui/Text.h"
#include "foundation/util/ColorExtensions.h"
#include "online/client/GameSignals.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/armory/PilotScreens.h"
#include "ui/armory/WeaponTypeGrid.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/social/PartyPedestal.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {
namespace {

// Pilot types 3, 1, 2 (in this data order) with base looks 30, 10, 20 and a skin 11 of type 1; trails 5
// (rarity 2), 6 (rarity 0), 7 (rarity 4).
constexpr const char* PilotDocument = R"({
    "avatartypes": [{"id": 3, "name": "pilot/type.C", "is_visible": true},
                    {"id": 1, "name": "pilot/type.A", "is_visible": true, "health": 100, "shield": 60, "fuel": 80, "speed": 4.25},
                    {"id": 2, "name": "pilot/type.B", "is_visible": true}, {"id": 4, "name": "pilot/type.Empty", "is_visible": true}],
    "avatars": [{"id": 30, "name": "pilot.C", "avatar_type_id": 3, "rarity_id": 0, "is_visible": true},
                {"id": 10, "name": "pilot.A", "avatar_type_id": 1, "rarity_id": 0, "is_visible": true},
                {"id": 11, "name": "pilot.ASkin", "avatar_type_id": 1, "rarity_id": 3, "is_visible": true},
                {"id": 20, "name": "pilot.B", "avatar_type_id": 2, "rarity_id": 0, "is_visible": true}],
    "jets": [{"id": 5, "name": "jet.E", "rarity_id": 2, "is_visible": true}, {"id": 6, "name": "jet.F", "rarity_id": 0, "is_visible": true},
             {"id": 7, "name": "jet.G", "rarity_id": 4, "is_visible": true}],
    "gameconfig": {"upgrades": {"avatar_type_cost_gold_level": 100, "paragon_to_gold_ratio": 100}}})";

struct PilotRig : test::ArmoryScreenRig {
    // Screen requests and confirmed look changes are recorded in the order they arrive, so a test
    // can check both what was sent and its sequence.
    std::vector<ScreenId> asked;
    std::shared_ptr<online::AvatarChangeConfirmedSignal> confirmed =
        std::make_shared<online::AvatarChangeConfirmedSignal>();
    std::vector<std::int32_t> announced;

    void OnRequest(const ScreenTransitionType&, const ScreenId& s, const void* const&) { asked.push_back(s); }
    void OnConfirmed(const std::int32_t& id) { announced.push_back(id); }

    // The player wears look 10 and trail 6 and owns looks 10 and 11, both of type 1. Type 1 is
    // also the one owned type, which leaves types 2 and 3 locked.
    PilotRig() : ArmoryScreenRig(PilotDocument) {
        auto& user = *cache->UserData;
        user.Profile->AvatarID = 10;
        user.Profile->JetID = 6;
        // The list has to be created before anything can be pushed into it, and the same goes for
        // AvatarTypes further down.
        user.Avatars.emplace();
        for (int id : {10, 11}) {
            auto look = std::make_shared<data::PlayerAvatarData>();
            look->ID = id;
            look->IsOwned = true;
            user.Avatars->push_back(look);
        }
        user.AvatarTypes.emplace();
        auto type = std::make_shared<data::PlayerAvatarTypeData>();
        type->ID = 1;
        type->IsOwned = true;
        user.AvatarTypes->push_back(type);
        // Visuals are added for the three base looks, the ones whose icons the pilot list shows.
        for (int id : {10, 20, 30}) visuals->Add(visuals->Avatars, id);
        // Both signals are given this object as the receiver, so the destructor has to unregister
        // the same pairs. The signals are held by shared pointers and may outlive the rig, and a
        // later call would then reach a destroyed object.
        requests->Register(this, &PilotRig::OnRequest);
        confirmed->Register(this, &PilotRig::OnConfirmed);
    }
    ~PilotRig() {
        requests->UnRegister(this, &PilotRig::OnRequest);
        confirmed->UnRegister(this, &PilotRig::OnConfirmed);
    }
    // Answers the waiting icon loads for one look, which lets a test choose the order of arrival.
    // It walks by index, which stays valid if answering a load adds another to the list.
    void ArriveIcon(int avatarID) {
        for (std::size_t i = 0; i < visuals->Loads.size(); ++i)
            if (visuals->Loads[i].Kind == "AvatarStoreRender" && visuals->Loads[i].ID == avatarID &&
                visuals->Loads[i].Sprite) {
                visuals->Arrive(i);
                // Clearing the callback marks the load as answered, so a second call for the same
                // look skips it.
                visuals->Loads[i].Sprite = nullptr;
            }
    }
};

// The data lists the types as 3, 1, 2 and the icons arrive as 20, 30, 10, so the expected 1, 2, 3
// matches neither order and can come only from sorting by id. Type 4 has no look at all and gets
// no tile.
TEST(PilotList, TypesInIdOrderWhateverOrderTheirIconsArriveIn) {
    PilotRig rig;
    engine::GameObject* root = rig.Build("ArmoryPilotListScreen");
    auto* screen = root != nullptr ? root->GetComponent<ArmoryPilotSelection>() : nullptr;
    ASSERT_NE(screen, nullptr);
    screen->PlayerCache = rig.cache;
    screen->AlertService = rig.alerts;
    // The selection type is set in the shared context before TransitionIn, since the screen builds
    // its list during that call.
    rig.context->SelectionType = ArmorySelectionType::Pilot;
    screen->TransitionIn({.NewScreen = ScreenId::ArmoryPilotList});
    rig.ArriveIcon(20);
    rig.ArriveIcon(30);
    rig.ArriveIcon(10);
    std::vector<std::int32_t> ids;
    for (const auto* entry : screen->Entries()) ids.push_back(entry->ID);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3})) << "a type without a base look has no tile";
    EXPECT_TRUE(screen->Entries()[0]->IsEquipped());
    EXPECT_TRUE(screen->Entries()[1]->IsLocked());

    // The third tile is type 3. Opening it puts the type's base look, 30, into the context and
    // asks for the pilot screen, so the next screen receives a look id and not a type id.
    screen->Entries()[2]->MaximizeToggled.Invoke(*screen->Entries()[2]);
    EXPECT_EQ(rig.context->EquippedID(), 30);
    ASSERT_EQ(rig.asked.size(), 1u);
    EXPECT_EQ(rig.asked[0], ScreenId::ArmoryPilot);
    screen->TransitionOut({.NewScreen = ScreenId::Armory});
    // rfind at position 0 tests for a prefix, so the count covers the releases of this one kind of
    // visual. Three icons were loaded, and leaving the screen must give back three.
    int released = 0;
    for (const std::string& call : rig.visuals->Calls)
        released += call.rfind("release AvatarStoreRender", 0) == 0 ? 1 : 0;
    EXPECT_EQ(released, 3) << "every icon goes back";
}

// The base class is complete before root is built, and root is declared above screen because
// screen is looked up on it. The signal and the message box are declared below the constructor but
// are still initialised before its body runs, so assigning them there is valid.
struct PilotMenuRig : PilotRig {
    engine::GameObject* root = Build("ArmoryPilotScreen");
    ArmoryPilotMenu* screen = root != nullptr ? root->GetComponent<ArmoryPilotMenu>() : nullptr;
    PilotMenuRig() {
        // If the layout yields no screen, the wiring is skipped, so a test that asserts on screen
        // can report the failure in its own words.
        if (screen == nullptr) return;
        screen->PlayerCache = cache;
        screen->AlertService = alerts;
        screen->ApiService = client;
        screen->BlockingMessage = toasts;
        screen->AvatarChangeConfirmedSignal = confirmed;
        screen->EnhancedViewToggled = enhanced;
        screen->MessageBox = boxes;
        screen->ServiceAvailable = [] { return true; };
        enhanced->Register(this, &PilotMenuRig::OnEnhanced);
    }
    ~PilotMenuRig() { enhanced->UnRegister(this, &PilotMenuRig::OnEnhanced); }
    std::shared_ptr<app::EnhancedViewToggledSignal> enhanced =
        std::make_shared<app::EnhancedViewToggledSignal>();
    std::shared_ptr<test::Yes> boxes = std::make_shared<test::Yes>();
    std::vector<bool> toggles;
    void OnEnhanced(const bool& on) { toggles.push_back(on); }
    std::string Text(const char* path) const {
        const engine::GameObject* node = FindUiNode(*root, path);
        const auto* text = node != nullptr ? node->GetComponent<engine::ui::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "<none>";
    }
    bool Shown(const char* path) const {
        const engine::GameObject* node = FindUiNode(*root, path);
        // Checks the whole chain of parents, so a node inside a hidden panel counts as hidden even
        // when its own flag is on.
        return node != nullptr && node->ActiveInHierarchy();
    }
    // Takes the first record, which is type 1, the one the base constructor adds. The reference
    // points into the cache, so changes made before Open are what the screen reads.
    data::PlayerAvatarTypeData& TypeRecord() { return *(*cache->UserData->AvatarTypes)[0]; }
    int RequestsTo(const std::string& path) const {
        int count = 0;
        // Matching the end of the path counts a request whether or not a version prefix stands
        // before it.
        for (const auto& request : server.Requests()) count += request.Path.ends_with(path) ? 1 : 0;
        return count;
    }
    // The context is filled in before TransitionIn because the screen reads its type and id from
    // there. Passing -1 as the id means that no particular item is named.
    void Open(ArmorySelectionType type, std::int32_t id) {
        context->SelectionType = type;
        context->SetEquippedID(id);
        context->SlotID = -1;
        screen->TransitionIn({.NewScreen = ScreenId::ArmoryPilot});
    }
    std::vector<std::int32_t> Rows() const {
        std::vector<std::int32_t> ids;
        for (const auto* entry : screen->Entries()) ids.push_back(entry->ID);
        return ids;
    }
};

TEST(PilotMenu, JetTrailsLeadWithTheRarityZeroTrail) {
    PilotMenuRig rig;
    ASSERT_NE(rig.screen, nullptr);
    rig.Open(ArmorySelectionType::Jettrails, -1);
    // The rarity-0 trail leads, and the rest run from high to low: 6 (rarity 0), 7 (rarity 4), 5
    // (rarity 2). Neither id order nor data order, both 5, 6, 7, would give this.
    EXPECT_EQ(rig.Rows(), (std::vector<std::int32_t>{6, 7, 5}));
    // Open passed -1, so the trail on view comes from the profile's JetID of 6.
    EXPECT_EQ(rig.context->ViewID, 6) << "the worn trail on view";
    EXPECT_EQ(rig.screen->LastHint().Case, 8) << "the player owns no trail record here";
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
}

TEST(PilotMenu, ARefusedLookIsUndoneAndAnnouncedAgain) {
    PilotMenuRig rig;
    // The refusal comes with HTTP status 200 and success false in the body, so the client has to
    // read the body to notice it. The same answer is set on the plain and the versioned path,
    // whichever one the equip uses.
    const auto refusal = test::Json(200, R"({"success": false, "error": {"message": "Equip refused"}})");
    rig.server.Route("POST", "/api/user/equip", refusal);
    rig.server.Route("POST", test::BackendRig::Versioned("/api/user/equip"), refusal);
    rig.Open(ArmorySelectionType::Pilot, 10);
    EXPECT_EQ(rig.Rows(), (std::vector<std::int32_t>{10, 11})) << "the base look first";
    rig.screen->EntryWithID(11)->EntrySelected.Invoke(*rig.screen->EntryWithID(11));
    EXPECT_EQ(rig.screen->LastHint().Case, 1);
    rig.screen->OnEquipButtonPressed();
    // Checked before the rig steps, so the cache must already hold 11 while the answer is
    // outstanding. The wait that follows ends when the refusal has put 10 back.
    EXPECT_EQ(rig.cache->UserData->Profile->AvatarID, 11) << "optimistic";
    ASSERT_TRUE(rig.StepUntil([&] { return rig.cache->UserData->Profile->AvatarID == 10; }));
    // Listeners have already heard 11 by the time the refusal arrives, so restoring the profile
    // alone would leave them on the wrong look. The second announcement, 10, brings them back.
    EXPECT_EQ(rig.announced, (std::vector<std::int32_t>{11, 10})) << "the restored look is announced";
    EXPECT_FALSE(rig.toasts->Shown.empty());
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
}

TEST(PilotMenu, ShowsTheTypesUpgradedStatsWithTheNextLevelsGainOrItsBaseStats) {
    PilotMenuRig rig;
    ASSERT_NE(rig.screen, nullptr);
    // At upgrade level 2 health is 100 plus 15%, 115, and shield is 60 plus 15%, 69. The next
    // level adds 15% of the base again, 15 and 9. Fuel and speed show their base values with no
    // gain.
    rig.TypeRecord().UpgradeLevelID = 2;
    rig.cache->UserData->Profile->LevelID = 5;
    rig.cache->UserData->Profile->Gold = 1000;
    rig.cache->ProcessInventoryUpdates(std::vector<data::InventoryUpdate>{});  // recounts the owned looks
    rig.Open(ArmorySelectionType::Pilot, 10);
    const std::string gain = "<color=#" + zarvo::ColorExtensions::ToHex(rig.colors->GreenModStat()) + "> (+";
    EXPECT_EQ(rig.Text("Info/Stats/Health/Value"), "115" + gain + "15)");
    EXPECT_EQ(rig.Text("Info/Stats/Shield/Value"), "69" + gain + "9)");
    EXPECT_EQ(rig.Text("Info/Stats/Fuel/Value"), "80");
    // 4.25 is exact in binary, so this is a true tie: rounding half to even, as printf usually
    // does, would give 4.2. The expected 4.3 needs the half rounded up.
    EXPECT_EQ(rig.Text("Info/Stats/Speed/Value"), "4.3") << "one decimal, '.' whatever the locale";
    EXPECT_EQ(rig.Text("Info/Switcher/Label"), "armory.upgradedstats");
    EXPECT_EQ(rig.Text("Info/Upgrade/Status"), "armory.upgradetolevel[2][5]");
    // The config charges 100 gold per level, and going from level 2 to level 3 costs 100 × 3 =
    // 300.
    EXPECT_EQ(rig.Text("Info/Upgrade/Button/Label"), "<sprite name=\"EmojiGold\"> 300");
    EXPECT_EQ(rig.Text("Tally"), "2/2") << "both looks of the type owned";

    // The switcher changes the health back to the plain 100 with no gain after it, and hides the
    // upgrade panel, which goes with the upgraded stats.
    rig.screen->OnSwitcherPressed();
    EXPECT_EQ(rig.Text("Info/Stats/Health/Value"), "100");
    EXPECT_EQ(rig.Text("Info/Switcher/Label"), "armory.basestats");
    EXPECT_FALSE(rig.Shown("Info/Upgrade"));
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
    rig.Open(ArmorySelectionType::Pilot, 10);
    EXPECT_FALSE(rig.screen->BaseStatsShowing()) << "each visit starts on the upgraded stats";

    // Opened straight over the pilot visit with no TransitionOut between them, so the stats and
    // the switcher must be hidden by the new visit itself.
    rig.Open(ArmorySelectionType::Jettrails, -1);
    EXPECT_FALSE(rig.Shown("Info/Stats"));
    EXPECT_FALSE(rig.Shown("Info/Switcher"));
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
}

TEST(PilotMenu, AnUpgradePaysWithGoldTopsUpWithParagonOrOffersTheStore) {
    // Upgrade level 3 of a player at level 5 costs 400 gold; paragon buys gold at 100 to 1.
    const struct {
        // A null box or toast means none is expected. With 100 gold the player is 300 short of the
        // price, which is 3 paragon: a balance of 5 covers it and one of 2 does not. In the last
        // case the upgrade level already equals the player's level, so even 5000 gold buys
        // nothing.
        const char* name;
        std::int32_t level, gold, paragon;
        const char* box;
        const char* toast;
        int requests;
        bool toStore;
    } cases[] = {
        {"enough gold asks nothing", 5, 400, 0, nullptr, nullptr, 1, false},
        {"paragon tops a short balance up", 5, 100, 5,
         "armory.upgradegoldinsufficient: general.buygoldwithparagon", nullptr, 1, false},
        {"too little of both offers the store", 5, 100, 2,
         "armory.upgradegoldinsufficient: store.notenoughcurrency[rewards.gold]", nullptr, 0, true},
        {"the player's level caps the upgrade", 3, 5000, 0, nullptr, "armory.upgradepilotlevelinsufficient",
         0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PilotMenuRig rig;
        ASSERT_NE(rig.screen, nullptr);
        rig.server.Route("POST", test::BackendRig::Versioned("/api/user/upgrade/avatar"),
                         test::Json(200, R"({"success": true, "inventory": []})"));
        rig.TypeRecord().UpgradeLevelID = 3;
        auto& profile = *rig.cache->UserData->Profile;
        profile.LevelID = c.level;
        profile.Gold = c.gold;
        profile.Paragon = c.paragon;
        rig.Open(ArmorySelectionType::Pilot, 10);
        rig.screen->OnUpgradePressed();
        // The second press comes before the rig has stepped, while the first request is still in
        // flight, so it must not send another.
        rig.screen->OnUpgradePressed();
        if (c.requests > 0) {
            EXPECT_TRUE(rig.screen->UpgradeInFlight());
            ASSERT_TRUE(rig.StepUntil([&] { return !rig.screen->UpgradeInFlight(); }));
        }
        EXPECT_EQ(rig.RequestsTo("/api/user/upgrade/avatar"), c.requests) << "a double tap pays once";
        EXPECT_EQ(rig.boxes->Boxes.empty() ? "" : rig.boxes->Boxes.front(), c.box ? c.box : "");
        EXPECT_EQ(rig.toasts->Shown.empty() ? "" : rig.toasts->Shown.front(), c.toast ? c.toast : "");
        EXPECT_EQ(!rig.asked.empty() && rig.asked.back() == ScreenId::Store, c.toStore);
        // Picks out the top-up case by its balance. The purchase is 3 paragon, exactly the
        // shortfall of 300 gold, and not the whole balance of 5.
        if (c.paragon == 5) {
            EXPECT_EQ(rig.screen->Upgrade().ParagonAmount, 3);
        }
        rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
    }
}

TEST(PilotMenu, AnUpgradeRedrawsFromTheCacheAndARefusalOrLostAnswerToastsAndFreesTheButton) {
    const struct {
        const char* name;
        // The granted reply carries new totals, not differences: an amount of 4 sets the level to
        // 4 where adding would give 7, and 600 is the gold left from 1000 after paying 400.
        data::test::CannedReply reply;
        const char* status;
        bool toast;
    } cases[] = {
        {"granted",
         test::Json(
             200,
             R"({"success": true, "inventory": [{"path": "avatar_types(1).upgrade_level_id", "amount": 4},
                                                          {"path": "profile.gold", "amount": 600}]})"),
         "armory.upgradetolevel[4][5]", false},
        {"refused", test::Json(400, R"({"message": "Not enough gold"})"), "armory.upgradetolevel[3][5]",
         true},
        {"dropped", test::Json(500, ""), "armory.upgradetolevel[3][5]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PilotMenuRig rig;
        ASSERT_NE(rig.screen, nullptr);
        rig.server.Route("POST", test::BackendRig::Versioned("/api/user/upgrade/avatar"), c.reply);
        rig.TypeRecord().UpgradeLevelID = 3;
        rig.cache->UserData->Profile->LevelID = 5;
        rig.cache->UserData->Profile->Gold = 1000;
        rig.Open(ArmorySelectionType::Pilot, 10);
        rig.screen->OnUpgradePressed();
        // The same wait covers all three replies, so a refusal or an empty server error that left
        // the upgrade in flight would fail here.
        ASSERT_TRUE(rig.StepUntil([&] { return !rig.screen->UpgradeInFlight(); }));
        // The screen is not reopened, so the new level has to come from a redraw when the answer
        // arrives. After a failure the status still names level 3.
        EXPECT_EQ(rig.Text("Info/Upgrade/Status"), c.status);
        EXPECT_EQ(rig.toasts->Shown.empty(), !c.toast);
        rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
    }
}

TEST(PilotMenu, TheExpandedViewHidesThePanelsAroundThePilotUntilPressedAgainOrLeft) {
    PilotMenuRig rig;
    ASSERT_NE(rig.screen, nullptr);
    rig.Open(ArmorySelectionType::Pilot, 10);
    auto* expand = FindUiNode(*rig.root, "Expand")->GetComponent<PressedButton>();
    auto* item = FindUiNode(*rig.root, "Info/Subtitle")->GetComponent<PressedButton>();
    ASSERT_NE(expand, nullptr);
    ASSERT_NE(item, nullptr);
    // The press is raised directly on the button's signal, with no pointer input. This is also how
    // the subtitle button can be pressed below while its panel is hidden.
    expand->ButtonPressed.Invoke(*expand);
    EXPECT_TRUE(rig.screen->IsExpandedView());
    for (const char* panel : {"ListPanel", "Info", "ListHeader", "Tally"})
        EXPECT_FALSE(rig.Shown(panel)) << panel;
    EXPECT_TRUE(rig.Shown("Expand")) << "the way back stays";
    item->ButtonPressed.Invoke(*item);
    EXPECT_TRUE(rig.Shown("ListPanel"));
    EXPECT_TRUE(rig.Shown("Info/Stats"));

    expand->ButtonPressed.Invoke(*expand);
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
    EXPECT_FALSE(rig.screen->IsExpandedView()) << "leaving ends the expanded view";
    // Each change of the view is announced once: on, off by the item press, on again, and off by
    // leaving. Without the last one, listeners would stay in the expanded state after the screen
    // had gone.
    EXPECT_EQ(rig.toggles, (std::vector<bool>{true, false, true, false}));
    rig.Open(ArmorySelectionType::Pilot, 10);
    EXPECT_TRUE(rig.Shown("ListPanel"));
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
}

TEST(PilotMenu, ThePedestalTakesTheRarityOfTheLookOnViewAndGoesOfflineForTrails) {
    PilotMenuRig rig;
    ASSERT_NE(rig.screen, nullptr);
    auto* pedestal = FindUiNode(*rig.root, "Pedestal")->GetComponent<PartyPedestal>();
    ASSERT_NE(pedestal, nullptr);
    rig.Open(ArmorySelectionType::Pilot, 10);
    EXPECT_FALSE(pedestal->Offline());
    // The base look has rarity 0 in the data but stands on pedestal 1, while look 11 keeps its own
    // rarity of 3.
    EXPECT_EQ(pedestal->Rarity(), 1) << "a base look stands on the common pedestal";
    rig.screen->EntryWithID(11)->EntrySelected.Invoke(*rig.screen->EntryWithID(11));
    EXPECT_EQ(pedestal->Rarity(), 3);
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
    // Leaving must take the pedestal offline as well, so the trail visit starts from that state
    // and has to keep it.
    EXPECT_TRUE(pedestal->Offline());
    rig.Open(ArmorySelectionType::Jettrails, -1);
    EXPECT_TRUE(pedestal->Offline());
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
}

}  // namespace
}  // namespace skyrend::ui
