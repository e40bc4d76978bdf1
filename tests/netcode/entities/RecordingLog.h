#pragma once
// A logger that keeps every entry (level and text with its placeholders filled) for the tests to inspect.
// A long run can keep only some levels and at most so many entries; every entry is counted all the same.

#include <array>
#include <atomic>
#include <cstddef>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "foundation/logging/LogFormatter.h"

namespace vireo::test {

class RecordingLog final : public zarvo::IZarvoLog {
public:
    struct Entry {
        zarvo::LogLevel Level;
        std::string Text;
    };

    using IZarvoLog::Log;
    using IZarvoLog::LogError;
    using IZarvoLog::LogException;
    using IZarvoLog::LogWarning;

    RecordingLog() = default;
    // Keeps only the entries of the levels in `kept`, the first `maxKept` of them.
    RecordingLog(zarvo::LogLevel kept, std::size_t maxKept) : _kept(kept), _maxKept(maxKept) {}

    void SetLogLevel(zarvo::LogLevel) override {}
    void SetUserID(std::int32_t) override {}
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
    int Count(zarvo::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const Entry& e : Entries()) n += e.Level == level && e.Text == text;
        return n;
    }
    // Every entry of that one level, kept or not.
    int Count(zarvo::LogLevel level) const { return _counts[Slot(level)].load(); }

private:
    static std::size_t Slot(zarvo::LogLevel level) {
        switch (level) {
            case zarvo::LogLevel::Warning: return 1;
            case zarvo::LogLevel::Exception: return 2;
            case zarvo::LogLevel::Error: return 3;
            default: return 0;
        }
    }
    void Add(zarvo::LogLevel level, std::string_view format, const zarvo::LogArgs& args) {
        ++_counts[Slot(level)];
        if (!zarvo::HasLevel(_kept, level)) return;
        std::string text = zarvo::SubstitutePlaceholders(format, args);
        std::lock_guard lock(_mutex);
        if (_entries.size() < _maxKept) _entries.push_back({level, std::move(text)});
    }

    const zarvo::LogLevel _kept = zarvo::LogLevel::All;
    const std::size_t _maxKept = std::numeric_limits<std::size_t>::max();
    std::array<std::atomic<int>, 4> _counts{};
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

}  // namespace vireo::test
