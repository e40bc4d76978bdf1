/*
 * Fills a menu card with a weapon's or perk's texts and pictures. A weapon's card and background
 * are requested separately and may land in either order; each arrival sets its own flag, and the
 * pictures show and Loaded fires once both flags are set. Every new request round takes a new
 * _loadRoutineID, so answers to an earlier round are dropped. Loaded sprites are held with their
 * kind and record ID, which is what the catalogue needs to take them back.
 */
#include "ui/showcase/CardView.h"

#include <string>

#include "effects/SmallVisualBehaviours.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::ui {

// An ID for which RarityName gives an empty name plays the "Common" trigger, so the animator is
// not handed an empty one.
std::string_view RarityTrigger(std::int32_t rarityID) {
    const std::string_view name = effects::AvatarPedestal::RarityName(rarityID);
    return name.empty() ? "Common" : name;
}

namespace {

void SetAlpha(engine::ui::Graphic* graphic, float alpha) {
    if (graphic != nullptr) graphic->color.a = alpha;
}

void Enable(engine::Behaviour* behaviour, bool enabled) {
    if (behaviour != nullptr) behaviour->SetEnabled(enabled);
}

}  // namespace

void CardView::Awake() {
    ZarvoBehaviour::Awake();
    Enable(CardImage, false);
    if (Background != nullptr) Background->color = engine::Color::White();
}

// Only logs what is missing; SetWeapon and SetPerk test the services again themselves.
void CardView::Initialize() {
    if (!Visuals) LogError("injection failed, VisualDataService is null.");
    if (!Items) LogError("injection failed, reference to IDataService is null.");
}

// Texts change first, pictures second. A weapon that CardPerkOf links to a perk is drawn with that
// perk's card through SetPerk, and its own two sprites are not requested.
void CardView::SetWeapon(std::int32_t weaponID) {
    if (!Items || !Visuals) return;
    const std::optional<IMenuItems::CardItem> weapon = Items->Weapon(weaponID);
    if (!weapon) return;
    if (Name != nullptr) Name->SetText(Loc::TranslateOrKey(weapon->NameKey));
    if (weapon->HasWeaponType) {
        if (weapon->CategoryNameKey && CategoryName != nullptr) {
            CategoryName->SetText(Loc::TranslateOrKey(*weapon->CategoryNameKey));
            // The category's name shows only alongside an icon; without one the text is set but
            // stays disabled.
            CategoryName->SetEnabled(weapon->CategoryIcon != nullptr);
        }
    }
    if (TypeIcon != nullptr) {
        TypeIcon->sprite = weapon->HasWeaponType ? weapon->CategoryIcon : nullptr;
        TypeIcon->SetEnabled(TypeIcon->sprite != nullptr);
    }
    // Checked before anything is released: a weapon without a card record gets its texts, while
    // the pictures already held stay.
    if (!HasMenuRecord(*Visuals, MenuSprite::WeaponCard, weaponID)) return;
    HideSprites();
    ReleaseSprites();
    _cardDownloaded = _backgroundDownloaded = false;
    _weaponID = weaponID;
    _perkID.reset();
    if (const std::optional<std::int32_t> perk = CardPerkOf(*Visuals, weaponID)) {
        SetPerk(*perk);
        return;
    }
    // Raised before the requests, since each captures the number. Both share it: going from 4 to
    // 5, the two new answers carry 5 and a late one carrying 4 is dropped.
    ++_loadRoutineID;
    Request(MenuSprite::WeaponCardBackground, weaponID, true);
    Request(MenuSprite::WeaponCard, weaponID, false);
}

// Without the services or a known perk, the card falls back to the placeholder, if there is one.
void CardView::SetPerk(std::int32_t perkID) {
    if (Items && Visuals && Items->Perk(perkID)) {
        if (!HasMenuRecord(*Visuals, MenuSprite::PerkCard, perkID)) return;
        HideSprites();
        ReleaseSprites();
        _perkID = perkID;
        _cardDownloaded = false;
        // A perk has no background to load, so that half counts as done and the card's arrival
        // alone completes the pair.
        _backgroundDownloaded = true;
        ++_loadRoutineID;
        Request(MenuSprite::PerkCard, perkID, false);
        return;
    }
    if (SpritePlaceholder) {
        HideSprites();
        ReleaseSprites();
        _backgroundDownloaded = true;
        ++_loadRoutineID;
        if (CardImage != nullptr) CardImage->sprite = SpritePlaceholder;
        CardArrived(Held{.Sprite = SpritePlaceholder, .Kind = MenuSprite::PerkCard, .RecordID = 0}, true);
        // The placeholder is designer data, not a load: nothing to give back.
        _card.reset();
    }
}

