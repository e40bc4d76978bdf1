/*
 * Works out and shows the home screen's counters: play shards that refill with time, season
 * progress through tiers, and valor along its milestones. Free functions do the arithmetic on
 * static data and player records, and the views turn their results into labels, sliders and
 * badges. ShardMeter and ValorView animate by starting a CountUp that Update advances frame by
 * frame, while PlayShardView recomputes its state from the server time at each Refresh.
 * ShardMeter::Init has to run before TweenShards, because it picks the season record and the tier
 * span that the count relies on.
 */
#include "ui/home/HomeMeters.h"

#include <algorithm>
#include <cmath>

#include "app/boot/MessageBox.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/League.h"
#include "data/staticdata/Milestone.h"
#include "data/staticdata/Season.h"
#include "data/webservices/PlayerItemData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/UIUtilities.h"

namespace skyrend::ui {

// Adds the shards of each full period to the stored count; a part period adds nothing. With 250
// seconds passed, 3 stored, a maximum of 10 and 1 shard per 100 seconds, two periods have passed
// and the result is 5.
std::int32_t CalculatePlayShards(std::int32_t secondsPassed, std::int32_t lastPlayShards,
                                 std::int32_t playShardsMax, std::int32_t shardsPerPeriod,
                                 std::int32_t shardInterval) {
    // An interval of 0 or less means no refill, and the test also prevents a division by zero. The
    // sums are 64-bit because periods times shards per period can exceed 32 bits after a long
    // absence.
    const std::int64_t periods = shardInterval > 0 ? secondsPassed / shardInterval : 0;
    const std::int64_t count = std::int64_t(lastPlayShards) + periods * shardsPerPeriod;
    // A stored count above the maximum is cut to the maximum, and a negative maximum counts as 0,
    // so the lower bound of the clamp is not above the upper one.
    return std::int32_t(std::clamp<std::int64_t>(count, 0, std::max(0, playShardsMax)));
}

// Time left in the running period. With an interval of 100, 250 seconds passed leave 50, and
// exactly 200 leave a full 100, not 0, since a new period has just begun. No value means that
// there is no refill timer at all.
std::optional<std::int32_t> PlayShardRefillSeconds(std::int32_t secondsPassed, std::int32_t shardInterval) {
    if (shardInterval <= 0) return std::nullopt;
    return shardInterval - secondsPassed % shardInterval;
}

namespace {

// A tier whose item type is Invalid has no reward on that track, so it adds nothing to the
// collectable count.
bool HasItem(data::StoreBundleItemType type) {
    return type != data::StoreBundleItemType::Invalid;
}

// The step of the bonus spans past the last tier; 0 with fewer than two tiers.
std::int32_t LastStep(const SeasonTiers& tiers) {
    if (tiers.size() < 2) return 0;
    // Relies on tiers in ascending order of requirement. Tiers at 0, 100 and 250 give a step of
    // 150.
    return tiers.back()->ProgressRequired - tiers[tiers.size() - 2]->ProgressRequired;
}

}  // namespace

// Finds the stretch of the season road that holds the given progress. Tiers must be in ascending
// order. With tiers at 0, 100 and 250, a progress of 120 gives Current 100, Next 250 and the ID of
// the third tier.
SeasonSpan SeasonRequirements(const SeasonTiers& tiers, std::int32_t progress) {
    SeasonSpan span;
    if (tiers.empty()) return span;
    // Below the first tier (a first tier that requires more than 0): the span up to it.
    if (progress < tiers.front()->ProgressRequired) {
        span.NextTierID = tiers.front()->ID;
        span.Next = tiers.front()->ProgressRequired;
        return span;
    }
    // Index 0 is a valid start because progress below the first tier has already returned. The
    // loop keeps the last tier reached, so of two tiers with equal requirements the later one is
    // used.
    std::size_t index = 0;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        if (tiers[i]->ProgressRequired <= progress) index = i;
    }
    if (index + 1 < tiers.size()) {
        span.NextTierID = tiers[index + 1]->ID;
        span.Current = tiers[index]->ProgressRequired;
        span.Next = tiers[index + 1]->ProgressRequired;
        return span;
    }
    // Past the last tier the road goes on in bonus spans of equal length, and NextTierID is left
    // unset. With a last tier at 250 and a step of 150, a progress of 600 has completed two spans,
    // so Current is 550 and Next 700. A step of 0 leaves Current equal to Next, which SetShards
    // shows as a full slider.
    const std::int32_t last = tiers.back()->ProgressRequired;
    const std::int32_t step = LastStep(tiers);
    const std::int32_t spans = step > 0 ? std::max(0, progress - last) / step : 0;
    span.Current = last + spans * step;
    span.Next = span.Current + step;
    return span;
}

