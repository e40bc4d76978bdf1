/*
 * Turns match signals into the survival bar's texts, marks and health, with animation on top.
 * Initialize subscribes and then plays the match's current wave, enemies and state through the
 * same handlers the signals use; health waits for its own signal. Handlers compare with the
 * previous value to pick an effect, then store the new one. Animators are woken before they are
 * triggered, and Update lets the wake list put them to sleep again. The warning pulse and the
 * damage trail are the parts that move frame by frame, in Advance.
 */
#include "hud/roundstate/SurvivalStateBarView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Time.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "localization/texts/TermPicks.h"

namespace skyrend::hud {

const int SurvivalStateBarView::AddParam = engine::Animator::StringToHash("Add");
const int SurvivalStateBarView::SubtractParam = engine::Animator::StringToHash("Subtract");
const int SurvivalStateBarView::VisibleParam = engine::Animator::StringToHash("Visible");

std::string ToWaveTypeString(game::WaveType type) {
    switch (type) {
        case game::WaveType::Boss:
            return Loc::TranslateOrKey("game.survivalboss");
        case game::WaveType::SuicideRobot:
            return Loc::TranslateOrKey("game.survivaldronerush");
        default:
            return Loc::TranslateOrKey("game.survivalhorde");
    }
}

std::string VariantText(game::WaveVariant variants) {
    return localization::TermPicks::WaveVariantsText(static_cast<std::int32_t>(variants));
}

using S = SurvivalStateBarView;

// One list serves both directions, so a signal added here is also dropped by Dispose.
void SurvivalStateBarView::Listen(bool add) {
    ListenTo(add, GameStateChangedSignal, this, &S::OnGameStateChanged);
    ListenTo(add, GameTimerChangedSignal, this, &S::OnGameTimerChanged);
    ListenTo(add, TimerStoppedChangedSignal, this, &S::OnTimerStoppedChanged);
    ListenTo(add, WaveChangedSignal, this, &S::OnWaveChanged);
    ListenTo(add, WaveEnemiesLeftSignal, this, &S::OnEnemiesLeftChanged);
    ListenTo(add, WaveVariantsChangedSignal, this, &S::OnWaveVariantsChanged);
    ListenTo(add, CozyBarActiveSignal, this, &S::OnCozyBarActive);
    ListenTo(add, SurvivalBaseHealthChangedSignal, this, &S::OnHealthChanged);
    ListenTo(add, SurvivalBaseEnemyEnteringSignal, this, &S::OnEnemyEntering);
}

void SurvivalStateBarView::Initialize() {
    Listen(true);
    _initialized = true;
    const RoundScores scores = RoundScoresOf(Match.get());
    // With no wave known the labels keep what the layout gave them. Joining at wave 3 raises the
    // banner, since 3 is above the initial previous wave of 0; joining at wave 0 does not.
    if (scores.Wave) {
        OnWaveChanged(*scores.Wave);
        OnEnemiesLeftChanged(scores.EnemiesLeft);
    }
    OnGameStateChanged(scores.State);
}

void SurvivalStateBarView::Dispose() {
    // Makes a second Dispose, or one without Initialize, do nothing.
    if (!_initialized) return;
    _initialized = false;
    Listen(false);
}

void SurvivalStateBarView::OnWaveChanged(std::int32_t wave) {
    // Asks the match itself, so after game over neither the label, the banner nor the stored wave
    // changes.
    if (RoundScoresOf(Match.get()).State == game::GameState::GameOver) return;
    if (WaveNumber != nullptr) {
        // Waves count from zero: wave 0 reads as 1. The string needs a name because the
        // translation arguments hold only a view of it.
        const std::string number = std::to_string(wave + 1);
        WaveNumber->SetText(Loc::Translate("game.survivalwavenumber", {std::string_view(number)})
                                .value_or("game.survivalwavenumber"));
    }
    if (WaveNumberAnimator != nullptr) {
        _enabledAnimators.Wake(WaveNumberAnimator, EnableAnimatorDuration);
        WaveNumberAnimator->SetTrigger(AddParam);
    }
    if (wave > _previousWave && TeamCountdown != nullptr) {
        const std::string number = std::to_string(wave + 1);
        // The type is looked up by the zero-based wave, not by the number shown.
        const std::string type = ToWaveTypeString(game::SurvivalWaves::GetWaveType(wave));
        TeamCountdown->Init(Loc::Translate("game.survivalwavestarttitle2", {std::string_view(number), type})
                                .value_or("game.survivalwavestarttitle2"),
                            Loc::TranslateOrKey("game.survivalwavestartdescription"), true, false);
        TeamCountdown->Show();
    }
    _previousWave = wave;
}

void SurvivalStateBarView::OnEnemiesLeftChanged(std::int32_t enemiesLeft) {
    const int trigger = enemiesLeft < _previousEnemiesLeft ? AddParam : SubtractParam;
    for (engine::Animator* animator : {EnemyBarAnimator, EnemyIconAnimator}) {
        if (animator == nullptr) continue;
        _enabledAnimators.Wake(animator, EnableAnimatorDuration);
        animator->SetTrigger(trigger);
    }
    for (std::size_t i = 0; i < EnemyBars.size(); ++i) {
        if (EnemyBars[i] == nullptr) continue;
        _enabledAnimators.Wake(EnemyBars[i], EnableAnimatorDuration);
        // With 3 enemies left, marks 0 to 2 are visible; a count above the number of marks shows
        // them all.
        EnemyBars[i]->SetBool(VisibleParam, static_cast<std::int32_t>(i) < enemiesLeft);
    }
    _previousEnemiesLeft = enemiesLeft;
}

void SurvivalStateBarView::OnWaveVariantsChanged(game::WaveVariant variants) {
    if (VariantLabel != nullptr) VariantLabel->SetText(VariantText(variants));
}

void SurvivalStateBarView::SetHealth(std::int32_t health, std::int32_t maxHealth) {
    // Refused before anything is stored, because the maximum is the divisor below and zero also
    // stands for no health received yet.
    if (maxHealth == 0) {
        if (Logger) Logger->LogError("Cannot set max health to zero!");
        return;
    }
    if (_maxHealth == 0 && HealthBarObject != nullptr) HealthBarObject->SetActive(true);
    // Shifts the last health back one step. On the first call it is 0, so a positive starting
    // health counts as a rise and leaves no trail.
    _prevHealth = _newHealth;
    _newHealth = health;
    _maxHealth = maxHealth;
    if (HealthText != nullptr) HealthText->SetText(std::to_string(health) + "/" + std::to_string(maxHealth));
    // Health of 120 out of 100 fills the bar to 1.0, while the text still shows 120/100.
    const float fraction =
        static_cast<float>(std::clamp(health, 0, maxHealth)) / static_cast<float>(maxHealth);
    if (HealthSlider != nullptr) HealthSlider->SetValueWithoutNotify(fraction);
    if (WarningBarImage != nullptr) WarningBarImage->SetFillAmount(fraction);
    if (HealthBarAnimator != nullptr) {
        _enabledAnimators.Wake(HealthBarAnimator, EnableAnimatorDuration);
        HealthBarAnimator->SetTrigger(AddParam);
    }
    if (_newHealth < _prevHealth) {
        // Restarts the trail at the health before this hit: from 80 to 50 of 100 it starts at 0.8.
        // A further hit during a trail starts again from 50, not from where the trail had got to.
        _t = 0.0f;
        if (TweenSlider != nullptr)
            TweenSlider->SetValueWithoutNotify(static_cast<float>(_prevHealth) /
                                               static_cast<float>(_maxHealth));
    } else {
        _t = 1.0f;
    }
}

void SurvivalStateBarView::OnEnemyEntering(bool entering) {
    // Acts on a change only, so repeated reports do not restart the pulse.
    if (entering != _isBarWarningOn && WarningBarImage != nullptr)
        WarningBarImage->color.a = entering ? 1.0f : 0.0f;
    _isBarWarningOn = entering;
}

void SurvivalStateBarView::LateUpdate() {
    Advance(engine::Time::DeltaTime());
}

void SurvivalStateBarView::Advance(float deltaTime) {
    if (WarningBarImage != nullptr && (_isBarWarningOn || _newHealth == 1)) {
        float alpha = WarningBarImage->color.a - 0.5f * deltaTime;
        // Wraps to full before the power is taken, which also keeps a negative base out of pow.
        // From alpha 1 with a step of 0.1 seconds, 0.95 becomes about 0.926, the next frame's
        // start.
        if (alpha <= std::numeric_limits<float>::min()) alpha = 1.0f;
        WarningBarImage->color.a = std::pow(alpha, 1.5f);
    }
    if (TweenSlider == nullptr || _maxHealth <= 0) return;
    if (_t < 1.0f && _newHealth < _prevHealth) {
        _t += TPerSecond * deltaTime;
        const float t = std::clamp(_t, 0.0f, 1.0f);
        // Cut to whole health points: from 80 to 50 at t 0.5 the trail shows 65, or 0.65 of 100.
        const auto shown = static_cast<std::int32_t>(static_cast<float>(_prevHealth) +
                                                     static_cast<float>(_newHealth - _prevHealth) * t);
        TweenSlider->SetValueWithoutNotify(static_cast<float>(shown) / static_cast<float>(_maxHealth));
    } else {
        // Empties the trail once it has run out, or when health did not fall.
        TweenSlider->SetValueWithoutNotify(0.0f);
    }
}

void SurvivalStateBarView::OnGameStateChanged(game::GameState state) {
    _clock.ForgetStep();
    // A state without an answer leaves the bar as it is.
    if (const std::optional<bool> shown = RoundBarShown(state)) GetGameObject().SetActive(*shown);
}

void SurvivalStateBarView::OnCozyBarActive(bool active) {
    // Works through the animator alone, apart from the active flag that the game state sets.
    if (Animator != nullptr) Animator->SetBool(VisibleParam, !active);
}

}  // namespace skyrend::hud
