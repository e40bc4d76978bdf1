/*
 * Works out where a player stands on a season's reward tiers and draws that as a scrolling list.
 * The free functions in season_road are pure arithmetic over the tier list and the player's
 * record. On activation the menu reloads both, derives the tier indexes, then fills the pooled
 * rows, whose events lead back into its handlers. A collect or skip goes through BeginRequest,
 * which admits one request at a time, and its reply handler rereads the cached record. Row
 * contents rest on _tiers, _seasonProgress and _indexes, so those must be current before a row is
 * populated.
 */
#include "ui/progression/SeasonRoad.h"

#include <algorithm>
#include <limits>

#include "app/boot/MessageBox.h"
#include "app/boot/Telemetry.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/League.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/Spinner.h"
#include "ui/widgets/PooledScrollList.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

using data::StoreBundleItemType;
using valor_road::SetLabel;
using valor_road::Show;

namespace {

constexpr const char* ParagonTag = "<sprite name=\"EmojiParagon\">";
constexpr const char* InfinityTag = "<sprite name=\"EmojiInfinity\">";

// Gives the share of the way from a to b, clamped to 0..1: 160 between 100 and 250 gives 60 / 150
// = 0.4. Equal ends would divide by zero, so they act as a switch that is full once value reaches
// them.
float InverseLerp(float a, float b, float value) {
    if (a == b) return value >= b ? 1.0f : 0.0f;
    return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

// A null tier counts as requiring 0. The index itself is not checked, so callers must keep it
// inside the list.
std::int32_t Required(const SeasonTierList& tiers, int i) {
    return tiers[static_cast<std::size_t>(i)] ? tiers[static_cast<std::size_t>(i)]->ProgressRequired : 0;
}

// The distance between the last two requirements, which is the length of one bonus step: 100, 200,
// 350 gives 150. Fewer than two tiers give 0, and callers must test for that before dividing by
// it.
std::int32_t LastStep(const SeasonTierList& tiers) {
    const int n = static_cast<int>(tiers.size());
    return n < 2 ? 0 : Required(tiers, n - 1) - Required(tiers, n - 2);
}

}  // namespace

namespace season_road {

std::shared_ptr<const data::SeasonTier> BonusTier() {
    auto tier = std::make_shared<data::SeasonTier>();
    tier->ID = BonusTierID;
    // The highest 32-bit value keeps the row from counting as completed at any lower progress, and
    // SetTierNumber recognises the same value as an ID and draws the infinity sign.
    tier->ProgressRequired = BonusTierID;
    tier->PassItemType = StoreBundleItemType::Pack;
    tier->PassItemID = BonusPackID;
    tier->PassItemAmount = 1;
    return tier;
}

TierIndexes UpdateTierStateIndexes(const SeasonTierList& tiers, const data::PlayerSeasonData& season) {
    // The four searches share one pass, and each flag keeps the first match. With requirements 0,
    // 100, 200, progress 120 and rewards on every tier, the next goal is index 2. With IDs 1, 2, 3
    // and LastTierID 1, the next to complete is index 1. The flags are needed because an index of
    // 0 can be a real match as well as the default.
    TierIndexes indexes;
    bool goal = false, passGoal = false, next = false, passNext = false;
    for (int i = 0; i < static_cast<int>(tiers.size()); ++i) {
        const data::SeasonTier* tier = tiers[static_cast<std::size_t>(i)].get();
        if (tier == nullptr) continue;
        // A tier may carry a reward on just one track, and a track without one must not have its
        // next goal or next collectable land there.
        const bool free = tier->ItemType != StoreBundleItemType::Invalid;
        const bool pass = tier->PassItemType != StoreBundleItemType::Invalid;
        const bool below = season.ProgressAmount < tier->ProgressRequired;
        if (free && below && !goal) goal = true, indexes.NextItemGoal = i;
        if (pass && below && !passGoal) passGoal = true, indexes.NextPassItemGoal = i;
        if (free && tier->ID > season.LastTierID && !next) next = true, indexes.NextItemToComplete = i;
        if (pass && tier->ID > season.LastPassTierID && !passNext)
            passNext = true, indexes.NextPassItemToComplete = i;
    }
    return indexes;
}

ProgressSliders RefreshProgressSliders(const SeasonTierList& tiers, std::int32_t progress,
                                       zarvo::IZarvoLog* log) {
    ProgressSliders sliders;
    const int n = static_cast<int>(tiers.size());
    if (n < 2 && log != nullptr)
        log->LogError("Cannot calculate a slider value without a data set of size 2 or greater");
    if (n == 0) return sliders;
    // Stays -1 while progress is short of the first tier. The loop does not stop at a match, so k
    // ends as the highest reached index, and of tiers with equal requirements the later one wins.
    int k = -1;
    for (int i = 0; i < n; ++i)
        if (Required(tiers, i) <= progress) k = i;
    const float p = float(progress);
    float road = 0.0f;
    // The stretch before the first tier counts as a step of its own. With a first requirement of
    // 50 and progress 20, both the tier slider and the road position are 0.4.
    if (k == -1) {
        sliders.Tier = road = InverseLerp(0.0f, float(Required(tiers, 0)), p);
        sliders.Amount = progress;
        sliders.Required = Required(tiers, 0);
        sliders.NextTierID = tiers[0] ? tiers[0]->ID : 0;
    } else if (k < n - 1) {
        sliders.Tier = InverseLerp(float(Required(tiers, k)), float(Required(tiers, k + 1)), p);
        // One is added for the stretch before the first tier. Requirements 0, 100, 250 at progress
        // 160 give k = 1, a tier share of 0.4 and a road of 2.4, so the season slider stands at
        // 2.4 / 3 = 0.8 and the text figures are 60 of 150.
        road = float(k + 1) + sliders.Tier;
        sliders.Amount = progress - Required(tiers, k);
        sliders.Required = Required(tiers, k + 1) - Required(tiers, k);
        sliders.NextTierID =
            tiers[static_cast<std::size_t>(k + 1)] ? tiers[static_cast<std::size_t>(k + 1)]->ID : 0;
    } else {
        // Past the last tier the bonus step repeats; without a step there is nothing to count.
        const std::int32_t step = LastStep(tiers);
        // The remainder starts the count again at every full step: requirements 100, 200, 350 at
        // progress 700 are 350 past the end, which leaves 50 of 150. NextTierID stays empty in
        // this branch, and the menu shows that as infinity.
        sliders.Amount = step > 0 ? (progress - Required(tiers, n - 1)) % step : 0;
        sliders.Required = step;
        sliders.Tier = step > 0 ? float(sliders.Amount) / float(step) : 0.0f;
        road = float(n);
    }
    sliders.Season = road / float(n);
    sliders.RepeatRequirement = LastStep(tiers);
    return sliders;
}

std::int32_t BonusCount(const SeasonTierList& tiers, std::int32_t progress,
                        std::int32_t timesBonusCollected) {
    const std::int32_t step = LastStep(tiers);
    if (step <= 0 || tiers.empty()) return 0;
    // With requirements 100, 200, 350, progress 700 and one bonus already collected, past is 350,
    // which holds two whole steps of 150, so one bonus is left.
    const std::int32_t past = progress - Required(tiers, static_cast<int>(tiers.size()) - 1);
    if (past < 0) return 0;
    // Clamped so that a collected count higher than the steps reached shows as nothing to collect,
    // not as a negative badge.
    return std::max(0, past / step - timesBonusCollected);
}

namespace {

// One track's state of a tier: the pass track is gated without the pass.
EntryState TrackState(const SeasonTierList& tiers, int index, const data::PlayerSeasonData& season,
                      std::int32_t lastCollected, bool gated, int nextToComplete, int nextGoal) {
    // An index outside the list or a null tier returns this default, with every flag false.
    EntryState state;
    if (index < 0 || index >= static_cast<int>(tiers.size()) || !tiers[static_cast<std::size_t>(index)])
        return state;
    const data::SeasonTier& tier = *tiers[static_cast<std::size_t>(index)];
    const bool locked = season.ProgressAmount < tier.ProgressRequired;
    state.Reached = !locked;
    // Collected is judged by ID, not by position, so this relies on IDs rising along the road:
    // with a last collected ID of 5, tier 4 is collected and tier 6 is not.
    state.Collected = lastCollected >= tier.ID;
    state.Gated = gated;
    // NextToComplete needs the tier reached and NextGoal needs it locked, so the two can't both be
    // true. These tests also make the default index 0 harmless: when a track has nothing left to
    // find, a first tier with a reward on that track is already collected or already reached.
    state.NextToComplete = !state.Collected && state.Reached && !gated && index == nextToComplete;
    state.NextGoal = locked && !gated && index == nextGoal;
    return state;
}

}  // namespace

EntryState FreeEntryState(const SeasonTierList& tiers, int index, const data::PlayerSeasonData& season,
                          const TierIndexes& indexes) {
    return TrackState(tiers, index, season, season.LastTierID, false, indexes.NextItemToComplete,
                      indexes.NextItemGoal);
}

EntryState PassEntryState(const SeasonTierList& tiers, int index, const data::PlayerSeasonData& season,
                          const TierIndexes& indexes) {
    // The pass track has its own last collected ID, so the two tracks advance independently.
    // Without the pass the state still reports Reached, which lets the row show an earned reward
    // as held back.
    return TrackState(tiers, index, season, season.LastPassTierID, !season.PassPurchased,
                      indexes.NextPassItemToComplete, indexes.NextPassItemGoal);
}

int ScrollEnd(const SeasonTierList& tiers, const data::PlayerSeasonData& season) {
    // Takes the track that is further ahead, so a player who collected free tiers to 7 and pass
    // tiers to 3 lands after tier 7. An ID that matches no tier gives the start of the road.
    const std::int32_t last = std::max(season.LastTierID, season.LastPassTierID);
    for (int i = 0; i < static_cast<int>(tiers.size()); ++i)
        if (tiers[static_cast<std::size_t>(i)] && tiers[static_cast<std::size_t>(i)]->ID == last)
            return std::min(i + 1, static_cast<int>(tiers.size()));
    return 0;
}

}  // namespace season_road

// --- the rows ---

void SeasonRoadEntry::Populate(std::int32_t id, StoreBundleItemType type, std::int32_t itemID,
                               std::int32_t requirement, bool isRequirementReached, bool isGated,
                               bool isCollected, bool isNextToComplete, bool isNextGoal,
                               std::int32_t amount) {
    // Kept for OnEntryPressed, which uses it to choose between the toast about the pass and the
    // one about collecting in order.
    IsGated = isGated;
    // Season rewards always take the normal size, so a collected one shows no title.
    ValorRoadEntry::Populate(id, false, type, itemID, requirement, isRequirementReached, isCollected,
                             isNextToComplete, isNextGoal, nullptr, amount);
    Show(_gatedMark, isGated);
    // Plays for a reward the player has earned but can't take without the pass. A locked or
    // collected one gets no such trigger.
    if (_animator != nullptr && isRequirementReached && !isCollected && isGated)
        _animator->SetTrigger("Gated");
}

// The flag also decides which track OnEntryPressed asks the service to collect, so it has to match
// the entry's side of the row.
void SeasonRoadEntry::SetPremium(bool premium) {
    IsPremium = premium;
    Show(_premiumBacking, premium);
}

// Zero hides the badge. PopulateRow passes 0 for ordinary tiers too, since a reused entry may
// still show the count of a bonus row.
void SeasonRoadEntry::SetAmountBadge(std::int32_t amount) {
    Show(_countLayout, amount > 0);
    SetLabel(_countText, std::to_string(amount));
}

void SeasonRoadEntry::SetDescription(const std::string& text) {
    if (_rewardNameText == nullptr) return;
    Show(&_rewardNameText->GetGameObject(), true);
    SetLabel(_rewardNameText, text);
}

// Hides this half of the row when its track has no reward. PopulateRow has to show the object
// again when the row is reused for a tier that does.
void SeasonRoadEntry::Hide() {
    Show(&GetGameObject(), false);
}

void SeasonRoadEntryCouple::Awake() {
    MonoPoolable::Awake();
    // The row passes its button's press on with itself as the argument, so the menu learns which
    // row was meant. This subscription lasts as long as the row, while the menu's own one to
    // SkipButtonPressed is made and dropped with each population.
    if (_skipButton != nullptr)
        _skipToken =
            _skipButton->ButtonPressed.Add([this](PressedButton&) { SkipButtonPressed.Invoke(*this); });
}

void SeasonRoadEntryCouple::OnDestroy() {
    // The button is an engine object of its own and may be destroyed before the row, so it is
    // checked for life before its event is touched.
    if (_skipButton != nullptr && engine::IsAlive(_skipButton)) _skipButton->ButtonPressed.Remove(_skipToken);
    MonoPoolable::OnDestroy();
}

void SeasonRoadEntryCouple::SetTierNumber(std::int32_t tier) {
    // Three looks: tier 0 hides the number and shows the skull, the bonus ID shows the infinity
    // sign, and other positive tiers show their number.
    TierID = tier;
    if (_tierNumberText != nullptr) {
        Show(&_tierNumberText->GetGameObject(), tier > 0);
        SetLabel(_tierNumberText, tier == season_road::BonusTierID ? InfinityTag : std::to_string(tier));
    }
    Show(_skullIcon, tier == 0);
}

void SeasonRoadEntryCouple::SetCompleted(bool completed) {
    Completed = completed;
    if (_animator != nullptr) _animator->SetBool("Complete", completed);
}

void SeasonRoadEntryCouple::SetSingleEntry(bool single) {
    Single = single;
    if (_animator != nullptr) _animator->SetBool("Single", single);
}

void SeasonRoadEntryCouple::PlaySkipAnimation() {
    if (_animator != nullptr) _animator->SetTrigger("Skip");
}

void SeasonRoadEntryCouple::ShowSkipTierButton(bool show, std::int32_t price) {
    if (_skipButton == nullptr) return;
    Show(&_skipButton->GetGameObject(), show);
    SetLabel(_skipPriceText, ParagonTag + std::to_string(price));
}

bool SeasonRoadEntryCouple::SkipShown() const {
    return _skipButton != nullptr && _skipButton->GetGameObject().ActiveSelf();
}

// --- the screen ---

std::string SeasonRoadMenu::Translate(const std::string& key,
                                      const std::vector<std::string>& parameters) const {
    // Without a localization service the key itself becomes the visible text.
    return Localization ? Localization->Translate(key, parameters) : key;
}

void SeasonRoadMenu::Toast(const std::string& text) const {
    if (BlockingMessage) BlockingMessage->Display(text, ToastDuration);
}

// Hands out the cache's own record, shared and not copied. Null means the configuration, the user
// or a record with the running season's ID is absent. The reply handlers look it up again because
// the cache may hold a different object by then.
std::shared_ptr<data::PlayerSeasonData> SeasonRoadMenu::SeasonRecord() const {
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    if (!config || !user || !user->Seasons) return nullptr;
    for (const auto& record : *user->Seasons)
        if (record && record->ID == config->SeasonID) return record;
    return nullptr;
}

void SeasonRoadMenu::InitList() {
    // The menu can be activated many times, but the list takes its callbacks once. The flag stays
    // unset while there is no list.
    if (_listReady || _list == nullptr) return;
    _listReady = true;
    _list->Init(
        [this](engine::Transform& parent) -> zarvo::MonoPoolable* {
            return MakeRow ? MakeRow(parent) : nullptr;
        },
        [this](zarvo::MonoPoolable& row, int index) { OnEntryPopulated(row, index); },
        [this](zarvo::MonoPoolable& row) { OnEntryDepopulated(row); });
}

bool SeasonRoadMenu::Ready() {
    // Everything is read afresh at each activation. The tiers are copied into _tiers, so row
    // indexes keep their meaning until the next activation, and _seasonProgress is non-null
    // afterwards, which OnMenuActive needs when it dereferences it.
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    _activeSeason = config && DataService ? DataService->GetSeason(config->SeasonID) : nullptr;
    _tiers.clear();
    if (const auto tiers = DataService ? DataService->SeasonTiers() : nullptr)
        _tiers.assign(tiers->begin(), tiers->end());
    // A player without a record of the running season sees the road from its start.
    _seasonProgress = SeasonRecord();
    if (!_seasonProgress) {
        _seasonProgress = std::make_shared<data::PlayerSeasonData>();
        if (config) _seasonProgress->ID = config->SeasonID;
    }
    return true;
}

void SeasonRoadMenu::Awake() {
    MenuView::Awake();
    if (_passButton != nullptr) _passClick = _passButton->onClick.Add([this] { OnPassActivatePressed(); });
}

void SeasonRoadMenu::OnDestroy() {
    if (_passButton != nullptr && engine::IsAlive(_passButton)) _passButton->onClick.Remove(_passClick);
    MenuView::OnDestroy();
}

void SeasonRoadMenu::OnPassActivatePressed() {
    if (_buttonAudioEvent) _buttonAudioEvent();
    if (OpenSeasonPass) OpenSeasonPass();
}

void SeasonRoadMenu::OnMenuActive() {
    MenuView::OnMenuActive();
    _active = true;
    Ready();
    const bool pass = _seasonProgress->PassPurchased;
    Show(_passActivateBlock, !pass);
    Show(_passActiveObject, pass);
    if (_activeSeason) {
        SetLabel(_headerText, Translate(_activeSeason->Name));
        SetLabel(_descriptionText, "\"" + Translate(_activeSeason->Description) + "\"");
    }
    // Must follow Ready and come before the list refresh, because PopulateRow marks the next goal
    // and the next collectable from these indexes.
    _indexes = season_road::UpdateTierStateIndexes(_tiers, *_seasonProgress);
    InitList();
    // The four extra rows are two hidden spacers in front, the bonus row and one hidden spacer
    // behind. Ten tiers make 14 rows: 0 and 1 are spacers, 2 to 11 tiers, 12 the bonus, 13 a
    // spacer.
    if (_list != nullptr) _list->RefreshList(static_cast<int>(_tiers.size()) + 4);
    RefreshProgressSliders();
    SetInputBlockerActive(false);

    const int end = season_road::ScrollEnd(_tiers, *_seasonProgress);
    // Read before TakeScrollPlan is given the context, so the error below names the type that was
    // asked for whatever that call does to it.
    const ValorRoadAutoScrollType type =
        Context ? Context->ScrollType : ValorRoadAutoScrollType::InitialScroll;
    const valor_road::ScrollPlan plan =
        valor_road::TakeScrollPlan(Context.get(), _maxEntriesToScroll, _scrollEasing, _scrollSecondsPerEntry,
                                   _collectScrollEasing, _collectScrollSecondsPerEntry);
    if (!plan.Supported)
        LogError("Unsupported ValorRoadAutoScrollType: {0}", std::string(ValorRoadAutoScrollTypeName(type)));
    // Starts the plan's number of entries short of the target, but not before the road's start:
    // with end 8 and 6 entries it runs from 2 to 8, with end 3 from 0 to 3.
    AutoScrollTo(std::max(0, end - plan.Entries), end, plan.SecondsPerEntry, plan.Easing);
    SettlePreviousSeason();
}

void SeasonRoadMenu::SettlePreviousSeason() {
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    if (!config || !user || !user->Seasons || !ClientAPIService) return;
    for (const auto& record : *user->Seasons) {
        // A PreviousSeasonID of 0 stands for no previous season. Records of other seasons and
        // already collected ones are passed over.
        if (!record || config->PreviousSeasonID == 0 || record->ID != config->PreviousSeasonID ||
            record->RewardCollected)
            continue;
        // One league whose requirement the ranking meets is enough. If the league table is absent
        // this stays false and the season takes the silent path.
        bool league = false;
        if (const auto leagues = DataService->Leagues())
            for (const auto& row : *leagues)
                league = league || (row && row->ValorRequired <= record->ValorRanking);
        // A ranking that reached a league is settled by the new-season pop-up; one that reached none is
        // collected silently.
        if (league) {
            if (OpenNewSeason) OpenNewSeason();
        } else if (!ServiceAvailable || ServiceAvailable()) {
            // The reply is ignored, as nothing on this screen depends on it.
            ClientAPIService->CollectSeasonReward([](const data::CollectSeasonRewardResponse&) {});
        }
        // Ends at the first matching record, so one activation settles at most one season. If the
        // service was unavailable, nothing was sent and the next activation looks again.
        return;
    }
}

void SeasonRoadMenu::OnMenuTransitionOut() {
    _active = false;
    // Update lifts the input blocker when a scroll finishes. Dropping the scroll early means that
    // won't happen, so the blocker is lifted here. _requestPending is left as it is, because the
    // reply may still arrive and clears it.
    _scroll.reset();
    SetInputBlockerActive(false);
    if (_list != nullptr) _list->RefreshList(0);
}

void SeasonRoadMenu::RefreshProgressSliders() {
    const season_road::ProgressSliders sliders = season_road::RefreshProgressSliders(
        _tiers, _seasonProgress ? _seasonProgress->ProgressAmount : 0, Logger.get());
    _repeatRequirement = sliders.RepeatRequirement;
    if (_seasonSlider != nullptr) _seasonSlider->SetValueWithoutNotify(sliders.Season);
    if (_tierSlider != nullptr) _tierSlider->SetValueWithoutNotify(sliders.Tier);
    // Equal figures occur when there is no step to count, 0 of 0, and the text is then left blank.
    SetLabel(_tierText, sliders.Amount == sliders.Required
                            ? std::string()
                            : std::to_string(sliders.Amount) + " / " + std::to_string(sliders.Required));
    SetLabel(_nextTierText, sliders.NextTierID ? std::to_string(*sliders.NextTierID) : InfinityTag);
}

void SeasonRoadMenu::SetInputBlockerActive(bool active) {
    Show(_inputBlocker, active);
}

void SeasonRoadMenu::AutoScrollTo(int start, int end, float secondsPerEntry, zarvo::EasingTypes easing) {
    // A scroll still running from before must not go on moving the view, even if the checks below
    // end the call.
    _scroll.reset();
    if (_viewport == nullptr || _content == nullptr || _tiers.empty()) {
        LogError("Cannot auto scroll, null dependency");
        if (_scrollView != nullptr) _scrollView->SetNormalizedPosition(0.0f);
        return;
    }
    // The widths read below must reflect the current rows, so the layout is rebuilt now and not
    // left for a later pass.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*_content);
    const float viewport = _viewport->GetRect().width;
    // The pooled list's own total is preferred, and the content's width stands in while that total
    // is zero or there is no list.
    const float content =
        _list != nullptr && _list->TotalSize() > 0.0f ? _list->TotalSize() : _content->GetRect().width;
    const int rows = static_cast<int>(_tiers.size()) + 3;
    const float from = valor_road::ScrollPosition(viewport, content, rows, float(start));
    const float to = valor_road::ScrollPosition(viewport, content, rows, float(end));
    SetInputBlockerActive(true);
    if (_scrollView != nullptr) _scrollView->SetNormalizedPosition(from);
    // With no distance to cover no scroll is created, so Update would never lift the blocker. It
    // has to be released here.
    if (std::abs(to - from) <= std::numeric_limits<float>::epsilon()) {
        SetInputBlockerActive(false);
        return;
    }
    // The duration grows with the distance up to _maxEntriesToScroll. At 0.25 seconds per entry
    // and a cap of 6, three entries take 0.75 seconds and anything from six up takes 1.5, just at
    // a higher speed.
    _scroll.emplace(from, to, secondsPerEntry * float(std::min(std::abs(end - start), _maxEntriesToScroll)),
                    easing);
}

void SeasonRoadMenu::Update() {
    // The countdown runs before the scroll check, since most of the time there is no scroll and
    // the method returns there.
    if (_active) TickSeasonEnd();
    if (!_scroll) return;
    const auto [position, going] = _scroll->Advance(engine::Time::DeltaTime());
    // The position is applied before testing whether the scroll goes on, so the final position
    // also reaches the view.
    if (_scrollView != nullptr) _scrollView->SetNormalizedPosition(position);
    if (going) return;
    _scroll.reset();
    SetInputBlockerActive(false);
}

void SeasonRoadMenu::TickSeasonEnd() {
    std::int64_t ms = 0;
    if (!ServerTime || !ServerTime->TryGetServerTimeMS(ms) || !_activeSeason) return;
    const std::int64_t now = ms / 1000;
    // Called every frame, but the text changes once per whole second: 5100 ms and 5900 ms both
    // give 5, and the second call stops here.
    if (now == _lastDisplayedUnixTime) return;
    _lastDisplayedUnixTime = now;
    if (now < _activeSeason->DateEnd) {
        if (Localization)
            SetLabel(_resetTimerText,
                     zarvo::UIUtilities::ToDisplayTime(
                         static_cast<std::int32_t>(_activeSeason->DateEnd - now), *Localization));
        return;
    }
    SetLabel(_resetTimerText, "--");
    // Nothing in this class resets the flag, so the restart box is offered once in the menu's
    // lifetime, while the label keeps showing the dashes.
    if (_switchedToNewSeason) return;
    _switchedToNewSeason = true;
    if (!MessageBox) return;
    // The callback holds its own reference to the signal and not the menu, so confirming still
    // works if the menu has been destroyed meanwhile.
    const auto reload = ApplicationReloadSignal;
    MessageBox->Show(
        Translate("season.newseason"), Translate("season.newseasonrestart"), app::MessageBoxType::Confirm,
        Translate("fatal.buttonaction"), std::nullopt,
        [reload] {
            if (reload) reload->Fire();
        },
        nullptr, false);
}

// The index counts list rows, spacers included, so tier t is at row t + 2. Callers must expect
// null for a row that is not live.
SeasonRoadEntryCouple* SeasonRoadMenu::Row(int index) const {
    return dynamic_cast<SeasonRoadEntryCouple*>(valor_road::LiveRow(_list, index));
}

bool SeasonRoadMenu::BeginRequest() {
    // Collect and skip share this flag, so neither can start while the other waits for its reply.
    // After a true result the caller must send its request, and the reply path must clear the flag
    // and stop the spinner, or later presses are refused.
    if (_requestPending) return false;
    if (ServiceAvailable && !ServiceAvailable()) {
        Toast(Translate(ui::Spinner::ServiceNotAvailableTerm));
        return false;
    }
    if (!ClientAPIService) return false;
    _requestPending = true;
    if (Spinner) Spinner(true, _spinnerTarget);
    if (_collectAudioEvent) _collectAudioEvent();
    return true;
}

void SeasonRoadMenu::OnEntryPopulated(zarvo::MonoPoolable& row, int index) {
    auto* couple = dynamic_cast<SeasonRoadEntryCouple*>(&row);
    if (couple == nullptr) return;
    PopulateRow(*couple, index);
}

void SeasonRoadMenu::PopulateRow(SeasonRoadEntryCouple& row, int index) {
    // A pooled row may have served as a hidden spacer before, so its object and its single-entry
    // look are reset first.
    row.GetGameObject().SetActive(true);
    row.SetSingleEntry(false);
    // This is the row's place in the list, not in _tiers. OnTierSkipped uses it to repopulate this
    // row and find the next one.
    row.TierIndex = index;
    const int n = static_cast<int>(_tiers.size());
    // Spacers take up room but show nothing. They return before any handler is attached, so
    // depopulating them has none to remove.
    if (index == 0 || index == 1 || index == n + 3) {
        row.GetGameObject().SetActive(false);
        for (SeasonRoadEntry* entry : {row.Entry, row.EntryPremium})
            if (entry != nullptr) entry->PopulateAsDummy();
        return;
    }
    std::shared_ptr<const data::SeasonTier> tier;
    int t = -1;
    // The bonus row has no place in _tiers, so t stays -1, and t < 0 marks the bonus in the rest
    // of the method.
    if (index == n + 2) {
        row.SetSingleEntry(true);
        tier = season_road::BonusTier();
    } else {
        t = index - 2;
        if (t < 0 || t >= n) {
            LogError("Index is out of _tiers range");
            return;
        }
        tier = _tiers[static_cast<std::size_t>(t)];
    }
    if (!tier || !_seasonProgress) return;
    const data::PlayerSeasonData& season = *_seasonProgress;
    // Drives the completed look from progress alone, whether or not the rewards have been
    // collected.
    const bool reached = season.ProgressAmount >= tier->ProgressRequired;
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    const std::int32_t skipCost = config ? config->SeasonTierSkipCostParagon : 0;

    // Hidden first, so a reused row doesn't keep an earlier tier's button. The free track's branch
    // shows it again if this tier is that track's next goal. A pass reward alone never brings it
    // up.
    row.ShowSkipTierButton(false, skipCost);
    if (SeasonRoadEntry* free = row.Entry) {
        if (tier->ItemType != StoreBundleItemType::Invalid) {
            const auto state = season_road::FreeEntryState(_tiers, t, season, _indexes);
            row.ShowSkipTierButton(state.NextGoal, skipCost);
            Show(&free->GetGameObject(), true);
            free->SetPremium(false);
            free->Populate(tier->ID, tier->ItemType, tier->ItemID, tier->ProgressRequired, state.Reached,
                           false, state.Collected, state.NextToComplete, state.NextGoal, tier->ItemAmount);
            free->SetAmountBadge(0);
        } else {
            free->Hide();
        }
    }
    if (SeasonRoadEntry* pass = row.EntryPremium) {
        if (tier->PassItemType != StoreBundleItemType::Invalid) {
            season_road::EntryState state;
            if (t >= 0) {
                state = season_road::PassEntryState(_tiers, t, season, _indexes);
            } else {
                // The state is built by hand because the track functions need an index. Collected
                // stays false, as the bonus can be earned again.
                state.Gated = !season.PassPurchased;
                state.Collected = false;
            }
            if (t < 0 && season.PassPurchased) {
                const std::int32_t count =
                    season_road::BonusCount(_tiers, season.ProgressAmount, season.TimesBonusCollected);
                pass->SetAmountBadge(count);
                // A bonus is collectable as soon as one whole step is unclaimed. With a count of
                // 0, or without the pass, the entry is neither reached nor next to complete.
                state.Reached = state.NextToComplete = count > 0;
            } else {
                pass->SetAmountBadge(0);
            }
            Show(&pass->GetGameObject(), true);
            pass->SetPremium(true);
            pass->Populate(tier->ID, tier->PassItemType, tier->PassItemID, tier->ProgressRequired,
                           state.Reached, state.Gated, state.Collected, state.NextToComplete, state.NextGoal,
                           tier->PassItemAmount);
            // Comes after Populate so that the bonus text is what remains in the name label.
            if (t < 0)
                pass->SetDescription("\n" +
                                     Translate("season.bonusreward", {std::to_string(_repeatRequirement)}));
        } else {
            pass->Hide();
        }
    }
    row.SetTierNumber(tier->ID);
    row.SetCompleted(reached);
    // Handlers are added anew at each population, so every PopulateRow on a row in use must be
    // preceded by OnEntryDepopulated. Otherwise one press would run the handler twice. The tokens
    // are stored with their owner so that they can be found again.
    for (SeasonRoadEntry* entry : {row.Entry, row.EntryPremium})
        if (entry != nullptr)
            _entryTokens.emplace_back(
                entry, entry->EntryPressed.Add([this](ValorRoadEntry& e) { OnEntryPressed(e); }));
    _skipTokens.emplace_back(
        &row, row.SkipButtonPressed.Add([this](SeasonRoadEntryCouple& r) { OnSkipButtonPressed(r); }));
}

void SeasonRoadMenu::OnEntryDepopulated(zarvo::MonoPoolable& row) {
    auto* couple = dynamic_cast<SeasonRoadEntryCouple*>(&row);
    if (couple == nullptr) return;
    for (SeasonRoadEntry* entry : {couple->Entry, couple->EntryPremium}) {
        if (entry == nullptr) continue;
        entry->Depopulate();
        // The predicate both unsubscribes and reports the match, so a token leaves the event and
        // the vector in the same step.
        std::erase_if(_entryTokens, [entry](const auto& held) {
            if (held.first != entry) return false;
            entry->EntryPressed.Remove(held.second);
            return true;
        });
    }
    std::erase_if(_skipTokens, [couple](const auto& held) {
        if (held.first != couple) return false;
        couple->SkipButtonPressed.Remove(held.second);
        return true;
    });
}

void SeasonRoadMenu::OnEntryPressed(ValorRoadEntry& pressed) {
    auto* entry = dynamic_cast<SeasonRoadEntry*>(&pressed);
    if (entry == nullptr) return;
    // The order of the tests matters. The one collectable reward is requested, a completed one
    // ignores the press, and a locked one toggles its lore. What remains is reached but blocked,
    // either by the missing pass or by an earlier uncollected tier, and the toast says which.
    if (entry->IsNextToComplete) {
        if (!BeginRequest()) return;
        // The menu may be destroyed before the reply comes, so the callback holds a reference it
        // can test and not a bare this.
        engine::ObjectRef<SeasonRoadMenu> self(this);
        // Copied before the request, because the pooled entry may show another tier by the time
        // the reply arrives.
        const StoreBundleItemType type = entry->ItemType;
        const std::int32_t itemID = entry->ItemID;
        ClientAPIService->CollectSeasonTier(
            entry->IsPremium, [self, type, itemID](const data::CollectSeasonTierResponse& reply) {
                if (SeasonRoadMenu* menu = self.Get()) menu->OnTierCollected(type, itemID, reply);
            });
        return;
    }
    if (entry->IsCompleted) return;
    if (!entry->IsUnlocked) {
        entry->SetLoreActive(!entry->IsLoreShown);
        return;
    }
    Toast(Translate(entry->IsGated ? ActivatePassTerm : ValorRoadMenu::CollectInOrderTerm));
}

void SeasonRoadMenu::OnTierCollected(StoreBundleItemType itemType, std::int32_t itemID,
                                     const data::CollectSeasonTierResponse& response) {
    // Cleared before the success check, so a failed collect can be tried again.
    _requestPending = false;
    // The local record is replaced only if the cache has one, which keeps _seasonProgress
    // non-null. The visible rows are not refilled here. That happens when the menu is next
    // activated.
    if (auto record = SeasonRecord()) _seasonProgress = record;
    if (_seasonProgress) _indexes = season_road::UpdateTierStateIndexes(_tiers, *_seasonProgress);
    if (Spinner) Spinner(false, _spinnerTarget);
    if (!response.Success()) {
        Toast(data::ErrorResponseExtensions::ToUserFacingErrorString(response));
        return;
    }
    // Left for the next activation, which reads it to choose the scroll shown after a collect.
    if (Context) Context->ScrollType = ValorRoadAutoScrollType::CollectScroll;
    std::vector<data::PackItemData> items =
        response.Data ? *response.Data : std::vector<data::PackItemData>{};
    // Works on the copy made above, so the response keeps its own rarities. The rewards screen and
    // the telemetry below both receive the adjusted items.
    for (data::PackItemData& item : items)
        if (item.Type == StoreBundleItemType::Paragon || item.Type == StoreBundleItemType::Gold ||
            item.Type == StoreBundleItemType::ShardsDoubler)
            item.Rarity = zarvo::ItemRarity::Common;
    // Reset first, so nothing from an earlier collect remains. It is a member because the signal
    // is given its address, which has to stay valid after this method returns.
    _rewardsContext = RewardsMenuContext{};
    _rewardsContext.IsValorRoadItem = true;
    _rewardsContext.Rewards = items;
    _rewardsContext.Size = valor_road::GetPackDisplaySize(DataService.get(), itemType, itemID, Logger.get());
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::ItemRewards, &_rewardsContext);
    if (TelemetryService) TelemetryService->PackOpen(-1, -1, app::TelemetryPackType::Shard, items);
}

