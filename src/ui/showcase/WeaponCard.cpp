/*
 * Fills a weapon or perk card in two stages and runs the three-button perk tier picker. SetWeapon
 * writes the texts and works out the rarity at once, then asks the CardView for the picture; the
 * view's Loaded event later brings the rarity colours and the mod name. The weapon id, perk id and
 * rarity kept between the two stages tell the second what to show. Both classes subscribe in Awake
 * and use the kept tokens to unsubscribe in OnDestroy.
 */
#include "ui/showcase/WeaponCard.h"

#include <string>

#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "localization/catalogue/Loc.h"
#include "ui/showcase/CardView.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

void SetAlpha(engine::ui::Graphic* graphic, float alpha) {
    if (graphic != nullptr) graphic->color.a = alpha;
}

}  // namespace

void WeaponCard::Awake() {
    ZarvoBehaviour::Awake();
    if (CardViewRef == nullptr) {
        LogError("_cardView has not been hooked up in the inspector!");
        return;
    }
    // The callback captures this, so the token is kept for OnDestroy to remove it before the card
    // goes.
    _loaded = CardViewRef->Loaded.Add([this] { OnPictureLoaded(); });
}

void WeaponCard::OnDestroy() {
    // The picture view may be destroyed before this card, so it is touched only while it is alive.
    if (CardViewRef != nullptr && engine::IsAlive(CardViewRef)) {
        CardViewRef->Loaded.Remove(_loaded);
        CardViewRef->ClearSprite();
    }
    ZarvoBehaviour::OnDestroy();
}

// An unknown id, or a missing item service, is logged and leaves the card showing what it did
// before, since nothing is changed until the lookup has succeeded.
void WeaponCard::SetWeapon(std::int32_t weaponID, std::int32_t level) {
    const std::optional<IMenuItems::CardItem> weapon = Items ? Items->Weapon(weaponID) : std::nullopt;
    if (!weapon) {
        LogError("Unable to find Weapon with ID: {0}", weaponID);
        return;
    }
    Clear();
    _weaponID = weaponID;
    // Dropped so that a reused card does not take its rarity from the previous weapon's perk.
    _perkID.reset();
    std::string family;
    bool stroke = true;
    if (weapon->HasWeaponType) {
        family = Loc::TranslateOrKey(weapon->TypeNameKey);
        // At level 3 the translated term, given "3", follows the type name after a space; at level
        // 0 the type name stands alone. If the term has no translation, its key is shown.
        if (level > 0) {
            const std::string number = std::to_string(level);
            family += " " + Loc::Translate(WeaponLevelTerm, {number}).value_or(WeaponLevelTerm);
        }
    } else if (const std::optional<std::int32_t> perk =
                   Visuals ? CardPerkOf(*Visuals, weaponID) : std::nullopt) {
        _perkID = perk;
        // Items is known to be set here, because the weapon lookup above succeeded through it.
        const std::optional<IMenuItems::CardItem> record = Items->Perk(*perk);
        family = record ? Loc::TranslateOrKey(record->NameKey) : std::string();
        stroke = false;
    }
    if (CardStroke != nullptr) CardStroke->SetEnabled(stroke);
    // The weapon's own rarity comes first, then its perk's when that is 0, then 1. A weapon with 0
    // whose perk has 3 gives 3; with no perk it gives 1.
    _rarityID = weapon->RarityID;
    if (_perkID && weapon->RarityID == 0)
        if (const auto record = Items->Perk(*_perkID)) _rarityID = record->RarityID;
    if (_rarityID == 0) _rarityID = 1;
    if (WeaponFamilyName != nullptr) WeaponFamilyName->SetText(family);
    if (WeaponModName != nullptr) {
        WeaponModName->SetText(Loc::TranslateOrKey(weapon->NameKey));
        WeaponModName->SetEnabled(false);  // until the picture has loaded
    }
    // Asked for last, so the id and rarity that OnPictureLoaded reads are ready even if the
    // picture loads during this call.
    if (CardViewRef != nullptr) CardViewRef->SetWeapon(weaponID);
}

void WeaponCard::SetWeapon(const data::Weapon& weapon, std::int32_t level) {
    SetWeapon(weapon.ID, level);
}

void WeaponCard::FadeCard(float, float to, float, zarvo::EasingTypes) {
    if (auto* group = GetGameObject().GetComponent<engine::ui::CanvasGroup>()) group->alpha = to;
}

