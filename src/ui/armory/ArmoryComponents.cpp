/*
 * Tells the UI layout system how to fill the armory's screens and widgets, and binds the services
 * they share. Each Describe function pairs layout keys with member pointers, lists the services to
 * inject and, where a plain field is not enough, adds a hook that runs on build or once linked.
 * RegisterArmoryComponents then ties each of these descriptions that stands for a component to a
 * name, while the selection list's description is reused by two screens instead. ArmoryInstaller
 * supplies the armory context and the currency asset, and a failed asset load leaves a null that
 * the price tags check for.
 */
#include "ui/armory/ArmoryComponents.h"

#include <exception>
#include <functional>
#include <memory>

#include "app/boot/MessageBox.h"
#include "app/content/Atlases.h"
#include "app/content/IVisualDataService.h"
#include "data/caches/AlertService.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "effects/DamageNumberAnimation.h"
#include "effects/SmallVisualBehaviours.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/Currencies.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "hud/loadout/LoadoutSlotView.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/armory/ArmoryButtons.h"
#include "ui/armory/ArmoryContext.h"
#include "ui/armory/ArmoryMenu.h"
#include "ui/armory/ArmorySidebars.h"
#include "ui/armory/ArmoryWeaponMenu.h"
#include "ui/armory/PilotScreens.h"
#include "ui/armory/SelectionListView.h"
#include "ui/armory/WeaponStatsView.h"
#include "ui/armory/WeaponTypeGrid.h"
#include "ui/armory/WeaponXPView.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/endround/EndRoundComponents.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
#include "ui/menus/UIRootController.h"
#include "ui/overlays/Spinner.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuPilotStage.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/social/PartyPedestal.h"
#include "ui/store/StorePurchases.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/Toggles.h"
#include "ui/widgets/WidgetComponents.h"

namespace skyrend::ui {

namespace {

// The requests spin the overlay layer's busy spinner over the pressed button.
std::function<void(bool, SpinnerTarget*)> BusySpinner(UiBuildContext& context) {
    // The layer comes from the build context, which is why the screens get their spinner in a
    // build hook and not through Inject.
    return OverlaySpinner(context.Injected<OverlayLayer>());
}

// Keys and member names are independent: "Slot" fills _loadoutSlotView and "LoadoutTabs" fills
// _loadoutToggleGroup. Renaming a member leaves the key alone, but changing a key breaks the match
// with layouts that use it.
void DescribeArmoryScreen(LayoutOf<ArmoryMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::Armory));
    t.Inject(&ArmoryMenu::PlayerCache);
    t.Inject(&ArmoryMenu::Context);
    t.Inject(&ArmoryMenu::LastMenuLoadout);
    t.Inject(&ArmoryMenu::BuildSettings);
    t.Inject(&ArmoryMenu::AlertService);
    t.Inject(&ArmoryMenu::VisualDataService);
    t.Inject(&ArmoryMenu::CustomColors);
    t.Inject(&ArmoryMenu::DataService);
    t.Inject(&ArmoryMenu::Localization);
    // The loadout slot is the one field of this screen marked Required; code that uses the others
    // should be ready for them to be unset.
    t.Field("Slot", &ArmoryMenu::_loadoutSlotView).Required();
    t.Field("Perks", &ArmoryMenu::_perkCardGroupView);
    AnimatorField(t, "Animator", &ArmoryMenu::_animator);
    t.Field("Content", &ArmoryMenu::_content);
    t.Field("LoadoutTabs", &ArmoryMenu::_loadoutToggleGroup);
    t.Field("FlightSuitButton", &ArmoryMenu::_flightSuitButton);
    t.Field("JetTrailsButton", &ArmoryMenu::_jetTrailsButton);
    t.Field("AvatarButton", &ArmoryMenu::_avatarButton);
    SoundField(t, "LoadoutToggleSound", &ArmoryMenu::_loadoutToggleAudioEvent);
    SoundField(t, "PilotButtonSound", &ArmoryMenu::_pilotButtonAudioEvent);
    t.Field("PrimaryAlert", &ArmoryMenu::_primaryAlert);
    t.Field("SecondaryAlert", &ArmoryMenu::_secondaryAlert);
    t.Field("PerkAlert", &ArmoryMenu::_perkAlert);
    t.Field("PilotAlert", &ArmoryMenu::_pilotAlert);
    t.Field("JetTrailAlert", &ArmoryMenu::_jetTrailAlert);
    t.Field("PilotIcon", &ArmoryMenu::_pilotIcon);
    t.Field("PilotIconFrame", &ArmoryMenu::_pilotIconFrame);
    t.Field("JetTrailIcon", &ArmoryMenu::_jetTrailIcon);
    t.Field("JetTrailIconFrame", &ArmoryMenu::_jetTrailIconFrame);
    t.Field("PilotName", &ArmoryMenu::_pilotName);
    t.Field("JetTrailName", &ArmoryMenu::_jetTrailName);
    t.Field("PilotFamilyName", &ArmoryMenu::_pilotFamilyName);
    // The pilot is the menus' own, on the pilot stage beside the screens.
    t.OnLinked([](ArmoryMenu& screen, UiBuildContext&) {
        // The stage lies outside this layout, so it is found by type instead of by key. The lookup
        // happens once, when the hook runs; if there is no stage, _showcase keeps the value it
        // had.
        if (auto* stage = engine::FindObjectOfType<MenuPilotStage>()) screen._showcase = stage->Showcase;
    });
}

