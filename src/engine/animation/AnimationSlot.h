#pragma once
// Drives an AnimationSystem from the frame loop's animator slot (between Update and
// LateUpdate), with the scaled and the unscaled frame time. The AnimationSystem is the game's
// and must outlive the engine: animators unregister from it when the engine destroys them. While the
// slot is plugged in, its system is the default one animators and directors join.

#include "engine/Platform.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"

namespace engine {

class AnimationSystemSlot final : public IAnimationSystem {
public:
    explicit AnimationSystemSlot(AnimationSystem& system) : _system(system) {
        AnimationSystem::SetDefault(&system);
    }
    ~AnimationSystemSlot() override {
        if (AnimationSystem::Default() == &_system) AnimationSystem::SetDefault(nullptr);
    }
    AnimationSystemSlot(const AnimationSystemSlot&) = delete;
    AnimationSystemSlot& operator=(const AnimationSystemSlot&) = delete;
    void Update(float deltaTime) override { _system.Update(deltaTime, Time::UnscaledDeltaTime()); }

private:
    AnimationSystem& _system;
};

}  // namespace engine
