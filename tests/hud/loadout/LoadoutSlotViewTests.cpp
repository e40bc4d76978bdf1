// The loadout slot in both of its forms, the match's gameplay slot and the armory's slot: what each
// configure shows on the cards and in the title, presses and hovering in each form and while disabled, the
// cards' fades, clearing the cards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "hud/loadout/LoadoutSlotView.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

// A card that writes down what the slot asks of it.
class RecordingCard final : public engine::MonoBehaviour, public ILoadoutCard {
public:
    // Calls in the order they arrive, never cleared by the card itself, so the counts in a test
    // include everything since SetUp.
    std::vector<std::string> Calls;
    // Writes the same text as the overload taking an ID, so a test can compare the two forms of
    // the slot without caring which overload each one uses.
    void SetWeapon(const data::Weapon& weapon, std::int32_t level) override {
        Calls.push_back("weapon " + std::to_string(weapon.ID) + " level " + std::to_string(level));
    }
    void SetWeapon(std::int32_t weaponID, std::int32_t level) override {
        Calls.push_back("weapon " + std::to_string(weaponID) + " level " + std::to_string(level));
    }
    void ClearWeapon() override { Calls.push_back("clear"); }
    // std::to_string writes six decimals, so 0.3 is recorded as "0.300000" and the expected
    // strings must be spelled that way.
    void FadeCard(float from, float to, float seconds, zarvo::EasingTypes easing) override {
        Calls.push_back("fade " + std::to_string(from) + " " + std::to_string(to) + " " +
                        std::to_string(seconds) +
                        (easing == zarvo::EasingTypes::CubicOut ? " cubic-out" : " other"));
    }
};

// Knows three terms and hands any other key back unchanged, so an unexpected key would be visible
// in the title.
class Terms final : public zarvo::ILocalization {
public:
    std::string Translate(std::string_view key, const std::vector<std::string>&) const override {
        if (key == LoadoutSlotView::WeaponsTerm) return "Weapons";
        if (key == LoadoutSlotView::SurvivalTerm) return "Survival";
        if (key == LoadoutSlotView::VersusTerm) return "Versus";
        return std::string(key);
    }
};

enum class Form { Gameplay, Armory };

class LoadoutSlotViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& object = engine::GameObject::Create("slot");
        // Kept inactive while it is put together, so the slot first becomes active with its
        // buttons, cards and label already set.
        object.SetActive(false);
        slot = &object.AddComponent<LoadoutSlotView>();
        slot->SlotButton = &engine::GameObject::Create("face").AddComponent<engine::ui::Button>();
        slot->PrimaryButton = &engine::GameObject::Create("primary").AddComponent<engine::ui::Button>();
        slot->SecondaryButton = &engine::GameObject::Create("secondary").AddComponent<engine::ui::Button>();
        primary = &slot->PrimaryButton->GetGameObject().AddComponent<RecordingCard>();
        secondary = &slot->SecondaryButton->GetGameObject().AddComponent<RecordingCard>();
        slot->PrimaryWeaponCard = primary;
        slot->SecondaryWeaponCard = secondary;
        slot->WeaponLabel = &engine::GameObject::Create("title").AddComponent<engine::ui::Text>();
        object.SetActive(true);
        // One handler serves all four events. Each copy captures the address of its own event and
        // compares it to find the name to record.
        for (auto* event :
             {&slot->SlotSelected, &slot->PrimarySelected, &slot->SecondarySelected, &slot->SlotDeselected})
            event->Add([this, event](LoadoutSlotView& raised) {
                EXPECT_EQ(&raised, slot);
                raised.ID();
                raisedEvents.push_back(event == &slot->SlotSelected        ? "slot"
                                       : event == &slot->PrimarySelected   ? "primary"
                                       : event == &slot->SecondarySelected ? "secondary"
                                                                           : "deselected");
            });
        // The same IDs that Configure passes as plain numbers to the armory form, so both forms
        // stand for the same two weapons.
        weapon.ID = 7;
        other.ID = 21;
    }
    void Configure(Form form) {
        if (form == Form::Gameplay)
            slot->ConfigureGameplaySlot(1, &weapon, &other);
        else
            slot->ConfigureArmorySlot(1, 7, 21, false, 0, 0);
    }
    // Invokes the click events directly, in the order face, primary, secondary. Clearing first
    // means the result holds only what these three presses raised.
    std::vector<std::string> PressAll() {
        raisedEvents.clear();
        slot->SlotButton->onClick.Invoke();
        slot->PrimaryButton->onClick.Invoke();
        slot->SecondaryButton->onClick.Invoke();
        return raisedEvents;
    }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    LoadoutSlotView* slot = nullptr;
    RecordingCard* primary = nullptr;
    RecordingCard* secondary = nullptr;
    // The gameplay form is given pointers to these, so they live in the fixture and not in a
    // single test.
    data::Weapon weapon, other;
    std::vector<std::string> raisedEvents;
};

