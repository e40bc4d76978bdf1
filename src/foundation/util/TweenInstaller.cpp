/*
 * Binds each tween value type to its concrete tweener as a transient, so two receivers of the same
 * ITween type do not share progress or end values.
 */
#include "foundation/util/TweenInstaller.h"

#include "foundation/util/Tweeners.h"

namespace zarvo {

void TweenInstaller::InstallBindings(IContainer& container) {
    container.Bind<ITween<float>>().AsTransient<FloatTweener>();
    container.Bind<ITween<std::int32_t>>().AsTransient<IntTweener>();
    container.Bind<ITween<engine::Vector2>>().AsTransient<Vector2Tweener>();
    container.Bind<ITween<engine::Vector3>>().AsTransient<Vector3Tweener>();
    container.Bind<ITween<engine::Color>>().AsTransient<ColorTweener>();
}

}  // namespace zarvo
