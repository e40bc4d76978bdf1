/*
 * Fills and runs the purchase confirmation screen: one to three bundle items shown as turnable
 * cards, a price button and an optional discount badge. When the screen comes in it stores the
 * bundle and queues timed steps, and its Tick runs those steps to fill the entries. An entry
 * raises events for its info button and for pointer presses; the screen answers by opening one
 * info panel at a time and by sending the drag to the pressed entry. Buying either opens the
 * rewards screen straight from the bundle's items (simulated bundles) or goes through the purchase
 * helper and continues in its success callback. Leaving the screen drops the queued steps before
 * clearing the entries, so a late step cannot refill a cleared card.
 */
#include "ui/purchase/ConfirmPurchase.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/Avatar.h"
#include "data/staticdata/Badge.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/JetTrailData.h"
#include "data/staticdata/Pack.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/Weapon.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/util/ColorExtensions.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "localization/texts/TermPicks.h"
#include "online/client/GameSignals.h"
#include "ui/armory/WeaponStatsView.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

using Type = data::StoreBundleItemType;

// A missing label is skipped, as are missing objects and sliders in the next two helpers, so Fill
// can write to any designer reference without checking it first.
void SetText(engine::ui::Text* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void SetSlider(engine::ui::Slider* slider, float value) {
    if (slider != nullptr) slider->SetValueWithoutNotify(value);
}

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// ---- the entry ----

void ConfirmPurchaseEntry::Awake() {
    ZarvoBehaviour::Awake();
    if (_additionalInfoButton != nullptr) {
        // The tokens are kept so that OnDestroy can remove exactly these two handlers; both
        // lambdas capture this and must not outlive the entry.
        _infoClick = _additionalInfoButton->onClick.Add([this] { OnAdditionalInfoButtonPressed(); });
        _infoDown = _additionalInfoButton->PointerDown.Add([this] { OnPointerDown(); });
    }
}

void ConfirmPurchaseEntry::OnDestroy() {
    // The button is a separate object that may be destroyed before the entry, so the pointer is
    // checked for being alive as well as for null.
    if (_additionalInfoButton != nullptr && engine::IsAlive(_additionalInfoButton)) {
        _additionalInfoButton->onClick.Remove(_infoClick);
        _additionalInfoButton->PointerDown.Remove(_infoDown);
    }
    ZarvoBehaviour::OnDestroy();
}

float ConfirmPurchaseEntry::Now() const {
    // A set Clock replaces the engine's time. The idle-spin deadline is both set and compared
    // through this method, so the two sides share one time source.
    return Clock ? Clock() : engine::Time::ScaledTime();
}

std::string ConfirmPurchaseEntry::T(const std::string& term,
                                    const std::vector<std::string>& parameters) const {
    // Without a localization service the raw term is shown and the parameters are dropped.
    return Localization ? Localization->Translate(term, parameters) : term;
}

std::string ConfirmPurchaseEntry::RarityHex(std::int32_t rarity) const {
    const zarvo::WeaponCardPalette* palette =
        CustomColors ? CustomColors->RarityToColorPalette(rarity) : nullptr;
    // The fallback is opaque white, so text stays readable when the palette is missing. The result
    // has no leading '#'; callers add it inside their color tags.
    return palette != nullptr ? zarvo::ColorExtensions::ToHex(palette->ModName) : "FFFFFFFF";
}

std::string ConfirmPurchaseEntry::Colored(const std::string& text, std::int32_t rarity) const {
    return "<color=#" + RarityHex(rarity) + ">" + text + "</color>";
}

bool ConfirmPurchaseEntry::IsSpecialOffer(const data::StoreBundleData& bundle) {
    // This choice decides how several item types look. For an offer, a weapon type, perk blueprint
    // or avatar type is presented as a new unlock with no blueprint progress, and a pack takes its
    // size from its static record instead of from the bundle.
    return bundle.CategoryID == 6 || bundle.CategoryID == 7;
}

// Maps the ID of a bundle's first item to a pack size: 3 and 4 give 0, 5 gives 1, 6 gives 2. Any
// other ID, including the 0 that FillPack passes for a missing or empty bundle, logs an error and
// gives 0.
std::int32_t ConfirmPurchaseEntry::GetPackCycleSize(std::int32_t itemID) {
    switch (itemID) {
        case 3:
        case 4:
            return 0;
        case 5:
            return 1;
        case 6:
            return 2;
        default:
            if (zarvo::IZarvoLog* log = Logger())
                log->LogError("Invalid pack cycle size for confirm purchase display", {});
            return 0;
    }
}

void ConfirmPurchaseEntry::PopulateEntry(const data::StoreBundleItemData& item,
                                         std::shared_ptr<const data::StoreBundleData> bundle) {
    // The item and bundle must be stored before Fill runs: Fill reads _bundle to tell offers apart
    // and to find pack data.
    _entryItem = item;
    _bundle = std::move(bundle);
    // Fill can return early when static data is missing, so the weapon and perk of an earlier item
    // are dropped first. Otherwise the stats button below would open the stats of the wrong item.
    _currentlyHandlingWeapon.reset();
    _currentlyHandlingPerk.reset();
    // FillPack turns the count on for an offer with more than one pack and does not turn it off,
    // so it starts hidden here.
    SetActive(_packCountObject, false);
    Fill(item);
    // Read after Fill, which sets one of the two for items that have stats to show. For any other
    // item the info button is hidden.
    const bool stats = _currentlyHandlingWeapon || _currentlyHandlingPerk;
    if (_additionalInfoButton != nullptr) _additionalInfoButton->GetGameObject().SetActive(stats);
}

// Each case picks the card's layout first and then writes its labels, so a missing static record
// still leaves the right layout with fewer texts. ShowPicture comes after the record check in the
// cases that need a record; without it the card is not marked as showing and Tick does not spin
// it.
void ConfirmPurchaseEntry::Fill(const data::StoreBundleItemData& item) {
    const bool offer = _bundle && IsSpecialOffer(*_bundle);
    const data::IDataService* data = DataService.get();
    const std::string amount = std::to_string(item.Amount);
    auto layout = [&](const char* trigger) {
        // The layout name is recorded even when there is no animator to trigger.
        _layout = trigger;
        if (_entryAnimator != nullptr) _entryAnimator->SetTrigger(engine::Animator::StringToHash(trigger));
    };
    // Takes any player record with a BlueprintsCollected count; a player with no record for the
    // item owns 0.
    auto owned = [&](auto record) { return record ? record->BlueprintsCollected : 0; };
    switch (item.ItemType()) {
        case Type::Gold:
        case Type::Paragon: {
            const bool gold = item.ItemType() == Type::Gold;
            layout(gold ? "Gold" : "Paragon");
            SetText(_categoryHeader, T(gold ? "store.gold" : "store.paragon"));
            SetText(_amountHeader, std::string("<color=#") + (gold ? GoldAmountColor : ParagonAmountColor) +
                                       ">" + amount + "</color>");
            SetText(_itemAdditionalDetailsText, T(gold ? "valorroad.loregold" : "valorroad.loreparagon"));
            // The currency picture is chosen by the bundle's asset, not by the item's ID; without
            // a bundle the ID is 0.
            ShowPicture(item.ItemType(), _bundle ? _bundle->AssetID : 0);
            return;
        }
        case Type::Weapon: {
            layout("Weapon");
            const auto weapon = data ? data->GetWeapon(item.ItemID) : nullptr;
            if (!weapon) return;
            // Safe to use data without a check here, because a non-null weapon can only have come
            // from a non-null service.
            const auto type = data->GetWeaponType(weapon->WeaponTypeID);
            _itemRarity = weapon->RarityID;
            _currentlyHandlingWeapon = weapon;
            // A weapon whose type is missing still gets its header, with an empty string in place
            // of the type name.
            SetText(_categoryHeader, T("store.weaponmod", {type ? T(type->Name) : std::string()}));
            SetText(_nameHeader, Colored(T(weapon->Name), weapon->RarityID));
            SetText(_itemAdditionalDetailsText, T("valorroad.loreweapon"));
            SetText(_itemLoreText, Colored(T(weapon->Description), weapon->RarityID));
            ShowPicture(item.ItemType(), item.ItemID);
            return;
        }
        case Type::WeaponType: {
            const auto type = data ? data->GetWeaponType(item.ItemID) : nullptr;
            if (offer) {
                layout("NewWeapon");
                SetText(_categoryHeader, T("valorroad.newweapon"));
                const auto base = data ? data->GetBaseWeapon(item.ItemID) : nullptr;
                _currentlyHandlingWeapon = base;
                // The name takes the base weapon's rarity colour when there is a base weapon and
                // falls back to the type's own. The picture below has no fallback and needs the
                // base weapon.
                if (type)
                    SetText(_nameHeader, Colored(T(type->Name), base ? base->RarityID : type->RarityID));
                SetText(_itemAdditionalDetailsText, base ? T(base->Description) : std::string());
                SetText(_itemLoreText, "");
                // The offer shows the base weapon's picture, so both the type and the ID passed
                // differ from the item's own.
                if (base) ShowPicture(Type::Weapon, base->ID);
                return;
            }
            layout("Blueprints");
            SetText(_categoryHeader, T("store.blueprints"));
            SetText(_itemAdditionalDetailsText, T("valorroad.loreweapontypepurchase"));
            if (!type) return;
            // A type's blueprints show the stats of the weapon they make.
            _currentlyHandlingWeapon = data->GetBaseWeapon(item.ItemID);
            SetText(_nameHeader, Colored(T(type->Name), type->RarityID));
            SetText(_amountHeader, "<color=#" + RarityHex(type->RarityID) + "><sprite name=\"" +
                                       BlueprintSprite + "\" tint=1/></color>+" + amount);
            SetText(_itemLoreText, Colored(T(type->Description), type->RarityID));
            ShowPicture(item.ItemType(), item.ItemID);
            // The owned count comes from the player's record and the needed count from static
            // data. item.Amount is what this purchase would add, shown as the second bar.
            SetBlueprintProgress(owned(PlayerCache ? PlayerCache->GetWeaponType(item.ItemID) : nullptr),
                                 type->BlueprintsNeeded, item.Amount, type->RarityID);
            return;
        }
        case Type::PerkBlueprint: {
            const auto perk = data ? data->GetPerk(item.ItemID) : nullptr;
            if (perk) _itemRarity = offer ? perk->RarityID : _itemRarity;
            layout(offer ? "NewPerk" : "Perks");
            SetText(_categoryHeader, T(offer ? "valorroad.newperk" : "store.blueprints"));
            if (!perk) return;
            // Stored for offers and blueprint purchases alike, so the info button opens the perk's
            // stats in both.
            _currentlyHandlingPerk = perk;
            SetText(_nameHeader, Colored(T(perk->Name), perk->RarityID));
            if (offer) {
                SetText(_itemAdditionalDetailsText, T(perk->Description));
                SetText(_itemLoreText, "");
                ShowPicture(item.ItemType(), item.ItemID);
                return;
            }
            SetText(_amountHeader, amount + "<color=#" + RarityHex(perk->RarityID) + "><sprite name=\"" +
                                       BlueprintSprite + "\" tint=1/></color>");
            SetText(_itemAdditionalDetailsText, T("valorroad.loreperkblueprint"));
            SetText(_itemLoreText, Colored(T(perk->Description), perk->RarityID));
            ShowPicture(item.ItemType(), item.ItemID);
            SetBlueprintProgress(owned(PlayerCache ? PlayerCache->GetPlayerPerk(item.ItemID) : nullptr),
                                 perk->BlueprintsNeeded, item.Amount, perk->RarityID);
            return;
        }
        case Type::Avatar: {
            layout("Pilot");
            const auto skin = data ? data->GetAvatar(item.ItemID) : nullptr;
            if (!skin) return;
            const auto pilot = data->GetAvatarType(skin->AvatarTypeID);
            // The pilot may be missing while the skin is found; the header then gets an empty
            // name, and the rest of the card is still filled.
            SetText(_categoryHeader, T("store.abstractskin", {pilot ? T(pilot->Name) : std::string()}));
            SetText(_nameHeader, Colored(T(skin->Name), skin->RarityID));
            SetText(_itemAdditionalDetailsText, T("valorroad.loreavatar"));
            ShowPicture(item.ItemType(), item.ItemID);
            return;
        }
        case Type::AvatarType: {
            const auto pilot = data ? data->GetAvatarType(item.ItemID) : nullptr;
            if (offer) {
                layout("Pilot");
                SetText(_categoryHeader, T("valorroad.newpilot"));
                if (!pilot) return;
                SetText(_nameHeader, Colored(T(pilot->Name), pilot->RarityID));
                SetText(_itemAdditionalDetailsText, T("store.unlockpilot", {T(pilot->Name)}));
                // An avatar type on offer is pictured by its base avatar, and the picture is left
                // out when there is none.
                if (const auto base = data->GetBaseAvatar(item.ItemID)) ShowPicture(Type::Avatar, base->ID);
                return;
            }
            layout("PilotBlueprint");
            SetText(_categoryHeader, T("store.blueprints"));
            SetText(_itemAdditionalDetailsText, T("valorroad.loreavatartypepurchase"));
            if (!pilot) return;
            SetText(_nameHeader, Colored(T(pilot->Name), pilot->RarityID));
            SetText(_amountHeader, "<color=#" + RarityHex(pilot->RarityID) + "><sprite name=\"" +
                                       BlueprintSprite + "\" tint=1/></color>+" + amount);
            ShowPicture(item.ItemType(), item.ItemID);
            SetBlueprintProgress(owned(PlayerCache ? PlayerCache->GetAvatarTypeData(item.ItemID) : nullptr),
                                 pilot->BlueprintsNeeded, item.Amount, pilot->RarityID);
            return;
        }
        case Type::Badge: {
            layout("Badge");
            SetText(_categoryHeader, T("store.badge"));
            SetText(_itemAdditionalDetailsText, T("valorroad.lorebadge"));
            const auto badge = data ? data->GetBadge(item.ItemID) : nullptr;
            if (!badge) return;
            _itemRarity = badge->RarityID;
            SetText(_nameHeader,
                    "<color=#" + RarityHex(badge->RarityID) + "> " + T(badge->Name) + " </color>");
            ShowPicture(item.ItemType(), item.ItemID);
            return;
        }
        // Both pack types share one layout and one method. FillPack tells them apart by whether
        // the bundle is a special offer, not by the item type.
        case Type::PackCycle:
        case Type::Pack:
            layout("Packs");
            SetText(_itemAdditionalDetailsText, T("valorroad.lorepack"));
            FillPack(item);
            return;
        case Type::Jet: {
            layout("Jets");
            SetText(_categoryHeader, T("armory.jet"));
            SetText(_itemAdditionalDetailsText, T("valorroad.lorejet"));
            const auto jet = data ? data->GetJetTrail(item.ItemID) : nullptr;
            if (!jet) return;
            SetText(_nameHeader, Colored(T(jet->Name), jet->RarityID));
            ShowPicture(item.ItemType(), item.ItemID);
            return;
        }
        case Type::Shards:
        // Shards and shard doublers share this card, and the picture is requested as a doubler for
        // both.
        case Type::ShardsDoubler: {
            layout("ShardDoubler");
            SetText(_categoryHeader, T("store.sharddoublers"));
            const std::string gold = CustomColors
                                         ? zarvo::ColorExtensions::ToHex(CustomColors->StoreEntryGold())
                                         : GoldAmountColor;
            const std::string white =
                CustomColors ? zarvo::ColorExtensions::ToHex(CustomColors->White()) : "FFFFFFFF";
            SetText(_nameHeader, "<color=#" + gold + ">" + amount + "</color>");
            const data::ProfileData* profile =
                PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile.get() : nullptr;
            // Shows the doubler shards on the player's profile, or 0 while no profile is loaded.
            SetText(_shardsRemainingText, std::to_string(profile ? profile->DoublerShards : 0));
            SetText(_doublerAmountText, T("generic.doublersdescription",
                                          {"<color=#" + white + "><size=50>" + amount + "</size></color>"}));
            ShowPicture(Type::ShardsDoubler, item.ItemID);
            return;
        }
        default:
            return;
    }
}

// Finds the pack's size, which picks the title, and its configuration, which gives the guaranteed
// counts. Offers index the configurations by the size in the pack's record. Other bundles take the
// size from their first item's ID and find the configuration by bundle ID. For example, a
// non-offer bundle whose first item has ID 5 gets the title of size 1, while its counts come from
// the entry whose BundleID matches.
void ConfirmPurchaseEntry::FillPack(const data::StoreBundleItemData& item) {
    const data::IDataService* data = DataService.get();
    const auto config = data ? data->GameConfig() : nullptr;
    const data::PackConfig* pack = nullptr;
    std::int32_t size = 0;
    const bool offer = _bundle && IsSpecialOffer(*_bundle);
    if (offer) {
        const auto record = data ? data->GetPack(item.ItemID) : nullptr;
        // A single pack needs no count; an amount of 3 shows "x3".
        if (item.Amount > 1) {
            SetActive(_packCountObject, true);
            SetText(_packCountText, "x" + std::to_string(item.Amount));
        }
        // A missing record gives size 0 for the title, but it also leaves pack null, so the
        // fallback below logs and uses the first configuration.
        size = record ? record->Size : 0;
        // A size the configuration does not hold falls back to the first entry.
        if (config && record && size >= 0 && static_cast<std::size_t>(size) < config->PackConfigs.size())
            pack = &config->PackConfigs[static_cast<std::size_t>(size)];
    } else {
        size = GetPackCycleSize(_bundle && !_bundle->Items.empty() ? _bundle->Items.front().ItemID : 0);
        if (config && _bundle)
            for (const data::PackConfig& candidate : config->PackConfigs)
                if (candidate.BundleID == _bundle->ID) {
                    // The first match wins. With no match pack stays null and the fallback below
                    // applies.
                    pack = &candidate;
                    break;
                }
    }
    const auto title = localization::TermPicks::PackTitleKey(size);
    // A size without a title key clears the name, so the previous item's title does not remain.
    SetText(_nameHeader, title ? T(std::string(*title)) : std::string());
    if (pack == nullptr) {
        // Reached when neither lookup found a configuration. The error is logged even if there is
        // no configuration list to fall back to, in which case pack stays null.
        if (zarvo::IZarvoLog* log = Logger())
            log->LogError("Invalid Pack Bundle ID: Defaulting to Small Pack", {});
        if (config && !config->PackConfigs.empty()) pack = &config->PackConfigs.front();
    }
    // The picture is shown before the null check so that the card still appears when there are no
    // counts to list.
    ShowPicture(item.ItemType(), item.ItemID);
    if (pack == nullptr) return;
    auto guaranteed = [&](engine::ui::Text* label, std::int32_t count, const char* term) {
        if (label == nullptr) return;
        // The label's object is switched both ways, so a label hidden by one pack comes back for
        // the next pack that has such a guarantee.
        label->GetGameObject().SetActive(count > 0);
        if (count > 0) label->SetText(T(term, {std::to_string(count)}));
    };
    guaranteed(_rarePackRewardsText, pack->RaresGuaranteed, "store.raresguaranteed");
    guaranteed(_epicPackRewardsText, pack->EpicsGuaranteed, "store.epicsguaranteed");
    guaranteed(_legendaryPackRewardsText, pack->LegendariesGuaranteed, "store.legendariesguaranteed");
    SetText(_totalPackRewardsText, T("store.totalitems", {std::to_string(pack->ItemCount)}));
}

void ConfirmPurchaseEntry::SetBlueprintProgress(std::int32_t owned, std::int32_t needed, std::int32_t amount,
                                                std::int32_t rarity) {
    // Shown here and hidden again by ClearEntry, since items without blueprints do not use the
    // bar.
    SetActive(_blueprintSliderBaseObject, true);
    // Nothing left to collect when none are needed: both bars full.
    _currentBlueprints = needed > 0 ? std::min(1.0f, float(owned) / float(needed)) : 1.0f;
    // The second bar is where the first would stand after the purchase. With 30 owned, 40 needed
    // and 20 bought, the first bar is at 0.75 and the second would reach 1.25, so it is capped at
    // 1. The text below uses the raw counts and reads "30/40".
    _prospectiveBlueprints = needed > 0 ? std::min(1.0f, float(owned + amount) / float(needed)) : 1.0f;
    SetSlider(_currentBlueprintsSlider, _currentBlueprints);
    SetSlider(_prospectiveBlueprintsSlider, _prospectiveBlueprints);
    SetText(_sliderFillText, std::to_string(owned) + "/" + std::to_string(needed));
    const zarvo::WeaponCardPalette* palette =
        CustomColors ? CustomColors->RarityToColorPalette(rarity) : nullptr;
    // Without a palette the fill and icon keep the colours they already have.
    if (palette != nullptr) {
        if (_blueprintSliderFillImage != nullptr) _blueprintSliderFillImage->color = palette->ModName;
        if (_blueprintSliderIcon != nullptr) _blueprintSliderIcon->color = palette->ModName;
    }
}

// Also starts the card's motion: it faces the picture forward, restarts the wait before the idle
// spin and sets _showing, which Tick requires before it turns anything.
void ConfirmPurchaseEntry::ShowPicture(data::StoreBundleItemType type, std::int32_t id) {
    if (_itemSprites != nullptr && _itemImage != nullptr)
        _itemSprites->LoadSprite(_itemImage, type, id, true);
    _angle = 0.0f;
    // Turn adds to _angle, so the angle is zeroed first; this call with 0 degrees then writes the
    // reset pose to the image.
    Turn(0.0f);
    _idleSpinTimer = Now() + _delayToIdleSpin;
    _showing = true;
    if (_entryAnimator != nullptr) _entryAnimator->SetBool(engine::Animator::StringToHash("Show"), true);
}

// Places the card in its slot through the animator when there is one, and otherwise by moving its
// anchored position. Other positions leave the card where it is.
void ConfirmPurchaseEntry::SetScreenPositionAnims(ScreenPosition position) {
    const char* trigger = position == ScreenPosition::Left     ? "Left"
                          : position == ScreenPosition::Center ? "Center"
                          : position == ScreenPosition::Right  ? "Right"
                                                               : nullptr;
    if (trigger == nullptr) return;
    if (_entryAnimator != nullptr) {
        _entryAnimator->SetTrigger(engine::Animator::StringToHash(trigger));
        return;
    }
    if (auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>()) {
        const float x = position == ScreenPosition::Left    ? -_screenOffset
                        : position == ScreenPosition::Right ? _screenOffset
                                                            : 0.0f;
        // Only x changes, so the height set in the layout is kept.
        rect->SetAnchoredPosition({x, rect->GetAnchoredPosition().y});
    }
}

void ConfirmPurchaseEntry::Turn(float degrees) {
    // std::fmod keeps the sign, so the angle stays between -360 and 360 without growing over a
    // long spin: 350 plus 20 gives 10, and -350 minus 20 gives -10.
    _angle = std::fmod(_angle + degrees, 360.0f);
    if (_itemImage != nullptr) _itemImage->GetTransform().SetLocalEulerAngles({0.0f, _angle, 0.0f});
}

void ConfirmPurchaseEntry::Tick() {
    // Each multiplication shrinks the speed without bringing it to zero, so a small remainder is
    // cut off here. This happens before the early return, so it also applies while the card is
    // hidden or its info panel is open.
    if (std::fabs(_dragRotationSpeed) < SpinStop) _dragRotationSpeed = 0.0f;
    if (!_showing || _isShowingAdditionalInfo) return;
    // Per tick, not scaled by frame time.
    if (std::fabs(_dragRotationSpeed) > SpinStop) {
        // A fling left over from a drag takes priority. The idle spin starts after the fling has
        // died down, the wait has passed and no drag is in progress.
        Turn(_dragRotationSpeed);
        _dragRotationSpeed *= DragRotationDeceleration;
    } else if (Now() > _idleSpinTimer && !_isDragging) {
        Turn(_idleRotationSpeed);
    }
}

// Starts a drag from the pressed point, so the first DragEntryRotation measures a move from there
// and not from where an earlier drag ended. While the info panel is open no drag begins.
void ConfirmPurchaseEntry::BeginEntryRotation(float x, float y) {
    if (_isShowingAdditionalInfo) {
        _isDragging = false;
        return;
    }
    _lastDragPosition = {x, y, 0.0f};
    _isDragging = true;
}

void ConfirmPurchaseEntry::DragEntryRotation(float x, float y) {
    if (!_isDragging) return;
    // The move feeds a speed that Tick applies, rather than turning the picture directly, which
    // lets the card coast after release. The limit is tested before the move is added, so it stops
    // further acceleration rather than clamping the value.
    if (std::fabs(_dragRotationSpeed) < _rotationMaxSpeed)
        _dragRotationSpeed -= engine::Time::DeltaTime() * (x - _lastDragPosition.x) * _rotationSpeed;
    _lastDragPosition = {x, y, 0.0f};
}

void ConfirmPurchaseEntry::EndEntryRotation() {
    // The speed is left alone, so the card keeps coasting until Tick has slowed it down. The idle
    // wait restarts at release.
    _isDragging = false;
    _idleSpinTimer = Now() + _delayToIdleSpin;
}

// Opening and closing take different paths. To open, the entry raises an event and the screen
// calls SetShowingAdditionalInfo on all its entries, which closes any other panel. To close, the
// entry acts alone.
void ConfirmPurchaseEntry::OnAdditionalInfoButtonPressed() {
    if (_entryItem && _entryItem->ItemType() == Type::ShardsDoubler) return;
    // A missing panel counts as closed and returns from here, so the code below can use the panel
    // without a null check.
    if (_additionalInfoObject == nullptr || !_additionalInfoObject->ActiveSelf()) {
        AdditionalInfoPressed.Invoke(this);
        return;
    }
    _isShowingAdditionalInfo = false;
    // The panel is left to the animator's hide; without one it closes here.
    if (_entryAnimator != nullptr)
        _entryAnimator->SetBool(engine::Animator::StringToHash("StatsShow"), false);
    else
        _additionalInfoObject->SetActive(false);
}

// Selects this entry for the drag that may follow: the screen's OnBeginDrag does nothing without a
// selected entry. Presses are ignored while the info panel covers the card.
void ConfirmPurchaseEntry::OnPointerDown() {
    if (_additionalInfoObject == nullptr || !_additionalInfoObject->ActiveSelf())
        ConfirmEntrySelected.Invoke(this);
}

void ConfirmPurchaseEntry::SetShowingAdditionalInfo(bool show) {
    _isShowingAdditionalInfo = show;
    // The screen calls this on all five entries, including ones that are inactive for the current
    // item count, so the animator is touched only on an active entry.
    if (_entryAnimator != nullptr && IsActiveAndEnabled())
        _entryAnimator->SetBool(engine::Animator::StringToHash("StatsShow"), show);
    SetActive(_additionalInfoObject, show);
    // Closing needs nothing more. Opening also stops the drag and its leftover speed and turns the
    // picture to face forward, because Tick holds the card still while the panel is open.
    if (!show) return;
    _isDragging = false;
    _dragRotationSpeed = 0.0f;
    _idleSpinTimer = Now() + _delayToIdleSpin;
    _angle = 0.0f;
    Turn(0.0f);
    ShowStats();
}

// A weapon takes precedence over a perk, and the view that is not needed is hidden, so at most one
// stats view is visible. PopulateEntry resets both fields before each fill.
void ConfirmPurchaseEntry::ShowStats() {
    const bool weapon = _currentlyHandlingWeapon != nullptr;
    const bool perk = !weapon && _currentlyHandlingPerk != nullptr;
    if (_weaponStatsView != nullptr) {
        _weaponStatsView->GetGameObject().SetActive(weapon);
        if (weapon) _weaponStatsView->SetWeapon(_currentlyHandlingWeapon, 0, false, false);
    }
    if (_perkStatsView != nullptr) {
        _perkStatsView->GetGameObject().SetActive(perk);
        if (perk) _perkStatsView->SetPerk(_currentlyHandlingPerk);
    }
}

// Returns the entry to its unused state: the sprite is unloaded, the item, bundle, weapon and perk
// are released, and the optional panels are hidden. The screen calls it on all its entries when
// leaving, so it must also work on one that was not filled.
void ConfirmPurchaseEntry::ClearEntry() {
    if (_itemSprites != nullptr) _itemSprites->UnloadSprite();
    _showing = false;
    _isShowingAdditionalInfo = false;
    _isDragging = false;
    _dragRotationSpeed = 0.0f;
    _itemRarity = 0;
    _entryItem.reset();
    _bundle.reset();
    _currentlyHandlingWeapon.reset();
    _currentlyHandlingPerk.reset();
    SetActive(_additionalInfoObject, false);
    _layout.clear();
    SetActive(_blueprintSliderBaseObject, false);
    SetActive(_packCountObject, false);
    if (_itemAdditionalDetailsText != nullptr)
        _itemAdditionalDetailsText->color = _additionalDetailsDefaultTextColor;
    if (_entryAnimator != nullptr) _entryAnimator->SetBool(engine::Animator::StringToHash("Show"), false);
}

// ---- the screen ----

std::optional<std::string> ConfirmPurchaseMenu::PriceLabel(const data::StoreBundleData& bundle) {
    // The first price of at least 1 wins, in the order gold, paragon, shards. A bundle priced at
    // 500 gold and 20 paragon shows just the 500 gold.
    if (bundle.PriceGold >= 1) return "<sprite name=\"EmojiGold\">" + std::to_string(bundle.PriceGold);
    if (bundle.PriceParagon >= 1)
        return "<sprite name=\"EmojiParagon\">" + std::to_string(bundle.PriceParagon);
    // A shard-only bundle shows its own price, never the label of the bundle shown before.
    if (bundle.PriceShards >= 1) return "<sprite name=\"EmojiShards\">" + std::to_string(bundle.PriceShards);
    // No price gives no label, and the caller then leaves the button's text as it is.
    return std::nullopt;
}

// Gives the rarity for the reward list of a simulated bundle. Currencies, missing records and a
// missing data service give 1. Pack types have no case of their own, so they fall to the default,
// which logs and also gives 1.
std::int32_t ConfirmPurchaseMenu::GetItemRarity(data::StoreBundleItemType type, std::int32_t id) const {
    const data::IDataService* data = DataService.get();
    auto rarity = [](const auto& record) { return record ? std::int32_t(record->RarityID) : 1; };
    switch (type) {
        case Type::Weapon:
            return data ? rarity(data->GetWeapon(id)) : 1;
        case Type::WeaponType:
            return data ? rarity(data->GetWeaponType(id)) : 1;
        case Type::PerkBlueprint:
            return data ? rarity(data->GetPerk(id)) : 1;
        case Type::Avatar:
            return data ? rarity(data->GetAvatar(id)) : 1;
        case Type::Badge:
            return data ? rarity(data->GetBadge(id)) : 1;
        case Type::AvatarType:
            return data ? rarity(data->GetAvatarType(id)) : 1;
        case Type::Jet:
            return data ? rarity(data->GetJetTrail(id)) : 1;
        case Type::Paragon:
        case Type::Gold:
        case Type::Shards:
        case Type::ShardsDoubler:
            return 1;
        default:
            if (zarvo::IZarvoLog* log = Logger()) log->Log("Invalid Item Type", {});
            return 1;
    }
}

std::vector<ConfirmPurchaseEntry*> ConfirmPurchaseMenu::Entries() const {
    // The order must match the messages in Subscribe, which are picked by the same index.
    // Unassigned slots are returned as null, so callers check each entry.
    return {_smallPurchaseEntries[0], _smallPurchaseEntries[1], _mediumPurchaseEntries[0],
            _mediumPurchaseEntries[1], _largePurchaseEntries[0]};
}

void ConfirmPurchaseMenu::Awake() {
    MenuView::Awake();
    if (_purchaseButton != nullptr)
        _purchaseClick = _purchaseButton->onClick.Add([this] { OnPurchaseButtonPressed(); });
}

void ConfirmPurchaseMenu::Start() {
    MenuView::Start();
    Initialize();
}

void ConfirmPurchaseMenu::Initialize() {
    // A second call does nothing, so the entries' events are not subscribed twice.
    if (_initialized) return;
    _initialized = true;
    Subscribe(true);
}

void ConfirmPurchaseMenu::OnDestroy() {
    if (_purchaseButton != nullptr && engine::IsAlive(_purchaseButton))
        _purchaseButton->onClick.Remove(_purchaseClick);
    // The handlers capture this screen, so they are removed before it goes away.
    Subscribe(false);
    MenuView::OnDestroy();
}

// Adds or removes the screen's handlers on its entries. The first token of each pair belongs to
// the info event and the second to the selection event; removal depends on that order.
void ConfirmPurchaseMenu::Subscribe(bool add) {
    if (!add) {
        for (auto& [entry, tokens] : _subscriptions) {
            // An entry may be destroyed before the screen; its events went with it, so there is
            // nothing to remove.
            if (!engine::IsAlive(entry)) continue;
            entry->AdditionalInfoPressed.Remove(tokens.first);
            entry->ConfirmEntrySelected.Remove(tokens.second);
        }
        _subscriptions.clear();
        return;
    }
    const char* missing[] = {"Null small purchase entry", "Null small purchase entry",
                             "Null medium purchase entry", "Null medium purchase entry",
                             "Null large purchase entry"};
    const std::vector<ConfirmPurchaseEntry*> entries = Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ConfirmPurchaseEntry* entry = entries[i];
        if (entry == nullptr) {
            // A missing entry is logged by its slot's name and skipped; the other entries still
            // work.
            Log(missing[i]);
            continue;
        }
        _subscriptions.push_back(
            {entry,
             {entry->AdditionalInfoPressed.Add([this](ConfirmPurchaseEntry* e) { SetEntryInfoView(e); }),
              entry->ConfirmEntrySelected.Add([this](ConfirmPurchaseEntry* e) { SetEntrySelected(e); })}});
    }
}

