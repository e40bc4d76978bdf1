#pragma once
// The season road (screen SeasonRoad): the running season's tiers as pooled rows of two rewards, the free
// track's and the pass track's, between spacer rows, with a repeating bonus tier past the last one that
// pays one pack per further step of progress to pass holders. Each track is collected one tier at a time,
// in order, naming no tier; the free track's next goal can be skipped for paragon. The screen counts down
// to the season's end and, once the season is over, offers the restart that loads the new season.
//
// SeasonRoadEntry is one reward of a row (a valor road row without requirement, league or status, with
// the pass gate and the bonus count); SeasonRoadEntryCouple is the row: the tier number, the two entries
// and the skip button.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/Season.h"
#include "data/webservices/PlayerItemData.h"
#include "data/webservices/UserResponses.h"
#include "engine/Event.h"
#include "foundation/di/Factories.h"
#include "ui/menus/MenuView.h"
#include "ui/progression/ValorRoad.h"
#include "ui/store/StoreContext.h"

namespace engine::ui {
class Button;
}
namespace skyrend::app {
class IMessageBox;
}
namespace skyrend::data {
class ApplicationReloadSignal;
class ServerTime;
}  // namespace skyrend::data

namespace skyrend::ui {

using SeasonTierList = std::vector<std::shared_ptr<const data::SeasonTier>>;

namespace season_road {

inline constexpr std::int32_t BonusTierID = 2147483647;
inline constexpr std::int32_t BonusPackID = 14;

// The tier the screen makes up past the last one: no free reward, one pack 14 on the pass track.
std::shared_ptr<const data::SeasonTier> BonusTier();

// Each 0 when no tier matches.
struct TierIndexes {
    int NextItemGoal = 0;
    int NextPassItemGoal = 0;
    int NextItemToComplete = 0;
    int NextPassItemToComplete = 0;
};
TierIndexes UpdateTierStateIndexes(const SeasonTierList& tiers, const data::PlayerSeasonData& season);

// The two sliders and the tier text's figures at a progress.
struct ProgressSliders {
    float Season = 0.0f;  // the whole road, 0..1
    float Tier = 0.0f;    // inside the current step
    std::int32_t Amount = 0;
    std::int32_t Required = 0;
    std::optional<std::int32_t> NextTierID;  // none past the last tier
    std::int32_t RepeatRequirement = 0;      // the bonus tier's step
};
// Past the last tier the bonus step repeats; a step of 0 (the last two tiers alike) stays at 0 of 0.
ProgressSliders RefreshProgressSliders(const SeasonTierList& tiers, std::int32_t progress,
                                       zarvo::IZarvoLog* log);

// The bonus rewards a pass holder can collect: whole steps past the last tier less those collected; 0 for
// a step of 0 or progress below the last tier.
std::int32_t BonusCount(const SeasonTierList& tiers, std::int32_t progress, std::int32_t timesBonusCollected);

struct EntryState {
    bool Reached = false;
    bool Gated = false;
    bool Collected = false;
    bool NextToComplete = false;
    bool NextGoal = false;
};
// Tier `index` of the free or the pass track.
EntryState FreeEntryState(const SeasonTierList& tiers, int index, const data::PlayerSeasonData& season,
                          const TierIndexes& indexes);
EntryState PassEntryState(const SeasonTierList& tiers, int index, const data::PlayerSeasonData& season,
                          const TierIndexes& indexes);

// The row the road scrolls to: after the tier collected furthest on either track, at most the last.
int ScrollEnd(const SeasonTierList& tiers, const data::PlayerSeasonData& season);

}  // namespace season_road

class SeasonRoadEntry final : public ValorRoadEntry {
public:
    // Designer references.
    engine::GameObject* _premiumBacking = nullptr;
    engine::GameObject* _countLayout = nullptr;
    engine::ui::Text* _countText = nullptr;
    engine::GameObject* _gatedMark = nullptr;

    bool IsGated = false;
    bool IsPremium = false;

    void Populate(std::int32_t id, data::StoreBundleItemType type, std::int32_t itemID,
                  std::int32_t requirement, bool isRequirementReached, bool isGated, bool isCollected,
                  bool isNextToComplete, bool isNextGoal, std::int32_t amount);
    void SetPremium(bool premium);
    void SetAmountBadge(std::int32_t amount);
    void SetDescription(const std::string& text);
    void Hide();
};

class SeasonRoadEntryCouple final : public zarvo::MonoPoolable {
public:
    SeasonRoadEntry* Entry = nullptr;
    SeasonRoadEntry* EntryPremium = nullptr;
    PressedButton* _skipButton = nullptr;
    engine::ui::Text* _skipPriceText = nullptr;
    engine::ui::Text* _tierNumberText = nullptr;
    engine::GameObject* _skullIcon = nullptr;
    UiAnimator* _animator = nullptr;

    std::int32_t TierID = 0;
    int TierIndex = 0;
    bool Completed = false;
    bool Single = false;

    engine::Event<SeasonRoadEntryCouple&> SkipButtonPressed;

