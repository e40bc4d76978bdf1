/*
 * Fills the card's texts and image from a weapon record. Both SetWeapon overloads lead to
 * LoadImage, which gives back the previous drawing, remembers the new weapon's id and starts a
 * load whose callback either shows the sprite or returns it when the card has moved on. The flag
 * in _imageLoad ties a callback to the load that made it, while _imageWeaponID, _imageAnswered and
 * _imageArrived describe the current load. PullInject has to come before SetWeapon, or the
 * category and the image stay out.
 */
#include "hud/overlays/AnimatedWeaponCard.h"

#include <string_view>

#include "app/content/IVisualDataService.h"
#include "data/staticdata/WeaponType.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "foundation/di/IContainer.h"
#include "foundation/util/GameEnums.h"
#include "hud/controls/HudButtonSources.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {

// Names are escaped first, so markup characters inside one show as text instead of being read as
// formatting.
void SetText(engine::ui::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(engine::EscapeMarkup(value));
}

}  // namespace

void WeaponCard::Display(bool show) {
    // Activated after waking: the base's wake-up step hides the element.
    GetGameObject().SetActive(show);
    Activate(show);
}

std::string WeaponCard::NameWithLevel(const data::Weapon& weapon, std::int32_t level) {
    std::string name = Loc::TranslateOrKey(weapon.Name);
    if (level > 0) {
        const std::string value = std::to_string(level);
        name += ' ';
        // Without the term the bare number stands in: level 7 then gives the name, a space and
        // "7".
        name += Loc::Translate("armory.weaponlevel", {value}).value_or(value);
    }
    return name;
}

std::string WeaponCard::RarityName(std::int32_t rarityID) {
    // An id that matches no enumerator passes the switch without entering a case and reaches the
    // empty return, just as Invalid does.
    switch (static_cast<zarvo::ItemRarity>(rarityID)) {
        case zarvo::ItemRarity::Common:
            return Loc::TranslateOrKey("store.commonrarity");
        case zarvo::ItemRarity::Rare:
            return Loc::TranslateOrKey("store.rarerarity");
        case zarvo::ItemRarity::Epic:
            return Loc::TranslateOrKey("store.epicrarity");
        case zarvo::ItemRarity::Legendary:
            return Loc::TranslateOrKey("store.legendaryrarity");
        case zarvo::ItemRarity::Invalid:
            break;
    }
    return {};
}

void WeaponCard::SetWeapon(const data::Weapon& weapon, std::int32_t level) {
    SetText(NameText, NameWithLevel(weapon, level));
    SetText(RarityText, RarityName(weapon.RarityID));
    SetText(TypeText, CategoryName(DataService.get(), weapon));
    LoadImage(weapon.ID);
}

void WeaponCard::SetWeapon(std::int32_t weaponID, std::int32_t level) {
    // The shared pointer lives until the end of the if statement, so the record stays alive while
    // the other overload reads it.
    if (const std::shared_ptr<const data::Weapon> weapon =
            DataService ? DataService->GetWeapon(weaponID) : nullptr)
        SetWeapon(*weapon, level);
}

void WeaponCard::PullInject(zarvo::IContainer& container) {
    AnimateUIElement::PullInject(container);
    DataService = container.Get<data::IDataService>();
    VisualDataService = container.Get<app::IVisualDataService>();
}

void WeaponCard::LoadImage(std::int32_t weaponID) {
    // The same weapon again keeps its drawing, so a change of level alone rewrites the texts
    // without a new load.
    if (!VisualDataService || WeaponImage == nullptr || _imageWeaponID == weaponID) return;
    // Has to run before the new id is stored, because ReleaseImage finds the drawing to give back
    // through the old one.
    ReleaseImage();
    // Blank until the drawing arrives; a weapon without a record keeps none.
    WeaponImage->sprite.reset();
    WeaponImage->SetEnabled(false);
    const app::WeaponVisualData* visual = VisualDataService->GetWeapon(weaponID);
    if (visual == nullptr) return;
    _imageWeaponID = weaponID;
    // A new flag for each load, not the old one set again: earlier callbacks still hold theirs,
    // which stays false for good. It is in place before the load starts, so even an immediate
    // answer finds it.
    _imageLoad = std::make_shared<bool>(true);
    VisualDataService->LoadWeaponCardSprite(
        *visual, [this, load = _imageLoad, visuals = VisualDataService.get(), weaponID](
                     const app::BundleAsset* asset, bool full) {
            // The catalogue answers only while it lives, so the answer may name it.
            if (!full) return;
            // The flag is read before any member, because the card may be destroyed by now;
            // OnDestroy clears it through ReleaseImage.
            if (!*load) {
                // The card moved on (or is gone): what arrives goes back.
                if (const app::WeaponVisualData* stale = visuals->GetWeapon(weaponID))
                    visuals->ReleaseWeaponCardSprite(stale, DeliveredMark(asset != nullptr));
                return;
            }
            // A failed load (null asset) counts as answered too, so ReleaseImage stops waiting for
            // it and passes on the mark for nothing delivered.
            _imageAnswered = true;
            _imageArrived = asset != nullptr;
            std::shared_ptr<engine::Sprite> sprite = DecodeOutline(asset);
            if (WeaponImage == nullptr) return;
            WeaponImage->sprite = std::move(sprite);
            // A drawing that did not arrive or could not be decoded leaves no sprite, and the
            // image then stays disabled.
            WeaponImage->SetEnabled(WeaponImage->sprite != nullptr);
        });
}

void WeaponCard::ReleaseImage() {
    if (!_imageWeaponID) return;
    // Read before the flag is cleared on the next step. Afterwards it would be false for a pending
    // load as well, and that drawing would be given back twice: here and again by its late
    // callback.
    const bool waiting = *_imageLoad && !_imageAnswered;
    *_imageLoad = false;
    // A load still on its way gives its drawing back when it arrives; one that arrived is given back here.
    if (!waiting && VisualDataService)
        if (const app::WeaponVisualData* visual = VisualDataService->GetWeapon(*_imageWeaponID))
            VisualDataService->ReleaseWeaponCardSprite(visual, DeliveredMark(_imageArrived));
    _imageWeaponID.reset();
    _imageAnswered = false;
    _imageArrived = false;
}

void WeaponCard::OnDestroy() {
    // Comes before the base's teardown, so a callback still on its way finds its flag cleared and
    // leaves the card alone.
    ReleaseImage();
    AnimateUIElement::OnDestroy();
}

std::string WeaponCard::CategoryName(const data::IDataService* data, const data::Weapon& weapon) {
    // A weapon is named after its type, so the type's own name would only repeat the card's name.
    std::shared_ptr<const data::WeaponType> type = data ? data->GetWeaponType(weapon.WeaponTypeID) : nullptr;
    std::shared_ptr<const data::WeaponTypeCategory> category =
        type ? data->GetWeaponTypeCategory(type->CategoryID) : nullptr;
    return category ? Loc::TranslateOrKey(category->Name) : std::string();
}

void WeaponCard::ClearWeaponImage() {
    // The drawing goes back even when there is no image element to blank. The texts are not
    // touched.
    ReleaseImage();
    if (WeaponImage == nullptr) return;
    WeaponImage->sprite.reset();
    WeaponImage->SetEnabled(false);
}

}  // namespace skyrend::hud