// Describes one stat row. The label and the value are separate fields, and the variance container,
// arrows and upgrade effects are further parts that can be driven apart from the number.
void DescribeItemStatsEntry(LayoutOf<ItemStatsEntryView>& t) {
    t.Field("Backing", &ItemStatsEntryView::Backing);
    t.Field("Stat", &ItemStatsEntryView::StatLabel);
    t.Field("Value", &ItemStatsEntryView::ValueLabel);
    AnimatorField(t, "Animator", &ItemStatsEntryView::Animator);
    t.Field("Variance", &ItemStatsEntryView::VarianceContainer);
    t.Field("Arrows", &ItemStatsEntryView::Arrows);
    t.Field("UpgradeEffects", &ItemStatsEntryView::UpgradeEffects);
}

// Holds one field for each weapon stat, so a new stat needs a member, a key here and a matching
// entry in the layout. The atlas is injected alongside the category icon and name, which come from
// fields.
void DescribeWeaponStats(LayoutOf<WeaponStatsView>& t) {
    t.Inject(&WeaponStatsView::CustomColors);
    t.Inject(&WeaponStatsView::DataService);
    t.Inject(&WeaponStatsView::WeaponTypeCategoryAtlas);
    t.Inject(&WeaponStatsView::Localization);
    t.Field("CategoryIcon", &WeaponStatsView::CategoryIcon);
    t.Field("CategoryName", &WeaponStatsView::CategoryName);
    t.Field("Damage", &WeaponStatsView::Damage);
    t.Field("FireRate", &WeaponStatsView::FireRate);
    t.Field("Range", &WeaponStatsView::Range);
    t.Field("ProjectileSpeed", &WeaponStatsView::ProjectileSpeed);
    t.Field("Mobility", &WeaponStatsView::Mobility);
}

// Follows the weapon stats in having a category icon and name, but lists timings and injects no
// CustomColors. Code moved over from the weapon view that colours values would need that injection
// added here.
void DescribePerkStats(LayoutOf<PerkStatsView>& t) {
    t.Inject(&PerkStatsView::DataService);
    t.Inject(&PerkStatsView::WeaponTypeCategoryAtlas);
    t.Inject(&PerkStatsView::Localization);
    t.Field("CategoryIcon", &PerkStatsView::CategoryIcon);
    t.Field("CategoryName", &PerkStatsView::CategoryName);
    t.Field("Recharge", &PerkStatsView::Recharge);
    t.Field("Duration", &PerkStatsView::Duration);
    t.Field("Cooldown", &PerkStatsView::Cooldown);
}

