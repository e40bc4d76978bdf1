/*
 * Runs the armory's selection of weapons and perks: it lists the items, shows the selected one
 * with its stats and unlock hint, and equips, upgrades or tries it. OnMenuTransitionIn reads the
 * shared Context and builds either a weapon list or one perk tier; a tap on an entry then writes
 * Context->ViewID, which the equip, upgrade and try buttons read. Equips change the cached loadout
 * or profile at once and are rolled back if the server refuses. Answers can arrive after the menu
 * is gone, so their handlers reach it through an ObjectRef. Initialize has to run before a perk
 * tier is shown, since it fills the list the tiers are drawn from.
 */
#include "ui/armory/ArmoryWeaponMenu.h"

#include <algorithm>
#include <string>

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/staticdata/Weapon.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/ServerUserData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/IVireoService.h"
#include "ui/armory/ArmoryButtons.h"
#include "ui/armory/WeaponStatsView.h"
#include "ui/armory/WeaponUtils.h"
#include "ui/armory/WeaponXPView.h"
#include "ui/overlays/MenuToast.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/store/StorePurchases.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// Leaves an object alone when it already has the wanted state, so repeated refreshes do not switch
// it again. Null is ignored, which lets callers pass unset designer references.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}
void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) SetShown(&component->GetGameObject(), shown);
}

}  // namespace

// Subscribes to each widget that is set and keeps its token, which OnDestroy needs to take the
// handler off again. The handlers capture this, so they must not outlive the menu.
void ArmoryWeaponMenu::Awake() {
    if (_equipButton != nullptr)
        _equipToken = _equipButton->ButtonPressed.Add([this](PressedButton&) { OnEquipPressed(); });
    if (_tryButton != nullptr)
        _tryToken = _tryButton->ButtonPressed.Add([this](PressedButton&) { OnTryPressed(); });
    if (_upgradeButton != nullptr)
        _upgradeToken = _upgradeButton->ButtonPressed.Add([this](PressedButton&) { OnUpgradePressed(); });
    if (_perkCardGroupView != nullptr)
        _perkToken = _perkCardGroupView->CardSelected.Add([this](int tier) { OnPerkSelected(tier); });
    SelectionListView::Awake();
}

void ArmoryWeaponMenu::OnDestroy() {
    // The widgets may be destroyed before the menu, so each is checked for being alive before its
    // event is touched.
    if (EquipButton* b = engine::AliveOrNull(_equipButton)) b->ButtonPressed.Remove(_equipToken);
    if (PressedButton* b = engine::AliveOrNull(_tryButton)) b->ButtonPressed.Remove(_tryToken);
    if (PressedButton* b = engine::AliveOrNull(_upgradeButton)) b->ButtonPressed.Remove(_upgradeToken);
    if (PerkCardGroupView* group = engine::AliveOrNull(_perkCardGroupView)) {
        group->CardSelected.Remove(_perkToken);
        for (CardView* card : {group->Card1, group->Card2, group->Card3})
            if (card != nullptr) card->ClearSprite();
    }
    SelectionListView::OnDestroy();
}

void ArmoryWeaponMenu::Initialize() {
    // Clearing first lets the method run again without listing a perk twice. Hidden perks are
    // dropped here, so PopulatePerkLayout does not list them even when the player owns them.
    _sortedPerkTypes.clear();
    if (DataService)
        if (const auto perks = DataService->Perks())
            for (const auto& perk : *perks)
                if (perk && perk->IsVisible) _sortedPerkTypes.push_back(perk);
    // Highest rarity first; equal rarities keep their static-data order.
    std::stable_sort(_sortedPerkTypes.begin(), _sortedPerkTypes.end(),
                     [](const auto& a, const auto& b) { return a->RarityID > b->RarityID; });
}

// False without a Context, so a true answer also tells the caller that Context may be
// dereferenced. OnUpgradePressed relies on this.
bool ArmoryWeaponMenu::IsWeaponSelection() const {
    return Context && Context->IsWeaponSelection();
}

bool ArmoryWeaponMenu::IsWeaponLocked(std::int32_t weaponID) const {
    const auto record = PlayerCache ? PlayerCache->GetPlayerWeaponData(weaponID) : nullptr;
    // A missing record and an amount of 0 both count as locked, and so does a missing player
    // cache.
    return !record || record->Amount < 1;
}

bool ArmoryWeaponMenu::IsEntryCurrentlyEquipped(std::int32_t id) const {
    if (!Context || !Context->Loadout) return false;
    // Any type other than PrimaryWeapon is compared with the secondary slot, so the answer means
    // something only during a weapon selection.
    return id == (Context->SelectionType == ArmorySelectionType::PrimaryWeapon
                      ? Context->Loadout->PrimaryID
                      : Context->Loadout->SecondaryID);
}

