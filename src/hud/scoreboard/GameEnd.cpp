/*
 * Turns the end of a match into a banner: the timer signal keeps the last game time, and the
 * GameOver state triggers the rest. A snapshot of the scoreboard goes through Decide, which works
 * out the result and its texts without touching the object, and the state handler then puts them
 * on the labels, the animator and the audio service. A coroutine counts down the display time and
 * calls Complete. Two flags saved from the snapshot carry what these later steps need to know
 * about the match. Initialize registers the handlers and OnDestroy takes them off again.
 */
#include "hud/scoreboard/GameEnd.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/PlayerText.h"
#include "foundation/util/UIUtilities.h"
#include "game/core/GameTeam.h"
#include "localization/catalogue/Loc.h"
#include "localization/texts/TermPicks.h"

namespace skyrend::hud {

// The names are hashed once here, and each has to match a trigger of the banner's animator for
// SetTrigger to find it.
const int GameEnd::VictoryTrigger = engine::Animator::StringToHash("Victory");
const int GameEnd::DefeatTrigger = engine::Animator::StringToHash("Defeat");
const int GameEnd::DrawTrigger = engine::Animator::StringToHash("Draw");
const int GameEnd::SurvivalTrigger = engine::Animator::StringToHash("Survival");

namespace {

std::string Number(std::int32_t value) {
    return zarvo::LUTUtility::GetIntStringFromLUT(value);
}

}  // namespace

// Survival is tested first, then team play, and what remains is free for all. A team-based
// survival run therefore never ends as a victory or defeat.
GameEnd::Outcome GameEnd::Decide(const ScoreboardSnapshot& match, double lastTimer,
                                 const zarvo::ILocalization* localization) {
    Outcome outcome;
    const ScoreboardPlayerData* local = match.LocalPlayer();
    if (match.IsPvE) {
        outcome.Kind = Result::Survival;
        outcome.Survival = Loc::Translate("survival.wavessurvived", {std::to_string(match.Wave)})
                               .value_or("survival.wavessurvived " + std::to_string(match.Wave));
        if (localization != nullptr) {
            const double seconds = std::trunc(lastTimer);
            // The fraction is dropped and the value limited before the cast, because converting a
            // double outside the int32 range is undefined. A timer of 125.9 gives 125, and -3.0
            // gives 0.
            const auto whole = static_cast<std::int32_t>(std::clamp(seconds, 0.0, 2147483647.0));
            outcome.Results = zarvo::UIUtilities::ToDisplayTime(whole, *localization);
        }
        return outcome;
    }
    if (match.IsTeamBased) {
        // Scores are turned to the local player's side. With Team1 at 3 and Team2 at 5, a Team2
        // player gets friendly 5, enemy 3 and Victory. Without a local record the match is seen
        // from Team2's side.
        const bool onTeam1 =
            local != nullptr && game::GameTeamExtensions::Compare(local->Team, game::GameTeam::Team1);
        const std::int32_t friendly = onTeam1 ? match.Team1Score : match.Team2Score;
        const std::int32_t enemy = onTeam1 ? match.Team2Score : match.Team1Score;
        outcome.FriendlyScore = Number(friendly);
        outcome.EnemyScore = Number(enemy);
        // The key is picked from the scores in team order, so unlike the two score texts it does
        // not depend on the local player's side.
        outcome.Results =
            Loc::TranslateOrKey(localization::TermPicks::OutroKey(match.Team1Score, match.Team2Score));
        outcome.Kind = friendly == enemy ? Result::Draw : friendly > enemy ? Result::Victory : Result::Defeat;
        return outcome;
    }
    // Free for all: the local player's kill score against the best of the others.
    std::int32_t best = 0;
    bool anyOther = false;
    for (const ScoreboardPlayerData& player : match.Players) {
        if (player.IsLocalPlayer) continue;
        // The first other player sets the value instead of being compared with the initial 0, so
        // negative scores count: others at -5 and -2 give -2, not 0.
        best = anyOther ? std::max(best, player.KillScore) : player.KillScore;
        anyOther = true;
    }
    outcome.FriendlyScore = Number(local != nullptr ? local->KillScore : 0);
    outcome.EnemyScore = Number(anyOther ? best : 0);
    // A draw leaves Results empty. The test for an empty player list also guarantees that
    // sorted.front() below exists.
    if (match.IsTied || !match.HasGame || !match.HasGameMode || match.Players.empty()) {
        outcome.Kind = Result::Draw;
        return outcome;
    }
    // The snapshot is const and sorting reorders the players, so a copy is sorted. The player in
    // front is the one named in the results line.
    std::vector<ScoreboardPlayerData> sorted = match.Players;
    ScoreboardOrder::SortByKillScore(sorted);
    outcome.Kind = match.LocalIsWinning ? Result::Victory : Result::Defeat;
    outcome.Results =
        zarvo::PlayerText::Name(sorted.front().Name) + " " + Loc::TranslateOrKey(FreeForAllVictoryTerm);
    return outcome;
}

void GameEnd::Awake() {
    ZarvoBehaviour::Awake();
    if (Banner != nullptr) Banner->SetActive(false);
}

void GameEnd::Initialize() {
    // A second call must not register the handlers twice, or a single GameOver would run them
    // twice.
    if (_initialized) return;
    _initialized = true;
    // The animator has to follow the same unscaled clock as CompleteAfterAnimation. On scaled time
    // it would stand still at a time scale of 0 while the wait ran out.
    if (Animator != nullptr) Animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    if (Banner != nullptr) Banner->SetActive(false);
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &GameEnd::OnGameStateChanged);
    if (GameTimerChangedSignal) GameTimerChangedSignal->Register(this, &GameEnd::OnGameTimerChanged);
    // Lifts the mute that OnGameStateChanged sets at GameOver, so a new match starts with its
    // sound effects.
    if (AudioService != nullptr) AudioService->MuteGameSFX(false);
}

