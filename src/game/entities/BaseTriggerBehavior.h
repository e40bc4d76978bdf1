#pragma once
// The part of a weapon's trigger every kind shares: it turns the fire and fire-cancel buttons, reported once
// per simulation step, into queued shots (a charge of 0..1 each) drawn from an ammunition source. Kinds
// decide when a shot happens in Update; the holder drains the queue after each Update. A press re-arms the
// source's ShotTimerDelay (a bot's reaction delay) before the first shot.

#include <cstddef>
#include <deque>

namespace skyrend::game {

// Where a trigger takes its ammunition from.
class IAmmoSource {
public:
    virtual ~IAmmoSource() = default;
    virtual bool HasAmmo() const = 0;
    virtual void ConsumeAmmo() = 0;
    virtual float ShotTimerDelay() const = 0;
    virtual void SetShotTimerDelay(float seconds) = 0;
};

// Always loaded and never spent (the pawn's bomb throw).
class DummyAmmoSource final : public IAmmoSource {
public:
    bool HasAmmo() const override { return true; }
    void ConsumeAmmo() override {}
    float ShotTimerDelay() const override { return _shotTimerDelay; }
    void SetShotTimerDelay(float seconds) override { _shotTimerDelay = seconds; }

private:
    float _shotTimerDelay = 0.0f;
};

class BaseTriggerBehavior {
public:
    // Shots beyond this many undrained ones push out the oldest (a holder that never drains stays bounded).
    static constexpr std::size_t MaxQueuedShots = 16;

    // `ammo` must outlive the trigger.
    explicit BaseTriggerBehavior(IAmmoSource& ammo) : _ammoSrc(ammo) {}
    virtual ~BaseTriggerBehavior() = default;
    BaseTriggerBehavior(const BaseTriggerBehavior&) = delete;
    BaseTriggerBehavior& operator=(const BaseTriggerBehavior&) = delete;

    // Fire-interval multiplier; below 1 fires faster.
    float Multiplier = 1.0f;

    virtual void SetFiringState(bool firing);
    virtual void SetFireCancellingState(bool cancelling) { _isFireCancelling = cancelling; }
    virtual void Update(float dt);
    virtual void Reset();

    // The oldest queued shot's charge.
    bool DequeueProjectile(float& charge);

    bool IsFiring() const noexcept { return _isFiring; }
    bool IsFireCancelling() const noexcept { return _isFireCancelling; }
    float ShotTimer() const noexcept { return _shotTimer; }

protected:
    void ResetFiringDelay();
    void QueueShot(float charge);

    std::deque<float> _projectileQueue;
    bool _isFiring = false;
    bool _isFireCancelling = false;
    float _shotTimer = 0.0f;
    IAmmoSource& _ammoSrc;
};

}  // namespace skyrend::game
