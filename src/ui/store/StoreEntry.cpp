/*
 * Fills store tiles from a static bundle or a personal slot and turns their clicks into events.
 * Both sources end in PopulateImpl, which picks the animator look, writes the price and hands the
 * items to the image containers; the slot path first builds its own bundle from the slot and
 * applies the claimed state. The shown bundle ID doubles as a drawn marker: an equal ID skips the
 * redraw, and zero forces one. Purchase signals, menu opening and the frame update together carry
 * a claimed free tile to its video state.
 */
#include "ui/store/StoreEntry.h"

#include <algorithm>
#include <cctype>

#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/StoreBundleExtensions.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/UIUtilities.h"
#include "ui/store/StoreBundleImageContainer.h"
#include "ui/store/StoreContext.h"
#include "ui/store/StoreLayout.h"

namespace skyrend::ui {

namespace {

using data::StoreBundleItemType;
using Type = StoreBundleItemType;
using Extensions = data::StoreBundleDataExtensions;

// Callers may pass null, as PopulateCost does when the tile has no original-cost text.
void Show(engine::GameObject* object, bool show) {
    if (engine::IsAlive(object)) object->SetActive(show);
}

// A null context is allowed: static helpers without one, such as GetPackAssetIDFromItemID, fall
// back to the global logger, and the message is dropped if that is null too.
void StoreLogError(const StoreContext* context, std::string_view text) {
    zarvo::IZarvoLog* log = context && context->Logger ? context->Logger.get() : zarvo::GlobalLogger::Get();
    if (log != nullptr) log->LogError(text);
}

bool In(Type type, std::initializer_list<Type> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The slot's items in order (one to three).
std::vector<data::StoreBundleItemData> SlotItems(const data::DynamicStoreSlotData& slot) {
    // The type goes in through SetItemType, so the zero given at construction is just a
    // placeholder.
    const auto item = [](std::int32_t id, Type type, std::int32_t amount) {
        data::StoreBundleItemData made{id, 0, amount};
        made.SetItemType(type);
        return made;
    };
    std::vector<data::StoreBundleItemData> items{item(slot.ItemID, slot.ItemType, slot.Amount)};
    // The third item is looked at only when the second is present, so a slot with Item2Type
    // Invalid yields one item whatever its third fields hold. CheckValidSlotItems counts items the
    // same way.
    if (slot.Item2Type != Type::Invalid) {
        items.push_back(item(slot.Item2ID, slot.Item2Type, slot.Item2Amount));
        if (slot.Item3Type != Type::Invalid)
            items.push_back(item(slot.Item3ID, slot.Item3Type, slot.Item3Amount));
    }
    return items;
}

// Order and amount matter: the same item going from 5 to 10 pieces counts as different. The
// four-iterator form of std::equal also returns false for lists of unequal length instead of
// reading past the shorter one.
bool SameItems(const std::vector<data::StoreBundleItemData>& a,
               const std::vector<data::StoreBundleItemData>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.ItemID == y.ItemID && x.ItemTypeID == y.ItemTypeID && x.Amount == y.Amount;
    });
}

}  // namespace

std::int32_t StoreEntry::GetPackAssetIDFromItemID(std::int32_t id) {
    switch (id) {
        case 14:
        case 35:
            return 13;
        case 15:
        case 36:
            return 14;
        case 16:
        case 37:
            return 15;
        default:
            StoreLogError(nullptr, "Invalid pack ID, returning micro");
            return 13;
    }
}

// The lookups return different record types, hence the generic lambda. Pack types end in the
// default branch and would log an error, which is why PopulateImpl styles packs before it asks for
// a rarity.
zarvo::ItemRarity StoreEntry::GetItemRarity(const StoreContext& context, Type type, std::int32_t id) {
    const data::IDataService* data = context.DataService.get();
    const auto rarity = [](const auto& record) {
        return record ? static_cast<zarvo::ItemRarity>(record->RarityID) : zarvo::ItemRarity::Common;
    };
    switch (type) {
        case Type::Weapon:
            return data ? rarity(data->GetWeapon(id)) : zarvo::ItemRarity::Common;
        case Type::WeaponType:
            return data ? rarity(data->GetWeaponType(id)) : zarvo::ItemRarity::Common;
        case Type::PerkBlueprint:
            return data ? rarity(data->GetPerk(id)) : zarvo::ItemRarity::Common;
        case Type::Avatar:
            return data ? rarity(data->GetAvatar(id)) : zarvo::ItemRarity::Common;
        case Type::Badge:
            return data ? rarity(data->GetBadge(id)) : zarvo::ItemRarity::Common;
        case Type::AvatarType:
            return data ? rarity(data->GetAvatarType(id)) : zarvo::ItemRarity::Common;
        case Type::Jet:
            return data ? rarity(data->GetJetTrail(id)) : zarvo::ItemRarity::Common;
        case Type::Paragon:
        case Type::Gold:
        case Type::Shards:
        case Type::ShardsDoubler:
            return zarvo::ItemRarity::Common;
        default:
            StoreLogError(&context, "Invalid Item Type");
            return zarvo::ItemRarity::Common;
    }
}

