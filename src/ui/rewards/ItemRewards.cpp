/*
 * Splits a batch of rewards into typed groups and steps through them as a state machine driven by
 * a clock, button presses and the display's callbacks. Enter caches the blueprint counts, builds
 * the groups and starts the first; StartGroup sorts a group and ShowCurrent hands one reward to
 * the presenter. The display then answers through OnRewardReady or OnRewardFailed, which schedules
 * the intro that Tick later fires, and a press leads through ProgressToNext to the next reward, a
 * summary, the next group or LeaveScreen. These steps share _groupIndex, _rewardIndex, _ready and
 * _inSummary, and once _left is set the public event handlers do nothing. Free functions at the
 * end choose the offer that follows a shard pack.
 */
#include "ui/rewards/ItemRewards.h"

#include <algorithm>
#include <utility>

#include "app/boot/Telemetry.h"
#include "data/staticdata/StoreBundleExtensions.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::ui {

namespace {

using data::PackItemData;
using data::StoreBundleItemType;
using zarvo::ItemRarity;

// The kind of group each bundle item stands for, in the bundle's order.
std::vector<RewardsGroupType> GroupTypes(const data::StoreBundleData& bundle) {
    // The result is matched to PackGroupings by position, so a pack item adds one entry per pack:
    // Gold, then a Pack with Amount 2, then a Weapon gives Currency, Pack, Pack, Item. An Amount
    // of zero or less adds none.
    std::vector<RewardsGroupType> types;
    for (const data::StoreBundleItemData& item : bundle.Items) {
        switch (item.ItemType()) {
            case StoreBundleItemType::Paragon:
            case StoreBundleItemType::Gold:
            case StoreBundleItemType::ShardsDoubler:
                types.push_back(RewardsGroupType::Currency);
                break;
            case StoreBundleItemType::PackCycle:
            case StoreBundleItemType::Pack:
                for (std::int32_t i = 0; i < item.Amount; ++i) types.push_back(RewardsGroupType::Pack);
                break;
            default:
                types.push_back(RewardsGroupType::Item);
                break;
        }
    }
    return types;
}

}  // namespace

bool IsBlueprintType(StoreBundleItemType type) {
    return type == StoreBundleItemType::WeaponType || type == StoreBundleItemType::PerkBlueprint ||
           type == StoreBundleItemType::AvatarType;
}

bool IsSpecialOffer(const data::StoreBundleData* bundle) {
    return bundle != nullptr && (bundle->CategoryID == 6 || bundle->CategoryID == 7);
}

app::TelemetryPackType ToTelemetryPackType(PackDisplaySize size, zarvo::IZarvoLog* logger) {
    switch (size) {
        case PackDisplaySize::Small:
            return app::TelemetryPackType::Micro;
        case PackDisplaySize::Medium:
            return app::TelemetryPackType::Buster;
        case PackDisplaySize::Large:
            return app::TelemetryPackType::Megaton;
        case PackDisplaySize::None:
            break;
    }
    // Reached by None and by a value outside the enum, which is logged as its number.
    if (logger != nullptr)
        logger->LogError("Unsupported PackDisplaySize: {0}",
                         {size == PackDisplaySize::None ? std::string("None")
                                                        : std::to_string(static_cast<std::int32_t>(size))});
    return app::TelemetryPackType::Shard;
}

int SummaryRows(std::size_t rewards) {
    // Rounds up without floating point: 5 rewards give 9 / 5 = 1 row, 6 give 10 / 5 = 2, and 0
    // give 4 / 5 = 0.
    return static_cast<int>((rewards + SummaryItemsPerRow - 1) / SummaryItemsPerRow);
}

