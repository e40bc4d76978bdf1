#pragma once
// The match's rendering, composed into the gameplay scene: the light controller and its installer, the glow
// on the game camera, the depth pass, the blackout shadows with the visibility camera that draws their mask,
// the global shader values, the prop projection and the dynamic resolution scaler.

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace skyrend::app {

// The objects the rest of the scene refers to.
struct GameplayRenderingObjects {
    // Draws the fog of war's visibility mask; off until a blackout match switches it on.
    engine::GameObject* VisibilityCamera = nullptr;
};

// Adds the rendering's objects to `scene` and its installers to the scene's context object. `camera` is the
// game camera (without one, only what needs no camera is composed).
GameplayRenderingObjects ComposeGameplayRendering(engine::Scene& scene, engine::GameObject& contextObject,
                                                  engine::Camera* camera);

}  // namespace skyrend::app
