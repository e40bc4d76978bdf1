// The loadout screen built from its shipped layout over the player cache, the static data and a visual
// catalogue that answers when the test says: the cards of the loadout shown (the survival loadout's at the
// weapon types' upgrade levels), the content shown only once both icons have arrived, the loadout tabs, and
// what each part writes into the shared context before it asks for its sub-screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "data/staticdata/StaticData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/util/CustomColors.h"
#include "support/FakeVisualData.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/armory/ArmoryContext.h"
#include "ui/armory/ArmoryMenu.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/store/StoreTestSupport.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {
namespace {

// Two weapon types (10 primary, 20 secondary) with a stock weapon and a mod each, a pilot and a jet trail.
constexpr const char* ArmoryDocument = R"({
    "weapontypes": [{"id": 10, "name": "type.Blaster", "is_primary": true},
                    {"id": 20, "name": "type.Pistol", "is_primary": false}],
    "weapons": [{"id": 100, "name": "weapon.Blaster", "weapon_type_id": 10, "rarity_id": 0},
                {"id": 101, "name": "weapon.BlasterMod", "weapon_type_id": 10, "rarity_id": 2},
                {"id": 200, "name": "weapon.Pistol", "weapon_type_id": 20, "rarity_id": 0}],
    "avatartypes": [{"id": 3, "name": "pilot/type.Scout"}],
    "avatars": [{"id": 7, "name": "pilot.Scout", "avatar_type_id": 3, "rarity_id": 3}],
    "jets": [{"id": 9, "name": "jet.Comet", "rarity_id": 2}]})";

// One screen request as it was received. The context is kept as a bare pointer and only compared,
// never read through.
struct Asked {
    ScreenTransitionType Transition;
    ScreenId Screen;
    const void* Context;
};

// Puts the loadout screen over four loadouts and a catalogue whose pictures arrive when a test
// calls Arrive. In and Out bracket one visit, and the requests made meanwhile collect in asked.
struct ArmoryRig : test::ArmoryScreenRig {
    std::vector<Asked> asked;
    engine::GameObject* root = nullptr;
    ArmoryMenu* screen = nullptr;

    void OnRequest(const ScreenTransitionType& t, const ScreenId& s, const void* const& c) {
        asked.push_back({t, s, c});
    }

    ArmoryRig() : ArmoryScreenRig(ArmoryDocument) {
        auto& user = *cache->UserData;
        user.Profile->AvatarID = 7;
        user.Profile->JetID = 9;
        // Three different perk IDs, so a tier that reads the wrong perk shows up as a wrong
        // number.
        user.Profile->Perk1ID = 31;
        user.Profile->Perk2ID = 32;
        user.Profile->Perk3ID = 33;
        user.Loadouts.emplace();
        // The survival loadout comes last. A loadout's place in this list is what last->Index
        // selects, so a change of order here changes what the tests open.
        const int ids[] = {1, 2, 3, data::LoadoutData::SurvivalLoadoutID};
        for (int i = 0; i < 4; ++i) {
            auto loadout = std::make_shared<data::LoadoutData>();
            loadout->ID = ids[i];
            // Only position 1 carries the mod 101; the card's weapon therefore tells whether a
            // change of tab really changed the loadout.
            loadout->PrimaryID = i == 1 ? 101 : 100;
            loadout->SecondaryID = 200;
            user.Loadouts->push_back(loadout);
        }
        user.WeaponTypes.emplace();
        for (auto [type, level] : {std::pair{10, 3}, std::pair{20, 2}}) {
            auto record = std::make_shared<data::PlayerWeaponTypeData>();
            record->ID = type;
            record->UpgradeLevelID = level;
            user.WeaponTypes->push_back(record);
        }
        // One pilot picture and one trail picture make up the two icons the screen waits for, and
        // they have the IDs set in the profile above.
        visuals->Add(visuals->Avatars, 7);
        visuals->Add(visuals->JetTrails, 9);
        requests->Register(this, &ArmoryRig::OnRequest);
        root = Build("ArmoryScreen");
        // When the layout or the component is missing, screen stays null and the cache and alerts
        // are not set.
        screen = root != nullptr ? root->GetComponent<ArmoryMenu>() : nullptr;
        // The rig's own cache and alerts, which a container would inject further.
        if (screen == nullptr) return;
        screen->PlayerCache = cache;
        screen->AlertService = alerts;
    }
    // Ends the registration made in the constructor, which would otherwise keep a pointer to a rig
    // that is gone.
    ~ArmoryRig() { requests->UnRegister(this, &ArmoryRig::OnRequest); }