// Has no category header, so neither the atlas nor the data service is injected, unlike in the
// weapon and perk views.
void DescribeAvatarStats(LayoutOf<AvatarStatsView>& t) {
    t.Inject(&AvatarStatsView::CustomColors);
    t.Inject(&AvatarStatsView::Localization);
    t.Field("Health", &AvatarStatsView::Health);
    t.Field("Shield", &AvatarStatsView::Shield);
    t.Field("Fuel", &AvatarStatsView::Fuel);
    t.Field("Speed", &AvatarStatsView::Speed);
}

void DescribeEquipButton(LayoutOf<EquipButton>& t) {
    // Label is a member inherited from the base button, so the base description is included before
    // this class adds its own parts.
    t.Include(&DescribeLabeledButton);
    t.Inject(&EquipButton::Localization);
    t.Field("LevelLayout", &EquipButton::_levelLayout);
}

// No localization is injected because this button writes its fixed texts "Equip", "Equipped" and
// "Collect" directly. LevelLockText is not marked Required; the button's Awake logs an error when
// it is unset.
void DescribeCraftingEquipButton(LayoutOf<CraftingEquipButton>& t) {
    t.Include(&DescribeLabeledButton);
    t.Field("LevelLayout", &CraftingEquipButton::_levelLayout);
    t.Field("LevelLockText", &CraftingEquipButton::_levelLockText);
}

// The two sprites have no layout key. They are looked up through the injected currency asset, so
// the build hook depends on injection having been done before it runs.
void DescribeButtonCost(LayoutOf<ButtonCost>& t) {
    t.Inject(&ButtonCost::Currencies);
    t.Inject(&ButtonCost::CustomColors);
    t.Field("Backing", &ButtonCost::Backing);
    t.Field("Icon", &ButtonCost::Icon);
    t.Field("Amount", &ButtonCost::Amount);
    // The currencies' icons, by the names the currency asset gives.
    t.OnBuild([](ButtonCost& cost, UiBuildContext& context) {
        // The asset is null when its load failed in the installer. Both sprites then stay null and
        // Populate shows an empty icon: an enabled price of 500 gold still reads "500", on a white
        // backing.
        if (!cost.Currencies) return;
        // The sprites are resolved once here, and Populate later just chooses between them.
        // Another currency with an icon would need a sprite member, a lookup here and a branch in
        // Populate.
        if (const auto gold = cost.Currencies->ToSprite(zarvo::CurrencyType::gold))
            cost.GoldSprite = context.Sprite(*gold);
        if (const auto paragon = cost.Currencies->ToSprite(zarvo::CurrencyType::paragon))
            cost.ParagonSprite = context.Sprite(*paragon);
    });
}

// The icon declares no keys. Its image is taken from its own object, so a layout has to put the
// XPIcon and the Image on the same object, not on parent and child.
void DescribeXPIcon(LayoutOf<effects::XPIcon>& t) {
    t.OnBuild([](effects::XPIcon& icon, UiBuildContext&) {
        icon._image = icon.GetGameObject().GetComponent<engine::ui::Image>();
    });
}

// The "XPIcon" key below names a field of this view; the same word is also the registered name of
// a component. The two are separate uses, so renaming one does not rename the other.
void DescribeWeaponXPView(LayoutOf<WeaponXPView>& t) {
    t.Inject(&WeaponXPView::ParticleLifetimeCompleteSignal);
    t.Inject(&WeaponXPView::Localization);
    t.Field("Bar", &WeaponXPView::XPBar);
    t.Field("XPLabel", &WeaponXPView::XPLabel);
    t.Field("LevelLabel", &WeaponXPView::LevelLabel);
    t.Field("AttractorTarget", &WeaponXPView::_attractorTarget);
    t.Field("XPIcon", &WeaponXPView::_xpIcon);
}

