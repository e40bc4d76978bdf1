#pragma once
// The item rewards screen's order of play, without the engine: RewardsMenuContext (what a reward path hands
// the screen), the grouping of the rewards (a bundle's items name each group's kind; groups play Item, then
// Pack, then Currency, the rest first), and ItemRewardsFlow, which plays one visit: a pack group's opening,
// each reward of a group lowest rarity first with its ring and its intro after the rarity's delay, the
// click-through delays after a skip, an intro and a blueprint intro, the summary after a pack group's last
// reward (rows of five), the unlock rewards a completed blueprint set appends, and the hand-back context
// that says whether a major item was unlocked.
//
// A reward moves on only once its display is ready. A display that cannot show its reward (no record, a
// failed load) or stays unready past ReadyTimeout counts as ready with a placeholder, so the player is never
// stuck. Groupings that ask for more rewards than there are take what is left (logged).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/DynamicStoreSlotData.h"
#include "data/webservices/PackItemData.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class ITelemetryService;
enum class TelemetryPackType : std::int32_t;
}  // namespace skyrend::app

namespace skyrend::ui {

enum class PackDisplaySize : std::int32_t { None = 0, Small = 1, Medium = 2, Large = 3 };

struct RewardsMenuContext {
    bool IsShardPack = false;
    bool IsValorRoadItem = false;
    bool IsChallengeReward = false;
    bool IsMajorItemUnlock = false;  // set only in the context the screen hands back
    std::vector<data::PackItemData> Rewards;
    std::optional<std::vector<std::int32_t>> PackGroupings;
    PackDisplaySize Size = PackDisplaySize::None;
    std::shared_ptr<const data::StoreBundleData> Bundle;
};

enum class RewardsGroupType : std::int32_t { None = 0, Item = 1, Pack = 2, Currency = 3 };

struct RewardsGrouping {
    std::vector<data::PackItemData> Items;
    PackDisplaySize Size = PackDisplaySize::None;
    RewardsGroupType Type = RewardsGroupType::None;
};

inline constexpr std::int32_t CompletedWeaponAmountCode = -1;
inline constexpr int SummaryItemsPerRow = 5;

// The groups of a context, in playing order. `logger` may be absent.
std::vector<RewardsGrouping> GroupRewards(const RewardsMenuContext& context, zarvo::IZarvoLog* logger);
int SummaryRows(std::size_t rewards);
bool IsBlueprintType(data::StoreBundleItemType type);
// A bundle of the special-offer categories (6 and 7).
bool IsSpecialOffer(const data::StoreBundleData* bundle);
// The kind an opened pack of that display size is reported as; Shard (logged) for a size without one.
app::TelemetryPackType ToTelemetryPackType(PackDisplaySize size, zarvo::IZarvoLog* logger);

// What the second button beside the continue button offers after a shard pack.
enum class OfferButtonState : std::int32_t { None = 0, VideoReward = 1, Featured = 2, GenericPacks = 3 };

struct OfferChoice {
    OfferButtonState State = OfferButtonState::None;
    std::optional<data::DynamicStoreSlotData> Slot;  // the featured special offer
};

// What the offer is chosen from.
struct OfferFacts {
    bool VideoAvailable = false;  // a rewarded video can be shown and its placement is not capped
    std::vector<data::DynamicStoreSlotData> LiveSpecialOffers;
    std::int32_t Shards = 0;
    std::int32_t PlayShardsPrice = 0;  // shards of the play-shards bundle; 0 when unknown
};

// No offer unless the rewards came from a shard pack without a complete-blueprint reward; then a video,
// else the first live special offer of a weapon type, perk, pack or pilot type (none when no live offer
// qualifies), else with no live offers more packs while the player's shards are short of a play.
OfferChoice DecideOffer(bool shardPack, bool anyCompleteBlueprintReward, const OfferFacts& facts);
// The player's personal store slots, in order, that hold a special-offer bundle and expire after `now`.
std::vector<data::DynamicStoreSlotData> LiveSpecialOffers(
    const std::vector<std::shared_ptr<data::DynamicStoreSlotData>>& slots,
    const std::vector<std::int32_t>& specialBundleIDs, std::int64_t now);

// The display side of the flow: the screen's labels, pictures and animators.
class IRewardPresenter {
public:
    virtual ~IRewardPresenter() = default;
    // Shows `reward` (its display type and id already resolved for a rolled duplicate); the display calls
    // ItemRewardsFlow::OnRewardReady or OnRewardFailed when it knows.
    virtual void ShowReward(const data::PackItemData& reward, data::StoreBundleItemType displayType,
                            std::int32_t displayID, bool blueprintReward) = 0;
    virtual void ShowPlaceholder() = 0;
    virtual void ClearReward() = 0;
    virtual void RevealTrigger(std::string_view trigger) = 0;
    virtual void RingTrigger(std::string_view trigger) = 0;
    // A pack's opening starts: its length in seconds (0: none to play).
    virtual float PlayPackOpening(PackDisplaySize size, data::ItemRarity rarity) = 0;
    virtual void EndPackOpening() = 0;
    virtual void ShowSummary(int rows, const std::vector<data::PackItemData>& items) = 0;
    virtual void HideSummary() = 0;
    virtual void ShowContinueButton(bool show) = 0;
    virtual void SetAdvanceInteractable(bool interactable) = 0;
    virtual void Leave(const RewardsMenuContext& handBack) = 0;
};

struct ItemRewardsTunables {
    float IntroDelayCommon = 1.0f;
    float IntroDelayRare = 2.0f;
    float IntroDelayEpic = 3.0f;
    float IntroDelayLegendary = 4.0f;
    float ItemSkippedClickThroughDelay = 1.0f;
    float ItemLandedClickThroughDelay = 2.0f;
    float BlueprintLandedClickThroughDelay = 2.5f;
    float ReadyTimeout = 5.0f;
};

// The blueprints a type needs, and those the player holds now (after the batch); 0 when unknown.
struct BlueprintCounts {
    std::function<std::int32_t(data::StoreBundleItemType, std::int32_t)> Needed;
    std::function<std::int32_t(data::StoreBundleItemType, std::int32_t)> Collected;
};

class ItemRewardsFlow {
public:
    using Tunables = ItemRewardsTunables;
    using Blueprints = BlueprintCounts;

