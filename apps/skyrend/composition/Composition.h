#pragma once
// The game's composition: the installers the project-context resource may name, the project-context
// template built from that resource, and the scenes. The entry registers these, then loads "Boot".

#include <functional>
#include <map>
#include <string>

#include "app/scenes/AppScenes.h"

namespace engine {
class GameObject;
}
namespace zarvo {
class MonoInstaller;
}

namespace skyrend::app {

// Adds the named installer to the project context's object.
using InstallerFactory = std::function<zarvo::MonoInstaller&(engine::GameObject&)>;
const std::map<std::string, InstallerFactory, std::less<>>& ProjectInstallerTable();

// Registers the "Context/ProjectContext" template: a routine starter kept across loads, then the
// installers the resource lists, in its order. An unknown name is logged and counts as missing.
void RegisterProjectContext();

// RegisterProjectContext and the scenes; `extend` as for RegisterAppScenes.
void RegisterComposition(SceneExtension extend = {});

}  // namespace skyrend::app