std::int32_t ArmoryWeaponMenu::GetTierEquippedPerk(int tier) const {
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    if (!user || !user->Profile) return 0;
    // Tiers 2 and 3 have their own field and any other number reads Perk1ID, including the 0 that
    // _perkTierSelected holds while no tier is shown. Without a profile the result is 0.
    return tier == 2 ? user->Profile->Perk2ID : tier == 3 ? user->Profile->Perk3ID : user->Profile->Perk1ID;
}

void ArmoryWeaponMenu::Spin(bool spinning, SpinnerTarget* target) const {
    if (Spinner) Spinner(spinning, target);
}

void ArmoryWeaponMenu::SetHeaderText(ArmorySelectionType type, int tier) {
    if (_titleText == nullptr) return;
    if (type == ArmorySelectionType::PrimaryWeapon || type == ArmorySelectionType::SecondaryWeapon) {
        _titleText->SetText(Translate("armory.mods"));
    } else if (type == ArmorySelectionType::Perk) {
        const char* numeral = tier == 1 ? "I" : tier == 2 ? "II" : tier == 3 ? "III" : "";
        _titleText->SetText(Translate("armory.ultimates") + " (" + numeral + ")");
    } else {
        LogError("Unsupported WeaponPerkSelectionContext: {0}", hud::ArmorySelectionName(type));
    }
}

void ArmoryWeaponMenu::OnMenuTransitionIn(const void* menuContext) {
    SelectionListView::OnMenuTransitionIn(menuContext);
    if (!Context) return;
    // The survival loadout turns this off, which makes UpdateStats hide the try button and is also
    // passed on to the stats and the upgrade block.
    _baseStatsShowing = !(Context->Loadout && Context->Loadout->ID == data::LoadoutData::SurvivalLoadoutID);
    // The tier is not known to this call, so for perks the title briefly has empty brackets;
    // PopulatePerkLayout writes it again with the numeral.
    SetHeaderText(Context->SelectionType, 0);
    if (IsWeaponSelection())
        PopulateWeaponLayout(Context->ViewID);
    else if (Context->SelectionType == ArmorySelectionType::Perk)
        PopulatePerkLayout(Context->ViewID, Context->SlotID);
    else
        LogError("Unsupported WeaponPerkSelectionContext: {0}",
                 hud::ArmorySelectionName(Context->SelectionType));
    // Has to follow the populate calls, because it marks entries that they create.
    MarkSelected(Context->ViewID);
    // The id means a weapon type for weapons and a tier for perks, matching the two lookups in
    // GatherContentTotals. A weapon that was not found gives 0.
    GatherContentTotals(IsWeaponSelection() && _contextWeapon                 ? _contextWeapon->WeaponTypeID
                        : Context->SelectionType == ArmorySelectionType::Perk ? Context->SlotID
                                                                              : 0);
    SetShown(_skinNameText, false);
}

void ArmoryWeaponMenu::OnMenuActive() {
    SelectionListView::OnMenuActive();
    _isMenuActive = true;
}

void ArmoryWeaponMenu::OnMenuTransitionOut() {
    SelectionListView::OnMenuTransitionOut();
    _isMenuActive = false;
    // PopulatePerkLayout returns early for the tier already shown. Going back to 0 makes the next
    // opening build its list again and refill the three tier cards.
    _perkTierSelected = 0;
    if (_weaponCard != nullptr) _weaponCard->ClearWeapon();
}

// Writes owned against available, for example "3/12". The selection type in Context decides
// whether the id is read as a weapon type or as a perk tier. Weapon totals may be missing, in
// which case the old text stays.
void ArmoryWeaponMenu::GatherContentTotals(std::int32_t id) {
    if (_contentTallyText == nullptr || !PlayerCache) return;
    if (IsWeaponSelection()) {
        if (const auto totals = PlayerCache->GetPlayerWeaponTotals(id))
            _contentTallyText->SetText(std::to_string(totals->Count) + "/" +
                                       std::to_string(totals->MaxNumberOfMods));
    } else if (Context && Context->SelectionType == ArmorySelectionType::Perk) {
        const auto totals = PlayerCache->GetPlayerPerkTotals(id);
        _contentTallyText->SetText(std::to_string(totals.Count) + "/" +
                                   std::to_string(totals.MaxNumberOfMods));
    }
}

