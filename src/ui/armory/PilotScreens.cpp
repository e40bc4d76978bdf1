/*
 * Builds the grid of pilots and the menu that shows one pilot's looks, or the jet trails, and
 * equips them. Both read static data for what exists and the player cache for what is owned. A
 * tapped tile stores a look in the shared Context and asks for the pilot screen, and the detail
 * menu then tracks the item on view in Context->ViewID, which Equip reads. Equipping writes the
 * cached profile first and undoes it if the backend refuses. Answers can arrive after a screen has
 * closed, so callbacks go through object references, and the grid also numbers its fills.
 */
#include "ui/armory/PilotScreens.h"

#include <algorithm>
#include <string>

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/Avatar.h"
#include "data/staticdata/AvatarType.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/JetTrailData.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/ServerUserData.h"
#include "data/webservices/UserData.h"
#include "data/webservices/UserPayloads.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "ui/armory/ArmoryButtons.h"
#include "ui/armory/ArmoryMenu.h"
#include "ui/armory/WeaponStatsView.h"
#include "ui/armory/WeaponTypeGrid.h"
#include "ui/armory/WeaponUtils.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/UIRootController.h"
#include "ui/overlays/MenuToast.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/social/PartyPedestal.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// Skips SetActive when the object's own flag already matches, so callers can repeat a state
// freely. A null object is accepted and ignored.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}
void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) SetShown(&component->GetGameObject(), shown);
}

}  // namespace

// Without a localization service the key itself is shown and the parameters are dropped.
std::string ArmoryPilotSelection::Translate(const std::string& key,
                                            const std::vector<std::string>& parameters) const {
    return Localization ? Localization->Translate(key, parameters) : key;
}