    ItemRewardsFlow(IRewardPresenter& presenter, std::function<double()> clock, Tunables tunables = {},
                    Blueprints blueprints = {}, std::shared_ptr<zarvo::IZarvoLog> logger = nullptr);

    // Hears each opened pack group of a bundle, and the tutorial steps of tapping through a reward and
    // of leaving; may be unset.
    void SetTelemetry(std::shared_ptr<app::ITelemetryService> telemetry) {
        _telemetry = std::move(telemetry);
    }

    // A visit; without a context it leaves at once.
    void Enter(const RewardsMenuContext* context);
    // Once a frame: the pack opening's end, the intro, the ready timeout.
    void Tick();
    void OnAdvancePressed();
    void OnContinuePressed();
    // The shown reward's display has its asset (or cannot show it: a placeholder stands in).
    void OnRewardReady();
    void OnRewardFailed();

    const std::vector<RewardsGrouping>& Groups() const { return _groups; }
    std::size_t GroupIndex() const { return _groupIndex; }
    const std::vector<data::PackItemData>& GroupRewards() const { return _rewardItems; }
    std::size_t RewardIndex() const { return _rewardIndex; }
    bool InSummary() const { return _inSummary; }
    bool PackOpening() const { return _packOpeningEnd.has_value(); }
    bool Ready() const { return _ready; }
    bool IntroPending() const { return _introAt.has_value(); }
    bool Left() const { return _left; }
    bool IsChallengeReward() const { return _isChallengeReward; }
    bool IsShardPack() const { return _isShardPack; }
    // Some reward of the current group is a complete-blueprint reward.
    bool HasCompleteBlueprintReward() const;
    // The blueprint count of a (type, id) before the shown rewards, raised as each is shown.
    std::int32_t BlueprintBaseline(data::StoreBundleItemType type, std::int32_t id) const;
    // The count the shown blueprint reward starts its bar from, and where it ends.
    std::int32_t BarFrom() const { return _barFrom; }
    std::int32_t BarTo() const { return _barTo; }
    bool IsCompleteBlueprintReward(const data::PackItemData& reward) const;

private:
    void StartGroup();
    void ShowCurrent();
    void ProgressToNext();
    void Skip();
    void LeaveScreen();
    void SendPackTelemetry(const data::StoreBundleData& bundle);
    // The step of a tap through (or of leaving) for the visit's kind; none for a plain visit.
    void ReportStep(bool leaving);
    float IntroDelay(data::ItemRarity rarity) const;
    std::string_view IntroTrigger(const data::PackItemData& reward, data::StoreBundleItemType type) const;
    double Now() const { return _clock ? _clock() : 0.0; }

    IRewardPresenter& _presenter;
    std::function<double()> _clock;
    Tunables _tunables;
    Blueprints _blueprints;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<app::ITelemetryService> _telemetry;

    bool _isChallengeReward = false;
    bool _isShardPack = false;
    bool _isValorRoadItem = false;
    std::shared_ptr<const data::StoreBundleData> _bundle;
    bool _isSpecialOffer = false;
    std::vector<RewardsGrouping> _groups;
    std::size_t _groupIndex = 0;
    std::vector<data::PackItemData> _rewardItems;
    std::vector<data::PackItemData> _originalItems;
    std::size_t _rewardIndex = 0;
    bool _inSummary = false;
    bool _ready = false;
    bool _left = true;
    std::optional<double> _packOpeningEnd;
    std::optional<double> _introAt;
    std::string _introTrigger;
    bool _blueprintIntro = false;
    bool _blueprintIntroSkipped = false;
    double _clickThroughAt = 0.0;
    double _shownAt = 0.0;
    std::int32_t _barFrom = 0;
    std::int32_t _barTo = 0;
    struct Baseline {
        data::StoreBundleItemType Type;
        std::int32_t ID;
        std::int32_t Amount;
    };
    std::vector<Baseline> _baselines;
};

}  // namespace skyrend::ui
