/*
 * Checks a logger that writes to the engine console and also forwards each call to an optional
 * sink. The level mask and the text substitution apply to the console alone; the sink gets the raw
 * format and arguments. A logger registers itself as the global logger and picks up the console
 * handler when it is constructed, so the recording handler has to be in place first. The fixture
 * sets up that handler and puts the earlier global logger back at the end.
 */
#include "foundation/logging/EngineLogger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/logging/ConsoleLogType.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/logging/LogSettings.h"
#include "foundation/logging/LogTestSupport.h"

namespace zarvo {
namespace {

using engine::LogType;
using ::testing::_;
using testing::ConsoleHandlerScope;
using testing::ConsoleLine;
using ::testing::ElementsAre;
using testing::MockCoreLogger;
using ::testing::NiceMock;
using testing::RecordingLogHandler;

class EngineLoggerTest : public ::testing::Test {
protected:
    EngineLoggerTest() : _previousGlobal(GlobalLogger::Get()) {}
    // Loggers are locals of the test bodies, so they are already gone when the earlier global
    // logger is put back.
    ~EngineLoggerTest() override { GlobalLogger::Set(_previousGlobal); }

    LogSettings Settings(LogLevel level) {
        LogSettings settings;
        settings.LogLevel = level;
        return settings;
    }

