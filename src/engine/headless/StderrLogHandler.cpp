/*
 * Turns each console entry into one "[Level] message" line on stderr, with exceptions reduced to
 * their what() text.
 */
#include "engine/headless/StderrLogHandler.h"

#include <cstdio>
#include <string>

namespace engine {

StderrLogHandler& StderrLogHandler::Instance() {
    static StderrLogHandler handler;
    return handler;
}

void StderrLogHandler::LogFormat(LogType type, const Object*, std::string_view message) {
    WriteLine(type, message);
}

void StderrLogHandler::LogException(const std::exception& exception, const Object*) {
    WriteLine(LogType::Exception, exception.what());
}

void StderrLogHandler::WriteLine(LogType type, std::string_view message) {
    std::string line;
    line.reserve(message.size() + 16);
    line.append("[").append(ToString(type)).append("] ").append(message).append("\n");
    // The line is already complete here, so threads wait for each other only during the write and
    // the flush.
    const std::lock_guard lock(_mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace engine