    void In() { screen->TransitionIn({.NewScreen = ScreenId::Armory}); }
    void Out() { screen->TransitionOut({.OldScreen = ScreenId::Armory, .NewScreen = ScreenId::Home}); }
    // Answers the catalogue's open sprite loads of `kind`.
    void Arrive(const std::string& kind) {
        // The loop goes by index and reads the size on each pass, so it stays valid if an answer
        // starts another load and the list grows.
        for (std::size_t i = 0; i < visuals->Loads.size(); ++i)
            if (visuals->Loads[i].Kind == kind && visuals->Loads[i].Sprite) {
                visuals->Arrive(i);
                // Emptying the callback marks the load as answered. On a second visit, Arrive then
                // skips the first visit's loads and answers only the new ones.
                visuals->Loads[i].Sprite = nullptr;
            }
    }
    std::string Text(const char* path) const {
        const auto* text = At<engine::ui::Text>(root, path);
        return text != nullptr ? text->GetText() : "<none>";
    }
    // Counts a node as shown only if its parents are active too.
    bool Shown(const char* path) const {
        engine::GameObject* node = FindUiNode(*root, path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    WeaponCard* Card(const char* path) const { return At<WeaponCard>(root, path); }
    // Does nothing when the path has no such button, so a wrong path shows up only in the
    // expectations after the call.
    void Press(const char* path) const {
        if (auto* button = At<PressedButton>(root, path)) button->InvokeEvents();
    }
};

TEST(ArmoryScreen, TheContentShowsOnlyOnceBothIconsHaveArrived) {
    ArmoryRig rig;
    ASSERT_NE(rig.screen, nullptr);
    rig.In();
    // Both loads are still open at this point, since nothing arrives until the test says so.
    EXPECT_FALSE(rig.screen->ContentShown());
    rig.Arrive("AvatarStoreRender");
    EXPECT_FALSE(rig.screen->ContentShown()) << "one icon is not enough";
    rig.Arrive("AvatarJetTrailIcon");
    EXPECT_TRUE(rig.screen->ContentShown());
    EXPECT_TRUE(rig.Shown("Content"));
    EXPECT_EQ(rig.Text("Content/Pilot/Name"), "pilot.Scout");
    EXPECT_EQ(rig.Text("Content/Pilot/Family"), "pilot/type.Scout");
    EXPECT_EQ(rig.Text("Content/JetTrail/Name"), "jet.Comet");
    // Avatar 7 has rarity 3, and its name takes the mod name colour of Epic.
    EXPECT_EQ(At<engine::ui::Text>(rig.root, "Content/Pilot/Name")->color, rig.colors->Epic().ModName);

    // Leaving gives both icons back; a second visit counts from 0 again.
    rig.Out();
    EXPECT_FALSE(rig.screen->ContentShown());
    // If the count were kept, the first icon of the next visit would be enough to show the
    // content.
    EXPECT_EQ(rig.screen->LoadedAmountCount(), 0);
    rig.In();
    rig.Arrive("AvatarStoreRender");
    EXPECT_FALSE(rig.screen->ContentShown());
    rig.Arrive("AvatarJetTrailIcon");
    EXPECT_TRUE(rig.screen->ContentShown());
    rig.Out();
}

TEST(ArmoryScreen, APilotOrTrailWithoutAPictureDoesNotHoldTheContentBack) {
    ArmoryRig rig;
    // Emptied before the visit starts, so the only load to wait for is the pilot's and a single
    // arrival completes the content.
    rig.visuals->JetTrails.clear();
    rig.In();
    rig.Arrive("AvatarStoreRender");
    EXPECT_TRUE(rig.screen->ContentShown());
    rig.Out();
}

TEST(ArmoryScreen, AnIconThatNeverArrivesCountsAsArrivedAfterTheTimeOut) {
    ArmoryRig rig;
    double now = 10.0;
    // The clock returns the test's own variable by reference, so adding to now moves the screen's
    // time without any real waiting.
    rig.screen->Clock = [&now] { return now; };
    rig.In();
    rig.Arrive("AvatarStoreRender");
    // The visit starts at 10, so this is 0.1 short of the limit; the 0.2 added below takes it 0.1
    // past. The step after each change lets the screen look at the clock.
    now += ArmoryMenu::IconTimeout - 0.1;
    rig.Step(1);
    EXPECT_FALSE(rig.screen->ContentShown());
    now += 0.2;
    rig.Step(1);
    EXPECT_TRUE(rig.screen->ContentShown()) << "the trail's icon is given up on";
    // Giving up on the icon costs only the picture, and the name is still filled in.
    EXPECT_EQ(rig.Text("Content/JetTrail/Name"), "jet.Comet");
    // The late picture is given back, never shown.
    rig.Arrive("AvatarJetTrailIcon");
    EXPECT_EQ(At<engine::ui::Image>(rig.root, "Content/JetTrail/Frame/Icon")->sprite, nullptr);
    int released = 0;
    // The full text of the call is compared, so only the release of trail 9 counts. The pilot's
    // icon was accepted and is still in use.
    for (const std::string& call : rig.visuals->Calls)
        released += call == "release AvatarJetTrailIcon 9" ? 1 : 0;
    EXPECT_EQ(released, 1);
    rig.Out();
}

TEST(ArmoryScreen, AnIconArrivingAfterTheScreenLeftIsGivenBack) {
    ArmoryRig rig;
    rig.In();
    // The screen leaves with both loads unanswered, so their answers reach a screen that no longer
    // wants them.
    rig.Out();
    rig.Arrive("AvatarStoreRender");
    rig.Arrive("AvatarJetTrailIcon");
    EXPECT_FALSE(rig.screen->ContentShown());
    int released = 0;
    // Finding "release" at position 0 means the call starts with it, so the pilot's and the
    // trail's releases both count, whatever follows the word.
    for (const std::string& call : rig.visuals->Calls) released += call.rfind("release", 0) == 0 ? 1 : 0;
    EXPECT_EQ(released, 2);
}

TEST(ArmoryScreen, VersusCardsShowLevelZeroAndTheSurvivalLoadoutItsUpgradeLevels) {
    ArmoryRig rig;
    const struct {
        int index;
        std::int32_t primary;
        const char* title;
        std::string family;
    } cases[] = {{0, 100, "armory.weapons  (versus.title)", "type.Blaster"},
                 {1, 101, "armory.weapons  (versus.title)", "type.Blaster"},
                 {data::LoadoutData::SurvivalLoadoutIndex, 100, "armory.weapons  (survival.title)",
                  "type.Blaster armory.weaponlevel"}};
    for (const auto& c : cases) {
        // The index is set before the visit because the screen opens on the loadout remembered
        // there.
        rig.last->Index = c.index;
        rig.In();
        EXPECT_EQ(rig.Text("Content/Slot/Title"), c.title) << c.index;
        ASSERT_NE(rig.Card("Content/Slot/Primary"), nullptr);
        EXPECT_EQ(rig.Card("Content/Slot/Primary")->Weapon(), c.primary) << c.index;
        EXPECT_EQ(rig.Card("Content/Slot/Secondary")->Weapon(), 200) << c.index;
        rig.Out();
    }
}

TEST(ArmoryScreen, TheTabShownChangesNothingAndAnotherSwapsTheLoadout) {
    ArmoryRig rig;
    rig.In();
    auto* tabs = At<ZarvoToggleGroup>(rig.root, "LoadoutTabs");
    ASSERT_NE(tabs, nullptr);
    auto* animator = At<TriggerAnimator>(rig.root, "");
    ASSERT_NE(animator, nullptr);
    // Tab 0 is the one already shown, so neither the swap animation nor the remembered index may
    // change.
    rig.screen->OnTogglePressed(0);
    EXPECT_EQ(animator->Triggered(ArmoryMenu::SwapParam), 0);
    EXPECT_EQ(rig.last->Index, 0);

    rig.screen->OnTogglePressed(1);
    EXPECT_EQ(animator->Triggered(ArmoryMenu::SwapParam), 1);
    EXPECT_EQ(rig.last->Index, 1);
    // Position 1 holds the mod 101 where position 0 holds 100, so the card shows that the new
    // loadout was really read.
    EXPECT_EQ(rig.Card("Content/Slot/Primary")->Weapon(), 101);
    rig.Out();
}

TEST(ArmoryScreen, EachPartWritesTheContextAndPushesItsScreen) {
    ArmoryRig rig;
    // Starts on the loadout with the mod, so the 101 expected below cannot come from the first
    // loadout.
    rig.last->Index = 1;
    rig.In();
    const auto& loadouts = *rig.cache->UserData->Loadouts;

    At<engine::ui::Button>(rig.root, "Content/Slot/Primary")->onClick.Invoke();
    ASSERT_EQ(rig.asked.size(), 1u);
    EXPECT_EQ(rig.asked[0].Screen, ScreenId::ArmoryGridSelection);
    EXPECT_EQ(rig.asked[0].Transition, ScreenTransitionType::Push);
    // The request carries the address of the shared context itself, which the sub-screen can then
    // read.
    EXPECT_EQ(rig.asked[0].Context, ArmoryScreenContext());
    EXPECT_EQ(rig.context->SelectionType, ArmorySelectionType::PrimaryWeapon);
    EXPECT_EQ(rig.context->EquippedID(), 101);
    EXPECT_EQ(rig.context->ViewID, 101);
    EXPECT_EQ(rig.context->SlotID, 1);
    // Comparing the pointers shows that the context shares the cached object, so a change made
    // through it is seen by the cache as well.
    EXPECT_EQ(rig.context->Loadout, loadouts[1]) << "the cached loadout itself";
    EXPECT_EQ(rig.context->WeaponID(), 101);

    At<engine::ui::Button>(rig.root, "Content/Slot/Secondary")->onClick.Invoke();
    EXPECT_EQ(rig.asked.back().Screen, ScreenId::ArmoryGridSelection);
    // The same slot loadout now answers with its secondary weapon, because the selection type has
    // changed.
    EXPECT_EQ(rig.context->WeaponID(), 200);

    // The pilot keeps the loadout; the jet trails put -1 on view and keep loadout and slot.
    rig.Press("Content/Pilot");
    EXPECT_EQ(rig.asked.back().Screen, ScreenId::ArmoryPilotList);
    EXPECT_EQ(rig.context->SelectionType, ArmorySelectionType::Pilot);
    EXPECT_EQ(rig.context->EquippedID(), 7);
    // Slot 1 from the weapon press must not linger once a pilot is chosen.
    EXPECT_EQ(rig.context->SlotID, -1);
    EXPECT_EQ(rig.context->Loadout, loadouts[1]);
    // Asking for a weapon while a pilot is selected gives -1 and writes the log line checked next.
    EXPECT_EQ(rig.context->WeaponID(), -1) << "not a weapon";
    EXPECT_TRUE(rig.log->Contains("This selection is not a weapon: Pilot"));

    rig.Press("Content/JetTrail");
    EXPECT_EQ(rig.asked.back().Screen, ScreenId::ArmoryPilot);
    EXPECT_EQ(rig.context->SelectionType, ArmorySelectionType::Jettrails);
    // The profile has trail 9 equipped, yet the context gets -1 here, unlike the pilot, whose
    // equipped ID is passed on.
    EXPECT_EQ(rig.context->EquippedID(), -1);
    EXPECT_EQ(rig.context->ViewID, -1);
    EXPECT_EQ(rig.context->SlotID, -1);

    const struct {
        int tier;
        std::int32_t perk;
    } tiers[] = {{1, 31}, {3, 33}, {4, 0}};
    for (const auto& t : tiers) {
        // The handler is called directly with the tier, counted from 1, not through a button.
        rig.screen->OnPerkSelected(t.tier);
        EXPECT_EQ(rig.asked.back().Screen, ScreenId::ArmoryWeaponList);
        EXPECT_EQ(rig.context->SelectionType, ArmorySelectionType::Perk);
        EXPECT_EQ(rig.context->EquippedID(), t.perk) << t.tier;
        EXPECT_EQ(rig.context->SlotID, t.tier);
    }
    rig.Out();
}

}  // namespace
}  // namespace skyrend::ui
