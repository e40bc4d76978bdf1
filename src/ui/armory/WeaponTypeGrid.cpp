/*
 * Builds the armory's grid of weapon types for the loadout slot being edited, one section per
 * category and one tile per type. Initialize must have sorted the visible types before
 * OnMenuTransitionIn calls Fill, which creates the sections, takes tiles from a pool and starts
 * loading their outlines. Update then places the scroll, and OnMenuTransitionOut returns outlines,
 * pools the tiles and destroys the sections. _usedEntries, _entryTokens and _outlines are parallel
 * lists: one index means the same tile in each, so they grow and empty together. _fillRequest
 * numbers the fills, which lets an outline that arrives late be recognised and given back.
 */
#include "ui/armory/WeaponTypeGrid.h"

#include <algorithm>
#include <string>

#include "app/content/Atlases.h"
#include "app/content/IVisualDataService.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Milestone.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/staticdata/StoreBundleItemType.h"
#include "data/staticdata/Weapon.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "hud/controls/HudButtonSources.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/armory/ArmoryMenu.h"
#include "ui/armory/ArmoryRules.h"
#include "ui/armory/SelectionListView.h"
#include "ui/armory/WeaponUtils.h"
#include "ui/layout/UiLayouts.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// Accepts null and calls SetActive only on a real change, so repeated refreshes don't toggle
// objects needlessly.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

// Turns a button press into the tile's own event, passing the tile along so that one handler can
// serve the whole grid. The token is kept for OnDestroy.
void ArmoryWeaponEntry::Awake() {
    ZarvoBehaviour::Awake();
    if (_button != nullptr)
        _pressToken = _button->ButtonPressed.Add([this](PressedButton&) { MaximizeToggled.Invoke(*this); });
}

void ArmoryWeaponEntry::OnDestroy() {
    // The button may have been destroyed before the tile, so it is used only if it is still alive.
    if (PressedButton* button = engine::AliveOrNull(_button)) button->ButtonPressed.Remove(_pressToken);
    ZarvoBehaviour::OnDestroy();
}

// Equipped wins over locked: an equipped tile keeps a full-strength image and its alert even when
// isLocked is set. A tile that is locked and not equipped gets a faded image and no alert.
void ArmoryWeaponEntry::Populate(std::int32_t id, const std::string& name, bool isLocked, bool isEquipped,
                                 bool hasAlert) {
    ID = id;
    _locked = isLocked;
    if (_name != nullptr) _name->SetText(name);
    bool alert = hasAlert;
    SetEquipped(isEquipped);
    if (isEquipped) {
        if (_image != nullptr) _image->color = engine::Color::White();
    } else if (isLocked) {
        if (_image != nullptr) _image->color = engine::Color{1.0f, 1.0f, 1.0f, DesaturationStrength};
        alert = false;
    } else {
        if (_image != nullptr) _image->color = engine::Color::White();
        if (_name != nullptr) _name->color = engine::Color::White();
    }
    SetAlert(alert);
}

// A colour of four zeros means that none was given and becomes white, so fully transparent black
// cannot be requested. CreateGridEntry passes it when a requirement has no colour.
void ArmoryWeaponEntry::SetRequirementText(const std::string& label, engine::Color color) {
    if (_requirement == nullptr) return;
    _requirement->SetText(label);
    _requirement->color = color == engine::Color{0, 0, 0, 0} ? engine::Color::White() : color;
}

void ArmoryWeaponEntry::SetImage(std::shared_ptr<engine::Sprite> sprite) {
    if (_image == nullptr) return;
    // Tested before the move on the next line, which empties the pointer. A null sprite disables
    // the image, so no blank graphic is drawn.
    _image->SetEnabled(sprite != nullptr);
    _image->sprite = std::move(sprite);
}

void ArmoryWeaponEntry::SetUpgradeable(bool upgradeable) {
    SetShown(_upgradeArrow, upgradeable);
}

void ArmoryWeaponEntry::SetAlert(bool alert) {
    SetShown(_badge, alert);
}

