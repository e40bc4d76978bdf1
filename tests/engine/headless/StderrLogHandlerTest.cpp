/*
 * Checks the exact text that the default log handler writes to stderr, that whole lines survive
 * concurrent writers, and that a custom handler can take its place. The Console tests change a
 * process-wide handler, so they set it to null, which selects the default again. Output is read
 * between gtest's CaptureStderr and GetCapturedStderr, which must come in pairs.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Console.h"

namespace engine {
namespace {

TEST(StderrLogHandlerTest, WritesOneLevelTaggedLinePerEntry) {
    Console::SetLogHandler(nullptr);
    // Checked before the capture starts, because a failed ASSERT returns early and would leave
    // stderr captured.
    ASSERT_EQ(&Console::GetLogHandler(), &Console::DefaultLogHandler());
    ::testing::internal::CaptureStderr();
    Console::Log("boot");
    Console::LogWarning("low fuel");
    Console::LogError("no internet");
    Console::LogException(std::runtime_error("bad token"));
    // Braces in a message are plain text, not placeholders.
    Console::DefaultLogHandler().LogFormat(LogType::Assert, nullptr, "{0} stays literal");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[Log] boot\n[Warning] low fuel\n[Error] no internet\n[Exception] bad token\n[Assert] {0} "
              "stays literal\n");
}

TEST(StderrLogHandlerTest, LinesFromManyThreadsNeverInterleave) {
    constexpr int Threads = 4;
    constexpr int Lines = 200;
    ::testing::internal::CaptureStderr();
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value, since the loop changes it while the threads run.
        writers.emplace_back([t] {
            for (int i = 0; i < Lines; ++i) {
                Console::DefaultLogHandler().LogFormat(
                    LogType::Log, nullptr, "writer " + std::to_string(t) + " line " + std::to_string(i));
            }
        });
    }
    for (auto& writer : writers) {
        // All writers must finish before the output is collected.
        writer.join();
    }
    std::istringstream output(::testing::internal::GetCapturedStderr());
    // A single digit is enough for writers 0 to 3; more than ten threads would need a wider
    // pattern.
    const std::regex line(R"(\[Log\] writer \d line \d+)");
    int count = 0;
    for (std::string text; std::getline(output, text); ++count) {
        EXPECT_TRUE(std::regex_match(text, line)) << text;
    }
    // The pattern alone would miss a lost line, so the total of 4 * 200 = 800 is checked too.
    EXPECT_EQ(count, Threads * Lines);
}

// Counts entries of both kinds. The counter is a plain int, so it suits use from one thread only.
class Counting final : public ILogHandler {
public:
    void LogFormat(LogType, const Object*, std::string_view) override { ++count; }
    void LogException(const std::exception&, const Object*) override { ++count; }
    int count = 0;
};

TEST(ConsoleTest, SwappedHandlerTakesTheEntriesUntilReset) {
    Counting counting;
    Console::SetLogHandler(&counting);
    Console::LogWarning("to the handler");
    // Resets the handler while counting is still alive, as the Console was given only its address.
    Console::SetLogHandler(nullptr);
    ::testing::internal::CaptureStderr();
    Console::Log("to stderr");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Log] to stderr\n");
    EXPECT_EQ(counting.count, 1);
}

}  // namespace
}  // namespace engine