// The lists depend on both item count and position. Avatar with Gold passes, Gold with Avatar
// fails because Gold may not lead a pair, and Jet is valid alone or as a later item but not as the
// first of several. PopulateDynamic refuses a special offer that fails here.
bool StoreEntry::CheckValidSlotItems(const data::DynamicStoreSlotData& slot) {
    static constexpr std::initializer_list<Type> singleOne = {
        Type::Avatar,  Type::AvatarType,    Type::Gold,          Type::Pack,   Type::PackCycle,
        Type::Paragon, Type::PerkBlueprint, Type::ShardsDoubler, Type::Weapon, Type::WeaponType,
        Type::Jet};
    static constexpr std::initializer_list<Type> doubleOne = {
        Type::Avatar,        Type::AvatarType, Type::Pack,      Type::PackCycle,
        Type::PerkBlueprint, Type::Weapon,     Type::WeaponType};
    static constexpr std::initializer_list<Type> doubleTwo = {
        Type::Gold,    Type::Pack,          Type::Badge,         Type::Jet,    Type::PackCycle,
        Type::Paragon, Type::PerkBlueprint, Type::ShardsDoubler, Type::Weapon, Type::WeaponType};
    static constexpr std::initializer_list<Type> tripleOne = {
        Type::Avatar, Type::AvatarType, Type::Pack, Type::PackCycle, Type::Weapon, Type::WeaponType};
    static constexpr std::initializer_list<Type> tripleTwo = {
        Type::Jet, Type::Pack, Type::PackCycle, Type::Badge, Type::Gold, Type::Paragon, Type::ShardsDoubler};
    if (slot.Item2Type == Type::Invalid) return In(slot.ItemType, singleOne);
    if (slot.Item3Type == Type::Invalid) return In(slot.ItemType, doubleOne) && In(slot.Item2Type, doubleTwo);
    return In(slot.ItemType, tripleOne) && In(slot.Item2Type, tripleTwo) && In(slot.Item3Type, tripleTwo);
}

void StoreEntry::Awake() {
    MonoPoolable::Awake();
    // Both buttons lead to the same handler, which tells a purchase from a video by the tile's
    // state. The tokens are kept because the lambdas capture this and must be removed in
    // OnDestroy.
    if (engine::IsAlive(_button)) _buttonClick = _button->onClick.Add([this] { OnClicked(); });
    if (engine::IsAlive(_videoButton)) _videoClick = _videoButton->onClick.Add([this] { OnClicked(); });
    SetVideoActive(false);
}

void StoreEntry::OnDestroy() {
    // The signal and both buttons hold callbacks into this tile, so they are detached before the
    // base class tears it down.
    ListenToPurchases(false);
    if (engine::IsAlive(_button)) _button->onClick.Remove(_buttonClick);
    if (engine::IsAlive(_videoButton)) _videoButton->onClick.Remove(_videoClick);
    MonoPoolable::OnDestroy();
}

// Returns the tile to an undrawn state for reuse. The zeroed ID matters most: without it,
// refilling the tile with the bundle it last showed would stop at PopulateImpl's equal-ID test
// after the artwork had already been cleaned up.
void StoreEntry::Release() {
    MonoPoolable::Release();
    CleanUpAsset();
    ClearVideoState();
    ListenToPurchases(false);
    _bundleID = 0;
    _tempStoreBundle = nullptr;
    _dynamicSlotData = nullptr;
}

