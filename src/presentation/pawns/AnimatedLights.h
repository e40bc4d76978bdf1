#pragma once
// Point lights made in code for the pilot's parts (its own light, the muzzle light): dark until a
// ShowLight blends them up.

#include "engine/Color.h"

namespace engine {
class Transform;
}

namespace skyrend::presentation {

class AnimatedPointLight;

struct PointLightLook {
    float Range = 1.0f;
    float MaxIntensity = 1.0f;
    float BlendSeconds = 0.06f;
    engine::Color Start = engine::Color::White();
    engine::Color End = engine::Color::White();
};

// A child `name` of `parent` carrying a point light of that look, at intensity 0.
AnimatedPointLight& AddAnimatedPointLight(engine::Transform& parent, const char* name,
                                          const PointLightLook& look);

}  // namespace skyrend::presentation
