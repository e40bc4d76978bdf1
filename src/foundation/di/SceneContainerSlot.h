#pragma once

namespace zarvo {

class IContainer;

// Storage behind ProjectContext::SceneContainer: the current scene container. A container clears it
// when it is disposed while still current. Main thread only.
class SceneContainerSlot {
public:
    static IContainer* Get();
    static void Set(IContainer* container);
};

}  // namespace zarvo