void ArmoryWeaponEntry::SetEquipped(bool equipped) {
    _equipped = equipped;
    SetShown(_equippedIcon, equipped);
}

// Reads the badge object itself, so a tile without a badge reports no alert even after
// SetAlert(true).
bool ArmoryWeaponEntry::HasAlert() const {
    return _badge != nullptr && _badge->ActiveSelf();
}

bool ArmoryWeaponEntry::IsUpgradeable() const {
    return _upgradeArrow != nullptr && _upgradeArrow->ActiveSelf();
}

std::string ArmoryWeaponEntry::Requirement() const {
    return _requirement != nullptr ? _requirement->GetText() : std::string();
}

engine::Color ArmoryWeaponEntry::RequirementColor() const {
    return _requirement != nullptr ? _requirement->color : engine::Color::White();
}

// Readies the tile for the pool: it drops its reference to the sprite and goes inactive. Removing
// listeners and changing the parent are left to the grid, and the texts stay until the tile is
// populated again.
void ArmoryWeaponEntry::Release() {
    SetImage(nullptr);
    SetAlert(false);
    GetGameObject().SetActive(false);
}

// Puts the tile into the current row and moves on once that row is full. Reset must come first for
// a new section, as both counters carry over between calls.
void MenuSelectionGrid::PopulateWeaponGrid(engine::Transform& entry) {
    // Uses the row this tile is about to enter, because the index moves on only at the end of the
    // method.
    if (_weaponGridAnimator != nullptr)
        _weaponGridAnimator->SetBool(ShiftGridParam, _currentRowIndex >= ThreshholdBeforeAdjustmentNeeded);
    ++_currentAddedAmount;
    engine::Transform* row = _currentRowIndex < static_cast<int>(_gridRowTransforms.size())
                                 ? _gridRowTransforms[static_cast<std::size_t>(_currentRowIndex)]
                                 : nullptr;
    if (row != nullptr) {
        SetShown(&row->GetGameObject(), true);
        entry.SetParent(row, false);
    } else {
        // More tiles than the section's rows hold: the tile stays out of view.
        LogWarning("Armory: a grid section has no row left for a tile");
        // The tile still counts as used by the selection grid, so it returns to the pool with the
        // others, and Spawn activates it again.
        entry.GetGameObject().SetActive(false);
    }
    // With a MaxRowCount of 3, tiles one to three go to row 0; the third raises the index, so the
    // fourth goes to row 1. With 0 or less, every tile stays in the first row, and the check also
    // avoids a modulo by zero.
    if (MaxRowCount > 0 && _currentAddedAmount % MaxRowCount == 0) ++_currentRowIndex;
}

// Hides the rows again; PopulateWeaponGrid shows a row when it receives a tile, so unused rows
// take no part in the section.
void MenuSelectionGrid::Reset() {
    _currentRowIndex = 0;
    _currentAddedAmount = 0;
    for (engine::Transform* row : _gridRowTransforms)
        if (row != nullptr) SetShown(&row->GetGameObject(), false);
}

// Labels the section and resets its rows, so it belongs before the first tile is added. CategoryID
// is what PlaceScroll later searches for.
void WeaponCategoryGrid::Init(std::int32_t categoryID, std::shared_ptr<engine::Sprite> icon,
                              const std::string& text) {
    CategoryID = categoryID;
    if (_icon != nullptr) {
        _icon->SetEnabled(icon != nullptr);
        _icon->sprite = std::move(icon);
    }
    if (_text != nullptr) _text->SetText(text);
    if (_grid != nullptr) _grid->Reset();
}

// Without localization the bare key is returned and the parameters are dropped.
std::string ArmoryWeaponSelectionGrid::Translate(const std::string& key,
                                                 const std::vector<std::string>& parameters) const {
    return Localization ? Localization->Translate(key, parameters) : key;
}