std::vector<RewardsGrouping> GroupRewards(const RewardsMenuContext& context, zarvo::IZarvoLog* logger) {
    std::vector<RewardsGrouping> groups;
    // Both the counts and the bundle are needed to split the batch; if either is absent, all the
    // rewards play as one group, a pack when a display size is set.
    if (!context.PackGroupings || !context.Bundle) {
        groups.push_back(
            {context.Rewards, context.Size,
             context.Size != PackDisplaySize::None ? RewardsGroupType::Pack : RewardsGroupType::None});
        return groups;
    }
    const std::vector<RewardsGroupType> types = GroupTypes(*context.Bundle);
    std::size_t next = 0;
    bool clamped = false;
    for (std::size_t i = 0; i < context.PackGroupings->size(); ++i) {
        // A negative count is raised to zero first, as the cast would otherwise turn it into a
        // huge unsigned number.
        const auto wanted = static_cast<std::size_t>(std::max<std::int32_t>(0, (*context.PackGroupings)[i]));
        // Since taken is capped here, next cannot pass the end and the subtraction cannot wrap.
        // With 7 rewards and counts {5, 5}, the first group takes 5 and the second min(5, 2) = 2,
        // which sets clamped.
        const std::size_t taken = std::min(wanted, context.Rewards.size() - next);
        clamped = clamped || taken < wanted;
        RewardsGrouping group;
        group.Items.assign(context.Rewards.begin() + static_cast<std::ptrdiff_t>(next),
                           context.Rewards.begin() + static_cast<std::ptrdiff_t>(next + taken));
        next += taken;
        group.Size = context.Size;
        // The type is looked up by the original index, so this has to happen before the sort
        // below. Groups beyond the bundle's entries get None.
        group.Type = i < types.size() ? types[i] : RewardsGroupType::None;
        groups.push_back(std::move(group));
    }
    if (clamped && logger != nullptr) {
        std::size_t asked = 0;
        for (const std::int32_t count : *context.PackGroupings)
            asked += static_cast<std::size_t>(std::max(0, count));
        logger->LogWarning(
            "Reward groupings ask for {0} rewards but {1} were given; the groups take what there is",
            {std::to_string(asked), std::to_string(context.Rewards.size())});
    }
    // The playing order is the numeric order of RewardsGroupType, so renumbering that enum would
    // change it. The stable sort keeps groups of the same kind in the bundle's order.
    std::stable_sort(groups.begin(), groups.end(), [](const RewardsGrouping& a, const RewardsGrouping& b) {
        return static_cast<int>(a.Type) < static_cast<int>(b.Type);
    });
    return groups;
}

ItemRewardsFlow::ItemRewardsFlow(IRewardPresenter& presenter, std::function<double()> clock,
                                 Tunables tunables, Blueprints blueprints,
                                 std::shared_ptr<zarvo::IZarvoLog> logger)
    : _presenter(presenter),
      _clock(std::move(clock)),
      _tunables(tunables),
      _blueprints(std::move(blueprints)),
      _logger(std::move(logger)) {}

void ItemRewardsFlow::Enter(const RewardsMenuContext* context) {
    _left = false;
    _packOpeningEnd.reset();
    _introAt.reset();
    _clickThroughAt = 0.0;
    if (context == nullptr) {
        if (_logger) _logger->LogError("RewardsMenu was opened with no context, this is not allowed.", {});
        // Set before Leave, so that a call back into the event handlers from there is ignored.
        _left = true;
        _presenter.Leave({});
        return;
    }
    _isChallengeReward = context->IsChallengeReward;
    _isShardPack = context->IsShardPack;
    _isValorRoadItem = context->IsValorRoadItem;
    _bundle = context->Bundle;
    _baselines.clear();
    for (const PackItemData& reward : context->Rewards) {
        if (!IsBlueprintType(reward.Type)) continue;
        // The completed-set code is -1, so it counts as zero here and does not shift the baseline.
        const std::int32_t amount = std::max(0, reward.Amount);
        auto found = std::find_if(_baselines.begin(), _baselines.end(), [&](const Baseline& b) {
            return b.Type == reward.Type && b.ID == reward.ID;
        });
        if (found != _baselines.end()) {
            // The collected count already includes this batch, so each reward's amount is taken
            // off to get back to the count before it. Holding 30 now, with rewards of 10 and 5 for
            // the same blueprint, gives 30 - 10 = 20 and then 20 - 5 = 15.
            found->Amount -= amount;
        } else {
            const std::int32_t collected =
                _blueprints.Collected ? _blueprints.Collected(reward.Type, reward.ID) : 0;
            _baselines.push_back({reward.Type, reward.ID, std::max(0, collected - amount)});
        }
    }
    // Has to be known before StartGroup, because IsCompleteBlueprintReward reads it for the first
    // reward.
    _isSpecialOffer = context->PackGroupings && context->Bundle && IsSpecialOffer(context->Bundle.get());
    // The ui:: prefix is needed because the class has a GroupRewards accessor of its own that
    // hides the free function.
    _groups = ui::GroupRewards(*context, _logger.get());
    if (context->PackGroupings && context->Bundle) SendPackTelemetry(*context->Bundle);
    _groupIndex = 0;
    StartGroup();
}

