/*
 * Turns the items of an opened pack into what the player sees, in two separate ways. The text
 * screen asks PackOpenText for its content each time it becomes active; that walks the context's
 * items and builds a line for each from static records, the player's blueprint counts and the
 * rarity palette. The summary entry instead drives an animator and a two-layer blueprint bar:
 * Populate sets the start and target, StartBlueprintSlider arms the fill, and Update moves it
 * frame by frame. The layout functions at the end bind both components to their named fields and
 * create the entry's animator parameters, whose names must match the strings used by Populate and
 * Update.
 */
#include "ui/rewards/PackOpening.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/Avatar.h"
#include "data/staticdata/Badge.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/JetTrailData.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "data/webservices/PlayerItemData.h"
#include "data/webservices/PlayerWeaponData.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ColorExtensions.h"
#include "foundation/util/CustomColors.h"
#include "hud/overlays/KillStreakView.h"
#include "ui/menus/MenuComponents.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/store/StoreComponents.h"

namespace skyrend::ui {

namespace {

using data::StoreBundleItemType;

// A name's position in the table is the kind's numeric value, so a name added or removed in the
// middle shifts the ones after it. A value past the end, or one whose name is empty, falls back to
// its number: 3 gives "Weapon", 10 gives "10" and 17 gives "17".
std::string TypeName(StoreBundleItemType type) {
    static constexpr std::array<std::string_view, 17> names{
        "Invalid", "Paragon", "Gold",          "Weapon",  "WeaponType", "PerkBlueprint",
        "Avatar",  "Badge",   "PackCycle",     "Pack",    "",           "AvatarType",
        "Jet",     "Shards",  "ShardsDoubler", "Mutator", "SeasonPass"};
    const auto index = static_cast<std::size_t>(type);
    if (index < names.size() && !names[index].empty()) return std::string(names[index]);
    return std::to_string(static_cast<std::int32_t>(type));
}

// The tags can nest: ItemLine puts a green note inside a line that is itself coloured, and the
// rarity colour resumes after the inner closing tag.
std::string Colorize(const std::string& text, const engine::Color& colour) {
    return "<color=#" + zarvo::ColorExtensions::ToHex(colour) + ">" + text + "</color>";
}

template <class Record>
std::string RecordName(const std::shared_ptr<const Record>& record, std::int32_t id) {
    // The "#" form keeps an item visible when its static record can't be found; id 42 without a
    // record shows as "#42".
    return record ? record->Name : "#" + std::to_string(id);
}

// A blueprint's line: its progress, or the unlock once the set is complete.
std::string BlueprintBody(const std::string& name, const std::string& rarity, std::int32_t owned,
                          std::int32_t needed, std::int32_t totalGames) {
    // The comparison is strict, so reaching the set size counts as complete: 7 of 10 prints
    // "7/10", while 10 of 10 takes the unlock line below, which shows games played in place of the
    // counts.
    if (owned < needed)
        return name + " " + rarity + " " + std::to_string(owned) + "/" + std::to_string(needed);
    return name + " " + rarity + " --- NEW UNLOCK! (Games played: " + std::to_string(totalGames) + ")";
}

// Builds one line as kind, colon and body, then wraps it in the rarity colour. Both data and
// colors may be null: names then fall back to "#" and the id, and the line stays uncoloured.
std::string ItemLine(const data::PackItemData& item, const IPackOpenContext& context,
                     const data::IDataService* data, const zarvo::CustomColors* colors) {
    const std::string rarity = "(" + zarvo::ToString(item.Rarity) + ")";
    std::string typeName = TypeName(item.Type);
    std::string body;
    // For these three kinds an ID of 0 means the roll was paid out as gold, so Amount is read as a
    // gold sum and no record is looked up. A Weapon with ID 0 and Amount 50 reads "Gold: 50", its
    // rarity and "(weapon re-roll)".
    const bool reroll = item.ID == 0 && (item.Type == StoreBundleItemType::Weapon ||
                                         item.Type == StoreBundleItemType::WeaponType ||
                                         item.Type == StoreBundleItemType::PerkBlueprint);
    if (reroll) {
        // Replaces the name taken from item.Type, because the prefix should tell what the player
        // received; the note below keeps the kind that was rolled.
        typeName = "Gold";
        const char* note = item.Type == StoreBundleItemType::Weapon       ? "(weapon re-roll)"
                           : item.Type == StoreBundleItemType::WeaponType ? "(weapon blueprint re-roll)"
                                                                          : "(perk blueprint re-roll)";
        body = std::to_string(item.Amount) + " " + rarity + " " + Colorize(note, engine::Color::Green());
    } else {
        switch (item.Type) {
            case StoreBundleItemType::Paragon:
            case StoreBundleItemType::Gold:
            case StoreBundleItemType::ShardsDoubler:
                body = std::to_string(item.Amount) + " " + rarity;
                break;
            case StoreBundleItemType::Weapon: {
                const auto weapon = data != nullptr ? data->GetWeapon(item.ID) : nullptr;
                const auto type =
                    weapon && data != nullptr ? data->GetWeaponType(weapon->WeaponTypeID) : nullptr;
                // The weapon type's id is known only through the weapon record. With the weapon
                // missing, both parts fall back, so id 42 reads "#0 #42"; with just the type
                // missing, the type's id is shown before the weapon's name.
                body = RecordName(type, weapon ? weapon->WeaponTypeID : 0) + " " +
                       RecordName(weapon, item.ID) + " " + rarity;
                break;
            }
            case StoreBundleItemType::WeaponType: {
                const auto type = data != nullptr ? data->GetWeaponType(item.ID) : nullptr;
                // Two sources meet here: the static record gives the name and the set size, while
                // the context gives the player's own count.
                body = BlueprintBody(RecordName(type, item.ID), rarity,
                                     context.GetWeaponTypeBlueprintCount(item.ID),
                                     type ? type->BlueprintsNeeded : 0, context.TotalGames());
                break;
            }
            case StoreBundleItemType::PerkBlueprint: {
                const auto perk = data != nullptr ? data->GetPerk(item.ID) : nullptr;
                body =
                    BlueprintBody(RecordName(perk, item.ID), rarity, context.GetPerkBlueprintCount(item.ID),
                                  perk ? perk->BlueprintsNeeded : 0, context.TotalGames());
                break;
            }
            case StoreBundleItemType::Avatar:
                body =
                    RecordName(data != nullptr ? data->GetAvatar(item.ID) : nullptr, item.ID) + " " + rarity;
                break;
            case StoreBundleItemType::Badge:
                body =
                    RecordName(data != nullptr ? data->GetBadge(item.ID) : nullptr, item.ID) + " " + rarity;
                break;
            case StoreBundleItemType::Jet:
                body = RecordName(data != nullptr ? data->GetJetTrail(item.ID) : nullptr, item.ID) + " " +
                       rarity;
                break;
            // Kinds without a case still get a line, so nothing in the pack is dropped silently: a
            // Mutator reads "Mutator: Unsupported item type: Mutator".
            default:
                body = "Unsupported item type: " + typeName;
                break;
        }
    }
    const std::string line = typeName + ": " + body;
    const zarvo::WeaponCardPalette* palette =
        colors != nullptr ? colors->RarityToColorPalette(item.Rarity) : nullptr;
    return palette != nullptr ? Colorize(line, palette->ModName) : line;
}

}  // namespace

PackOpenContext::PackOpenContext(std::shared_ptr<data::PlayerCache> cache) : _cache(std::move(cache)) {}

// Reads through the cache on each call instead of keeping a copy, so the number follows the cache.
// A gap anywhere on the way to the profile gives 0.
std::int32_t PackOpenContext::TotalGames() const {
    if (!_cache || !_cache->UserData || !_cache->UserData->Profile) return 0;
    return _cache->UserData->Profile->TotalGames;
}

std::int32_t PackOpenContext::GetPerkBlueprintCount(std::int32_t perkID) const {
    const auto perk = _cache ? _cache->GetPlayerPerk(perkID) : nullptr;
    return perk ? perk->BlueprintsCollected : 0;
}

std::int32_t PackOpenContext::GetWeaponTypeBlueprintCount(std::int32_t weaponTypeID) const {
    const auto type = _cache ? _cache->GetWeaponType(weaponTypeID) : nullptr;
    return type ? type->BlueprintsCollected : 0;
}

// A context with no items is not an error: the result is then just the two heading lines. The
// logger is used only when the context is missing, and may itself be null.
std::string PackOpenText(const IPackOpenContext* context, const data::IDataService* data,
                         const zarvo::CustomColors* colors, zarvo::IZarvoLog* logger) {
    if (context == nullptr) {
        if (logger != nullptr) logger->LogError("There were no pack items to show", {});
        return {};
    }
    std::string text = "PACK OPEN\nYOU GOT:";
    for (const data::PackItemData& item : context->Items())
        text += "\n" + ItemLine(item, *context, data, colors);
    return text;
}

// The handler captures this, so the token is kept for OnDestroy to take the handler off the button
// again.
void PackOpenView::Initialize() {
    if (_collectButton != nullptr) _collectToken = _collectButton->onClick.Add([this] { OnCollected(); });
}

// The text is rebuilt on every activation, so the pack's items must be set on the context before
// the screen is shown; a later SetItems does not change a screen already open.
void PackOpenView::OnMenuActive() {
    MenuView::OnMenuActive();
    if (_contentText == nullptr) return;
    _contentText->SetText(PackOpenText(PackOpen.get(), Data.get(), Colors.get(), zarvo::GlobalLogger::Get()));
}

// Without the menu signal nothing happens at all, not even the sound, so the player never hears a
// collect that didn't close the screen.
void PackOpenView::OnCollected() {
    if (!RequestActiveMenuSignal) return;
    RequestActiveMenuSignal->Fire(ScreenTransitionType::Pop, ScreenId::Back, nullptr);
    if (CollectSound) CollectSound();
}

void PackOpenView::OnDestroy() {
    // A token of 0 means Initialize never subscribed. The handler is removed before the base class
    // tears down.
    if (_collectButton != nullptr && _collectToken != 0) _collectButton->onClick.Remove(_collectToken);
    MenuView::OnDestroy();
}

// These strings are parameter names of the entry's animator, set up in DescribePackSummaryItem, so
// a change must be made in both places. They don't always follow the kind's name: Gold gives
// "Currency" and Avatar gives "Pilot". The views point at literals and stay valid.
std::string_view SummaryTrigger(StoreBundleItemType type) {
    switch (type) {
        case StoreBundleItemType::Paragon:
            return "Paragon";
        case StoreBundleItemType::Gold:
            return "Currency";
        case StoreBundleItemType::Weapon:
            return "Weapons";
        case StoreBundleItemType::WeaponType:
            return "Blueprints";
        case StoreBundleItemType::PerkBlueprint:
            return "Perks";
        case StoreBundleItemType::Avatar:
            return "Pilot";
        case StoreBundleItemType::Badge:
            return "Badges";
        case StoreBundleItemType::AvatarType:
            return "PilotBlueprints";
        case StoreBundleItemType::Jet:
            return "Jets";
        case StoreBundleItemType::ShardsDoubler:
            return "ShardDoubler";
        default:
            return {};
    }
}

namespace {

// Decides both whether the entry shows a bar and whether that bar may start filling.
bool IsBlueprintKind(StoreBundleItemType type) {
    return type == StoreBundleItemType::WeaponType || type == StoreBundleItemType::PerkBlueprint ||
           type == StoreBundleItemType::AvatarType;
}

}  // namespace

// Sets the entry up at its starting state; the fill waits for StartBlueprintSlider. A rolled type
// other than Invalid marks a duplicate, and the entry then shows the rolled kind: Type Gold with
// RolledType Weapon fires "Weapons" and sets "Duplicate" to true.
void PackSummaryItem::Populate(const data::PackItemData& item, std::int32_t owned, std::int32_t needed,
                               engine::Color rarityColor) {
    _item = item;
    // Stops a fill left running from an earlier item when the entry is populated again.
    _filling = false;
    const bool duplicate = item.RolledType != StoreBundleItemType::Invalid;
    const StoreBundleItemType shown = duplicate ? item.RolledType : item.Type;
    if (_summaryAnimator != nullptr) {
        _summaryAnimator->SetTrigger("Intro");
        _summaryAnimator->SetInteger("Rarity", static_cast<int>(item.Rarity));
        _summaryAnimator->SetBool("Duplicate", duplicate);
        if (const std::string_view trigger = SummaryTrigger(shown); !trigger.empty())
            _summaryAnimator->SetTrigger(trigger);
    }
    if (SummaryTrigger(shown).empty()) Log("Invalid summary item type.");
    const bool blueprint = IsBlueprintKind(shown);
    if (_blueprintBar != nullptr) _blueprintBar->SetActive(blueprint);
    // Other kinds leave here with the bar hidden, so the slider values keep whatever an earlier
    // blueprint item left in them.
    if (!blueprint) return;
    // The casts avoid integer division, and the clamp keeps the bar within its range. With needed
    // 10, owned 8 and Amount 3, the bar goes from 0.5 to 0.8; with owned 12 the target stays at
    // 1.0. The check on needed also avoids a division by zero.
    const auto fraction = [needed](std::int32_t count) {
        return needed > 0 ? std::clamp(float(count) / float(needed), 0.0f, 1.0f) : 1.0f;
    };
    _previousBlueprintSliderValue = fraction(owned - item.Amount);
    _newBlueprintSliderValue = fraction(owned);
    // Both layers start at the old count, so the current layer covers no new ground until the fill
    // begins.
    for (engine::ui::Slider* slider : {_previouslyOwnedBlueprintsSlider, _currentlyOwnedBlueprintsSlider})
        if (slider != nullptr) slider->SetValueWithoutNotify(_previousBlueprintSliderValue);
    if (_previouslyOwnedBlueprintFill != nullptr) _previouslyOwnedBlueprintFill->color = rarityColor;
    // The text shows the final count at once and is not clamped, so 12 owned of 10 reads "12/10"
    // over a full bar.
    if (_blueprintCountText != nullptr)
        _blueprintCountText->SetText(std::to_string(owned) + "/" + std::to_string(needed));
}

// Call after Populate, which stores the item and the target and clears the flag. The item's own
// kind is tested, not the rolled one, so a gold duplicate that shows a rolled blueprint keeps its
// bar still.
void PackSummaryItem::StartBlueprintSlider() {
    if (IsBlueprintKind(_item.Type)) _filling = true;
}

void PackSummaryItem::Update() {
    if (!_filling) return;
    engine::ui::Slider* bar = _currentlyOwnedBlueprintsSlider;
    // At 0.35 a second, a frame of 0.1 seconds adds 0.035, so going from 0.5 to 0.8 takes a little
    // under a second. The min stops the last step from passing the target.
    if (bar != nullptr && bar->value() < _newBlueprintSliderValue) {
        const float frame = FrameTime ? FrameTime() : engine::Time::DeltaTime();
        bar->SetValueWithoutNotify(
            std::min(bar->value() + _speedFillBlueprintSlider * frame, _newBlueprintSliderValue));
        if (Tick) Tick();
        return;
    }
    // Reached on the frame after the bar arrives at its target, or on the first frame when there
    // is no bar or nothing to fill. Clearing the flag first makes the closing step run once per
    // start.
    _filling = false;
    if (bar != nullptr) bar->SetValueWithoutNotify(_newBlueprintSliderValue);
    // The clamp in Populate yields exactly 1.0 for a complete set, so this comparison needs no
    // tolerance.
    if (_newBlueprintSliderValue >= 1.0f && _summaryAnimator != nullptr)
        _summaryAnimator->SetTrigger("BlueprintsMax");
}

namespace {

void DescribePackOpenScreen(LayoutOf<PackOpenView>& t) {
    t.Include(MenuScreenAs(PackOpenScreenId));
    t.Inject(&PackOpenView::PackOpen);
    t.Inject(&PackOpenView::Data);
    t.Inject(&PackOpenView::Colors);
    SoundField(t, "CollectSound", &PackOpenView::CollectSound);
    t.Field("Content", &PackOpenView::_contentText);
    t.Field("Collect", &PackOpenView::_collectButton);
}

void DescribePackSummaryItem(LayoutOf<PackSummaryItem>& t) {
    t.Field("FillSpeed", &PackSummaryItem::_speedFillBlueprintSlider);
    SoundField(t, "TickSound", &PackSummaryItem::Tick);
    t.OnBuild([](PackSummaryItem& entry, UiBuildContext&) {
        entry._summaryAnimator = &entry.GetGameObject().AddComponent<engine::Animator>();
        constexpr auto trigger = engine::AnimatorParameterType::Trigger;
        // Holds the names SummaryTrigger can return, plus "Intro", "BlueprintsMax" and the two
        // values Populate sets. "Duplicate" is listed without a type and is set as a bool.
        entry._summaryAnimator->SetController(
            hud::FlagController({{"Intro", trigger},
                                 {"Weapons", trigger},
                                 {"Blueprints", trigger},
                                 {"PilotBlueprints", trigger},
                                 {"Perks", trigger},
                                 {"Badges", trigger},
                                 {"Jets", trigger},
                                 {"Currency", trigger},
                                 {"Paragon", trigger},
                                 {"ShardDoubler", trigger},
                                 {"Pilot", trigger},
                                 {"BlueprintsMax", trigger},
                                 {"Rarity", engine::AnimatorParameterType::Int},
                                 "Duplicate"}));
    });
    t.Field("Bar", &PackSummaryItem::_blueprintBar);
    t.Field("Previous", &PackSummaryItem::_previouslyOwnedBlueprintsSlider);
    t.Field("PreviousFill", &PackSummaryItem::_previouslyOwnedBlueprintFill);
    t.Field("Current", &PackSummaryItem::_currentlyOwnedBlueprintsSlider);
    t.Field("Count", &PackSummaryItem::_blueprintCountText);
}

}  // namespace

// The quoted names identify the components in the registry; the functions passed along describe
// how each one is filled.
void RegisterPackOpenComponents(UiComponentRegistry& registry) {
    registry.Declare<PackOpenView>("PackOpenScreen", &DescribePackOpenScreen);
    registry.Declare<PackSummaryItem>("PackSummaryItem", &DescribePackSummaryItem);
}

}  // namespace skyrend::ui
