// The full card against a recording catalogue: the family name with the level above 0, the perk-carrying
// weapon's perk name without the stroke, the mod name and rarity colours only once the picture has loaded,
// the tint, and the perk tier buttons.

#include <gtest/gtest.h>

#include <string>

#include "ShowcaseTestSupport.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "localization/catalogue/Loc.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui::test {
namespace {

// A card and its view on one object, sharing one set of items and one visual catalogue. The raw
// pointers to the texts and images are kept so that tests can read what the card wrote to them.
struct Rig {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    // Weapon 5 and weapon 9, of no type, whose card is perk 40's.
    std::shared_ptr<skyrend::test::FakeVisualData> visuals =
        std::make_shared<skyrend::test::FakeVisualData>();
    std::shared_ptr<RecordingItems> items = std::make_shared<RecordingItems>();
    std::shared_ptr<zarvo::CustomColors> colors =
        std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load());
    engine::GameObject& object = engine::GameObject::Create("WeaponCard");
    CardView* view = nullptr;
    WeaponCard* card = nullptr;
    engine::ui::Text* family = nullptr;
    engine::ui::Text* mod = nullptr;
    engine::ui::Image* stroke = nullptr;
    engine::ui::Image* bar = nullptr;

    Rig() {
        // Kept inactive until the references are set, so that the components do not wake with null
        // fields. The item data can follow after activation because no weapon is set until a test
        // calls SetWeapon.
        object.SetActive(false);
        view = &object.AddComponent<CardView>();
        view->CardImage = &Child("Image").AddComponent<engine::ui::Image>();
        view->Background = &Child("Background").AddComponent<engine::ui::Image>();
        view->Visuals = visuals;
        view->Items = items;
        card = &object.AddComponent<WeaponCard>();
        card->CardViewRef = view;
        card->WeaponFamilyName = family = &Child("Family").AddComponent<engine::ui::Text>();
        card->WeaponModName = mod = &Child("Mod").AddComponent<engine::ui::Text>();
        card->CardStroke = stroke = &Child("Stroke").AddComponent<engine::ui::Image>();
        card->FamilyNameBar = bar = &Child("Bar").AddComponent<engine::ui::Image>();
        card->Items = items;
        card->Visuals = visuals;
        card->CustomColors = colors;
        object.SetActive(true);
        IMenuItems::CardItem rifle;
        rifle.NameKey = "Longshot";
        rifle.RarityID = 3;
        rifle.HasWeaponType = true;
        rifle.TypeNameKey = "Rifle";
        items->Weapons[5] = rifle;
        // The decoy sets neither a weapon type nor a rarity, so the name and colours checked for
        // weapon 9 have to come from perk 40.
        IMenuItems::CardItem gadget;
        gadget.NameKey = "Decoy";
        items->Weapons[9] = gadget;
        IMenuItems::CardItem perk;
        perk.NameKey = "Cloak";
        perk.RarityID = 4;
        items->Perks[40] = perk;
        visuals->Add(visuals->Weapons, 5);
        // The nested id links weapon 9 to perk 40; its picture is then loaded as a perk card.
        visuals->Add(visuals->Weapons, 9, {{"_perkVisualData", {{"_id", 40}}}});
        visuals->Add(visuals->Perks, 40);
    }
    engine::GameObject& Child(const char* name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.GetTransform().SetParent(&object.GetTransform(), false);
        return child;
    }
    void ArriveAll() {
        // The size is read again on each pass, so a load started by an earlier arrival is
        // delivered too.
        for (std::size_t i = 0; i < visuals->Loads.size(); ++i) visuals->Arrive(i);
    }
};