// Fills the grid in one pass: gather the types, take a tile for each, set its texts and flags,
// then start the icon load. Icons arrive on their own through the callback, so a tile is usable
// before its picture is there.
void ArmoryPilotSelection::OnMenuTransitionIn(const void*) {
    // Raised before the early return, so even a fill that stops here makes the icon callbacks of
    // the previous one stale.
    const std::int32_t request = ++_fillRequest;
    if (!DataService || _root == nullptr || !Layouts) return;
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    // Only the type of the worn look matters here: a pilot's tile counts as equipped whichever of
    // its looks is worn.
    const auto worn = user && user->Profile ? DataService->GetAvatar(user->Profile->AvatarID) : nullptr;
    const std::int32_t profileLevel = user && user->Profile ? user->Profile->LevelID : 0;
    const auto config = DataService->GameConfig();
    // A missing upgrade config falls back to a default-built one, so the arrow calculation below
    // still has values to work on.
    const data::UpgradesConfig upgrades =
        config && config->Upgrades ? *config->Upgrades : data::UpgradesConfig{};
    // A type needs a base look as well as visibility, because the icon load and the tap handler
    // both start from that look.
    std::vector<std::shared_ptr<const data::AvatarType>> types;
    if (const auto all = DataService->AvatarTypes())
        for (const auto& type : *all)
            if (type && type->IsVisible && DataService->GetBaseAvatar(type->ID)) types.push_back(type);
    // Type id order, whatever order the icons arrive in.
    std::stable_sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
    if (_itemGrid != nullptr) _itemGrid->Reset();
    for (const auto& type : types) {
        ArmoryWeaponEntry* entry = nullptr;
        // Tiles from earlier visits are reused first, and a new one is instantiated only when the
        // pool is empty. Pooled tiles are switched on again here.
        if (!_pool.empty()) {
            entry = _pool.back();
            _pool.pop_back();
            entry->GetGameObject().SetActive(true);
        } else if (engine::GameObject* tile = Layouts->Instantiate(_tileLayout, *_root)) {
            entry = tile->GetComponent<ArmoryWeaponEntry>();
        }
        // Ends the whole fill, not just this tile. The tiles made so far stay in _usedEntries and
        // go back to the pool on the way out.
        if (entry == nullptr) {
            LogError("Armory: the tile {0} could not be made", _tileLayout);
            return;
        }
        const auto record = PlayerCache ? PlayerCache->GetAvatarTypeData(type->ID) : nullptr;
        // A type without a record in the cache counts as locked, the same as one that is not
        // owned.
        const bool locked = !record || !record->IsOwned;
        std::string requirement;
        bool arrow = false;
        if (!locked) {
            // Upgrade level 3 on a level 12 profile passes "3/12" to the term. Locked tiles keep
            // an empty text.
            requirement = Translate("armory.weaponlevel", {std::to_string(record->UpgradeLevelID) + "/" +
                                                           std::to_string(profileLevel)});
            const UpgradeState state =
                ComputeUpgrade(upgrades.AvatarTypeCostGoldLevel, record->UpgradeLevelID, profileLevel,
                               user->Profile->Gold, user->Profile->Paragon, upgrades.ParagonToGoldRatio);
            // The arrow needs the level condition plus one way to pay: gold alone, or the paragon
            // route. Enough gold with too low a level shows no arrow.
            arrow = state.LevelEligible && (state.GoldEligible || state.ParagonEligible);
        }
        entry->SetRequirementText(requirement);
        entry->SetUpgradeable(arrow);
        // A reused tile may still carry another pilot's picture, so it is cleared before the new
        // one loads.
        entry->SetImage(nullptr);
        entry->Populate(type->ID, Translate(type->Name), locked, worn && worn->AvatarTypeID == type->ID,
                        AlertService && AlertService->HasAvatarAlertForPilot(type->ID));
        // The token goes in at the same index as its tile in _usedEntries. OnMenuTransitionOut
        // pairs them by index, so the two pushes must stay together and ahead of the continue
        // below.
        _tokens.push_back(
            entry->MaximizeToggled.Add([this](ArmoryWeaponEntry& tile) { OnPilotEntrySelected(tile); }));
        _usedEntries.push_back(entry);
        if (_itemGrid != nullptr) _itemGrid->PopulateWeaponGrid(entry->GetTransform());
        // Not null here, since the gathering loop kept only types that have a base look.
        const std::int32_t look = DataService->GetBaseAvatar(type->ID)->ID;
        // Without a render on record the tile simply stays without a picture, and the loop goes on
        // to the next type.
        if (!VisualDataService || !HasMenuRecord(*VisualDataService, MenuSprite::AvatarStoreRender, look))
            continue;
        engine::ObjectRef<ArmoryPilotSelection> self(this);
        // Taken after the push, so it names this tile even if the load calls back at once.
        const std::size_t index = _usedEntries.size() - 1;
        const auto visuals = VisualDataService;
        LoadMenuSprite(
            *VisualDataService, MenuSprite::AvatarStoreRender, look,
            [self, request, index, look, visuals](std::shared_ptr<engine::Sprite> sprite, bool finished) {
                // Calls made before the load has finished are ignored, so the sprite is taken or
                // released once.
                if (!finished) return;
                ArmoryPilotSelection* list = self.Get();
                // The list is gone or has moved on to another fill, so nobody will release this
                // sprite later and it is released here. The captured service pointer is used
                // because the list's own member may no longer exist.
                if (list == nullptr || request != list->_fillRequest) {
                    if (sprite) ReleaseMenuSprite(*visuals, MenuSprite::AvatarStoreRender, look);
                    return;
                }
                // Records what must be released when the screen closes. A load that ended without
                // a sprite adds nothing, which keeps loads and releases balanced.
                if (sprite) list->_iconsHeld.push_back(look);
                // The index is valid only because the request number matched: closing the screen
                // raises the number and then empties _usedEntries.
                list->_usedEntries[index]->SetImage(std::move(sprite));
            });
    }
}

// The tile carries a pilot type id, while the context holds a look id, so the type is turned into
// its base look. It is stored before the screen request, because ArmoryPilotMenu reads it back
// through Context->EquippedID() to decide whose looks to list.
void ArmoryPilotSelection::OnPilotEntrySelected(ArmoryWeaponEntry& entry) {
    const auto base = DataService ? DataService->GetBaseAvatar(entry.ID) : nullptr;
    if (!base) return;
    if (Context) Context->SetEquippedID(base->ID);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::ArmoryPilot,
                                      ArmoryScreenContext());
}