void SeasonRoadMenu::OnSkipButtonPressed(SeasonRoadEntryCouple& row) {
    if (_buttonAudioEvent) _buttonAudioEvent();
    if (!MessageBox) return;
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    const std::int32_t cost = config ? config->SeasonTierSkipCostParagon : 0;
    // The box can stay open while the menu or the row is destroyed. Confirming then does nothing,
    // as both must still be alive.
    engine::ObjectRef<SeasonRoadMenu> self(this);
    engine::ObjectRef<SeasonRoadEntryCouple> pressed(&row);
    MessageBox->Show(
        Translate("season.skiptiertitle"), Translate("season.skiptierdescription"),
        app::MessageBoxType::ConfirmX, ParagonTag + std::to_string(cost), std::nullopt,
        [self, pressed] {
            SeasonRoadMenu* menu = self.Get();
            SeasonRoadEntryCouple* target = pressed.Get();
            if (menu != nullptr && target != nullptr) menu->OnSkipButtonConfirmed(*target);
        },
        nullptr, false);
}

void SeasonRoadMenu::OnSkipButtonConfirmed(SeasonRoadEntryCouple& row) {
    // The price the box showed is the price checked and paid: the game configuration's, read once here.
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    const std::int32_t cost = config ? config->SeasonTierSkipCostParagon : 0;
    const auto profile = PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile : nullptr;
    // A missing profile is treated like too small a balance and leads to the box below. A balance
    // equal to the price is enough.
    if (profile && profile->Paragon >= cost) {
        if (!BeginRequest()) return;
        engine::ObjectRef<SeasonRoadMenu> self(this);
        engine::ObjectRef<SeasonRoadEntryCouple> pressed(&row);
        ClientAPIService->SkipSeasonTier([self, pressed](const data::SkipSeasonTierResponse& reply) {
            SeasonRoadMenu* menu = self.Get();
            SeasonRoadEntryCouple* target = pressed.Get();
            if (menu == nullptr) return;
            // If the row is gone but the menu is not, the request must still be closed. A flag
            // left set would make BeginRequest refuse every later collect and skip.
            if (target != nullptr) {
                menu->OnTierSkipped(*target, reply);
            } else {
                menu->_requestPending = false;
                if (menu->Spinner) menu->Spinner(false, menu->_spinnerTarget);
            }
        });
        return;
    }
    if (!MessageBox) return;
    engine::ObjectRef<SeasonRoadMenu> self(this);
    MessageBox->Show(
        Translate("social.insufficientparagon"),
        Translate("store.notenoughcurrency", {Translate("rewards.paragon")}), app::MessageBoxType::ConfirmX,
        std::nullopt, std::nullopt,
        [self] {
            SeasonRoadMenu* menu = self.Get();
            if (menu == nullptr || !menu->RequestActiveMenuSignal) return;
            // The context is a member for the same reason as the rewards context: its address is
            // handed to the signal.
            menu->_storeContext.ScrollCategoryID = 1;
            menu->RequestActiveMenuSignal->Fire(ScreenTransitionType::PopToRoot, ScreenId::Store,
                                                &menu->_storeContext);
        },
        nullptr, false);
}

