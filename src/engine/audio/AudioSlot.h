#pragma once
// Drives an AudioSystem from the frame loop's audio-output slot (after LateUpdate). The slot is
// ticked with the unscaled frame time; the system's delays follow the scaled one, as its own
// contract says, so it gets Time::DeltaTime(). The AudioSystem is the game's and must outlive
// the engine.

#include "engine/Platform.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

class AudioSystemSlot final : public IAudioOutput {
public:
    explicit AudioSystemSlot(AudioSystem& system) : _system(system) {}
    void Tick(float) override { _system.Update(Time::DeltaTime()); }

private:
    AudioSystem& _system;
};

}  // namespace engine
