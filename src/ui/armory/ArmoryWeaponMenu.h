#pragma once
// The weapon and perk menu (screen ArmoryWeaponList). In weapon mode it lists a weapon type's stock weapon,
// the mods the player owns and the visible locked mods (highest rarity first, ties in static-data order);
// in perk mode the visible perks of the tier, owned first. The item on view shows its card, description,
// stats (upgraded while the survival loadout is edited), the type's XP, and either the equip button or the
// unlock hint with its action. Equips are optimistic: the cache changes at once, the backend follows, and
// a refusal restores the old id while the slot still holds the new one. The upgrade block buys the type's
// next upgrade level with gold (paragon tops up a short balance), one request at a time. Try plays the item
// on view in a practice match on the in-process server.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/armory/ArmoryRules.h"
#include "ui/armory/SelectionListView.h"

namespace skyrend::app {
struct LastMenuLoadout;
}  // namespace skyrend::app
namespace skyrend::data {
class BuildSettings;
class ClientAPIService;
class PlayerCache;
struct Perk;
class Weapon;
class Response;
}  // namespace skyrend::data
namespace vireo {
class IBlockingMessage;
class IVireoService;
}  // namespace vireo

namespace skyrend::ui {

class EquipButton;
class PerkCardGroupView;
class WeaponCard;
class PerkStatsView;
class WeaponStatsView;
class WeaponXPView;

class ArmoryWeaponMenu final : public SelectionListView {
public:
    // Designer references; any may be missing.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _familyNameText = nullptr;
    engine::ui::Text* _skinNameText = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    engine::ui::Text* _contentTallyText = nullptr;
    WeaponStatsView* _weaponStatsView = nullptr;
    PerkStatsView* _perkStatsView = nullptr;
    WeaponXPView* _xpView = nullptr;
    EquipButton* _equipButton = nullptr;
    SpinnerTarget* _equipSpinner = nullptr;
    PressedButton* _tryButton = nullptr;
    engine::GameObject* _tryRoot = nullptr;
    WeaponCard* _weaponCard = nullptr;
    PerkCardGroupView* _perkCardGroupView = nullptr;
    engine::GameObject* _weaponStatsLayout = nullptr;
    engine::GameObject* _perkStatsLayout = nullptr;
    std::function<void()> _equipAudioEvent;
    // Injected.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ApiService;
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<app::LastMenuLoadout> LastMenuLoadout;
    // The busy spinner over a target (off: hidden); none without the overlay layer.
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;

    void OnEquipPressed();
    void OnUpgradePressed();
    void OnTryPressed();
    void OnPerkSelected(int tier);

    bool BaseStatsShowing() const { return _baseStatsShowing; }
    const UnlockHint& LastHint() const { return _hint; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Initialize() override;
    using SelectionListView::OnMenuTransitionIn;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;
    void OnMenuActive() override;
    void OnEntrySelected(ModEntry& entry) override;

private:
    bool IsWeaponSelection() const;
    bool IsWeaponLocked(std::int32_t weaponID) const;
    bool IsEntryCurrentlyEquipped(std::int32_t id) const;
    std::int32_t GetTierEquippedPerk(int tier) const;
    void SetHeaderText(ArmorySelectionType type, int tier);
    void PopulateWeaponLayout(std::int32_t weaponID);
    void PopulatePerkLayout(std::int32_t currentEquippedPerk, int tier);
    void SetDefaultEntry();
    void PopulateSelectedWeapon(std::int32_t weaponID);
    void PopulateSelectedPerk(std::int32_t perkID);
    void MarkSelected(std::int32_t id);
    void GatherContentTotals(std::int32_t id);
    void RefreshEquipButtonState(std::int32_t entryID, std::int32_t rarityID);
    void UpdateStats(std::int32_t weaponID);
    void OnUpgradeConfirmed(std::int32_t weaponTypeID);
    void EquipWeapon();
    void EquipPerk();
    void RefreshEquippedPerk();
    void Spin(bool spinning, SpinnerTarget* target) const;

    std::vector<std::shared_ptr<const data::Perk>> _sortedPerkTypes;
    std::shared_ptr<const data::Weapon> _contextWeapon;
    std::shared_ptr<const data::Perk> _contextPerk;
    bool _isMenuActive = false;
    bool _isStockWeaponLocked = false;
    bool _baseStatsShowing = true;
    int _perkTierSelected = 0;
    UnlockHint _hint;
    engine::EventToken _equipToken = 0, _tryToken = 0, _upgradeToken = 0, _perkToken = 0;
};

}  // namespace skyrend::ui
