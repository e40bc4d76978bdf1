/*
 * Routes component logging to the container's global logger, or to the engine console when there
 * is none, and ties a component's lifetime to its cached transform and the frame ticker. Logger
 * and ticker are looked up afresh on each use, so no component holds a stale pointer to either.
 */
#include "foundation/di/ZarvoBehaviour.h"

#include <string>

#include "engine/Console.h"
#include "foundation/di/Container.h"
#include "foundation/logging/LogFormatter.h"

namespace zarvo {

IZarvoLog* ZarvoBehaviour::Logger() {
    return Container::Logger();
}
ITicker* ZarvoBehaviour::Ticker() {
    return Container::Ticker();
}

void ZarvoBehaviour::Log(std::string_view format, const LogArgs& args) const {
    if (IZarvoLog* log = Logger()) return log->Log(format, args);
    // The console takes finished text, so placeholders are filled here; a logger gets format and
    // arguments separately.
    engine::Console::Log(SubstitutePlaceholders(format, args));
}

void ZarvoBehaviour::LogWarning(std::string_view format, const LogArgs& args) const {
    if (IZarvoLog* log = Logger()) return log->LogWarning(format, args);
    engine::Console::LogWarning(SubstitutePlaceholders(format, args));
}

void ZarvoBehaviour::LogError(std::string_view format, const LogArgs& args) const {
    if (IZarvoLog* log = Logger()) return log->LogError(format, args);
    engine::Console::LogError(SubstitutePlaceholders(format, args));
}

void ZarvoBehaviour::LogException(const std::exception& exception) const {
    if (IZarvoLog* log = Logger()) return log->LogException(exception);
    engine::Console::LogException(exception);
}

void ZarvoBehaviour::LogIfNull(const void* object, std::string_view objName) const {
    if (object == nullptr) LogError(std::string(objName) + " is null!");
}

void ZarvoBehaviour::LogIfNull(const engine::Object* object, std::string_view objName) const {
    // A destroyed scene object can leave a non-null pointer behind, so liveness is tested instead
    // of the address.
    if (!engine::IsAlive(object)) LogError(std::string(objName) + " is null!");
}

void ZarvoBehaviour::Awake() {
    _transform = &GetTransform();
}

void ZarvoBehaviour::OnDestroy() {
    if (ITicker* ticker = Ticker()) {
        // The cast yields null for components that don't tick. An override of OnDestroy must call
        // this one, or the removal is skipped.
        if (auto* tickable = dynamic_cast<IBaseTicker*>(this)) ticker->Remove(tickable);
    }
}

}  // namespace zarvo