void StoreEntry::ListenToPurchases(bool listen) {
    const auto signal = _storeContext ? _storeContext->PurchasedWithGameCurrencySignal : nullptr;
    // Repeated calls are harmless: _listening records the current registration, so each refill can
    // ask to listen without registering twice. Without a signal the flag stays unchanged and a
    // later call can still register.
    if (!signal || listen == _listening) return;
    if (listen)
        signal->Register(this, &StoreEntry::OnAnyBundlePurchased);
    else
        signal->UnRegister(this, &StoreEntry::OnAnyBundlePurchased);
    _listening = listen;
}

std::string StoreEntry::Translate(const std::string& key, std::vector<std::string> parameters) const {
    // An empty key gives empty text, which lets callers pass an unset banner or offer text
    // directly. With no localization bound, the key itself is shown.
    if (key.empty()) return {};
    return _storeContext && _storeContext->Localization
               ? _storeContext->Localization->Translate(key, parameters)
               : key;
}

double StoreEntry::Now() const {
    return Clock ? Clock() : static_cast<double>(engine::Time::ScaledTime());
}

// The returned pointer is borrowed from the player's cached data and is meant for immediate use.
// Null means that some link on the way there is not loaded yet.
const std::vector<std::shared_ptr<data::DynamicStoreSlotData>>* StoreEntry::Slots() const {
    if (!_storeContext || !_storeContext->PlayerCache || !_storeContext->PlayerCache->UserData)
        return nullptr;
    const auto& slots = _storeContext->PlayerCache->UserData->DynamicStoreSlots;
    return slots ? &*slots : nullptr;
}

void StoreEntry::Trigger(const char* name) {
    if (engine::IsAlive(_animator)) _animator->SetTrigger(name);
}

void StoreEntry::SetCost(std::string text) {
    // The label is stored even when the tile has no text object, so CostLabel reports the price
    // either way.
    _costLabel = text;
    if (engine::IsAlive(_costText)) _costText->SetText(std::move(text));
}

void StoreEntry::PopulateStatic(Bundle bundle, std::shared_ptr<StoreContext> storeContext) {
    _storeContext = std::move(storeContext);
    _isPurchasedDynamic = false;
    _isSpecialOffer = false;
    _dynamicSlotData = nullptr;
    // Another bundle: a video offer belonged to the one shown before.
    if (bundle && bundle->ID != _bundleID) ClearVideoState();
    // Stored before drawing because clicks send this pointer. When the ID is unchanged
    // PopulateImpl returns early, and the new pointer is still the one a click raises.
    _tempStoreBundle = bundle;
    PopulateImpl(bundle);
}