// Counts the rewards that are reached but not yet taken. A single tier can count twice, once for
// its own item and once for its pass item. Each track has its own last taken tier ID, so IDs must
// rise along the road.
std::int32_t SeasonCollectables(const SeasonTiers& tiers, const data::PlayerSeasonData& season,
                                std::int32_t progress) {
    std::int32_t count = 0;
    for (const auto& tier : tiers) {
        if (tier->ProgressRequired > progress) continue;
        if (HasItem(tier->ItemType) && season.LastTierID < tier->ID) ++count;
        if (season.PassPurchased && HasItem(tier->PassItemType) && season.LastPassTierID < tier->ID) ++count;
    }
    if (season.PassPurchased && !tiers.empty()) {
        // Adds the completed bonus spans, less those already collected. At 350 past the last tier
        // with a step of 150, two are complete; with one collected, 1 is added. This applies to
        // pass owners only.
        const std::int32_t over = season.ProgressAmount - tiers.back()->ProgressRequired;
        const std::int32_t step = LastStep(tiers);
        if (over >= 1 && step > 0) count += over / step - season.TimesBonusCollected;
    }
    return count;
}

// Shows valor relative to the stretch between two milestones. With milestones at 100 and 250, a
// valor of 40 reads 40/100, 120 reads 20/150, and 300 is past the last one and reads as the plain
// number.
std::string ValorLabel(const Milestones& milestones, std::int32_t valor) {
    std::int32_t previous = 0;
    for (const auto& milestone : milestones) {
        if (milestone->ValorRequired > valor) {
            // Reached only with negative valor, where a fraction of a goal at or below 0 would
            // make no sense; the plain number is shown.
            if (milestone->ValorRequired <= 0) break;
            return std::to_string(valor - previous) + "/" +
                   std::to_string(milestone->ValorRequired - previous);
        }
        previous = milestone->ValorRequired;
    }
    return std::to_string(valor);
}

// Uses two measures: the highest valor decides which milestones are reached, while the present
// valor sets the slider. A milestone once reached therefore stays collectable after valor drops.
ValorRoadState ValorRoad(const Milestones& milestones, std::int32_t valor, std::int32_t highestValor,
                         std::int32_t lastMilestoneID) {
    ValorRoadState state;
    std::optional<std::size_t> lastReached;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        const auto& milestone = milestones[i];
        if (highestValor >= milestone->ValorRequired) {
            lastReached = i;
            // A reached milestone with an ID above the last collected one is still open. With IDs
            // 1 to 3 reached and 1 collected, Collectable is 2 and FirstCollectable is the
            // milestone with ID 2.
            if (milestone->ID > lastMilestoneID) {
                ++state.Collectable;
                if (!state.FirstCollectable) state.FirstCollectable = milestone;
            }
        } else if (!state.Next) {
            state.Next = milestone;
        }
    }
    // Position of a value between two ends, held to 0 to 1. Equal ends give 0 and avoid a division
    // by zero.
    const auto inverse = [](float from, float to, float value) {
        return to != from ? std::clamp((value - from) / (to - from), 0.0f, 1.0f) : 0.0f;
    };
    // Before the first milestone the slider runs from 0 up to it. After that it runs from the last
    // one reached to the next: at 175 between 100 and 250 it stands at 0.5. If valor has fallen
    // below the last one reached, or no milestone follows, Ratio keeps its default.
    if (!lastReached) {
        if (!milestones.empty())
            state.Ratio = inverse(0.0f, float(milestones.front()->ValorRequired), float(valor));
    } else if (*lastReached + 1 < milestones.size() && valor >= milestones[*lastReached]->ValorRequired) {
        state.Ratio = inverse(float(milestones[*lastReached]->ValorRequired),
                              float(milestones[*lastReached + 1]->ValorRequired), float(valor));
    }
    return state;
}

