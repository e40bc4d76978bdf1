// The armory screens of the composed game in a window: the player holds four loadouts, the home screen's
// "Armory" button opens the loadout screen, and once the pilot's and the jet trail's icons are in it shows
// the loadout's weapon cards, the perk tiers, the pilot and the trail beside the menus' pilot; its buttons
// open the weapon menu, the weapon grid, the pilot list and the pilot menu. Each screen is written as PNG
// and probed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "apps/screenshot/WindowSteps.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/ProjectContext.h"
#include "support/menus/MenusWindow.h"
#include "ui/armory/ArmoryMenu.h"
#include "ui/armory/ArmoryWeaponMenu.h"
#include "ui/armory/PilotScreens.h"
#include "ui/armory/WeaponTypeGrid.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuController.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/showcase/WeaponCard.h"

namespace skyrend::app {
namespace {

using namespace engine;
using namespace engine::screenshot;
using skyrend::ui::ScreenId;
using test::Showing;
using test::Shows;

GameObject* Node(const std::string& path) {
    return test::MenuNode(path);
}

// Versus loadouts of the shipped weapons (primary 1, 2 and 3 with secondary 21) and the survival loadout.
void GiveLoadouts(data::PlayerCache& cache) {
    if (!cache.UserData) cache.UpdateUserData(std::make_shared<data::UserData>());
    auto& user = *cache.UserData;
    if (!user.Profile) user.Profile = std::make_shared<data::ProfileData>();
    user.Profile->AvatarID = 1;
    user.Profile->JetID = 2;
    user.Profile->Perk1ID = 1;
    user.Profile->Perk2ID = 5;
    user.Loadouts.emplace();
    const int ids[] = {1, 2, 3, data::LoadoutData::SurvivalLoadoutID};
    for (int i = 0; i < 4; ++i) {
        auto loadout = std::make_shared<data::LoadoutData>();
        loadout->ID = ids[i];
        loadout->PrimaryID = i < 3 ? i + 1 : 1;
        loadout->SecondaryID = 21;
        user.Loadouts->push_back(loadout);
    }
}

class ArmoryScreenshotTest : public test::GameWindowTest {};

TEST_F(ArmoryScreenshotTest, TheHomeArmoryButtonOpensTheLoadoutWithItsCardsPerksAndPilot) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    const auto last = project.Get<LastMenuLoadout>();
    ASSERT_TRUE(cache && last);
    GiveLoadouts(*cache);
    last->Index = 0;

    GameObject* armoryButton = Node("MenusRoot/SafeArea/Menus/HomeScreen/ArmoryButton");
    ASSERT_NE(armoryButton, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *armoryButton, [] { return Shows(ScreenId::Armory); }));
    auto* screen = dynamic_cast<ui::ArmoryMenu*>(test::Screen(ScreenId::Armory));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [&] { return screen->ContentShown(); }, 20))
        << "the icons arrived: " << screen->LoadedAmountCount();
    // The cards' pictures and the pilot settle.
    StepUntil(
        window, [] { return false; }, 1.5);

    GameObject* root = Node("MenusRoot/SafeArea/Menus/ArmoryScreen");
    ASSERT_NE(root, nullptr);
    auto* primary = ui::At<ui::WeaponCard>(root, "Content/Slot/Primary");
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->Weapon(), 1);
    auto* title = ui::At<engine::ui::Text>(root, "Content/Slot/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->GetText().find("("), std::string::npos) << title->GetText();

    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "armory-loadout.png");
    // The primary card's family name is drawn in light text over the card.
    const test::Box family = test::BoxOf(*ui::FindUiNode(*root, "Content/Slot/Primary/Family"));
    ASSERT_GT(family.Area(), 0);
    EXPECT_GT(test::CountNear(shot, family, engine::Color{0.91f, 0.93f, 0.97f, 1.0f}, 0.25f), 20)
        << "the card names its weapon";
    // Its picture is the weapon's drawing from the weapons' atlas, in the Typhoon's orange accent.
    auto* picture = ui::At<engine::ui::Image>(root, "Content/Slot/Primary/Card/Image");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->IsEnabled() && picture->sprite != nullptr) << "the card's picture arrived";
    EXPECT_EQ(picture->sprite->name, "Weapon_Typhoon");
    EXPECT_GT(test::CountNear(shot, test::BoxOf(picture->GetGameObject()),
                              engine::Color{0.95f, 0.55f, 0.16f, 1.0f}, 0.2f),
              20)
        << "the gun is drawn on the card";
    // The jet trail's frame is tinted with the trail's rarity colour, not left white.
    const test::Box frame = test::BoxOf(*ui::FindUiNode(*root, "Content/JetTrail/Frame"));
    ASSERT_GT(frame.Area(), 0);
    EXPECT_GT(test::MeanBrightness(shot, frame), 0.1f);
    // The pilot's and the trail's icons are their own pictures, not the placeholder.
    const std::pair<const char*, const char*> icons[] = {{"Content/Pilot/Frame/Icon", "PilotIcon_"},
                                                         {"Content/JetTrail/Frame/Icon", "JetTrailIcon_"}};
    for (const auto& [icon, prefix] : icons) {
        auto* image = ui::At<engine::ui::Image>(root, icon);
        ASSERT_NE(image, nullptr) << icon;
        ASSERT_NE(image->sprite, nullptr) << icon;
        EXPECT_TRUE(image->sprite->name.starts_with(prefix)) << image->sprite->name;
    }
    // The menus' pilot stands on its stage to the left of the content.
    const test::Box stage = test::BoxOf(*Node("MenusRoot/SafeArea/PilotStage"));
    EXPECT_GT(test::MeanBrightness(shot, stage),
              test::MeanBrightness(shot, test::BoxOf(*root).Inset(0)) * 0.2f);

    // The second tab shows the second loadout.
    GameObject* tab = ui::FindUiNode(*root, "LoadoutTabs/Tab1");
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *tab, [&] { return last->Index == 1; }));
    StepUntil(
        window, [] { return false; }, 1.0);
    EXPECT_EQ(primary->Weapon(), 2);
    Save(Capture(window), "armory-second-loadout.png");
}