TEST_F(LoadoutSlotViewTest, EachConfigureFillsTheCardsAndTheIdAndOnlyTheGameplayFormTakesOverTheHighlight) {
    // Taken before any configure, because the gameplay form empties it. The check that it is not
    // empty gives the later emptiness check its meaning.
    const std::string highlighted = slot->SlotButton->animationTriggers.highlightedTrigger;
    ASSERT_FALSE(highlighted.empty());
    slot->ConfigureArmorySlot(3, 100, 200, true, 4, 2);
    EXPECT_EQ(slot->ID(), 3);
    EXPECT_FALSE(slot->IsGameplaySlot());
    // Comparing the whole list shows that one configure makes exactly one call on each card. Level
    // 4 goes to the primary and 2 to the secondary.
    EXPECT_EQ(primary->Calls, std::vector<std::string>{"weapon 100 level 4"});
    EXPECT_EQ(secondary->Calls, std::vector<std::string>{"weapon 200 level 2"});
    EXPECT_EQ(slot->SlotButton->animationTriggers.highlightedTrigger, highlighted)
        << "the armory slot leaves its button's own highlight";

    slot->ConfigureGameplaySlot(2, &weapon, &other);
    EXPECT_EQ(slot->ID(), 2);
    EXPECT_TRUE(slot->IsGameplaySlot());
    // The gameplay form is given no levels, and its cards get level 0.
    EXPECT_EQ(primary->Calls.back(), "weapon 7 level 0");
    EXPECT_EQ(secondary->Calls.back(), "weapon 21 level 0");
    EXPECT_TRUE(slot->SlotButton->animationTriggers.highlightedTrigger.empty())
        << "only the panel highlights";

    // A missing weapon leaves its card as it was.
    slot->ConfigureGameplaySlot(0, nullptr, &weapon);
    // Two calls so far, one from the armory form and one from the first gameplay form; the null
    // weapon added none. The secondary is still set in the same configure, so one missing weapon
    // does not stop the other.
    EXPECT_EQ(primary->Calls.size(), 2u);
    EXPECT_EQ(secondary->Calls.back(), "weapon 7 level 0");
}

TEST_F(LoadoutSlotViewTest, TheArmoryTitleNamesTheWeaponsAndTheLoadoutsKind) {
    const struct {
        bool translated;
        bool survival;
        const char* title;
    } cases[] = {{false, false, "armory.weapons  (versus.title)"},
                 {false, true, "armory.weapons  (survival.title)"},
                 {true, false, "Weapons  (Versus)"},
                 {true, true, "Weapons  (Survival)"}};
    for (const auto& c : cases) {
        // Without a localization the title is built from the bare keys, so the slot has to work
        // with a null one.
        slot->Localization = c.translated ? std::make_shared<Terms>() : nullptr;
        slot->ConfigureArmorySlot(0, 7, 21, c.survival, 0, 0);
        EXPECT_EQ(slot->WeaponLabel->GetText(), c.title);
    }
    // The gameplay form has no title of its own.
    slot->WeaponLabel->SetText("");
    // The label was emptied just before, as the loop left "Weapons  (Survival)" in it. Text still
    // empty after this call shows that the gameplay form writes no title.
    slot->ConfigureGameplaySlot(0, &weapon, &other);
    EXPECT_EQ(slot->WeaponLabel->GetText(), "");
}

