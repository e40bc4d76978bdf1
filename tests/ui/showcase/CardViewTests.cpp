// The card picture against the fake visual data catalogue: the card sprite and background appear together
// once both have arrived, a weapon whose presentation carries a perk shows the perk's card, the placeholder
// completes a perk card at once, and every delivered sprite goes back exactly once against the load it came
// from.

#include <gtest/gtest.h>

#include <functional>

#include "ShowcaseTestSupport.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/showcase/CardView.h"

namespace skyrend::ui::test {
namespace {

// Members initialise in declaration order, and the ones below lean on it: the engine comes before
// the game objects, and object comes before the widgets, because Child parents them to it. A new
// widget member belongs after object.
struct Card {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    // Weapons 5, 6 and 8 (whose presentation carries perk 30) and perks 30 and 31 have records.
    std::shared_ptr<skyrend::test::FakeVisualData> visuals =
        std::make_shared<skyrend::test::FakeVisualData>();
    std::shared_ptr<RecordingItems> items = std::make_shared<RecordingItems>();
    engine::GameObject& object = engine::GameObject::Create("Card");
    CardView* view = &object.AddComponent<CardView>();
    engine::ui::Image& image = Child("Image").AddComponent<engine::ui::Image>();
    engine::ui::Image& background = Child("Background").AddComponent<engine::ui::Image>();
    engine::ui::Text& name = Child("Name").AddComponent<engine::ui::Text>();
    engine::ui::Image& typeIcon = Child("TypeIcon").AddComponent<engine::ui::Image>();
    engine::ui::Text& category = Child("Category").AddComponent<engine::ui::Text>();
    int loaded = 0;

