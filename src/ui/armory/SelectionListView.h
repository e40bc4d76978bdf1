#pragma once
// The armory's list screens: ModEntry is one row (an item with its name in its rarity colour, the locked
// header, the equipped icon and the new-item badge; its press raises EntrySelected with the row), and
// SelectionListView the base of the screens that pick one item from such a list: the rows (made from the
// row layout and kept for reuse), their alert marks, the unlock sources of a locked item (valor road, season
// road, survival stage) and the unlock button's action.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/caches/AlertService.h"
#include "data/staticdata/StoreBundleItemType.h"
#include "data/webservices/APIResponse.h"
#include "data/webservices/UserResponses.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "ui/armory/ArmoryContext.h"
#include "ui/armory/ArmoryRules.h"
#include "ui/menus/MenuView.h"
#include "ui/rewards/ItemRewards.h"
#include "ui/store/StoreContext.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}
namespace skyrend::app {
class IMessageBox;
}
namespace skyrend::data {
class BuildSettings;
class IDataService;
struct ProfileData;
struct UpgradesConfig;
class PurchaseWithGameCurrencyResponse;
struct StoreBundleData;
}  // namespace skyrend::data
namespace vireo {
class IBlockingMessage;
}
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace skyrend::ui {

class IStoreCurrencyView;
class PressedButton;
class PurchaseHelper;
class SpinnerTarget;
class UiAnimator;
class UiLayouts;

// Adds or removes `handler` on the alert service's added and removed events.
void SetAlertListening(data::AlertService& alerts, const data::AlertService::AlertHandler& handler,
                       bool listen);

class ModEntry final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* SelectedParam = "Selected";

    // Designer references; any may be missing (the button is logged).
    PressedButton* _entryButton = nullptr;
    UiAnimator* _animator = nullptr;
    engine::ui::Text* _name = nullptr;
    engine::GameObject* _lockedHeader = nullptr;
    engine::GameObject* _equippedIcon = nullptr;
    engine::GameObject* _badge = nullptr;

    std::int32_t ID = 0;
    engine::Event<ModEntry&> EntrySelected;

    void Populate(std::int32_t id, const std::string& name, bool isLocked, bool isEquipped,
                  const engine::Color& nameColor, bool hasAlert);
    void SetSelected(bool selected);
    // The "Selected" look and the equipped icon.
    void SetEquipped(bool equipped);
    void SetAlerted(bool alerted);
    // Back to the pool: hidden, the badge off.
    void Release();

    bool IsSelected() const { return _selected; }
    bool IsEquipped() const { return _equipped; }
    bool IsLocked() const { return _locked; }
    bool IsAlerted() const;
    std::string Name() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _selected = false;
    bool _equipped = false;
    bool _locked = false;
    engine::EventToken _pressToken = 0;
};

class SelectionListView : public MenuView {
public:
    // Designer references and data.
    engine::Transform* _listRoot = nullptr;
    std::string _entryLayout = "ArmoryModEntry";
    engine::ui::Text* _unlockText = nullptr;
    PressedButton* _unlockButton = nullptr;
    engine::ui::Text* _unlockButtonLabel = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    // The upgrade block and the stats switcher's label of the screens that upgrade; any may be missing.
    engine::GameObject* _upgradeBlock = nullptr;
    engine::ui::Text* _upgradeStatusText = nullptr;
    PressedButton* _upgradeButton = nullptr;
    engine::ui::Text* _upgradeButtonLabel = nullptr;
    SpinnerTarget* _upgradeSpinner = nullptr;
    engine::ui::Text* _statsSwitcherText = nullptr;
    std::function<void()> _upgradeAudioEvent;
    // Injected.
    std::shared_ptr<ArmoryContext> Context;
    std::shared_ptr<zarvo::CustomColors> CustomColors;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<IStoreCurrencyView> CurrencyView;
    std::shared_ptr<ui::PurchaseHelper> Purchases;
    std::shared_ptr<UiLayouts> Layouts;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<data::BuildSettings> BuildSettings;
    // Whether backend requests can be answered (not offline); unset: they can.
    std::function<bool()> ServiceAvailable;