void ItemRewardsFlow::SendPackTelemetry(const data::StoreBundleData& bundle) {
    if (!_telemetry) return;
    for (const RewardsGrouping& group : _groups)
        if (group.Type == RewardsGroupType::Pack)
            _telemetry->PackOpen(bundle.ID, bundle.CategoryID, ToTelemetryPackType(group.Size, _logger.get()),
                                 group.Items);
}

// The visit kinds are tested in order and the first match wins: a shard pack hides the bundle
// tests, and a free bundle is not tested for its Paragon price.
void ItemRewardsFlow::ReportStep(bool leaving) {
    using Step = app::FTUEStep;
    if (!_telemetry) return;
    std::optional<Step> step;
    if (_isShardPack)
        step = leaving ? Step::ContinueShardPack : Step::TapThroughShardPackItem;
    else if (_isValorRoadItem)
        step = leaving ? Step::ContinueValorRoadReward : Step::TapThroughValorRoadReward;
    else if (_bundle && data::StoreBundleDataExtensions::IsFree(*_bundle))
        step = leaving ? Step::ContinueDailyItem : Step::TapThroughDailyItem;
    else if (_bundle && _bundle->PriceParagon > 0)
        step = leaving ? Step::ContinueParagonPack : Step::TapThroughParagonPack;
    if (step) _telemetry->TutorialCompleted(*step);
}

void ItemRewardsFlow::StartGroup() {
    _presenter.ClearReward();
    _packOpeningEnd.reset();
    _introAt.reset();
    if (_groupIndex >= _groups.size()) {
        LeaveScreen();
        return;
    }
    const RewardsGrouping& group = _groups[_groupIndex];
    _rewardItems = group.Items;
    // Ascending rarity puts the best reward last, so back() below gives the pack opening the
    // highest rarity of the group. Equal rarities keep their given order.
    std::stable_sort(_rewardItems.begin(), _rewardItems.end(),
                     [](const PackItemData& a, const PackItemData& b) {
                         return static_cast<int>(a.Rarity) < static_cast<int>(b.Rarity);
                     });
    // ShowCurrent may append unlocks to _rewardItems. This copy stays as given, so it marks where
    // the summary belongs and what it lists.
    _originalItems = _rewardItems;
    if (_rewardItems.empty()) {
        LeaveScreen();
        return;
    }
    _rewardIndex = 0;
    _inSummary = false;
    _ready = false;
    _presenter.HideSummary();
    if (group.Size != PackDisplaySize::None && group.Type == RewardsGroupType::Pack) {
        _presenter.RingTrigger("Outro");
        const float length = _presenter.PlayPackOpening(group.Size, _rewardItems.back().Rarity);
        // With an opening to play, the first reward waits until Tick sees its end or a press cuts
        // it short; a length of 0 goes straight on to the reward.
        if (length > 0.0f) {
            _packOpeningEnd = Now() + length;
            return;
        }
    }
    ShowCurrent();
}

