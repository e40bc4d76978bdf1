/*
 * Turns a bounty award into a reward card and decides where collecting leads. BountyOpenContext
 * picks the reward out of a list of inventory updates and keeps its type, ID and rarities;
 * DescribeBounty turns that into texts and a fill fraction; BountyBoxOpenView shows them each time
 * its menu becomes active. The context therefore has to be set before the box opens. Collecting
 * goes back, unless the award completed a blueprint set: then the reward is copied into the
 * context of the blueprint complete screen, which is asked for instead.
 */
#include "ui/rewards/BountyBox.h"

#include <algorithm>
#include <utility>

#include "app/scenes/SceneSignals.h"
#include "data/caches/Pathing.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/Badge.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "data/webservices/PlayerItemData.h"
#include "data/webservices/PlayerWeaponData.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/showcase/MenuVisuals.h"

namespace skyrend::ui {

namespace {

using zarvo::ItemRarity;

std::string RarityBadgeLine(ItemRarity rarity, zarvo::IZarvoLog* logger) {
    switch (rarity) {
        case ItemRarity::Common:
            return "Common Badge";
        case ItemRarity::Rare:
            return "Rare Badge";
        case ItemRarity::Epic:
            return "Epic Badge";
        case ItemRarity::Legendary:
            return "Legendary Badge";
        default:
            if (logger != nullptr) logger->LogError("Unsupported rarity id:{0}", {zarvo::ToString(rarity)});
            // An empty line makes SetLabel hide the label, so an unknown rarity shows nothing
            // rather than a wrong name.
            return {};
    }
}

std::string CollectedLine(std::int32_t collected, std::int32_t needed) {
    return std::to_string(collected) + " OF " + std::to_string(needed) + " BLUEPRINTS";
}

void SetLabel(engine::ui::Text* label, const std::string& text) {
    if (label == nullptr) return;
    label->SetText(text);
    // The object follows the text, so a line that does not apply to this reward disappears, and
    // comes back when a later reward fills it.
    label->GetGameObject().SetActive(!text.empty());
}

}  // namespace

BountyOpenContext::BountyOpenContext(std::shared_ptr<data::PlayerCache> cache,
                                     std::shared_ptr<data::IDataService> data,
                                     std::shared_ptr<zarvo::IZarvoLog> logger)
    : _cache(std::move(cache)), _data(std::move(data)), _logger(std::move(logger)) {}

// Read from the player cache on each call, not remembered from the award. The cache must already
// hold the new count when the card is described, or the total and the completed-set test will be
// those of the old count. Badges, mods and missing records give 0.
std::int32_t BountyOpenContext::BlueprintsCollected() const {
    if (!_cache) return 0;
    if (_rewardType == BountyRewardType::PerkBlueprint)
        if (const auto perk = _cache->GetPlayerPerk(_rewardID)) return perk->BlueprintsCollected;
    if (_rewardType == BountyRewardType::WeaponBlueprint)
        if (const auto type = _cache->GetWeaponType(_rewardID)) return type->BlueprintsCollected;
    return 0;
}

bool BountyOpenContext::SetBountyFromInventoryUpdate(std::span<const data::InventoryUpdate> updates,
                                                     zarvo::ItemRarity boxRarity) {
    // Stored before the search, so the box's rarity is new even when no update is recognised and
    // false is returned. The reward type and ID then still belong to the previous award.
    _boxRarity = boxRarity;
    for (const data::InventoryUpdate& update : updates) {
        const std::vector<data::PathToken> tokens = data::Pathing::Pathify(update.Path);
        // A usable path starts with an indexed collection followed by a named field. The size is
        // tested first because the other tests index both tokens. Other updates are skipped, and
        // the first one that matches a case below decides the reward.
        if (tokens.size() < 2 || !tokens[0].IsArray || !tokens[0].Identifier || !tokens[1].Identifier)
            continue;
        const std::int32_t id = tokens[0].Id;
        const std::string& kind = *tokens[0].Identifier;
        const std::string& field = *tokens[1].Identifier;
        if (kind == "badges" && field == "is_owned") {
            _rewardType = BountyRewardType::Badge;
            _rewardID = id;
            // The badge is accepted even when the static data does not know it. DescribeBounty
            // then finds no record either and leaves Known false, so the card has no texts or
            // picture.
            if (const auto badge = _data ? _data->GetBadge(id) : nullptr)
                _itemRarity = static_cast<zarvo::ItemRarity>(badge->RarityID);
            else if (_logger)
                _logger->LogError("Unknown badge {0} in a bounty award", {std::to_string(id)});
            return true;
        }
        // Only the type and ID are taken. For tokens "weapon_types" with ID 12 and
        // "blueprints_collected", the reward is the blueprint of weapon type 12, and the count
        // comes later from BlueprintsCollected.
        if (kind == "weapon_types" && field == "blueprints_collected") {
            _rewardType = BountyRewardType::WeaponBlueprint;
            _rewardID = id;
            return true;
        }
        if (kind == "perks" && field == "blueprints_collected") {
            _rewardType = BountyRewardType::PerkBlueprint;
            _rewardID = id;
            return true;
        }
        if (kind == "weapons" && field == "amount") {
            const auto weapon = _data ? _data->GetWeapon(id) : nullptr;
            if (!weapon) {
                if (_logger) _logger->LogError("Invalid WeaponID: {0}", {std::to_string(id)});
                // An unknown weapon is passed over, unlike an unknown badge, because its rarity
                // decides whether it counts as a bounty. The search goes on, so a perk update
                // after a weapon of rarity 0 still becomes the reward.
                continue;
            }
            if (weapon->RarityID == 0) continue;  // a stock weapon is no bounty
            _rewardType = BountyRewardType::Mod;
            _rewardID = id;
            _itemRarity = static_cast<zarvo::ItemRarity>(weapon->RarityID);
            return true;
        }
    }
    if (_logger) {
        std::string text = "Could not parse a bounty award, Updates:";
        for (std::size_t i = 0; i < updates.size(); ++i)
            text += "\n" + std::to_string(i) + ": " + updates[i].Path + " = " + updates[i].Amount.dump();
        _logger->LogError("{0}", {text});
    }
    return false;
}

BountyCardTexts DescribeBounty(const IBountyOpenContext& bounty, const data::IDataService* data,
                               const IMenuItems* items, zarvo::IZarvoLog* logger) {
    BountyCardTexts texts;
    const std::int32_t id = bounty.RewardID();
    switch (bounty.RewardType()) {
        case BountyRewardType::Badge:
            if (const auto badge = data != nullptr ? data->GetBadge(id) : nullptr) {
                texts.Known = true;
                texts.Name = badge->Name;
                texts.RarityLine = RarityBadgeLine(bounty.ItemRarity(), logger);
            } else if (logger != nullptr) {
                logger->LogError("Null badge", {});
            }
            break;
        case BountyRewardType::Mod:
            // Mod names come from the menu items, not the static data. An unknown mod leaves Known
            // false without a log entry.
            if (const auto weapon = items != nullptr ? items->Weapon(id) : std::nullopt) {
                texts.Known = true;
                texts.Name = weapon->NameKey;
            }
            break;
        case BountyRewardType::WeaponBlueprint:
            if (const auto type = data != nullptr ? data->GetWeaponType(id) : nullptr) {
                texts.Known = true;
                // The name needs two lookups, from the type to its base weapon and from there to
                // the type's name. If either fails the name stays empty, but the reward is still
                // known and its picture is loaded.
                if (const auto base = items != nullptr ? items->BaseWeaponOf(id) : std::nullopt)
                    if (const auto weapon = items->Weapon(*base)) texts.Name = weapon->TypeNameKey;
                texts.Variant = type->IsPrimary ? "PRIMARY BLUEPRINT" : "SECONDARY BLUEPRINT";
                const std::int32_t collected = bounty.BlueprintsCollected();
                texts.CollectedLine = CollectedLine(collected, type->BlueprintsNeeded);
                // Left unclamped: 12 of 10 gives 1.2, which the view limits to 1 for its slider.
                // With nothing needed the division is avoided and the fill is 0.
                texts.Fill =
                    type->BlueprintsNeeded > 0 ? float(collected) / float(type->BlueprintsNeeded) : 0.0f;
                // An exact match: 10 of 10 completes the set, 9 or 11 of 10 does not. The view
                // relies on this to choose the screen that follows.
                texts.CompletesSet = collected == type->BlueprintsNeeded;
            }
            break;
        case BountyRewardType::PerkBlueprint:
            if (const auto perk = data != nullptr ? data->GetPerk(id) : nullptr) {
                texts.Known = true;
                texts.Name = perk->Name;
                texts.Variant = "Ultimate Blueprint";
                const std::int32_t collected = bounty.BlueprintsCollected();
                texts.CollectedLine = CollectedLine(collected, perk->BlueprintsNeeded);
                texts.Fill =
                    perk->BlueprintsNeeded > 0 ? float(collected) / float(perk->BlueprintsNeeded) : 0.0f;
                texts.CompletesSet = collected == perk->BlueprintsNeeded;
            }
            break;
        default:
            if (logger != nullptr)
                logger->LogError("Unsupported BountyRewardType: {0}",
                                 {std::to_string(static_cast<int>(bounty.RewardType()))});
            break;
    }
    return texts;
}

void BountyBoxOpenView::Initialize() {
    if (_collectButton != nullptr) _collectToken = _collectButton->onClick.Add([this] { OnCollected(); });
}

void BountyBoxOpenView::OnMenuActive() {
    MenuView::OnMenuActive();
    // The same view can be opened again, so both flags are reset before the early return below;
    // otherwise an earlier completed set could still steer this opening.
    _openBlueprintBountyComplete = false;
    _awaitingBlueprintComplete = false;
    if (!Bounty) {
        LogError("_bountyOpenContext is null!");
        return;
    }
    // No logger is passed, so DescribeBounty reports nothing from here; missing records show up
    // only as hidden labels.
    const BountyCardTexts texts = DescribeBounty(*Bounty, Data.get(), Items.get(), nullptr);
    const bool blueprint = Bounty->RewardType() == BountyRewardType::WeaponBlueprint ||
                           Bounty->RewardType() == BountyRewardType::PerkBlueprint;
    _openBlueprintBountyComplete = blueprint && texts.CompletesSet;
    if (_animator != nullptr) {
        _animator->SetTrigger("Play");
        _animator->SetBool("DisplayItemRarityText", !blueprint);
        // The animator counts rarities from one lower than the enum: a rarity numbered 2 goes in
        // as 1. The same holds for the item's rarity.
        _animator->SetInteger("Rarity", static_cast<int>(Bounty->BoxRarity()) - 1);
        _animator->SetInteger("ItemRarity", static_cast<int>(Bounty->ItemRarity()) - 1);
    }
    const auto translate = [this](const std::string& key) {
        // Without a localization service the key itself is shown. Only the name goes through this;
        // the other lines are ready-made text.
        return key.empty() || !Localization ? key : Localization->Translate(key);
    };
    SetLabel(_rarityText, blueprint ? std::string() : texts.RarityLine);
    SetLabel(_nameText, translate(texts.Name));
    SetLabel(_variantText, texts.Variant);
    SetLabel(_collectedText, texts.CollectedLine);
    if (_blueprintSlider != nullptr) {
        _blueprintSlider->GetGameObject().SetActive(blueprint);
        _blueprintSlider->SetValueWithoutNotify(std::clamp(texts.Fill, 0.0f, 1.0f));
    }
    if (_collectButton != nullptr) _collectButton->SetInteractable(true);
    // Badge is the starting value, and the tests below replace it for the other kinds. Nothing is
    // loaded for a reward whose record was not found.
    if (_picture != nullptr && texts.Known) {
        data::StoreBundleItemType type = data::StoreBundleItemType::Badge;
        if (Bounty->RewardType() == BountyRewardType::Mod) type = data::StoreBundleItemType::Weapon;
        if (Bounty->RewardType() == BountyRewardType::WeaponBlueprint)
            type = data::StoreBundleItemType::WeaponType;
        if (Bounty->RewardType() == BountyRewardType::PerkBlueprint)
            type = data::StoreBundleItemType::PerkBlueprint;
        _picture->LoadSprite(_picture->GetGameObject().GetComponent<engine::ui::Image>(), type,
                             Bounty->RewardID(), false);
    }
}

void BountyBoxOpenView::OnMenuTransitionOut() {
    _awaitingBlueprintComplete = false;
    if (_picture != nullptr) _picture->UnloadSprite();
}

void BountyBoxOpenView::OnCollected() {
    if (!RequestActiveMenuSignal) return;
    if (_openBlueprintBountyComplete) {
        if (BlueprintComplete && Bounty) {
            // Filled in before the signal is fired, because BlueprintCompleteView reads the
            // context as soon as its menu becomes active.
            BlueprintComplete->SetRewardType(Bounty->RewardType());
            BlueprintComplete->SetRewardID(Bounty->RewardID());
        }
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Pop, ScreenId::BlueprintComplete, nullptr);
        // Set after firing: if the box has already left, InView is false and there is nothing to
        // wait for. If it leaves later, OnMenuTransitionOut clears the flag before Update can act
        // on it.
        _awaitingBlueprintComplete = InView();
        return;
    }
    RequestActiveMenuSignal->Fire(ScreenTransitionType::Pop, ScreenId::Back, nullptr);
}

void BountyBoxOpenView::Update() {
    if (!_awaitingBlueprintComplete) return;
    // Still shown a frame after asking: the menus have no blueprint complete screen, so the box just closes.
    _awaitingBlueprintComplete = false;
    if (InView() && RequestActiveMenuSignal) {
        LogWarning("Bounty box: no blueprint complete screen to move on to");
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Pop, ScreenId::Back, nullptr);
    }
}

void BountyBoxOpenView::OnDestroy() {
    // The listener captures this view, so it must not stay on the button after the view is
    // destroyed. A token of 0 means that nothing was added.
    if (_collectButton != nullptr && _collectToken != 0) _collectButton->onClick.Remove(_collectToken);
    MenuView::OnDestroy();
}

}  // namespace skyrend::ui