// Undoes the fill: tiles return to the pool and held icons are released. Raising the number first
// makes icons still loading release themselves when they arrive.
void ArmoryPilotSelection::OnMenuTransitionOut() {
    ++_fillRequest;
    for (std::size_t i = 0; i < _usedEntries.size(); ++i) {
        ArmoryWeaponEntry* entry = _usedEntries[i];
        // A tile already destroyed with its scene is neither touched nor pooled, so the pool
        // receives live tiles only.
        if (!engine::IsAlive(entry)) continue;
        // Without this a reused tile would keep its old handler next to the one added by the next
        // fill, and a single tap would open the screen twice.
        entry->MaximizeToggled.Remove(_tokens[i]);
        entry->GetTransform().SetParent(_root, false);
        entry->Release();
        _pool.push_back(entry);
    }
    if (VisualDataService)
        for (const std::int32_t look : _iconsHeld)
            ReleaseMenuSprite(*VisualDataService, MenuSprite::AvatarStoreRender, look);
    _iconsHeld.clear();
    _usedEntries.clear();
    _tokens.clear();
}

// Each button is optional, and its token is kept so that OnDestroy can remove exactly this
// handler.
void ArmoryPilotMenu::Awake() {
    if (_equipButton != nullptr)
        _equipToken = _equipButton->ButtonPressed.Add([this](PressedButton&) { OnEquipButtonPressed(); });
    if (_upgradeButton != nullptr)
        _upgradeToken = _upgradeButton->ButtonPressed.Add([this](PressedButton&) { OnUpgradePressed(); });
    if (_statsSwitcherButton != nullptr)
        _switcherToken =
            _statsSwitcherButton->ButtonPressed.Add([this](PressedButton&) { OnSwitcherPressed(); });
    if (_expandButton != nullptr)
        _expandToken = _expandButton->ButtonPressed.Add([this](PressedButton&) { OnExpandPressed(); });
    // The item itself works as a second expand button, with its own token because it is a separate
    // event.
    if (_itemButton != nullptr)
        _itemToken = _itemButton->ButtonPressed.Add([this](PressedButton&) { OnExpandPressed(); });
    SelectionListView::Awake();
}

// Buttons may be destroyed before this menu, so each is checked for being alive before its handler
// is removed. A button missing in Awake is skipped the same way.
void ArmoryPilotMenu::OnDestroy() {
    if (EquipButton* b = engine::AliveOrNull(_equipButton)) b->ButtonPressed.Remove(_equipToken);
    if (PressedButton* b = engine::AliveOrNull(_upgradeButton)) b->ButtonPressed.Remove(_upgradeToken);
    if (PressedButton* b = engine::AliveOrNull(_statsSwitcherButton)) b->ButtonPressed.Remove(_switcherToken);
    if (PressedButton* b = engine::AliveOrNull(_expandButton)) b->ButtonPressed.Remove(_expandToken);
    if (PressedButton* b = engine::AliveOrNull(_itemButton)) b->ButtonPressed.Remove(_itemToken);
    SelectionListView::OnDestroy();
}

// Without a context this is false, so code in the jet-trail branches can run with no context and
// must not assume one.
bool ArmoryPilotMenu::PilotMode() const {
    return Context && Context->SelectionType == ArmorySelectionType::Pilot;
}

// The id worn according to the cached profile, which Equip changes before the backend answers.
// Returns 0 when no profile is loaded.
std::int32_t ArmoryPilotMenu::EquippedID() const {
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    if (!user || !user->Profile) return 0;
    return PilotMode() ? user->Profile->AvatarID : user->Profile->JetID;
}

