/*
 * Keeps a weapon button's outline in step with one loadout slot. The weapon comes either from the
 * local pawn, through RefreshImage, or from the signal; both end in SetWeaponVisualData, which
 * finds the weapon's type and requests that type's outline. The load reports back through a
 * callback guarded by a shared flag. ReleaseSprite gives back the earlier request before another
 * is made and on disposal.
 */
#include "hud/controls/EquippedWeaponImage.h"

#include "data/staticdata/IDataService.h"
#include "data/staticdata/Weapon.h"
#include "foundation/signals/SignalListening.h"
#include "hud/controls/HudButtonSources.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

void EquippedWeaponImage::Initialize() {
    _initialized = true;
    if (WeaponImage != nullptr) WeaponImage->SetEnabled(false);
    if (!_listening && UpdateWeaponImageSignal) {
        _listening = true;
        // The `hud::` is needed because the member of the same name hides the signal type inside
        // the class.
        zarvo::SetListening(
            true, UpdateWeaponImageSignal,
            hud::UpdateWeaponImageSignal::ListenerType(this, &EquippedWeaponImage::OnUpdateWeaponImage));
    }
    RefreshImage();
}

void EquippedWeaponImage::OnEnable() {
    // Being enabled before Initialize does nothing here; Initialize refreshes the image itself.
    if (_initialized) RefreshImage();
}

void EquippedWeaponImage::Dispose() {
    ReleaseSprite();
    *_alive = false;
    if (_listening && UpdateWeaponImageSignal)
        zarvo::SetListening(
            false, UpdateWeaponImageSignal,
            hud::UpdateWeaponImageSignal::ListenerType(this, &EquippedWeaponImage::OnUpdateWeaponImage));
    _listening = false;
}

void EquippedWeaponImage::RefreshImage() {
    const online::IClientPawn* pawn = Client ? Client->LocalPawnFacade() : nullptr;
    // Without a pawn, or with no weapon or record for the slot, the current picture is left alone.
    if (!Visuals || pawn == nullptr) return;
    const data::Weapon* weapon =
        pawn->WeaponIn(IsPrimary ? online::PawnWeapon::Primary : online::PawnWeapon::Secondary);
    if (std::shared_ptr<const app::WeaponVisualData> record =
            weapon ? Visuals->SharedWeapon(weapon->ID) : nullptr)
        SetWeaponVisualData(std::move(record));
}

void EquippedWeaponImage::OnUpdateWeaponImage(const bool& primary,
                                              const std::shared_ptr<const app::WeaponVisualData>& record) {
    if (primary == IsPrimary) SetWeaponVisualData(record);
}

void EquippedWeaponImage::SetWeaponVisualData(std::shared_ptr<const app::WeaponVisualData> weaponVisualData) {
    // The same weapon again requests nothing, which keeps repeated enabling cheap.
    if (_weaponVisualData && weaponVisualData && weaponVisualData->ID() == _weaponVisualData->ID()) return;
    if (_weaponVisualData) ReleaseSprite();
    _weaponVisualData = std::move(weaponVisualData);
    if (!_weaponVisualData || !Visuals) {
        LogError("Unable to set weapon image as visual data is invalid: {0}", "_weaponVisualData");
        return;
    }
    const std::shared_ptr<const data::Weapon> weapon =
        Data ? Data->GetWeapon(_weaponVisualData->ID()) : nullptr;
    if (!weapon) {
        LogError("Unable to get weapon: {0}", "weapon");
        return;
    }
    const app::WeaponTypeVisualData* type = Visuals->GetWeaponType(weapon->WeaponTypeID);
    if (type == nullptr) {
        LogError("Unable to set weapon outline image as visual data is invalid: {0}", "outlineData");
        return;
    }
    // Remembered before the load starts, so that a request still under way can be given back too.
    _outlineTypeID = weapon->WeaponTypeID;
    // A load still on its way for the previous weapon would put the wrong outline up.
    *_alive = false;
    // A new flag, not the old one set back to true: that would let the previous load's callback
    // through again.
    _alive = std::make_shared<bool>(true);
    LoadWeaponOutline(*Visuals, *type, [this, alive = _alive](std::shared_ptr<engine::Sprite> sprite, bool) {
        if (*alive) OnWeaponCardSpriteLoaded(std::move(sprite));
    });
}

void EquippedWeaponImage::OnWeaponCardSpriteLoaded(std::shared_ptr<engine::Sprite> sprite) {
    // Kept even without an image, because ReleaseSprite uses it to tell whether the outline was
    // delivered.
    _weaponCardSprite = std::move(sprite);
    if (WeaponImage == nullptr) return;
    WeaponImage->sprite = _weaponCardSprite;
    WeaponImage->SetEnabled(_weaponCardSprite != nullptr);
}

void EquippedWeaponImage::ReleaseSprite() {
    // Looked up again: at the application's end the catalogue may have dropped its records first, and
    // then there is nothing left to give back.
    const app::WeaponTypeVisualData* type =
        _outlineTypeID && Visuals ? Visuals->GetWeaponType(*_outlineTypeID) : nullptr;
    if (type != nullptr) Visuals->ReleaseWeaponOutline(*type, DeliveredMark(_weaponCardSprite != nullptr));
    // Cleared so that a second release finds no type and gives nothing back twice.
    _outlineTypeID.reset();
    _weaponCardSprite.reset();
}

}  // namespace skyrend::hud