// Rebuilds the list from scratch, so it can be called again. Fill walks the list in order, which
// is how each group of tiles within a section comes out sorted by rarity.
void ArmoryWeaponSelectionGrid::Initialize() {
    _sortedWeaponTypes.clear();
    if (DataService)
        if (const auto types = DataService->WeaponTypes())
            for (const auto& type : *types)
                if (type && type->IsVisible) _sortedWeaponTypes.push_back(type);
    // Lowest rarity first; equal rarities keep their static-data order.
    std::stable_sort(_sortedWeaponTypes.begin(), _sortedWeaponTypes.end(),
                     [](const auto& a, const auto& b) { return a->RarityID < b->RarityID; });
}

// Returns the valor of the first milestone that grants this weapon type. An empty result means no
// milestone does, which differs from a milestone that requires 0.
std::optional<std::int32_t> ArmoryWeaponSelectionGrid::ValorRequired(std::int32_t weaponTypeID) const {
    if (!DataService) return std::nullopt;
    if (const auto milestones = DataService->Milestones())
        for (const auto& milestone : *milestones)
            if (milestone &&
                milestone->ItemTypeID == static_cast<std::int32_t>(data::StoreBundleItemType::WeaponType) &&
                milestone->ItemID == weaponTypeID)
                return milestone->ValorRequired;
    return std::nullopt;
}

// The badge covers two sources: an alert on the type itself, and one that the service reports for
// weapons of that type.
bool ArmoryWeaponSelectionGrid::TileAlert(std::int32_t weaponTypeID) const {
    return AlertService && (AlertService->HasAlert(data::AlertType::WeaponType, weaponTypeID) ||
                            AlertService->HasWeaponAlertForWeaponType(weaponTypeID));
}

// Fill appends to the lists and does not clear them, so each transition in must be matched by a
// transition out before the next one.
void ArmoryWeaponSelectionGrid::OnMenuTransitionIn(const app::MenuChangeData& data) {
    // Coming back by Pop restores the scroll position saved on the way out; any other transition
    // eases to the equipped weapon's section.
    _shouldScrollToEquipped = data.Transition != ScreenTransitionType::Pop;
    // The flag prevents a second subscription, which would run the alert handler twice per event.
    if (AlertService && !_listening) {
        _listening = true;
        SetAlertListening(
            *AlertService,
            data::AlertService::AlertHandler(this, &ArmoryWeaponSelectionGrid::OnAlertAddedOrRemoved), true);
    }
    if (_headerText != nullptr)
        _headerText->SetText(Translate(Context && Context->SelectionType != ArmorySelectionType::PrimaryWeapon
                                           ? "armory.secondaryweapons"
                                           : "armory.primaryweapons"));
    Fill();
    // Drops an ease left from before and leaves the placement to the next Update.
    _scroll.reset();
    _placeScroll = true;
}

float ArmoryWeaponSelectionGrid::ScrollOffset() const {
    return _scrollView != nullptr && _scrollView->content != nullptr
               ? _scrollView->content->GetAnchoredPosition().y
               : 0.0f;
}

// Moves the content vertically and keeps its x. The scroll view and its content must exist; the
// callers check this first.
void ArmoryWeaponSelectionGrid::SetScrollOffset(float offset) {
    engine::ui::RectTransform* content = _scrollView->content;
    content->SetAnchoredPosition({content->GetAnchoredPosition().x, offset});
}