// Lists the looks of the chosen pilot or all visible trails, then puts one of them on view. The
// shared tail sets ViewID, the row marks and the equip button from the same id, so they agree from
// the start.
void ArmoryPilotMenu::OnMenuTransitionIn(const void* menuContext) {
    SelectionListView::OnMenuTransitionIn(menuContext);
    if (!Context || !DataService) return;
    const std::int32_t equipped = EquippedID();
    const auto rarityColor = [this](std::int32_t rarity) {
        return CustomColors ? WeaponUtils::GetRarityColor(*CustomColors, rarity) : engine::Color::White();
    };
    // Highest rarity first. Used with a stable sort, so items of equal rarity keep their
    // static-data order.
    const auto byRarity = [](const auto& a, const auto& b) { return a->RarityID > b->RarityID; };
    std::int32_t onView = equipped;
    if (PilotMode()) {
        // The context names a look of the pilot that was opened, while equipped is the look really
        // worn. They can belong to different pilots.
        const auto chosen = DataService->GetAvatar(Context->EquippedID());
        const auto worn = DataService->GetAvatar(equipped);
        if (!chosen) return;
        // If the opened pilot is the one being worn, the worn look goes on view; otherwise the
        // chosen look does. With look 12 of pilot 2 worn and pilot 3 opened through look 20,
        // onView becomes 20.
        if (!worn || worn->AvatarTypeID != chosen->AvatarTypeID) onView = chosen->ID;
        std::vector<std::shared_ptr<const data::Avatar>> looks;
        if (const auto all = DataService->Avatars())
            for (const auto& avatar : *all)
                if (avatar && avatar->IsVisible && avatar->AvatarTypeID == chosen->AvatarTypeID)
                    looks.push_back(avatar);
        // Rarities 1, 3, 0, 3 become 3, 3, 1, 0 here, and the partition below turns that into 0,
        // 3, 3, 1.
        std::stable_sort(looks.begin(), looks.end(), byRarity);
        // The base look first.
        std::stable_partition(looks.begin(), looks.end(), [](const auto& a) { return a->RarityID == 0; });
        for (const auto& look : looks) {
            const auto record = PlayerCache ? PlayerCache->GetAvatarData(look->ID) : nullptr;
            const bool owned = record && record->IsOwned;
            CreateModEntry(look->ID, Translate(look->Name), !owned, look->ID == equipped,
                           rarityColor(look->RarityID),
                           AlertService && AlertService->HasAlert(data::AlertType::Avatar, look->ID));
        }
        if (_listHeaderText != nullptr) _listHeaderText->SetText(Translate("store.skins"));
        if (const auto type = DataService->GetAvatarType(chosen->AvatarTypeID)) {
            if (_titleText != nullptr) _titleText->SetText(Translate(type->Name));
            if (_descriptionText != nullptr) _descriptionText->SetText(Translate(type->Description));
        }
        // Kept for the switcher, the upgrade button and the return from the expanded view, which
        // have no look at hand. It must be set before the calls below that use it.
        _selectedAvatarType = chosen->AvatarTypeID;
        // Comes before UpdateStats, which then decides on its own whether the upgrade block
        // belongs on screen.
        SetPilotPanelsShown(true);
        UpdateStats(_selectedAvatarType);
        GatherContentTotals(_selectedAvatarType);
    } else {
        std::vector<std::shared_ptr<const data::JetTrailData>> trails;
        if (const auto all = DataService->JetpackTrails())
            for (const auto& trail : *all)
                if (trail && trail->IsVisible) trails.push_back(trail);
        // Unlike the looks, only one rarity-0 trail moves to the front; others stay at the end.
        // A3, B1, C0, D0 becomes C0, A3, B1, D0, because the rotate shifts the trails before C one
        // place back.
        std::stable_sort(trails.begin(), trails.end(), byRarity);
        // The first rarity-0 trail leads.
        if (const auto stock =
                std::find_if(trails.begin(), trails.end(), [](const auto& t) { return t->RarityID == 0; });
            stock != trails.end())
            std::rotate(trails.begin(), stock, stock + 1);
        for (const auto& trail : trails) {
            const auto record = PlayerCache ? PlayerCache->GetJetData(trail->ID) : nullptr;
            const bool owned = record && record->IsOwned;
            CreateModEntry(trail->ID, Translate(trail->Name), !owned, trail->ID == equipped,
                           rarityColor(trail->RarityID),
                           AlertService && AlertService->HasAlert(data::AlertType::JetTrail, trail->ID));
        }
        if (_listHeaderText != nullptr) _listHeaderText->SetText(Translate("store.jets"));
        if (_titleText != nullptr) _titleText->SetText(Translate("armory.jet"));
        if (_descriptionText != nullptr) _descriptionText->SetText("");
        SetPilotPanelsShown(false);
        // The id is ignored for trails, whose totals cover all of them.
        GatherContentTotals(0);
        if (_pedestal != nullptr) _pedestal->DisablePedestalEffect();
    }
    // Equip acts on this id, so it must always name the item the player sees.
    Context->ViewID = onView;
    for (ModEntry* entry : Entries()) entry->SetSelected(entry->ID == onView);
    RefreshEquipButtonState(onView);
    if (PilotMode()) ShowLook(onView);
}