// Replaces a count that is still running. Equal ends also start a run, so the views still redraw
// at least once.
void CountUp::Start(std::int32_t from, std::int32_t to, float duration) {
    _from = from;
    _to = to;
    _duration = duration;
    _time = 0.0f;
    _value = from;
    _running = true;
}

// Returns false both on the step that finishes and when nothing is running. Callers therefore test
// Running first and still read Value after a false result, or the final number would not be drawn.
bool CountUp::Advance(float dt) {
    if (!_running) return false;
    _time += dt;
    if (_duration <= 0.0f || _time >= _duration) {
        // The end value is set directly, so rounding in the eased steps cannot leave the count
        // short of its target.
        _value = _to;
        _running = false;
        return false;
    }
    const float t = _time / _duration;
    // Fast at first, slow near the end: halfway through a count from 100 to 200, eased is 0.75 and
    // the value 175.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // quadratic ease-out
    _value = _from + std::int32_t(float(_to - _from) * eased);
    return true;
}

namespace {

// Writes only on a change, because the meters call this on each frame of a count. A label absent
// from the layout is ignored.
void SetLabel(engine::ui::Text* text, std::string_view value) {
    if (text != nullptr && text->GetText() != value) text->SetText(std::string(value));
}

void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

void ShowLabel(engine::ui::Text* text, bool shown) {
    if (text != nullptr) Show(&text->GetGameObject(), shown);
}

// Gives null if the cache, the user data or the profile is not there, so callers need one test
// only.
std::shared_ptr<data::ProfileData> Profile(const std::shared_ptr<data::PlayerCache>& cache) {
    return cache && cache->UserData ? cache->UserData->Profile : nullptr;
}

}  // namespace

void PlayShardView::Init(std::int32_t lastPlayShards, std::int32_t playShardsMax, std::int64_t lastRefillTime,
                         std::int32_t shardsPerPeriod, std::int32_t shardInterval) {
    _lastPlayShards = lastPlayShards;
    _playShardsMax = playShardsMax;
    _lastRefillTime = lastRefillTime;
    _shardsPerPeriod = shardsPerPeriod;
    _shardInterval = shardInterval;
    // Neither the clamped count nor the seconds left can be -1, so with server time available the
    // next Refresh writes the labels even if the numbers match those shown before.
    _shownCount = -1;
    _shownSeconds = -1;
    Refresh();
}

// Can be called repeatedly: the labels are rewritten only when the count or the seconds left have
// changed since the last call.
void PlayShardView::Refresh() {
    std::int64_t now = 0;
    // Without server time the passed periods are unknown, so the stored count is shown as it is
    // and the timer is hidden.
    if (!ServerTime || !ServerTime->TryGetServerTime(now)) {
        if (_shownCount != _lastPlayShards) {
            _shownCount = _lastPlayShards;
            SetLabel(_shardText, std::to_string(_lastPlayShards) + "/" + std::to_string(_playShardsMax));
        }
        ShowLabel(_readyInText, false);
        return;
    }
    const auto secondsPassed = std::int32_t(now - _lastRefillTime);
    // Only logged; the calculation goes on, and the clamp keeps the shown count from going below
    // 0.
    if (secondsPassed < 0) {
        LogError(
            "Refill time is displaying but its later than the server time! secondsPassedSinceRefill: {0}",
            std::to_string(secondsPassed));
    }
    const std::int32_t count =
        CalculatePlayShards(secondsPassed, _lastPlayShards, _playShardsMax, _shardsPerPeriod, _shardInterval);
    if (count != _shownCount) {
        _shownCount = count;
        SetLabel(_shardText, std::to_string(count) + "/" + std::to_string(_playShardsMax));
    }
    const std::optional<std::int32_t> left = PlayShardRefillSeconds(secondsPassed, _shardInterval);
    // No timer when the shards are full or when there is no refill interval.
    const bool timer = left.has_value() && count < _playShardsMax;
    ShowLabel(_readyInText, timer);
    if (!timer || *left == _shownSeconds || _readyInText == nullptr) return;
    _shownSeconds = *left;
    if (Localization) {
        SetLabel(_readyInText, Localization->Translate(RefillTimerTerm, {std::to_string(_shardsPerPeriod),
                                                                         zarvo::UIUtilities::ToDisplayTime(
                                                                             *left, *Localization)}));
    }
}

