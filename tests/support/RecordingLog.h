#pragma once
// A logger that keeps every entry for the tests to inspect: its level, its text with the placeholders
// filled, and the format and arguments as they arrived. A long run can keep only some levels and at most so
// many entries; every entry is counted all the same. Safe to write from several threads.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "foundation/logging/LogFormatter.h"

namespace skyrend::test {

class RecordingLog : public zarvo::ICoreLogger {
public:
    struct Entry {
        zarvo::LogLevel Level;
        std::string Text;
        std::string Format;
        std::vector<std::string> Args;
    };

    using ICoreLogger::Log;
    using ICoreLogger::LogError;
    using ICoreLogger::LogException;
    using ICoreLogger::LogWarning;

    RecordingLog() = default;
    // Keeps only the entries of the levels in `kept`, the first `maxKept` of them.
    RecordingLog(zarvo::LogLevel kept, std::size_t maxKept) : _kept(kept), _maxKept(maxKept) {}

    void SetLogLevel(zarvo::LogLevel level) override {
        std::lock_guard lock(_mutex);
        _logLevel = level;
    }
    void SetUserID(std::int32_t userID) override {
        std::lock_guard lock(_mutex);
        _userID = userID;
    }
    void Log(std::string_view f, const zarvo::LogArgs& a) override { Add(zarvo::LogLevel::Log, f, a); }
    void LogError(std::string_view f, const zarvo::LogArgs& a) override { Add(zarvo::LogLevel::Error, f, a); }
    void LogWarning(std::string_view f, const zarvo::LogArgs& a) override {
        Add(zarvo::LogLevel::Warning, f, a);
    }
    void LogException(const std::exception& e) override { Add(zarvo::LogLevel::Exception, e.what(), {}); }
    void LogException(std::string_view f, const zarvo::LogArgs& a) override {
        Add(zarvo::LogLevel::Exception, f, a);
    }

    std::vector<Entry> Entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    // The kept entries as "Level: text" ("Log", "Warning", "Error" or "Exception").
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const Entry& e : Entries()) lines.push_back(std::string(LevelName(e.Level)) + ": " + e.Text);
        return lines;
    }
    // The kept entries' texts alone.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Entry& e : Entries()) texts.push_back(e.Text);
        return texts;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }

    // Kept entries of that level with exactly that text.
    int Count(zarvo::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const Entry& e : Entries()) n += e.Level == level && e.Text == text;
        return n;
    }
    // Every entry of that one level, kept or not.
    int Count(zarvo::LogLevel level) const { return _counts[Slot(level)].load(); }
    // Kept entries of any level whose text contains `part`.
    int CountContaining(std::string_view part) const {
        int n = 0;
        for (const Entry& e : Entries()) n += e.Text.find(part) != std::string::npos;
        return n;
    }
    bool Contains(std::string_view part) const { return CountContaining(part) > 0; }

    // What SetLogLevel and SetUserID last set, if anything.
    std::optional<zarvo::LogLevel> LogLevel() const {
        std::lock_guard lock(_mutex);
        return _logLevel;
    }
    std::optional<std::int32_t> UserID() const {
        std::lock_guard lock(_mutex);
        return _userID;
    }

private:
    static const char* LevelName(zarvo::LogLevel level) {
        switch (level) {
            case zarvo::LogLevel::Warning:
                return "Warning";
            case zarvo::LogLevel::Exception:
                return "Exception";
            case zarvo::LogLevel::Error:
                return "Error";
            default:
                return "Log";
        }
    }
    static std::size_t Slot(zarvo::LogLevel level) {
        switch (level) {
            case zarvo::LogLevel::Warning:
                return 1;
            case zarvo::LogLevel::Exception:
                return 2;
            case zarvo::LogLevel::Error:
                return 3;
            default:
                return 0;
        }
    }
    void Add(zarvo::LogLevel level, std::string_view format, const zarvo::LogArgs& args) {
        ++_counts[Slot(level)];
        if (!zarvo::HasLevel(_kept, level)) return;
        Entry entry{level, zarvo::SubstitutePlaceholders(format, args), std::string(format),
                    std::vector<std::string>(args.begin(), args.end())};
        std::lock_guard lock(_mutex);
        if (_entries.size() < _maxKept) _entries.push_back(std::move(entry));
    }

    const zarvo::LogLevel _kept = zarvo::LogLevel::All;
    const std::size_t _maxKept = std::numeric_limits<std::size_t>::max();
    std::array<std::atomic<int>, 4> _counts{};
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    std::optional<zarvo::LogLevel> _logLevel;
    std::optional<std::int32_t> _userID;
};

}  // namespace skyrend::test