void ArmoryWeaponSelectionGrid::PlaceScroll() {
    engine::ui::RectTransform* content = _scrollView->content;
    if (!_shouldScrollToEquipped) {
        SetScrollOffset(_cachedScrollY);
        return;
    }
    // Stays 0 if the loadout, its weapon or the weapon's type can't be found. The search below
    // then looks for a section with category 0 and, finding none, leaves the scroll where it is.
    std::int32_t category = 0;
    if (Context && Context->Loadout && DataService) {
        const auto weapon = DataService->GetWeapon(
            Context->SelectionType == ArmorySelectionType::PrimaryWeapon ? Context->Loadout->PrimaryID
                                                                         : Context->Loadout->SecondaryID);
        const auto type = weapon ? DataService->GetWeaponType(weapon->WeaponTypeID) : nullptr;
        category = type ? type->CategoryID : 0;
    }
    const auto section = std::find_if(_categoryGrids.begin(), _categoryGrids.end(), [category](auto* grid) {
        return engine::IsAlive(grid) && grid->CategoryID == category;
    });
    if (section == _categoryGrids.end()) return;
    // The sections have only just been added, so the layout is rebuilt now; otherwise the corners
    // and heights read below could be from before they were arranged.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    const auto contentCorners = content->GetWorldCorners();
    const auto* sectionRect = (*section)->GetGameObject().GetComponent<engine::ui::RectTransform>();
    const float contentHeight = content->GetRect().height;
    // Corner 1 is the top left and corner 0 the bottom left. The ratio of contentHeight to
    // worldHeight turns a world distance into content units: with heights of 1000 and 5, a section
    // top 1.5 below the content's top gives an offset of 300.
    const float worldHeight = contentCorners[1].y - contentCorners[0].y;
    // Also protects the division by worldHeight when the content has no height.
    if (sectionRect == nullptr || contentHeight <= 0.0f || worldHeight <= 0.0f) return;
    // The section's top brought to the view's top, as far as the content reaches.
    const float toSection =
        (contentCorners[1].y - sectionRect->GetWorldCorners()[1].y) * contentHeight / worldHeight;
    // The viewport is optional; the scroll view's own rectangle serves instead.
    const auto* view = _scrollView->viewport != nullptr
                           ? _scrollView->viewport
                           : _scrollView->GetGameObject().GetComponent<engine::ui::RectTransform>();
    const float viewHeight = view != nullptr ? view->GetRect().height : 0.0f;
    SetScrollOffset(0.0f);
    // The limit stops the content from scrolling past its end. With content 1000 high and a view
    // of 800, at most 200 is left, so a wanted 300 becomes 200; content shorter than the view
    // gives 0.
    _scroll = EasedScroll{.Target = std::clamp(toSection, 0.0f, std::max(0.0f, contentHeight - viewHeight))};
}

void ArmoryWeaponSelectionGrid::Update() {
    MenuView::Update();
    if (_scrollView == nullptr || _scrollView->content == nullptr) return;
    // The flag is cleared first so that placement happens once. Returning here makes the ease
    // start on the following frame.
    if (_placeScroll) {
        _placeScroll = false;
        PlaceScroll();
        return;
    }
    if (!_scroll) return;
    _scroll->Elapsed += engine::Time::DeltaTime();
    // Finishes on the exact target instead of the last eased value. A duration of 0 or less also
    // ends here, before the easing function is called.
    if (_scroll->Elapsed >= _scrollToCategoryTime) {
        SetScrollOffset(_scroll->Target);
        _scroll.reset();
        return;
    }
    SetScrollOffset(zarvo::Easing::Value(_scrollToEaseType, _scroll->Elapsed, 0.0f, _scroll->Target,
                                         _scrollToCategoryTime));
}

void ArmoryWeaponSelectionGrid::OnMenuActive() {
    MenuView::OnMenuActive();
    if (_animator != nullptr) _animator->SetBool("Show", true);
}

// Prefers a pooled tile over making a new one. Returns null if the layouts or the root are
// missing, or if the layout has no ArmoryWeaponEntry; CreateGridEntry logs that case.
ArmoryWeaponEntry* ArmoryWeaponSelectionGrid::Spawn() {
    if (!_pool.empty()) {
        ArmoryWeaponEntry* entry = _pool.back();
        _pool.pop_back();
        entry->GetGameObject().SetActive(true);
        return entry;
    }
    if (!Layouts || _root == nullptr) return nullptr;
    engine::GameObject* tile = Layouts->Instantiate(_tileLayout, *_root);
    return tile != nullptr ? tile->GetComponent<ArmoryWeaponEntry>() : nullptr;
}