void ArmoryWeaponMenu::PopulateWeaponLayout(std::int32_t weaponID) {
    SetShown(_weaponStatsLayout, true);
    SetShown(_perkStatsLayout, false);
    SetShown(_perkCardGroupView, false);
    SetShown(_weaponCard, true);
    // Set before anything else is built: its type decides which weapons are listed, and
    // OnMenuTransitionIn later reads it for the tally.
    _contextWeapon = DataService ? DataService->GetWeapon(weaponID) : nullptr;
    if (!_contextWeapon) {
        LogError("Could not find weapon: {0}", weaponID);
        return;
    }
    std::vector<std::shared_ptr<const data::Weapon>> weapons;
    if (const auto all = DataService->Weapons())
        for (const auto& weapon : *all)
            if (weapon && weapon->WeaponTypeID == _contextWeapon->WeaponTypeID) weapons.push_back(weapon);
    // Highest rarity first; equal rarities keep their static-data order.
    std::stable_sort(weapons.begin(), weapons.end(),
                     [](const auto& a, const auto& b) { return a->RarityID > b->RarityID; });
    const auto rarityColor = [this](std::int32_t rarity) {
        return CustomColors ? WeaponUtils::GetRarityColor(*CustomColors, rarity) : engine::Color::White();
    };
    // The type's base weapon (its first rarity-0 row), else the lowest rarity listed.
    std::shared_ptr<const data::Weapon> stock = DataService->GetBaseWeapon(_contextWeapon->WeaponTypeID);
    if (!stock) stock = weapons.back();
    // Must be set before SetDefaultEntry and PopulateSelectedWeapon run below, because both reach
    // RefreshEquipButtonState, which passes this flag to the unlock rule.
    _isStockWeaponLocked = IsWeaponLocked(stock->ID);
    CreateModEntry(stock->ID, Translate(stock->Name), _isStockWeaponLocked,
                   IsEntryCurrentlyEquipped(stock->ID), rarityColor(stock->RarityID),
                   AlertService && AlertService->HasAlert(data::AlertType::Weapon, weaponID));
    std::vector<std::shared_ptr<const data::Weapon>> owned, locked;
    // Rarity 0 is skipped because the stock weapon already has its entry. An owned weapon is
    // listed even when it is not visible; a locked one only when it is. Both lists keep the sorted
    // order, so the owned weapons come first and each group runs from the highest rarity down.
    for (const auto& weapon : weapons) {
        if (weapon->RarityID == 0) continue;
        if (!IsWeaponLocked(weapon->ID))
            owned.push_back(weapon);
        else if (weapon->IsVisible)
            locked.push_back(weapon);
    }
    bool anyEquipped = false;
    for (const auto& weapon : owned) {
        const bool equipped = IsEntryCurrentlyEquipped(weapon->ID);
        anyEquipped = anyEquipped || equipped;
        CreateModEntry(weapon->ID, Translate(weapon->Name), false, equipped, rarityColor(weapon->RarityID),
                       AlertService && AlertService->HasAlert(data::AlertType::Weapon, weapon->ID));
    }
    // The stock weapon is not part of the owned loop, so this also runs when the stock weapon is
    // the one equipped.
    if (!anyEquipped) SetDefaultEntry();
    for (const auto& weapon : locked)
        CreateModEntry(weapon->ID, Translate(weapon->Name), true, false, rarityColor(weapon->RarityID),
                       false);

    std::int32_t onView = _contextWeapon->ID;
    if (Context && Context->Loadout) {
        // The weapon in the slot is preferred over the one the menu was opened with, provided both
        // are of the same type. With weapon 10 of type 3 in Context and weapon 12 of type 3 in the
        // slot, 12 goes on view; if the slot holds a weapon of type 4, it stays 10.
        const std::int32_t slotWeapon = Context->SelectionType == ArmorySelectionType::PrimaryWeapon
                                            ? Context->Loadout->PrimaryID
                                            : Context->Loadout->SecondaryID;
        if (const auto held = DataService->GetWeapon(slotWeapon);
            held && held->WeaponTypeID == _contextWeapon->WeaponTypeID)
            onView = slotWeapon;
    }
    // Runs after SetDefaultEntry on purpose: that call sets the equip button for the first entry,
    // and this one sets it again for the weapon really on view.
    PopulateSelectedWeapon(onView);

    if (_xpView != nullptr) {
        // Progress belongs to the weapon type, but the bar shows only if the context weapon itself
        // is owned. Without a type record it starts at level 0 with 0 XP.
        if (!IsWeaponLocked(_contextWeapon->ID)) {
            const auto record =
                PlayerCache ? PlayerCache->GetWeaponType(_contextWeapon->WeaponTypeID) : nullptr;
            SetShown(_xpView, true);
            _xpView->Init(_contextWeapon->WeaponType);
            _xpView->SetXP(record ? record->LevelID : 0, record ? record->XP : 0);
            _xpView->Tween(true);
        } else {
            SetShown(_xpView, false);
        }
    }
}

void ArmoryWeaponMenu::SetDefaultEntry() {
    if (Entries().empty()) return;
    ModEntry* first = Entries().front();
    // The entry counts as seen once it is selected by default, so its alert is removed from the
    // service as well as from the entry; otherwise it would return when the list is next built.
    if (AlertService) AlertService->RemoveAlert(data::AlertType::Weapon, first->ID);
    first->SetAlerted(false);
    first->SetSelected(true);
    const auto weapon = DataService ? DataService->GetWeapon(first->ID) : nullptr;
    // The rarity picks the unlock rule's branch; a weapon missing from the static data is treated
    // as rarity 0.
    RefreshEquipButtonState(first->ID, weapon ? weapon->RarityID : 0);
}