// The lock header, equipped icon and badge are separate fields, so a row's states can be shown
// independently of each other.
void DescribeModEntry(LayoutOf<ModEntry>& t) {
    t.Field("Button", &ModEntry::_entryButton);
    AnimatorField(t, "Animator", &ModEntry::_animator);
    t.Field("Name", &ModEntry::_name);
    t.Field("Locked", &ModEntry::_lockedHeader);
    t.Field("Equipped", &ModEntry::_equippedIcon);
    t.Field("Badge", &ModEntry::_badge);
}

// Some keys say less or something else than the member they fill: "NotOwnedLevel" goes to
// _notOwnedDescriptiveText and "Tray" to _modSelectionTray. Search for the key as well as the
// member before changing either.
void DescribeModSidebar(LayoutOf<ModSidebarView>& t) {
    t.Inject(&ModSidebarView::CustomColors);
    t.Inject(&ModSidebarView::Localization);
    t.Field("Card", &ModSidebarView::_card);
    t.Field("Stats", &ModSidebarView::_stats);
    t.Field("ShortDescription", &ModSidebarView::_shortDescription);
    t.Field("LongDescription", &ModSidebarView::_longDescription);
    t.Field("NotOwned", &ModSidebarView::_notOwnedText);
    t.Field("NotOwnedLevel", &ModSidebarView::_notOwnedDescriptiveText);
    t.Field("Craft", &ModSidebarView::_craftText);
    t.Field("EquipButton", &ModSidebarView::_equipButton);
    t.Field("Info", &ModSidebarView::_infoSection);
    t.Field("Background", &ModSidebarView::_background);
    t.Field("Tray", &ModSidebarView::_modSelectionTray);
}

// Smaller than the mod sidebar: it has no stats, no ownership texts and no CustomColors.
void DescribePerkSidebar(LayoutOf<PerkSidebarView>& t) {
    t.Inject(&PerkSidebarView::Localization);
    t.Field("Card", &PerkSidebarView::_cardView);
    t.Field("LongDescription", &PerkSidebarView::_longDescriptionText);
    t.Field("EquipButton", &PerkSidebarView::_equipButton);
}

// The list screens' services, the row layout and the unlock hint.
void DescribeSelectionList(LayoutOf<SelectionListView>& t) {
    // This description is not registered under a name of its own. The weapon and pilot screens
    // include it, so a key or service added here reaches both of them.
    t.Inject(&SelectionListView::Context);
    t.Inject(&SelectionListView::CustomColors);
    t.Inject(&SelectionListView::AlertService);
    t.Inject(&SelectionListView::DataService);
    t.Inject(&SelectionListView::CurrencyView);
    t.Inject(&SelectionListView::Purchases);
    t.Inject(&SelectionListView::Layouts);
    t.Inject(&SelectionListView::Localization);
    t.Inject(&SelectionListView::BlockingMessage);
    t.Inject(&SelectionListView::MessageBox);
    // Offline (no backend, or the offline setting) nothing is sent, as the purchase path does.
    t.OnBuild([](SelectionListView& screen, UiBuildContext& context) {
        // Both services are read from the build context while the screen is being built, and what
        // BackendAvailable returns for them is stored on the screen. The description does not keep
        // the services themselves.
        screen.ServiceAvailable = BackendAvailable(context.Injected<data::IAPIService>(),
                                                   context.Injected<data::UserSettingsData>());
    });
    // The list root is the one required field here, being the place the rows belong to.
    t.Field("List", &SelectionListView::_listRoot).Required();
    // Rows are given as a layout and not as a child object. The Layouts service injected above
    // goes with it, so neither is of use without the other.
    t.Layout("Entry", &SelectionListView::_entryLayout);
    t.Field("UnlockText", &SelectionListView::_unlockText);
    t.Field("UnlockButton", &SelectionListView::_unlockButton);
    t.Field("UnlockButtonLabel", &SelectionListView::_unlockButtonLabel);
    t.Field("UnlockSpinner", &SelectionListView::_spinnerTarget);
    t.Inject(&SelectionListView::BuildSettings);
    t.Field("UpgradeBlock", &SelectionListView::_upgradeBlock);
    t.Field("UpgradeStatus", &SelectionListView::_upgradeStatusText);
    t.Field("UpgradeButton", &SelectionListView::_upgradeButton);
    t.Field("UpgradeButtonLabel", &SelectionListView::_upgradeButtonLabel);
    // Unlock and upgrade have a spinner target each, and the including screens add one for equip.
    // Keeping them apart lets the busy spinner sit over the button that was pressed.
    t.Field("UpgradeSpinner", &SelectionListView::_upgradeSpinner);
    t.Field("StatsSwitcher", &SelectionListView::_statsSwitcherText);
    SoundField(t, "UpgradeSound", &SelectionListView::_upgradeAudioEvent);
}