// A perk tier card of the loadout screen opens the weapon menu on that tier's perks; offline the player owns
// none, so each shows its unlock hint.
TEST_F(ArmoryScreenshotTest, APerkTierOpensTheWeaponMenuOnItsPerks) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    GiveLoadouts(*cache);

    GameObject* armoryButton = Node("MenusRoot/SafeArea/Menus/HomeScreen/ArmoryButton");
    ASSERT_NE(armoryButton, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *armoryButton, [] { return Shows(ScreenId::Armory); }));
    auto* loadout = dynamic_cast<ui::ArmoryMenu*>(test::Screen(ScreenId::Armory));
    ASSERT_TRUE(loadout != nullptr && StepUntil(
                                          window, [&] { return loadout->ContentShown(); }, 20));
    GameObject* tier = Node("MenusRoot/SafeArea/Menus/ArmoryScreen/Content/Perks/Tier1");
    ASSERT_NE(tier, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *tier, [] { return Showing(ScreenId::ArmoryWeaponList); }));
    StepUntil(
        window, [] { return false; }, 1.0);

    auto* menu = dynamic_cast<ui::ArmoryWeaponMenu*>(test::Screen(ScreenId::ArmoryWeaponList));
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->Entries().empty()) << "the tier's perks are listed";
    GameObject* root = Node("MenusRoot/SafeArea/Menus/ArmoryWeaponScreen");
    ASSERT_NE(root, nullptr);
    auto* title = ui::At<engine::ui::Text>(root, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->GetText().find("(I)"), std::string::npos) << title->GetText();

    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "armory-weapon-menu.png");
    // The first row is drawn in the list, its name lit against the row's backing.
    const test::Box row = test::BoxOf(menu->Entries().front()->GetGameObject());
    ASSERT_GT(row.Area(), 0);
    EXPECT_GT(test::MeanBrightness(shot, row), 0.08f);
    // The perk's stats are filled.
    auto* recharge = ui::At<engine::ui::Text>(root, "Info/PerkStats/Recharge/Value");
    ASSERT_NE(recharge, nullptr);
    EXPECT_FALSE(recharge->GetText().empty());
    // The unlock hint's text shows beside the perk.
    GameObject* hint = ui::FindUiNode(*root, "Info/UnlockText");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ActiveInHierarchy());

    // A second row puts its perk on view.
    if (menu->Entries().size() > 1) {
        ASSERT_TRUE(test::ClickUntil(window, menu->Entries()[1]->GetGameObject(),
                                     [&] { return menu->Entries()[1]->IsSelected(); }));
        Save(Capture(window), "armory-weapon-menu-second.png");
    }
}