void ArmoryWeaponMenu::PopulateSelectedWeapon(std::int32_t weaponID) {
    const auto weapon = DataService ? DataService->GetWeapon(weaponID) : nullptr;
    if (!weapon || weapon->WeaponTypeID == 0) {
        LogError("Could not find weapon: {0}", weaponID);
        return;
    }
    // Both slots are compared here, unlike in IsEntryCurrentlyEquipped, which looks only at the
    // slot being edited.
    if (_equipButton != nullptr)
        _equipButton->SetEquipped(
            Context && Context->Loadout &&
            (weaponID == Context->Loadout->PrimaryID || weaponID == Context->Loadout->SecondaryID));
    if (_familyNameText != nullptr && weapon->WeaponType)
        _familyNameText->SetText(Translate(weapon->WeaponType->Name));
    if (_skinNameText != nullptr) _skinNameText->SetText(Translate(weapon->Name));
    // Shows the try button for any weapon. UpdateStats at the end of this method may hide it again
    // for the survival loadout, so the two calls must keep this order.
    RefreshEquipButtonState(weaponID, weapon->RarityID);
    if (_weaponCard != nullptr) {
        SetShown(_weaponCard, true);
        _weaponCard->SetWeapon(weaponID, 0);
    }
    SetShown(_perkCardGroupView, false);
    // A stock weapon (rarity 0) is described by its type's text, any other by its own. Without a
    // type the weapon's own text is used for both.
    if (_descriptionText != nullptr) {
        std::string text =
            Translate(weapon->RarityID != 0 || !weapon->WeaponType ? weapon->Description
                                                                   : weapon->WeaponType->Description);
        _descriptionText->SetText(text);
        if (CustomColors)
            _descriptionText->color = WeaponUtils::GetRarityColor(*CustomColors, weapon->RarityID);
    }
    UpdateStats(weaponID);
}

void ArmoryWeaponMenu::PopulatePerkLayout(std::int32_t currentEquippedPerk, int tier) {
    // Pressing the card of the tier already shown changes nothing, so the list and the selection
    // in it survive.
    if (tier == _perkTierSelected) return;
    SetShown(_perkStatsLayout, true);
    SetShown(_weaponStatsLayout, false);
    SetShown(_upgradeBlock, false);
    // Kept because the field is overwritten on the next line, while the end of the method still
    // has to know whether a tier was showing before.
    const int previous = _perkTierSelected;
    // Must be set before PopulateSelectedPerk, which compares the perk with the slot of this tier.
    // Going from tier 1 to tier 2 with the old value would compare against Perk1ID.
    _perkTierSelected = tier;
    GatherContentTotals(tier);
    SetHeaderText(ArmorySelectionType::Perk, tier);
    // The menu stays open when the tier changes, so the entries of the previous tier have to go
    // before new ones are created.
    ClearList();
    _contextPerk = DataService ? DataService->GetPerk(currentEquippedPerk) : nullptr;
    std::vector<std::shared_ptr<const data::Perk>> owned, locked;
    // The source is already sorted by rarity, so splitting it in order leaves the owned and the
    // locked perks sorted too. A perk without a player record counts as locked.
    for (const auto& perk : _sortedPerkTypes) {
        if (perk->TierID != tier) continue;
        const auto record = PlayerCache ? PlayerCache->GetPlayerPerk(perk->ID) : nullptr;
        (record && record->IsOwned ? owned : locked).push_back(perk);
    }
    // When the given id names no perk, the first owned perk of the tier is shown, else the first
    // locked one. Because of the sorting this is the one with the highest rarity. It stays null
    // only if the tier lists no perk at all.
    if (!_contextPerk)
        _contextPerk = !owned.empty() ? owned.front() : !locked.empty() ? locked.front() : nullptr;
    const auto rarityColor = [this](std::int32_t rarity) {
        return CustomColors ? WeaponUtils::GetRarityColor(*CustomColors, rarity) : engine::Color::White();
    };
    const auto alert = [this](std::int32_t id) {
        return AlertService && AlertService->HasAlert(data::AlertType::Perk, id);
    };
    for (const auto& perk : owned)
        CreateModEntry(perk->ID, Translate(perk->Name), false, _contextPerk && perk->ID == _contextPerk->ID,
                       rarityColor(perk->RarityID), alert(perk->ID));
    for (const auto& perk : locked)
        CreateModEntry(perk->ID, Translate(perk->Name), true, false, rarityColor(perk->RarityID),
                       alert(perk->ID));
    if (_contextPerk)
        PopulateSelectedPerk(_contextPerk->ID);
    else
        LogError("Null perk selected! Current equipped perk ID: {0}", currentEquippedPerk);
    if (_perkCardGroupView != nullptr) {
        SetShown(_perkCardGroupView, true);
        _perkCardGroupView->SetSelection(tier);
    }
    // A previous tier of 0 means the menu has just been opened. Only then are the three tier cards
    // filled and the weapon card put away; later tier changes keep them as they are.
    if (previous == 0) {
        if (_perkCardGroupView != nullptr) {
            CardView* cards[3] = {_perkCardGroupView->Card1, _perkCardGroupView->Card2,
                                  _perkCardGroupView->Card3};
            // Cards count from 0 and tiers from 1, so cards[0] gets the perk of tier 1 and
            // cards[2] that of tier 3.
            for (int i = 0; i < 3; ++i)
                if (cards[i] != nullptr) cards[i]->SetPerk(GetTierEquippedPerk(i + 1));
        }
        if (_weaponCard != nullptr) {
            _weaponCard->ClearWeapon();
            SetShown(_weaponCard, false);
        }
    }
    if (_descriptionText != nullptr && _contextPerk)
        _descriptionText->SetText(Translate(_contextPerk->Description));
}

