/*
 * Runs a list of selectable rows and the unlock and upgrade actions around the chosen item. A
 * derived screen fills the list through CreateModEntry; a row's press travels from its button
 * through EntrySelected to the virtual OnEntrySelected. ClearList returns the rows to a pool that
 * the next fill draws from before making new ones. For a locked item, OfferBundle and
 * ShowUnlockHint store the bundle and action that a later press of the unlock button acts on, so
 * they must run again when the item on view changes. ShowUpgradeBlock likewise computes the state
 * an upgrade press is judged by, and SendUpgrade carries the request out.
 */
#include "ui/armory/SelectionListView.h"

#include <string>

#include "app/boot/MessageBox.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Milestone.h"
#include "data/staticdata/Season.h"
#include "data/staticdata/Stage.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/StoreResponses.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/Spinner.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/store/StorePurchases.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// Accepts null because designer references may be missing, and skips SetActive when the object is
// already in the wanted state.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

// Removal is given a handler built anew by the caller, so it relies on two handlers with the same
// object and method comparing equal.
void SetAlertListening(data::AlertService& alerts, const data::AlertService::AlertHandler& handler,
                       bool listen) {
    if (listen) {
        alerts.AddAlertAdded(handler);
        alerts.AddAlertRemoved(handler);
    } else {
        alerts.RemoveAlertAdded(handler);
        alerts.RemoveAlertRemoved(handler);
    }
}

// Without a button the row still works as a display: it logs, subscribes to nothing and never
// raises EntrySelected from a press.
void ModEntry::Awake() {
    ZarvoBehaviour::Awake();
    if (_entryButton == nullptr) {
        LogError("_entryButton is null!");
        LogError("_slotButton not set! GameObject: {0}", GetGameObject().GetName());
        return;
    }
    _pressToken = _entryButton->ButtonPressed.Add([this](PressedButton&) { EntrySelected.Invoke(*this); });
}

// The button may be destroyed before the row, so it is checked for being alive before the press
// handler, which captures this row, is taken off.
void ModEntry::OnDestroy() {
    if (PressedButton* button = engine::AliveOrNull(_entryButton)) button->ButtonPressed.Remove(_pressToken);
    ZarvoBehaviour::OnDestroy();
}

// Fills a new or pooled row. A locked row gets no badge whatever hasAlert says, and an equipped
// one gets none either: hasAlert true with isEquipped true gives SetAlerted(false). The locked
// branch leaves badge and selection alone, relying on Release having cleared them on a pooled row.
void ModEntry::Populate(std::int32_t id, const std::string& name, bool isLocked, bool isEquipped,
                        const engine::Color& nameColor, bool hasAlert) {
    ID = id;
    _locked = isLocked;
    if (!isLocked) {
        SetAlerted(hasAlert && !isEquipped);
        SetSelected(false);
        if (_animator != nullptr) _animator->SetTrigger("Normal");
    } else if (_animator != nullptr) {
        _animator->SetTrigger("Disabled");
    }
    // Must come after SetSelected(false) above, since both write the same animator parameter and
    // the last write wins: an equipped row ends with "Selected" true while IsSelected() stays
    // false.
    SetEquipped(isEquipped);
    if (_name != nullptr) {
        _name->SetText(name);
        _name->color = nameColor;
    }
    SetShown(_lockedHeader, isLocked);
}

// Shares its animator parameter with SetEquipped, so SetSelected(false) on an equipped row drops
// the highlight but keeps the equipped icon and flag.
void ModEntry::SetSelected(bool selected) {
    _selected = selected;
    if (_animator != nullptr) _animator->SetBool(SelectedParam, selected);
}

void ModEntry::SetEquipped(bool equipped) {
    _equipped = equipped;
    if (_animator != nullptr) _animator->SetBool(SelectedParam, equipped);
    SetShown(_equippedIcon, equipped);
}

void ModEntry::SetAlerted(bool alerted) {
    SetShown(_badge, alerted);
}

// The badge object itself holds the state; there is no separate flag, so a row without a badge
// always reports false.
bool ModEntry::IsAlerted() const {
    return _badge != nullptr && _badge->ActiveSelf();
}

std::string ModEntry::Name() const {
    return _name != nullptr ? _name->GetText() : std::string();
}

// Leaves ID, the locked flag and the EntrySelected subscribers as they are: the first two are
// overwritten by the next Populate, and ClearList removes the list's subscription before calling
// this.
void ModEntry::Release() {
    SetAlerted(false);
    _selected = false;
    _equipped = false;
    GetGameObject().SetActive(false);
}

