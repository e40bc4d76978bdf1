#pragma once
// The side panels of one weapon mod and of one perk: a card, the texts and the equip (or collect) button.
// Made once by the screen that shows them and reused for every item it shows.

#include <memory>
#include <string>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/rewards/BlueprintSidebars.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace skyrend::ui {

class CardView;
class CraftingEquipButton;
class PressedButton;
class WeaponCard;
class WeaponStatsView;

class ModSidebarView final : public zarvo::ZarvoBehaviour, public IModSidebar {
public:
    static constexpr const char* LevelPrefix = "LVL ";

    // Designer references; any may be unset.
    WeaponCard* _card = nullptr;
    WeaponStatsView* _stats = nullptr;
    engine::ui::Text* _shortDescription = nullptr;
    engine::ui::Text* _longDescription = nullptr;
    engine::ui::Text* _notOwnedText = nullptr;
    engine::ui::Text* _notOwnedDescriptiveText = nullptr;
    engine::ui::Text* _craftText = nullptr;
    CraftingEquipButton* _equipButton = nullptr;
    engine::GameObject* _infoSection = nullptr;
    engine::GameObject* _background = nullptr;
    engine::GameObject* _modSelectionTray = nullptr;
    // Injected.
    std::shared_ptr<zarvo::CustomColors> CustomColors;
    std::shared_ptr<zarvo::ILocalization> Localization;

    engine::Event<> Equip;

    void SetWeapon(const std::shared_ptr<const data::Weapon>& weapon) override;
    void SetWeaponOwnedState(bool owned) override;
    void SetCollectable() override;
    // Shows the background and the mod tray (whatever the flag).
    void Display(bool shown) override;
    void SetEquipped(bool equipped);
    void ToggleEquipButtonState(bool enabled);
    void SetLevelRequired(std::int32_t level);
    void SetNotEquippable();

    engine::Event<>& EquipSelected() override { return Equip; }
    engine::GameObject& SidebarObject() override { return GetGameObject(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string Translate(const std::string& term) const;
    engine::EventToken _equipToken = 0;
};

class PerkSidebarView final : public zarvo::ZarvoBehaviour, public IPerkSidebar {
public:
    // Designer references; the card and the description are logged when missing.
    CardView* _cardView = nullptr;
    engine::ui::Text* _longDescriptionText = nullptr;
    PressedButton* _equipButton = nullptr;
    // Injected.
    std::shared_ptr<zarvo::ILocalization> Localization;

    engine::Event<> Equip;

    void SetPerk(const std::shared_ptr<const data::Perk>& perk) override;

    engine::Event<>& EquipSelected() override { return Equip; }
    engine::GameObject& SidebarObject() override { return GetGameObject(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _equipToken = 0;
};

}  // namespace skyrend::ui
