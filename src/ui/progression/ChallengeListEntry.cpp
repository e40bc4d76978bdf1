/*
 * Picks, sorts and prices challenges for the challenge screens, and draws one challenge in a list
 * row. The free functions keep no state: they work on the list and time they are given. The row
 * holds its own copy of the shown challenge; Populate sets that copy first and then draws text,
 * bar and reward from it. StartProgressTween changes the copy's progress at once and leaves Update
 * to move the bar there, with ShowProgress drawing the end state. Button clicks leave the row as
 * events carrying the copy, so the listener decides what a click does.
 */
#include "ui/progression/ChallengeListEntry.h"

#include <algorithm>

#include "data/staticdata/GameConfig.h"
#include "data/webservices/RemoteUserPreferences.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/progression/ChallengeDescriptionFormatter.h"
#include "ui/progression/ValorRoad.h"
#include "ui/showcase/ItemSpriteLoader.h"

namespace skyrend::ui {

using data::StoreBundleItemType;
using valor_road::SetLabel;

namespace challenges {

// The empty list is static because a reference is returned. None and unknown values get it, so
// callers can test or loop over the result without a special case.
const ChallengeList& Tabs::Of(ChallengeTab tab) const {
    static const ChallengeList none;
    switch (tab) {
        case ChallengeTab::Daily:
            return Daily;
        case ChallengeTab::Weekly:
            return Weekly;
        case ChallengeTab::Seasonal:
            return Seasonal;
        case ChallengeTab::None:
            break;
    }
    return none;
}

// Null entries are dropped, so readers of a tab list may dereference its elements unchecked. Each
// list keeps the order of `all`, which decides the front element that the pop-up uses for its
// timer and seen marks.
Tabs SortIntoTabs(const ChallengeList& all, std::int64_t now) {
    Tabs tabs;
    for (const auto& challenge : all) {
        if (!challenge || challenge->ExpirationTime < now) continue;
        if (challenge->Duration == 30)
            tabs.Seasonal.push_back(challenge);
        else if (challenge->Duration == 7)
            tabs.Weekly.push_back(challenge);
        else if (challenge->Duration == 1)
            tabs.Daily.push_back(challenge);
    }
    return tabs;
}

// Each `add` walks the whole list, so the three calls group the result by length and keep cache
// order inside a group. Open, unfinished challenges of 7, 1, 30 and 1 days come out as 1, 1, 7,
// 30. A finished daily one stays in.
ChallengeList Carousel(const ChallengeList& all, std::int64_t now) {
    ChallengeList shown;
    const auto add = [&](auto&& wanted) {
        for (const auto& challenge : all)
            if (challenge && challenge->ExpirationTime >= now && wanted(*challenge))
                shown.push_back(challenge);
    };
    const auto done = [](const data::Challenge& c) { return c.IsCompleted() && c.IsCollected; };
    add([](const data::Challenge& c) { return c.Duration == 1; });
    add([&](const data::Challenge& c) { return c.Duration == 7 && !done(c); });
    add([&](const data::Challenge& c) { return c.Duration > 7 && !done(c); });
    return shown;
}

ChallengeList Collectable(const ChallengeList& all) {
    ChallengeList collectable;
    for (const auto& challenge : all)
        if (challenge && challenge->IsCollectable()) collectable.push_back(challenge);
    return collectable;
}

bool AnyCollectable(const ChallengeList& all) {
    return std::ranges::any_of(all, [](const auto& c) { return c && c->IsCollectable(); });
}

// Looser than SortIntoTabs: 3 days counts as daily and 14 as seasonal here, while SortIntoTabs
// lists neither.
ChallengeTab TabOfDuration(std::int32_t days) {
    if (days == 7) return ChallengeTab::Weekly;
    return days < 8 ? ChallengeTab::Daily : ChallengeTab::Seasonal;
}

// The pointer leads into `preferences`, so callers can read and write the mark through it. It is
// null only for a value outside the three tabs.
std::int32_t* SeenMark(data::RemoteUserPreferences& preferences, ChallengeTab tab) {
    switch (tab) {
        case ChallengeTab::Daily:
            return &preferences.LastViewedDailyChallengesExpiration;
        case ChallengeTab::Weekly:
            return &preferences.LastViewedWeeklyChallengesExpiration;
        case ChallengeTab::Seasonal:
            return &preferences.LastViewedSeasonalChallengesExpiration;
        case ChallengeTab::None:
            break;
    }
    return nullptr;
}

bool AnyUnseen(const ChallengeList& all, const data::RemoteUserPreferences* preferences, std::int64_t now) {
    const data::RemoteUserPreferences none;
    // SeenMark needs a mutable record, so a copy is searched; without preferences the default
    // marks count.
    data::RemoteUserPreferences seen = preferences != nullptr ? *preferences : none;
    for (const auto& challenge : all) {
        if (!challenge || challenge->ExpirationTime < now) continue;
        const int days = challenge->Duration;
        // These durations map to a real tab, so SeenMark cannot return null below. Others are
        // listed in no tab, so opening a tab could not mark them as seen.
        if (days != 1 && days != 7 && days != 30) continue;
        if (challenge->ExpirationTime != *SeenMark(seen, TabOfDuration(days))) return true;
    }
    return false;
}

std::int32_t ReplacePrice(const data::Challenge& challenge, const data::GameConfig* config) {
    if (config == nullptr) return 0;
    return challenge.IsCollected ? config->ChallengeNewGoldCost : config->ChallengeSkipGoldCost;
}

// An empty result is also how ShowReward tells other rewards from currencies.
std::optional<std::string> RewardPrefix(StoreBundleItemType type) {
    switch (type) {
        case StoreBundleItemType::Paragon:
            return "<size=32><sprite name=\"EmojiParagon\"></size>";
        case StoreBundleItemType::Gold:
            return "<size=32><sprite name=\"EmojiGold\"></size>";
        case StoreBundleItemType::Shards:
            return "<size=32><sprite name=\"EmojiShards\"></size>";
        default:
            return std::nullopt;
    }
}

// 3 of 10 gives "3 / 10"; both 10 and 12 of 10 give the complete term, untranslated when there is
// no localization.
std::string ProgressText(const data::Challenge& challenge, const zarvo::ILocalization* localization) {
    if (challenge.Progress < challenge.Requirement)
        return std::to_string(challenge.Progress) + " / " + std::to_string(challenge.Requirement);
    return localization != nullptr ? localization->Translate(CompleteTerm) : CompleteTerm;
}

// The casts come before the division because integer division would turn 3 of 10 into 0 instead of
// 0.3. The result is not clamped: 12 of 10 gives 1.2.
float ProgressRatio(std::int32_t progress, std::int32_t requirement) {
    return requirement > 0 ? static_cast<float>(progress) / static_cast<float>(requirement) : 1.0f;
}

}  // namespace challenges

// --- the row ---

void ChallengeListEntry::Awake() {
    MonoPoolable::Awake();
    // Only the button of the row's own kind is hooked. The handlers test `_challenge` because a
    // click before the first Populate has nothing to send.
    if (_isRewardEntry) {
        if (_claimButton != nullptr)
            _claimClick = _claimButton->onClick.Add([this] {
                if (_challenge) CollectButtonPressed.Invoke(*_challenge);
            });
    } else if (_skipButton != nullptr) {
        _skipClick = _skipButton->onClick.Add([this] {
            if (_challenge) SkipButtonPressed.Invoke(*_challenge);
        });
    }
}

// The buttons and the loader may be destroyed before the row, so each is checked for life before
// it is touched.
void ChallengeListEntry::OnDestroy() {
    if (_claimButton != nullptr && engine::IsAlive(_claimButton)) _claimButton->onClick.Remove(_claimClick);
    if (_skipButton != nullptr && engine::IsAlive(_skipButton)) _skipButton->onClick.Remove(_skipClick);
    if (_packLoader != nullptr && engine::IsAlive(_packLoader)) _packLoader->UnloadSprite();
    _tween.reset();
    MonoPoolable::OnDestroy();
}

void ChallengeListEntry::Populate(const data::Challenge* challenge,
                                  const ChallengeDescriptionFormatter* formatter, bool showAlertBadge) {
    _formatter = formatter;
    // The former content stays on show; the new formatter is kept for a later Repopulate.
    if (challenge == nullptr) return;
    _challenge = *challenge;
    // A running tween belongs to the former challenge. Left alive, it would let Update move the
    // bar with old values.
    _tween.reset();
    ShowProgress();
    SetLabel(_descriptionText,
             formatter != nullptr ? formatter->FormatDescription(*challenge) : std::string());
    if (!_isRewardEntry) {
        if (_alertBadge != nullptr)
            valor_road::Show(_alertBadge, showAlertBadge);
        else
            LogError("Attempted to set alertbadge state on an entry without a badge!");
        // Only one-day challenges can be replaced, so longer ones show no skip button.
        if (_skipButton != nullptr) valor_road::Show(&_skipButton->GetGameObject(), challenge->Duration == 1);
    }
    ShowReward(*challenge);
}

void ChallengeListEntry::ShowProgress() {
    if (!_challenge) return;
    SetLabel(_progressText, challenges::ProgressText(*_challenge, Localization.get()));
    if (_progressBar != nullptr)
        _progressBar->SetValueWithoutNotify(
            challenges::ProgressRatio(_challenge->Progress, _challenge->Requirement));
    if (!_isRewardEntry && _animator != nullptr) _animator->SetBool("Complete", _challenge->IsCompleted());
}

void ChallengeListEntry::ShowReward(const data::Challenge& challenge) {
    // A refilled row may still show the other kind of reward, so both groups are switched each
    // time.
    if (const auto prefix = challenges::RewardPrefix(challenge.RewardTypeID)) {
        valor_road::Show(_packGroup, false);
        valor_road::Show(_currencyGroup, true);
        SetLabel(_currencyText, *prefix + std::to_string(challenge.RewardAmount));
        return;
    }
    if (challenge.RewardTypeID != StoreBundleItemType::Pack) {
        LogError("Invalid reward type for challenge with ID " + std::to_string(challenge.ID) + "!");
        return;
    }
    valor_road::Show(_currencyGroup, false);
    valor_road::Show(_packGroup, true);
    if (_packLoader == nullptr) return;
    // The loader may still hold the sprite of an earlier fill, which is released before the next
    // is requested.
    _packLoader->UnloadSprite();
    _packLoader->LoadSprite(_packImage, StoreBundleItemType::Pack, challenge.RewardItemID, false);
}

void ChallengeListEntry::AnimateIn() {
    Show();
    if (_animator != nullptr) _animator->SetTrigger("Intro");
}

void ChallengeListEntry::Show() {
    valor_road::Show(&GetGameObject(), true);
}

void ChallengeListEntry::Hide() {
    valor_road::Show(&GetGameObject(), false);
}

void ChallengeListEntry::StartRefresh(const data::Challenge& challenge) {
    _challengeToSwapTo = challenge;
    if (_animator != nullptr) _animator->SetTrigger("Swap");
    // The content's animators have no clip to wait for: the swap's hidden moment is now.
    Repopulate();
}

// The exchange empties the pending slot, so a repeated call does nothing. The same ID is not
// redrawn; new progress on the shown challenge comes through StartProgressTween instead.
void ChallengeListEntry::Repopulate() {
    if (!_challengeToSwapTo) return;
    const data::Challenge next = *std::exchange(_challengeToSwapTo, std::nullopt);
    if (_challenge && _challenge->ID == next.ID) return;
    Populate(&next, _formatter, true);
}

// Going from 2 to 5 of 10 stores 5 at once and starts the bar at 0.2 with a Diff of 0.3; after
// 0.25 of 0.5 seconds the bar stands at 0.35.
void ChallengeListEntry::StartProgressTween(std::int32_t newProgress) {
    if (!_challenge) return;
    const std::int32_t start = _challenge->Progress;
    _challenge->Progress = newProgress;
    const std::int32_t requirement = _challenge->Requirement;
    const float startPercent = challenges::ProgressRatio(start, requirement);
    const float diff =
        requirement > 0 ? static_cast<float>(newProgress - start) / static_cast<float>(requirement) : 0.0f;
    _tween = Tween{startPercent, diff, 0.0f};
    // Without a tween time the end state is drawn in this call.
    if (_tweenProgressTime <= 0.0f) {
        _tween.reset();
        ShowProgress();
    }
}

void ChallengeListEntry::Update() {
    if (!_tween) return;
    // Elapsed starts at 0, so this test also guarantees a positive divisor. Time is added after
    // drawing, which makes the first frame show the exact start.
    if (_tween->Elapsed < _tweenProgressTime) {
        if (_progressBar != nullptr)
            _progressBar->SetValueWithoutNotify(_tween->StartPercent +
                                                _tween->Elapsed / _tweenProgressTime * _tween->Diff);
        _tween->Elapsed += engine::Time::DeltaTime();
        return;
    }
    // The end is drawn from the stored progress, so the bar lands on the exact value whatever the
    // frame times were.
    _tween.reset();
    ShowProgress();
}

bool ChallengeListEntry::SkipShown() const {
    return _skipButton != nullptr && _skipButton->GetGameObject().ActiveSelf();
}

bool ChallengeListEntry::AlertShown() const {
    return _alertBadge != nullptr && _alertBadge->ActiveSelf();
}

}  // namespace skyrend::ui
