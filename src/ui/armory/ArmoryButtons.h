#pragma once
// The armory's small buttons: EquipButton (the weapon and pilot menus' equip, its label "general.equipped"
// or "armory.equip"), CraftingEquipButton (the mod panel's equip, collect and level lock, with its fixed
// texts) and ButtonCost (a price tag in a currency's colour and icon, red when it cannot be paid).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/GameEnums.h"
#include "ui/widgets/LabeledButtons.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::data {
struct CurrencyData;
struct StoreBundleData;
}  // namespace skyrend::data
namespace zarvo {
class Currencies;
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace skyrend::ui {

enum class EquipButtonTextState { Equip = 0, Equipped = 1 };

class EquipButton final : public LabeledButton {
public:
    static constexpr const char* EquippedTerm = "general.equipped";
    static constexpr const char* EquipTerm = "armory.equip";

    // Designer reference: shown while a level is required.
    engine::GameObject* _levelLayout = nullptr;
    std::shared_ptr<zarvo::ILocalization> Localization;  // injected

    // Pressable exactly when not equipped.
    void SetEquipped(bool equipped);

protected:
    void Awake() override;

private:
    int _originalFontSize = 0;
};

class CraftingEquipButton final : public LabeledButton {
public:
    static constexpr const char* EquipText = "Equip";
    static constexpr const char* EquippedText = "Equipped";
    static constexpr const char* CollectText = "Collect";

    // Designer references.
    engine::GameObject* _levelLayout = nullptr;
    engine::ui::Text* _levelLockText = nullptr;

    void SetEquipped(bool equipped);
    void ToggleEquipButtonState(bool enabled);
    void SetEquipButtonText(EquipButtonTextState state);
    // Not pressable, the label hidden, "LEVEL <level>" shown.
    void SetLevelRequired(std::int32_t level);
    void SetCollectable();

protected:
    void Awake() override;

private:
    void ShowLabel(bool shown, const char* text);
    int _originalFontSize = 0;
};

class ButtonCost final : public zarvo::ZarvoBehaviour {
public:
    // Designer references and the currencies' sprites (read from the currency asset by the layout build).
    engine::ui::Image* Backing = nullptr;
    engine::ui::Image* Icon = nullptr;
    engine::ui::Text* Amount = nullptr;
    std::shared_ptr<engine::Sprite> GoldSprite;
    std::shared_ptr<engine::Sprite> ParagonSprite;
    // Injected.
    std::shared_ptr<zarvo::Currencies> Currencies;
    std::shared_ptr<zarvo::CustomColors> CustomColors;

    // The first entry's price; nothing for none or without the currency asset.
    void Populate(const std::vector<data::CurrencyData>& costs, bool enabled);
    // Invalid hides the tag; the currency's colour when enabled, else the worse-stat red.
    void Populate(zarvo::CurrencyType type, std::int32_t amount, bool enabled);
    // Gold when priced in gold, else paragon, else hidden; the amount white when affordable, else red.
    void Populate(const data::StoreBundleData* bundle, bool canAfford, bool enabled);

    bool Shown() const;
};

}  // namespace skyrend::ui
