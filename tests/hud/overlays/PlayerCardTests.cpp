/*
 * Checks the card that tells a dead player who killed them, with its badge and weapon parts, by
 * firing the signals the controller listens to and reading the view's labels and images. A kill
 * fills and shows the card if the game state and the kill's data allow it; later changes of game
 * state, UI phase or menu hide it. The base fixture leaves the game in progress with the player
 * dead, so a single Kill call is enough to show a card. The badge and weapon fixtures run that
 * set-up first or midway and then attach their own parts to the view or controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/Badge.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/StaticData.h"
#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/util/PlayerText.h"
#include "game/entities/PlayerEntity.h"
#include "hud/overlays/PlayerCard.h"
#include "hud/state/HudStateTestSupport.h"
#include "localization/catalogue/Loc.h"
#include "localization/package/LocalizationPackage.h"
#include "support/FakeVisualData.h"

namespace skyrend::hud {
namespace {

// The other fields keep their defaults; tests that need a rarity or level set it on the result.
std::shared_ptr<data::Weapon> WeaponWith(std::int32_t id, const char* name) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = id;
    weapon->Name = name;
    return weapon;
}

class PlayerCardTest : public ::testing::Test {
protected:
    // The view's object stays inactive until its references are set, so it becomes active fully
    // wired. The signals are likewise assigned before Initialize, and the opening state and phase
    // are fired after it so that the controller hears them.
    void SetUp() override {
        root.SetActive(false);
        view = &root.AddComponent<PlayerCardView>();
        view->Card = &card;
        view->NameText = &Label("name");
        view->LevelText = &Label("level");
        view->ClanTagText = &Label("clan");
        view->WeaponText = &Label("weapon");
        root.SetActive(true);
        // The card is not a child of root, so activating root does not touch it; it is switched
        // off here so that a visible card must come from a kill.
        card.SetActive(false);
        // Carries markup on purpose: shown raw, it would be taken as formatting and not as part of
        // the name.
        killer.PlayerName = "<b>Ace</b>";
        killer.LevelID = 12;
        killer.ClanTag = "SKY";
        controller = std::make_unique<PlayerCardController>(view);
        controller->LocalPlayerKilledSignal = killed;
        controller->GameStateChangedSignal = gameState;
        controller->GameplayUIStateChangeSignal = phase;
        controller->InGameMenuToggledSignal = menu;
        controller->Initialize();
        gameState->Fire(game::GameState::Progress);
        phase->Fire(GameplayUIState::Dead);
    }
    void TearDown() override { controller->Dispose(); }

    // Parents each label to the card, so hiding the card hides them all without changing their own
    // active flags.
    engine::ui::Text& Label(const char* name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&card.GetTransform(), false);
        return object.AddComponent<engine::ui::Text>();
    }
    void Kill(const game::PlayerEntity* by, std::shared_ptr<const data::Weapon> weapon) {
        online::LocalPlayerKilledInfo info;
        // The signal's field is a pointer to a non-const entity, while the tests pass a read-only
        // one. A null killer goes through unchanged.
        info.Instigator = const_cast<game::PlayerEntity*>(by);
        info.Weapon = std::move(weapon);
        killed->Fire(info);
    }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    // The object references are initialised by creating objects, so they must stay below the
    // engine in this list.
    engine::GameObject& root = engine::GameObject::Create("PlayerCard");
    engine::GameObject& card = engine::GameObject::Create("card");
    PlayerCardView* view = nullptr;
    game::PlayerEntity killer;
    std::shared_ptr<online::LocalPlayerKilledSignal> killed =
        std::make_shared<online::LocalPlayerKilledSignal>();
    std::shared_ptr<online::GameStateChangedSignal> gameState =
        std::make_shared<online::GameStateChangedSignal>();
    std::shared_ptr<GameplayUIStateChangeSignal> phase = std::make_shared<GameplayUIStateChangeSignal>();
    std::shared_ptr<InGameMenuToggledSignal> menu = std::make_shared<InGameMenuToggledSignal>();
    // Declared last and so destroyed first, while the view, the signals and the killer it was
    // given still exist.
    std::unique_ptr<PlayerCardController> controller;
};

TEST_F(PlayerCardTest, AKillShowsTheKillersEscapedNameLevelClanAndWeapon) {
    Kill(&killer, WeaponWith(3, "Scatter"));
    ASSERT_TRUE(card.ActiveSelf());
    // The first check ties the label to the shared name formatting, the second proves that this
    // formatting really changed the markup.
    EXPECT_EQ(view->NameText->GetText(), zarvo::PlayerText::Name("<b>Ace</b>"));
    EXPECT_NE(view->NameText->GetText(), "<b>Ace</b>");
    EXPECT_EQ(view->LevelText->GetText(), "12");
    EXPECT_EQ(view->ClanTagText->GetText(), "SKY");
    EXPECT_EQ(view->WeaponText->GetText(), "Scatter");
}

TEST_F(PlayerCardTest, NoCardForTheJetpackDeathTheBombNoKillerNoWeaponOrNoName) {
    // A default entity, whose name is empty.
    game::PlayerEntity nameless;
    // Each of these kills departs in one respect from the killer and weapon 3 that show a card in
    // the test above.
    Kill(&killer, WeaponWith(PlayerCardController::JetpackDeathWeaponID, "explosion"));
    Kill(&killer, WeaponWith(PlayerCardController::BombWeaponID, "bomb"));
    Kill(nullptr, WeaponWith(3, "Scatter"));
    Kill(&killer, nullptr);
    Kill(&nameless, WeaponWith(3, "Scatter"));
    EXPECT_FALSE(card.ActiveSelf());
}

TEST_F(PlayerCardTest, OnlyPlayStatesShowACardAndTheRoundsEndOrARespawnHideIt) {
    for (game::GameState state :
         {game::GameState::Starting, game::GameState::MapVote, game::GameState::GameOver}) {
        gameState->Fire(state);
        Kill(&killer, WeaponWith(3, "Scatter"));
        EXPECT_FALSE(card.ActiveSelf()) << static_cast<int>(state);
    }
    // Overtime counts as play just as Progress does, so the same kill now shows the card.
    gameState->Fire(game::GameState::Overtime);
    Kill(&killer, WeaponWith(3, "Scatter"));
    ASSERT_TRUE(card.ActiveSelf());
    gameState->Fire(game::GameState::GameOver);
    EXPECT_FALSE(card.ActiveSelf());
    // Hiding also empties the text, so an old weapon name cannot reappear with the next card.
    EXPECT_EQ(view->WeaponText->GetText(), "");

    gameState->Fire(game::GameState::Progress);
    Kill(&killer, WeaponWith(3, "Scatter"));
    // Leaving the Dead phase is what a respawn looks like to the controller here; the game state
    // stays at Progress.
    phase->Fire(GameplayUIState::SelectLoadout);
    EXPECT_FALSE(card.ActiveSelf());
}

TEST_F(PlayerCardTest, AnOpenMenuHidesTheCardWhichComesBackOnlyWhileStillDead) {
    Kill(&killer, WeaponWith(3, "Scatter"));
    menu->Fire(true);
    EXPECT_FALSE(card.ActiveSelf());
    menu->Fire(false);
    EXPECT_TRUE(card.ActiveSelf());

    menu->Fire(true);
    // The phase changes while the menu covers the card, so closing the menu must look at the
    // current phase and not just restore what was shown before.
    phase->Fire(GameplayUIState::SelectLoadout);
    menu->Fire(false);
    EXPECT_FALSE(card.ActiveSelf());
}

// ---- badge ----

class PlayerCardBadgeTest : public PlayerCardTest {
protected:
    // The base set-up comes first because it creates the view and the controller that are filled
    // in here.
    void SetUp() override {
        PlayerCardTest::SetUp();
        view->BadgeImage = &Image("badge");
        view->BadgeImageEffect = &Image("shine");
        // Starts hidden, so the tests can tell that a kill switched it on.
        view->BadgeImage->GetGameObject().SetActive(false);
        // A 256 x 128 page holding the 32-pixel badge "Gold" at (64, 32).
        auto page = std::make_shared<engine::Texture2D>(256, 128);
        gold = engine::Sprite::Create(page, engine::Rect{64.0f, 32.0f, 32.0f, 32.0f});
        gold->name = "Gold";
        auto atlas = std::make_shared<engine::SpriteAtlas>();
        atlas->Add(gold);
        auto rows = std::make_shared<data::StaticData>();
        rows->Badges.emplace();
        auto badge = std::make_shared<data::Badge>();
        badge->ID = 7;
        // Must equal the sprite's name: the killer's badge id 7 leads to this row, and its asset
        // name leads to the sprite in the atlas.
        badge->Asset = "Gold";
        rows->Badges->push_back(badge);
        auto staticData = std::make_shared<data::DataService>(nullptr);
        staticData->Configure(rows);
        // Assigned after Initialize has already run, so the controller has to read the data
        // service and the atlas when a kill arrives.
        controller->DataService = staticData;
        controller->BadgeAtlas = std::make_shared<app::BadgeAtlas>(atlas);
        killer.BadgeID = 7;
    }
    engine::ui::Image& Image(const char* name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&card.GetTransform(), false);
        return object.AddComponent<engine::ui::Image>();
    }
    // Returns the bare address, so that tests can compare identity, or find null while no shine
    // has needed a material.
    const engine::Material* ShineMaterial() const { return view->BadgeImageEffect->GetMaterial().get(); }

    std::shared_ptr<engine::Sprite> gold;
};

TEST_F(PlayerCardBadgeTest, APassHoldersBadgeShinesThroughAMaskFittedToTheBadgesPlaceInItsPage) {
    killer.IsPassHolder = true;
    Kill(&killer, WeaponWith(3, "Scatter"));
    EXPECT_EQ(view->BadgeImage->sprite, gold);
    EXPECT_TRUE(view->BadgeImage->GetGameObject().ActiveSelf());
    ASSERT_TRUE(view->BadgeImageEffect->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->BadgeImageEffect->sprite, gold);
    const engine::Material* shine = ShineMaterial();
    ASSERT_NE(shine, nullptr);
    // Page size over badge size, then the badge's corner in badge sizes: across and up, each by its own
    // axis (the page is not square).
    const engine::Vector4 placement = shine->GetVector("_MaskTex_ST");
    // 256 / 32 = 8 across and 128 / 32 = 4 up; the corner gives -64 / 32 = -2 and -32 / 32 = -1.
    // The badge's left edge, at 64 / 256 = 0.25 of the page, then maps to 0.25 * 8 - 2 = 0 and its
    // right edge, at 0.375, to 1, so the mask spans exactly the badge.
    EXPECT_FLOAT_EQ(placement.x, 8.0f);
    EXPECT_FLOAT_EQ(placement.y, 4.0f);
    EXPECT_FLOAT_EQ(placement.z, -2.0f);
    EXPECT_FLOAT_EQ(placement.w, -1.0f);

    // Every later shine reuses the image's own copy rather than making another.
    for (int i = 0; i < 3; ++i) {
        // Leaving the Dead phase hides the card and returning to it allows another, so each round
        // goes through a full hide and show.
        phase->Fire(GameplayUIState::SelectLoadout);
        phase->Fire(GameplayUIState::Dead);
        Kill(&killer, WeaponWith(3, "Scatter"));
        EXPECT_EQ(ShineMaterial(), shine) << i;
    }
}

TEST_F(PlayerCardBadgeTest, OnlyAPassHolderShinesAndAnUnknownBadgeLeavesTheImageAlone) {
    struct Case {
        const char* name;
        std::int32_t badgeID;
        bool passHolder;
        bool badgeShown;
        bool shine;
    };
    for (const Case c : {Case{"a badge without the pass", 7, false, true, false},
                         Case{"no such badge", 99, true, false, false}}) {
        // Reset for each case: an unknown badge leaves the image as it was, so the sprite shown by
        // the first case would still be there in the second.
        view->BadgeImage->sprite = nullptr;
        view->BadgeImage->GetGameObject().SetActive(false);
        view->BadgeImageEffect->GetGameObject().SetActive(false);
        killer.BadgeID = c.badgeID;
        killer.IsPassHolder = c.passHolder;
        Kill(&killer, WeaponWith(3, "Scatter"));
        ASSERT_TRUE(card.ActiveSelf()) << c.name;
        EXPECT_EQ(view->BadgeImage->sprite != nullptr, c.badgeShown) << c.name;
        EXPECT_EQ(view->BadgeImage->GetGameObject().ActiveSelf(), c.badgeShown) << c.name;
        EXPECT_EQ(view->BadgeImageEffect->GetGameObject().ActiveSelf(), c.shine) << c.name;
        // Holds for both cases, since the first lacks the pass and the second, though a pass
        // holder, has no badge to shine.
        EXPECT_EQ(ShineMaterial(), nullptr) << c.name << ": no material copy";
        phase->Fire(GameplayUIState::SelectLoadout);
        phase->Fire(GameplayUIState::Dead);
    }
}

// ---- weapon card ----

class WeaponCardTest : public PlayerCardTest {
protected:
    void SetUp() override {
        // Loads the few terms the tests look up: the weapon's name, the level suffix with its
        // placeholder, and one rarity.
        ASSERT_TRUE(package
                        .LoadLanguage("@language en\nweapons/primary.Scatter = Scatter gun\n"
                                      "armory.weaponlevel = Lv. {[0]}\nstore.rarerarity = Rare\n",
                                      "test")
                        .Ok());
        PlayerCardTest::SetUp();
        engine::GameObject& object = engine::GameObject::Create("weaponCard");
        object.GetTransform().SetParent(&card.GetTransform(), false);
        // Left inactive, so the kill itself has to switch the weapon card on.
        object.SetActive(false);
        weaponCard = &object.AddComponent<WeaponCard>();
        weaponCard->NameText = &Label("weaponName");
        weaponCard->RarityText = &Label("weaponRarity");
        weaponCard->WeaponImage = &object.AddComponent<engine::ui::Image>();
        view->WeaponCardView = weaponCard;
    }
    // The name is a key of the loaded package, so a label showing "Scatter gun" proves that it was
    // looked up and not copied.
    std::shared_ptr<data::Weapon> Scatter(std::int32_t rarity) {
        auto weapon = WeaponWith(3, "weapons/primary.Scatter");
        weapon->RarityID = rarity;
        weapon->Level = 4;  // the card never shows the killer's weapon level
        return weapon;
    }

    localization::LocalizationPackage package;
    // Refers to the package above it and, being declared later, is destroyed before it.
    Loc::PackageScope scope{package};
    WeaponCard* weaponCard = nullptr;
};

TEST_F(WeaponCardTest, TheKillersWeaponShowsOnTheCardByItsTermsWithoutALevel) {
    Kill(&killer, Scatter(2));
    EXPECT_TRUE(weaponCard->GetGameObject().ActiveSelf());
    EXPECT_TRUE(weaponCard->Visible());
    EXPECT_EQ(weaponCard->NameText->GetText(), "Scatter gun");
    EXPECT_EQ(weaponCard->RarityText->GetText(), "Rare");

    // A stock weapon has no rarity text; a record without a rarity leaves the card's texts alone.
    Kill(&killer, Scatter(0));
    EXPECT_EQ(weaponCard->RarityText->GetText(), "");
    // A marker that a refill would overwrite with "Scatter gun"; finding it intact shows that
    // rarity -1 skipped the texts.
    weaponCard->NameText->SetText("kept");
    Kill(&killer, Scatter(-1));
    EXPECT_EQ(weaponCard->NameText->GetText(), "kept");
    EXPECT_TRUE(weaponCard->GetGameObject().ActiveSelf());
}

TEST_F(WeaponCardTest, HidingTheCardClearsTheWeaponImage) {
    Kill(&killer, Scatter(2));
    // Placed by hand, because this test gives the card no visual data service; the hide then has a
    // sprite to remove.
    weaponCard->WeaponImage->sprite = engine::Sprite::Create(nullptr, engine::Rect{0.0f, 0.0f, 4.0f, 4.0f});
    gameState->Fire(game::GameState::GameOver);
    EXPECT_FALSE(card.ActiveSelf());
    EXPECT_EQ(weaponCard->WeaponImage->sprite, nullptr);
    EXPECT_FALSE(weaponCard->WeaponImage->IsEnabled());
}

// Follows three loads, numbered from 0 in the order they were asked for, and checks that each one
// is matched by one release.
TEST_F(WeaponCardTest, TheCardShowsTheWeaponsDrawingAndGivesBackEachItHeldOrThatArrivedTooLate) {
    auto visuals = std::make_shared<skyrend::test::FakeVisualData>();
    visuals->Add(visuals->Weapons, 3);
    visuals->Add(visuals->Weapons, 4);
    weaponCard->VisualDataService = visuals;
    engine::ui::Image& image = *weaponCard->WeaponImage;
    const auto four = WeaponWith(4, "Other");

    weaponCard->SetWeapon(*Scatter(1), 0);
    EXPECT_FALSE(image.IsEnabled()) << "blank until the drawing arrives";
    // Completes the first load, so the test decides when, and in which order, drawings turn up.
    visuals->Arrive(0);
    ASSERT_NE(image.sprite, nullptr);
    EXPECT_TRUE(image.IsEnabled());

    // Refilled twice before the second drawing arrives: the late one goes back, the card waits for its own.
    weaponCard->SetWeapon(*four, 0);
    // Asks for weapon 3 again while load 1, for weapon 4, is still under way; this becomes load 2.
    weaponCard->SetWeapon(*Scatter(1), 0);
    visuals->Arrive(1);
    EXPECT_FALSE(image.IsEnabled());
    visuals->Arrive(2);
    EXPECT_TRUE(image.IsEnabled());
    EXPECT_EQ(weaponCard->ImageWeaponID(), 3);
    // Only the level differs, and the drawing belongs to the weapon, so no fourth load is started.
    weaponCard->SetWeapon(*Scatter(1), 2);
    EXPECT_EQ(visuals->Loads.size(), 3u) << "the same weapon keeps its drawing";

    weaponCard->ClearWeaponImage();
    // In order: the first drawing, given up for weapon 4; weapon 4's, which arrived after the card
    // had moved on; and the second one for weapon 3, released by the clear.
    EXPECT_EQ(visuals->CallsStarting("release WeaponCardSprite"),
              (std::vector<std::string>{"release WeaponCardSprite 3", "release WeaponCardSprite 4",
                                        "release WeaponCardSprite 3"}));
    EXPECT_EQ(image.sprite, nullptr);
}

TEST_F(WeaponCardTest, ALevelAboveZeroFollowsTheNameAndAnUnknownRarityHasNoText) {
    // Copied by value, because the shared pointer returned by Scatter is gone at the end of this
    // statement.
    const data::Weapon weapon = *Scatter(1);
    EXPECT_EQ(WeaponCard::NameWithLevel(weapon, 0), "Scatter gun");
    // The 3 fills the placeholder of the level term, giving "Lv. 3" after the name; level 0 above
    // adds nothing, not even a space.
    EXPECT_EQ(WeaponCard::NameWithLevel(weapon, 3), "Scatter gun Lv. 3");
    EXPECT_EQ(WeaponCard::RarityName(2), "Rare");
    EXPECT_EQ(WeaponCard::RarityName(0), "");
    EXPECT_EQ(WeaponCard::RarityName(9), "");
}

}  // namespace
}  // namespace skyrend::hud
