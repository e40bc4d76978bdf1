#pragma once
// The console's bindings in the project context, in this order: the console service (IDebugService, made
// when the container is built), its view (the "DebugConsole" layout on a canvas of its own kept across
// scene loads), the pool of command buttons (10 built up front) and the scripter with every command
// button. The boot grants access; the back-quote key opens it.

#include <functional>

namespace engine {
class Scene;
}
namespace zarvo {
class IContainer;
}

namespace skyrend::devtools {

struct DebugConsoleOptions {
    // Raises the HTTP and socket clients' log level; only a development build sets it.
    std::function<void()> VerboseSockets;
};

void InstallDebugConsole(zarvo::IContainer& container, DebugConsoleOptions options = {});

// The network monitor in `scene`, on a canvas of its own, from the layouts `project` has bound; it shows
// while the network monitor setting is on and the match is played.
void InstallNetworkMonitorGraph(engine::Scene& scene, zarvo::IContainer& project);

}  // namespace skyrend::devtools