void ArmoryWeaponMenu::PopulateSelectedPerk(std::int32_t perkID) {
    const auto perk = DataService ? DataService->GetPerk(perkID) : nullptr;
    if (!perk) {
        LogError("Could not find weapon: {0}", perkID);
        return;
    }
    // The XP bar belongs to weapon types, so it is hidden in case a weapon was shown before.
    SetShown(_xpView, false);
    // Depends on _perkTierSelected: with tier 2 showing, only the perk in Perk2ID makes the button
    // read as equipped.
    if (_equipButton != nullptr) _equipButton->SetEquipped(GetTierEquippedPerk(_perkTierSelected) == perkID);
    if (_familyNameText != nullptr) _familyNameText->SetText(Translate(perk->Name));
    RefreshEquipButtonState(perkID, perk->RarityID);
    if (_perkStatsView != nullptr) _perkStatsView->SetPerk(perk);
    if (_descriptionText != nullptr) {
        _descriptionText->SetText(Translate(perk->Description));
        if (CustomColors)
            _descriptionText->color = WeaponUtils::GetRarityColor(*CustomColors, perk->RarityID);
    }
}

// Sets every entry, so the earlier selection is cleared in the same pass. An id that is not in the
// list leaves nothing selected.
void ArmoryWeaponMenu::MarkSelected(std::int32_t id) {
    for (ModEntry* entry : Entries()) entry->SetSelected(entry->ID == id);
}

void ArmoryWeaponMenu::OnPerkSelected(int tier) {
    PopulatePerkLayout(GetTierEquippedPerk(tier), tier);
}

void ArmoryWeaponMenu::OnEntrySelected(ModEntry& entry) {
    // A second tap on the same entry ends here, before the base class is told and before the panel
    // is filled again.
    if (entry.ID == _lastSelectedEntryID) return;
    _lastSelectedEntryID = entry.ID;
    SelectionListView::OnEntrySelected(entry);
    if (!Context) return;
    // This is how the selection reaches the buttons: equip, upgrade and try all read ViewID, so it
    // is written before the panel is filled.
    Context->ViewID = entry.ID;
    if (IsWeaponSelection())
        PopulateSelectedWeapon(entry.ID);
    else if (Context->SelectionType == ArmorySelectionType::Perk)
        PopulateSelectedPerk(entry.ID);
    else if (Context->SelectionType != ArmorySelectionType::Pilot)
        LogError("Unsupported type: {0}", hud::ArmorySelectionName(Context->SelectionType));
    MarkSelected(entry.ID);
}