// Closes the expanded view before anything else, which brings hidden areas back and tells
// listeners, so the next visit starts from the normal layout.
void ArmoryPilotMenu::OnMenuTransitionOut() {
    SelectionListView::OnMenuTransitionOut();
    SetExpandedView(false);
    _baseStatsShowing = false;
    // The stage goes back to the worn look.
    if (PilotMode()) ShowLook(EquippedID());
    if (_pedestal != nullptr) _pedestal->DisablePedestalEffect();
}

// Hides the upgrade block but never shows it, since that depends on ownership and level. After
// showing the panels, callers run UpdateStats to settle the block.
void ArmoryPilotMenu::SetPilotPanelsShown(bool shown) {
    SetShown(_statsArea, shown);
    SetShown(_descriptionArea, shown);
    if (!shown) SetShown(_upgradeBlock, false);
    SetShown(_statsSwitcherButton, shown);
}

// Writes owned against available, so 4 of 9 reads "4/9". The type id matters only in pilot mode.
void ArmoryPilotMenu::GatherContentTotals(std::int32_t avatarTypeID) {
    if (_contentTallyText == nullptr || !PlayerCache) return;
    const std::optional<data::PlayerWeaponRarityData> totals =
        PilotMode() ? PlayerCache->GetPlayerAvatarTotals(avatarTypeID)
                    : PlayerCache->GetPlayerJetpackTotals();
    // A pilot type the cache holds no totals of shows no tally.
    _contentTallyText->SetText(totals ? std::to_string(totals->Count) + "/" +
                                            std::to_string(totals->MaxNumberOfMods)
                                      : std::string());
}

// Feeds the stats view and the upgrade block from the same cache record, so both show the same
// level. Without a stats view it returns early and the block is not refreshed either.
void ArmoryPilotMenu::UpdateStats(std::int32_t avatarTypeID) {
    if (_statsView == nullptr || !DataService) return;
    const auto type = DataService->GetAvatarType(avatarTypeID);
    if (!type) return;
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    const auto record = PlayerCache ? PlayerCache->GetAvatarTypeData(avatarTypeID) : nullptr;
    const std::int32_t level = user && user->Profile ? user->Profile->LevelID : 0;
    // A pilot without a record is shown at level 1, and as not owned.
    const std::int32_t upgradeLevel = record ? record->UpgradeLevelID : 1;
    const bool owned = record && record->IsOwned;
    _statsView->SetAvatarType(type, upgradeLevel, !_baseStatsShowing, owned);
    // The member pointer selects the pilots' cost table within the upgrade config. The profile may
    // be null.
    ShowUpgradeBlock(owned, _baseStatsShowing, &data::UpgradesConfig::AvatarTypeCostGoldLevel, upgradeLevel,
                     level, user ? user->Profile.get() : nullptr);
}

void ArmoryPilotMenu::OnSwitcherPressed() {
    if (!PilotMode()) return;
    _baseStatsShowing = !_baseStatsShowing;
    UpdateStats(_selectedAvatarType);
    if (_switcherAudioEvent) _switcherAudioEvent();
}