    // The rows of the list, in list order.
    const std::vector<ModEntry*>& Entries() const { return _usedModEntryList; }
    ModEntry* EntryWithID(std::int32_t id) const;
    UnlockAction CurrentUnlockAction() const { return _unlockAction; }
    const UpgradeState& Upgrade() const { return _upgrade; }
    bool UpgradeInFlight() const { return _upgradeInFlight; }

    // The unlock sources of an item (first matches as the rules name them).
    std::optional<std::int32_t> IsFoundInValorRoad(data::StoreBundleItemType itemType,
                                                   std::int32_t itemID) const;
    bool IsFoundInSeason(data::StoreBundleItemType itemType, std::int32_t itemID) const;
    std::optional<std::int32_t> IsFoundInSurvival(data::StoreBundleItemType itemType,
                                                  std::int32_t itemID) const;

    void OnUnlockButtonPressed();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;

    virtual void OnEntrySelected(ModEntry& entry);

    void CreateModEntry(std::int32_t id, const std::string& name, bool isLocked, bool isEquipped,
                        const engine::Color& color, bool hasAlert);
    void ClearList();
    void UpdateEntryAlert(data::AlertType alertType, std::int32_t alertID);
    data::AlertType GetCurrentAlertType() const;
    std::string Translate(const std::string& term, const std::vector<std::string>& parameters = {}) const;
    // The bundle that unlocks the item on view, priced with its blueprint discount, as the purchase offer
    // and into the rule's facts (none: no offer).
    void OfferBundle(const std::shared_ptr<const data::StoreBundleData>& bundle, UnlockFacts& facts);
    // Applies the unlock rule's hint to the unlock button and text.
    void ShowUnlockHint(const UnlockHint& hint);
    void OnPurchaseCompleted(const data::PurchaseWithGameCurrencyResponse& response);
    // An upgrade press: a level too low toasts `levelTerm`; enough gold runs `confirm` at once; else a box
    // asks for the paragon that tops the gold up, or offers the store's paragon when even that is short.
    void AskUpgrade(const UpgradeState& upgrade, const std::string& levelTerm, std::function<void()> confirm);
    // `_upgrade` of an owned item at `upgradeLevel` whose cap is `level`, priced by the game config's
    // `costPerLevel` and paid from the profile, and its block: shown with the upgraded stats, with the level
    // and the gold price; hidden with the base stats or for an item not owned. The switcher's label names
    // the stats shown.
    void ShowUpgradeBlock(bool owned, bool baseStatsShowing, std::int32_t data::UpgradesConfig::*costPerLevel,
                          std::int32_t upgradeLevel, std::int32_t level, const data::ProfileData* profile);
    // Sends an upgrade through `send`, one at a time and nothing offline: `spin` turns the busy spinner over
    // the upgrade button until the answer; a failure is toasted; then `answered` runs (also after a failure:
    // it redraws from the cache, which a failure left as it was) and the currency view refreshes.
    void SendUpgrade(const std::function<void(data::APIResponseHandler<data::UpgradeResponse>)>& send,
                     std::function<void(bool, SpinnerTarget*)> spin, std::function<void()> answered);
    // Offline, toasts that the service is not available and gives false: nothing is changed or sent.
    bool RequireService() const;
    void Toast(const std::string& text) const;

    std::int32_t _lastSelectedEntryID = 0;
    UpgradeState _upgrade;
    bool _upgradeInFlight = false;
    UnlockAction _unlockAction = UnlockAction::Unknown;
    std::shared_ptr<const data::StoreBundleData> _purchasableBundle;
    // The contexts of the screens the unlock button opens, alive while they are on the stack.
    StoreViewTransitionContext _storeContext;
    RewardsMenuContext _rewardsContext;

private:
    void OnAlertAddedOrRemoved(data::AlertType type, std::int32_t itemID);
    void ListenToAlerts(bool listen);

    std::vector<ModEntry*> _usedModEntryList;
    std::vector<ModEntry*> _pool;
    std::vector<engine::EventToken> _entryTokens;
    bool _listeningToAlerts = false;
    engine::EventToken _unlockToken = 0;
};

}  // namespace skyrend::ui