TEST_F(LoadoutSlotViewTest, PressesRaiseTheirEventsInBothFormsExceptWhileDisabled) {
    // The same slot goes through both forms, so the exact list in the second pass also shows that
    // configuring again does not make a press raise its event twice.
    for (const Form form : {Form::Gameplay, Form::Armory}) {
        SCOPED_TRACE(form == Form::Gameplay ? "gameplay" : "armory");
        Configure(form);
        const std::vector<std::string> all = {"slot", "primary", "secondary"};
        EXPECT_EQ(PressAll(), all);
        slot->SetDisabled();
        EXPECT_TRUE(PressAll().empty()) << "a disabled slot ignores every press";
        slot->SetEnabled();
        EXPECT_EQ(PressAll(), all);
    }
}

TEST_F(LoadoutSlotViewTest, HoveringStopsTheIntroAndRaisesDeselectedOnlyForAGameplaySlot) {
    auto& animator = slot->GetGameObject().AddComponent<engine::Animator>();
    // The animator needs a controller with the Intro flag for PlayIntro to have something to set
    // and the checks something to read.
    animator.SetController(FlagController({"Intro", "Selected"}));
    slot->SlotAnimator = &animator;
    const struct {
        Form form;
        bool introAfter;
        std::vector<std::string> raised;
    } cases[] = {{Form::Armory, true, {}}, {Form::Gameplay, false, {"deselected"}}};
    for (const auto& c : cases) {
        Configure(c.form);
        slot->PlayIntro();
        // Without this check, a false flag after the pointer leaves could simply mean that the
        // intro had never started.
        ASSERT_TRUE(animator.GetBool("Intro"));
        raisedEvents.clear();
        slot->OnSlotDeselected();
        EXPECT_EQ(animator.GetBool("Intro"), c.introAfter);
        EXPECT_EQ(raisedEvents, c.raised);
    }
    // Disabled, the pointer still stops the intro: only presses are ignored.
    slot->SetDisabled();
    // The slot is still in the gameplay form from the last case; in the armory form the intro
    // would keep running whether disabled or not.
    slot->PlayIntro();
    slot->OnSlotDeselected();
    EXPECT_FALSE(animator.GetBool("Intro"));
}

TEST_F(LoadoutSlotViewTest, DisablingFadesBothCardsToAThirdAndEnablingRestoresThemAtOnce) {
    // Disabling fades from 1 to 0.3 over one second. Enabling fades from 1 to 1, so the card is at
    // full strength from the start of the fade.
    slot->SetDisabled();
    slot->SetEnabled();
    for (const RecordingCard* card : {primary, secondary})
        EXPECT_EQ(card->Calls, (std::vector<std::string>{"fade 1.000000 0.300000 1.000000 cubic-out",
                                                         "fade 1.000000 1.000000 1.000000 cubic-out"}));
}

TEST_F(LoadoutSlotViewTest, ClearingEmptiesEveryLiveCardAndSkipsADestroyedOne) {
    slot->ClearSprites();
    EXPECT_EQ(primary->Calls, std::vector<std::string>{"clear"});
    EXPECT_EQ(secondary->Calls, std::vector<std::string>{"clear"});
    // From here on the test's own pointer to the secondary card must not be read, so only the
    // primary is checked.
    engine::Object::DestroyImmediate(*secondary);
    slot->ClearSprites();
    slot->SetDisabled();
    // Two clears and the fade from SetDisabled: the destroyed card does not keep the live one from
    // being reached.
    EXPECT_EQ(primary->Calls.size(), 3u);
}

}  // namespace
}  // namespace skyrend::hud
