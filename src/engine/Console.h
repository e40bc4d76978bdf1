#pragma once
// The engine console: where log text ends up when nothing else takes it. A handler can be
// swapped in (file loggers chain to the previous one); the default is the backend's (stderr for
// the headless and SDL backends).

#include <exception>
#include <string_view>

namespace engine {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* ToString(LogType type);

class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    // `message` is final text: no further placeholder substitution happens here.
    virtual void LogFormat(LogType type, const Object* context, std::string_view message) = 0;
    virtual void LogException(const std::exception& exception, const Object* context) = 0;
};

// Process-wide console. Thread-safe: handlers may be called from any thread.
class Console {
public:
    // The handler in force; never null (falls back to the default handler).
    static ILogHandler& GetLogHandler();
    // Non-owning; nullptr restores the default handler. The caller keeps `handler` alive while set.
    static void SetLogHandler(ILogHandler* handler);
    // The running engine's backend handler; without an engine, the stderr one.
    static ILogHandler& DefaultLogHandler();
    // Set by the engine from its backend (nullptr: the stderr one). Must outlive every logger.
    static void SetDefaultLogHandler(ILogHandler* handler);

    static void Log(std::string_view message) { GetLogHandler().LogFormat(LogType::Log, nullptr, message); }
    static void LogWarning(std::string_view message) {
        GetLogHandler().LogFormat(LogType::Warning, nullptr, message);
    }
    static void LogError(std::string_view message) {
        GetLogHandler().LogFormat(LogType::Error, nullptr, message);
    }
    static void LogException(const std::exception& e) { GetLogHandler().LogException(e, nullptr); }
};

}  // namespace engine