// One screen covers both weapons and perks: it has a stats view and a layout area for each kind. A
// change made for one kind should be checked with the other showing.
void DescribeWeaponMenu(LayoutOf<ArmoryWeaponMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::ArmoryWeaponList));
    // Brings in the list, unlock and upgrade parts together with the hook that sets
    // ServiceAvailable. The hook below sets a different member, Spinner, so the two do not
    // overwrite each other.
    t.Include(&DescribeSelectionList);
    t.Inject(&ArmoryWeaponMenu::PlayerCache);
    t.Inject(&ArmoryWeaponMenu::ApiService);
    t.Inject(&ArmoryWeaponMenu::VireoService);
    t.Inject(&ArmoryWeaponMenu::LastMenuLoadout);
    // The requests spin the overlay layer's busy spinner over the pressed button.
    t.OnBuild(
        [](ArmoryWeaponMenu& screen, UiBuildContext& context) { screen.Spinner = BusySpinner(context); });
    t.Field("Title", &ArmoryWeaponMenu::_titleText);
    t.Field("FamilyName", &ArmoryWeaponMenu::_familyNameText);
    t.Field("SkinName", &ArmoryWeaponMenu::_skinNameText);
    t.Field("Description", &ArmoryWeaponMenu::_descriptionText);
    t.Field("Tally", &ArmoryWeaponMenu::_contentTallyText);
    t.Field("WeaponStats", &ArmoryWeaponMenu::_weaponStatsView);
    t.Field("PerkStats", &ArmoryWeaponMenu::_perkStatsView);
    t.Field("XPView", &ArmoryWeaponMenu::_xpView);
    t.Field("EquipButton", &ArmoryWeaponMenu::_equipButton);
    t.Field("EquipSpinner", &ArmoryWeaponMenu::_equipSpinner);
    t.Field("TryButton", &ArmoryWeaponMenu::_tryButton);
    t.Field("TryRoot", &ArmoryWeaponMenu::_tryRoot);
    t.Field("WeaponCard", &ArmoryWeaponMenu::_weaponCard);
    t.Field("Perks", &ArmoryWeaponMenu::_perkCardGroupView);
    t.Field("WeaponStatsLayout", &ArmoryWeaponMenu::_weaponStatsLayout);
    t.Field("PerkStatsLayout", &ArmoryWeaponMenu::_perkStatsLayout);
    SoundField(t, "EquipSound", &ArmoryWeaponMenu::_equipAudioEvent);
}