float ItemRewardsFlow::IntroDelay(ItemRarity rarity) const {
    switch (rarity) {
        case ItemRarity::Rare:
            return _tunables.IntroDelayRare;
        case ItemRarity::Epic:
            return _tunables.IntroDelayEpic;
        case ItemRarity::Legendary:
            return _tunables.IntroDelayLegendary;
        default:
            return _tunables.IntroDelayCommon;
    }
}

// Decides which rewards need the continue button, since an advance press can only skip their
// intro. Besides avatars and the -1 unlock code, each reward in an Item group of a special offer
// counts, whatever its type.
bool ItemRewardsFlow::IsCompleteBlueprintReward(const PackItemData& reward) const {
    const bool itemGroupOfOffer = _isSpecialOffer && _groupIndex < _groups.size() &&
                                  _groups[_groupIndex].Type == RewardsGroupType::Item;
    return reward.Type == StoreBundleItemType::Avatar || reward.Amount == CompletedWeaponAmountCode ||
           itemGroupOfOffer;
}

std::string_view ItemRewardsFlow::IntroTrigger(const PackItemData& reward, StoreBundleItemType type) const {
    // Completeness is judged on the reward as given, while the switch uses the display type, which
    // differs for a rolled reward.
    const bool complete = IsCompleteBlueprintReward(reward);
    switch (type) {
        case StoreBundleItemType::Paragon:
        case StoreBundleItemType::Gold:
        case StoreBundleItemType::Shards:
        case StoreBundleItemType::ShardsDoubler:
        case StoreBundleItemType::SeasonPass:
            return "IntroCurrency";
        case StoreBundleItemType::Badge:
        case StoreBundleItemType::Mutator:
        case StoreBundleItemType::Jet:
            return "IntroBadge";
        case StoreBundleItemType::Avatar:
            return "IntroCharacter";
        case StoreBundleItemType::AvatarType:
            return complete ? "IntroNewAvatar" : "IntroAvatarBlueprints";
        case StoreBundleItemType::Weapon:
            return "IntroMod";
        case StoreBundleItemType::WeaponType:
            return complete ? "IntroNewWeapon" : "IntroBlueprints";
        case StoreBundleItemType::PerkBlueprint:
            // A perk from a special offer's Item group has its own intro, but an appended unlock,
            // marked by -1, keeps the new-weapon one.
            if (_isSpecialOffer && complete && reward.Amount != CompletedWeaponAmountCode)
                return "IntroPerkMod";
            return complete ? "IntroNewWeapon" : "IntroBlueprints";
        default:
            // An empty trigger tells ShowCurrent that there is no intro for this type, and leads
            // to the placeholder.
            return "";
    }
}

