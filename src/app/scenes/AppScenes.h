#pragma once
// The scenes the loader opens, built in code: "Boot", "LoadingScreen" and "Gameplay" ("Transition" is made
// empty by the loader; arena scenes come with their bundles; "Menus" is the menu framework's, registered
// by the layer above through RegisterSceneRecipe). Each scene has a scene context whose container is a
// child of the project's.

#include <functional>
#include <string>

#include "engine/Color.h"
#include "netcode/service/ISceneLoader.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
namespace zarvo {
class SceneContext;
}

namespace skyrend::app {

inline constexpr const char* GameTitle = "Skyrend";
// The menus' screen-space canvas: the root that menu pop-ups are placed under.
inline constexpr const char* MenuCanvasName = "MenuCanvas";

// Called after a scene's own contents are built, with the scene and its context object (to add scene
// installers or the entry's own components).
using SceneExtension = std::function<void(engine::Scene& scene, engine::GameObject& contextObject)>;

// Builds a scene's contents; `contextObject` carries its scene context (to list installers on).
using SceneBuild = std::function<void(engine::Scene& scene, engine::GameObject& contextObject)>;

// Registers the builder of `name` (replacing an earlier one): a scene context, then `build`, then `extend`.
void RegisterSceneRecipe(const char* name, SceneBuild build, SceneExtension extend = {});

// A camera tagged "MainCamera" that clears to `background`.
void AddSceneCamera(engine::Scene& scene, engine::Color background);

// Registers the builders of "Boot", "LoadingScreen" and "Gameplay"; replaces earlier ones of those names.
void RegisterAppScenes(SceneExtension extend = {});

}  // namespace skyrend::app
