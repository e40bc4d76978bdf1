/*
 * Switches the armory's equip buttons and price tags between states by showing, hiding,
 * relabelling and recolouring the objects they point to. Both equip buttons store the label's
 * starting font size in Awake and write it back in SetEquipped, so Awake has to run first; until
 * then the stored size is 0. The vector and bundle overloads of Populate pick one price and pass
 * it to the currency overload, which fills the tag.
 */
#include "ui/armory/ArmoryButtons.h"

#include <string>

#include "data/staticdata/CurrencyData.h"
#include "data/staticdata/StoreBundleData.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/Currencies.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::ui {

namespace {

// Takes null, so callers need no check for an unset reference, and skips SetActive when the object
// is already in the wanted state.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

void EquipButton::Awake() {
    LabeledButton::Awake();
    if (Label != nullptr) _originalFontSize = Label->settings.fontSize;
}

void EquipButton::SetEquipped(bool equipped) {
    if (Label != nullptr) {
        SetShown(&Label->GetGameObject(), true);
        const char* term = equipped ? EquippedTerm : EquipTerm;
        // Without a localization service the key itself becomes the label, for example
        // "armory.equip".
        Label->SetText(Localization ? Localization->Translate(term) : std::string(term));
        Label->settings.fontSize = _originalFontSize;
    }
    SetInteractable(!equipped);
    SetShown(_levelLayout, false);
}

void CraftingEquipButton::Awake() {
    LabeledButton::Awake();
    if (Label != nullptr) _originalFontSize = Label->settings.fontSize;
    if (_levelLockText == nullptr)
        engine::Console::LogError("_levelLockText not set! GameObject: " + GetGameObject().GetName());
}

void CraftingEquipButton::ShowLabel(bool shown, const char* text) {
    if (Label == nullptr) return;
    SetShown(&Label->GetGameObject(), shown);
    if (text != nullptr) Label->SetText(text);
}

void CraftingEquipButton::SetEquipped(bool equipped) {
    ShowLabel(true, equipped ? EquippedText : EquipText);
    if (Label != nullptr) Label->settings.fontSize = _originalFontSize;
    SetInteractable(!equipped);
    SetShown(_levelLayout, false);
}

void CraftingEquipButton::ToggleEquipButtonState(bool enabled) {
    // Acts on a lock that is already up: enabling takes it down, disabling leaves it. A hidden
    // lock is not raised here; SetLevelRequired does that.
    if (_levelLayout != nullptr && _levelLayout->ActiveSelf()) SetShown(_levelLayout, !enabled);
    // Enabling passes null and so keeps the label's last text; disabling hides the label and
    // resets it to "Equip".
    ShowLabel(enabled, enabled ? nullptr : EquipText);
    SetInteractable(enabled);
}

void CraftingEquipButton::SetEquipButtonText(EquipButtonTextState state) {
    // Passes the label's present visibility back in, so changing the text does not reveal a label
    // hidden by the level lock.
    ShowLabel(Label != nullptr && Label->GetGameObject().ActiveSelf(),
              state == EquipButtonTextState::Equipped ? EquippedText : EquipText);
}

void CraftingEquipButton::SetLevelRequired(std::int32_t level) {
    SetInteractable(false);
    ShowLabel(false, nullptr);
    SetShown(_levelLayout, true);
    if (_levelLockText != nullptr) _levelLockText->SetText("LEVEL " + std::to_string(level));
}

void CraftingEquipButton::SetCollectable() {
    SetInteractable(true);
    ShowLabel(true, CollectText);
    SetShown(_levelLayout, false);
}

void ButtonCost::Populate(const std::vector<data::CurrencyData>& costs, bool enabled) {
    // An empty list returns before anything is touched, so the tag keeps its earlier price and
    // visibility.
    if (costs.empty() || !Currencies) return;
    Populate(costs.front().Type, costs.front().Amount, enabled);
}

void ButtonCost::Populate(zarvo::CurrencyType type, std::int32_t amount, bool enabled) {
    // Also turns the tag back on after an earlier Invalid price hid it.
    SetShown(&GetGameObject(), type != zarvo::CurrencyType::Invalid);
    if (type == zarvo::CurrencyType::Invalid) return;
    if (Amount != nullptr) Amount->SetText(std::to_string(amount));
    engine::Color color = engine::Color::White();
    if (enabled && Currencies)
        color = Currencies->ToColor(type);
    else if (!enabled && CustomColors)
        color = CustomColors->RedModStat();
    // A currency other than these two clears the icon.
    if (Icon != nullptr)
        Icon->sprite = type == zarvo::CurrencyType::gold      ? GoldSprite
                       : type == zarvo::CurrencyType::paragon ? ParagonSprite
                                                              : nullptr;
    if (Backing != nullptr) Backing->color = color;
}

void ButtonCost::Populate(const data::StoreBundleData* bundle, bool canAfford, bool enabled) {
    if (bundle == nullptr) return;
    // Gold wins when both prices are set: 500 gold and 50 paragon shows 500 gold.
    if (bundle->PriceGold >= 1)
        Populate(zarvo::CurrencyType::gold, bundle->PriceGold, enabled);
    else if (bundle->PriceParagon >= 1)
        Populate(zarvo::CurrencyType::paragon, bundle->PriceParagon, enabled);
    else
        Populate(zarvo::CurrencyType::Invalid, 0, enabled);
    // Affordability colours the number, while enabled has already coloured the backing.
    if (Amount != nullptr)
        Amount->color = canAfford || !CustomColors ? engine::Color::White() : CustomColors->RedModStat();
}

bool ButtonCost::Shown() const {
    return GetGameObject().ActiveSelf();
}

}  // namespace skyrend::ui