// Describes a single row or tile. It injects nothing, so any service-based text, colour or picture
// has to be handed to the entry from outside.
void DescribeWeaponEntry(LayoutOf<ArmoryWeaponEntry>& t) {
    t.Field("Button", &ArmoryWeaponEntry::_button);
    t.Field("Name", &ArmoryWeaponEntry::_name);
    t.Field("Requirement", &ArmoryWeaponEntry::_requirement);
    t.Field("Image", &ArmoryWeaponEntry::_image);
    t.Field("Badge", &ArmoryWeaponEntry::_badge);
    t.Field("Equipped", &ArmoryWeaponEntry::_equippedIcon);
    t.Field("UpgradeArrow", &ArmoryWeaponEntry::_upgradeArrow);
}

// These are layout settings as well as references: the row limit and the row from which the grid
// shifts are values set in the layout, so tuning them needs no code change.
void DescribeSelectionGrid(LayoutOf<MenuSelectionGrid>& t) {
    t.Field("MaxRowCount", &MenuSelectionGrid::MaxRowCount);
    // The key is shorter than the member it fills and shares no word with it, so a search for one
    // will not find the other.
    t.Field("ShiftFromRow", &MenuSelectionGrid::ThreshholdBeforeAdjustmentNeeded);
    t.Field("Rows", &MenuSelectionGrid::_gridRowTransforms);
    AnimatorField(t, "Animator", &MenuSelectionGrid::_weaponGridAnimator);
}

// Wraps one grid with a category's icon and text. The grid is required while the heading parts are
// not, so a section can do without a heading but not without its tiles.
void DescribeCategoryGrid(LayoutOf<WeaponCategoryGrid>& t) {
    t.Field("Icon", &WeaponCategoryGrid::_icon);
    t.Field("Text", &WeaponCategoryGrid::_text);
    t.Field("Grid", &WeaponCategoryGrid::_grid).Required();
}

// The page is made of two levels of layout, sections and the tiles inside them, both given as
// layouts next to the root that holds the sections. The scroll view and scroll time serve moving
// to a category.
void DescribeWeaponGrid(LayoutOf<ArmoryWeaponSelectionGrid>& t) {
    t.Include(MenuScreenAs(ScreenId::ArmoryGridSelection));
    t.Inject(&ArmoryWeaponSelectionGrid::VisualDataService);
    t.Inject(&ArmoryWeaponSelectionGrid::WeaponTypeCategoryAtlas);
    t.Inject(&ArmoryWeaponSelectionGrid::DataService);
    t.Inject(&ArmoryWeaponSelectionGrid::PlayerCache);
    t.Inject(&ArmoryWeaponSelectionGrid::AlertService);
    t.Inject(&ArmoryWeaponSelectionGrid::Context);
    t.Inject(&ArmoryWeaponSelectionGrid::CustomColors);
    t.Inject(&ArmoryWeaponSelectionGrid::Localization);
    t.Inject(&ArmoryWeaponSelectionGrid::Layouts);
    t.Field("Header", &ArmoryWeaponSelectionGrid::_headerText);
    t.Field("Sections", &ArmoryWeaponSelectionGrid::_root).Required();
    t.Layout("Section", &ArmoryWeaponSelectionGrid::_sectionLayout);
    t.Layout("Tile", &ArmoryWeaponSelectionGrid::_tileLayout);
    AnimatorField(t, "Animator", &ArmoryWeaponSelectionGrid::_animator);
    t.Field("Scroll", &ArmoryWeaponSelectionGrid::_scrollView);
    t.Field("ScrollToCategoryTime", &ArmoryWeaponSelectionGrid::_scrollToCategoryTime);
}

// Unlike the weapon grid this list has no sections: there is one grid, one root for the tiles and
// one tile layout. Grid and Tiles are both required.
void DescribePilotList(LayoutOf<ArmoryPilotSelection>& t) {
    t.Include(MenuScreenAs(ScreenId::ArmoryPilotList));
    t.Inject(&ArmoryPilotSelection::VisualDataService);
    t.Inject(&ArmoryPilotSelection::DataService);
    t.Inject(&ArmoryPilotSelection::PlayerCache);
    t.Inject(&ArmoryPilotSelection::AlertService);
    t.Inject(&ArmoryPilotSelection::Context);
    t.Inject(&ArmoryPilotSelection::Localization);
    t.Inject(&ArmoryPilotSelection::Layouts);
    t.Field("Grid", &ArmoryPilotSelection::_itemGrid).Required();
    t.Field("Tiles", &ArmoryPilotSelection::_root).Required();
    t.Layout("Tile", &ArmoryPilotSelection::_tileLayout);
}