    void SetTierNumber(std::int32_t tier);
    void SetCompleted(bool completed);
    void SetSingleEntry(bool single);
    void PlaySkipAnimation();
    void ShowSkipTierButton(bool show, std::int32_t price);
    bool SkipShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _skipToken = 0;
};

class SeasonRoadMenu final : public MenuView {
public:
    static constexpr const char* ActivatePassTerm = "season.activatepasstocollect";

    // Designer references.
    PooledScrollList* _list = nullptr;
    std::string _entryLayout = "SeasonRoadEntryCouple";
    engine::ui::ScrollRect* _scrollView = nullptr;
    engine::ui::RectTransform* _viewport = nullptr;
    engine::ui::RectTransform* _content = nullptr;
    engine::ui::Text* _headerText = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    engine::ui::Slider* _seasonSlider = nullptr;
    engine::ui::Slider* _tierSlider = nullptr;
    engine::ui::Text* _tierText = nullptr;
    engine::ui::Text* _nextTierText = nullptr;
    engine::ui::Text* _resetTimerText = nullptr;
    engine::GameObject* _passActivateBlock = nullptr;
    engine::GameObject* _passActiveObject = nullptr;
    engine::ui::Button* _passButton = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    std::function<void()> _buttonAudioEvent;
    std::function<void()> _collectAudioEvent;
    std::function<void()> _skipAudioEvent;
    engine::GameObject* _inputBlocker = nullptr;
    int _maxEntriesToScroll = 6;
    zarvo::EasingTypes _scrollEasing = zarvo::EasingTypes::QuadInOut;
    float _scrollSecondsPerEntry = 0.25f;
    zarvo::EasingTypes _collectScrollEasing = zarvo::EasingTypes::QuadOut;
    float _collectScrollSecondsPerEntry = 0.6f;

    // Injected; any may be missing.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    std::shared_ptr<ValorRoadContext> Context;
    std::shared_ptr<app::ITelemetryService> TelemetryService;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::function<SeasonRoadEntryCouple*(engine::Transform& parent)> MakeRow;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;
    std::function<bool()> ServiceAvailable;
    // Open the season pass and the new-season pop-ups on the run's pop-up layer.
    std::function<void()> OpenSeasonPass;
    std::function<void()> OpenNewSeason;

    // Handlers (also reached by tests).
    void OnEntryPressed(ValorRoadEntry& entry);
    void OnSkipButtonPressed(SeasonRoadEntryCouple& row);
    void OnSkipButtonConfirmed(SeasonRoadEntryCouple& row);
    void OnTierCollected(data::StoreBundleItemType itemType, std::int32_t itemID,
                         const data::CollectSeasonTierResponse& response);
    void OnTierSkipped(SeasonRoadEntryCouple& row, const data::SkipSeasonTierResponse& response);
    // The reset timer and the season's end (also each frame).
    void TickSeasonEnd();
    void OnPassActivatePressed();

    SeasonRoadEntryCouple* Row(int index) const;
    bool Scrolling() const { return _scroll.has_value(); }
    bool RequestPending() const { return _requestPending; }
    const RewardsMenuContext& RewardsContext() const { return _rewardsContext; }
    const SeasonTierList& Tiers() const { return _tiers; }
    const season_road::TierIndexes& Indexes() const { return _indexes; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnMenuActive() override;
    void OnMenuTransitionOut() override;
    void Update() override;

private:
    std::shared_ptr<data::PlayerSeasonData> SeasonRecord() const;
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    void Toast(const std::string& text) const;
    bool Ready();
    // Marks a collect or skip under way (the spinner on, the collect sound); false when none may go out
    // (one is under way, or offline: toasted).
    bool BeginRequest();
    void InitList();
    void RefreshProgressSliders();
    void OnEntryPopulated(zarvo::MonoPoolable& row, int index);
    void OnEntryDepopulated(zarvo::MonoPoolable& row);
    void PopulateRow(SeasonRoadEntryCouple& row, int index);
    void AutoScrollTo(int start, int end, float secondsPerEntry, zarvo::EasingTypes easing);
    void SetInputBlockerActive(bool active);
    void SettlePreviousSeason();

    SeasonTierList _tiers;
    std::shared_ptr<const data::Season> _activeSeason;
    std::shared_ptr<data::PlayerSeasonData> _seasonProgress;
    season_road::TierIndexes _indexes;
    std::int32_t _repeatRequirement = 0;
    bool _switchedToNewSeason = false;
    std::int64_t _lastDisplayedUnixTime = -1;
    std::optional<valor_road::RoadScroll> _scroll;
    bool _requestPending = false;
    bool _listReady = false;
    bool _active = false;
    RewardsMenuContext _rewardsContext;
    StoreViewTransitionContext _storeContext;
    std::vector<std::pair<ValorRoadEntry*, engine::EventToken>> _entryTokens;
    std::vector<std::pair<SeasonRoadEntryCouple*, engine::EventToken>> _skipTokens;
    engine::EventToken _passClick = 0;
};

}  // namespace skyrend::ui
