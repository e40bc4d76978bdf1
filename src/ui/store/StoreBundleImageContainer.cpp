/*
 * Fills the widgets of one store tile from a bundle item. Populate stores the context and item,
 * gives back the previous picture, blanks the widgets and hands over to a filler chosen by item
 * type, which looks up static records and writes texts through the small setters. Pictures arrive
 * by two routes: the item loader puts a sprite on the image and Update switches the image on,
 * while store artwork comes through a numbered callback that switches it on itself.
 * CleanupContainer ends both routes. The fillers dereference _storeContext unchecked, so they
 * depend on Populate having set it.
 */
#include "ui/store/StoreBundleImageContainer.h"

#include <algorithm>
#include <cctype>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/StoreBundleExtensions.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/store/StoreContext.h"

namespace skyrend::ui {

namespace {

using data::StoreBundleItemType;
using Type = StoreBundleItemType;

// Tolerates an unset or destroyed object, so callers can pass designer fields straight in without
// testing them first.
void Show(engine::GameObject* object, bool show) {
    if (engine::IsAlive(object)) object->SetActive(show);
}

// The component counterpart of Show: it switches the graphic itself and leaves its game object's
// active state alone.
template <class G>
void Enable(G* graphic, bool enabled) {
    if (engine::IsAlive(graphic)) graphic->SetEnabled(enabled);
}

}  // namespace

// Decides more than a label: in these two categories Populate treats weapon types, perks and
// avatar types as whole items instead of blueprints, and PopulateAsPack picks its artwork by item
// id instead of from the bundle.
bool StoreBundleImageContainer::IsBundleSpecialOffer(const data::StoreBundleData& bundle) {
    return bundle.CategoryID == 6 || bundle.CategoryID == 7;
}

// Returns a localization key, not display text, so the result still has to go through Translate.
// The empty string given for an unknown id passes through Translate unchanged and leaves a blank
// title.
std::string StoreBundleImageContainer::GetPackTitleFromItemID(std::int32_t packID) {
    switch (packID) {
        case SmallPackStaticItemID:
            return "pack.tier1";
        case MediumPackStaticItemID:
            return "pack.tier2";
        case LargePackStaticItemID:
            return "pack.tier3";
        default:
            if (zarvo::IZarvoLog* log = zarvo::GlobalLogger::Get())
                log->LogError("Unsupported packID: {0}", packID);
            return {};
    }
}

// An empty key skips the lookup and stays empty. Without a localization service the key itself is
// returned, so a tile then shows text such as "store.badge" and the parameters are dropped.
std::string StoreBundleImageContainer::Translate(const std::string& key,
                                                 std::vector<std::string> parameters) const {
    if (key.empty()) return {};
    return _storeContext && _storeContext->Localization
               ? _storeContext->Localization->Translate(key, parameters)
               : key;
}

// White stands in whenever the context, the colour table or the palette for this rarity is absent,
// so callers can use the result without a check.
engine::Color StoreBundleImageContainer::RarityColor(std::int32_t rarity) const {
    if (!_storeContext || !_storeContext->CustomColors) return engine::Color::White();
    const zarvo::WeaponCardPalette* palette = _storeContext->CustomColors->RarityToColorPalette(rarity);
    return palette != nullptr ? palette->ModName : engine::Color::White();
}

// The text is kept in _title even when there is no live title widget, so Title() reports what was
// set either way. The copy has to be made before the string is moved into the widget.
void StoreBundleImageContainer::SetTitle(std::string text) {
    _title = text;
    if (engine::IsAlive(_itemTitleText)) _itemTitleText->SetText(std::move(text));
}

// Text and colour change together, so a subtitle does not keep the rarity colour of the item shown
// before it. It does not touch the widget's enabled state.
void StoreBundleImageContainer::SetSubtitle(std::string text, std::int32_t rarity) {
    if (!engine::IsAlive(_itemSubtitleText)) return;
    _itemSubtitleText->SetText(std::move(text));
    SetSubtitleColor(RarityColor(rarity));
}

// Switches the widget on as well as writing it, because Populate turns the amount off before each
// fill.
void StoreBundleImageContainer::SetAmount(std::string text) {
    if (!engine::IsAlive(_amountText)) return;
    _amountText->SetText(std::move(text));
    _amountText->SetEnabled(true);
}

void StoreBundleImageContainer::SetSubtitleColor(engine::Color color) {
    if (engine::IsAlive(_itemSubtitleText)) _itemSubtitleText->color = color;
}

// Also makes the frame visible. Populate hides it on each fill, so it appears just for fillers
// that come through here, which are those for badges and jets.
void StoreBundleImageContainer::SetRarityFrameColor(engine::Color color) {
    if (!engine::IsAlive(_rarityFrameImage)) return;
    _rarityFrameImage->color = color;
    _rarityFrameImage->SetEnabled(true);
}

// The bar is clamped but the text is not: 30 held of 120 gives a quarter bar and "30/120", while
// 150 of 120 gives a full bar and still reads "150/120".
void StoreBundleImageContainer::SetBlueprintText(std::int32_t owned, std::int32_t needed,
                                                 std::int32_t rarity) {
    Show(_blueprintsLayout, true);
    if (engine::IsAlive(_blueprintFillImage)) _blueprintFillImage->color = RarityColor(rarity);
    // A record that needs no blueprints shows a full bar rather than dividing by zero.
    const float fraction =
        needed > 0 ? std::clamp(static_cast<float>(owned) / static_cast<float>(needed), 0.0f, 1.0f) : 1.0f;
    // The slider is set by the without-notify call because this is a display update and not a
    // user's change of value.
    if (engine::IsAlive(_blueprintSlider)) _blueprintSlider->SetValueWithoutNotify(fraction);
    if (engine::IsAlive(_blueprintAmountText))
        _blueprintAmountText->SetText(std::to_string(owned) + "/" + std::to_string(needed));
}

// Each supported type has its own lookup in the player cache. A missing cache, a missing entry and
// a type outside these three all give 0, so the result alone does not tell them apart.
std::int32_t StoreBundleImageContainer::HeldBlueprints(Type type, std::int32_t id) const {
    const data::PlayerCache* cache = _storeContext ? _storeContext->PlayerCache.get() : nullptr;
    if (cache == nullptr) return 0;
    if (type == Type::WeaponType) {
        const auto entry = cache->GetWeaponType(id);
        return entry ? entry->BlueprintsCollected : 0;
    }
    if (type == Type::PerkBlueprint) {
        const auto entry = cache->GetPlayerPerk(id);
        return entry ? entry->BlueprintsCollected : 0;
    }
    if (type == Type::AvatarType) {
        const auto entry = cache->GetAvatarTypeData(id);
        return entry ? entry->BlueprintsCollected : 0;
    }
    return 0;
}

// Clears the current sprite, then either starts the load or parks it until OnEnable if the loader
// is inactive. The newest request replaces a parked one. The image's enabled state is left to
// Populate and Update.
void StoreBundleImageContainer::LoadItemPicture(Type type, std::int32_t id, std::string_view missing) {
    if (!engine::IsAlive(_itemLoader) || !engine::IsAlive(_itemImage)) return;
    // The loader puts what arrives on the image; the image is drawn once it has a sprite (Update). With no
    // record to load from, say which: no picture shows.
    _itemImage->sprite = nullptr;
    _pendingPicture.reset();
    if (!_itemLoader->IsActiveAndEnabled()) {
        // The message is copied into an owned string because the view passed in may not outlive
        // this call, and the request can wait for any length of time.
        _pendingPicture = PendingPicture{type, id, std::string(missing)};
        return;
    }
    // A failed load is logged just when the caller supplied a message; fillers that pass none fail
    // silently. The context is used unchecked here because requests start in the fillers, after
    // Populate has stored it.
    if (!_itemLoader->LoadSprite(_itemImage, type, id, true) && !missing.empty() && _storeContext->Logger)
        _storeContext->Logger->LogError(std::string(missing), id);
}

// Resumes the picture that LoadItemPicture parked while the loader was inactive. If the loader is
// still inactive, the same request is parked again.
void StoreBundleImageContainer::OnEnable() {
    if (!_pendingPicture) return;
    // Moved into a local first, because LoadItemPicture resets _pendingPicture while it is still
    // reading the message through a string view. Passing the member's own string would leave that
    // view dangling.
    const PendingPicture pending = std::move(*_pendingPicture);
    LoadItemPicture(pending.Type, pending.ID, pending.Missing);
}

// Second half of LoadItemPicture: Populate leaves the image off, and this check turns it on in the
// first frame that finds a sprite on it. Store artwork does not depend on this, as its callback
// enables the image directly.
void StoreBundleImageContainer::Update() {
    if (engine::IsAlive(_itemImage) && _itemImage->sprite && !_itemImage->IsEnabled())
        _itemImage->SetEnabled(true);
}

// Starts a load of store artwork. An id with no record, which may include 0, ends here without a
// request and leaves the image as it was.
void StoreBundleImageContainer::LoadArtwork(std::int32_t artworkID) {
    app::IVisualDataService* visuals = _storeContext ? _storeContext->VisualDataService.get() : nullptr;
    if (visuals == nullptr || !HasMenuRecord(*visuals, MenuSprite::StoreItem, artworkID)) return;
    // Numbers this load so that its callback can tell whether it is still wanted. If this is load
    // 3 and CleanupContainer then raises the counter to 4, the arriving sprite sees 3 against 4
    // and is given back.
    const std::int32_t request = ++_artworkRequest;
    // The callback may run after this tile is gone, so it holds an object reference that yields
    // null by then instead of a raw this. The visual service is held weakly, so a waiting load
    // does not keep it alive.
    engine::ObjectRef<StoreBundleImageContainer> self(this);
    LoadMenuSprite(*visuals, MenuSprite::StoreItem, artworkID,
                   [self, request, artworkID,
                    weak = std::weak_ptr<app::IVisualDataService>(_storeContext->VisualDataService)](
                       std::shared_ptr<engine::Sprite> sprite, bool finished) {
                       if (!finished || !sprite) return;
                       StoreBundleImageContainer* container = self.Get();
                       if (container == nullptr || container->_artworkRequest != request) {
                           // Nobody will show this sprite, but it was loaded and must still be
                           // released. CleanupContainer cannot do it, since _artwork was never set
                           // for this load.
                           if (const auto held = weak.lock())
                               ReleaseMenuSprite(*held, MenuSprite::StoreItem, artworkID);
                           return;
                       }
                       // Id and sprite are stored as a pair: CleanupContainer tests _artwork to
                       // see whether there is anything to release and uses _artworkID to say what.
                       // They are set even without a live image, so the release still happens.
                       container->_artworkID = artworkID;
                       container->_artwork = sprite;
                       if (engine::IsAlive(container->_itemImage)) {
                           container->_itemImage->sprite = sprite;
                           container->_itemImage->SetEnabled(true);
                       }
                   });
}

// Entry point for showing an item, and usable again on the same tile. With a null context it
// returns before touching anything, so the previous item stays on show.
void StoreBundleImageContainer::Populate(const data::StoreBundleData& bundle,
                                         const data::StoreBundleItemData& item,
                                         std::shared_ptr<StoreContext> storeContext) {
    if (!storeContext) return;
    _storeContext = std::move(storeContext);
    _item = item;
    _itemRarity = 0;
    // Must come before the new fill: it invalidates loads still under way and drops a parked
    // request, either of which could otherwise put the previous item's picture on this one.
    CleanupContainer();
    Enable(_itemImage, false);
    // Disabling the image is not enough, because Update would switch it back on while it still
    // held the old sprite.
    if (engine::IsAlive(_itemImage)) _itemImage->sprite = nullptr;
    Enable(_rarityFrameImage, false);
    Show(_blueprintsLayout, false);
    Show(_packAmountContainer, false);
    SetTitle({});
    if (engine::IsAlive(_itemSubtitleText)) _itemSubtitleText->SetText({});
    Enable(_amountText, false);

    const Type type = item.ItemType();
    // Types that cannot be shown by themselves, such as currencies and packs, need data from the
    // bundle as well, so they leave the switch below and get the bundle passed along.
    if (!data::StoreBundleItemTypeExtensions::IsInherentlyDisplayable(type)) {
        PopulateNonInherentlyDisplayable(item, bundle);
        return;
    }
    // An amount of -1 marks the whole item and not a number of blueprints. A weapon type with
    // amount 20 in an ordinary category shows "+20" blueprints; with -1, or in a special offer, it
    // shows as a complete weapon.
    const bool complete = IsBundleSpecialOffer(bundle) || item.Amount == -1;
    switch (type) {
        case Type::Weapon:
            PopulateAsWeaponMod(item);
            break;
        case Type::WeaponType:
            complete ? PopulateAsCompleteWeapon(item) : PopulateAsWeaponBlueprint(item);
            break;
        case Type::PerkBlueprint:
            complete ? PopulateAsCompletePerk(item) : PopulateAsPerk(item);
            break;
        case Type::Avatar:
            PopulateAsAvatarSkin(item.ItemID);
            break;
        case Type::Badge:
            PopulateAsBadge(item.ItemID);
            break;
        case Type::AvatarType:
            complete ? PopulateAsCompleteAvatar(item) : PopulateAsAvatarType(item);
            break;
        case Type::Jet:
            PopulateAsJet(item.ItemID);
            break;
        default:
            // Reached by a type that counts as displayable but has no filler. The tile keeps the
            // blank state set above, so a new displayable type needs a case here.
            if (_storeContext->Logger)
                _storeContext->Logger->LogError("{0} without {1} has an item with invalid type: {2}!",
                                                "StoreBundleData", "AssetID", static_cast<int>(type));
            break;
    }
}

void StoreBundleImageContainer::PopulateNonInherentlyDisplayable(const data::StoreBundleItemData& item,
                                                                 const data::StoreBundleData& bundle) {
    // A provisional title that most paths replace. It remains for a special-offer pack whose
    // static record is missing or has a size outside 0 to 2.
    SetTitle(bundle.Name);
    if (IsBundleSpecialOffer(bundle)) SetAmount(std::to_string(item.Amount));
    const Type type = item.ItemType();
    if (type == Type::ShardsDoubler) {
        PopulateAsShardDoubler(item);
        return;
    }
    if (type == Type::Pack || type == Type::PackCycle) {
        PopulateAsPack(item, bundle);
        return;
    }
    std::int32_t artwork = bundle.AssetID;
    // Fallbacks for currency bundles without artwork of their own. Gold with AssetID 0 uses
    // artwork 7 in bundle 12 and artwork 9 in any other; Paragon uses 4. Another type keeps 0,
    // which LoadArtwork ignores if there is no such record.
    if (artwork == 0 && type == Type::Gold)
        artwork = bundle.ID == FreeDailyGoldBundleID ? FreeDailyGoldAssetID : DailyDealGoldAssetID;
    if (artwork == 0 && type == Type::Paragon) artwork = DailyDealParagonAssetID;
    LoadArtwork(artwork);
    // As currency: the amount is the title, the subtitle takes the currency's colour.
    SetTitle(std::to_string(item.Amount));
    if (engine::IsAlive(_itemSubtitleText)) {
        _itemSubtitleText->SetEnabled(false);
        if (_storeContext->CustomColors)
            SetSubtitleColor(type == Type::Paragon ? _storeContext->CustomColors->StoreEntryParagon()
                                                   : _storeContext->CustomColors->StoreEntryGold());
    }
    Enable(_amountText, true);
}

// Without a weapon type record the title, subtitle and bar stay as Populate cleared them, but the
// amount and picture are still attempted, since they need just the item.
void StoreBundleImageContainer::PopulateAsWeaponBlueprint(const data::StoreBundleItemData& item) {
    const auto weaponType =
        _storeContext->DataService ? _storeContext->DataService->GetWeaponType(item.ItemID) : nullptr;
    if (weaponType) {
        SetTitle(Translate("store.blueprints"));
        SetSubtitle(Translate(weaponType->Name), weaponType->RarityID);
        SetBlueprintText(HeldBlueprints(Type::WeaponType, item.ItemID), weaponType->BlueprintsNeeded,
                         weaponType->RarityID);
    }
    SetAmount("+" + std::to_string(item.Amount));
    LoadItemPicture(Type::WeaponType, item.ItemID,
                    "Could not find WeaponTypeVisualData for WeaponType with id: {0}");
}

// Unlike the weapon version, the title is set before the lookup, so it shows even when the perk
// has no record.
void StoreBundleImageContainer::PopulateAsPerk(const data::StoreBundleItemData& item) {
    SetTitle(Translate("store.blueprints"));
    if (const auto perk =
            _storeContext->DataService ? _storeContext->DataService->GetPerk(item.ItemID) : nullptr) {
        SetSubtitle(Translate(perk->Name), perk->RarityID);
        SetBlueprintText(HeldBlueprints(Type::PerkBlueprint, item.ItemID), perk->BlueprintsNeeded,
                         perk->RarityID);
    }
    SetAmount("+" + std::to_string(item.Amount));
    LoadItemPicture(Type::PerkBlueprint, item.ItemID, "Could not find PerkVisualData for Perk with id: {0}");
}

// Takes the id of a single avatar and reaches its type through the record, because the type's name
// is a parameter of the title. If the type is not found, an empty name is put in.
void StoreBundleImageContainer::PopulateAsAvatarSkin(std::int32_t avatarID) {
    const auto avatar =
        _storeContext->DataService ? _storeContext->DataService->GetAvatar(avatarID) : nullptr;
    const auto type = avatar && _storeContext->DataService
                          ? _storeContext->DataService->GetAvatarType(avatar->AvatarTypeID)
                          : nullptr;
    SetTitle(Translate("store.abstractskin", {type ? Translate(type->Name) : std::string{}}));
    if (avatar) SetSubtitle(Translate(avatar->Name), avatar->RarityID);
    // No message is passed, so a missing picture record is not logged for avatars.
    LoadItemPicture(Type::Avatar, avatarID);
}

// ItemID names an avatar type here, not an avatar. The picture therefore comes from that type's
// base avatar and uses the base's own id; without a base no picture is requested.
void StoreBundleImageContainer::PopulateAsCompleteAvatar(const data::StoreBundleItemData& item) {
    SetTitle(Translate("valorroad.newpilot"));
    const auto type =
        _storeContext->DataService ? _storeContext->DataService->GetAvatarType(item.ItemID) : nullptr;
    if (type) SetSubtitle(Translate(type->Name), type->RarityID);
    if (const auto base =
            _storeContext->DataService ? _storeContext->DataService->GetBaseAvatar(item.ItemID) : nullptr)
        LoadItemPicture(Type::Avatar, base->ID);
}

// Shows progress towards the avatar type: the bar compares held blueprints with those needed,
// while the "+" amount is what this item adds and is not counted in the bar.
void StoreBundleImageContainer::PopulateAsAvatarType(const data::StoreBundleItemData& item) {
    SetTitle(Translate("store.blueprints"));
    if (const auto type =
            _storeContext->DataService ? _storeContext->DataService->GetAvatarType(item.ItemID) : nullptr) {
        SetSubtitle(Translate(type->Name), type->RarityID);
        SetBlueprintText(HeldBlueprints(Type::AvatarType, item.ItemID), type->BlueprintsNeeded,
                         type->RarityID);
    }
    SetAmount("+" + std::to_string(item.Amount));
    LoadItemPicture(Type::AvatarType, item.ItemID, "Could not find AvatarVisualData for Avatar with id: {0}");
}

void StoreBundleImageContainer::PopulateAsWeaponMod(const data::StoreBundleItemData& item) {
    const auto weapon =
        _storeContext->DataService ? _storeContext->DataService->GetWeapon(item.ItemID) : nullptr;
    if (weapon) {
        // DataService needs no check here, since a weapon record can only have come from it.
        const auto type = _storeContext->DataService->GetWeaponType(weapon->WeaponTypeID);
        SetTitle(Translate("store.abstractmod", {type ? Translate(type->Name) : std::string{}}));
        SetSubtitle(Translate(weapon->Name), weapon->RarityID);
        _itemRarity = weapon->RarityID;
    }
    LoadItemPicture(Type::Weapon, item.ItemID, "Could not find WeaponVisualData for Weapon with id: {0}");
}

// The name and rarity come from the weapon type, but the picture comes from its base weapon, so
// two lookups are made with the same type id. They fail independently: a missing base leaves the
// texts in place.
void StoreBundleImageContainer::PopulateAsCompleteWeapon(const data::StoreBundleItemData& item) {
    const auto type =
        _storeContext->DataService ? _storeContext->DataService->GetWeaponType(item.ItemID) : nullptr;
    if (type) {
        SetTitle(Translate("valorroad.newweapon"));
        SetSubtitle(Translate(type->Name), type->RarityID);
    }
    const auto base =
        _storeContext->DataService ? _storeContext->DataService->GetBaseWeapon(item.ItemID) : nullptr;
    if (!base) {
        if (_storeContext->Logger)
            _storeContext->Logger->LogError("Could not find Weapon for id: {0}", item.ItemID);
        return;
    }
    LoadItemPicture(Type::Weapon, base->ID);
}

void StoreBundleImageContainer::PopulateAsCompletePerk(const data::StoreBundleItemData& item) {
    SetTitle(Translate("valorroad.newperk"));
    if (const auto perk =
            _storeContext->DataService ? _storeContext->DataService->GetPerk(item.ItemID) : nullptr) {
        SetSubtitle(Translate(perk->Name), perk->RarityID);
        _itemRarity = perk->RarityID;
    }
    LoadItemPicture(Type::PerkBlueprint, item.ItemID, "Could not find PerkVisualData for Perk with id: {0}");
}

// Title, count and artwork are settled separately. Ordinary item 5 is titled "pack.tier2" by its
// id; item 15 with a record of size 0 is titled "pack.tier1" by its size. The "x" count appears
// from 2 upwards.
void StoreBundleImageContainer::PopulateAsPack(const data::StoreBundleItemData& item,
                                               const data::StoreBundleData& bundle) {
    const bool special = IsBundleSpecialOffer(bundle);
    const bool standardID = item.ItemID >= SmallPackStaticItemID && item.ItemID <= LargePackStaticItemID;
    // A pack outside the three standard ids is titled by its size when the static data knows it.
    const auto pack = _storeContext->DataService ? _storeContext->DataService->GetPack(item.ItemID) : nullptr;
    // Size is counted from 0 and the title keys from 1, hence the + 1. The range check keeps the
    // key within the three tiers that GetPackTitleFromItemID also uses.
    if ((special || !standardID) && pack && pack->Size >= 0 && pack->Size <= 2)
        SetTitle(Translate("pack.tier" + std::to_string(pack->Size + 1)));
    else if (!special)
        SetTitle(Translate(GetPackTitleFromItemID(item.ItemID)));
    if (item.Amount > 1) {
        Show(_packAmountContainer, true);
        if (engine::IsAlive(_packAmountText)) _packAmountText->SetText("x" + std::to_string(item.Amount));
    }
    std::int32_t artwork = bundle.AssetID;
    // In a special offer the item id alone decides the artwork, and the bundle's AssetID is
    // overridden even when it is set.
    if (special) {
        switch (item.ItemID) {
            case 15:
            case 36:
                artwork = 14;
                break;
            case 16:
            case 37:
                artwork = 15;
                break;
            default:
                artwork = 13;
                break;
        }
    }
    LoadArtwork(artwork);
}

void StoreBundleImageContainer::PopulateAsBadge(std::int32_t badgeID) {
    const auto badge = _storeContext->DataService ? _storeContext->DataService->GetBadge(badgeID) : nullptr;
    if (badge) {
        SetTitle(Translate("store.badge"));
        SetSubtitle(Translate(badge->Name), badge->RarityID);
        SetRarityFrameColor(RarityColor(badge->RarityID));
    } else {
        // Without a record the title stays blank, and the subtitle is emptied and given the colour
        // of rarity 1.
        SetSubtitle({}, 1);
    }
    // Badges come from the atlas: without a sprite the picture stays as it was.
    if (!_storeContext->MenuItems || !_storeContext->MenuItems->BadgeSprite(badgeID)) {
        if (_storeContext->Logger)
            _storeContext->Logger->LogError("Could not find sprite for Badge with id: {0}", badgeID);
        return;
    }
    LoadItemPicture(Type::Badge, badgeID);
}

// Like a badge, a jet takes the rarity colour on both subtitle and frame. Without a record the
// frame stays hidden, but the picture is still requested by id.
void StoreBundleImageContainer::PopulateAsJet(std::int32_t jetID) {
    SetTitle(Translate("armory.jet"));
    if (const auto jet =
            _storeContext->DataService ? _storeContext->DataService->GetJetTrail(jetID) : nullptr) {
        SetSubtitle(Translate(jet->Name), jet->RarityID);
        SetRarityFrameColor(RarityColor(jet->RarityID));
    }
    LoadItemPicture(Type::Jet, jetID, "Could not find JetTrailVisualData for Jet with id: {0}");
}

// The amount replaces the bundle name that the caller set as the title.
void StoreBundleImageContainer::PopulateAsShardDoubler(const data::StoreBundleItemData& item) {
    SetTitle(std::to_string(item.Amount));
    if (engine::IsAlive(_itemSubtitleText)) _itemSubtitleText->SetEnabled(false);
}

// Works from the item stored by the last Populate, so it does nothing before the first one. Types
// without blueprints fall through, and pictures and other texts are left alone.
void StoreBundleImageContainer::RefreshBlueprintOwnedTexts() {
    if (!_storeContext || !_storeContext->DataService) return;
    const Type type = _item.ItemType();
    if (type == Type::WeaponType) {
        if (const auto record = _storeContext->DataService->GetWeaponType(_item.ItemID))
            SetBlueprintText(HeldBlueprints(type, _item.ItemID), record->BlueprintsNeeded, record->RarityID);
    } else if (type == Type::PerkBlueprint) {
        if (const auto record = _storeContext->DataService->GetPerk(_item.ItemID))
            SetBlueprintText(HeldBlueprints(type, _item.ItemID), record->BlueprintsNeeded, record->RarityID);
    } else if (type == Type::AvatarType) {
        if (const auto record = _storeContext->DataService->GetAvatarType(_item.ItemID))
            SetBlueprintText(HeldBlueprints(type, _item.ItemID), record->BlueprintsNeeded, record->RarityID);
    }
}

// Can be called repeatedly: once _artwork is null there is nothing more to release, so a cleanup
// followed by destruction gives the artwork back once.
void StoreBundleImageContainer::CleanupContainer() {
    // Raised even when no artwork is held, because a load may still be on its way; its callback
    // then finds a newer number and releases the sprite itself.
    ++_artworkRequest;
    _pendingPicture.reset();
    if (engine::IsAlive(_itemLoader)) _itemLoader->UnloadSprite();
    if (_artwork) {
        if (_storeContext && _storeContext->VisualDataService)
            ReleaseMenuSprite(*_storeContext->VisualDataService, MenuSprite::StoreItem, _artworkID);
        // The image is cleared just if it still shows this artwork, so a different sprite placed
        // there since is not wiped.
        if (engine::IsAlive(_itemImage) && _itemImage->sprite == _artwork) _itemImage->sprite = nullptr;
        _artwork = nullptr;
        _artworkID = 0;
    }
}

void StoreBundleImageContainer::OnDestroy() {
    // Runs before the base class teardown, while the loader and context can still be used to give
    // the pictures back.
    CleanupContainer();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::ui
