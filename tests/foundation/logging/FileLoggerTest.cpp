/*
 * Checks a logger that appends entries to Log.txt in a given folder, by reading the file back and
 * parsing it. Each test works in its own temporary folder. The mask starts at None, so most tests
 * set a level before they expect output. Many read the file while the logger is still open, which
 * relies on an entry being readable as soon as the log call returns.
 */
#include "foundation/logging/FileLogger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/logging/LogTestSupport.h"

namespace zarvo {
namespace {

using testing::LogEntry;
using testing::ParseEntries;
using testing::ReadText;
using testing::TempDir;

class FileLoggerTest : public ::testing::Test {
protected:
    // Reads and parses the whole file again on each call, so the result reflects the moment of the
    // call.
    std::vector<LogEntry> Entries() const { return ParseEntries(ReadText(folder.Path() / "Log.txt")); }

    TempDir folder;
};

TEST_F(FileLoggerTest, CreatesMissingFolderAndFile) {
    // Neither "a" nor "b" exists, so the constructor has to create both levels.
    const auto nested = folder.Path() / "a" / "b";
    FileLogger logger(nested);
    EXPECT_EQ(logger.LogFilePath(), nested / "Log.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(nested / "Log.txt"));
}

TEST_F(FileLoggerTest, AppendsToAnExistingFile) {
    { std::ofstream(folder.Path() / "Log.txt") << "earlier run\n"; }
    {
        FileLogger logger(folder.Path());
        // LogFormat writes although no level has been set, so the mask does not apply to it.
        logger.LogFormat(LogLevel::Log, nullptr, "second run", {});
    }
    const std::string text = ReadText(folder.Path() / "Log.txt");
    // Searching backwards from position 0 tests for a prefix. The old text must come first,
    // followed by the line break that opens a new entry.
    ASSERT_EQ(text.rfind("earlier run\n\n", 0), 0u) << text;
    // Cuts off the old line with its own line break, so the parser sees only what the logger
    // wrote.
    const auto entries = ParseEntries(text.substr(std::string("earlier run\n").size()));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fourth, "second run");
}

TEST_F(FileLoggerTest, EntriesCarryDateLevelNameFormattedMessageAndStack) {
    FileLogger logger(folder.Path());
    logger.SetLogLevel(LogLevel::All);
    // Unlike the console text, file messages honour number formats even for text arguments:
    // "1234.5" with N2 becomes "1,234.50", and "7" with D3 becomes "007". Doubled braces become
    // single ones, and an argument "{1}" is kept as it is.
    logger.Log("total {0:N2}", LogArgs{"1234.5"});
    logger.LogWarning("{{json}} {0}", LogArgs{"w"});
    logger.LogError("code {0:D3}", LogArgs{"7"});
    logger.LogException("raised {0}", LogArgs{"{1}"});

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {{"Log", "total 1,234.50"},
                                                            {"Warning", "{json} w"},
                                                            {"Error", "code 007"},
                                                            {"Exception", "raised {1}"}};
    const std::regex dateTime(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_TRUE(std::regex_match(entries[i].dateTime, dateTime)) << entries[i].dateTime;
        EXPECT_EQ(entries[i].third, expected[i].first);
        EXPECT_EQ(entries[i].fourth, expected[i].second);
        EXPECT_EQ(entries[i].stack, LogFile::UnknownStack);
    }
}

TEST_F(FileLoggerTest, MaskStartsAtNoneAndFiltersEachLevel) {
    FileLogger logger(folder.Path());
    logger.Log("dropped");
    logger.LogException(std::runtime_error("dropped"));
    // The levels are bit flags, so two can be enabled together while Log and Error stay shut out.
    logger.SetLogLevel(LogLevel::Warning | LogLevel::Exception);
    logger.Log("dropped");
    logger.LogError("dropped");
    logger.LogWarning("kept");
    logger.LogException(std::runtime_error("kept too"));

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fourth, "kept");
    EXPECT_EQ(entries[1].third, "Exception");
    // Logged without a second argument, an exception becomes an ordinary entry whose message
    // starts with the type name.
    EXPECT_EQ(entries[1].fourth, "std::runtime_error: kept too");
}

TEST_F(FileLoggerTest, UserIdPrefixesMessagesWithoutReformattingThem) {
    FileLogger logger(folder.Path());
    logger.SetLogLevel(LogLevel::All);
    logger.SetUserID(42);
    // The argument looks like a placeholder, so a second formatting pass after adding the prefix
    // would change or reject it.
    logger.Log("a {0}", LogArgs{"{1} b"});
    logger.SetUserID(0);
    logger.Log("plain");

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fourth, "42 a {1} b");
    EXPECT_EQ(entries[1].fourth, "plain");
}