void ConfirmPurchaseMenu::OnMenuTransitionIn(const void* menuContext) {
    // The cast is unchecked: whoever opens this screen must pass a ConfirmPurchaseContext. Null is
    // handled below by logging and going back.
    const auto* context = static_cast<const ConfirmPurchaseContext*>(menuContext);
    if (context == nullptr || !context->BundleData) {
        LogError(NoContextError);
        if (RequestActiveMenuSignal)
            RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Pop, ScreenId::Back, nullptr);
        return;
    }
    _bundleData = context->BundleData;
    // The steps queued by PlanPopulate read this copy of the items by index, and its size chooses
    // the layout.
    _bundleItems = _bundleData->Items;
    _showCoinFountain = context->ShowCoinFountain;
    for (ConfirmPurchaseEntry* entry : Entries())
        if (entry != nullptr) entry->GetGameObject().SetActive(false);
    if (_purchaseButtonText != nullptr) {
        if (const auto label = PriceLabel(*_bundleData)) _purchaseButtonText->SetText(*label);
        // ApplyDiscountBadge can only turn the badge on, so it is hidden first; otherwise a
        // discount from the previous bundle would stay visible.
        if (_offerDiscountObject != nullptr) _offerDiscountObject->SetActive(false);
        ApplyDiscountBadge();
    }
    // Comes last because the queued steps need the stored bundle and items, and because it
    // re-activates the entries that were hidden above.
    PlanPopulate();
}

