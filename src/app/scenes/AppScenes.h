#pragma once
// The scenes the loader opens, built in code: "Boot", "Menus", "LoadingScreen" and "Gameplay" ("Transition"
// is made empty by the loader; arena scenes come with their bundles). Each scene has a scene context
// whose container is a child of the project's. "Menus" stands in for the menu framework: a canvas with
// the game's title and the name of the screen it was asked to open on.

#include <functional>
#include <string>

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

// The label of the start screen on the menus' canvas.
std::string StartScreenLabel(vireo::ScreenId screen);

// Called after a scene's own contents are built, with the scene and its context object (to add scene
// installers or the entry's own components).
using SceneExtension = std::function<void(engine::Scene& scene, engine::GameObject& contextObject)>;

// Registers the four builders; replaces earlier ones of those names.
void RegisterAppScenes(SceneExtension extend = {});

}  // namespace skyrend::app