TEST_F(FileLoggerTest, ExceptionEntryHoldsMessageThenStackTrace) {
    FileLogger logger(folder.Path());
    logger.LogException(std::runtime_error("unseen"), nullptr);
    logger.SetLogLevel(LogLevel::Exception);
    // The second argument selects another layout: the exception's message takes the place of the
    // level name, and the stack trace takes the place of the message.
    logger.LogException(std::runtime_error("boom"), nullptr);

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].third, "boom");
    EXPECT_EQ(entries[0].fourth, LogFile::UnknownStack);
}

TEST_F(FileLoggerTest, IgnoresEntriesAfterDispose) {
    FileLogger logger(folder.Path());
    logger.SetLogLevel(LogLevel::All);
    logger.Log("before");
    logger.Dispose();
    logger.Log("after");
    // LogFormat bypasses the mask, so this shows that disposal itself blocks the entry.
    logger.LogFormat(LogLevel::Error, nullptr, "after", {});
    // A second Dispose is allowed, and the destructor still runs after it.
    logger.Dispose();

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fourth, "before");
}

TEST_F(FileLoggerTest, FailsToConstructWhenTheFolderCannotBeMade) {
    { std::ofstream(folder.Path() / "occupied") << "a file, not a folder"; }
    // A regular file already has this name, so no folder can be created there and the constructor
    // throws.
    EXPECT_THROW(FileLogger(folder.Path() / "occupied"), std::exception);
}

TEST_F(FileLoggerTest, ConcurrentWritersNeverInterleaveEntries) {
    constexpr int Threads = 8;
    constexpr int PerThread = 200;
    // Long entries make it more likely that mixed writes would show up as broken text.
    const std::string padding(200, '.');
    {
        FileLogger logger(folder.Path());
        logger.SetLogLevel(LogLevel::All);
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < PerThread; ++i) {
                    logger.LogWarning("thread {0} entry {1} {2}", t, i, padding);
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }

    std::set<std::string> expected;
    for (int t = 0; t < Threads; ++t) {
        for (int i = 0; i < PerThread; ++i) {
            expected.insert("thread " + std::to_string(t) + " entry " + std::to_string(i) + " " + padding);
        }
    }
    const auto entries = Entries();
    std::set<std::string> seen;
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.third, "Warning");
        EXPECT_EQ(entry.stack, LogFile::UnknownStack);
        seen.insert(entry.fourth);
    }
    // The set alone would hide an entry written twice, so the count must also match: 8 * 200 =
    // 1600.
    EXPECT_EQ(entries.size(), expected.size());
    EXPECT_EQ(seen, expected);
}

TEST(LogLevelNameTest, NamesSingleLevelsAndSets) {
    // Zero and the full mask 15 have names of their own. Other combinations list their parts in
    // ascending bit order, so 3 gives "Log, Warning", and 16, which matches no level, is printed
    // as a number.
    const std::pair<std::int32_t, const char*> cases[] = {
        {1, "Log"},  {2, "Warning"}, {4, "Exception"},    {8, "Error"},
        {0, "None"}, {15, "All"},    {3, "Log, Warning"}, {16, "16"},
    };
    for (const auto& [value, name] : cases) {
        EXPECT_EQ(LogLevelName(static_cast<LogLevel>(value)), name) << value;
    }
}

}  // namespace
}  // namespace zarvo