void ArmoryPilotMenu::OnUpgradePressed() {
    if (!PilotMode()) {
        LogError("Can only upgrade Pilots. Selection type: {0}",
                 hud::ArmorySelectionName(Context ? Context->SelectionType : ArmorySelectionType::Jettrails));
        return;
    }
    // One paid request at a time: a second tap before the answer sends nothing.
    if (_upgradeInFlight) return;
    // The type is copied now, so a later confirmation upgrades the pilot the player was asked
    // about, even if another has been selected since.
    const std::int32_t type = _selectedAvatarType;
    engine::ObjectRef<ArmoryPilotMenu> self(this);
    AskUpgrade(_upgrade, "armory.upgradepilotlevelinsufficient", [self, type] {
        if (ArmoryPilotMenu* menu = self.Get()) menu->OnUpgradeConfirmed(type);
    });
}

// Runs once the player has confirmed. The sending closure keeps its own hold on the service, while
// the follow-up looks the menu up again, since it may have closed. Stats are refreshed before the
// animation starts.
void ArmoryPilotMenu::OnUpgradeConfirmed(std::int32_t avatarTypeID) {
    if (!ApiService) return;
    engine::ObjectRef<ArmoryPilotMenu> self(this);
    SendUpgrade([api = ApiService,
                 avatarTypeID](auto handler) { api->UpgradeAvatar(avatarTypeID, std::move(handler)); },
                Spinner,
                [self, avatarTypeID] {
                    ArmoryPilotMenu* menu = self.Get();
                    if (menu == nullptr) return;
                    menu->UpdateStats(avatarTypeID);
                    if (menu->_statsView != nullptr) menu->_statsView->PlayUpgradeAnimation();
                });
}

void ArmoryPilotMenu::OnExpandPressed() {
    SetExpandedView(!_isExpandedView);
}

void ArmoryPilotMenu::SetExpandedView(bool expanded) {
    // Closing the menu calls this with false whether or not it was expanded, so without this check
    // the signal would fire on every close.
    if (expanded == _isExpandedView) return;
    _isExpandedView = expanded;
    if (EnhancedViewToggled) EnhancedViewToggled->Fire(expanded);
    for (engine::GameObject* area : _expandHiddenAreas) SetShown(area, !expanded);
    // Trails have no pilot panels, so collapsing brings them back in pilot mode only.
    SetPilotPanelsShown(!expanded && PilotMode());
    // Expanding also hid the upgrade block, which showing the panels does not restore; UpdateStats
    // does.
    if (!expanded && PilotMode()) UpdateStats(_selectedAvatarType);
    if (UIRoot && UIRoot->UI3DAnimator() != nullptr) UIRoot->UI3DAnimator()->SetBool("DetailZoom", expanded);
}

// Puts a look on the stage, with the pedestal matched to its rarity. An id unknown to static data
// leaves the pedestal as it was.
void ArmoryPilotMenu::ShowLook(std::int32_t avatarID) {
    if (_pedestal != nullptr) {
        if (const auto look = DataService ? DataService->GetAvatar(avatarID) : nullptr)
            _pedestal->InitPedestal(look->RarityID, false, false);
    }
    if (_showcase == nullptr) return;
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    // The weapon in hand comes from the loadout in the context, else from the player's first
    // loadout. With neither, -1 is passed on.
    std::int32_t weapon = -1;
    if (Context && Context->Loadout)
        weapon = Context->Loadout->PrimaryID;
    else if (user && user->Loadouts && !user->Loadouts->empty() && user->Loadouts->front())
        weapon = user->Loadouts->front()->PrimaryID;
    _showcase->SetAvatarAndWeapon(avatarID, weapon, nullptr, nullptr, false);
}

