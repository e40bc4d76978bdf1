#pragma once
// What a match shows, composed into the gameplay scene: the templates the netcode service makes facades
// from, the arena scenes, and the gameplay scene's own installers (world objects, camera, pickups and fog of
// war, pilots, input and HUD), listed on the scene's context in the order they must install.

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace skyrend::app {

// Registers the entity templates, projectile views and arena scenes; safe to call again.
void RegisterMatchContent();

// Adds the gameplay scene's installers to its context object (the scene's camera is the game camera).
void ExtendGameplayScene(engine::Scene& scene, engine::GameObject& contextObject);

}  // namespace skyrend::app
