/*
 * Fills a fixed set of rows with the player's running daily challenges and reveals them whenever
 * the UI enters the SelectLoadout state. Initialize picks the challenges and registers two
 * signals: one stores progress made in this match on the matching row, the other redraws and
 * animates the rows. Progress is therefore stored as it arrives but drawn only on the next reveal,
 * where a row compares it with what it drew last to decide whether a completion animation is due.
 * Dispose undoes the registrations and stops a running reveal.
 */
#include "hud/controls/GameplayChallengeView.h"

#include <string_view>

#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {

// Hashed once at start-up, so the animator calls below pass an integer instead of a string.
const int ShowParam = engine::Animator::StringToHash("Show");
const int CompleteParam = engine::Animator::StringToHash("Complete");
const int VisibleParam = engine::Animator::StringToHash("Visible");

// A key without a translation is shown as the key itself, so a label is not left blank.
std::string Term(std::string_view key) {
    return std::string(Loc::Translate(key).value_or(key));
}

}  // namespace

// ---- rows

void GameplayChallengeListEntry::Populate(std::shared_ptr<const data::Challenge> challenge,
                                          const IChallengeDescriptionFormatter* formatter) {
    if (!challenge) return;
    _challenge = std::move(challenge);
    if (ChallengeDescriptionText != nullptr) {
        ChallengeDescriptionText->SetText(formatter != nullptr ? formatter->FormatDescription(*_challenge)
                                                               : _challenge->Description);
    }
    UpdateProgress();
}

// Redraws the row and works out whether it crossed its requirement since the last call. With
// requirement 10, stored progress 6, and match progress going from 1 to 5, the totals are 7 and
// then 11, so a completion is queued.
void GameplayChallengeListEntry::UpdateProgress() {
    if (!_challenge) return;
    const std::int32_t requirement = _challenge->Requirement;
    const std::int32_t total = _addedProgress + _challenge->Progress;
    const std::int32_t previousTotal = _lastAddedProgress + _challenge->Progress;
    _progressText = total < requirement ? std::to_string(total) + " / " + std::to_string(requirement)
                                        : Term("challenges.complete");
    if (ProgressBarText != nullptr) ProgressBarText->SetText(_progressText);
    // A requirement of 0 counts as done rather than dividing by it.
    _fraction = requirement > 0 ? static_cast<float>(total) / static_cast<float>(requirement) : 1.0f;
    if (ProgressSlider != nullptr) ProgressSlider->SetValue(_fraction);
    _queueCompletionAnimation = previousTotal < requirement && total >= requirement;
    // Moved on only after previousTotal was read above; the next call then sees no crossing and
    // does not queue the same completion again.
    _lastAddedProgress = _addedProgress;
    // Uses the previous total on purpose: a row that has just been completed stays unmarked until
    // PlayQueuedAnimations, while one that was complete before is marked at once without a queued
    // animation.
    SetComplete(previousTotal >= requirement);
}

void GameplayChallengeListEntry::SetVisible(bool visible) {
    _visible = visible;
    if (Animator != nullptr) Animator->SetBool(VisibleParam, visible);
}

void GameplayChallengeListEntry::SetComplete(bool complete) {
    _complete = complete;
    if (Animator != nullptr) Animator->SetBool(CompleteParam, complete);
}

// Clears the queue before marking the row, so a completion plays once however often this is
// called.
void GameplayChallengeListEntry::PlayQueuedAnimations() {
    if (!_queueCompletionAnimation) return;
    _queueCompletionAnimation = false;
    SetComplete(true);
}

// ---- panel

void GameplayChallengeView::Initialize() {
    const online::MatchInfo info = Match ? Match->Match() : online::MatchInfo{};
    // Leaves before registering and with _initialized still false, so a later Dispose has nothing
    // to undo.
    if (!info.HasSession || info.IsCustomSession) return;
    if (ChallengeProgress)
        ChallengeProgress->Register(this, &GameplayChallengeView::OnChallengeGameplayUpdate);
    if (GameplayUIStateChange)
        GameplayUIStateChange->Register(this, &GameplayChallengeView::OnGameplayUIChanged);
    // Set straight after the registrations and before the early return below, so Dispose also
    // removes the listeners of a panel that switches itself off.
    _initialized = true;
    if (HeaderText != nullptr) HeaderText->SetText(Term("challenges.dailychallenges"));

    std::int64_t now = 0;
    if (!ServerTime || !ServerTime->TryGetServerTime(now)) {
        if (Logger) {
            Logger->LogError(
                "Unable to fetch servertime in GameplayChallengesView, showing first three dailies received "
                "(might "
                "be outdated!)");
        }
        // With a time of 0 the expiry test passes for every positive expiration time, so the first
        // dailies in list order are shown.
        now = 0;
    }
    _dailyChallenges.clear();
    if (PlayerCache && PlayerCache->UserData && PlayerCache->UserData->Challenges) {
        for (const std::shared_ptr<data::Challenge>& challenge : *PlayerCache->UserData->Challenges) {
            // A Duration of 1 selects the dailies; a challenge that expires exactly now is already
            // left out.
            if (challenge && challenge->Duration == 1 && now < challenge->ExpirationTime) {
                _dailyChallenges.push_back(challenge);
            }
        }
    }
    // All rows or none: the panel is switched off rather than shown partly filled. This test also
    // keeps the indexing in DrawSlots within range.
    if (_dailyChallenges.size() < ChallengeEntries.size()) {
        if (Logger) {
            Logger->LogError("Player only has {0} daily challenges, and need {1} to display!",
                             _dailyChallenges.size(), ChallengeEntries.size());
        }
        GetGameObject().SetActive(false);
        return;
    }
    DrawSlots();
}