// Gathers what is known about the item into UnlockFacts, lets ClassifyUnlock choose the case and
// shows the result. Facts that do not apply keep their defaults: a locked item without blueprints
// or a source simply reaches the rule with zeros and empty optionals.
void ArmoryWeaponMenu::RefreshEquipButtonState(std::int32_t entryID, std::int32_t rarityID) {
    UnlockFacts facts;
    facts.RarityID = rarityID;
    facts.StockWeaponLocked = _isStockWeaponLocked;
    facts.PerkMode = Context && Context->SelectionType == ArmorySelectionType::Perk;
    data::StoreBundleItemType itemType = data::StoreBundleItemType::Invalid;
    std::int32_t sourceID = 0;
    std::shared_ptr<const data::StoreBundleData> bundle;
    if (IsWeaponSelection()) {
        const auto weapon = DataService ? DataService->GetWeapon(entryID) : nullptr;
        facts.Owned = !IsWeaponLocked(entryID);
        // A stock weapon is unlocked through its type, so the type's id, blueprints, bundle and
        // pack flag are used. Weapons of other rarities are looked up by their own id and have
        // neither blueprints nor a bundle here.
        if (weapon && weapon->RarityID == 0 && weapon->WeaponType) {
            itemType = data::StoreBundleItemType::WeaponType;
            sourceID = weapon->WeaponTypeID;
            const auto record = PlayerCache ? PlayerCache->GetWeaponType(weapon->WeaponTypeID) : nullptr;
            facts.Blueprints = record ? record->BlueprintsCollected : 0;
            bundle = DataService->GetStoreBundleData(weapon->WeaponType->BundleID);
            facts.InPacks = weapon->WeaponType->InPacks;
        } else if (weapon) {
            itemType = data::StoreBundleItemType::Weapon;
            sourceID = entryID;
            facts.InPacks = weapon->InPacks;
        }
    } else if (facts.PerkMode) {
        const auto record = PlayerCache ? PlayerCache->GetPlayerPerk(entryID) : nullptr;
        const auto perk = DataService ? DataService->GetPerk(entryID) : nullptr;
        facts.Owned = record && record->IsOwned;
        itemType = data::StoreBundleItemType::PerkBlueprint;
        sourceID = entryID;
        facts.Blueprints = record ? record->BlueprintsCollected : 0;
        if (perk) {
            bundle = DataService->GetStoreBundleData(perk->BundleID);
            facts.InPacks = perk->InPacks;
        }
    }
    // Comes before ClassifyUnlock because it works on the same facts, and runs even when bundle is
    // null, as it is for a weapon above rarity 0.
    OfferBundle(bundle, facts);
    if (Context && (IsWeaponSelection() || facts.PerkMode)) SetShown(_tryRoot, true);
    // The type stays Invalid when the weapon is not in the static data. There is then no id to
    // search for, and the three source lookups are skipped.
    if (itemType != data::StoreBundleItemType::Invalid) {
        facts.ValorRequired = IsFoundInValorRoad(itemType, sourceID);
        facts.InSeason = IsFoundInSeason(itemType, sourceID);
        facts.SurvivalStage = IsFoundInSurvival(itemType, sourceID);
    }
    // Kept in a member so that the choice outlives this call. An owned item gets the equip button,
    // any other the unlock hint.
    _hint = ClassifyUnlock(facts);
    SetShown(_equipButton, _hint.ShowEquip);
    ShowUnlockHint(_hint);
}

void ArmoryWeaponMenu::UpdateStats(std::int32_t weaponID) {
    if (_weaponStatsView == nullptr) return;
    const auto weapon = DataService ? DataService->GetWeapon(weaponID) : nullptr;
    if (!weapon) return;
    const auto record = PlayerCache ? PlayerCache->GetWeaponType(weapon->WeaponTypeID) : nullptr;
    // Level and upgrade level both start from 1 when the player has no record of the type.
    const std::int32_t level = record ? record->LevelID : 1;
    const std::int32_t upgradeLevel = record ? record->UpgradeLevelID : 1;
    const bool owned = record && record->IsOwned;
    // The upgrade level and the ownership come from the weapon type's record, so all weapons of
    // one type show the same progress.
    _weaponStatsView->SetWeapon(weapon, upgradeLevel, !_baseStatsShowing, owned);
    const bool primary = weapon->WeaponType && weapon->WeaponType->IsPrimary;
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    // The cost field is passed as a pointer to member, so one function can read either the primary
    // or the secondary price. A weapon without a type is priced as a secondary. The profile may be
    // null.
    ShowUpgradeBlock(owned, _baseStatsShowing,
                     primary ? &data::UpgradesConfig::PrimaryWeaponCostGoldLevel
                             : &data::UpgradesConfig::SecondaryWeaponCostGoldLevel,
                     upgradeLevel, level, user ? user->Profile.get() : nullptr);
    // Overrides the try button state that RefreshEquipButtonState has set for the same weapon.
    SetShown(_tryRoot, _baseStatsShowing);
}

void ArmoryWeaponMenu::OnUpgradePressed() {
    if (!IsWeaponSelection()) {
        // Context can be null on this path, since IsWeaponSelection is false without one.
        LogError("Can only upgrade a Primary or Secondary weapon. Selection type: {0}",
                 hud::ArmorySelectionName(Context ? Context->SelectionType : ArmorySelectionType::Pilot));
        return;
    }
    // One paid request at a time: a second tap before the answer sends nothing.
    if (_upgradeInFlight) return;
    const auto weapon = DataService ? DataService->GetWeapon(Context->ViewID) : nullptr;
    if (!weapon || weapon->WeaponTypeID == 0) {
        LogError("Invalid Weapon Type ID for Selected ID: {0}", Context->ViewID);
        return;
    }
    // Upgrades apply to the type, not the single weapon. The type is copied when the button is
    // pressed, so the confirmation upgrades what was on view then, even if the selection has moved
    // on.
    const std::int32_t type = weapon->WeaponTypeID;
    // The player may answer the question after the menu is gone; Get then returns null and nothing
    // is sent.
    engine::ObjectRef<ArmoryWeaponMenu> self(this);
    AskUpgrade(_upgrade, "armory.upgradeweaponlevelinsufficient", [self, type] {
        if (ArmoryWeaponMenu* menu = self.Get()) menu->OnUpgradeConfirmed(type);
    });
}

