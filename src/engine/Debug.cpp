/*
 * Hands each line to the current RenderSystem, which is given the duration too.
 */
#include "engine/Debug.h"

#include "engine/detail/RenderSystem.h"

namespace engine {

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
    detail::RenderSystem::Current().AddDebugLine(start, end, color, duration);
}

}  // namespace engine
