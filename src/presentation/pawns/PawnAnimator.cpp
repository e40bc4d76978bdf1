/*
 * Turns pawn signals into animator parameters. The constructor hooks the signals and switches the
 * animator off; a spawn switches it on, and a death switches it off again. In between, the
 * handlers write parameters only while the animator is active, but angle, incline and grounded
 * state are remembered at all times so that later writes start from current values. Velocity is
 * read differently on the ground and in the air, depending on the last Grounded flag.
 */
#include "presentation/pawns/PawnAnimator.h"

#include <algorithm>
#include <cmath>

#include "app/content/GameSettings.h"
#include "engine/animation/Animator.h"
#include "foundation/signals/FireIfBound.h"

namespace skyrend::presentation {

namespace {

// The pilot state machine's parameters, hashed once.
struct Params {
    int Direction = engine::Animator::StringToHash("Direction");
    int Jump = engine::Animator::StringToHash("Jump");
    int Up = engine::Animator::StringToHash("Up");
    int Shoot = engine::Animator::StringToHash("Shoot");
    int Primary = engine::Animator::StringToHash("Primary");
    int OnFloor = engine::Animator::StringToHash("OnFloor");
    int Angle = engine::Animator::StringToHash("Angle");
    int Spawn = engine::Animator::StringToHash("Spawn");
    int FallHeight = engine::Animator::StringToHash("FallHeight");
    int TimeScale = engine::Animator::StringToHash("TimeScale");
    int RateOfFire = engine::Animator::StringToHash("RateOfFire");
    int Recoil = engine::Animator::StringToHash("Recoil");
    int ChargeTime = engine::Animator::StringToHash("ChargeTime");
    int Charge = engine::Animator::StringToHash("Charge");
    int Stance = engine::Animator::StringToHash("Stance");
    int Incline = engine::Animator::StringToHash("Incline");
    int Speed = engine::Animator::StringToHash("Speed");
    int Reset = engine::Animator::StringToHash("reset");