// The same screen handles pilots and jet trails, which is why there are two equip sounds but a
// single equip button. It builds on the shared selection list and adds the stats, pedestal and
// expand controls.
void DescribePilotMenu(LayoutOf<ArmoryPilotMenu>& t) {
    t.Include(MenuScreenAs(ScreenId::ArmoryPilot));
    t.Include(&DescribeSelectionList);
    t.Inject(&ArmoryPilotMenu::PlayerCache);
    t.Inject(&ArmoryPilotMenu::ApiService);
    t.Inject(&ArmoryPilotMenu::AvatarChangeConfirmedSignal);
    t.Inject(&ArmoryPilotMenu::EnhancedViewToggled);
    t.Inject(&ArmoryPilotMenu::UIRoot);
    // Set here because the included list description does not set Spinner; each screen that uses
    // the list does so itself.
    t.OnBuild(
        [](ArmoryPilotMenu& screen, UiBuildContext& context) { screen.Spinner = BusySpinner(context); });
    t.Field("Title", &ArmoryPilotMenu::_titleText);
    t.Field("Subtitle", &ArmoryPilotMenu::_subtitleText);
    t.Field("ListHeader", &ArmoryPilotMenu::_listHeaderText);
    t.Field("Description", &ArmoryPilotMenu::_descriptionText);
    t.Field("EquipButton", &ArmoryPilotMenu::_equipButton);
    t.Field("EquipSpinner", &ArmoryPilotMenu::_equipSpinner);
    t.Field("Tally", &ArmoryPilotMenu::_contentTallyText);
    t.Field("Stats", &ArmoryPilotMenu::_statsView);
    t.Field("Pedestal", &ArmoryPilotMenu::_pedestal);
    t.Field("StatsSwitcherButton", &ArmoryPilotMenu::_statsSwitcherButton);
    t.Field("ExpandButton", &ArmoryPilotMenu::_expandButton);
    t.Field("ItemButton", &ArmoryPilotMenu::_itemButton);
    // Names the areas tied to the expanded view. An area added to the screen later is not part of
    // it until it is listed under this key.
    t.Field("ExpandHides", &ArmoryPilotMenu::_expandHiddenAreas);
    t.Field("StatsArea", &ArmoryPilotMenu::_statsArea);
    t.Field("DescriptionArea", &ArmoryPilotMenu::_descriptionArea);
    SoundField(t, "PilotEquipSound", &ArmoryPilotMenu::_pilotEquipAudioEvent);
    SoundField(t, "JetTrailEquipSound", &ArmoryPilotMenu::_jetTrailEquipAudioEvent);
    SoundField(t, "SwitcherSound", &ArmoryPilotMenu::_switcherAudioEvent);
    SoundField(t, "ListButtonsSound", &ArmoryPilotMenu::_listButtonsAudioEvent);
    // The same lookup as on the armory screen, so both screens show the one pilot on the stage
    // instead of each having its own.
    t.OnLinked([](ArmoryPilotMenu& screen, UiBuildContext&) {
        if (auto* stage = engine::FindObjectOfType<MenuPilotStage>()) screen._showcase = stage->Showcase;
    });
}

}  // namespace