void SeasonRoadMenu::OnTierSkipped(SeasonRoadEntryCouple& row, const data::SkipSeasonTierResponse& response) {
    _requestPending = false;
    if (Spinner) Spinner(false, _spinnerTarget);
    if (!response.Success()) {
        Toast(data::ErrorResponseExtensions::ToUserFacingErrorString(response));
        return;
    }
    // The record and indexes are renewed before the rows are refilled, since PopulateRow reads
    // both.
    if (auto record = SeasonRecord()) _seasonProgress = record;
    if (_seasonProgress) _indexes = season_road::UpdateTierStateIndexes(_tiers, *_seasonProgress);
    RefreshProgressSliders();
    row.PlaySkipAnimation();
    // Taken before the row is reset, because the refill and the lookup of the following row both
    // need it.
    const int index = row.TierIndex;
    // Removes the old handlers first, as PopulateRow adds new ones without looking for existing
    // ones.
    OnEntryDepopulated(row);
    PopulateRow(row, index);
    // The next row is refilled too, since the next goal can move onto it: after tier 5 is skipped,
    // tier 6 may have to show the skip button. If that row is not live there is nothing to redraw.
    if (SeasonRoadEntryCouple* next = Row(index + 1)) {
        OnEntryDepopulated(*next);
        PopulateRow(*next, index + 1);
    }
    if (_skipAudioEvent) _skipAudioEvent();
}

}  // namespace skyrend::ui
