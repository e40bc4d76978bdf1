// The log of exceptions nothing caught: what it writes for each kind of thrown object, that the process
// still ends with it written (from another thread too), and that the handler it replaced comes back.

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/logging/UnhandledExceptionLog.h"
#include "support/RecordingLog.h"

namespace zarvo {
namespace {

using skyrend::test::RecordingLog;

TEST(UnhandledExceptionLogTest, AnExceptionIsLoggedWithItsTextAnythingElseAsUnknown) {
    const struct {
        const char* Thrown;
        std::exception_ptr Pointer;
        std::vector<std::string> Lines;
    } cases[] = {
        {"an exception",
         std::make_exception_ptr(std::runtime_error("disk on fire")),
         {"Exception: disk on fire"}},
        {"a number",
         std::make_exception_ptr(42),
         {std::string("Error: ") + UnhandledExceptionLog::UnknownText}},
        {"nothing", nullptr, {}},
    };
    for (const auto& c : cases) {
        RecordingLog log;
        UnhandledExceptionLog::Write(log, c.Pointer);
        EXPECT_EQ(log.Lines(), c.Lines) << c.Thrown;
    }
}

// Writes what it is told to log to the standard error, which the dying process leaves behind.
class StderrLog final : public RecordingLog {
public:
    void LogError(std::string_view format, const LogArgs& args) override {
        std::fprintf(stderr, "error: %.*s\n", static_cast<int>(format.size()), format.data());
        RecordingLog::LogError(format, args);
    }
    void LogException(const std::exception& exception) override {
        std::fprintf(stderr, "exception: %s\n", exception.what());
        RecordingLog::LogException(exception);
    }
};

TEST(UnhandledExceptionLogDeathTest, TheProcessStillEndsWithTheExceptionWritten) {
    // The child re-runs the test from the start: it makes threads.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            UnhandledExceptionLog guard(std::make_shared<StderrLog>());
            std::thread([] { throw 7; }).join();
        },
        "error: Unhandled / unknown exception was thrown!");
    EXPECT_DEATH(
        {
            UnhandledExceptionLog guard(std::make_shared<StderrLog>());
            std::thread([] { throw std::logic_error("no pilot"); }).join();
        },
        "exception: no pilot");
    GTEST_FLAG_SET(death_test_style, style);
}

void OtherHandler() {
    std::abort();
}

TEST(UnhandledExceptionLogTest, TheReplacedHandlerComesBackInOrder) {
    const std::terminate_handler before = std::set_terminate(&OtherHandler);
    {
        UnhandledExceptionLog outer(std::make_shared<RecordingLog>());
        EXPECT_NE(std::get_terminate(), &OtherHandler);
        { UnhandledExceptionLog inner(std::make_shared<RecordingLog>()); }
        EXPECT_NE(std::get_terminate(), &OtherHandler) << "the outer one still logs";
    }
    EXPECT_EQ(std::get_terminate(), &OtherHandler);
    // One that goes before a newer one: the newer one then hands back what it replaced.
    {
        auto older = std::make_unique<UnhandledExceptionLog>(std::make_shared<RecordingLog>());
        UnhandledExceptionLog newer(std::make_shared<RecordingLog>());
        older.reset();
    }
    EXPECT_EQ(std::get_terminate(), &OtherHandler);
    std::set_terminate(before);
}

}  // namespace
}  // namespace zarvo