void ArmoryWeaponMenu::OnUpgradeConfirmed(std::int32_t weaponTypeID) {
    if (!ApiService) return;
    engine::ObjectRef<ArmoryWeaponMenu> self(this);
    // The request keeps its own copy of the service, so sending it does not depend on the menu.
    // The last argument runs later and looks the menu up again.
    SendUpgrade([api = ApiService,
                 weaponTypeID](auto handler) { api->UpgradeWeapon(weaponTypeID, std::move(handler)); },
                Spinner,
                [self] {
                    ArmoryWeaponMenu* menu = self.Get();
                    if (menu == nullptr) return;
                    // Refreshes whatever is on view by the time this runs, which need not be the
                    // weapon whose type was upgraded.
                    if (menu->Context) menu->UpdateStats(menu->Context->ViewID);
                    if (menu->_weaponStatsView != nullptr) menu->_weaponStatsView->PlayUpgradeAnimation();
                });
}

void ArmoryWeaponMenu::OnEquipPressed() {
    if (!Context) return;
    if (IsWeaponSelection())
        EquipWeapon();
    else if (Context->SelectionType == ArmorySelectionType::Perk)
        EquipPerk();
    else
        LogError("Unsupported type: {0}", hud::ArmorySelectionName(Context->SelectionType));
}

void ArmoryWeaponMenu::EquipWeapon() {
    if (!IsWeaponSelection()) {
        LogError("Cannot change a loadout for selection type: {0}",
                 hud::ArmorySelectionName(Context->SelectionType));
        return;
    }
    // The shared pointer is copied and later captured, so a refused equip can be undone even if
    // Context has moved to another loadout or the menu is gone.
    const std::shared_ptr<data::LoadoutData> loadout = Context->Loadout;
    if (!loadout) {
        LogError("There is no loadout to change");
        return;
    }
    if (!RequireService()) return;
    const bool primary = Context->SelectionType == ArmorySelectionType::PrimaryWeapon;
    std::int32_t& slot = primary ? loadout->PrimaryID : loadout->SecondaryID;
    // The old id has to be recorded before the slot is overwritten on the next line, or there
    // would be nothing to go back to.
    const SentEquip sent{.Slot = primary ? 0 : 1, .OldID = slot, .NewID = Context->ViewID};
    slot = Context->ViewID;
    Spin(true, _equipSpinner);
    if (ApiService) {
        engine::ObjectRef<ArmoryWeaponMenu> self(this);
        // Only the changed slot is sent and the other goes as 0: equipping secondary 22 sends 0
        // and 22.
        ApiService->EditLoadout(
            loadout->ID, primary ? sent.NewID : 0, primary ? 0 : sent.NewID,
            [self, loadout, sent, toast = BlockingMessage](const data::EditLoadoutResponse& response) {
                if (ArmoryWeaponMenu* menu = self.Get()) menu->Spin(false, menu->_equipSpinner);
                if (response.Success()) return;
                std::int32_t& held = sent.Slot == 0 ? loadout->PrimaryID : loadout->SecondaryID;
                // If the slot went from 10 to 12, a refusal finds 12 and puts 10 back. If another
                // equip has written 15 meanwhile, 15 stays.
                held = sent.Restored(held);
                if (toast)
                    toast->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response),
                                   ToastDuration);
            });
    }
    // Leaves the menu without waiting for the answer. That is why the handler holds the loadout
    // and the toast itself and uses the menu only for the spinner.
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::PopToRoot, ScreenId::Armory, nullptr);
    if (_equipAudioEvent) _equipAudioEvent();
}