void ItemRewardsFlow::ShowCurrent() {
    // A copy: an unlock appended below may move the list.
    const PackItemData reward = _rewardItems[_rewardIndex];
    // All the per-reward state is reset before ShowReward at the end, because the display may
    // report ready from inside that call.
    _ready = false;
    _introAt.reset();
    _shownAt = Now();
    _blueprintIntroSkipped = false;
    _presenter.RevealTrigger("Reset");
    switch (reward.Rarity) {
        case ItemRarity::Common:
            _presenter.RingTrigger("Common");
            break;
        case ItemRarity::Rare:
            _presenter.RingTrigger("Rare");
            break;
        case ItemRarity::Epic:
            _presenter.RingTrigger("Epic");
            break;
        case ItemRarity::Legendary:
            _presenter.RingTrigger("Legendary");
            break;
        default:
            if (_logger) _logger->Log("Invalid Item Rarity: {0}", {zarvo::ToString(reward.Rarity)});
            _presenter.RingTrigger("Common");
            break;
    }
    // A rolled reward is displayed as its rolled type and id, while the blueprint counts below
    // stay keyed by the original type and id.
    const bool rolled = reward.RolledType != StoreBundleItemType::Invalid;
    const StoreBundleItemType type = rolled ? reward.RolledType : reward.Type;
    const std::int32_t id = rolled ? reward.RolledID : reward.ID;
    _introTrigger = std::string(IntroTrigger(reward, type));
    const bool blueprint = IsBlueprintType(type) && !IsCompleteBlueprintReward(reward);
    // Avatar blueprints still fill a bar but get the ordinary landed delay, not the longer
    // blueprint one.
    _blueprintIntro = blueprint && type != StoreBundleItemType::AvatarType;
    _barFrom = _barTo = 0;
    if (blueprint) {
        auto baseline = std::find_if(_baselines.begin(), _baselines.end(), [&](const Baseline& b) {
            return b.Type == reward.Type && b.ID == reward.ID;
        });
        // Enter caches only rewards whose own type is a blueprint type, so one that becomes a
        // blueprint only through its rolled type arrives here and starts from 0. The iterator is
        // taken from insert, as growing the vector can invalidate the old one.
        if (baseline == _baselines.end()) {
            if (_logger) _logger->LogError("Blueprint not found in cached original values list", {});
            baseline = _baselines.insert(_baselines.end(), {reward.Type, reward.ID, 0});
        }
        _barFrom = baseline->Amount;
        // Raising the cached count lets the next reward of the same blueprint start where this bar
        // ends: from 15, amounts of 10 and 5 show 15 to 25, then 25 to 30. If 30 are needed, the
        // second one completes the set.
        baseline->Amount += reward.Amount;
        _barTo = baseline->Amount;
        const std::int32_t needed = _blueprints.Needed ? _blueprints.Needed(reward.Type, reward.ID) : 0;
        // One unlock per completed set, however many of its rewards the batch holds.
        const bool appended =
            std::any_of(_rewardItems.begin(), _rewardItems.end(), [&](const PackItemData& item) {
                return item.Amount == CompletedWeaponAmountCode && item.Type == reward.Type &&
                       item.ID == reward.ID;
            });
        // A needed count of 0 means unknown and never unlocks. The unlock goes to the end of the
        // list with amount -1, so when its turn comes it counts as complete and moves no bar.
        if (needed > 0 && _barTo >= needed && !appended)
            _rewardItems.push_back({.Type = reward.Type,
                                    .Rarity = reward.Rarity,
                                    .ID = reward.ID,
                                    .Amount = CompletedWeaponAmountCode,
                                    .RolledType = StoreBundleItemType::Invalid,
                                    .RolledID = 0});
    }
    if (_introTrigger.empty()) {
        // Nothing to show this kind of reward with: a placeholder stands in.
        OnRewardFailed();
        return;
    }
    _presenter.ShowReward(reward, type, id, blueprint);
}

void ItemRewardsFlow::OnRewardReady() {
    // Ignoring repeats keeps the intro delay from restarting, and drops a late answer for a reward
    // that already timed out into a placeholder.
    if (_left || _ready || _packOpeningEnd) return;
    _ready = true;
    // The delay runs from the moment the display is ready, not from when the reward was requested,
    // so a slow load pushes the intro back.
    if (_rewardIndex < _rewardItems.size()) _introAt = Now() + IntroDelay(_rewardItems[_rewardIndex].Rarity);
}

void ItemRewardsFlow::OnRewardFailed() {
    if (_left || _ready) return;
    _presenter.ShowPlaceholder();
    // A reward whose load failed keeps the intro of its type; only one without an intro borrows
    // the badge's.
    if (_introTrigger.empty()) _introTrigger = "IntroBadge";
    OnRewardReady();
}