void SelectionListView::Awake() {
    if (_unlockButton != nullptr)
        _unlockToken = _unlockButton->ButtonPressed.Add([this](PressedButton&) { OnUnlockButtonPressed(); });
    MenuView::Awake();
}

// Also stops the alert listening, for a screen destroyed while still shown; after a normal
// transition out that call does nothing.
void SelectionListView::OnDestroy() {
    if (PressedButton* button = engine::AliveOrNull(_unlockButton))
        button->ButtonPressed.Remove(_unlockToken);
    ListenToAlerts(false);
    MenuView::OnDestroy();
}

// An override has to call this one, or the rows' badges stop following the alert service while the
// screen is open.
void SelectionListView::OnMenuTransitionIn(const void*) {
    _lastSelectedEntryID = 0;
    ListenToAlerts(true);
}

void SelectionListView::OnMenuTransitionOut() {
    ListenToAlerts(false);
    ClearList();
}

// Safe to call repeatedly: the flag makes a second call with the same value return early, so the
// handler is never added twice. Without an alert service the flag stays false.
void SelectionListView::ListenToAlerts(bool listen) {
    if (!AlertService || listen == _listeningToAlerts) return;
    _listeningToAlerts = listen;
    SetAlertListening(*AlertService,
                      data::AlertService::AlertHandler(this, &SelectionListView::OnAlertAddedOrRemoved),
                      listen);
}

void SelectionListView::OnAlertAddedOrRemoved(data::AlertType type, std::int32_t itemID) {
    UpdateEntryAlert(type, itemID);
}

// With no localization the term itself comes back and the parameters are dropped, so texts stay
// visible as keys.
std::string SelectionListView::Translate(const std::string& term,
                                         const std::vector<std::string>& parameters) const {
    return Localization ? Localization->Translate(term, parameters) : term;
}

// Takes a row from the pool, or makes one from the layout when the pool is empty; if neither gives
// a ModEntry, it logs and the list goes on without that item.
void SelectionListView::CreateModEntry(std::int32_t id, const std::string& name, bool isLocked,
                                       bool isEquipped, const engine::Color& color, bool hasAlert) {
    ModEntry* entry = nullptr;
    if (!_pool.empty()) {
        entry = _pool.back();
        _pool.pop_back();
        entry->GetGameObject().SetActive(true);
    } else if (Layouts && _listRoot != nullptr) {
        if (engine::GameObject* row = Layouts->Instantiate(_entryLayout, *_listRoot))
            entry = row->GetComponent<ModEntry>();
    }
    if (entry == nullptr) {
        LogError("Armory: the row {0} could not be made", _entryLayout);
        return;
    }
    // The pool is used from its back, so rows released as A, B, C come out as C, B, A. Moving the
    // row to the end keeps the display in the order of the calls.
    entry->GetTransform().SetAsLastSibling();
    // This token and the row below are pushed as a pair: ClearList matches them by index, so both
    // vectors must keep the same length and order.
    _entryTokens.push_back(entry->EntrySelected.Add([this](ModEntry& row) { OnEntrySelected(row); }));
    entry->Populate(id, name, isLocked, isEquipped, color, hasAlert);
    _usedModEntryList.push_back(entry);
    // Wearing an item counts as having seen it, so its alert is dropped as soon as its row is
    // listed.
    if (isEquipped && AlertService) AlertService->RemoveAlert(GetCurrentAlertType(), id);
}

// Unsubscribes before pooling, because CreateModEntry subscribes again on reuse; a handler left
// behind would make one press call OnEntrySelected twice. Rows already destroyed are skipped and
// not pooled.
void SelectionListView::ClearList() {
    for (std::size_t i = 0; i < _usedModEntryList.size(); ++i) {
        ModEntry* entry = _usedModEntryList[i];
        if (!engine::IsAlive(entry)) continue;
        entry->EntrySelected.Remove(_entryTokens[i]);
        entry->Release();
        _pool.push_back(entry);
    }
    _usedModEntryList.clear();
    _entryTokens.clear();
}

ModEntry* SelectionListView::EntryWithID(std::int32_t id) const {
    for (ModEntry* entry : _usedModEntryList)
        if (entry->ID == id) return entry;
    return nullptr;
}

// Asks the service for the current state instead of trusting which event arrived, so one path
// serves both added and removed alerts. An ID with no row in the list is ignored.
void SelectionListView::UpdateEntryAlert(data::AlertType alertType, std::int32_t alertID) {
    if (ModEntry* entry = EntryWithID(alertID); entry != nullptr && AlertService)
        entry->SetAlerted(AlertService->HasAlert(alertType, alertID));
}