// Gives up without touching the drawn content when the slots are refreshing, the index is out of
// range, or the slot or its bundle is missing. Otherwise it merges the slot's items with the
// prices of the static bundle and draws the result.
void StoreEntry::PopulateDynamic(int dynamicBundleIndex, std::shared_ptr<StoreContext> storeContext) {
    _storeContext = std::move(storeContext);
    if (!_storeContext || _storeContext->WaitingForDynamicStoreRefresh) return;
    // Personal slots need the purchase signal to learn that their free bundle was claimed;
    // PopulateStatic does not register for it.
    ListenToPurchases(true);
    const auto* slots = Slots();
    if (slots == nullptr || dynamicBundleIndex < 0 || dynamicBundleIndex >= static_cast<int>(slots->size()) ||
        !(*slots)[dynamicBundleIndex] || !_storeContext->DataService)
        return;
    // Copying the shared pointer keeps the slot alive for the rest of the method, even if the
    // player's slot list is replaced meanwhile.
    const auto slot = (*slots)[dynamicBundleIndex];
    const auto bundle = _storeContext->DataService->GetStoreBundleData(slot->BundleID);
    if (!bundle) return;
    const bool special = StoreLayout::IsSpecialOfferCategory(bundle->CategoryID);
    if (special && !CheckValidSlotItems(*slot)) {
        StoreLogError(_storeContext.get(), "Invalid item for bundle with id:" + std::to_string(bundle->ID) +
                                               " in slot " + std::to_string(dynamicBundleIndex) +
                                               " of special offers.");
        return;
    }
    if (_bundleID != 0 && _bundleID != bundle->ID) ClearVideoState();
    std::vector<data::StoreBundleItemData> items = SlotItems(*slot);
    // The same bundle with other items (a refreshed slot) is drawn again, not kept.
    if (_bundleID == bundle->ID && _tempStoreBundle && !SameItems(_tempStoreBundle->Items, items)) {
        // Zeroing the ID is what gets past PopulateImpl's equal-ID test; the old artwork has to go
        // first, since PopulateImpl skips its own cleanup when the ID is zero.
        CleanUpAsset();
        _bundleID = 0;
    }
    _dynamicSlotData = slot;
    // A fresh bundle is built because the items come from the slot, while the static row must stay
    // as it is. Fields are copied one by one, so anything else drawing or purchase code reads from
    // the shown bundle has to be added here.
    auto shown = std::make_shared<data::StoreBundleData>();
    shown->ID = bundle->ID;
    shown->Name = bundle->Name;
    shown->AssetID = bundle->AssetID;
    shown->PriceUSD = bundle->PriceUSD;
    shown->PriceParagon = bundle->PriceParagon;
    shown->PriceParagonOriginal = bundle->PriceParagonOriginal;
    shown->PriceGold = bundle->PriceGold;
    shown->Items = std::move(items);
    // Set before RefreshDynamicBundleDisplay, which reads it to decide whether the containers
    // refresh their blueprint texts.
    _isSpecialOffer = special;

    const data::OfferDetails* offer = slot->OfferDetails.get();
    if (special) {
        if (engine::IsAlive(_offerTitle))
            _offerTitle->SetText(offer ? Translate(offer->OfferName) : std::string{});
        // Without an offer the name is empty and matches neither constant, so both subheaders are
        // hidden. A match therefore proves that offer is not null, and the code below reads
        // TriggerValue without another check.
        const std::string name = offer ? offer->OfferName : std::string{};
        Show(_levelOfferSubheader, name == OfferLevelName);
        Show(_leagueOfferSubheader, name == OfferLeagueName);
        if (name == OfferLeagueName) {
            // For a league offer the trigger value is a league ID to look up; for a level offer it
            // is the number shown as the threshold.
            const auto league = _storeContext->DataService->GetLeagueByID(offer->TriggerValue);
            if (!league) {
                StoreLogError(_storeContext.get(), "Invalid league id for special offer");
            } else {
                if (engine::IsAlive(_leagueOfferText)) _leagueOfferText->SetText(Translate(league->Name));
                if (engine::IsAlive(_leagueOfferIcon) && _storeContext->LeagueAtlas)
                    _leagueOfferIcon->sprite = _storeContext->LeagueAtlas->GetSprite(league->Asset);
            }
        } else if (name == OfferLevelName && engine::IsAlive(_levelOfferThreshold)) {
            _levelOfferThreshold->SetText(zarvo::LUTUtility::GetIntStringFromLUT(offer->TriggerValue));
        }
    } else {
        Show(_levelOfferSubheader, false);
        Show(_leagueOfferSubheader, false);
    }
    if (engine::IsAlive(_valueMultiplierObject)) {
        // The label needs a discount value; hiding it otherwise also clears what an earlier offer
        // left on a reused tile.
        const bool value = offer != nullptr && !offer->DiscountValue.empty();
        _valueMultiplierObject->SetActive(value);
        if (value && engine::IsAlive(_valueMultiplierText))
            _valueMultiplierText->SetText(
                "<size=80>" + offer->DiscountValue + " </size>\n" +
                data::StoreBundleDataExtensions::ToUpperInvariant(Translate(offer->DiscountText)));
    }
    // Must be in place before PopulateImpl, which chooses between the special-offer look and the
    // normal one by category.
    shown->CategoryID = bundle->CategoryID;
    _tempStoreBundle = shown;
    // Runs before PopulateImpl so that the claimed flag is already right when the price is
    // written. If the same bundle is already drawn, PopulateImpl returns at once and this call
    // alone brings the claimed state up to date.
    RefreshDynamicBundleDisplay(dynamicBundleIndex);
    PopulateImpl(_tempStoreBundle);
}

