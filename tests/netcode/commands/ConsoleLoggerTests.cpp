// The console logger: one line per entry on standard output, prefixes, and unchanged forwarding.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "netcode/commands/ConsoleLogger.h"
#include "support/RecordingLog.h"

namespace vireo {
namespace {

using skyrend::test::RecordingLog;

// Runs a table of log calls through a ConsoleLogger that wraps a RecordingLog and compares two
// outputs: the text on captured standard output and the entry the inner logger received. A case
// carries its call as a function on the logger interface, so one test body serves plain, error,
// warning and exception entries. The fixture holds no state; a fresh inner logger and wrapper are
// made per case. A separate test covers the logger with no inner one.
struct EntryCase {
    const char* Name;
    std::function<void(zarvo::IZarvoLog&)> Write;
    std::string Line;
    // What the inner logger receives: the level, the format and the arguments, unchanged.
    zarvo::LogLevel Level;
    // The format reaches the inner logger with its placeholders unfilled: "joined {0} at {1}" is
    // forwarded, while the console gets "joined room at 3".
    std::string Format;
    // Arguments are compared as text, so the integer 3 is expected as "3".
    std::vector<std::string> Args;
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
    // The level was set on the wrapper, so reading it from the inner logger shows that the setting
    // is passed on.
    EXPECT_EQ(inner->LogLevel(), zarvo::LogLevel::None);
    const auto entries = inner->Entries();
    // Stops the test on a wrong count, since the lines below index the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Level, GetParam().Level);
    EXPECT_EQ(entries[0].Format, GetParam().Format);
    EXPECT_EQ(entries[0].Args, GetParam().Args);
}

// With no arguments the text is printed as it stands, so "{0}" survives in the braces case. Both
// exception cases print the [ERROR] prefix but forward the level Exception, not Error.
INSTANTIATE_TEST_SUITE_P(
    Entries, ConsoleLoggerTest,
    ::testing::Values(EntryCase{"Log",
                                [](zarvo::IZarvoLog& l) { l.Log("joined {0} at {1}", "room", 3); },
                                "joined room at 3",
                                zarvo::LogLevel::Log,
                                "joined {0} at {1}",
                                {"room", "3"}},
                      EntryCase{"BracesWithoutArguments",
                                [](zarvo::IZarvoLog& l) { l.Log("{\"a\": {0}}", zarvo::LogArgs{}); },
                                "{\"a\": {0}}",
                                zarvo::LogLevel::Log,
                                "{\"a\": {0}}",
                                {}},
                      EntryCase{"Error",
                                [](zarvo::IZarvoLog& l) { l.LogError("bad {0}", 1); },
                                "[ERROR] bad 1",
                                zarvo::LogLevel::Error,
                                "bad {0}",
                                {"1"}},
                      EntryCase{"Warning",
                                [](zarvo::IZarvoLog& l) { l.LogWarning("slow"); },
                                "[WARNING] slow",
                                zarvo::LogLevel::Warning,
                                "slow",
                                {}},
                      EntryCase{"ExceptionText",
                                [](zarvo::IZarvoLog& l) { l.LogException("lost {0}", "x"); },
                                "[ERROR] lost x",
                                zarvo::LogLevel::Exception,
                                "lost {0}",
                                {"x"}},
                      EntryCase{"Exception",
                                [](zarvo::IZarvoLog& l) { l.LogException(std::runtime_error("boom")); },
                                "[ERROR] boom",
                                zarvo::LogLevel::Exception,
                                "boom",
                                {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Setting a user ID and writing must both work with nothing to forward to.
TEST(ConsoleLoggerStandaloneTest, WorksWithoutAnInnerLogger) {
    ConsoleLogger logger;
    logger.SetUserID(4);
    ::testing::internal::CaptureStdout();
    logger.LogWarning("alone");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[WARNING] alone\n");
}

}  // namespace
}  // namespace vireo