// Both weapon slots share one alert type, and a missing Context is treated as the primary weapon,
// giving Weapon.
data::AlertType SelectionListView::GetCurrentAlertType() const {
    switch (Context ? Context->SelectionType : ArmorySelectionType::PrimaryWeapon) {
        case ArmorySelectionType::PrimaryWeapon:
        case ArmorySelectionType::SecondaryWeapon:
            return data::AlertType::Weapon;
        case ArmorySelectionType::Perk:
            return data::AlertType::Perk;
        case ArmorySelectionType::Pilot:
            return data::AlertType::Avatar;
        case ArmorySelectionType::Jettrails:
            return data::AlertType::JetTrail;
    }
    return data::AlertType::None;
}

// Opening an item marks it as seen. The badge is cleared directly as well, so it goes out even
// without an alert service.
void SelectionListView::OnEntrySelected(ModEntry& entry) {
    if (AlertService) AlertService->RemoveAlert(GetCurrentAlertType(), entry.ID);
    entry.SetAlerted(false);
}

// Gives the valor needed by the first milestone that grants the item. Type and ID must both match,
// as the ID alone doesn't identify an item across types; null rows are skipped.
std::optional<std::int32_t> SelectionListView::IsFoundInValorRoad(data::StoreBundleItemType itemType,
                                                                  std::int32_t itemID) const {
    if (!DataService) return std::nullopt;
    if (const auto milestones = DataService->Milestones())
        for (const auto& milestone : *milestones)
            if (milestone && milestone->ItemTypeID == static_cast<std::int32_t>(itemType) &&
                milestone->ItemID == itemID)
                return milestone->ValorRequired;
    return std::nullopt;
}

// A tier carries two rewards, the pass one and the other; a match on either is enough, but type
// and ID must come from the same one.
bool SelectionListView::IsFoundInSeason(data::StoreBundleItemType itemType, std::int32_t itemID) const {
    if (!DataService) return false;
    if (const auto tiers = DataService->SeasonTiers())
        for (const auto& tier : *tiers)
            if (tier && ((tier->PassItemType == itemType && tier->PassItemID == itemID) ||
                         (tier->ItemType == itemType && tier->ItemID == itemID)))
                return true;
    return false;
}

// The loop runs on after a match, so an item rewarded at stage 5 and then, in a later row, at
// stage 12 gives 12. Stage 0 stands for no match and becomes an empty result.
std::optional<std::int32_t> SelectionListView::IsFoundInSurvival(data::StoreBundleItemType itemType,
                                                                 std::int32_t itemID) const {
    std::int32_t stage = 0;
    if (DataService)
        if (const auto rewards = DataService->StageRewards())
            for (const auto& reward : *rewards)
                if (reward && reward->ItemType == itemType && reward->ItemID == itemID)
                    stage = reward->StageID;
    return stage != 0 ? std::optional<std::int32_t>(stage) : std::nullopt;
}

void SelectionListView::Toast(const std::string& text) const {
    if (BlockingMessage) BlockingMessage->Display(text, ToastDuration);
}

// With no ServiceAvailable callback set, the service counts as available.
bool SelectionListView::RequireService() const {
    if (!ServiceAvailable || ServiceAvailable()) return true;
    Toast(Translate(Spinner::ServiceNotAvailableTerm));
    return false;
}

void SelectionListView::OfferBundle(const std::shared_ptr<const data::StoreBundleData>& bundle,
                                    UnlockFacts& facts) {
    // Cleared first, so that an item without a bundle can't leave the previous item's offer behind
    // the unlock button.
    _purchasableBundle.reset();
    if (!bundle || !DataService) return;
    const auto config = DataService->GameConfig();
    facts.BlueprintCostParagon = config ? config->BlueprintCostParagon : 0;
    // The rule gets the full price here; the discount goes into the copy made below, computed from
    // the blueprints the caller has already put into facts. That field must be set before this
    // call.
    facts.BundleParagonPrice = bundle->PriceParagon;
    // The static row stays as it is: the purchase gets a copy carrying the discounted price.
    auto priced = std::make_shared<data::StoreBundleData>(*bundle);
    priced->PriceParagonWithBlueprintDiscount =
        BlueprintDiscountedPrice(bundle->PriceParagon, facts.Blueprints, facts.BlueprintCostParagon);
    _purchasableBundle = std::move(priced);
}