void ConfirmPurchaseMenu::ApplyDiscountBadge() {
    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    if (user == nullptr || !user->DynamicStoreSlots) return;
    for (const auto& slot : *user->DynamicStoreSlots) {
        // A slot counts when it sells this very bundle and its offer has a discount text. The loop
        // does not stop at a match, so if several slots match, the last one's text stays.
        if (!slot || slot->BundleID != _bundleData->ID || !slot->OfferDetails ||
            slot->OfferDetails->DiscountText.empty())
            continue;
        if (_offerDiscountObject != nullptr) _offerDiscountObject->SetActive(true);
        if (_offerDiscountText != nullptr) {
            const std::string text = Localization ? Localization->Translate(slot->OfferDetails->DiscountText)
                                                  : slot->OfferDetails->DiscountText;
            _offerDiscountText->SetText("<size=80>" + slot->OfferDetails->DiscountValue + " </size>\n" +
                                        Upper(text));
        }
    }
}

// Chooses the entries by item count and activates them at once, but queues their filling, so that
// Tick brings the cards in one after another.
void ConfirmPurchaseMenu::PlanPopulate() {
    _steps.clear();
    _nextStep = 0;
    _stepTimer = 0.0f;
    auto fill = [this](ConfirmPurchaseEntry* entry, std::size_t item, ScreenPosition position) {
        // The step runs later, so it captures the entry and index by value and checks both again
        // when it runs.
        return [this, entry, item, position] {
            if (entry == nullptr || item >= _bundleItems.size()) return;
            entry->PopulateEntry(_bundleItems[item], _bundleData);
            entry->SetScreenPositionAnims(position);
        };
    };
    auto activate = [](std::vector<ConfirmPurchaseEntry*> entries) {
        for (ConfirmPurchaseEntry* entry : entries)
            if (entry != nullptr) entry->GetGameObject().SetActive(true);
    };
    switch (_bundleItems.size()) {
        case 1:
            activate({_largePurchaseEntries[0]});
            _steps = {fill(_largePurchaseEntries[0], 0, ScreenPosition::Center)};
            break;
        case 2:
            activate({_mediumPurchaseEntries[0], _mediumPurchaseEntries[1]});
            _steps = {fill(_mediumPurchaseEntries[0], 0, ScreenPosition::Left),
                      fill(_mediumPurchaseEntries[1], 1, ScreenPosition::Right)};
            break;
        case 3:
            activate({_smallPurchaseEntries[0], _mediumPurchaseEntries[0], _smallPurchaseEntries[1]});
            // With three items the first one gets the larger card in the centre but is revealed
            // last: item 1 appears on the left, then item 2 on the right, then item 0 in the
            // middle.
            _steps = {fill(_smallPurchaseEntries[0], 1, ScreenPosition::Left),
                      fill(_smallPurchaseEntries[1], 2, ScreenPosition::Right),
                      fill(_mediumPurchaseEntries[0], 0, ScreenPosition::Center)};
            break;
        default:
            // There is no layout for an empty bundle or for more than three items, so the screen
            // goes back with no steps queued.
            if (RequestActiveMenuSignal)
                RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Pop, ScreenId::Back, nullptr);
            break;
    }
}

