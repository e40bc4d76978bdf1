#pragma once
// The flying robot of the drone perks. It hovers near its owner's entity, chases its AI target on a leash of
// MaxDistanceFromOwner around the owner and shoots it; once the owner's entity is dead it hovers around the
// target instead. Destinations come from position queries every IntervalPosQueryTest. A drone template must
// give the drone a weapon (the chase reads its range).

#include "game/ai/FlyingRobot.h"

namespace skyrend::game {

class DroneRobot final : public FlyingRobot {
public:
    static constexpr float IdleOwnerWeaponRange = 4.0f;
    static constexpr float IdleMaxHeightAboveOwner = 10.0f;

    // A point within 20 of the owner's entity near it and in its sight; a null node when there is none.
    TestPoint GetIdlePoint();
    // The same around the AI target.
    TestPoint GetOwnerlessTargetPoint();

    bool AirBreaking() const noexcept { return _airBreaking; }

    void DrawDebugOverlay() override;

protected:
    vireo::Pooled<SentryRobotBase> NewInstance() const override;
    void OnStart() override;
    void OnServerUpdate(float dt) override;
    float AggroRange() override { return MaxDistanceFromOwner; }

private:
    TestPoint QueryDestination();
};

}  // namespace skyrend::game