void GameEnd::OnDestroy() {
    if (_initialized) {
        if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &GameEnd::OnGameStateChanged);
        if (GameTimerChangedSignal) GameTimerChangedSignal->UnRegister(this, &GameEnd::OnGameTimerChanged);
        _initialized = false;
    }
    // The coroutine works on this object's members, so it must not outlive it.
    if (_routine) _routine->Stop();
    ZarvoBehaviour::OnDestroy();
}

void GameEnd::Play(const std::shared_ptr<const app::AudioEvent>& sound) {
    if (sound && AudioService != nullptr) AudioService->Play(sound.get(), nullptr, false);
}

void GameEnd::OnGameStateChanged(const game::GameState& state) {
    if (state != game::GameState::GameOver) return;
    if (!Source || Banner == nullptr || Animator == nullptr || FriendlyScoreText == nullptr ||
        EnemyScoreText == nullptr)
        return;
    const ScoreboardSnapshot match = ReadScoreboard(Source.get());
    // Both flags are kept as members because Complete and the coroutine read them after this
    // snapshot has gone out of scope.
    _isPvE = match.IsPvE;
    _hasLocalPlayer = match.HasLocalPlayer;
    Banner->SetActive(true);
    if (!_hasLocalPlayer) {
        Complete();
    } else {
        const Outcome outcome = Decide(match, _lastTimer, Localization.get());
        if (!outcome.FriendlyScore.empty()) FriendlyScoreText->SetText(outcome.FriendlyScore);
        if (!outcome.EnemyScore.empty()) EnemyScoreText->SetText(outcome.EnemyScore);
        if (ResultsText != nullptr && !outcome.Results.empty()) ResultsText->SetText(outcome.Results);
        // A survival result has no word of its own here; it is told by the SurvivalTexts labels
        // below.
        if (OutcomeText != nullptr && outcome.Kind != Result::Survival) {
            OutcomeText->SetText(Loc::TranslateOrKey(outcome.Kind == Result::Victory  ? "outro.victory"
                                                     : outcome.Kind == Result::Defeat ? "outro.defeat"
                                                                                      : "outro.draw"));
        }
        switch (outcome.Kind) {
            case Result::Victory:
                Animator->SetTrigger(VictoryTrigger);
                Play(_victorySfx);
                Play(_victoryVO);
                break;
            case Result::Defeat:
                Animator->SetTrigger(DefeatTrigger);
                Play(_defeatSfx);
                Play(_defeatVO);
                break;
            case Result::Draw:
                Animator->SetTrigger(DrawTrigger);
                Play(_drawSfx);
                Play(_drawVO);
                break;
            case Result::Survival:
                Animator->SetTrigger(SurvivalTrigger);
                Play(_survivalSfx);
                Play(_survivalVO);
                for (engine::ui::Text* label : SurvivalTexts)
                    if (label != nullptr) label->SetText(outcome.Survival);
                break;
        }
    }
    if (AudioService != nullptr) AudioService->MuteGameSFX(true);
    // A repeated GameOver restarts the wait.
    if (_routine) _routine->Stop();
    _routine.emplace(ZarvoStartCoroutine(CompleteAfterAnimation()));
}

void GameEnd::Complete() {
    if (Banner != nullptr) Banner->SetActive(false);
    if (!_isPvE && GameEndCompletedSignal) GameEndCompletedSignal->Fire();
}

engine::Routine GameEnd::CompleteAfterAnimation() {
    float elapsed = 0.0f;
    // Time is added after each yielded frame, so the wait ends on the first frame at or past
    // AnimationTime: with 4.5 and frames of 0.5 that is the ninth. A value of 0 or less skips the
    // loop.
    while (elapsed < AnimationTime) {
        co_yield engine::WaitForNextFrame{};
        elapsed += engine::Time::UnscaledDeltaTime();
    }
    Complete();
    if (_roundOverVO && _hasLocalPlayer && AudioService != nullptr)
        AudioService->Play(_roundOverVO.get(), nullptr, true);
}

}  // namespace skyrend::hud