void ConfirmPurchaseMenu::OnMenuTransitionOut() {
    _steps.clear();
    _nextStep = 0;
    for (ConfirmPurchaseEntry* entry : Entries())
        if (entry != nullptr) entry->ClearEntry();
    _selectedEntry = nullptr;
    // A drag cut off by leaving the screen gets no normal end, so its pointer is released here.
    // Otherwise OnBeginDrag would refuse drags on the next visit.
    _dragPointer = -1;
}

void ConfirmPurchaseMenu::Tick() {
    // The steps run before the view check below, so cards are filled even while InView() is still
    // false; only the stick rotation waits for it.
    if (!_steps.empty()) {
        _stepTimer += engine::Time::DeltaTime();
        // The timer starts at zero, so the first card waits one interval too. A long frame catches
        // up: with an interval of 0.1 and a frame of 0.25, two steps run and 0.05 carries over.
        while (_nextStep < _steps.size() && _stepTimer >= _minTimeBetweenEntriesShowing) {
            _stepTimer -= _minTimeBetweenEntriesShowing;
            // The step is copied and the index advanced before the call, so the running function
            // stays valid even if it changes the list.
            const std::function<void()> step = _steps[_nextStep++];
            step();
        }
        if (_nextStep >= _steps.size()) {
            _steps.clear();
            _nextStep = 0;
        }
    }
    if (!InView()) return;
    float stick = 0.0f;
    // RightStickX, when set, replaces the gamepad reading; with neither, the stick counts as 0 and
    // nothing turns.
    if (RightStickX) {
        stick = RightStickX();
    } else if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
               ui != nullptr && ui->Input() != nullptr) {
        if (const engine::Gamepad* pad = ui->Input()->CurrentGamepad()) stick = pad->RightStick().x;
    }
    const float spin = stick * GamepadSpin;
    // Skips the loop when the stick is at rest. Otherwise the stick turns every assigned entry,
    // unlike a drag, which turns just the selected one.
    if (std::fabs(spin) < 1e-6f) return;
    for (ConfirmPurchaseEntry* entry : Entries())
        if (entry != nullptr) entry->DirectRotate(-spin);
}