// Works out the tile's small text and whether its upgrade arrow shows. A type the player doesn't
// own shows one way to get it; an owned type shows levels, and only in the survival loadout.
TileRequirement ArmoryWeaponSelectionGrid::RequirementOf(const data::WeaponType& type,
                                                         const data::PlayerWeaponTypeData* record) const {
    TileRequirement requirement;
    const bool locked = record == nullptr || !record->IsOwned;
    const std::int32_t collected = record != nullptr ? record->BlueprintsCollected : 0;
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    if (locked) {
        // The order decides which source is named when several apply: blueprints, then valor, then
        // a store bundle. If none applies the text stays empty. With 12 of 30 blueprints the count
        // reads 12/30, and a player without a record counts as having 0.
        if (type.InPacks) {
            requirement.Text = "<sprite name=\"EmojiBlueprint\">" + std::to_string(collected) + "/" +
                               std::to_string(type.BlueprintsNeeded);
            if (CustomColors) requirement.Color = WeaponUtils::GetRarityColor(*CustomColors, type.RarityID);
        } else if (const auto valor = ValorRequired(type.ID)) {
            requirement.Text = "<sprite name=\"EmojiValor\">" + std::to_string(*valor);
        } else if (const auto bundle = type.BundleID >= 1 && DataService
                                           ? DataService->GetStoreBundleData(type.BundleID)
                                           : nullptr) {
            // The bundle price is passed on with the blueprints already collected, so these can
            // lower it; without a game config a blueprint counts for 0.
            requirement.Text =
                "<sprite name=\"EmojiParagon\">" +
                std::to_string(BlueprintDiscountedPrice(bundle->PriceParagon, collected,
                                                        config ? config->BlueprintCostParagon : 0));
        }
        // Leaving here guarantees that record is not null below, since a missing record counts as
        // locked.
        return requirement;
    }
    if (Context && Context->Loadout && Context->Loadout->ID == data::LoadoutData::SurvivalLoadoutID) {
        // An upgrade level of 3 on a weapon of level 5 is passed to the text as 3/5.
        requirement.Text = Translate("armory.weaponlevel", {std::to_string(record->UpgradeLevelID) + "/" +
                                                            std::to_string(record->LevelID)});
        // Falls back to default settings when the config has none. In the same way, a missing
        // profile counts as 0 gold and 0 paragon.
        const data::UpgradesConfig upgrades =
            config && config->Upgrades ? *config->Upgrades : data::UpgradesConfig{};
        const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
        const UpgradeState state = ComputeUpgrade(
            type.IsPrimary ? upgrades.PrimaryWeaponCostGoldLevel : upgrades.SecondaryWeaponCostGoldLevel,
            record->UpgradeLevelID, record->LevelID, user && user->Profile ? user->Profile->Gold : 0,
            user && user->Profile ? user->Profile->Paragon : 0, upgrades.ParagonToGoldRatio);
        // The level condition must hold, but either currency is enough.
        requirement.Upgradeable = state.LevelEligible && (state.GoldEligible || state.ParagonEligible);
    }
    return requirement;
}

