/*
 * Fills the reusable side panels of a weapon mod and of a perk, and turns a press of either
 * panel's button into its Equip event. Each Awake subscribes to the button and the matching
 * OnDestroy takes the subscription back. Filling in an item leaves the button alone; its state is
 * set through separate calls. Unset references are skipped, so a panel may lack some parts.
 */
#include "ui/armory/ArmorySidebars.h"

#include <string>

#include "data/staticdata/Perk.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "ui/armory/ArmoryButtons.h"
#include "ui/armory/WeaponStatsView.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/WeaponCard.h"

namespace skyrend::ui {

namespace {

// Switches the text component itself, while Show works on the whole object.
void Enable(engine::ui::Text* label, bool enabled) {
    if (label != nullptr) label->SetEnabled(enabled);
}

void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

}  // namespace

// ---- the mod's panel ----

void ModSidebarView::Awake() {
    ZarvoBehaviour::Awake();
    if (_equipButton != nullptr)
        _equipToken = _equipButton->ButtonPressed.Add([this](PressedButton&) { Equip.Invoke(); });
}

void ModSidebarView::OnDestroy() {
    // The button may be destroyed before this panel, so its event is touched only if it is still
    // alive.
    if (CraftingEquipButton* button = engine::AliveOrNull(_equipButton))
        button->ButtonPressed.Remove(_equipToken);
    ZarvoBehaviour::OnDestroy();
}

std::string ModSidebarView::Translate(const std::string& term) const {
    // Without a localization service the raw term is shown, so the label is not left empty.
    return Localization ? Localization->Translate(term) : term;
}

void ModSidebarView::SetWeapon(const std::shared_ptr<const data::Weapon>& weapon) {
    if (!weapon) return;
    if (_card != nullptr) _card->SetWeapon(weapon->ID, 0);
    if (_stats != nullptr) _stats->SetWeapon(weapon, 0, false, false);
    if (_shortDescription != nullptr && weapon->WeaponType) {
        _shortDescription->SetText(Translate(weapon->Description));
        // Without a palette for the rarity the text keeps the colour it had for the previous item.
        if (const zarvo::WeaponCardPalette* palette =
                CustomColors ? CustomColors->RarityToColorPalette(weapon->RarityID) : nullptr)
            _shortDescription->color = palette->ModName;
    }
    if (_longDescription != nullptr && weapon->WeaponType)
        _longDescription->SetText(Translate(weapon->WeaponType->Description));
    // A weapon of level 7 reads "LVL 7". The text is filled for owned weapons too;
    // SetWeaponOwnedState decides whether it shows.
    if (_notOwnedDescriptiveText != nullptr)
        _notOwnedDescriptiveText->SetText(LevelPrefix + std::to_string(weapon->Level));
}

// One flag drives two opposite groups: the info, stats and descriptions for an owned weapon, the
// not-owned and craft texts otherwise. SetWeapon does not call it, so a change of item needs its
// own call here.
void ModSidebarView::SetWeaponOwnedState(bool owned) {
    if (_card != nullptr) _card->SetCardTint(owned);
    Show(_infoSection, owned);
    Enable(_longDescription, owned);
    Enable(_shortDescription, owned);
    Show(_stats != nullptr ? &_stats->GetGameObject() : nullptr, owned);
    Enable(_notOwnedText, !owned);
    Show(_notOwnedDescriptiveText != nullptr ? &_notOwnedDescriptiveText->GetGameObject() : nullptr, !owned);
    Enable(_craftText, !owned);
}

void ModSidebarView::SetCollectable() {
    if (_equipButton != nullptr) _equipButton->SetCollectable();
}

void ModSidebarView::SetEquipped(bool equipped) {
    if (_equipButton != nullptr) _equipButton->SetEquipped(equipped);
}

void ModSidebarView::ToggleEquipButtonState(bool enabled) {
    if (_equipButton != nullptr) _equipButton->ToggleEquipButtonState(enabled);
}

void ModSidebarView::SetLevelRequired(std::int32_t level) {
    if (_equipButton != nullptr) _equipButton->SetLevelRequired(level);
}

void ModSidebarView::SetNotEquippable() {
    if (_equipButton != nullptr) _equipButton->SetDisabledState();
}

void ModSidebarView::Display(bool) {
    Show(_background, true);
    Show(_modSelectionTray, true);
}

// ---- the perk's panel ----

void PerkSidebarView::Awake() {
    ZarvoBehaviour::Awake();
    if (_cardView == nullptr) LogError("_cardView is null");
    if (_longDescriptionText == nullptr) LogError("_longDescriptionText is null");
    if (_equipButton == nullptr) {
        LogError("_equipButton not set! GameObject: {0}", GetGameObject().GetName());
        // There is nothing to subscribe to without the button. A missing card or text only costs
        // that part, as SetPerk checks both again.
        return;
    }
    _equipToken = _equipButton->ButtonPressed.Add([this](PressedButton&) { Equip.Invoke(); });
}

void PerkSidebarView::OnDestroy() {
    if (PressedButton* button = engine::AliveOrNull(_equipButton)) button->ButtonPressed.Remove(_equipToken);
    ZarvoBehaviour::OnDestroy();
}

void PerkSidebarView::SetPerk(const std::shared_ptr<const data::Perk>& perk) {
    // Null leaves the previous perk on show.
    if (!perk) return;
    if (_cardView != nullptr) _cardView->SetPerk(perk->ID);
    if (_longDescriptionText != nullptr)
        _longDescriptionText->SetText(Localization ? Localization->Translate(perk->Description)
                                                   : perk->Description);
}

}  // namespace skyrend::ui