// The primary weapon card opens the weapon type grid; a type's tile opens the weapon menu on its weapons.
TEST_F(ArmoryScreenshotTest, ThePrimaryCardOpensTheGridAndATileTheWeaponMenu) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    GiveLoadouts(*cache);
    // The player owns the first loadout's primary weapon and its type.
    cache->UserData->Weapons.emplace();
    auto owned = std::make_shared<data::PlayerWeaponData>();
    owned->ID = 1;
    owned->Amount = 1;
    cache->UserData->Weapons->push_back(owned);
    cache->UserData->WeaponTypes.emplace();
    auto type = std::make_shared<data::PlayerWeaponTypeData>();
    type->ID = 1;
    type->IsOwned = true;
    type->LevelID = 2;
    type->XP = 180;
    cache->UserData->WeaponTypes->push_back(type);

    GameObject* armoryButton = Node("MenusRoot/SafeArea/Menus/HomeScreen/ArmoryButton");
    ASSERT_TRUE(test::ClickUntil(window, *armoryButton, [] { return Shows(ScreenId::Armory); }));
    auto* loadout = dynamic_cast<ui::ArmoryMenu*>(test::Screen(ScreenId::Armory));
    ASSERT_TRUE(loadout != nullptr && StepUntil(
                                          window, [&] { return loadout->ContentShown(); }, 20));
    GameObject* card = Node("MenusRoot/SafeArea/Menus/ArmoryScreen/Content/Slot/Primary");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *card, [] { return Showing(ScreenId::ArmoryGridSelection); }));
    auto* grid = dynamic_cast<ui::ArmoryWeaponSelectionGrid*>(test::Screen(ScreenId::ArmoryGridSelection));
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(grid->Entries().empty());
    StepUntil(
        window, [] { return false; }, 1.0);
    Save(Capture(window), "armory-weapon-grid.png");

    ui::ArmoryWeaponEntry* tile = nullptr;
    for (auto* entry : grid->Entries())
        if (entry->ID == 1) tile = entry;
    ASSERT_NE(tile, nullptr) << "the owned type has its tile";
    EXPECT_TRUE(tile->IsEquipped());
    ASSERT_TRUE(
        test::ClickUntil(window, tile->GetGameObject(), [] { return Showing(ScreenId::ArmoryWeaponList); }));
    StepUntil(
        window, [] { return false; }, 1.0);
    auto* menu = dynamic_cast<ui::ArmoryWeaponMenu*>(test::Screen(ScreenId::ArmoryWeaponList));
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->Entries().empty());
    EXPECT_EQ(menu->Entries().front()->ID, 1) << "the stock weapon first";
    GameObject* root = Node("MenusRoot/SafeArea/Menus/ArmoryWeaponScreen");
    ASSERT_NE(root, nullptr);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "armory-weapon-menu-weapons.png");
    // The stats rows are filled and drawn; the XP bar of the owned type is shown.
    auto* damage = ui::At<engine::ui::Text>(root, "Info/WeaponStats/Damage/Value");
    ASSERT_NE(damage, nullptr);
    EXPECT_FALSE(damage->GetText().empty());
    GameObject* stats = ui::FindUiNode(*root, "Info/WeaponStats");
    EXPECT_GT(test::MeanBrightness(shot, test::BoxOf(*stats)), 0.05f);
    EXPECT_TRUE(ui::FindUiNode(*root, "Info/XPView")->ActiveInHierarchy());
    // Offline the equip of the equipped stock weapon is not offered (it is equipped); the try is.
    EXPECT_TRUE(ui::FindUiNode(*root, "Info/Try")->ActiveInHierarchy());
}