void ItemRewardsFlow::Tick() {
    if (_left) return;
    const double now = Now();
    if (_packOpeningEnd) {
        if (now < *_packOpeningEnd) return;
        _packOpeningEnd.reset();
        _presenter.EndPackOpening();
        ShowCurrent();
        return;
    }
    if (_introAt && now >= *_introAt) {
        _introAt.reset();
        _presenter.RevealTrigger(_introTrigger);
        const PackItemData& reward = _rewardItems[_rewardIndex];
        // IntroMod sets no new delay, so such a reward can be tapped away right after its intro
        // unless an earlier delay is still running.
        if (_blueprintIntro)
            _clickThroughAt = now + _tunables.BlueprintLandedClickThroughDelay;
        else if (_introTrigger != "IntroMod")
            _clickThroughAt = now + _tunables.ItemLandedClickThroughDelay;
        // An advance press does not move past a complete reward, so the button has to appear once
        // it has landed.
        if (IsCompleteBlueprintReward(reward)) _presenter.ShowContinueButton(true);
        return;
    }
    // The wait is counted from ShowCurrent, so a pack opening does not use it up. With the default
    // tunables, a Legendary requested at 10.0 gets its placeholder at 15.0 and its intro about 4
    // seconds later.
    if (!_ready && !_inSummary && now - _shownAt >= _tunables.ReadyTimeout) {
        if (_logger)
            _logger->LogWarning("Reward {0} did not load in time; shown with a placeholder",
                                {std::to_string(_rewardItems[_rewardIndex].ID)});
        OnRewardFailed();
    }
}

void ItemRewardsFlow::OnAdvancePressed() {
    if (_left || _inSummary) return;
    if (_packOpeningEnd) {
        _packOpeningEnd.reset();
        _presenter.EndPackOpening();
        ShowCurrent();
        return;
    }
    const PackItemData& reward = _rewardItems[_rewardIndex];
    // With no intro pending, an ordinary reward moves on once its click-through time has passed.
    // Before that, a blueprint reward accepts one skip. By default one landing at 20.0 opens at
    // 22.5; a press at 20.5 skips and brings that to 21.5, and a press at 21.0 then does nothing.
    if (!_introAt && !IsCompleteBlueprintReward(reward)) {
        if (Now() >= _clickThroughAt)
            ProgressToNext();
        else if (IsBlueprintType(reward.Type) && !_blueprintIntroSkipped)
            Skip();
        return;
    }
    Skip();
}

void ItemRewardsFlow::Skip() {
    _presenter.RevealTrigger("Skip");
    _presenter.RingTrigger("Skip");
    // Without this, Tick would still fire the intro after the skip.
    _introAt.reset();
    const PackItemData& reward = _rewardItems[_rewardIndex];
    if (IsBlueprintType(reward.Type)) _blueprintIntroSkipped = true;
    if (IsCompleteBlueprintReward(reward)) _presenter.ShowContinueButton(true);
    _clickThroughAt = Now() + _tunables.ItemSkippedClickThroughDelay;
}

void ItemRewardsFlow::OnContinuePressed() {
    if (_left || _packOpeningEnd) return;
    if (_inSummary) {
        // _inSummary is left set on purpose: ProgressToNext reads it to avoid opening the same
        // summary again.
        _presenter.HideSummary();
        ProgressToNext();
        return;
    }
    // Outside the summary the button acts only on complete rewards, and no click-through delay is
    // checked.
    if (IsCompleteBlueprintReward(_rewardItems[_rewardIndex])) ProgressToNext();
}