// Case 1 hides button and text and leaves the stored action untouched. In the other cases the text
// is shown, and a hint without an action keeps the earlier one. Case 2 sets whether the button can
// be pressed but doesn't change its visibility.
void SelectionListView::ShowUnlockHint(const UnlockHint& hint) {
    if (hint.Case == 1) {
        SetShown(_unlockButton != nullptr ? &_unlockButton->GetGameObject() : nullptr, false);
        SetShown(_unlockText != nullptr ? &_unlockText->GetGameObject() : nullptr, false);
        return;
    }
    if (hint.Action) _unlockAction = *hint.Action;
    if (_unlockButton != nullptr) {
        if (hint.Case != 2) SetShown(&_unlockButton->GetGameObject(), true);
        _unlockButton->SetInteractable(hint.UnlockInteractable);
    }
    if (_unlockText != nullptr) {
        SetShown(&_unlockText->GetGameObject(), true);
        std::string text = Translate(hint.TextTerm, hint.TextParameters);
        // The blueprint line goes above the hint: with 3 left, the text is the translated
        // "armory.blueprintsleft" for 3, a line break, then the hint's own text.
        if (hint.BlueprintsLeft)
            text = Translate("armory.blueprintsleft", {std::to_string(*hint.BlueprintsLeft)}) + "\n" + text;
        _unlockText->SetText(text);
    }
    // A price takes precedence over the label term: a price of 250 shows the paragon sprite
    // followed by 250, and LabelTerm is not used.
    if (_unlockButtonLabel != nullptr)
        _unlockButtonLabel->SetText(hint.Price
                                        ? "<sprite name=\"EmojiParagon\">" + std::to_string(*hint.Price)
                                        : Translate(hint.LabelTerm));
}

// Acts on what ShowUnlockHint and OfferBundle stored last. The road, survival and store actions
// pop to the root before opening their screen; the store gets a pointer to a member context, since
// a local one would be gone once this method returns.
void SelectionListView::OnUnlockButtonPressed() {
    const auto request = [this](ScreenId screen, const void* context) {
        if (RequestActiveMenuSignal)
            RequestActiveMenuSignal->Fire(ScreenTransitionType::PopToRoot, screen, context);
    };
    switch (_unlockAction) {
        case UnlockAction::Purchase:
            if (!_purchasableBundle) {
                LogError("The pack bundle could not be found, we can't purchase it");
                return;
            }
            if (Purchases) {
                // The answer may come after the screen is destroyed, so the callback holds a
                // checked reference instead of this.
                engine::ObjectRef<SelectionListView> self(this);
                Purchases->Purchase(_purchasableBundle, _spinnerTarget,
                                    [self](const data::PurchaseWithGameCurrencyResponse& response) {
                                        if (SelectionListView* view = self.Get())
                                            view->OnPurchaseCompleted(response);
                                    });
            }
            return;
        case UnlockAction::ValorRoad:
            return request(ScreenId::ValorRoad, nullptr);
        case UnlockAction::Season:
            return request(ScreenId::SeasonRoad, nullptr);
        case UnlockAction::Survival:
            return request(ScreenId::Survival, nullptr);
        case UnlockAction::StorePack:
            _storeContext.ScrollCategoryID = 4;
            return request(ScreenId::Store, &_storeContext);
        case UnlockAction::Unknown:
            return;
    }
}

// A failed purchase changes nothing here. On success the balance is refreshed and the rewards
// screen is pushed on top, so this screen stays below it on the stack.
void SelectionListView::OnPurchaseCompleted(const data::PurchaseWithGameCurrencyResponse& response) {
    if (!response.Success()) return;
    if (CurrencyView) CurrencyView->Refresh(true);
    // Reset first, so a response without pack items opens the rewards screen with a default
    // context instead of the previous purchase's rewards.
    _rewardsContext = RewardsMenuContext{};
    if (response.Data && response.Data->PackItems) _rewardsContext.Rewards = *response.Data->PackItems;
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::ItemRewards, &_rewardsContext);
}