// The flight suit button opens the pilot list; a pilot type's tile opens the pilot menu on its looks, with
// the owned type's stats and upgrade beside the pilot on its rarity pedestal; the expand button clears the
// panels away from the pilot.
TEST_F(ArmoryScreenshotTest, TheFlightSuitOpensThePilotListAndATileThePilotMenu) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto cache = project.Get<data::PlayerCache>();
    ASSERT_TRUE(cache);
    GiveLoadouts(*cache);
    // The player owns the first pilot type at upgrade level 1 and wears its base look.
    cache->UserData->Profile->LevelID = 4;
    cache->UserData->AvatarTypes.emplace();
    auto pilotType = std::make_shared<data::PlayerAvatarTypeData>();
    pilotType->ID = 1;
    pilotType->IsOwned = true;
    pilotType->UpgradeLevelID = 1;
    cache->UserData->AvatarTypes->push_back(pilotType);
    cache->UserData->Avatars.emplace();
    auto look = std::make_shared<data::PlayerAvatarData>();
    look->ID = 1;
    look->IsOwned = true;
    cache->UserData->Avatars->push_back(look);
    cache->ProcessInventoryUpdates(std::vector<data::InventoryUpdate>{});  // recounts the owned looks

    GameObject* armoryButton = Node("MenusRoot/SafeArea/Menus/HomeScreen/ArmoryButton");
    ASSERT_TRUE(test::ClickUntil(window, *armoryButton, [] { return Shows(ScreenId::Armory); }));
    auto* loadout = dynamic_cast<ui::ArmoryMenu*>(test::Screen(ScreenId::Armory));
    ASSERT_TRUE(loadout != nullptr && StepUntil(
                                          window, [&] { return loadout->ContentShown(); }, 20));
    GameObject* suit = Node("MenusRoot/SafeArea/Menus/ArmoryScreen/Content/Pilot");
    ASSERT_NE(suit, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *suit, [] { return Showing(ScreenId::ArmoryPilotList); }));
    auto* list = dynamic_cast<ui::ArmoryPilotSelection*>(test::Screen(ScreenId::ArmoryPilotList));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->Entries().empty());
    StepUntil(
        window, [] { return false; }, 1.0);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "armory-pilot-list.png");
    const test::Box tileBox = test::BoxOf(list->Entries().front()->GetGameObject());
    ASSERT_GT(tileBox.Area(), 0);
    EXPECT_GT(test::MeanBrightness(shot, tileBox), 0.08f) << "the first tile is drawn";

    ASSERT_TRUE(test::ClickUntil(window, list->Entries().front()->GetGameObject(),
                                 [] { return Showing(ScreenId::ArmoryPilot); }));
    StepUntil(
        window, [] { return false; }, 1.0);
    auto* menu = dynamic_cast<ui::ArmoryPilotMenu*>(test::Screen(ScreenId::ArmoryPilot));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->Entries().empty()) << "the type's looks are listed";
    GameObject* root = Node("MenusRoot/SafeArea/Menus/ArmoryPilotScreen");
    ASSERT_NE(root, nullptr);
    const std::vector<std::uint8_t> menuShot = Capture(window);
    Save(menuShot, "armory-pilot-menu.png");
    // The type's stats are filled and drawn, the upgrade offered.
    auto* health = ui::At<engine::ui::Text>(root, "Info/Stats/Health/Value");
    ASSERT_NE(health, nullptr);
    EXPECT_NE(health->GetText().find("(+"), std::string::npos) << health->GetText();
    EXPECT_GT(test::MeanBrightness(menuShot, test::BoxOf(*ui::FindUiNode(*root, "Info/Stats"))), 0.05f);
    EXPECT_TRUE(ui::FindUiNode(*root, "Info/Upgrade")->ActiveInHierarchy());
    // The pedestal under the pilot is lit in the common colour of the base look.
    const test::Box pedestal = test::BoxOf(*ui::FindUiNode(*root, "Pedestal"));
    ASSERT_GT(pedestal.Area(), 0);
    EXPECT_GT(test::CountNear(menuShot, pedestal, engine::Color{0.62f, 0.66f, 0.72f, 1.0f}, 0.12f),
              pedestal.Area() / 4);
    // The expand button clears the list and the side panel away.
    GameObject* expand = ui::FindUiNode(*root, "Expand");
    ASSERT_NE(expand, nullptr);
    ASSERT_TRUE(test::ClickUntil(window, *expand, [&] { return menu->IsExpandedView(); }));
    StepUntil(
        window, [] { return false; }, 0.5);
    const std::vector<std::uint8_t> expanded = Capture(window);
    Save(expanded, "armory-pilot-menu-expanded.png");
    const test::Box info = test::BoxOf(*ui::FindUiNode(*root, "Info"));
    EXPECT_LT(test::MeanBrightness(expanded, info), test::MeanBrightness(menuShot, info));
}

// A weapon blueprint set completed: the celebration shows the type's picture with the weapon's side panel
// (its card, description and stats) beside it, and the panel's "Collect" button takes the player home.
TEST_F(ArmoryScreenshotTest, ACompletedWeaponBlueprintShowsItsSidePanelWhoseCollectGoesHome) {
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    const auto context = project.Get<ui::IBlueprintCompleteContext>();
    const auto menus = test::Controller();
    ASSERT_TRUE(context && menus);
    context->SetRewardType(ui::BountyRewardType::WeaponBlueprint);
    context->SetRewardID(1);
    menus->RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::BlueprintComplete, nullptr);
    ASSERT_TRUE(StepUntil(
        window, [] { return Showing(ScreenId::BlueprintComplete); }, 10));
    auto* screen = dynamic_cast<ui::BlueprintCompleteView*>(test::Screen(ScreenId::BlueprintComplete));
    ASSERT_TRUE(screen != nullptr && screen->ModSidebar() != nullptr);
    GameObject& panel = screen->ModSidebar()->SidebarObject();
    ASSERT_TRUE(panel.ActiveInHierarchy());
    StepUntil(
        window, [] { return false; }, 1.0);
    const std::vector<std::uint8_t> shot = Capture(window);
    Save(shot, "armory-blueprint-complete.png");
    const test::Box panelBox = test::BoxOf(panel);
    ASSERT_GT(panelBox.Area(), 0);
    EXPECT_GT(test::MeanBrightness(shot, panelBox), 0.08f) << "the side panel is drawn";
    GameObject* collect = ui::FindUiNode(panel, "Equip");
    ASSERT_NE(collect, nullptr);
    EXPECT_GT(test::MeanBrightness(shot, test::BoxOf(*collect)), 0.3f) << "the collect button is lit";
    ASSERT_TRUE(test::ClickUntil(window, *collect, [] { return Shows(ScreenId::Home); }));
}

}  // namespace
}  // namespace skyrend::app