void ItemRewardsFlow::ProgressToNext() {
    if (_groupIndex >= _groups.size() && _logger)
        _logger->LogError("Invalid reward group index in rewards screen! Index {0} of {1} groups.",
                          {std::to_string(_groupIndex), std::to_string(_groups.size())});
    ReportStep(false);
    // Undoes the lock that the summary puts on the advance control.
    _presenter.SetAdvanceInteractable(true);
    _presenter.ClearReward();
    const bool packGroup =
        _groupIndex < _groups.size() && _groups[_groupIndex].Type == RewardsGroupType::Pack;
    // The comparison uses the original count, so unlocks play after the summary. With 5 rewards
    // and 1 unlock, index 4 opens the summary, continuing shows index 5, and 5 + 1 no longer
    // equals 5, so no second summary follows.
    if (!_inSummary && packGroup && _rewardIndex + 1 == _originalItems.size()) {
        if (_ready) {
            _presenter.SetAdvanceInteractable(false);
            _inSummary = true;
            _introAt.reset();
            _presenter.ShowSummary(SummaryRows(_originalItems.size()), _originalItems);
            _presenter.ShowContinueButton(true);
            _presenter.RingTrigger("Outro");
        }
        return;
    }
    if (_rewardIndex + 1 >= _rewardItems.size()) {
        ++_groupIndex;
        if (_groupIndex < _groups.size()) {
            _presenter.RevealTrigger("Reset");
            StartGroup();
        } else {
            LeaveScreen();
            ReportStep(true);
        }
        return;
    }
    if (!_ready) return;
    if (_inSummary) {
        _inSummary = false;
        _presenter.HideSummary();
    }
    ++_rewardIndex;
    ShowCurrent();
}

void ItemRewardsFlow::LeaveScreen() {
    // Set before Leave, as in Enter, so that events arriving during the hand-over are ignored.
    _left = true;
    _introAt.reset();
    RewardsMenuContext handBack;
    handBack.IsMajorItemUnlock =
        std::any_of(_rewardItems.begin(), _rewardItems.end(), [](const PackItemData& item) {
            return item.Rarity == ItemRarity::Legendary || IsBlueprintType(item.Type);
        });
    _presenter.Leave(handBack);
}

std::int32_t ItemRewardsFlow::BlueprintBaseline(StoreBundleItemType type, std::int32_t id) const {
    for (const Baseline& b : _baselines)
        if (b.Type == type && b.ID == id) return b.Amount;
    // Also the answer for a pair that was never cached, so 0 does not prove that the player had
    // none.
    return 0;
}

bool ItemRewardsFlow::HasCompleteBlueprintReward() const {
    // Includes unlocks that ShowCurrent appended, so the answer can turn true while a group is
    // playing.
    return std::any_of(_rewardItems.begin(), _rewardItems.end(),
                       [this](const PackItemData& reward) { return IsCompleteBlueprintReward(reward); });
}

OfferChoice DecideOffer(bool shardPack, bool anyCompleteBlueprintReward, const OfferFacts& facts) {
    if (!shardPack || anyCompleteBlueprintReward) return {};
    if (facts.VideoAvailable) return {.State = OfferButtonState::VideoReward, .Slot = std::nullopt};
    if (!facts.LiveSpecialOffers.empty()) {
        // The first slot of a fitting type wins, so the order of the list is the priority.
        for (const data::DynamicStoreSlotData& slot : facts.LiveSpecialOffers) {
            switch (slot.ItemType) {
                case StoreBundleItemType::WeaponType:
                case StoreBundleItemType::PerkBlueprint:
                case StoreBundleItemType::Pack:
                case StoreBundleItemType::AvatarType:
                    return {.State = OfferButtonState::Featured, .Slot = slot};
                default:
                    break;
            }
        }
        return {};
    }
    // With 40 shards and a price of 50 more packs are offered; an unknown price of 0 offers
    // nothing, as a count of 0 or more is not below it.
    if (facts.Shards < facts.PlayShardsPrice)
        return {.State = OfferButtonState::GenericPacks, .Slot = std::nullopt};
    return {};
}

std::vector<data::DynamicStoreSlotData> LiveSpecialOffers(
    const std::vector<std::shared_ptr<data::DynamicStoreSlotData>>& slots,
    const std::vector<std::int32_t>& specialBundleIDs, std::int64_t now) {
    std::vector<data::DynamicStoreSlotData> live;
    for (const auto& slot : slots)
        if (slot && slot->ExpirationDate > now &&
            std::find(specialBundleIDs.begin(), specialBundleIDs.end(), slot->BundleID) !=
                specialBundleIDs.end())
            live.push_back(*slot);
    return live;
}

}  // namespace skyrend::ui