// Does not return null: without a data service or tiers it gives one shared empty list, so callers
// can dereference the result directly.
std::shared_ptr<const SeasonTiers> ShardMeter::Tiers() const {
    static const auto none = std::make_shared<const SeasonTiers>();
    auto tiers = DataService ? DataService->SeasonTiers() : nullptr;
    return tiers ? std::move(tiers) : none;
}

// Prepares the meter to stand where it was before the accrued shards. With a record at 320 and 40
// accrued it shows 280, and TweenShards(40) then counts from 280 to 320.
void ShardMeter::Init(std::int32_t shardsAccrued) {
    const auto config = DataService ? DataService->GameConfig() : nullptr;
    const std::int32_t seasonID = config ? config->SeasonID : 0;
    _playerSeason.reset();
    if (PlayerCache && PlayerCache->UserData && PlayerCache->UserData->Seasons) {
        for (const auto& season : *PlayerCache->UserData->Seasons) {
            if (season && season->ID == seasonID) _playerSeason = season;
        }
    }
    _switchedToNewSeason = !_playerSeason;
    // The road opens once the season's record is there (after a sign-in), not before.
    if (_openButton != nullptr) _openButton->SetInteractable(_playerSeason != nullptr);
    if (!_playerSeason) {
        // An empty record keeps _playerSeason non-null for the rest of Init and for later counts.
        // The object is kept between calls and cleared each time, so nothing carries over from an
        // earlier season.
        if (!_noProgress) _noProgress = std::make_shared<data::PlayerSeasonData>();
        *_noProgress = data::PlayerSeasonData{};
        _noProgress->ID = seasonID;
        _playerSeason = _noProgress;
        // A warning (an offline pilot has no season progress), once for each season.
        if (_warnedSeasonID != seasonID) {
            _warnedSeasonID = seasonID;
            LogWarning("No Season progress available for Season ID: {0} {1}", std::to_string(seasonID),
                       std::to_string(-shardsAccrued));
        }
    }
    _progressAmount = _playerSeason->ProgressAmount;
    _initialProgress = _progressAmount - shardsAccrued;
    const auto tiers = Tiers();
    // Both counts are set to the same value, so the SetShards call below does not see a rise from
    // 0 and leaves the saved seen count alone.
    _collectables = _prevCollectables = SeasonCollectables(*tiers, *_playerSeason, _initialProgress);
    // Stores the full total, with the accrued shards included, and not the lower number the meter
    // starts from.
    if (AccruedPlayerStats) AccruedPlayerStats->PreviousShardTotal = _progressAmount;
    // SetShards measures against _span, so the span must be worked out first.
    _span = SeasonRequirements(*tiers, _initialProgress);
    SetShards(_initialProgress);
    if (Localization) _seasonLabel.Show(_seasonText, *Localization, SeasonPassTerm);
}

void ShardMeter::Awake() {
    ZarvoBehaviour::Awake();
    // The handler captures this, so its handle is kept for OnDestroy to remove it.
    if (_openButton != nullptr) _click = _openButton->onClick.Add([this] { OnOpenPressed(); });
}

void ShardMeter::OnDestroy() {
    // The button may be destroyed before the meter, and then there is nothing left to unregister
    // from.
    if (_openButton != nullptr && engine::IsAlive(_openButton)) _openButton->onClick.Remove(_click);
    ZarvoBehaviour::OnDestroy();
}