// Takes a tile, fills in its state, registers it in the parallel lists and starts loading its
// outline. Returns null, with nothing registered, if no tile could be made.
ArmoryWeaponEntry* ArmoryWeaponSelectionGrid::CreateGridEntry(const data::WeaponType& type, int sortingID) {
    ArmoryWeaponEntry* entry = Spawn();
    if (entry == nullptr) {
        LogError("Armory: the tile {0} could not be made", _tileLayout);
        return nullptr;
    }
    entry->SortingPriority = sortingID;
    const auto record = PlayerCache ? PlayerCache->GetWeaponType(type.ID) : nullptr;
    const bool locked = !record || !record->IsOwned;
    bool equipped = false;
    if (Context && Context->Loadout && DataService) {
        const std::int32_t slotWeapon = Context->SelectionType == ArmorySelectionType::PrimaryWeapon
                                            ? Context->Loadout->PrimaryID
                                            : Context->Loadout->SecondaryID;
        const auto weapon = DataService->GetWeapon(slotWeapon);
        // The slot holds a weapon, not a type, so the weapon is looked up first and its type
        // compared with this tile's.
        equipped = weapon && weapon->WeaponTypeID == type.ID;
    }
    const TileRequirement requirement = RequirementOf(type, record.get());
    entry->SetRequirementText(requirement.Text, requirement.Color.value_or(engine::Color{0, 0, 0, 0}));
    entry->SetUpgradeable(requirement.Upgradeable);
    // The tile has no image until its outline arrives, and keeps none if the type has no visual
    // data.
    entry->SetImage(nullptr);
    entry->Populate(type.ID, Translate(type.Name), locked, equipped, TileAlert(type.ID));
    // The three lists are extended before the load starts, because the callback finds its tile by
    // index and may need it at once.
    _entryTokens.push_back(
        entry->MaximizeToggled.Add([this](ArmoryWeaponEntry& tile) { OnWeaponEntrySelected(tile); }));
    _usedEntries.push_back(entry);
    _outlines.push_back({type.ID, false});

    const app::WeaponTypeVisualData* visual =
        VisualDataService ? VisualDataService->GetWeaponType(type.ID) : nullptr;
    if (visual != nullptr) {
        // The load can outlive the grid, so the callback holds a checked reference in place of a
        // bare this. The shared pointer to the visual service keeps that service available for
        // returning a late outline.
        engine::ObjectRef<ArmoryWeaponSelectionGrid> self(this);
        const std::size_t index = _usedEntries.size() - 1;
        const std::int32_t request = _fillRequest;
        const auto visuals = VisualDataService;
        hud::LoadWeaponOutline(
            *VisualDataService, *visual,
            [self, index, request, visuals, visual](std::shared_ptr<engine::Sprite> sprite, bool full) {
                // Deliveries not marked full are ignored: they neither change the tile nor set
                // Arrived.
                if (!full) return;
                ArmoryWeaponSelectionGrid* grid = self.Get();
                // The index is valid only for the fill that issued it; after a newer fill or a
                // transition out it could point to another tile.
                if (grid == nullptr || request != grid->_fillRequest || index >= grid->_usedEntries.size()) {
                    // A late outline goes back against its own load.
                    visuals->ReleaseWeaponOutline(*visual, hud::DeliveredMark(true));
                    return;
                }
                // Records that this outline must be given back in OnMenuTransitionOut. One that
                // arrives too late is released by the branch above, so the two cases don't
                // overlap.
                grid->_outlines[index].Arrived = true;
                grid->_usedEntries[index]->SetImage(std::move(sprite));
            });
    }
    return entry;
}

// Splits each category's types for the current slot into owned, obtainable by valor and the rest,
// and lays the tiles out in that order.
void ArmoryWeaponSelectionGrid::Fill() {
    // Raised even if the method returns early, so outlines requested by an earlier fill are no
    // longer accepted.
    ++_fillRequest;
    if (!DataService || !Context) return;
    const bool primary = Context->SelectionType == ArmorySelectionType::PrimaryWeapon;
    const auto categories = DataService->WeaponTypeCategories();
    if (!categories) return;
    for (const auto& category : *categories) {
        if (!category) continue;
        std::vector<std::shared_ptr<const data::WeaponType>> owned, valor, locked;
        for (const auto& type : _sortedWeaponTypes) {
            if (type->CategoryID != category->ID || type->IsPrimary != primary) continue;
            const auto record = PlayerCache ? PlayerCache->GetWeaponType(type->ID) : nullptr;
            if (record && record->IsOwned)
                owned.push_back(type);
            else if (ValorRequired(type->ID))
                valor.push_back(type);
            else
                locked.push_back(type);
        }
        // Skips categories with nothing for this slot, so no empty heading appears.
        if (owned.empty() && valor.empty() && locked.empty()) continue;
        WeaponCategoryGrid* section = nullptr;
        if (Layouts && _root != nullptr)
            if (engine::GameObject* made = Layouts->Instantiate(_sectionLayout, *_root))
                section = made->GetComponent<WeaponCategoryGrid>();
        // Ends the whole fill, not just this category; sections already made stay.
        if (section == nullptr) {
            LogError("Armory: the section {0} could not be made", _sectionLayout);
            return;
        }
        section->Init(category->ID,
                      WeaponTypeCategoryAtlas ? WeaponTypeCategoryAtlas->GetSprite(*category) : nullptr,
                      Translate(category->Name));
        _categoryGrids.push_back(section);
        int sortingID = 0;
        // Numbering restarts in each section and runs across the groups: with 2 owned, 1 valor and
        // 3 locked types, the locked ones get 3 to 5. A tile that could not be made still uses up
        // its number.
        for (const auto* bucket : {&owned, &valor, &locked})
            for (const auto& type : *bucket)
                if (ArmoryWeaponEntry* entry = CreateGridEntry(*type, sortingID++))
                    if (section->_grid != nullptr) section->_grid->PopulateWeaponGrid(entry->GetTransform());
    }
}