// Checks in a fixed order: level, gold, then paragon, so a level too low is reported even when the
// player could pay. `confirm` either runs before this returns or is moved into the message box and
// runs later, so it must not capture the caller's locals by reference.
void SelectionListView::AskUpgrade(const UpgradeState& upgrade, const std::string& levelTerm,
                                   std::function<void()> confirm) {
    if (!upgrade.LevelEligible) {
        Toast(Translate(levelTerm));
        return;
    }
    if (upgrade.GoldEligible) {
        confirm();
        return;
    }
    if (!MessageBox) return;
    if (upgrade.ParagonEligible) {
        MessageBox->Show(Translate("armory.upgradegoldinsufficient"), Translate("general.buygoldwithparagon"),
                         app::MessageBoxType::ConfirmX,
                         "<sprite name=\"EmojiParagon\">" + std::to_string(upgrade.ParagonAmount),
                         std::nullopt, std::move(confirm), nullptr, false);
        return;
    }
    // Reached when paragon can't cover the gap either: confirming this box leads to the store and
    // never runs `confirm`. The reference is checked because the screen may be gone by the time
    // the box is answered.
    engine::ObjectRef<SelectionListView> self(this);
    MessageBox->Show(
        Translate("armory.upgradegoldinsufficient"),
        Translate("store.notenoughcurrency", {Translate("rewards.gold")}), app::MessageBoxType::ConfirmX,
        std::nullopt, std::nullopt,
        [self] {
            if (SelectionListView* screen = self.Get()) {
                screen->_storeContext.ScrollCategoryID = 1;
                if (screen->RequestActiveMenuSignal)
                    screen->RequestActiveMenuSignal->Fire(ScreenTransitionType::PopToRoot, ScreenId::Store,
                                                          &screen->_storeContext);
            }
        },
        nullptr, false);
}

// The member pointer lets each caller choose its own cost field of the same config. A missing
// config falls back to a default UpgradesConfig, and a missing profile counts as zero gold and
// paragon.
void SelectionListView::ShowUpgradeBlock(bool owned, bool baseStatsShowing,
                                         std::int32_t data::UpgradesConfig::*costPerLevel,
                                         std::int32_t upgradeLevel, std::int32_t level,
                                         const data::ProfileData* profile) {
    const auto config = owned && DataService ? DataService->GameConfig() : nullptr;
    const data::UpgradesConfig upgrades =
        config && config->Upgrades ? *config->Upgrades : data::UpgradesConfig{};
    // Computed even while base stats hide the block, so Upgrade() stays current for the item. An
    // item not owned resets it, which keeps the previous item's price and eligibility from
    // lingering.
    _upgrade = owned
                   ? ComputeUpgrade(upgrades.*costPerLevel, upgradeLevel, level, profile ? profile->Gold : 0,
                                    profile ? profile->Paragon : 0, upgrades.ParagonToGoldRatio)
                   : UpgradeState{};
    const bool shown = owned && !baseStatsShowing;
    SetShown(_upgradeBlock, shown);
    if (shown && _upgradeStatusText != nullptr)
        _upgradeStatusText->SetText(
            Translate("armory.upgradetolevel", {std::to_string(upgradeLevel), std::to_string(level)}));
    if (shown && _upgradeButtonLabel != nullptr)
        _upgradeButtonLabel->SetText("<sprite name=\"EmojiGold\"> " + std::to_string(_upgrade.Cost));
    const bool survivalOnly =
        BuildSettings && BuildSettings->FeatureSettings && BuildSettings->FeatureSettings->SurvivalOnly;
    // In survival-only builds the switcher's label is left as it is; missing build settings count
    // as a normal build.
    if (!survivalOnly && _statsSwitcherText != nullptr)
        _statsSwitcherText->SetText(
            Translate(baseStatsShowing ? "armory.basestats" : "armory.upgradedstats"));
}

void SelectionListView::SendUpgrade(
    const std::function<void(data::APIResponseHandler<data::UpgradeResponse>)>& send,
    std::function<void(bool, SpinnerTarget*)> spin, std::function<void()> answered) {
    // The in-flight check comes first, so a second press during a request is dropped silently,
    // without an offline toast.
    if (_upgradeInFlight || !RequireService()) return;
    // Set before sending, so that an answer arriving inside `send` finds the flag raised and its
    // reset is not overwritten afterwards.
    _upgradeInFlight = true;
    if (spin) spin(true, _upgradeSpinner);
    if (_upgradeAudioEvent) _upgradeAudioEvent();
    engine::ObjectRef<SelectionListView> self(this);
    send([self, spin = std::move(spin),
          answered = std::move(answered)](const data::APIResponse<data::UpgradeResponse>& response) {
        SelectionListView* screen = self.Get();
        // With the screen gone, `answered` doesn't run either, so it may use the screen that
        // passed it.
        if (screen == nullptr) return;
        // Lowered before `answered` runs, so a redraw there already sees UpgradeInFlight() as
        // false.
        screen->_upgradeInFlight = false;
        if (spin) spin(false, screen->_upgradeSpinner);
        if (!response.Success())
            screen->Toast(data::ErrorResponseExtensions::ToUserFacingErrorString(response));
        answered();
        if (screen->CurrencyView) screen->CurrencyView->Refresh(true);
    });
}

}  // namespace skyrend::ui
