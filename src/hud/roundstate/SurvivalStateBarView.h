#pragma once
// The survival mode's top bar: the wave number with a banner naming the wave's type when a new wave starts,
// the enemies left as a row of marks, the wave's variants, the base's health (text, bar, a trailing damage
// bar and a warning overlay that pulses while enemies enter the base or it is down to 1) and the round
// clock as the round state bar shows it. The base's health group is hidden until the first health arrives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameState.h"
#include "game/modes/SurvivalWaves.h"
#include "hud/overlays/CountdownTimers.h"
#include "hud/roundstate/RoundClock.h"
#include "hud/roundstate/RoundScores.h"
#include "hud/state/HudSignals.h"
#include "online/client/GameSignals.h"
#include "presentation/world/SurvivalBaseFacade.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::hud {

// The translated name of a wave type ("game.survivalboss", "game.survivaldronerush", else the horde).
std::string ToWaveTypeString(game::WaveType type);
// The translated variant names of `variants`, in flag order, joined by two spaces.
std::string VariantText(game::WaveVariant variants);

class SurvivalStateBarView final : public zarvo::ZarvoBehaviour,
                                   public zarvo::IInitialize,
                                   public zarvo::IDisposable {
public:
    static constexpr float EnableAnimatorDuration = 1.0f;
    static const int AddParam, SubtractParam, VisibleParam;

    // Designer references; the animators may be missing.
    engine::ui::Text* ClockText = nullptr;
    engine::ui::Text* WaveNumber = nullptr;
    engine::ui::Text* VariantLabel = nullptr;
    engine::ui::Text* HealthText = nullptr;
    engine::Animator* Animator = nullptr;
    engine::Animator* WaveNumberAnimator = nullptr;
    engine::Animator* EnemyBarAnimator = nullptr;
    engine::Animator* EnemyIconAnimator = nullptr;
    engine::Animator* HealthBarAnimator = nullptr;
    std::vector<engine::Animator*> EnemyBars;  // one per enemy mark
    engine::GameObject* HealthBarObject = nullptr;
    engine::ui::Slider* HealthSlider = nullptr;
    engine::ui::Slider* TweenSlider = nullptr;  // the trailing damage bar
    engine::ui::Image* WarningBarImage = nullptr;
    float TPerSecond = 1.0f;  // the damage trail's speed, in trails per second

    // Injected; any may be missing.
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<online::GameTimerChangedSignal> GameTimerChangedSignal;
    std::shared_ptr<online::TimerStoppedChangedSignal> TimerStoppedChangedSignal;
    std::shared_ptr<online::WaveChangedSignal> WaveChangedSignal;
    std::shared_ptr<online::WaveEnemiesLeftSignal> WaveEnemiesLeftSignal;
    std::shared_ptr<online::WaveVariantsChangedSignal> WaveVariantsChangedSignal;
    std::shared_ptr<hud::CozyBarActiveSignal> CozyBarActiveSignal;
    std::shared_ptr<presentation::SurvivalBaseHealthChangedSignal> SurvivalBaseHealthChangedSignal;
    std::shared_ptr<presentation::SurvivalBaseEnemyEnteringSignal> SurvivalBaseEnemyEnteringSignal;
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    ITeamCountdown* TeamCountdown = nullptr;

    void Initialize() override;
    void Dispose() override;

    void OnWaveChanged(std::int32_t wave);
    void OnEnemiesLeftChanged(std::int32_t enemiesLeft);
    void OnWaveVariantsChanged(game::WaveVariant variants);
    void SetHealth(std::int32_t health, std::int32_t maxHealth);
    void OnEnemyEntering(bool entering);
    void OnGameStateChanged(game::GameState state);
    void OnGameTimerChanged(double time) { _clock.Show(ClockText, time); }
    void OnTimerStoppedChanged(bool stopped) { RoundClock::ShowStopped(ClockText, stopped); }
    void OnCozyBarActive(bool active);
    // The warning pulse and the damage trail, after the frame's updates.
    void Advance(float deltaTime);

protected:
    void Update() override { _enabledAnimators.Sleep(); }
    void LateUpdate() override;

private:
    void Listen(bool add);
    void OnHealthChanged(std::int32_t health, std::int32_t maxHealth) { SetHealth(health, maxHealth); }

    std::int32_t _previousEnemiesLeft = 0;
    std::int32_t _previousWave = 0;
    RoundClock _clock{0};
    std::int32_t _maxHealth = 0;
    std::int32_t _prevHealth = 0;
    std::int32_t _newHealth = 0;
    bool _isBarWarningOn = false;
    float _t = 0.0f;
    AnimatorWakeList _enabledAnimators;
    bool _initialized = false;
};

}  // namespace skyrend::hud