// Selects the type's base weapon for the slot and then requests the weapon list screen. The tile's
// ID is a type ID, so the base weapon has to be looked up first.
void ArmoryWeaponSelectionGrid::OnWeaponEntrySelected(ArmoryWeaponEntry& entry) {
    const auto base = DataService ? DataService->GetBaseWeapon(entry.ID) : nullptr;
    if (!base) {
        // A type without a stock weapon has nothing to show in the weapon menu.
        LogError("Armory: weapon type {0} has no base weapon", entry.ID);
        return;
    }
    // Set before the signal fires, so a listener that reads the context during Fire already sees
    // the new selection.
    if (Context) Context->SetEquippedID(base->ID);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::ArmoryWeaponList,
                                      ArmoryScreenContext());
    if (AlertService) AlertService->RemoveAlert(data::AlertType::WeaponType, base->WeaponTypeID);
    // Hides the badge directly, without asking TileAlert, so it goes even if the service still
    // reports an alert for one of the type's weapons.
    entry.SetAlert(false);
}

// The same handler serves added and removed alerts and isn't told which happened, so it asks the
// service for the present state.
void ArmoryWeaponSelectionGrid::OnAlertAddedOrRemoved(data::AlertType type, std::int32_t id) {
    if (type != data::AlertType::WeaponType) return;
    for (ArmoryWeaponEntry* entry : _usedEntries)
        if (entry->ID == id) entry->SetAlert(TileAlert(id));
}

// Undoes the transition in and Fill, leaving the pool and the saved scroll position for the next
// visit.
void ArmoryWeaponSelectionGrid::OnMenuTransitionOut() {
    if (AlertService && _listening) {
        _listening = false;
        SetAlertListening(
            *AlertService,
            data::AlertService::AlertHandler(this, &ArmoryWeaponSelectionGrid::OnAlertAddedOrRemoved), false);
    }
    // Makes the loads still under way stale; their callbacks then release the outlines themselves.
    ++_fillRequest;
    _placeScroll = false;
    _scroll.reset();
    if (_scrollView != nullptr && _scrollView->content != nullptr) {
        // The offset must be saved before it is set to 0, as returning by Pop restores it.
        _cachedScrollY = ScrollOffset();
        SetScrollOffset(0.0f);
    }
    for (std::size_t i = 0; i < _usedEntries.size(); ++i) {
        ArmoryWeaponEntry* entry = _usedEntries[i];
        // Done before the check that the tile is alive, so an outline is returned even if its tile
        // has been destroyed.
        if (VisualDataService && _outlines[i].Arrived)
            if (const auto* visual = VisualDataService->GetWeaponType(_outlines[i].TypeID))
                VisualDataService->ReleaseWeaponOutline(*visual, hud::DeliveredMark(true));
        if (!engine::IsAlive(entry)) continue;
        // Without this, a tile taken from the pool again would report each press twice.
        entry->MaximizeToggled.Remove(_entryTokens[i]);
        // Takes the tile out of its section's row before the sections are destroyed below, so that
        // it survives in the pool.
        entry->GetTransform().SetParent(_root, false);
        entry->SortingPriority = 0;
        entry->Release();
        _pool.push_back(entry);
    }
    _usedEntries.clear();
    _entryTokens.clear();
    _outlines.clear();
    for (WeaponCategoryGrid* section : _categoryGrids)
        if (engine::IsAlive(section)) engine::Object::Destroy(section->GetGameObject());
    _categoryGrids.clear();
    if (_animator != nullptr) _animator->SetBool("Show", false);
}

}  // namespace skyrend::ui