void ArmoryPilotMenu::OnEntrySelected(ModEntry& entry) {
    // A second tap on the same row does nothing, so the stage is not rebuilt and the sound does
    // not repeat.
    if (entry.ID == _lastSelectedEntryID) return;
    _lastSelectedEntryID = entry.ID;
    SelectionListView::OnEntrySelected(entry);
    if (!Context) return;
    Context->ViewID = entry.ID;
    // Compares the row itself rather than its id, so exactly the tapped row ends up marked.
    for (ModEntry* row : Entries()) row->SetSelected(row == &entry);
    RefreshEquipButtonState(entry.ID);
    if (_listButtonsAudioEvent) _listButtonsAudioEvent();
    if (PilotMode()) {
        ShowLook(entry.ID);
        if (const auto look = DataService ? DataService->GetAvatar(entry.ID) : nullptr;
            look && _subtitleText != nullptr) {
            _subtitleText->SetText(Translate(look->Name));
            if (CustomColors)
                _subtitleText->color = WeaponUtils::GetRarityColor(*CustomColors, look->RarityID);
        }
    }
}

// Collects what is known about how the item can be obtained, lets ClassifyUnlock turn it into one
// hint, then shows either the equip button or that hint. All facts must be in place before the
// classification.
void ArmoryPilotMenu::RefreshEquipButtonState(std::int32_t entryID) {
    UnlockFacts facts;
    data::StoreBundleItemType itemType = data::StoreBundleItemType::Invalid;
    std::int32_t sourceID = entryID;
    std::shared_ptr<const data::StoreBundleData> bundle;
    bool pilotLocked = false;
    if (PilotMode()) {
        const auto record = PlayerCache ? PlayerCache->GetAvatarData(entryID) : nullptr;
        facts.Owned = record && record->IsOwned;
        const auto look = DataService ? DataService->GetAvatar(entryID) : nullptr;
        const auto type = look && DataService ? DataService->GetAvatarType(look->AvatarTypeID) : nullptr;
        // A base look is obtained by unlocking its pilot, so packs, blueprints, bundle and source
        // searches all use the type's id. For look 20 of pilot 3 the searches run with AvatarType
        // and 3, not Avatar and 20.
        if (look && look->RarityID == 0 && type) {
            itemType = data::StoreBundleItemType::AvatarType;
            sourceID = type->ID;
            facts.InPacks = type->InPacks;
            const auto typeRecord = PlayerCache ? PlayerCache->GetAvatarTypeData(type->ID) : nullptr;
            facts.Blueprints = typeRecord ? typeRecord->BlueprintsCollected : 0;
            bundle = DataService->GetStoreBundleData(type->BundleID);
        } else if (look) {
            itemType = data::StoreBundleItemType::Avatar;
            facts.InPacks = look->InPacks;
            const auto typeRecord =
                PlayerCache ? PlayerCache->GetAvatarTypeData(look->AvatarTypeID) : nullptr;
            // A missing type record counts as a locked pilot, just as in the grid.
            pilotLocked = !typeRecord || !typeRecord->IsOwned;
        }
    } else {
        const auto record = PlayerCache ? PlayerCache->GetJetData(entryID) : nullptr;
        facts.Owned = record && record->IsOwned;
        const auto trail = DataService ? DataService->GetJetTrail(entryID) : nullptr;
        itemType = data::StoreBundleItemType::Jet;
        facts.InPacks = trail && trail->InPacks;
    }
    // The bundle is set only for a base look; for skins and trails this passes null. The facts go
    // along, so the call stays ahead of ClassifyUnlock.
    OfferBundle(bundle, facts);
    // A skin of a pilot the player lacks asks for the pilot first, as a mod asks for its weapon.
    facts.RarityID = pilotLocked ? 1 : 0;
    facts.StockWeaponLocked = pilotLocked;
    facts.ValorRequired = IsFoundInValorRoad(itemType, sourceID);
    facts.InSeason = IsFoundInSeason(itemType, sourceID);
    facts.SurvivalStage = IsFoundInSurvival(itemType, sourceID);
    _hint = ClassifyUnlock(facts);
    // The shared rules word this case for weapons, so the text is replaced before the hint is
    // drawn.
    if (_hint.Case == 2) _hint.TextTerm = "armory.unlockpilotfirst";
    SetShown(_equipButton, _hint.ShowEquip);
    if (_hint.ShowEquip && _equipButton != nullptr) _equipButton->SetEquipped(entryID == EquippedID());
    ShowUnlockHint(_hint);
}