void StoreEntry::PopulateImpl(const Bundle& bundle) {
    // A redraw of the same bundle is skipped, so code that needs one must set _bundleID to zero
    // first, as Release and the changed-items paths do.
    if (!bundle || bundle->ID == _bundleID) return;
    const bool special = StoreLayout::IsSpecialOfferCategory(bundle->CategoryID);
    const Type first = bundle->Items.empty() ? Type::Invalid : bundle->Items.front().ItemType();
    if (!special) {
        // The order of these tests decides the look: a free bundle gets the generic one even if it
        // holds a pack or a weapon.
        if (first == Type::ShardsDoubler || first == Type::Gold || Extensions::IsFree(*bundle)) {
            Trigger("Generic");
        } else if (first == Type::Pack || first == Type::PackCycle) {
            Trigger("Packs");
        } else if (first == Type::Paragon) {
            // IDs up to 3 use the plain look. Of the higher ones, 4 shows the popular banner and 6
            // the best-value banner, while 5 leaves the key empty and so hides the banner.
            if (bundle->ID > 3) {
                Trigger("ParagonHighTier");
                std::string banner;
                if (bundle->ID == ParagonBundleIDTierSix) banner = "store.bestvalue";
                if (bundle->ID == ParagonBundleIDTierFour) banner = "store.popular";
                if (engine::IsAlive(_bestValueText)) _bestValueText->SetText(Translate(banner));
                Show(_bestValueBanner, !banner.empty());
            } else {
                Trigger("Paragon");
            }
        } else if (_storeContext) {
            switch (GetItemRarity(*_storeContext, first, bundle->Items.front().ItemID)) {
                case zarvo::ItemRarity::Common:
                    Trigger("Common");
                    break;
                case zarvo::ItemRarity::Rare:
                    Trigger("Rare");
                    break;
                case zarvo::ItemRarity::Epic:
                    Trigger("Epic");
                    break;
                case zarvo::ItemRarity::Legendary:
                    Trigger("Legendary");
                    break;
                default:
                    StoreLogError(_storeContext.get(), "Invalid item rarity somehow");
                    Trigger("Generic");
                    break;
            }
        }
        // Written for both outcomes, so a reused tile that showed a weapon drops the flag with its
        // next ordinary bundle.
        if (engine::IsAlive(_animator)) _animator->SetBool("WeaponMod", first == Type::Weapon);
    } else {
        switch (first) {
            case Type::Paragon:
                Trigger("Paragon");
                break;
            case Type::Gold:
                Trigger("Gold");
                break;
            case Type::Weapon:
                Trigger("WeaponMod");
                break;
            case Type::WeaponType:
                Trigger("NewWeapon");
                break;
            case Type::PerkBlueprint:
                Trigger("Perks");
                break;
            case Type::Avatar:
            case Type::AvatarType:
                Trigger("Pilot");
                break;
            case Type::Pack:
            case Type::PackCycle:
                Trigger("Packs");
                break;
            case Type::Jet:
                Trigger("Jets");
                break;
            case Type::ShardsDoubler:
                Trigger("Shards");
                break;
            default:
                break;
        }
    }
    // A nonzero ID means that artwork of the previous bundle may still be in the containers; it is
    // cleaned up before the ID is overwritten.
    if (_bundleID != 0) CleanUpAsset();
    _bundleID = bundle->ID;
    PopulateCost(*bundle);

    // Works on a copy because the three-item layout below swaps entries; the tile's own list must
    // keep its order for the next bundle.
    std::vector<StoreBundleImageContainer*> containers = _bundleImageContainers;
    // Extra items are logged and left out rather than overrunning the list: four items with three
    // containers draw the first three.
    const std::size_t count = std::min(bundle->Items.size(), containers.size());
    if (bundle->Items.size() > containers.size()) {
        zarvo::IZarvoLog* log =
            _storeContext && _storeContext->Logger ? _storeContext->Logger.get() : zarvo::GlobalLogger::Get();
        if (log != nullptr)
            log->LogError(
                "{0}.{1} Called with bundle {2} that has {3} items in it. However the entry only supports "
                "{4} "
                "items!",
                "StoreEntry", "PopulateImpl", bundle->ID, bundle->Items.size(), containers.size());
    }
    // With three items the first stays in container 0, and the other two move to a pair chosen by
    // the first item's type: an avatar or pack uses the vertical pair, a weapon the horizontal
    // one. If that pair has fewer than two containers, the default ones are kept.
    if (bundle->Items.size() == 3 && containers.size() >= 3) {
        const bool vertical = In(first, {Type::Avatar, Type::Pack, Type::AvatarType});
        const auto& pair = vertical ? _verticalImageContainers : _horizontalImageContainers;
        if (pair.size() >= 2) {
            for (std::size_t i = 1; i < 3; ++i) {
                // The replaced container leaves the local list, so the loop below can no longer
                // hide it; it has to be switched off here.
                if (engine::IsAlive(containers[i])) containers[i]->GetGameObject().SetActive(false);
                containers[i] = pair[i - 1];
            }
        }
    }
    for (std::size_t i = 0; i < containers.size(); ++i) {
        StoreBundleImageContainer* container = containers[i];
        if (!engine::IsAlive(container)) continue;
        container->GetGameObject().SetActive(i < count);
        if (i < count) container->Populate(*bundle, bundle->Items[i], _storeContext);
    }
}