// The callback holds the card by ObjectRef and the catalogue weakly, so it keeps neither alive and
// can still hand a sprite back after the card is gone.
void CardView::Request(MenuSprite kind, std::int32_t recordID, bool background) {
    engine::ObjectRef<CardView> self(this);
    std::weak_ptr<app::IVisualDataService> visuals = Visuals;
    const std::int32_t request = _loadRoutineID;
    LoadMenuSprite(*Visuals, kind, recordID,
                   [self, visuals, kind, recordID, background, request](
                       std::shared_ptr<engine::Sprite> sprite, bool finished) {
                       CardView* card = self.Get();
                       if (card == nullptr || card->_loadRoutineID != request) {
                           // The card never took this sprite, so GiveBack would not release it; it
                           // is returned here, on the finishing call only.
                           if (const auto catalogue = visuals.lock(); catalogue && finished && sprite)
                               ReleaseMenuSprite(*catalogue, kind, recordID);
                           return;
                       }
                       std::optional<Held> held;
                       if (sprite)
                           held = Held{.Sprite = std::move(sprite), .Kind = kind, .RecordID = recordID};
                       if (background) {
                           card->BackgroundArrived(std::move(held), finished);
                       } else {
                           card->CardArrived(std::move(held), finished);
                       }
                   });
}

// A load that finishes without a sprite still counts as downloaded: the image stays disabled, but
// Loaded fires, so listeners are not left waiting.
void CardView::CardArrived(std::optional<Held> held, bool finished) {
    if (held) {
        GiveBack(_card);
        _card = std::move(held);
    }
    _cardDownloaded = finished;
    const bool ready = finished && _backgroundDownloaded;
    const bool hasCard = _card.has_value();
    if (CardImage != nullptr) {
        CardImage->sprite = hasCard ? _card->Sprite : nullptr;
        CardImage->SetEnabled(ready && hasCard);
    }
    if (Background != nullptr) {
        Background->SetEnabled(ready && Background->sprite != nullptr);
        Background->GetGameObject().SetActive(ready);
    }
    if (ready) Loaded.Invoke();
}

void CardView::BackgroundArrived(std::optional<Held> held, bool finished) {
    if (held) {
        GiveBack(_cardBackground);
        _cardBackground = std::move(held);
    }
    _backgroundDownloaded = finished;
    if (Background != nullptr) {
        if (_cardBackground) Background->sprite = _cardBackground->Sprite;
        Background->SetEnabled(finished && Background->sprite != nullptr);
        // Follows the card's flag, not its own: a background landing first stays inactive until
        // CardArrived activates it.
        Background->GetGameObject().SetActive(_cardDownloaded);
    }
    if (CardImage != nullptr) CardImage->SetEnabled(_cardDownloaded && CardImage->sprite != nullptr);
    if (_cardDownloaded) Loaded.Invoke();
}

void CardView::SetRarityEffect(std::int32_t rarityID) {
    if (CardViewAnimator != nullptr) CardViewAnimator->SetTrigger(RarityTrigger(rarityID));
}

// Changes opacity only; the colour channels keep their values.
void CardView::SetCardTint(bool isOwned) {
    const float alpha = isOwned ? 1.0f : DesaturationStrength;
    SetAlpha(CardImage, alpha);
    SetAlpha(Background, alpha);
}

void CardView::HideSprites() {
    Enable(CardImage, false);
    Enable(Background, false);
}

// Empties the slot even when nothing can be released, so a second call does not release the same
// record twice.
void CardView::GiveBack(std::optional<Held>& held) {
    if (held && held->Sprite && Visuals) ReleaseMenuSprite(*Visuals, held->Kind, held->RecordID);
    held.reset();
}

void CardView::ReleaseSprites() {
    GiveBack(_card);
    GiveBack(_cardBackground);
}

void CardView::ClearSprite() {
    ++_loadRoutineID;  // outstanding requests are dropped too: a cleared card does not fill again
    ReleaseSprites();
    for (engine::ui::Image* image : {CardImage, Background}) {
        if (image != nullptr && image->sprite) {
            image->sprite = nullptr;
            image->SetEnabled(false);
        }
    }
    _weaponID.reset();
    _perkID.reset();
}

void CardView::OnDestroy() {
    // Must come before Visuals is cleared, because GiveBack skips the release without it.
    ReleaseSprites();
    Visuals = nullptr;
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::ui
