/*
 * Plays a rewards visit on screen by serving as the presenter that an ItemRewardsFlow drives.
 * Button presses, frame ticks and picture arrivals go into the flow, and the flow calls back to
 * show a reward, fire animator triggers, fill the summary or leave. The flow must exist before a
 * visit is entered, so it is built at initialization and again on entry if absent. The
 * awaiting-picture flag links showing a reward to the per-frame check that reports it ready. When
 * the continue button appears, an offer is chosen and its action stored for the offer button. Ad
 * results are acted on only while this screen has a video request pending.
 */
#include "ui/rewards/ItemRewardsScreen.h"

#include <algorithm>
#include <utility>

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/AvatarType.h"
#include "data/staticdata/Badge.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/JetTrailData.h"
#include "data/staticdata/Mutator.h"
#include "data/staticdata/Pack.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/WeaponType.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/PlayerAvatarData.h"
#include "data/webservices/PlayerItemData.h"
#include "data/webservices/PlayerWeaponData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/StoreResponses.h"
#include "data/webservices/UserData.h"
#include "effects/ParticleAttractor.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/rewards/PackOpening.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/store/StorePurchases.h"

namespace skyrend::ui {

namespace {

using data::StoreBundleItemType;
using T = StoreBundleItemType;

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// The text is written even when the label ends up hidden, so no old wording remains in it. Callers
// pass the shown flag to hide a label that has nothing to say.
void SetLabel(engine::ui::Text* label, const std::string& text, bool shown = true) {
    if (label == nullptr) return;
    label->SetText(text);
    label->GetGameObject().SetActive(shown);
}

// An empty trigger name means no animation and is skipped before it reaches the animator.
void Fire(engine::Animator* animator, std::string_view trigger) {
    if (animator != nullptr && !trigger.empty()) animator->SetTrigger(trigger);
}

}  // namespace

// Works on plain pointers that may be null. A failed lookup leaves NameTerm empty and RarityID 0,
// which ShowReward reads as "hide the name" and "use the reward's own rarity". The terms are
// untranslated; the caller passes them through Translate.
RewardTexts DescribeReward(T type, std::int32_t id, const data::IDataService* data, const IMenuItems* items) {
    RewardTexts texts;
    switch (type) {
        case T::Paragon:
            texts.CategoryTerm = "rewards.paragon";
            break;
        case T::Gold:
            texts.CategoryTerm = "rewards.gold";
            break;
        case T::Shards:
        case T::ShardsDoubler:
            texts.CategoryTerm = "store.sharddoublers";
            break;
        case T::SeasonPass:
            // The season pass fills the name line and leaves the category line empty, the reverse
            // of the currencies above.
            texts.NameTerm = "season.seasonpass";
            break;
        case T::Badge:
            texts.CategoryTerm = "store.badge";
            if (const auto badge = data != nullptr ? data->GetBadge(id) : nullptr) {
                texts.NameTerm = badge->Name;
                texts.RarityID = badge->RarityID;
            }
            break;
        case T::Mutator:
            texts.CategoryTerm = "store.mutator";
            if (const auto mutator = data != nullptr ? data->GetMutator(id) : nullptr)
                texts.NameTerm = mutator->Name;
            break;
        case T::Jet:
            texts.CategoryTerm = "armory.jet";
            if (const auto jet = data != nullptr ? data->GetJetTrail(id) : nullptr) {
                texts.NameTerm = jet->Name;
                texts.RarityID = jet->RarityID;
            }
            break;
        case T::Avatar:
            texts.CategoryTerm = "store.abstractskin";
            // An avatar takes its rarity from its own record but its name from the avatar type it
            // belongs to. The inner lookup needs no null check on data, because a non-null skin
            // can only have come from it. If the type is missing, the rarity is still kept.
            if (const auto skin = data != nullptr ? data->GetAvatar(id) : nullptr) {
                texts.RarityID = skin->RarityID;
                if (const auto pilot = data->GetAvatarType(skin->AvatarTypeID)) texts.NameTerm = pilot->Name;
            }
            break;
        case T::AvatarType:
            texts.CategoryTerm = "store.pilotblueprints";
            if (const auto pilot = data != nullptr ? data->GetAvatarType(id) : nullptr) {
                texts.NameTerm = pilot->Name;
                texts.RarityID = pilot->RarityID;
            }
            break;
        case T::Weapon:
            texts.CategoryTerm = "store.weaponmod";
            if (const auto weapon = items != nullptr ? items->Weapon(id) : std::nullopt) {
                texts.NameTerm = weapon->NameKey;
                texts.RarityID = weapon->RarityID;
            }
            break;
        case T::WeaponType:
            texts.CategoryTerm = "store.blueprints";
            // Name and rarity come from two independent sources: the name from the type's base
            // weapon through the menu items, the rarity from static data. Either may be missing
            // without losing the other.
            if (const auto base = items != nullptr ? items->BaseWeaponOf(id) : std::nullopt)
                if (const auto weapon = items->Weapon(*base)) texts.NameTerm = weapon->TypeNameKey;
            if (const auto weaponType = data != nullptr ? data->GetWeaponType(id) : nullptr)
                texts.RarityID = weaponType->RarityID;
            break;
        case T::PerkBlueprint:
            texts.CategoryTerm = "store.blueprints";
            if (const auto perk = data != nullptr ? data->GetPerk(id) : nullptr) {
                texts.NameTerm = perk->Name;
                texts.RarityID = perk->RarityID;
            }
            break;
        default:
            break;
    }
    return texts;
}

// The flow is made before any button is hooked up. Each token is kept so OnDestroy can remove
// exactly that listener; a button that is unset leaves its token at 0. Both continue buttons lead
// to the same handler.
void RewardsMenu::Initialize() {
    MakeFlow();
    if (_skipAdvanceButton != nullptr)
        _advanceToken = _skipAdvanceButton->onClick.Add([this] { OnAdvanceButtonPressed(); });
    if (_summaryContinueButton != nullptr)
        _continueToken = _summaryContinueButton->onClick.Add([this] { OnContinueButtonPressed(); });
    if (_summaryContinueButtonBlue != nullptr)
        _continueBlueToken = _summaryContinueButtonBlue->onClick.Add([this] { OnContinueButtonPressed(); });
    if (_offerButton != nullptr) _offerToken = _offerButton->onClick.Add([this] { OnOfferButtonPressed(); });
    if (AdService) {
        AdService->RewardedAdSucceeded.Register(this, &RewardsMenu::OnRewardedAdSucceeded);
        AdService->RewardedAdFailed.Register(this, &RewardsMenu::OnRewardedAdFailed);
    }
}

// Builds a fresh flow and replaces any earlier one. Capturing this in the clock is sound because
// the screen owns the flow that holds the callback.
void RewardsMenu::MakeFlow() {
    BlueprintCounts counts;
    // The callbacks hold weak pointers so that the flow does not prolong the life of the data
    // service or cache. Each call locks again, and the temporary shared pointer lasts until the
    // call returns. If the object is gone, the counting helper receives null.
    const std::weak_ptr<data::IDataService> data = Data;
    const std::weak_ptr<data::PlayerCache> cache = PlayerCache;
    counts.Needed = [data](T type, std::int32_t id) { return BlueprintsNeeded(data.lock().get(), type, id); };
    counts.Collected = [cache](T type, std::int32_t id) {
        return BlueprintsCollected(cache.lock().get(), type, id);
    };
    _flow = std::make_unique<ItemRewardsFlow>(
        *this, [this] { return Clock ? Clock() : static_cast<double>(engine::Time::UnscaledTime()); },
        Tunables, std::move(counts), nullptr);
    _flow->SetTelemetry(TelemetryService);
}

// Without a localization service the key itself is shown. An empty key gives empty text and is
// never looked up.
std::string RewardsMenu::Translate(std::string_view key, const std::vector<std::string>& parameters) const {
    if (key.empty()) return {};
    return Localization ? Localization->Translate(key, parameters) : std::string(key);
}

// The context must point to a RewardsMenuContext, since the cast is unchecked. The buttons and
// pack opening are hidden before Enter, so that this reset cannot undo anything the flow shows
// while entering.
void RewardsMenu::OnMenuTransitionIn(const void* context) {
    if (!_flow) MakeFlow();
    ShowContinueButton(false);
    SetShown(_packOpening, false);
    _flow->Enter(static_cast<const RewardsMenuContext*>(context));
}

// Releases the reward and summary pictures but keeps the flow, which the next entry reuses.
void RewardsMenu::OnMenuTransitionOut() {
    ClearReward();
    HideSummary();
}

void RewardsMenu::Update() {
    // Out of view the whole visit stands still: neither the picture check nor the flow's tick
    // runs.
    if (!_flow || !InView()) return;
    // Picture loading is polled: the reward counts as ready once its image holds a sprite. The
    // flag is cleared before the flow is told, because the flow may show another reward in
    // response and set it again. Clearing it afterwards would lose that new wait.
    if (_awaitingPicture && _picture != nullptr) {
        auto* image = _picture->GetGameObject().GetComponent<engine::ui::Image>();
        if (image != nullptr && image->sprite != nullptr) {
            _awaitingPicture = false;
            _flow->OnRewardReady();
        }
    }
    _flow->Tick();
}

// Undoes Initialize. The listeners capture this and must not outlive the screen. A token of 0
// means nothing was added, so nothing is removed.
void RewardsMenu::OnDestroy() {
    if (_skipAdvanceButton != nullptr && _advanceToken != 0)
        _skipAdvanceButton->onClick.Remove(_advanceToken);
    if (_summaryContinueButton != nullptr && _continueToken != 0)
        _summaryContinueButton->onClick.Remove(_continueToken);
    if (_summaryContinueButtonBlue != nullptr && _continueBlueToken != 0)
        _summaryContinueButtonBlue->onClick.Remove(_continueBlueToken);
    if (_offerButton != nullptr && _offerToken != 0) _offerButton->onClick.Remove(_offerToken);
    if (AdService) {
        AdService->RewardedAdSucceeded.UnRegister(this, &RewardsMenu::OnRewardedAdSucceeded);
        AdService->RewardedAdFailed.UnRegister(this, &RewardsMenu::OnRewardedAdFailed);
    }
    // The flow refers to this screen as its presenter, so it is destroyed before the base class
    // tears down.
    _flow.reset();
    MenuView::OnDestroy();
}

void RewardsMenu::OnAdvanceButtonPressed() {
    if (_flow) _flow->OnAdvancePressed();
}

void RewardsMenu::OnContinueButtonPressed() {
    if (_flow) _flow->OnContinuePressed();
}

// Currencies show their amount, so 250 gold reads "+250". Other types return empty text, which
// hides the count label unless a blueprint count replaces it.
std::string RewardsMenu::CountText(const data::PackItemData& reward, T type) const {
    switch (type) {
        case T::Paragon:
        case T::Gold:
        case T::Shards:
        case T::ShardsDoubler:
            return "+" + std::to_string(reward.Amount);
        default:
            return {};
    }
}

// The texts and picture follow displayType and displayID, which may differ from the reward's own
// type. Amount, completion and duplicate state are read from the reward itself. The flow must
// later hear either OnRewardReady, through Update, or OnRewardFailed, from here.
void RewardsMenu::ShowReward(const data::PackItemData& reward, T displayType, std::int32_t displayID,
                             bool blueprintReward) {
    const RewardTexts texts = DescribeReward(displayType, displayID, Data.get(), Items.get());
    const bool complete = _flow && _flow->IsCompleteBlueprintReward(reward);
    std::string category = texts.CategoryTerm;
    // A reward that completes a blueprint is announced as a new weapon, perk or pilot in place of
    // the usual blueprint category.
    if (complete && displayType == T::WeaponType) category = "valorroad.newweapon";
    if (complete && displayType == T::PerkBlueprint) category = "valorroad.newperk";
    if (complete && displayType == T::AvatarType) category = "valorroad.newpilot";
    SetLabel(_categoryHeader, Translate(category));
    SetLabel(_nameHeader, Translate(texts.NameTerm), !texts.NameTerm.empty());
    if (_nameHeader != nullptr && Colors) {
        // The described rarity wins, and 0 falls back to the reward's. A described 0 with a reward
        // rarity of 3 gives the Epic colour; 4 and above are Legendary, and anything below 2 is
        // Common.
        const std::int32_t rarity =
            texts.RarityID != 0 ? texts.RarityID : static_cast<std::int32_t>(reward.Rarity);
        const zarvo::WeaponCardPalette& palette = rarity >= 4   ? Colors->Legendary()
                                                  : rarity == 3 ? Colors->Epic()
                                                  : rarity == 2 ? Colors->Rare()
                                                                : Colors->Common();
        _nameHeader->color = palette.ModName;
    }
    SetLabel(_descriptionHeader, {}, false);
    std::string count = CountText(reward, displayType);
    // Shows the bar's end value followed by the gain: a bar ending at 7 after a gain of 3 reads "7
    // (+3)". A negative Amount is shown as "(+0)".
    if (blueprintReward && _flow)
        count = std::to_string(_flow->BarTo()) + " (+" + std::to_string(std::max(0, reward.Amount)) + ")";
    SetLabel(_countHeader, count, !count.empty());
    // The bar is handled for every reward, with the flag telling it whether this one is a
    // blueprint. It takes the name's colour, so it must come after the name is coloured. The
    // returned fountain is kept so ClearReward can stop it.
    if (auto* bar = GetGameObject().GetComponentInChildren<BlueprintSlider>(true))
        _blueprintFountain = presentation::FountainUse(
            ShowRewardBar(*bar, blueprintReward && _flow, reward, displayType, displayID,
                          _flow ? _flow->BarFrom() : 0, _flow ? _flow->BarTo() : 0, Data.get(),
                          _nameHeader != nullptr ? _nameHeader->color : engine::Color::White()));
    // A valid RolledType marks a duplicate turned into gold. Amount is then the gold paid out,
    // shown as "+100" for 100, and the animator's Duplicate flag is set. The flag is also written
    // when false, so the previous reward's state does not linger.
    const bool rolled = reward.RolledType != T::Invalid;
    SetLabel(_duplicateGoldAmountHeader, rolled ? "+" + std::to_string(reward.Amount) : std::string(),
             rolled);
    if (_rewardDisplayAnimator != nullptr) _rewardDisplayAnimator->SetBool("Duplicate", rolled);

    SetShown(_placeholder, false);
    // With no picture to load, the flow is told at once and the wait is never started, as Update
    // would have no sprite to find.
    if (_picture == nullptr || !_picture->Resolve(displayType, displayID, false)) {
        _flow->OnRewardFailed();
        return;
    }
    _picture->GetGameObject().SetActive(true);
    _awaitingPicture = true;
    _picture->LoadSprite(_picture->GetGameObject().GetComponent<engine::ui::Image>(), displayType, displayID,
                         false);
}

// Ends the picture wait as well, so a sprite that arrives late is not reported as ready over the
// placeholder.
void RewardsMenu::ShowPlaceholder() {
    _awaitingPicture = false;
    if (_picture != nullptr) _picture->UnloadSprite();
    SetShown(_placeholder, true);
}

// Works whether or not a reward is showing, and runs both on leaving and on transition out.
void RewardsMenu::ClearReward() {
    _blueprintFountain.Stop();
    _awaitingPicture = false;
    if (_picture != nullptr) _picture->UnloadSprite();
    SetShown(_placeholder, false);
}

void RewardsMenu::RevealTrigger(std::string_view trigger) {
    Fire(_rewardDisplayAnimator, trigger);
}

void RewardsMenu::RingTrigger(std::string_view trigger) {
    Fire(_ringRarityAnimator, trigger);
}

// Returns how many seconds the opening should be held. The size indexes PackOpeningSeconds, so
// index 1 gives 1.5 and index 3 gives 2.5. An unset object or an index past the table returns 0
// and shows nothing.
float RewardsMenu::PlayPackOpening(PackDisplaySize size, data::ItemRarity rarity) {
    const auto index = static_cast<std::size_t>(size);
    if (_packOpening == nullptr || index >= PackOpeningSeconds.size()) return 0.0f;
    SetShown(_packOpening, true);
    switch (rarity) {
        case data::ItemRarity::Rare:
            Fire(_packOpeningAnimator, "Rare");
            break;
        case data::ItemRarity::Epic:
            Fire(_packOpeningAnimator, "Epic");
            break;
        case data::ItemRarity::Legendary:
            Fire(_packOpeningAnimator, "Legendary");
            break;
        default:
            Fire(_packOpeningAnimator, "Common");
            break;
    }
    return PackOpeningSeconds[index];
}

void RewardsMenu::EndPackOpening() {
    SetShown(_packOpening, false);
}

// Fills entries from the front and hides the unused ones at the end, so entries left from a longer
// summary disappear.
void RewardsMenu::ShowSummary(int rows, const std::vector<data::PackItemData>& items) {
    for (std::size_t r = 0; r < _summaryItemRows.size(); ++r)
        SetShown(_summaryItemRows[r], static_cast<int>(r) < rows);
    SetShown(_summary, true);
    if (_summaryAnimator != nullptr) _summaryAnimator->SetBool("Summary", true);
    if (MenuBackground != nullptr && !_summaryMenuBackgroundTrigger.empty())
        MenuBackground->SetTrigger(_summaryMenuBackgroundTrigger);
    std::size_t slot = 0;
    for (const data::PackItemData& item : items) {
        // A marker item is skipped without using up a slot. With three items of which the second
        // is a marker, slots 0 and 1 are filled by the first and third.
        if (item.Amount == CompletedWeaponAmountCode) continue;
        // Items beyond the available entries are dropped.
        if (slot >= _summaryEntries.size()) break;
        const SummaryEntry& entry = _summaryEntries[slot++];
        SetShown(entry.Root, true);
        const bool rolled = item.RolledType != T::Invalid;
        // A duplicate is pictured as the item that was rolled, not as the gold it became, while
        // the amount still comes from the item. The blueprint counts below use the same rolled
        // type and ID.
        const T type = rolled ? item.RolledType : item.Type;
        const std::int32_t id = rolled ? item.RolledID : item.ID;
        if (entry.Picture != nullptr)
            entry.Picture->LoadSprite(entry.Picture->GetGameObject().GetComponent<engine::ui::Image>(), type,
                                      id, false);
        // A single item shows no amount; two or more read "x2" and so on.
        SetLabel(entry.Amount, item.Amount > 1 ? "x" + std::to_string(item.Amount) : std::string(),
                 item.Amount > 1);
        if (auto* summary = entry.Root != nullptr ? entry.Root->GetComponent<PackSummaryItem>() : nullptr) {
            const auto* palette = Colors ? Colors->RarityToColorPalette(item.Rarity) : nullptr;
            summary->Populate(item, BlueprintsCollected(PlayerCache.get(), type, id),
                              BlueprintsNeeded(Data.get(), type, id),
                              palette != nullptr ? palette->ModName : engine::Color::White());
            // The slider starts only after Populate has given it its counts and colour.
            summary->StartBlueprintSlider();
        }
    }
    for (; slot < _summaryEntries.size(); ++slot) SetShown(_summaryEntries[slot].Root, false);
}

// Unloads the picture of every entry, including those the last summary did not use.
void RewardsMenu::HideSummary() {
    for (const SummaryEntry& entry : _summaryEntries)
        if (entry.Picture != nullptr) entry.Picture->UnloadSprite();
    SetShown(_summary, false);
    if (_summaryAnimator != nullptr) _summaryAnimator->SetBool("Summary", false);
    // The ordinary background is restored only when a summary trigger is configured, matching the
    // condition under which ShowSummary changed it.
    if (MenuBackground != nullptr && !_summaryMenuBackgroundTrigger.empty())
        MenuBackground->SetTrigger(_backgroundTrigger);
}

// The offer is decided anew each time the button is shown, from the facts at that moment. With an
// offer, the blue continue and offer buttons appear; without one, only the ordinary continue
// button does. Hiding turns off all three.
void RewardsMenu::ShowContinueButton(bool show) {
    _offer = show && _flow
                 ? DecideOffer(_flow->IsShardPack(), _flow->HasCompleteBlueprintReward(), CurrentOfferFacts())
                 : OfferChoice{};
    const bool offered = _offer.State != OfferButtonState::None;
    if (_summaryContinueButton != nullptr)
        _summaryContinueButton->GetGameObject().SetActive(show && !offered);
    if (_summaryContinueButtonBlue != nullptr)
        _summaryContinueButtonBlue->GetGameObject().SetActive(show && offered);
    if (_offerButton != nullptr) _offerButton->GetGameObject().SetActive(show && offered);
    if (offered) SetOfferButtonState(_offer);
}

// Facts that cannot be determined keep their defaults. Without static data only the video and
// shard facts are filled in.
OfferFacts RewardsMenu::CurrentOfferFacts() const {
    OfferFacts facts;
    facts.VideoAvailable =
        AdService && AdService->CanShowRewardedVideo() && !AdService->IsRewardedVideoPlacementCapped();
    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    if (user != nullptr && user->Profile) facts.Shards = user->Profile->Shards;
    if (!Data) return facts;
    std::vector<std::int32_t> specialBundles;
    if (const auto bundles = Data->StoreBundles())
        for (const auto& bundle : *bundles)
            if (bundle && IsSpecialOffer(bundle.get())) specialBundles.push_back(bundle->ID);
    std::int64_t now = 0;
    // Without a server time, now stays 0; the device clock is not used in its place.
    if (ServerTime && !ServerTime->TryGetServerTime(now)) now = 0;
    if (user != nullptr && user->DynamicStoreSlots)
        facts.LiveSpecialOffers = LiveSpecialOffers(*user->DynamicStoreSlots, specialBundles, now);
    if (const auto config = Data->GameConfig())
        if (const auto playShards = Data->GetStoreBundleData(config->PlayShardsBundleID))
            facts.PlayShardsPrice = playShards->PriceShards;
    return facts;
}

// Every decoration is hidden and the action dropped first, because states share widgets: the
// smaller pack picture serves both the generic and the featured offer. A featured offer without a
// slot therefore ends with no action.
void RewardsMenu::SetOfferButtonState(const OfferChoice& offer) {
    for (engine::GameObject* object :
         {_offerDiscountObject, _offerVideoReward, _offerPackBuster, _offerPackMegaton})
        SetShown(object, false);
    for (ItemSpriteLoader* icon : {_offerPilotIcon, _offerWeaponIcon, _offerPerkIcon})
        if (icon != nullptr) icon->GetGameObject().SetActive(false);
    _offerButtonAction = nullptr;
    const auto caption = [this](std::string_view term) {
        if (_offerText != nullptr) _offerText->SetText(Translate(term));
    };
    const auto picture = [](ItemSpriteLoader* icon, T type, std::int32_t id) {
        if (icon == nullptr) return;
        icon->GetGameObject().SetActive(true);
        if (auto* image = icon->GetGameObject().GetComponent<engine::ui::Image>(); image != nullptr)
            icon->LoadSprite(image, type, id, false);
    };
    switch (offer.State) {
        case OfferButtonState::None:
            return;
        case OfferButtonState::GenericPacks:
            SetShown(_offerPackBuster, true);
            caption("offer.morepacks");
            _offerButtonAction = [this] {
                if (Routes) Routes->OpenStoreAt(PacksCategoryID);
            };
            return;
        case OfferButtonState::VideoReward:
            SetShown(_offerVideoReward, true);
            caption("store.freepack");
            _offerButtonAction = [this] {
                if (!AdService) return;
                // Set before the video is requested, so a result reported during that call is
                // already recognized as this screen's own.
                _videoRequested = true;
                AdService->ShowRewardedVideo();
            };
            return;
        case OfferButtonState::Featured:
            break;
    }
    if (!offer.Slot) return;
    const data::DynamicStoreSlotData& slot = *offer.Slot;
    const auto bundle = Data ? Data->GetStoreBundleData(slot.BundleID) : nullptr;
    if (slot.OfferDetails && !slot.OfferDetails->DiscountText.empty()) {
        SetShown(_offerDiscountObject, true);
        std::string text =
            slot.OfferDetails->DiscountValue + " " + Translate(slot.OfferDetails->DiscountText);
        // A value of "20%" with the translated word "off" becomes "20% OFF". The unsigned char
        // parameter matters because std::toupper is undefined for negative char values.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (_offerDiscountText != nullptr) _offerDiscountText->SetText(std::move(text));
    }
    switch (slot.ItemType) {
        case T::WeaponType:
            caption("valorroad.newweapon");
            picture(_offerWeaponIcon, T::WeaponType, slot.ItemID);
            break;
        case T::PerkBlueprint:
            caption("valorroad.newperk");
            picture(_offerPerkIcon, T::PerkBlueprint, slot.ItemID);
            break;
        case T::Pack: {
            const auto pack = Data ? Data->GetPack(slot.ItemID) : nullptr;
            // Pack size 2 shows one picture and size 1 the other; other sizes, or an unknown pack,
            // show neither.
            SetShown(_offerPackMegaton, pack && pack->Size == 2);
            SetShown(_offerPackBuster, pack && pack->Size == 1);
            caption("offer.morepacks");
            break;
        }
        case T::AvatarType:
            caption("valorroad.newpilot");
            picture(_offerPilotIcon, T::AvatarType, slot.ItemID);
            break;
        default:
            break;
    }
    // Captures the bundle by value and not the slot, which belongs to _offer and is overwritten
    // the next time the continue button is shown or hidden.
    _offerButtonAction = [this, bundle] {
        if (Routes) Routes->OpenConfirmation(ConfirmPurchaseContext{.BundleData = bundle});
    };
}

void RewardsMenu::OnOfferButtonPressed() {
    // The action may outlive the visit the continue ends.
    const std::function<void()> action = _offerButtonAction;
    // Continuing comes first because it may pop this screen; opening the offer afterwards keeps
    // that pop from closing the screen just opened.
    OnContinueButtonPressed();
    if (action) action();
}

void RewardsMenu::OnRewardedAdSucceeded() {
    // Only a video this screen asked for is redeemed here; the store redeems its own.
    if (!_videoRequested) return;
    // Cleared before redeeming, so one request leads to at most one redemption even if success is
    // reported twice.
    _videoRequested = false;
    if (!ClientAPIService) return;
    // The reply may arrive after the screen is destroyed, so the callback holds an object
    // reference and does nothing when it no longer resolves.
    engine::ObjectRef<RewardsMenu> self(this);
    ClientAPIService->RedeemAd([self](const data::RedeemAdResponse& response) {
        if (RewardsMenu* screen = self.Get()) screen->OnAdRedeemed(response);
    });
}

void RewardsMenu::OnRewardedAdFailed() {
    if (!_videoRequested) return;
    _videoRequested = false;
    if (BlockingMessage) BlockingMessage->Display(Translate("rewardedvideo.failed"), 1.5f);
}

// An unsuccessful reply and one without rewards show the same failure message for 1.5 seconds.
void RewardsMenu::OnAdRedeemed(const data::RedeemAdResponse& response) {
    if (!response.Success() || !response.Rewards || response.Rewards->empty()) {
        if (BlockingMessage) BlockingMessage->Display(Translate("rewardedvideo.failed"), 1.5f);
        return;
    }
    // Only the first reward of the reply is used, as a single small pack; if it has no item list,
    // the request carries an empty one. The bundle stays null when the configuration is
    // unavailable.
    ItemRewardsRequest request{
        .Size = PackDisplaySize::Small,
        .Rewards = response.Rewards->front().PackItems.value_or(std::vector<data::PackItemData>{}),
        .PackGroupings = {1},
        .Bundle = nullptr};
    if (Data)
        if (const auto config = Data->GameConfig())
            request.Bundle = Data->GetStoreBundleData(config->RewardVideoBundleID);
    // Pushes a new rewards visit on top of the current screen, so the video's pack goes through
    // the same presentation.
    if (Routes) Routes->OpenItemRewards(ScreenTransitionType::Push, std::move(request));
}

void RewardsMenu::SetAdvanceInteractable(bool interactable) {
    if (_skipAdvanceButton != nullptr) _skipAdvanceButton->SetInteractable(interactable);
}

void RewardsMenu::Leave(const RewardsMenuContext& handBack) {
    // The signal passes a pointer, so the context is first copied into the member that pointer
    // refers to; the caller's argument need not outlast this call.
    _handBack = handBack;
    ClearReward();
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Pop, ScreenId::Back, &_handBack);
}

}  // namespace skyrend::ui
