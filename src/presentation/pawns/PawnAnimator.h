#pragma once
// Feeds the pilot model's animator from the pawn's own signals: movement flags, aim angle, ground incline,
// velocity, spawn, death and weapon changes become the named parameters of the pilot's state machine
// (authored as content), and a hard landing plays its sound. One per pawn view; the view calls ShotFired
// for every shot of its pawn.
//
// The animator is off from construction until the first spawn, on after every spawn and off after a
// death (the ragdoll takes over). Main thread only; allocates nothing per signal.

#include <memory>

#include "app/audio/ISoundPlayer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/logging/IZarvoLog.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/world/ActorInstallers.h"

namespace engine {
class Animator;
}

namespace skyrend::app {
class AudioEvent;
class GameSettings;
}  // namespace skyrend::app

namespace skyrend::presentation {

// The signals the animator hears; any may be absent.
struct PawnAnimatorSignals {
    std::shared_ptr<PawnFlagChangedSignal> PawnFlagChanged;
    std::shared_ptr<ActorAngleChangedSignal> ActorAngleChanged;
    std::shared_ptr<ActorInclineChangedSignal> ActorInclineChanged;
    std::shared_ptr<ActorSpawnedSignal> ActorSpawned;
    std::shared_ptr<ActorDiedSignal> ActorDied;
    std::shared_ptr<ActorCurrentVelocitySignal> ActorCurrentVelocity;
    std::shared_ptr<PawnWeaponChangedSignal> PawnWeaponChanged;
};

class PawnAnimator final : public IActorAnimator {
public:
    static constexpr int NULL_STANCE = 2;
    static constexpr int LeftDirection = -1;
    static constexpr int RightDirection = 1;
    static constexpr int NoDirection = 0;
    static constexpr int BombStanceID = 2;

    // `animator` (the model's) must outlive this object or be disposed after it; `settings`, `sounds`,
    // `logger` and `clock` may be absent (no clock: the engine's).
    PawnAnimator(std::shared_ptr<zarvo::IZarvoLog> logger, engine::Animator* animator,
                 std::shared_ptr<const app::GameSettings> settings, PawnAnimatorSignals signals,
                 std::shared_ptr<app::ISoundPlayer> sounds,
                 std::shared_ptr<IPresentationClock> clock = nullptr);
    ~PawnAnimator() override;

    void Dispose() override;
    void PauseAnimation() override;
    void ShotFired() override;

private:
    bool Active() const;
    void Initialise();
    double Now() const;

    void OnPawnFlagChanged(const PawnFlag& flag, const bool& value);
    void OnAngleChanged(const float& angle);
    void OnInclineChanged(const float& incline);
    void OnVelocityChanged(const game::Vector2D& velocity, const bool& owned);
    void OnSpawned(const bool& ghosted, const bool& owned, const bool& initial);
    void OnDied(const ActorDeathInfo& info);
    void OnWeaponChanged(const bool& primary, const WeaponRecord& weapon, const WeaponVisualRecord& visual);
    void Listen(bool add);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    engine::Animator* _animator;
    std::shared_ptr<const app::GameSettings> _settings;
    PawnAnimatorSignals _signals;
    std::shared_ptr<app::ISoundPlayer> _sounds;
    std::shared_ptr<IPresentationClock> _clock;
    bool _listening = false;

    bool _grounded = false;
    int _currentWeaponChargeAmount = 0;
    bool _primary = true;
    int _stanceID = 0;
    float _angle = 0.0f;
    float _incline = 0.0f;
    bool _isCarryingBomb = false;
    float _prevHorizontalVelocity = 0.0f;
    double _lastDirectionChange = 0.0;
};

}  // namespace skyrend::presentation