// A press has three outcomes: a restart prompt once the season has ended, nothing while the season
// has no record, and otherwise the road opens and the shown collectables are saved as seen.
void ShardMeter::OnOpenPressed() {
    if (_seasonEnded) {
        if (!MessageBox || !Localization) return;
        // Copied so that the confirm callback does not capture this and can still fire if the
        // meter is destroyed while the box is open.
        const auto reload = ApplicationReloadSignal;
        MessageBox->Show(
            Localization->Translate(NewSeasonTerm), Localization->Translate(NewSeasonRestartTerm),
            app::MessageBoxType::Confirm, Localization->Translate("fatal.buttonaction"), std::nullopt,
            [reload] {
                if (reload) reload->Fire();
            },
            nullptr, false);
        return;
    }
    if (_switchedToNewSeason) return;
    if (ShardMeterPressed) ShardMeterPressed();
    engine::PlayerPrefs::SetInt(LastSeasonCollectablesSeen, _prevCollectables);
}

// Shows shards relative to _span, which the caller must have brought up to date. With a span of
// 100 to 250, a value of 120 reads 20/150. A negative value is logged and shown as 0.
void ShardMeter::SetShards(std::int32_t shards) {
    if (shards < 0) {
        LogError("count cannot be less than 0: {0}", std::to_string(shards));
        shards = 0;
    }
    const std::int32_t inTier = shards - _span.Current;
    const std::int32_t span = _span.Next - _span.Current;
    // An ID of 0 means the bonus spans past the last tier, which have no number of their own.
    SetLabel(_tierNumber, _span.NextTierID != 0 ? std::to_string(_span.NextTierID) : InfinityTag);
    SetLabel(_shardText, std::to_string(inTier) + "/" + std::to_string(span));
    if (_shardSlider != nullptr)
        _shardSlider->SetValueWithoutNotify(span > 0 ? float(inTier) / float(span) : 1.0f);
    // True only on the call where the count rises from 0, so the preference is not written on each
    // frame. This needs _prevCollectables to be updated last, at the end of the method.
    if (_collectables > 0 && _prevCollectables == 0)
        engine::PlayerPrefs::SetInt(LastSeasonCollectablesSeen, _collectables);
    Show(_packCountLayout, _collectables > 0);
    if (_collectables > 0) SetLabel(_packCountText, zarvo::LUTUtility::GetIntStringFromLUT(_collectables));
    _prevCollectables = _collectables;
}

void ShardMeter::TweenShards(std::int32_t shardsAccrued) {
    if (!_playerSeason) {
        LogError("Must init the shard meter with a pack cost before tweening it");
        return;
    }
    // The target is read again from the record, so a change to its amount since Init is picked up.
    _target = _playerSeason->ProgressAmount;
    _initialProgress = _target - shardsAccrued;
    _count.Start(_initialProgress, _target, _tweenDuration);
}

// Fires once: _seasonEnded stays set and stops later checks. If the config, the season or the
// server time is not there yet, it tries again on the next frame. The end moment itself still
// belongs to the season.
void ShardMeter::WatchSeasonEnd() {
    if (_seasonEnded || !ServerTime || !DataService) return;
    std::int64_t now = 0;
    const auto config = DataService->GameConfig();
    const auto season = config ? DataService->GetSeason(config->SeasonID) : nullptr;
    if (!season || !ServerTime->TryGetServerTime(now) || now <= season->DateEnd) return;
    _seasonEnded = true;
    if (Localization) _seasonLabel.Show(_seasonText, *Localization, NewSeasonTerm);
    if (_newSeasonAudioEvent) _newSeasonAudioEvent();
}

void ShardMeter::Update() {
    // Comes before the early return, since the season can end while no count is running.
    WatchSeasonEnd();
    if (!_count.Running()) return;
    const bool counting = _count.Advance(engine::Time::DeltaTime());
    const std::int32_t value = _count.Value();
    // Tiers are searched again only when the count reaches the end of the span, not on each frame.
    // The new span is found from the value itself, so a step that jumps several tiers still lands
    // in the right one. The second test skips spans of zero length, which would otherwise match at
    // each step.
    if (value >= _span.Next && _span.Next > _span.Current) {
        const auto tiers = Tiers();
        _collectables = SeasonCollectables(*tiers, *_playerSeason, value);
        _span = SeasonRequirements(*tiers, value);
    }
    SetShards(value);
    if (!counting) _initialProgress = _target;
}