// Gold wins over paragon when a bundle has both prices. With PriceParagon 80 and
// PriceParagonOriginal 100, the tile costs 80 and shows 100 as the older price; equal values show
// no older price.
void StoreEntry::PopulateCost(const data::StoreBundleData& bundle) {
    // Hidden up front because just the discounted paragon branch turns it on again, and a reused
    // tile may still show it.
    Show(engine::IsAlive(_originalCostText) ? &_originalCostText->GetGameObject() : nullptr, false);
    const bool free = Extensions::IsFree(bundle);
    if (free) {
        _purchaseType = PurchaseType::Gold;
        _inGameCurrencyCost = 0;
    } else if (bundle.PriceGold >= 1) {
        _purchaseType = PurchaseType::Gold;
        _inGameCurrencyCost = bundle.PriceGold;
    } else if (bundle.PriceParagon >= 1) {
        _purchaseType = PurchaseType::Paragon;
        _inGameCurrencyCost = bundle.PriceParagon;
        if (bundle.PriceParagonOriginal > 0 && bundle.PriceParagonOriginal != bundle.PriceParagon &&
            engine::IsAlive(_originalCostText)) {
            _originalCostText->SetText(ParagonPricePrefix + std::to_string(bundle.PriceParagonOriginal));
            _originalCostText->GetGameObject().SetActive(true);
        }
    }
    // Checked after the price is worked out, so a claimed tile still records its currency and cost
    // while the label reads as claimed.
    if (_isPurchasedDynamic) {
        SetCost(Translate("store.claimed"));
        if (engine::IsAlive(_animator)) _animator->SetBool("Collected", true);
        return;
    }
    // Clears the flag that a claimed slot may have left on this tile.
    if (engine::IsAlive(_animator)) _animator->SetBool("Collected", false);
    if (free)
        SetCost(Translate("store.free"));
    else
        SetCost((_purchaseType == PurchaseType::Gold ? GoldPricePrefix : ParagonPricePrefix) +
                std::to_string(_inGameCurrencyCost));
}

// Brings a drawn tile in line with its slot: claimed state first, then the items, then the
// free-bundle state. If the items changed, it starts over through PopulateDynamic, which calls
// back here.
void StoreEntry::RefreshDynamicBundleDisplay(int dynamicBundleIndex) {
    if (_bundleImageContainers.empty()) {
        StoreLogError(_storeContext.get(),
                      "Bundle image containers empty in storeentry::refreshdynamicbundledisplay");
        return;
    }
    if (!_isSpecialOffer)
        for (StoreBundleImageContainer* container : _bundleImageContainers)
            if (engine::IsAlive(container)) container->RefreshBlueprintOwnedTexts();
    const auto* slots = Slots();
    if (slots == nullptr || dynamicBundleIndex < 0 || dynamicBundleIndex >= static_cast<int>(slots->size()) ||
        !(*slots)[dynamicBundleIndex]) {
        StoreLogError(_storeContext.get(),
                      "Dynamic Store Slot null in StoreEntry::RefreshDynamicBundleDisplay!");
        return;
    }
    const auto slot = (*slots)[dynamicBundleIndex];
    const auto bundle =
        _storeContext->DataService ? _storeContext->DataService->GetStoreBundleData(slot->BundleID) : nullptr;
    if (!bundle) {
        StoreLogError(_storeContext.get(),
                      "Invalid bundle ID! Bundle null in StoreEntry::RefreshDynamicBundleDisplay!");
        return;
    }
    if (_isPurchasedDynamic != slot->IsPurchased) {
        // The flag is assigned first because PopulateCost reads it to choose between the claimed
        // label and the price.
        _isPurchasedDynamic = slot->IsPurchased;
        PopulateCost(*bundle);
    }
    if (_tempStoreBundle && !_tempStoreBundle->Items.empty()) {
        const auto& items = _tempStoreBundle->Items;
        // Later items are compared only as far as the shown bundle has them. When called from
        // PopulateDynamic the shown bundle was just built from this slot, so nothing differs and
        // the restart below does not repeat.
        const bool differs = items[0].ItemType() != slot->ItemType || items[0].ItemID != slot->ItemID ||
                             (items.size() > 1 &&
                              (items[1].ItemType() != slot->Item2Type || items[1].ItemID != slot->Item2ID)) ||
                             (items.size() > 2 &&
                              (items[2].ItemType() != slot->Item3Type || items[2].ItemID != slot->Item3ID));
        if (differs && _dynamicSlotData) {
            CleanUpAsset();
            _bundleID = 0;  // rebuilt from the slot
            PopulateDynamic(dynamicBundleIndex, _storeContext);
            return;
        }
    }
    _dynamicSlotData = slot;
    _isFreeBundle = Extensions::IsFree(*bundle);
    if (_isFreeBundle) {
        Trigger("Free");
        // A bundle claimed earlier goes straight to the video state. One claimed just now has a
        // flip waiting or running, and showing the video here would cut that short.
        if (slot->IsPurchased && !_needsFreeBundleFlip && _flipAt < 0.0) SetVideoActive(true);
    }
}

