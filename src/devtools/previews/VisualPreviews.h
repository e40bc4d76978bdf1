#pragma once
// The visual previews: building blocks of the effects shown outside a match. ParticleAttractorTest bursts
// 20 particles from its attractor each time Space goes down (the menus' reward fountain, on a canvas of its
// own in the "Particles" preview).
//
// Main thread only.

#include "engine/MonoBehaviour.h"

namespace engine {
class InputSystem;
}
namespace skyrend::presentation {
class ParticleAttractor;
}

namespace skyrend::devtools {

class ParticleAttractorTest final : public engine::MonoBehaviour {
public:
    static constexpr int BurstCount = 20;

    presentation::ParticleAttractor* _attractor = nullptr;
    // The keys read; the UI system's input when unset.
    const engine::InputSystem* Input = nullptr;

protected:
    void Update() override;
};

// The scene the particle preview runs in.
inline constexpr const char* ParticlesPreviewScene = "PreviewParticles";

void RegisterParticlesPreviewScene();

}  // namespace skyrend::devtools