void ValorView::Awake() {
    ZarvoBehaviour::Awake();
    if (_valorButton == nullptr) return;
    _click = _valorButton->onClick.Add([this] {
        // The count is read at the moment of the press and saved before the handler runs, so the
        // handler already finds the new value.
        engine::PlayerPrefs::SetInt(LastValorCollectablesSeen, _collectableMilestonesCount);
        if (ValorPressed) ValorPressed();
    });
}

void ValorView::OnDestroy() {
    if (_valorButton != nullptr && engine::IsAlive(_valorButton)) _valorButton->onClick.Remove(_click);
    ZarvoBehaviour::OnDestroy();
}

// Valor sets the label, the slider and the league; the highest valor and the last milestone ID
// decide the badge count.
void ValorView::SetValor(std::int32_t valor, std::int32_t highestValor, std::int32_t lastMilestoneID) {
    static const Milestones none;
    const auto list = DataService ? DataService->Milestones() : nullptr;
    // The reference points into the list held by the local shared pointer, or into the static
    // empty one, so it stays valid to the end of the method.
    const Milestones& milestones = list ? *list : none;
    SetLabel(_valor, ValorLabel(milestones, valor));
    const ValorRoadState road = ValorRoad(milestones, valor, highestValor, lastMilestoneID);
    if (_milestoneSlider != nullptr) _milestoneSlider->SetValueWithoutNotify(road.Ratio);
    // The count is marked as seen when the meter is pressed, not while it shows or counts up.
    _collectableMilestonesCount = road.Collectable;
    SetLabel(_collectAlertBadgeText, zarvo::LUTUtility::GetIntStringFromLUT(road.Collectable));
    // The league: the last one reached, else the next goal.
    std::shared_ptr<const data::League> league;
    if (const auto leagues = DataService ? DataService->Leagues() : nullptr) {
        // Needs leagues in ascending order, as the last match wins. It goes by present valor, so
        // the shown league can also drop.
        for (const auto& row : *leagues) {
            if (row->ValorRequired <= valor) league = row;
        }
    }
    if (Localization)
        _leagueLabel.Show(_leagueText, *Localization,
                          league ? std::string_view(league->Name) : std::string_view(NextGoalTerm));
}

namespace {

// Falls back to the view's own transform when the layout gives no marker, so the three locators
// below do not return null.
engine::Transform* LocatorOr(engine::GameObject* marker, engine::Transform& own) {
    return marker != nullptr ? &marker->GetTransform() : &own;
}

}  // namespace

engine::Transform* PlayShardView::ShardFountainLocator() const {
    return LocatorOr(_shardFountainLocator, GetTransform());
}

engine::Transform* ShardMeter::ShardFountainLocator() const {
    return LocatorOr(_shardFountainLocator, GetTransform());
}

engine::Transform* ValorView::ValorFountainLocator() const {
    return LocatorOr(_valorFountainLocator, GetTransform());
}

// Notes the last milestone ID and the old highest valor at the start, so the whole count is judged
// by the same values even if the profile changes meanwhile. With no profile the ID is 0.
void ValorView::TweenValor(std::int32_t oldValor, std::int32_t newValor, std::int32_t oldHighestValor) {
    _valorCount = oldValor;
    _newValor = newValor;
    _oldHighestValor = oldHighestValor;
    const auto profile = Profile(PlayerCache);
    _lastMilestoneID = profile ? profile->LastMilestoneID : 0;
    _count.Start(oldValor, newValor, _tweenDuration);
}

void ValorView::Update() {
    if (!_count.Running()) return;
    const bool counting = _count.Advance(engine::Time::DeltaTime());
    const std::int32_t value = _count.Value();
    // The highest valor rises with the count, so the badge grows as milestones are passed. With
    // milestones at 100 and 250, none collected, and a count from 90 to 260, it goes from 0 to 1
    // at 100 and to 2 at 250. During a loss the old highest keeps the badge unchanged.
    SetValor(value, std::max(value, _oldHighestValor), _lastMilestoneID);
    if (!counting) _valorCount = _newValor;
}

}  // namespace skyrend::ui