void ArmoryPilotMenu::OnEquipButtonPressed() {
    Equip();
}

// Changes the cached slot, sends the request and leaves for the armory root without waiting. With
// 5 worn and 8 on view, OldID is 5, NewID is 8 and the slot reads 8 at once; if a refusal makes
// Restored return 5, the slot goes back to 5.
void ArmoryPilotMenu::Equip() {
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    // Held by shared pointer and captured below, so the answer corrects the same profile object
    // that was changed, even if the cache has since taken a new one.
    const std::shared_ptr<data::ProfileData> profile = user ? user->Profile : nullptr;
    if (!Context || !profile) return;
    const bool pilot = PilotMode();
    const std::int32_t chosen = Context->ViewID;
    // Ownership is checked again here, because the item on view may be a locked one.
    const bool owned = pilot ? [&] {
        const auto record = PlayerCache->GetAvatarData(chosen);
        return record && record->IsOwned;
    }()
                             : [&] {
                                   const auto record = PlayerCache->GetJetData(chosen);
                                   return record && record->IsOwned;
                               }();
    // A reference into the profile, so assigning to it below is the equip itself.
    std::int32_t& slot = pilot ? profile->AvatarID : profile->JetID;
    // RequireService comes last, so it is consulted only when there is something to send.
    if (chosen == slot || !owned || !RequireService()) return;
    // Must be taken before the slot is overwritten, or the old id would be lost. Slot 0 means the
    // avatar and 1 the jet trail, which the answer uses to find the field again.
    const SentEquip sent{.Slot = pilot ? 0 : 1, .OldID = slot, .NewID = chosen};
    slot = chosen;
    if (pilot && AvatarChangeConfirmedSignal) AvatarChangeConfirmedSignal->Fire(chosen);
    if (Spinner) Spinner(true, _equipSpinner);
    if (ApiService) {
        engine::ObjectRef<ArmoryPilotMenu> self(this);
        const data::EquipPilotItemData item{
            .ItemTypeID = static_cast<std::int32_t>(pilot ? data::StoreBundleItemType::Avatar
                                                          : data::StoreBundleItemType::Jet),
            .ItemID = chosen};
        // The signal, toast and screen request are captured on their own, because a refusal must
        // still be handled after this menu is gone. The menu reference serves only the spinner.
        ApiService->EquipPilotItems(
            {item}, [self, profile, sent, signal = AvatarChangeConfirmedSignal, toast = BlockingMessage,
                     requests = RequestActiveMenuSignal](const data::EquipPilotItemResponse& response) {
                // Runs for success and refusal alike, ahead of the success check, so the spinner
                // never outlives the request.
                if (ArmoryPilotMenu* menu = self.Get(); menu != nullptr && menu->Spinner)
                    menu->Spinner(false, menu->_equipSpinner);
                if (response.Success()) return;
                std::int32_t& held = sent.Slot == 0 ? profile->AvatarID : profile->JetID;
                const std::int32_t restored = sent.Restored(held);
                // Nothing needs undoing when the slot already holds the restored id, so the player
                // gets no toast and is not moved to another screen.
                if (restored == held) return;
                held = restored;
                // The menus' pilot follows the restored look.
                if (sent.Slot == 0 && signal) signal->Fire(restored);
                if (toast)
                    toast->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response),
                                   ToastDuration);
                if (requests) requests->Fire(ScreenTransitionType::PopToRoot, ScreenId::Armory, nullptr);
            });
    }
    // Calling an empty std::function throws, so the one for the current mode is tested first.
    if (pilot ? static_cast<bool>(_pilotEquipAudioEvent) : static_cast<bool>(_jetTrailEquipAudioEvent))
        (pilot ? _pilotEquipAudioEvent : _jetTrailEquipAudioEvent)();
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::PopToRoot, ScreenId::Armory, nullptr);
}

}  // namespace skyrend::ui
