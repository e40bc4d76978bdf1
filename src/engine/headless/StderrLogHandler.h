#pragma once
// The console's default handler: one "[Level] message" line per entry on stderr. Lines from
// different threads never interleave.

#include <mutex>

#include "engine/Console.h"

namespace engine {

class StderrLogHandler final : public ILogHandler {
public:
    // The process's one stderr handler (never destroyed before other threads stop logging).
    static StderrLogHandler& Instance();

    void LogFormat(LogType type, const Object* context, std::string_view message) override;
    void LogException(const std::exception& exception, const Object* context) override;

private:
    void WriteLine(LogType type, std::string_view message);
    std::mutex _mutex;
};

}  // namespace engine
