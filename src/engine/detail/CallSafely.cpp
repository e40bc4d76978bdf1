/*
 * Reports a failed callback through the console's log handler, passing on the exception itself
 * when there is one and a fixed message otherwise.
 */
#include "engine/detail/CallSafely.h"

#include "engine/Console.h"

namespace engine::detail {

void LogCallbackFailure(const Object* context, const std::exception* exception) {
    if (exception != nullptr) {
        Console::GetLogHandler().LogException(*exception, context);
    } else {
        Console::GetLogHandler().LogFormat(LogType::Exception, context,
                                           "A callback threw a non-standard exception");
    }
}

}  // namespace engine::detail