// Pairs each class with the name layouts use for it and the function that describes it. Names do
// not always follow the class: ArmoryMenu is "ArmoryScreen" and ModEntry is "ArmoryModEntry". A
// new component needs its Describe function above and a line here; a description without one can
// still be used through Include, as the selection list shows.
void RegisterArmoryComponents(UiComponentRegistry& registry) {
    registry.Declare<ArmoryMenu>("ArmoryScreen", &DescribeArmoryScreen);
    registry.Declare<ItemStatsEntryView>("ItemStatsEntry", &DescribeItemStatsEntry);
    registry.Declare<WeaponStatsView>("WeaponStatsView", &DescribeWeaponStats);
    registry.Declare<PerkStatsView>("PerkStatsView", &DescribePerkStats);
    registry.Declare<AvatarStatsView>("AvatarStatsView", &DescribeAvatarStats);
    registry.Declare<EquipButton>("EquipButton", &DescribeEquipButton);
    registry.Declare<CraftingEquipButton>("CraftingEquipButton", &DescribeCraftingEquipButton);
    registry.Declare<ButtonCost>("ButtonCost", &DescribeButtonCost);
    registry.Declare<effects::XPIcon>("XPIcon", &DescribeXPIcon);
    registry.Declare<WeaponXPView>("WeaponXPView", &DescribeWeaponXPView);
    registry.Declare<ModEntry>("ArmoryModEntry", &DescribeModEntry);
    registry.Declare<ModSidebarView>("ModSidebar", &DescribeModSidebar);
    registry.Declare<PerkSidebarView>("PerkSidebar", &DescribePerkSidebar);
    registry.Declare<ArmoryWeaponMenu>("ArmoryWeaponScreen", &DescribeWeaponMenu);
    registry.Declare<ArmoryWeaponEntry>("ArmoryWeaponEntry", &DescribeWeaponEntry);
    registry.Declare<MenuSelectionGrid>("MenuSelectionGrid", &DescribeSelectionGrid);
    registry.Declare<WeaponCategoryGrid>("WeaponCategoryGrid", &DescribeCategoryGrid);
    registry.Declare<ArmoryWeaponSelectionGrid>("ArmoryWeaponGrid", &DescribeWeaponGrid);
    registry.Declare<ArmoryPilotSelection>("ArmoryPilotList", &DescribePilotList);
    registry.Declare<ArmoryPilotMenu>("ArmoryPilotScreen", &DescribePilotMenu);
}

// Binds what the descriptions above inject but do not create: the armory context and the currency
// asset. The other injected services have to be bound elsewhere in the container.
void ArmoryInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<ArmoryContext>(container, [](zarvo::IContainer& c) {
        auto context = std::make_shared<ArmoryContext>();
        // The log is fetched inside the factory, so it is looked up when the context is made and
        // not while this installer runs.
        context->Logger = c.Get<zarvo::IZarvoLog>();
        return context;
    });
    // Lets code that asks for the HUD's context type be served by the context bound above, so the
    // loadout views and the armory screens work from the same state.
    zarvo::BindAlias<hud::ArmoryContext, ArmoryContext>(container);
    // The lambda spells out its return type because its two returns differ, a shared pointer and
    // nullptr, and the compiler could not deduce one type from them.
    zarvo::BindMade<zarvo::Currencies>(
        container, [](zarvo::IContainer& c) -> std::shared_ptr<zarvo::Currencies> {
            // A missing or broken currency asset must not stop the armory from being built, so an
            // exception derived from std::exception ends here and does not reach the code asking
            // for the service.
            try {
                return std::make_shared<zarvo::Currencies>(zarvo::Currencies::Load());
            } catch (const std::exception& error) {
                // The log may itself be absent, so it is checked before use; the load error is
                // then dropped without a message.
                if (const auto log = c.Get<zarvo::IZarvoLog>())
                    log->LogError("Armory: the currency asset: {0}", error.what());
                // Users of Currencies have to accept null. ButtonCost does: its build hook and the
                // price list overload return early, and the currency overload falls back to white
                // when enabled.
                return nullptr;
            }
        });
}

}  // namespace skyrend::ui
