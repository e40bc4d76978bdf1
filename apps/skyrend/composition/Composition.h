#pragma once
// The game's composition: the installers the project-context resource may name, the project-context
// template built from that resource, and the scenes. The entry registers these, then loads "Boot".

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/scenes/AppScenes.h"

namespace engine {
class GameObject;
}
namespace zarvo {
class MonoInstaller;
}
namespace vireo {
class IClock;
}

namespace skyrend::app {

// Adds the named installer to the project context's object.
using InstallerFactory = std::function<zarvo::MonoInstaller&(engine::GameObject&)>;
const std::map<std::string, InstallerFactory, std::less<>>& ProjectInstallerTable();

// The clocks of the in-process match, for a test that steps it frame by frame. Unset (as the game runs),
// the rooms, the game client and the netcode service read the steady clock.
struct MatchClocks {
    // Makes each in-process room's loop clock as the room starts.
    std::function<std::shared_ptr<vireo::IClock>()> Room;
    // The game client's and the netcode service's clock.
    std::shared_ptr<vireo::IClock> Network;

    bool Any() const { return Room || Network; }
};

// Registers the "Context/ProjectContext" template: a routine starter kept across loads, then the
// installers the resource lists, in its order, then (when any is set) the match clocks' installer. An
// unknown name is logged and counts as missing.
void RegisterProjectContext(MatchClocks clocks = {});

// RegisterProjectContext and the scenes; `extend` as for RegisterAppScenes.
void RegisterComposition(SceneExtension extend = {}, MatchClocks clocks = {});

}  // namespace skyrend::app