void StoreEntry::Update() {
    if (_flipAt >= 0.0 && Now() >= _flipAt) {
        // Reset before switching so the flip happens once; any negative value means that none is
        // pending.
        _flipAt = -1.0;
        SetVideoActive(true);
    }
    UpdateTimer();
}

void StoreEntry::UpdateTimer() {
    if (!_dynamicSlotData || !engine::IsAlive(_timerText) || !_storeContext) return;
    std::int64_t now = 0;
    const bool known = ServerNow
                           ? ServerNow(now)
                           : _storeContext->ServerTime && _storeContext->ServerTime->TryGetServerTime(now);
    // Until a server time is known, the timer text stays as it was.
    if (!known) return;
    // Clamped at zero so an expired slot never shows a negative time: with expiry at 1000, a clock
    // of 940 leaves 60 seconds, while 1000 or later gives 0 and the new-items text.
    const std::int64_t left = std::max<std::int64_t>(0, _dynamicSlotData->ExpirationDate - now);
    std::string text = "<alpha=#80>";
    if (left < 1)
        text += Translate("store.newitems");
    else if (_storeContext->Localization)
        text +=
            zarvo::UIUtilities::ToDisplayTime(static_cast<std::int32_t>(left), *_storeContext->Localization);
    _timerText->SetText(std::move(text));
}

void StoreEntry::OnClicked() {
    // A claimed slot cannot be bought again, so its clicks count only while it offers a video.
    if (_isPurchasedDynamic && !_isVideoRewardShowing) return;
    StoreEntryClickedEventHandler.Invoke(_tempStoreBundle, _isVideoRewardShowing);
}

// Just marks the tile. The countdown starts in OnMenuOpen, so the flip is timed from entering the
// store and not from the purchase.
void StoreEntry::OnAnyBundlePurchased(const std::shared_ptr<const data::StoreBundleData>& bundle,
                                      const std::vector<data::StoreBundleItemData>&, zarvo::CurrencyType) {
    if (bundle && bundle->ID == _bundleID && _isFreeBundle) _needsFreeBundleFlip = true;
}

void StoreEntry::OnMenuOpen() {
    TryStartFreeBundleFlip();
}

void StoreEntry::TryStartFreeBundleFlip() {
    if (!_needsFreeBundleFlip) return;
    // Consuming the mark keeps a second opening of the menu from restarting the countdown. Opened
    // at 10.0 s, the tile flips at the first update from 12.0 s on.
    _needsFreeBundleFlip = false;
    _flipAt = Now() + TimeToFlipFreeEntry;
}

void StoreEntry::SetVideoActive(bool active) {
    _isVideoRewardShowing = active;
    Show(_videoStateObject, active);
    if (engine::IsAlive(_entryStateAnimator)) _entryStateAnimator->SetBool("Video", active);
    if (engine::IsAlive(_videoAnimator) && engine::IsAlive(_videoButton)) {
        const IAdService* ads = _storeContext ? _storeContext->AdService.get() : nullptr;
        // Availability is sampled at this moment and not tracked afterwards. Without an ad
        // service, as in Awake before a context is set, the video part is shown as redeemed.
        const bool available =
            ads != nullptr && ads->CanShowRewardedVideo() && !ads->IsRewardedVideoPlacementCapped();
        _videoAnimator->SetBool("Redeemed", !available);
    }
}

// Cancels a flip at either stage, waiting for the menu or counting down, so it cannot fire on the
// bundle shown next.
void StoreEntry::ClearVideoState() {
    _needsFreeBundleFlip = false;
    _flipAt = -1.0;
    if (_isVideoRewardShowing) SetVideoActive(false);
}

