/*
 * Reads the shared task; an empty handle counts as not running.
 */
#include "engine/Coroutine.h"

#include "engine/detail/RoutineScheduler.h"

namespace engine {

bool Coroutine::IsRunning() const {
    return _task != nullptr && _task->running;
}

}  // namespace engine
