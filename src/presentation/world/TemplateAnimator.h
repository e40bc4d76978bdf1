#pragma once
// A template's animator given its controller from the published effects content: the controller is asked
// for when the object's context injects the loader and set on the animator once it has arrived; until then
// (and for good when it is not published) the animator plays nothing.

#include <memory>
#include <string>

#include "engine/ObjectRef.h"
#include "engine/animation/Animator.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace zarvo {
class CoroutineStarter;
class GameObjectContext;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::app {
class ResourceService;
}

namespace skyrend::presentation {

// The bundle the world objects' controllers are published in.
inline constexpr const char* WorldAnimationBundle = "vfx";

class AnimatorControllerLoader final : public zarvo::ZarvoBehaviour,
                                       public zarvo::IPullInject,
                                       public zarvo::IInitialize {
public:
    // ---- designer settings ----
    std::string _controller;
    engine::ObjectRef<engine::Animator> _animator;

    void PullInject(zarvo::IContainer& container) override;
    // Asks once; later calls change nothing.
    void Initialize() override;

private:
    std::shared_ptr<app::ResourceService> _resources;
    std::shared_ptr<zarvo::CoroutineStarter> _routines;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    bool _requested = false;
};

// Adds an animator to `object` and a loader of `controller` for it listed with `context`; returns the
// animator.
engine::Animator& AddAnimator(engine::GameObject& object, zarvo::GameObjectContext& context,
                              const char* controller);

}  // namespace skyrend::presentation
