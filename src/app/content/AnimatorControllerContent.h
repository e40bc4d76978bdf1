#pragma once
// Published animator controllers ("AnimatorController" assets, the engine's controller JSON): the reader,
// which refuses oversized, malformed or inconsistent bytes with none and a reason instead of throwing (the
// bytes come from downloaded bundles), and the load that gives an animator its controller once it has
// arrived.

#include <cstddef>
#include <memory>
#include <string>

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine
namespace zarvo {
class CoroutineStarter;
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::app {

class ResourceService;

// The most bytes a published animator controller may have.
inline constexpr std::size_t MaxAnimatorControllerBytes = 256 * 1024;

// A published animator controller; none, with the reason in `error`, when the bytes are oversized, no
// JSON or no controller (an unknown parameter, clip or state, say).
std::shared_ptr<engine::AnimatorController> ReadAnimatorController(const std::string& json,
                                                                   std::string& error);

// Loads the controller `name` of `bundle` on `routines` and hands it to `animator` once it has arrived
// (unless the animator is gone by then), giving the bundle reference back at once: the controller outlives
// it. One that is not published or does not read is logged with its reason ("Unable to read the animator
// controller {name} from {bundle}: {reason}") and the animator goes without it.
void LoadAnimatorController(std::shared_ptr<ResourceService> resources, zarvo::CoroutineStarter& routines,
                            const std::string& bundle, const std::string& name,
                            std::shared_ptr<zarvo::IZarvoLog> logger, engine::Animator& animator);

}  // namespace skyrend::app