void WeaponCard::OnPictureLoaded() {
    // After SetPerk there is no weapon id, so a picture that finishes late changes neither the
    // colours nor the name.
    if (!_weaponID) return;
    SetRarity(_rarityID);
    if (WeaponModName != nullptr) WeaponModName->SetEnabled(true);
}

// Sets names only and puts the same one in both labels; an unknown perk blanks them.
void WeaponCard::SetPerk(std::int32_t perkID) {
    _weaponID.reset();
    _perkID = perkID;
    const std::optional<IMenuItems::CardItem> perk = Items ? Items->Perk(perkID) : std::nullopt;
    const std::string name = perk ? Loc::TranslateOrKey(perk->NameKey) : std::string();
    if (WeaponFamilyName != nullptr) WeaponFamilyName->SetText(name);
    if (WeaponModName != nullptr) WeaponModName->SetText(name);
}

void WeaponCard::SetRarity(std::int32_t rarityID) {
    const zarvo::WeaponCardPalette* palette =
        CustomColors ? CustomColors->RarityToColorPalette(rarityID) : nullptr;
    if (palette != nullptr) {
        if (WeaponFamilyName != nullptr) WeaponFamilyName->color = palette->WeaponName;
        if (WeaponModName != nullptr) WeaponModName->color = palette->ModName;
        if (CardStroke != nullptr) CardStroke->color = palette->Stroke;
        if (FamilyNameBar != nullptr) FamilyNameBar->color = palette->NameBar;
    }
    // The trigger is set even when no palette was found.
    if (WeaponCardAnimator != nullptr) WeaponCardAnimator->SetTrigger(RarityTrigger(rarityID));
}

void WeaponCard::SetCardTint(bool isOwned) {
    if (CardViewRef != nullptr) CardViewRef->SetCardTint(isOwned);
    // An item not owned keeps its colours but is dimmed: the stroke to 0.2 opacity, the mod name
    // to 0.31.
    SetAlpha(CardStroke, isOwned ? 1.0f : DesaturationStrength);
    SetAlpha(WeaponModName, isOwned ? 1.0f : LockedAlpha);
}

void WeaponCard::ClearWeapon() {
    Clear();
    // Goes back to rarity 1, the same default SetWeapon uses; without colours the animator's
    // trigger is skipped too.
    if (CustomColors) SetRarity(1);
}

void WeaponCard::Clear() {
    if (CardViewRef != nullptr) CardViewRef->ClearSprite();
}

void WeaponCard::Display(bool show) {
    GetGameObject().SetActive(show);
}

bool WeaponCard::Visible() const {
    return GetGameObject().ActiveSelf();
}

void PerkCardGroupView::Awake() {
    ZarvoBehaviour::Awake();
    PressedButton* buttons[3] = {Button1, Button2, Button3};
    // The tier is captured by value as index plus one, so Button1 reports 1 and Button3 reports 3
    // even when another button is missing.
    for (int i = 0; i < 3; ++i)
        if (buttons[i] != nullptr)
            _tokens[i] = buttons[i]->ButtonPressed.Add(
                [this, tier = i + 1](PressedButton&) { CardSelected.Invoke(tier); });
}

void PerkCardGroupView::OnDestroy() {
    PressedButton* buttons[3] = {Button1, Button2, Button3};
    for (int i = 0; i < 3; ++i)
        if (buttons[i] != nullptr && engine::IsAlive(buttons[i]))
            buttons[i]->ButtonPressed.Remove(_tokens[i]);
    for (CardView* card : {Card1, Card2, Card3})
        if (card != nullptr && engine::IsAlive(card)) card->ClearSprite();
    ZarvoBehaviour::OnDestroy();
}

// Selecting 2 locks the second button and frees the other two; a value outside 1 to 3 leaves all
// three free. A press only raises CardSelected, so the look changes when the listener calls this.
void PerkCardGroupView::SetSelection(int tierSelected) {
    PressedButton* buttons[3] = {Button1, Button2, Button3};
    engine::Animator* animators[3] = {Button1Animator, Button2Animator, Button3Animator};
    for (int i = 0; i < 3; ++i) {
        const bool selected = i + 1 == tierSelected;
        if (animators[i] != nullptr) animators[i]->SetBool("Selected", selected);
        if (buttons[i] != nullptr) buttons[i]->SetInteractable(!selected);
    }
}

}  // namespace skyrend::ui