    RecordingLogHandler console;
    // Declared after console because it refers to it; reverse destruction order also ends the
    // scope before the handler.
    ConsoleHandlerScope scope{console};
    // NiceMock keeps calls without an expectation quiet, so tests that look only at the console
    // need not list them.
    NiceMock<MockCoreLogger> sink;

private:
    IZarvoLog* _previousGlobal;
};

TEST_F(EngineLoggerTest, ConsoleTextPrefixesUserIdAndSubstitutesOnce) {
    struct Case {
        std::int32_t userID;
        const char* format;
        LogArgs args;
        const char* expected;
    };
    // A user id of 0 adds no prefix. Without arguments the JSON braces stay untouched, and
    // "{0:N2}" is kept as text because only plain "{0}" is replaced. Substitution is a single
    // pass: an argument "kept {1}" keeps its braces instead of receiving "y".
    const Case cases[] = {
        {42, "a {0} b {1}", {"x", "y"}, "42 a x b y"},
        {0, "a {0} b {1}", {"x", "y"}, "a x b y"},
        {0, R"({"mode": {"id": 3}})", {}, R"({"mode": {"id": 3}})"},
        {0, "{0:N2} of {0}", {"3.14159"}, "{0:N2} of 3.14159"},
        {0, "{0} and {1}", {"kept {1}", "y"}, "kept {1} and y"},
        {7, "[{0}]", {""}, "7 []"},
    };
    const LogSettings settings = Settings(LogLevel::All);
    EngineLogger logger(&settings, &sink);
    std::vector<ConsoleLine> expected;
    for (const auto& c : cases) {
        // One logger serves all cases, so the id is set each time; otherwise the 42 of the first
        // case would prefix the second.
        logger.SetUserID(c.userID);
        logger.Log(c.format, c.args);
        expected.push_back({LogType::Log, c.expected});
    }
    EXPECT_EQ(console.Lines(), expected);
}

TEST_F(EngineLoggerTest, EachLevelReachesTheConsoleWithItsType) {
    EngineLogger logger(LogLevel::All);
    logger.Log("l");
    logger.LogWarning("w {0}", 1);
    logger.LogError("e");
    // A bool argument is written as "True", with a capital letter.
    logger.LogException("x {0}", true);
    EXPECT_THAT(console.Lines(),
                ElementsAre(ConsoleLine{LogType::Log, "l"}, ConsoleLine{LogType::Warning, "w 1"},
                            ConsoleLine{LogType::Error, "e"}, ConsoleLine{LogType::Exception, "x True"}));
}

TEST(ConsoleLogTypeForTest, LevelsOutsideLogWarningErrorMapToException) {
    // Only the exact values 1, 2 and 8 have their own console type. Zero, combinations such as 3 =
    // 1 + 2, and the unknown 16 all fall back to Exception.
    const std::pair<std::int32_t, LogType> cases[] = {
        {1, LogType::Log},       {2, LogType::Warning},   {8, LogType::Error},      {4, LogType::Exception},
        {0, LogType::Exception}, {3, LogType::Exception}, {15, LogType::Exception}, {16, LogType::Exception},
    };
    for (const auto& [value, type] : cases) {
        EXPECT_EQ(ConsoleLogTypeFor(static_cast<LogLevel>(value)), type) << value;
    }
}

TEST_F(EngineLoggerTest, MaskFiltersTheConsoleButNeverTheSink) {
    const LogSettings settings = Settings(LogLevel::Warning);
    EngineLogger logger(&settings, &sink);
    // The sink expects the format with its placeholder and the argument apart from it, for all
    // three levels, although the mask lets only the warning through to the console.
    EXPECT_CALL(sink, Log(std::string_view("info {0}"), LogArgs{"a"}));
    EXPECT_CALL(sink, LogWarning(std::string_view("careful {0}"), LogArgs{"b"}));
    EXPECT_CALL(sink, LogError(std::string_view("bad"), LogArgs{}));

    logger.Log("info {0}", "a");
    logger.LogWarning("careful {0}", "b");
    logger.LogError("bad");

    EXPECT_THAT(console.Lines(), ElementsAre(ConsoleLine{LogType::Warning, "careful b"}));
}

TEST_F(EngineLoggerTest, SinkHearsEachCallBeforeTheConsole) {
    const LogSettings settings = Settings(LogLevel::All);
    EngineLogger logger(&settings, &sink);
    // Starts at a value the check cannot accept, so the test also fails if the sink is never
    // called.
    std::size_t consoleLinesWhenSinkCalled = 99;
    EXPECT_CALL(sink, LogError(_, _)).WillOnce([&](std::string_view, const LogArgs&) {
        consoleLinesWhenSinkCalled = console.Lines().size();
    });
    logger.LogError("e");
    EXPECT_EQ(consoleLinesWhenSinkCalled, 0u);
    EXPECT_EQ(console.Lines().size(), 1u);
}

TEST_F(EngineLoggerTest, LevelAndUserIdAreForwardedToTheSink) {
    // Without settings the console prints nothing at first. SetLogLevel then opens it for errors,
    // which is why the message appears, with the id 5 in front.
    EngineLogger logger(nullptr, &sink);
    EXPECT_CALL(sink, SetLogLevel(LogLevel::Error));
    EXPECT_CALL(sink, SetUserID(5));
    logger.SetLogLevel(LogLevel::Error);
    logger.SetUserID(5);
    logger.LogError("now shown");
    EXPECT_THAT(console.Lines(), ElementsAre(ConsoleLine{LogType::Error, "5 now shown"}));
}

TEST_F(EngineLoggerTest, WithoutSettingsTheConsoleStaysSilent) {
    EngineLogger logger(nullptr, &sink);
    // The sink is still called once, so missing settings silence the console only.
    EXPECT_CALL(sink, Log(_, _));
    logger.Log("hidden");
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(EngineLoggerTest, ExceptionObjectsGoToTheConsoleOnlyWhenExceptionIsEnabled) {
    const std::runtime_error error("boom");
    // The first mask holds only Exception, the second everything except it, so both outcomes are
    // covered.
    for (const LogLevel level : {LogLevel::Exception, LogLevel::Log | LogLevel::Warning | LogLevel::Error}) {
        RecordingLogHandler localConsole;
        // Each round uses a new handler so that records do not add up. It must be installed before
        // the logger is built, as the logger keeps the handler it finds then.
        ConsoleHandlerScope localScope(localConsole);
        const LogSettings settings = Settings(level);
        EngineLogger logger(&settings, &sink);
        // The typed matcher picks the overload that takes an exception object, and Ref demands the
        // very same object, not an equal copy.
        EXPECT_CALL(sink, LogException(::testing::Matcher<const std::exception&>(::testing::Ref(error))));
        logger.LogException(error);
        const bool enabled = HasLevel(level, LogLevel::Exception);
        EXPECT_EQ(localConsole.Exceptions(),
                  enabled ? std::vector<std::string>{"boom"} : std::vector<std::string>{})
            << static_cast<int>(level);
    }
}

TEST_F(EngineLoggerTest, KeepsTheConsoleHandlerInForceAtConstruction) {
    EngineLogger logger(LogLevel::All);
    RecordingLogHandler later;
    ConsoleHandlerScope laterScope(later);
    // The newer handler is in force now, but the logger still writes to the one it found when it
    // was built.
    logger.Log("to the first");
    EXPECT_EQ(console.Lines().size(), 1u);
    EXPECT_TRUE(later.Lines().empty());
}

TEST_F(EngineLoggerTest, IsTheGlobalLoggerWhileItLivesUnlessReplaced) {
    {
        EngineLogger logger(LogLevel::All);
        EXPECT_EQ(GlobalLogger::Get(), &logger);
    }
    EXPECT_EQ(GlobalLogger::Get(), nullptr);

    auto first = std::make_unique<EngineLogger>(LogLevel::All);
    EngineLogger second(LogLevel::All);
    // The second logger has already replaced the first as global. Destroying the first must not
    // clear the slot, and the pointer allows it to go before the second.
    first.reset();
    EXPECT_EQ(GlobalLogger::Get(), &second);
}

TEST_F(EngineLoggerTest, ConcurrentCallsKeepEveryMessageIntact) {
    constexpr int Threads = 8;
    constexpr int PerThread = 300;
    EngineLogger logger(LogLevel::All);
    // Set before the threads start, so every message carries the same "9 " prefix.
    logger.SetUserID(9);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // The thread number is captured by value because the loop changes it while threads are
        // running.
        threads.emplace_back([&logger, t] {
            for (int i = 0; i < PerThread; ++i) {
                logger.LogWarning("thread {0} message {1} of {2}", t, i, "room");
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    std::set<std::string> expected;
    for (int t = 0; t < Threads; ++t) {
        for (int i = 0; i < PerThread; ++i) {
            expected.insert("9 thread " + std::to_string(t) + " message " + std::to_string(i) + " of room");
        }
    }
    std::set<std::string> seen;
    for (const auto& line : console.Lines()) {
        seen.insert(line.text);
    }
    // Threads may log in any order, so the texts are compared as sets. Sets hide duplicates, so
    // the line count is checked too: 8 * 300 = 2400.
    EXPECT_EQ(console.Lines().size(), expected.size());
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace zarvo
