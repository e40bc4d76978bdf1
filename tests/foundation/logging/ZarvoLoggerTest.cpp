/*
 * Checks a logger that installs itself as the engine's console handler, writes entries to
 * Log/Log.txt and passes them on to the handler it replaced. The fixture puts a recording handler
 * in place first, so a test can compare both ends of that chain: the parsed file and the recorded
 * console lines. Text reaches the logger either through the console, where it is already final, or
 * through its own methods, where the level mask and formatting apply first. The last test covers
 * the folder paths on their own.
 */
#include "foundation/logging/ZarvoLogger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/Application.h"
#include "foundation/logging/EngineLogger.h"
#include "foundation/logging/FilePaths.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/logging/LogTestSupport.h"

namespace zarvo {
namespace {

using engine::LogType;
using testing::ConsoleHandlerScope;
using testing::ConsoleLine;
using ::testing::ElementsAre;
using testing::LogEntry;
using testing::ParseEntries;
using testing::ReadText;
using testing::RecordingLogHandler;
using testing::TempDir;

// Member order matters: the scope points the console at the recorder, so the recorder is declared
// first and destroyed after the scope has put the earlier handler back.
class ZarvoLoggerTest : public ::testing::Test {
protected:
    // Some tests read the file while the logger is still alive, so an entry has to be on disk by
    // the time the logging call returns.
    std::vector<LogEntry> Entries() const {
        return ParseEntries(ReadText(folder.Path() / "Log" / "Log.txt"));
    }

    RecordingLogHandler previous;
    ConsoleHandlerScope scope{previous};
    TempDir folder;
};

TEST_F(ZarvoLoggerTest, ChainsIntoTheConsoleAndRestoresItOnDispose) {
    ZarvoLogger logger(folder.Path());
    EXPECT_EQ(logger.LogFilePath(), folder.Path() / "Log" / "Log.txt");
    EXPECT_EQ(&engine::Console::GetLogHandler(), &logger);

    // Console text is final, so the braces must reach both the file and the previous handler
    // unchanged.
    engine::Console::LogWarning("final {0} text");
    engine::Console::LogException(std::runtime_error("boom"));
    logger.Dispose();
    EXPECT_EQ(&engine::Console::GetLogHandler(), &previous);
    engine::Console::Log("after dispose");

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].third, "Warning");
    EXPECT_EQ(entries[0].fourth, "final {0} text");
    // An exception from the console fills the third line with its message and the fourth with a
    // stack text, here the placeholder for an unknown one. The logger's own LogException writes
    // the level name and the full text there instead.
    EXPECT_EQ(entries[1].third, "boom");
    EXPECT_EQ(entries[1].fourth, LogFile::UnknownStack);
    EXPECT_THAT(previous.Lines(), ElementsAre(ConsoleLine{LogType::Warning, "final {0} text"},
                                              ConsoleLine{LogType::Log, "after dispose"}));
    EXPECT_THAT(previous.Exceptions(), ElementsAre("boom"));
}

TEST_F(ZarvoLoggerTest, OwnCallsAreFilteredFormattedAndPassedOn) {
    ZarvoLogger logger(folder.Path());
    logger.SetUserID(42);
    // A new logger starts with an empty mask, so even an error is dropped until SetLogLevel is
    // called.
    logger.LogError("dropped while the mask is None");
    logger.SetLogLevel(LogLevel::Error | LogLevel::Exception);
    logger.Log("dropped by the mask");
    logger.LogError("code {0:D3}", LogArgs{"7"});
    logger.LogException(std::logic_error("bad state"));

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].third, "Error");
    EXPECT_EQ(entries[0].fourth, "code 007");
    EXPECT_EQ(entries[1].third, "Exception");
    EXPECT_EQ(entries[1].fourth, "std::logic_error: bad state");
    EXPECT_THAT(previous.Lines(),
                ElementsAre(ConsoleLine{LogType::Error, "code 007"},
                            ConsoleLine{LogType::Exception, "std::logic_error: bad state"}));
}

TEST_F(ZarvoLoggerTest, DestructionLeavesALaterHandlerInForce) {
    RecordingLogHandler later;
    {
        ZarvoLogger logger(folder.Path());
        // The logger is no longer the current handler when it is destroyed. Restoring its
        // predecessor regardless would throw out the handler installed here.
        engine::Console::SetLogHandler(&later);
    }
    EXPECT_EQ(&engine::Console::GetLogHandler(), &later);
}

TEST_F(ZarvoLoggerTest, EngineLoggerOutputLandsInTheFileAsConsoleText) {
    // Saved here and put back once both loggers are gone, so that later tests find the same global
    // logger.
    IZarvoLog* const previousGlobal = GlobalLogger::Get();
    {
        ZarvoLogger file(folder.Path());
        EngineLogger logger(LogLevel::All);
        logger.SetUserID(3);
        // The user ID becomes a prefix. Only the exact {0} is replaced, because this path uses
        // plain substitution; the file logger then receives finished console text and does not
        // format it again.
        logger.Log("{0:N2} left as is, {0} replaced", 1.5);
    }
    GlobalLogger::Set(previousGlobal);

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].third, "Log");
    EXPECT_EQ(entries[0].fourth, "3 {0:N2} left as is, 1.5 replaced");
}

TEST(FilePathsTest, LogFolderIsUnderTheOverrideOrThePersistentDataFolder) {
    const TempDir data;
    ::setenv("SKYREND_DATA_DIR", data.Path().c_str(), 1);
    EXPECT_EQ(FilePaths::GetLogFolder("some/where"), std::filesystem::path("some/where") / "Log");
    EXPECT_EQ(FilePaths::GetGameRootFolder(), engine::Application::PersistentDataPath());
    EXPECT_EQ(FilePaths::GetLogFolder(), engine::Application::PersistentDataPath() / "Log");
    ::unsetenv("SKYREND_DATA_DIR");
}

}  // namespace
}  // namespace zarvo
