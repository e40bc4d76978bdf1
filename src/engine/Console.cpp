/*
 * Resolves the log handler in three steps: the one set by SetLogHandler, then the default, then
 * the stderr handler. Both slots are atomics, and the release store paired with an acquire load
 * lets a thread that sees a new handler also see it fully built.
 */
#include "engine/Console.h"

#include <atomic>

#include "engine/headless/StderrLogHandler.h"

namespace engine {

namespace {
std::atomic<ILogHandler*> g_handler{nullptr};
std::atomic<ILogHandler*> g_default{nullptr};
}  // namespace

const char* ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

ILogHandler& Console::DefaultLogHandler() {
    ILogHandler* handler = g_default.load(std::memory_order_acquire);
    return handler != nullptr ? *handler : StderrLogHandler::Instance();
}

void Console::SetDefaultLogHandler(ILogHandler* handler) {
    g_default.store(handler, std::memory_order_release);
}

ILogHandler& Console::GetLogHandler() {
    // Loaded once, so the null test and the use see the same pointer even if another thread swaps
    // it.
    ILogHandler* handler = g_handler.load(std::memory_order_acquire);
    return handler != nullptr ? *handler : DefaultLogHandler();
}

void Console::SetLogHandler(ILogHandler* handler) {
    g_handler.store(handler, std::memory_order_release);
}

}  // namespace engine