// Opens the panel of the given entry and closes the others in the same pass; null would close them
// all.
void ConfirmPurchaseMenu::SetEntryInfoView(ConfirmPurchaseEntry* shown) {
    for (ConfirmPurchaseEntry* entry : Entries())
        if (entry != nullptr) entry->SetShowingAdditionalInfo(entry == shown);
}

void ConfirmPurchaseMenu::OnBeginDrag(int pointerId, engine::Vector2 position) {
    // A pointer of -1 means no drag is running. The first pointer to start a drag owns it until
    // OnEndDrag, so a second finger cannot take over the card.
    if (!InView() || _dragPointer != -1 || _selectedEntry == nullptr) return;
    _dragPointer = pointerId;
    _selectedEntry->BeginEntryRotation(position.x, position.y);
}

void ConfirmPurchaseMenu::OnDrag(int pointerId, engine::Vector2 position) {
    if (!InView() || pointerId != _dragPointer || _selectedEntry == nullptr) return;
    _selectedEntry->DragEntryRotation(position.x, position.y);
}

void ConfirmPurchaseMenu::OnEndDrag(int pointerId) {
    if (!InView() || pointerId != _dragPointer || _selectedEntry == nullptr) return;
    _dragPointer = -1;
    _selectedEntry->EndEntryRotation();
    // Clearing the selection means the next drag needs a new press on an entry, which selects it
    // through OnPointerDown.
    _selectedEntry = nullptr;
}