TEST(WeaponCard, TheFamilyNameCarriesTheLevelAboveZeroAndTheRarityShowsOnceThePictureHasLoaded) {
    // Each level gets a fresh Rig, so nothing loaded for level 0 carries over to level 3. The
    // trace names the level in a failure.
    for (const int level : {0, 3}) {
        SCOPED_TRACE(level);
        Rig r;
        r.card->SetWeapon(5, level);
        // Without a translation the term itself is expected, so the test does not depend on a
        // loaded language. The literal "3" is enough because level 0 shows no level text.
        const std::string levelText =
            Loc::Translate(WeaponCard::WeaponLevelTerm, {"3"}).value_or(WeaponCard::WeaponLevelTerm);
        EXPECT_EQ(r.family->GetText(), level == 0 ? "Rifle" : "Rifle " + levelText);
        // The text is set at once and only the component stays disabled, so the name is ready when
        // the picture arrives.
        EXPECT_EQ(r.mod->GetText(), "Longshot");
        EXPECT_FALSE(r.mod->IsEnabled()) << "the mod name waits for the picture";
        EXPECT_TRUE(r.stroke->IsEnabled());
        r.ArriveAll();
        EXPECT_TRUE(r.mod->IsEnabled());
        // Rarity 3 comes from the rifle set up in the Rig. Four parts of the card each take their
        // own entry of that palette.
        const zarvo::WeaponCardPalette* epic = r.colors->RarityToColorPalette(3);
        ASSERT_NE(epic, nullptr);
        EXPECT_EQ(r.family->color, epic->WeaponName);
        EXPECT_EQ(r.mod->color, epic->ModName);
        EXPECT_EQ(r.stroke->color, epic->Stroke);
        EXPECT_EQ(r.bar->color, epic->NameBar);
    }
}

TEST(WeaponCard, AWeaponWithAPerkCardShowsThePerksNameWithoutTheStrokeAndTheTintDims) {
    Rig r;
    r.card->SetWeapon(9, 2);
    // The level passed was 2, yet no level is appended to a perk's name.
    EXPECT_EQ(r.family->GetText(), "Cloak");
    EXPECT_FALSE(r.stroke->IsEnabled());
    // The list is compared whole: the perk's picture is the only load, and none is made for the
    // weapon's own card.
    ASSERT_EQ(r.visuals->LoadNames(), (std::vector<std::string>{"PerkCardSprite 40"}));
    r.ArriveAll();
    EXPECT_EQ(r.mod->color, r.colors->RarityToColorPalette(4)->ModName) << "the perk's rarity";
    r.card->SetCardTint(false);
    // The dimmed card uses two different alphas, one for the stroke and one for the mod name;
    // tinting it back restores the name to 1.
    EXPECT_FLOAT_EQ(r.stroke->color.a, WeaponCard::DesaturationStrength);
    EXPECT_FLOAT_EQ(r.mod->color.a, WeaponCard::LockedAlpha);
    r.card->SetCardTint(true);
    EXPECT_FLOAT_EQ(r.mod->color.a, 1.0f);
    r.card->ClearWeapon();
    // Clearing the card must hand back the sprite delivered above, which leaves no load
    // outstanding.
    EXPECT_EQ(r.visuals->Outstanding(), 0u) << "the picture went back";
}

TEST(PerkCardGroupView, TheTierButtonsReportTheirTierAndTheSelectedOneIsNotInteractable) {
    auto engine = MakeHeadlessEngine();
    engine::GameObject& object = engine::GameObject::Create("Perks");
    // The group wakes only after its three buttons are assigned, so it can connect to them when it
    // does.
    object.SetActive(false);
    auto& group = object.AddComponent<PerkCardGroupView>();
    PressedButton* buttons[3];
    // The loop variable is a reference to the pointer, so the assignment fills the array, which is
    // uninitialised until then.
    for (PressedButton*& button : buttons)
        button = &engine::GameObject::Create("Tier").AddComponent<PressedButton>();
    group.Button1 = buttons[0];
    group.Button2 = buttons[1];
    group.Button3 = buttons[2];
    object.SetActive(true);
    std::vector<int> tiers;
    group.CardSelected.Add([&tiers](int tier) { tiers.push_back(tier); });
    buttons[2]->InvokeEvents();
    buttons[0]->InvokeEvents();
    // Tiers count from 1 while the array counts from 0: buttons[2] reports 3 and buttons[0]
    // reports 1, in the order pressed.
    EXPECT_EQ(tiers, (std::vector<int>{3, 1}));
    // Selection uses the same numbering, so tier 2 locks buttons[1] and leaves its neighbours
    // usable.
    group.SetSelection(2);
    EXPECT_TRUE(buttons[0]->IsInteractable());
    EXPECT_FALSE(buttons[1]->IsInteractable());
    EXPECT_TRUE(buttons[2]->IsInteractable());
}

}  // namespace
}  // namespace skyrend::ui::test
