#pragma once
// A logger that keeps every entry (level and text with its placeholders filled) for the tests to inspect.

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

private:
    void Add(zarvo::LogLevel level, std::string_view format, const zarvo::LogArgs& args) {
        std::string text = zarvo::SubstitutePlaceholders(format, args);
        std::lock_guard lock(_mutex);
        _entries.push_back({level, std::move(text)});
    }

    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

}  // namespace vireo::test