void ConfirmPurchaseMenu::OnPurchaseButtonPressed() {
    if (!_bundleData) return;
    // Stored before the paths split, because the simulated rewards and the later success callback
    // both use it. A name before '::' is looked up only among types and namespaces, so this finds
    // the class even though a member has the same name.
    _packSize = PurchaseHelper::GetPackSize(*_bundleData);
    if (_bundleData->IsSimulatedBundle) {
        // A simulated bundle is not sent to the purchase helper: its own items are turned into the
        // granted rewards and handed to the rewards screen.
        ItemRewardsRequest request;
        request.Size = _packSize;
        for (const data::StoreBundleItemData& item : _bundleData->Items) {
            data::PackItemData granted;
            granted.ID = item.ItemID;
            granted.Amount = item.Amount;
            granted.Type = item.ItemType();
            granted.Rarity = static_cast<data::ItemRarity>(GetItemRarity(item.ItemType(), item.ItemID));
            request.Rewards.push_back(granted);
        }
        if (Routes) Routes->OpenItemRewards(app::ScreenTransitionType::Pop, std::move(request));
        return;
    }
    if (!PurchaseHelper) return;
    PurchaseHelper->Purchase(_bundleData, _purchaseSpinnerTarget,
                             [screen = engine::ObjectRef<ConfirmPurchaseMenu>(this)](
                                 const data::PurchaseWithGameCurrencyResponse& response) {
                                 if (ConfirmPurchaseMenu* shown = screen.Get())
                                     shown->OnPurchaseSuccess(response);
                             });
}

void ConfirmPurchaseMenu::OnPurchaseSuccess(const data::PurchaseWithGameCurrencyResponse& response) {
    std::vector<data::PackItemData> items;
    std::vector<std::int32_t> groupings;
    if (response.Data) {
        // A response without data or without either list counts as an empty grant, and the flow
        // continues as usual.
        items = response.Data->PackItems.value_or(std::vector<data::PackItemData>{});
        groupings = response.Data->PackGroupings.value_or(std::vector<std::int32_t>{});
    }
    if (_showCoinFountain) {
        // The screen is popped before the fountain signal fires. On this path the item rewards
        // screen is not opened.
        if (RequestActiveMenuSignal)
            RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Pop, ScreenId::Back, nullptr);
        if (ShowStoreFountainSignal) ShowStoreFountainSignal->Fire(items);
        return;
    }
    if (Routes)
        Routes->OpenItemRewards(app::ScreenTransitionType::Pop,
                                {_packSize, std::move(items), std::move(groupings), _bundleData});
}

}  // namespace skyrend::ui
