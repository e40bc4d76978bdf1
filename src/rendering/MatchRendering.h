#pragma once
// The objects of a match's rendering around its game camera: the light controller, the glow on the camera,
// the depth camera with its pass, the visibility camera that draws the fog of war's mask, and the shadow
// camera that composes the blackout over the screen (off; a blackout match switches it on).

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace skyrend::presentation {

class ComposeEffects;
class LightController;
class RenderDepthSetup;

struct MatchRenderingObjects {
    LightController* Lights = nullptr;
    // The rest need a game camera.
    ComposeEffects* Glow = nullptr;
    RenderDepthSetup* Depth = nullptr;
    engine::GameObject* VisibilityCamera = nullptr;
    engine::GameObject* ShadowCamera = nullptr;
};

// The layer the fog of war's visibility mesh is drawn on, named when the project has not named it.
inline constexpr int PostProcessTargetLayer = 18;

// Made in `scene` (the active scene when null) around `camera` (without one, only the light controller).
MatchRenderingObjects BuildMatchRendering(engine::Scene* scene, engine::Camera* camera);

}  // namespace skyrend::presentation
