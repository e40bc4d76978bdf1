#pragma once
// Test doubles and helpers for the logging tests: a recording console handler, a scope that
// installs it, a mock crash-reporting sink, a temporary folder and a Log.txt entry reader.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "foundation/logging/IZarvoLog.h"
#include "support/EngineTestSupport.h"

namespace zarvo::testing {

struct ConsoleLine {
    engine::LogType type;
    std::string text;
    bool operator==(const ConsoleLine&) const = default;
};

inline void PrintTo(const ConsoleLine& line, std::ostream* os) {
    *os << "{" << static_cast<int>(line.type) << ", \"" << line.text << "\"}";
}

class RecordingLogHandler : public engine::ILogHandler {
public:
    void LogFormat(engine::LogType type, const engine::Object*, std::string_view message) override {
        const std::lock_guard lock(_mutex);
        _lines.push_back({type, std::string(message)});
    }
    void LogException(const std::exception& exception, const engine::Object*) override {
        const std::lock_guard lock(_mutex);
        _exceptions.emplace_back(exception.what());
    }
    std::vector<ConsoleLine> Lines() const {
        const std::lock_guard lock(_mutex);
        return _lines;
    }
    std::vector<std::string> Exceptions() const {
        const std::lock_guard lock(_mutex);
        return _exceptions;
    }

private:
    mutable std::mutex _mutex;
    std::vector<ConsoleLine> _lines;
    std::vector<std::string> _exceptions;
};

// Makes `handler` the console handler for the scope's lifetime.
class ConsoleHandlerScope {
public:
    explicit ConsoleHandlerScope(engine::ILogHandler& handler)
        : _previous(&engine::Console::GetLogHandler()) {
        engine::Console::SetLogHandler(&handler);
    }
    ~ConsoleHandlerScope() { engine::Console::SetLogHandler(_previous); }
    ConsoleHandlerScope(const ConsoleHandlerScope&) = delete;
    ConsoleHandlerScope& operator=(const ConsoleHandlerScope&) = delete;

private:
    engine::ILogHandler* _previous;
};

class MockCoreLogger : public ICoreLogger {
public:
    MOCK_METHOD(void, SetLogLevel, (LogLevel), (override));
    MOCK_METHOD(void, SetUserID, (std::int32_t), (override));
    MOCK_METHOD(void, Log, (std::string_view, const LogArgs&), (override));
    MOCK_METHOD(void, LogError, (std::string_view, const LogArgs&), (override));
    MOCK_METHOD(void, LogWarning, (std::string_view, const LogArgs&), (override));
    MOCK_METHOD(void, LogException, (const std::exception&), (override));
    MOCK_METHOD(void, LogException, (std::string_view, const LogArgs&), (override));
};

using engine::test::TempDir;

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One entry of Log.txt: the lines after its leading empty line.
struct LogEntry {
    std::string dateTime;
    std::string third;   // level name, or the exception's message
    std::string fourth;  // message, or the exception's stack trace
    std::string stack;
};

// Splits `text` (single-line messages only) into entries, failing the test on a malformed one.
inline std::vector<LogEntry> ParseEntries(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::vector<LogEntry> entries;
    std::size_t i = 0;
    while (i < lines.size()) {
        if (!lines[i].empty() || i + 4 >= lines.size()) {
            ADD_FAILURE() << "malformed entry at line " << i << ": '" << lines[i] << "'";
            return entries;
        }
        entries.push_back({lines[i + 1], lines[i + 2], lines[i + 3], lines[i + 4]});
        i += 5;
    }
    return entries;
}

}  // namespace zarvo::testing