    Card() {
        view->CardImage = &image;
        view->Background = &background;
        view->Name = &name;
        view->TypeIcon = &typeIcon;
        view->CategoryName = &category;
        view->Visuals = visuals;
        view->Items = items;
        // The handler captures this, so a Card has to stay where it was built; the tests keep it
        // as a local.
        view->Loaded.Add([this] { ++loaded; });
        IMenuItems::CardItem blaster;
        blaster.NameKey = "Blaster";
        blaster.HasWeaponType = true;
        blaster.CategoryNameKey = "Rifles";
        blaster.CategoryIcon = MakeSprite();
        for (int id : {5, 6, 8}) items->Weapons[id] = blaster;
        IMenuItems::CardItem shield;
        shield.NameKey = "Shield";
        for (int id : {30, 31}) items->Perks[id] = shield;
        for (int id : {5, 6}) visuals->Add(visuals->Weapons, id);
        // Weapon 8's record names perk 30, which is why SetWeapon(8) ends in a perk load. Id 99 is
        // left out of both catalogues for the placeholder test.
        visuals->Add(visuals->Weapons, 8, {{"_perkVisualData", {{"_id", 30}}}});
        for (int id : {30, 31}) visuals->Add(visuals->Perks, id);
    }
    engine::GameObject& Child(const char* childName) {
        engine::GameObject& child = engine::GameObject::Create(childName);
        child.GetTransform().SetParent(&object.GetTransform(), false);
        return child;
    }
    // Two different switches are read: the image by its component, the background by its game
    // object's active flag. Where a test needs the background component's own state, it checks
    // that separately.
    bool Shown() const { return image.IsEnabled() && background.GetGameObject().ActiveSelf(); }
    // Clearing view marks the card as gone, so the case loop skips ClearSprite and the image
    // check. The widget references must not be used after this.
    void Destroy() {
        engine::Object::DestroyImmediate(object);
        view = nullptr;
    }
};

TEST(CardView, TheSpriteAndBackgroundAppearTogetherOnceBothHaveArrivedWhicheverComesFirst) {
    for (const bool backgroundFirst : {true, false}) {
        SCOPED_TRACE(backgroundFirst ? "background first" : "card first");
        Card c;
        c.view->SetWeapon(5);
        EXPECT_EQ(c.name.GetText(), "Blaster");
        EXPECT_EQ(c.category.GetText(), "Rifles");
        EXPECT_TRUE(c.typeIcon.IsEnabled());
        // The order matters below: Arrive takes an index into these loads, so 0 is the background
        // and 1 the card sprite.
        ASSERT_EQ(c.visuals->LoadNames(),
                  (std::vector<std::string>{"WeaponCardBackground 5", "WeaponCardSprite 5"}));
        c.visuals->Arrive(backgroundFirst ? 0 : 1, "first");
        EXPECT_FALSE(c.Shown());
        EXPECT_EQ(c.loaded, 0);
        c.visuals->Arrive(backgroundFirst ? 1 : 0, "second");
        EXPECT_TRUE(c.Shown());
        EXPECT_TRUE(c.background.IsEnabled());
        EXPECT_EQ(c.loaded, 1) << "once per complete picture";
        // Whichever graphic was served last must hold "second": with the background first, load 1
        // arrives last and belongs to the card image. This catches sprites delivered to the wrong
        // graphic.
        const auto& second = backgroundFirst ? c.image.sprite : c.background.sprite;
        ASSERT_TRUE(second);
        EXPECT_EQ(second->name, "second");
    }
}

TEST(CardView, AWeaponWhosePresentationCarriesAPerkShowsThePerksCard) {
    Card c;
    c.view->SetWeapon(8);
    // A single load, with no weapon sprite or background beside it, so one arrival completes the
    // picture.
    ASSERT_EQ(c.visuals->LoadNames(), (std::vector<std::string>{"PerkCardSprite 30"}));
    c.visuals->Arrive(0);
    EXPECT_TRUE(c.image.IsEnabled());
    EXPECT_EQ(c.loaded, 1) << "a perk card has no background to wait for";
    c.view->ClearSprite();
    EXPECT_EQ(Released(*c.visuals), (std::vector<std::string>{"PerkCardSprite 30"}))
        << "against the perk's own load";
}

TEST(CardView, APerkWithoutARecordShowsThePlaceholderAtOnce) {
    Card c;
    c.view->SpritePlaceholder = MakeSprite();
    c.view->SetPerk(99);
    EXPECT_EQ(c.image.sprite, c.view->SpritePlaceholder);
    EXPECT_TRUE(c.image.IsEnabled());
    // Nothing has to arrive here: the count reaches 1 within SetPerk itself, so the placeholder
    // must be set before that call.
    EXPECT_EQ(c.loaded, 1);
    EXPECT_TRUE(c.visuals->Loads.empty());
    c.view->ClearSprite();
    EXPECT_TRUE(Released(*c.visuals).empty()) << "the placeholder is no load";
}

// Each case ends with the card cleared (unless destroyed); by then every delivered sprite has gone back
// exactly once, against the load it came from (the fake catalogue checks both).
TEST(CardView, EverySpriteGoesBackExactlyOnce) {
    const struct {
        const char* name;
        std::function<void(Card&)> steps;
        // Names in the order they went back, up to the end of steps and before the loop's closing
        // ClearSprite.
        std::vector<std::string> releasedBeforeTheEnd;
    } cases[] = {
        {"stale: a second weapon before the first arrived",
         [](Card& c) {
             c.view->SetWeapon(5);
             c.view->SetWeapon(6);
             // Loads 0 and 1 belong to weapon 5, and 2 and 3 to weapon 6. The stale pair goes back
             // as it arrives, background first.
             c.visuals->Arrive(0);
             c.visuals->Arrive(1);
             EXPECT_FALSE(c.Shown()) << "the first weapon's sprites are never shown";
             c.visuals->Arrive(2);
             c.visuals->Arrive(3);
             EXPECT_TRUE(c.Shown());
         },
         {"WeaponCardBackground 5", "WeaponCardSprite 5"}},
        {"stale: a perk superseded by another perk",
         [](Card& c) {
             c.view->SetPerk(30);
             c.view->SetPerk(31);
             // The newer perk's load arrives first; the late sprite of perk 30 must then go back
             // without replacing it.
             c.visuals->Arrive(1);
             c.visuals->Arrive(0);
         },
         {"PerkCardSprite 30"}},
        {"superseded after it was shown",
         [](Card& c) {
             c.view->SetWeapon(5);
             c.visuals->Arrive(0);
             c.visuals->Arrive(1);
             // The shown pair goes back card sprite first, although the background arrived first.
             // Perk 30's own load never arrives, so it leaves nothing to return.
             c.view->SetPerk(30);
             EXPECT_FALSE(c.image.IsEnabled()) << "the old picture is hidden with the new request";
         },
         {"WeaponCardSprite 5", "WeaponCardBackground 5"}},
        {"half arrived, then cleared",
         [](Card& c) {
             c.view->SetWeapon(5);
             c.visuals->Arrive(1);
             c.view->ClearSprite();
             // The card sprite went back at the clear; this late background goes back on arrival.
             c.visuals->Arrive(0);
             EXPECT_FALSE(c.background.IsEnabled()) << "a cleared card does not fill again";
             EXPECT_EQ(c.loaded, 0);
         },
         {"WeaponCardSprite 5", "WeaponCardBackground 5"}},
        {"destroyed while loading",
         [](Card& c) {
             c.view->SetWeapon(6);
             c.visuals->Arrive(0);
             c.Destroy();
             // The view no longer exists, yet the sprite delivered now must still be returned. The
             // background went back when the card was destroyed.
             c.visuals->Arrive(1);
         },
         {"WeaponCardBackground 6", "WeaponCardSprite 6"}},
        {"destroyed while showing",
         [](Card& c) {
             c.view->SetPerk(31);
             c.visuals->Arrive(0);
             c.Destroy();
         },
         {"PerkCardSprite 31"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Card card;
        c.steps(card);
        // Taken before the closing ClearSprite, which would add sprites still on show, such as
        // weapon 6's pair in the first case.
        std::vector<std::string> released = Released(*card.visuals);
        if (card.view != nullptr) {
            card.view->ClearSprite();
            EXPECT_FALSE(card.image.IsEnabled());
        }
        EXPECT_EQ(released, c.releasedBeforeTheEnd);
        // Checked after the clear, so it also covers sprites that were still showing when the
        // steps ended.
        EXPECT_EQ(card.visuals->Outstanding(), 0u);
    }
}

}  // namespace
}  // namespace skyrend::ui::test
