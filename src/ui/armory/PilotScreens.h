#pragma once
// The armory's pilot screens. ArmoryPilotSelection (screen ArmoryPilotList): a tile per visible pilot type
// with a base look, in type id order whatever order their icons arrive in, with the owned type's upgrade
// level, the type worn marked, the locked ones dimmed; a tile opens the pilot menu on the type's base look.
// ArmoryPilotMenu (screen ArmoryPilot): the looks of one pilot type (base look first, then its skins by
// rarity) or the jet trails (the rarity-0 trail first, then by rarity), the look on view on the menus'
// pilot over a pedestal in its rarity's colour, the owned/all tally, and the equip button or the unlock
// hint. For a pilot type it shows the type's description and stats, upgraded (with the next level's gain
// and the upgrade block) or base as the switcher chooses; the upgrade buys the next level with gold, paragon
// topping a short balance up, one request at a time. The expand and item buttons toggle the expanded view,
// which hides the panels around the pilot. Equips are optimistic: the profile changes at once
// (AvatarChangeConfirmedSignal announces a new look), and a refusal or a lost answer restores the old id
// while the profile still wears the new one, announcing the restored look again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/armory/SelectionListView.h"

namespace skyrend::app {
class EnhancedViewToggledSignal;
}
namespace skyrend::data {
class ClientAPIService;
class PlayerCache;
struct Avatar;
struct JetTrailData;
}  // namespace skyrend::data
namespace skyrend::online {
class AvatarChangeConfirmedSignal;
}
namespace vireo {
class IBlockingMessage;
}

namespace skyrend::ui {

class ArmoryWeaponEntry;
class AvatarStatsView;
class EquipButton;
class MenuAvatarShowcase;
class MenuSelectionGrid;
class PartyPedestal;
class UIRootController;

class ArmoryPilotSelection final : public MenuView {
public:
    // Designer references and data.
    MenuSelectionGrid* _itemGrid = nullptr;
    engine::Transform* _root = nullptr;
    std::string _tileLayout = "ArmoryWeaponEntry";
    // Injected.
    std::shared_ptr<app::IVisualDataService> VisualDataService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<ArmoryContext> Context;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<UiLayouts> Layouts;

    void OnPilotEntrySelected(ArmoryWeaponEntry& entry);
    const std::vector<ArmoryWeaponEntry*>& Entries() const { return _usedEntries; }

protected:
    using MenuView::OnMenuTransitionIn;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;

private:
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    std::vector<ArmoryWeaponEntry*> _usedEntries;
    std::vector<ArmoryWeaponEntry*> _pool;
    std::vector<engine::EventToken> _tokens;
    std::vector<std::int32_t> _iconsHeld;  // base looks whose icon arrived
    std::int32_t _fillRequest = 0;
};

class ArmoryPilotMenu final : public SelectionListView {
public:
    // Designer references; any may be missing.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _subtitleText = nullptr;
    engine::ui::Text* _listHeaderText = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    engine::ui::Text* _contentTallyText = nullptr;
    EquipButton* _equipButton = nullptr;
    SpinnerTarget* _equipSpinner = nullptr;
    AvatarStatsView* _statsView = nullptr;
    PartyPedestal* _pedestal = nullptr;
    PressedButton* _statsSwitcherButton = nullptr;
    PressedButton* _expandButton = nullptr;
    PressedButton* _itemButton = nullptr;
    // The panels the expanded view hides; the stats and description show for a pilot type only.
    std::vector<engine::GameObject*> _expandHiddenAreas;
    engine::GameObject* _statsArea = nullptr;
    engine::GameObject* _descriptionArea = nullptr;
    std::function<void()> _pilotEquipAudioEvent;
    std::function<void()> _jetTrailEquipAudioEvent;
    std::function<void()> _switcherAudioEvent;
    std::function<void()> _listButtonsAudioEvent;
    MenuAvatarShowcase* _showcase = nullptr;
    // Injected.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ApiService;
    std::shared_ptr<online::AvatarChangeConfirmedSignal> AvatarChangeConfirmedSignal;
    std::shared_ptr<app::EnhancedViewToggledSignal> EnhancedViewToggled;
    std::shared_ptr<UIRootController> UIRoot;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;

    void OnEquipButtonPressed();
    void OnUpgradePressed();
    void OnSwitcherPressed();
    void OnExpandPressed();
    const UnlockHint& LastHint() const { return _hint; }
    bool BaseStatsShowing() const { return _baseStatsShowing; }
    bool IsExpandedView() const { return _isExpandedView; }

protected:
    void Awake() override;
    void OnDestroy() override;
    using SelectionListView::OnMenuTransitionIn;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;
    void OnEntrySelected(ModEntry& entry) override;

private:
    bool PilotMode() const;
    std::int32_t EquippedID() const;
    void RefreshEquipButtonState(std::int32_t entryID);
    void ShowLook(std::int32_t avatarID);
    void Equip();
    void GatherContentTotals(std::int32_t avatarTypeID);
    void UpdateStats(std::int32_t avatarTypeID);
    void OnUpgradeConfirmed(std::int32_t avatarTypeID);
    void SetExpandedView(bool expanded);
    void SetPilotPanelsShown(bool shown);

    UnlockHint _hint;
    bool _baseStatsShowing = false;
    bool _isExpandedView = false;
    std::int32_t _selectedAvatarType = 0;
    engine::EventToken _equipToken = 0, _upgradeToken = 0, _switcherToken = 0, _expandToken = 0,
                       _itemToken = 0;
};

}  // namespace skyrend::ui
