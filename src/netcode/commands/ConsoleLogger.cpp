/*
 * Each entry is formatted and written to standard output first, then handed to the inner logger if
 * there is one. The inner logger may be null, so every forwarding call tests it.
 */
#include "netcode/commands/ConsoleLogger.h"

#include <iostream>
#include <mutex>
#include <string>

#include "foundation/logging/LogFormatter.h"

namespace vireo {
namespace {

// Without arguments the format is written as it is, braces included.
std::string Text(std::string_view format, const zarvo::LogArgs& args) {
    // Skipping the substitution keeps text such as "{0}" intact when there is nothing to fill in.
    return args.empty() ? std::string(format) : zarvo::SubstitutePlaceholders(format, args);
}

void WriteLine(std::string_view prefix, const std::string& text) {
    static std::mutex outputMutex;  // keeps lines of different threads whole
    std::string line;
    line.reserve(prefix.size() + text.size() + 1);
    // The line is assembled before the lock is taken, so threads wait only for the output itself.
    line.append(prefix).append(text).push_back('\n');
    std::lock_guard lock(outputMutex);
    std::cout << line << std::flush;
}

}  // namespace

ConsoleLogger::ConsoleLogger(std::shared_ptr<zarvo::IZarvoLog> internalLogger)
    : _internalLogger(std::move(internalLogger)) {}

// The level is not kept here: it affects the inner logger alone, and without one the call does
// nothing.
void ConsoleLogger::SetLogLevel(zarvo::LogLevel level) {
    if (_internalLogger) _internalLogger->SetLogLevel(level);
}

void ConsoleLogger::SetUserID(std::int32_t userID) {
    if (_internalLogger) _internalLogger->SetUserID(userID);
}

void ConsoleLogger::Log(std::string_view format, const zarvo::LogArgs& args) {
    WriteLine("", Text(format, args));
    // Passes the raw format and arguments, not the finished text, so the inner logger does its own
    // formatting.
    if (_internalLogger) _internalLogger->Log(format, args);
}

void ConsoleLogger::LogError(std::string_view format, const zarvo::LogArgs& args) {
    WriteLine("[ERROR] ", Text(format, args));
    if (_internalLogger) _internalLogger->LogError(format, args);
}

void ConsoleLogger::LogWarning(std::string_view format, const zarvo::LogArgs& args) {
    WriteLine("[WARNING] ", Text(format, args));
    if (_internalLogger) _internalLogger->LogWarning(format, args);
}

void ConsoleLogger::LogException(const std::exception& exception) {
    // The message goes out directly, without placeholder substitution.
    WriteLine("[ERROR] ", exception.what());
    if (_internalLogger) _internalLogger->LogException(exception);
}

void ConsoleLogger::LogException(std::string_view format, const zarvo::LogArgs& args) {
    WriteLine("[ERROR] ", Text(format, args));
    if (_internalLogger) _internalLogger->LogException(format, args);
}

}  // namespace vireo