void StoreEntry::CleanUpAsset() {
    if (_bundleImageContainers.empty()) {
        StoreLogError(_storeContext.get(), "Bundle image containers empty in storeentry::cleanupasset");
        return;
    }
    // The two extra layouts are cleaned as well, because a three-item bundle may have drawn its
    // second and third items there and the tile does not record which pair it used.
    for (StoreBundleImageContainer* container : _bundleImageContainers)
        if (engine::IsAlive(container)) container->CleanupContainer();
    for (StoreBundleImageContainer* container : _horizontalImageContainers)
        if (engine::IsAlive(container)) container->CleanupContainer();
    for (StoreBundleImageContainer* container : _verticalImageContainers)
        if (engine::IsAlive(container)) container->CleanupContainer();
}

// --- the shard doubler tile ---

void ShardDoublerStoreEntry::Awake() {
    ZarvoBehaviour::Awake();
    if (engine::IsAlive(_button)) _click = _button->onClick.Add([this] { OnClicked(); });
}

void ShardDoublerStoreEntry::OnDestroy() {
    if (engine::IsAlive(_button)) _button->onClick.Remove(_click);
    ZarvoBehaviour::OnDestroy();
}

void ShardDoublerStoreEntry::Populate(const data::StoreBundleData& bundle,
                                      std::shared_ptr<StoreContext> storeContext) {
    _storeContext = std::move(storeContext);
    _bundleID = bundle.ID;
    // A bundle without items is described with an amount of 0.
    const std::string amount = bundle.Items.empty() ? "0" : std::to_string(bundle.Items.front().Amount);
    if (engine::IsAlive(_descriptionText))
        _descriptionText->SetText(
            _storeContext && _storeContext->Localization
                ? _storeContext->Localization->Translate("store.doublersdescription", {amount})
                : std::string("store.doublersdescription"));
    std::string cost;
    if (Extensions::IsFree(bundle)) {
        _inGameCurrencyCost = 0;
        cost = _storeContext && _storeContext->Localization
                   ? _storeContext->Localization->Translate("store.free")
                   : "store.free";
    } else if (bundle.PriceGold >= 1) {
        _inGameCurrencyCost = bundle.PriceGold;
        cost = StoreEntry::GoldPricePrefix + std::to_string(bundle.PriceGold);
    } else if (bundle.PriceParagon >= 1) {
        _inGameCurrencyCost = bundle.PriceParagon;
        cost = StoreEntry::ParagonPricePrefix + std::to_string(bundle.PriceParagon);
    }
    // A bundle that is neither free nor priced in gold or paragon leaves cost empty, and the text
    // is then not rewritten.
    if (engine::IsAlive(_costText) && !cost.empty()) _costText->SetText(cost);
    if (engine::IsAlive(_preDiscountCostText)) _preDiscountCostText->GetGameObject().SetActive(false);
    UpdateShardsOwned();
}

// Shows 0 while no player profile is loaded. Populate calls it once; after that, the owner of the
// tile must call it when the balance changes.
void ShardDoublerStoreEntry::UpdateShardsOwned() {
    if (!_storeContext || !engine::IsAlive(_ownedText)) return;
    const auto& user = _storeContext->PlayerCache ? _storeContext->PlayerCache->UserData : nullptr;
    const std::int32_t owned = user && user->Profile ? user->Profile->DoublerShards : 0;
    _ownedText->SetText(std::to_string(owned));
}

void ShardDoublerStoreEntry::OnClicked() {
    // The bundle is looked up again by ID at each click, so the current static row is used, and no
    // event is raised if the row is missing.
    const auto bundle = _storeContext && _storeContext->DataService
                            ? _storeContext->DataService->GetStoreBundleData(_bundleID)
                            : nullptr;
    if (!bundle) return;
    // A copy carries the doublers: the static row is shared with other screens and the loopback room.
    auto copy = std::make_shared<data::StoreBundleData>(*bundle);
    data::StoreBundleItemData doublers{0, 0, DoublersPerClick};
    doublers.SetItemType(Type::ShardsDoubler);
    // Replaces the whole item list: whatever the row holds, the event carries one entry of 1000
    // doublers.
    copy->Items = {doublers};
    // The second argument is false because this tile has no video offer.
    ShardDoublerClickedEventHandler.Invoke(copy, false);
}

}  // namespace skyrend::ui
