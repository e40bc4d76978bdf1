// The console logger: one line per entry on standard output, prefixes, and unchanged forwarding.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "netcode/commands/ConsoleLogger.h"

namespace vireo {
namespace {

// Records what reaches it, unformatted.
class RecordingLog final : public zarvo::IZarvoLog {
public:
    using zarvo::IZarvoLog::Log;
    using zarvo::IZarvoLog::LogError;
    using zarvo::IZarvoLog::LogException;
    using zarvo::IZarvoLog::LogWarning;

    void SetLogLevel(zarvo::LogLevel level) override {
        Entries.push_back("level " + zarvo::ToLogText(level));
    }
    void SetUserID(std::int32_t userID) override { Entries.push_back("user " + std::to_string(userID)); }
    void Log(std::string_view f, const zarvo::LogArgs& a) override { Add("log", f, a); }
    void LogError(std::string_view f, const zarvo::LogArgs& a) override { Add("error", f, a); }
    void LogWarning(std::string_view f, const zarvo::LogArgs& a) override { Add("warning", f, a); }
    void LogException(const std::exception& e) override {
        Entries.push_back(std::string("exception ") + e.what());
    }
    void LogException(std::string_view f, const zarvo::LogArgs& a) override { Add("exception", f, a); }

    std::vector<std::string> Entries;

private:
    void Add(const char* kind, std::string_view format, const zarvo::LogArgs& args) {
        std::string entry = std::string(kind) + " " + std::string(format);
        for (const auto& arg : args) entry += " |" + arg;
        Entries.push_back(entry);
    }
};

struct EntryCase {
    const char* Name;
    std::function<void(zarvo::IZarvoLog&)> Write;
    std::string Line;
    std::string Forwarded;
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const EntryCase& entry, std::ostream* os) {
    *os << entry.Name;
}

class ConsoleLoggerTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ConsoleLoggerTest, WritesOneLineAndForwardsTheEntryUnchanged) {
    auto inner = std::make_shared<RecordingLog>();
    ConsoleLogger logger(inner);
    logger.SetLogLevel(zarvo::LogLevel::None);  // no filtering of its own
    ::testing::internal::CaptureStdout();
    GetParam().Write(logger);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().Line + "\n");
    ASSERT_EQ(inner->Entries.size(), 2u);
    EXPECT_EQ(inner->Entries[1], GetParam().Forwarded);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ConsoleLoggerTest,
    ::testing::Values(EntryCase{"Log", [](zarvo::IZarvoLog& l) { l.Log("joined {0} at {1}", "room", 3); },
                                "joined room at 3", "log joined {0} at {1} |room |3"},
                      EntryCase{"BracesWithoutArguments",
                                [](zarvo::IZarvoLog& l) { l.Log("{\"a\": {0}}", zarvo::LogArgs{}); },
                                "{\"a\": {0}}", "log {\"a\": {0}}"},
                      EntryCase{"Error", [](zarvo::IZarvoLog& l) { l.LogError("bad {0}", 1); },
                                "[ERROR] bad 1", "error bad {0} |1"},
                      EntryCase{"Warning", [](zarvo::IZarvoLog& l) { l.LogWarning("slow"); },
                                "[WARNING] slow", "warning slow"},
                      EntryCase{"ExceptionText", [](zarvo::IZarvoLog& l) { l.LogException("lost {0}", "x"); },
                                "[ERROR] lost x", "exception lost {0} |x"},
                      EntryCase{"Exception",
                                [](zarvo::IZarvoLog& l) { l.LogException(std::runtime_error("boom")); },
                                "[ERROR] boom", "exception boom"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ConsoleLoggerStandaloneTest, WorksWithoutAnInnerLogger) {
    ConsoleLogger logger;
    logger.SetUserID(4);
    ::testing::internal::CaptureStdout();
    logger.LogWarning("alone");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[WARNING] alone\n");
}

}  // namespace
}  // namespace vireo