// The _initialized guard makes a second call harmless, which matters because OnDestroy calls this
// too.
void GameplayChallengeView::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    if (ChallengeProgress)
        ChallengeProgress->UnRegister(this, &GameplayChallengeView::OnChallengeGameplayUpdate);
    if (GameplayUIStateChange)
        GameplayUIStateChange->UnRegister(this, &GameplayChallengeView::OnGameplayUIChanged);
    StopReveal();
}

void GameplayChallengeView::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

// Relies on _dailyChallenges holding at least as many items as there are rows, which Initialize
// checks before calling. Surplus challenges are not shown.
void GameplayChallengeView::DrawSlots() {
    for (std::size_t i = 0; i < ChallengeEntries.size(); ++i) {
        if (ChallengeEntries[i] != nullptr)
            ChallengeEntries[i]->Populate(_dailyChallenges[i], ChallengeDescriptionFormatter.get());
    }
}

// The value replaces the row's earlier match progress instead of adding to it. Nothing is redrawn
// here, and an ID that no row shows is ignored.
void GameplayChallengeView::OnChallengeGameplayUpdate(std::int32_t challengeID,
                                                      std::int32_t challengeProgress) {
    for (GameplayChallengeListEntry* entry : ChallengeEntries) {
        if (entry != nullptr && entry->Challenge() && entry->Challenge()->ID == challengeID) {
            entry->SetAddedProgress(challengeProgress);
            return;
        }
    }
}

void GameplayChallengeView::OnGameplayUIChanged(GameplayUIState state) {
    SetAnimatorEnabled(true);
    // Cancels a switch-off still pending from an earlier hide, which would otherwise stop the
    // animator in the middle of the new show; 0 means none is pending.
    _disableAnimatorTime = 0.0f;
    if (state != GameplayUIState::SelectLoadout) {
        _show = false;
        if (Animator != nullptr) Animator->SetBool(ShowParam, false);
        // Leaves the animator running long enough to play the hide: hidden at 12.0 s, it is
        // switched off in the first Update after 13.0 s.
        _disableAnimatorTime = engine::Time::ScaledTime() + AnimatorOffDelay;
        StopReveal();
        return;
    }
    _show = true;
    if (Animator != nullptr) Animator->SetBool(ShowParam, true);
    // Progress is refreshed while the panel opens, so completions are queued before the reveal
    // reaches PlayQueuedAnimations.
    for (GameplayChallengeListEntry* entry : ChallengeEntries) {
        if (entry != nullptr) entry->UpdateProgress();
    }
    for (GameplayChallengeListEntry* entry : ChallengeEntries) {
        if (entry != nullptr) entry->SetVisible(false);
    }
    // The signal still reaches a panel that Initialize switched off, so the coroutine is started
    // only on an active one. Stopping the old reveal first keeps two from driving the same rows.
    if (IsActiveAndEnabled()) {
        StopReveal();
        _animateInCoroutine.emplace(ZarvoStartCoroutine(AnimateInEntries()));
    }
}

void GameplayChallengeView::Update() {
    if (_disableAnimatorTime > 0.0f && engine::Time::ScaledTime() > _disableAnimatorTime) {
        _disableAnimatorTime = 0.0f;
        SetAnimatorEnabled(false);
    }
}

void GameplayChallengeView::SetAnimatorEnabled(bool enabled) {
    _animatorOn = enabled;
    if (Animator != nullptr) Animator->SetEnabled(enabled);
}

void GameplayChallengeView::StopReveal() {
    if (_animateInCoroutine) _animateInCoroutine->Stop();
    _animateInCoroutine.reset();
}

// Two passes, so that completions start only after every row has appeared. With three rows and
// both delays at 0.1 s, rows appear at about 0, 0.1 and 0.2 s and completions play at 0.3, 0.4 and
// 0.5 s. An empty slot still takes its delay.
engine::Routine GameplayChallengeView::AnimateInEntries() {
    for (GameplayChallengeListEntry* entry : ChallengeEntries) {
        if (entry != nullptr) entry->SetVisible(true);
        co_yield engine::WaitForSeconds{IntroNextEntryDelay};
    }
    for (GameplayChallengeListEntry* entry : ChallengeEntries) {
        if (entry != nullptr) entry->PlayQueuedAnimations();
        co_yield engine::WaitForSeconds{CompleteNextEntryDelay};
    }
}

}  // namespace skyrend::hud