// Reads Context without a null check; OnEquipPressed has made sure of it.
void ArmoryWeaponMenu::EquipPerk() {
    if (Context->SelectionType != ArmorySelectionType::Perk) {
        LogError("Cannot change a loadout for selection type: {0}",
                 hud::ArmorySelectionName(Context->SelectionType));
        return;
    }
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    const std::shared_ptr<data::ProfileData> profile = user ? user->Profile : nullptr;
    if (!profile || !RequireService()) return;
    // Copied because leaving the menu sets _perkTierSelected back to 0, while the answer still has
    // to find the slot it belongs to.
    const int tier = _perkTierSelected;
    std::int32_t* slot = tier == 1   ? &profile->Perk1ID
                         : tier == 2 ? &profile->Perk2ID
                         : tier == 3 ? &profile->Perk3ID
                                     : nullptr;
    const SentEquip sent{.Slot = tier, .OldID = GetTierEquippedPerk(tier), .NewID = Context->ViewID};
    // Has to happen before EditPerk, which sends all three perk ids straight from the profile.
    // With perks 5, 6, 7 and perk 9 chosen for tier 2, the request carries 5, 9, 7.
    if (slot != nullptr) *slot = Context->ViewID;
    Spin(true, _equipSpinner);
    if (ApiService) {
        engine::ObjectRef<ArmoryWeaponMenu> self(this);
        ApiService->EditPerk(
            profile->Perk1ID, profile->Perk2ID, profile->Perk3ID,
            [self, profile, sent, toast = BlockingMessage](const data::EditPerkResponse& response) {
                ArmoryWeaponMenu* menu = self.Get();
                if (menu != nullptr) menu->Spin(false, menu->_equipSpinner);
                if (response.Success()) return;
                std::int32_t* held = sent.Slot == 1   ? &profile->Perk1ID
                                     : sent.Slot == 2 ? &profile->Perk2ID
                                     : sent.Slot == 3 ? &profile->Perk3ID
                                                      : nullptr;
                if (held != nullptr) *held = sent.Restored(*held);
                if (toast)
                    toast->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response),
                                   ToastDuration);
                // The entries are touched only if the menu still shows the tier of this equip.
                // After a change of tier the list holds other perks, and after leaving the tier is
                // 0.
                if (menu != nullptr && menu->_perkTierSelected == sent.Slot) menu->RefreshEquippedPerk();
            });
    }
    // Runs right after the slot was written, so the list shows the new perk before the server has
    // answered.
    RefreshEquippedPerk();
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::PopToRoot, ScreenId::Armory, nullptr);
}

// Moves the equipped mark to the perk the profile now holds in the shown tier and plays the equip
// sound. It reads the profile, so the slot must be written or rolled back first.
void ArmoryWeaponMenu::RefreshEquippedPerk() {
    const std::int32_t equipped = GetTierEquippedPerk(_perkTierSelected);
    bool found = false;
    for (ModEntry* entry : Entries()) {
        entry->SetEquipped(entry->ID == equipped);
        found = found || entry->ID == equipped;
    }
    if (found && _equipButton != nullptr) _equipButton->SetEquipped(true);
    if (_equipAudioEvent) _equipAudioEvent();
}

void ArmoryWeaponMenu::OnTryPressed() {
    const bool perkMode = Context && Context->SelectionType == ArmorySelectionType::Perk;
    // Perks are not tied to a loadout, so perk mode may go on without one and looks for a
    // substitute below.
    if (!Context || (!Context->Loadout && !perkMode)) {
        LogError("No loadout to practice with.");
        return;
    }
    if (_equipAudioEvent) _equipAudioEvent();
    // A weapon is tried with the perk equipped in the first tier.
    std::int32_t perkOverride = GetTierEquippedPerk(1);
    std::shared_ptr<data::LoadoutData> loadout = Context->Loadout;
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    // Falls back to the loadout last used in the menu. The index is checked against the current
    // list before use: with 3 loadouts only 0 to 2 are accepted.
    if (!loadout && user && user->Loadouts && LastMenuLoadout && LastMenuLoadout->Index >= 0 &&
        LastMenuLoadout->Index < static_cast<int>(user->Loadouts->size()))
        loadout = (*user->Loadouts)[static_cast<std::size_t>(LastMenuLoadout->Index)];
    if (!loadout) {
        LogError("No loadout to practice with.");
        return;
    }
    // A weapon missing from the static data gives level 0.
    const auto levelOf = [this](std::int32_t weaponID) {
        const auto weapon = DataService ? DataService->GetWeapon(weaponID) : nullptr;
        return weapon ? weapon->UpgradeLevelID : 0;
    };
    // A separate copy, so trying a weapon the player does not own leaves the real loadout as it
    // is.
    data::UserLoadoutData practice{.ID = loadout->ID,
                                   .PrimaryID = loadout->PrimaryID,
                                   .SecondaryID = loadout->SecondaryID,
                                   .PrimaryUpgradeLevelID = levelOf(loadout->PrimaryID),
                                   .SecondaryUpgradeLevelID = levelOf(loadout->SecondaryID)};
    // Replaces just the item on view. With primary 10 and secondary 20 equipped, trying primary 12
    // practices with 12 at upgrade level 0 and with 20 at its own level.
    switch (Context->SelectionType) {
        case ArmorySelectionType::PrimaryWeapon:
            practice.PrimaryID = Context->ViewID;
            practice.PrimaryUpgradeLevelID = 0;
            break;
        case ArmorySelectionType::SecondaryWeapon:
            practice.SecondaryID = Context->ViewID;
            practice.SecondaryUpgradeLevelID = 0;
            break;
        case ArmorySelectionType::Perk:
            // Both weapons stay those of the loadout; only the first-tier perk chosen above gives
            // way to the one on view.
            perkOverride = Context->ViewID;
            break;
        default:
            LogError("Unsupported type: {0}", hud::ArmorySelectionName(Context->SelectionType));
            break;
    }
    if (VireoService) VireoService->ConnectToPractice(practice, perkOverride);
}

}  // namespace skyrend::ui
