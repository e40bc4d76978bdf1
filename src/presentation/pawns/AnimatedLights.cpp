/*
 * Builds a child object holding a point light and the AnimatedPointLight that drives it. The
 * object is switched off before the second component is added and switched on once its fields are
 * filled, so that component wakes with its light, colours, peak intensity and blend time in place.
 */
#include "presentation/pawns/AnimatedLights.h"

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Transform.h"
#include "rendering/Lights.h"

namespace skyrend::presentation {

AnimatedPointLight& AddAnimatedPointLight(engine::Transform& parent, const char* name,
                                          const PointLightLook& look) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    auto& wrapped = object.AddComponent<engine::Light>();
    wrapped.type = engine::LightType::Point;
    wrapped.range = look.Range;
    // Starts dark: the look's MaxIntensity goes to the wrapper, not to the light itself.
    wrapped.intensity = 0.0f;
    // The wrapped light is set before the wrapper wakes: waking registers it with the light controller.
    object.SetActive(false);
    auto& light = object.AddComponent<AnimatedPointLight>();
    light._light = &wrapped;
    light._startColor = look.Start;
    light._endColor = look.End;
    light._maxIntensity = look.MaxIntensity;
    light._blendTime = look.BlendSeconds;
    object.SetActive(true);
    return light;
}

}  // namespace skyrend::presentation