    // Hashed on the first call and shared by every PawnAnimator afterwards.
    static const Params& Get() {
        static const Params params;
        return params;
    }
};

int Sign(float value) {
    return (value > 0.0f) - (value < 0.0f);
}

// A designer maximum of zero (or less) gives 0 instead of an infinite parameter.
float Ratio(float value, float maximum) {
    return maximum > 0.0f ? value / maximum : 0.0f;
}

}  // namespace

PawnAnimator::PawnAnimator(std::shared_ptr<zarvo::IZarvoLog> logger, engine::Animator* animator,
                           std::shared_ptr<const app::GameSettings> settings, PawnAnimatorSignals signals,
                           std::shared_ptr<app::ISoundPlayer> sounds,
                           std::shared_ptr<IPresentationClock> clock)
    : _logger(std::move(logger)),
      _animator(animator),
      _settings(std::move(settings)),
      _signals(std::move(signals)),
      _sounds(std::move(sounds)),
      _clock(clock ? std::move(clock) : std::make_shared<EnginePresentationClock>()) {
    // Needs _signals already stored, which the initialiser list has done.
    Listen(true);
    // A pawn animates only after its first spawn.
    if (_animator != nullptr) _animator->SetEnabled(false);
}

PawnAnimator::~PawnAnimator() {
    Listen(false);
}

void PawnAnimator::Dispose() {
    // Must run before _signals is cleared, or there would be nothing left to unhook from. The
    // destructor's later call then returns early.
    Listen(false);
    _signals = {};
    _sounds.reset();
}

void PawnAnimator::Listen(bool add) {
    // Makes repeated calls harmless: listeners are neither added twice nor removed twice.
    if (add == _listening) return;
    _listening = add;
    using A = PawnAnimator;
    zarvo::ListenIfBound(_signals.PawnFlagChanged, {this, &A::OnPawnFlagChanged}, add);
    zarvo::ListenIfBound(_signals.ActorAngleChanged, {this, &A::OnAngleChanged}, add);
    zarvo::ListenIfBound(_signals.ActorInclineChanged, {this, &A::OnInclineChanged}, add);
    zarvo::ListenIfBound(_signals.ActorSpawned, {this, &A::OnSpawned}, add);
    zarvo::ListenIfBound(_signals.ActorDied, {this, &A::OnDied}, add);
    zarvo::ListenIfBound(_signals.ActorCurrentVelocity, {this, &A::OnVelocityChanged}, add);
    zarvo::ListenIfBound(_signals.PawnWeaponChanged, {this, &A::OnWeaponChanged}, add);
}

bool PawnAnimator::Active() const {
    return _animator != nullptr && _animator->IsActiveAndEnabled();
}

double PawnAnimator::Now() const {
    return _clock->ScaledTime();
}

void PawnAnimator::PauseAnimation() {
    if (_animator != nullptr) _animator->SetSpeed(0.0f);
}

void PawnAnimator::ShotFired() {
    if (Active()) _animator->SetTrigger(Params::Get().Shoot);
}

// Puts the state machine back to its starting pose, with the remembered angle and incline instead
// of zeros. The caller must have checked that _animator is not null.
void PawnAnimator::Initialise() {
    const Params& p = Params::Get();
    _stanceID = 0;
    _primary = true;
    _animator->SetBool(p.OnFloor, true);
    _animator->SetBool(p.Primary, true);
    _animator->SetInteger(p.Stance, 0);
    _animator->SetFloat(p.Angle, _angle);
    _animator->SetFloat(p.Incline, _incline);
    _animator->SetInteger(p.ChargeTime, 0);
    _animator->SetBool(p.Charge, false);
    _animator->SetTrigger(p.Reset);
}

void PawnAnimator::OnPawnFlagChanged(const PawnFlag& flag, const bool& value) {
    // Recorded even while the animator is off, since OnVelocityChanged picks its ground or air
    // branch from it after the next spawn.
    if (flag == PawnFlag::Grounded) _grounded = value;
    if (!Active()) return;
    const Params& p = Params::Get();
    switch (flag) {
        case PawnFlag::MoveLeft:
            // Only the rising edge counts: releasing a direction changes nothing until Still or
            // the other direction arrives.
            if (value) _animator->SetInteger(p.Direction, LeftDirection);
            break;
        case PawnFlag::MoveRight:
            if (value) _animator->SetInteger(p.Direction, RightDirection);
            break;
        case PawnFlag::Still:
            if (value) _animator->SetInteger(p.Direction, NoDirection);
            break;
        case PawnFlag::Jetpacking:
            _animator->SetBool(p.Up, value);
            break;
        case PawnFlag::Jump:
            _animator->SetTrigger(p.Jump);
            break;
        case PawnFlag::Grounded:
            _animator->SetBool(p.OnFloor, value);
            break;
        case PawnFlag::IsCarryingBomb:
            _isCarryingBomb = value;
            break;
        case PawnFlag::WeaponHoldingFire:
            // Holding fire shows a charge only for a weapon that has a charge time; for others the
            // flag stays false.
            _animator->SetBool(p.Charge, value && _currentWeaponChargeAmount > 0);
            break;
        default:
            break;
    }
}

void PawnAnimator::OnAngleChanged(const float& angle) {
    _angle = angle;
    if (Active()) _animator->SetFloat(Params::Get().Angle, angle);
}

void PawnAnimator::OnInclineChanged(const float& incline) {
    _incline = incline;
    if (Active()) _animator->SetFloat(Params::Get().Incline, incline);
}

void PawnAnimator::OnVelocityChanged(const game::Vector2D& velocity, const bool&) {
    if (!Active()) {
        // Forgetting the old velocity makes the first moving air signal after reactivation count
        // as a turn.
        _prevHorizontalVelocity = 0.0f;
        return;
    }
    const Params& p = Params::Get();
    const float vx = velocity.X;
    const float vy = velocity.Y;
    if (_grounded) {
        if (_settings) {
            const app::AnimationSettings& animation = _settings->AnimationSettings();
            // A zero vertical speed leaves the last FallHeight in place, so a landing's value is
            // not wiped by the level running after it.
            if (vy != 0.0f)
                _animator->SetFloat(p.FallHeight, Ratio(std::abs(vy), animation.MaxFallVelocity()));
            if (std::abs(vy) >= animation.HardLandingAudioVelocity() && _sounds && animation.HardLandingSFX())
                _sounds->PlayUnplaced(*animation.HardLandingSFX(), false);
        }
        // Zero on the ground means that taking off with any sideways speed looks like a change of
        // sign and restarts the blend below.
        _prevHorizontalVelocity = 0.0f;
        const float runMaxSpeed = _settings ? _settings->PlayerSettings().RunMaxSpeed() : 0.0f;
        // Playback runs at normal speed at RunMaxSpeed and shifts by a quarter per unit of
        // difference, up to one unit either way. With a maximum of 6, a speed of 6.5 gives 1.125,
        // while 4 gives 0.5 and is raised to 0.75.
        _animator->SetFloat(p.TimeScale,
                            std::clamp((std::abs(vx) - runMaxSpeed) * 0.25f + 1.0f, 0.75f, 1.25f));
        return;
    }
    const double now = Now();
    // Sign gives -1, 0 or 1, so stopping in mid-air restarts the blend just as reversing does.
    if (Sign(_prevHorizontalVelocity) != Sign(vx)) _lastDirectionChange = now;
    // Stays 0 for 1/8 s after a take-off or a turn, full speed 5/8 s after it.
    const float blend = std::clamp(static_cast<float>((now - _lastDirectionChange) * 2.0 - 0.25), 0.0f, 1.0f);
    const float maxSpeed = _settings ? _settings->AnimationSettings().MaxHorizontalSpeed() : 0.0f;
    _animator->SetFloat(p.Speed, Ratio(std::abs(vx) * blend, maxSpeed));
    _prevHorizontalVelocity = vx;
    _animator->SetFloat(p.TimeScale, 1.0f);
}

void PawnAnimator::OnSpawned(const bool& ghosted, const bool&, const bool& initial) {
    if (_animator == nullptr) return;
    _animator->SetEnabled(true);
    // A spawn that is neither ghosted nor initial only switches the animator back on and leaves
    // its parameters alone.
    if (ghosted || initial) Initialise();
    if (ghosted) {
        const Params& p = Params::Get();
        _animator->SetTrigger(p.Spawn);
        // Comes after Initialise on purpose: it overrides the remembered incline that was just
        // written.
        _animator->SetFloat(p.Incline, 0.0f);
        _animator->SetBool(p.Primary, true);
    }
}

void PawnAnimator::OnDied(const ActorDeathInfo&) {
    if (_animator != nullptr) _animator->SetEnabled(false);
}

void PawnAnimator::OnWeaponChanged(const bool& primary, const WeaponRecord& weapon,
                                   const WeaponVisualRecord&) {
    if (!Active()) return;
    _primary = primary;
    float recoil = 0.0f;
    if (weapon) {
        // Seconds to whole milliseconds, cut towards zero: 0.5 becomes 500.
        _currentWeaponChargeAmount = static_cast<int>(weapon->ShootCharge * 1000.0f);
        // The bomb stance applies only to a non-primary weapon while the bomb is carried; a
        // primary keeps its own stance even then.
        if (primary || !_isCarryingBomb) {
            // Without a weapon type the previous stance stays in force and a warning is logged.
            if (weapon->WeaponType)
                _stanceID = weapon->WeaponType->StanceID;
            else if (_logger)
                _logger->LogWarning("Weapon does not have a weapon type: {0}, primary == {1}", weapon->ID,
                                    primary);
        } else {
            _stanceID = BombStanceID;
        }
        recoil = weapon->Recoil;
    } else {
        _currentWeaponChargeAmount = 0;
        _stanceID = NULL_STANCE;
    }
    // Written together for both cases, so having no weapon also clears the recoil and charge time
    // of the last one.
    const Params& p = Params::Get();
    _animator->SetFloat(p.Recoil, recoil);
    _animator->SetBool(p.Primary, _primary);
    _animator->SetInteger(p.ChargeTime, _currentWeaponChargeAmount);
    _animator->SetInteger(p.Stance, _stanceID);
    _animator->SetFloat(p.RateOfFire, 1.0f);
}

}  // namespace skyrend::presentation
