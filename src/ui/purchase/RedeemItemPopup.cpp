/*
 * Shows the weapon of a redeemed key and passes it on to the rewards screen. Populate picks the
 * weapon and may start loading its picture, which OnSpriteLoaded puts on the image when it
 * arrives. Confirming builds the rewards request from the weapon kept in `_redeemedWeapon`, not
 * from the updates. The picture is released on closing and again on destruction.
 */
#include "ui/purchase/RedeemItemPopup.h"

#include "data/caches/PlayerCache.h"
#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/store/OfferPopupOpening.h"

namespace skyrend::ui {

void RedeemItemPopup::Awake() {
    OtherMenu::Awake();
    if (_confirmButton != nullptr)
        _confirmClick = _confirmButton->onClick.Add([this] { OnConfirmPressed(); });
}

void RedeemItemPopup::OnDestroy() {
    if (_confirmButton != nullptr && engine::IsAlive(_confirmButton))
        _confirmButton->onClick.Remove(_confirmClick);
    ReleaseSprite();
    OtherMenu::OnDestroy();
}

void RedeemItemPopup::Populate(const std::vector<data::InventoryUpdate>& items) {
    if (items.empty() || !PlayerCache) return;
    // Updates that resolve to no weapon are skipped and the first that does ends the search: for a
    // non-weapon, weapon 12, weapon 40, the pop-up shows 12 and never looks at 40.
    for (const data::InventoryUpdate& update : items) {
        std::shared_ptr<const data::Weapon> weapon =
            PlayerCache->GetWeaponFromPath(update.Path, update.Amount);
        if (!weapon) continue;
        _redeemedWeapon = std::move(weapon);
        if (_card != nullptr && engine::IsAlive(_card)) _card->SetWeapon(_redeemedWeapon->ID);
        // Without a picture record nothing is loaded and `_weaponVisualData` keeps its value; the
        // card still shows the weapon.
        if (VisualDataService &&
            HasMenuRecord(*VisualDataService, MenuSprite::WeaponCard, _redeemedWeapon->ID)) {
            _weaponVisualData = _redeemedWeapon->ID;
            LoadMenuSprite(*VisualDataService, MenuSprite::WeaponCard, _weaponVisualData,
                           [this, alive = std::weak_ptr<int>(_alive)](std::shared_ptr<engine::Sprite> sprite,
                                                                      bool finished) {
                               if (!alive.expired()) OnSpriteLoaded(std::move(sprite), finished);
                           });
        }
        return;
    }
}

// Unfinished or empty results are ignored, so the image stays as the layout left it until a whole
// picture is there. The sprite is kept even when the image is gone, since ReleaseSprite needs it
// to give the picture back.
void RedeemItemPopup::OnSpriteLoaded(std::shared_ptr<engine::Sprite> sprite, bool finished) {
    if (!finished || !sprite) return;
    _weaponCardSprite = std::move(sprite);
    if (_weaponImage == nullptr || !engine::IsAlive(_weaponImage)) return;
    _weaponImage->sprite = _weaponCardSprite;
    _weaponImage->SetEnabled(true);
    _weaponImage->GetGameObject().SetActive(true);
}

void RedeemItemPopup::OnConfirmPressed() {
    if (!_redeemedWeapon) return;
    if (Routes) {
        // Size, groupings and bundle keep their defaults, as no store pack is involved. The amount
        // is fixed at 1: an update with amount 3 still shows one weapon.
        ItemRewardsRequest request;
        request.Rewards.push_back(
            {.Type = data::StoreBundleItemType::Weapon,
             .Rarity = static_cast<decltype(data::PackItemData::Rarity)>(_redeemedWeapon->RarityID),
             .ID = _redeemedWeapon->ID,
             .Amount = 1});
        Routes->OpenItemRewards(app::ScreenTransitionType::Push, std::move(request));
    }
    Close();
}

void RedeemItemPopup::OnMenuClosed() {
    ReleaseSprite();
}

// Clearing both the sprite and the ID makes a second call harmless, which matters because closing
// and destruction each call this.
void RedeemItemPopup::ReleaseSprite() {
    if (_weaponVisualData != 0 && _weaponCardSprite && VisualDataService)
        ReleaseMenuSprite(*VisualDataService, MenuSprite::WeaponCard, _weaponVisualData);
    _weaponCardSprite.reset();
    _weaponVisualData = 0;
}

namespace {

// The strings are the names a layout uses to reach these members, so renaming one means changing
// the layout too.
void DescribeRedeemItemPopup(LayoutOf<RedeemItemPopup>& t) {
    t.Field("AllowExitByExternalTouch", &RedeemItemPopup::AllowExitByExternalTouch);
    t.Inject(&RedeemItemPopup::PlayerCache);
    t.Inject(&RedeemItemPopup::Routes);
    t.Inject(&RedeemItemPopup::VisualDataService);
    t.Field("Confirm", &RedeemItemPopup::_confirmButton);
    t.Field("Card", &RedeemItemPopup::_card);
    t.Field("Picture", &RedeemItemPopup::_weaponImage);
}

}  // namespace

void RegisterRedeemItemPopupComponents(UiComponentRegistry& registry) {
    registry.Declare<RedeemItemPopup>("RedeemItemPopup", &DescribeRedeemItemPopup);
}

RedeemItemPopup* OpenRedeemItemPopup(const std::shared_ptr<OverlayLayer>& layer,
                                     const std::vector<data::InventoryUpdate>& items) {
    // A pop-up that opened is returned even if the updates held no weapon; null only means that
    // opening failed.
    RedeemItemPopup* popup = OpenLayerPopup<RedeemItemPopup>(layer, RedeemItemPopupLayout);
    if (popup != nullptr) popup->Populate(items);
    return popup;
}

}  // namespace skyrend::ui
