/*
 * Checks that preferences survive an engine restart with their types, that the revision follows
 * their changes, and that a file which cannot be read is not lost. A test sets values through
 * PlayerPrefs or plants raw text in a private folder, restarts the engine, and then looks at the
 * values, the log and the file itself. The PlayerPrefs calls are static and work on the running
 * engine, so planted text counts only from the next session on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/PlayerPrefs.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Every test runs its own engine sessions against a private data folder; ending a session
// saves unsaved changes and makes the next one read the file again.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void NewSession() {
        // The old engine has to be gone before the next is built, since a second one at the same
        // time throws.
        session.reset();
        session.emplace();
    }
    // Parsing throws on malformed text, so a caller also demands that the file is valid JSON.
    nlohmann::json FileJson() const { return nlohmann::json::parse(data.Read(PlayerPrefs::FileName)); }

    // Member order matters: the folder exists before the variable names it, and the engine comes
    // last, so it is destroyed first and its shutdown save still finds the folder.
    TempDir data;
    ScopedEnv env{"SKYREND_DATA_DIR", data.Path().string()};
    std::optional<Engine> session{std::in_place};
};

TEST_F(PlayerPrefsTest, ValuesRoundTripThroughTheFileWithTheirTypes) {
    PlayerPrefs::SetString("PlayModeSelected", "Versus");
    PlayerPrefs::SetInt("JetRunner.HighScore", -42);
    PlayerPrefs::SetFloat("Volume", 0.75f);
    // The JSON library treats 2 and 2.0 as equal, so the file comparison below cannot tell whether
    // this stayed a float. The GetInt check after the reload can: an int would answer 2 there, not
    // the default 7.
    PlayerPrefs::SetFloat("Whole", 2.0f);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(data.Path() / "prefs.json.tmp"));
    EXPECT_EQ(
        FileJson(),
        nlohmann::json::parse(
            R"({"PlayModeSelected": "Versus", "JetRunner.HighScore": -42, "Volume": 0.75, "Whole": 2.0})"));

    NewSession();
    EXPECT_EQ(PlayerPrefs::GetString("PlayModeSelected"), "Versus");
    EXPECT_EQ(PlayerPrefs::GetInt("JetRunner.HighScore"), -42);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Whole"), 2.0f);
    // Another type or a missing key answers the default.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayModeSelected", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Whole", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("Missing", "none"), "none");
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreSavedWhenTheEngineShutsDown) {
    PlayerPrefs::SetInt("LastServerID", 12);
    // There was no Save call, so destroying the engine is what writes the file; it must come
    // before the read.
    session.reset();
    EXPECT_EQ(FileJson()["LastServerID"], 12);
}

TEST_F(PlayerPrefsTest, DeletingKeys) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetInt("B", 2);
    EXPECT_TRUE(PlayerPrefs::HasKey("A"));
    PlayerPrefs::DeleteKey("A");
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    EXPECT_TRUE(PlayerPrefs::HasKey("B"));
    NewSession();
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
    // B is already on disk here. DeleteAll must itself count as an unsaved change, or the shutdown
    // would write nothing and B would return in the next session.
    PlayerPrefs::DeleteAll();
    NewSession();
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    // An emptied store is written as an empty object; the file is not removed.
    EXPECT_EQ(FileJson(), nlohmann::json::object());
}

// A reader's cache holds while the revision does: every change moves it, reads and writes of the value
// already stored do not.
TEST_F(PlayerPrefsTest, TheRevisionMovesWithEveryChangeAndOnlyThen) {
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::SetString("S", "text");
    // The steps run in order on the same store, so each relies on what the earlier ones left. A is
    // already 2 when SetFloat stores 2.0f, so the change of type alone has to move the revision;
    // reordering rows can change their expected result.
    const struct {
        const char* label;
        void (*step)();
        bool moves;
    } steps[] = {
        {"reads", [] { (void)PlayerPrefs::GetInt("A"), (void)PlayerPrefs::GetString("S"); }, false},
        {"the same int", [] { PlayerPrefs::SetInt("A", 1); }, false},
        {"the same string", [] { PlayerPrefs::SetString("S", "text"); }, false},
        {"another int", [] { PlayerPrefs::SetInt("A", 2); }, true},
        {"the same number as a float", [] { PlayerPrefs::SetFloat("A", 2.0f); }, true},
        {"another string", [] { PlayerPrefs::SetString("S", "other"); }, true},
        {"a new key", [] { PlayerPrefs::SetInt("B", 0); }, true},
        {"a missing key deleted", [] { PlayerPrefs::DeleteKey("Missing"); }, false},
        {"a key deleted", [] { PlayerPrefs::DeleteKey("B"); }, true},
        {"a save", [] { (void)PlayerPrefs::Save(); }, false},
        {"everything deleted", [] { PlayerPrefs::DeleteAll(); }, true},
    };
    for (const auto& s : steps) {
        const std::uint64_t before = PlayerPrefs::Revision();
        s.step();
        EXPECT_EQ(PlayerPrefs::Revision() != before, s.moves) << s.label;
    }
    // A new session reads the file again.
    PlayerPrefs::SetInt("A", 3);
    // Taken after SetInt, so that the difference below can come from the restart alone.
    const std::uint64_t before = PlayerPrefs::Revision();
    NewSession();
    // A cache filled in the old session must not match in the new one, even though A still holds
    // 3.
    EXPECT_NE(PlayerPrefs::Revision(), before);
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 3);
}
TEST_F(PlayerPrefsTest, CorruptFileIsLoggedReadAsEmptyAndKeptUntilTheNextSave) {
    // The array and the quoted text are valid JSON, yet count as corrupt because the top level
    // must be an object.
    const char* corrupt[] = {"{\"PlayModeSelected\": ", "[1, 2]", "", "\"text\""};
    for (const char* text : corrupt) {
        // The running session has no unsaved changes at this point. If it had, its shutdown save
        // inside NewSession would overwrite this text.
        data.Write(PlayerPrefs::FileName, text);
        NewSession();
        // Set up before the first access, because that access reads the file and logs the error.
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("PlayModeSelected")) << text;
        EXPECT_TRUE(log.Contains(LogType::Error, "corrupt")) << text;
        NewSession();  // nothing changed, so nothing is written
        EXPECT_EQ(data.Read(PlayerPrefs::FileName), text);
    }
    PlayerPrefs::SetString("PlayModeSelected", "Survival");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(FileJson()["PlayModeSelected"], "Survival");
}

// The bytes a save is about to replace, kept beside the file.
std::vector<fs::path> KeptCopies(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Matched by prefix, so that the ending of the name does not matter. Directory order is
        // unspecified, so a caller that finds several copies cannot tell their age by position.
        if (entry.path().filename().string().starts_with(std::string(PlayerPrefs::FileName) +
                                                         ".unreadable-")) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

TEST_F(PlayerPrefsTest, ACutFileKeepsItsBytesAsideBeforeTheNextSaveReplacesIt) {
    // The text breaks off inside the third key. The two entries before it are complete, but they
    // are not rescued: the whole file reads as empty.
    const std::string cut = R"({"JetRunner.HighScore": 9120, "LastServerID": 4, "Seen)";
    data.Write(PlayerPrefs::FileName, cut);
    NewSession();
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("JetRunner.HighScore"));
    // The copy has to exist as soon as the file was read, before any save is asked for.
    const std::vector<fs::path> kept = KeptCopies(data.Path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(data.Read(kept.front().filename()), cut);
    EXPECT_TRUE(log.Contains(LogType::Error, "its bytes are kept in " + kept.front().string()));
    PlayerPrefs::SetInt("LastServerID", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(FileJson()["LastServerID"], 5);
    EXPECT_EQ(data.Read(kept.front().filename()), cut);
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeOpenedIsLeftAsItIs) {
    // A link to itself cannot be opened, whoever runs the test.
    fs::create_symlink(PlayerPrefs::FileName, data.Path() / PlayerPrefs::FileName);
    NewSession();
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("LastServerID"));
    EXPECT_TRUE(log.Contains(LogType::Error, "left as it is"));
    // Content that was never read cannot be judged, so this is neither called corrupt nor copied
    // aside.
    EXPECT_FALSE(log.Contains(LogType::Error, "corrupt"));
    PlayerPrefs::SetInt("LastServerID", 5);
    // Saving is refused because it would replace something whose content is unknown.
    EXPECT_FALSE(PlayerPrefs::Save());
    // Ending the session is another chance to write, and that too must leave the link alone.
    NewSession();
    EXPECT_TRUE(fs::is_symlink(data.Path() / PlayerPrefs::FileName));
    EXPECT_EQ(fs::read_symlink(data.Path() / PlayerPrefs::FileName), PlayerPrefs::FileName);
    EXPECT_TRUE(KeptCopies(data.Path()).empty());
}

TEST_F(PlayerPrefsTest, UnsupportedValuesAreSkippedAndTheRestIsKept) {
    // 5000000000 is above 2147483647, the largest 32-bit int, so Big is skipped, not cut down to
    // fit.
    data.Write(PlayerPrefs::FileName, R"({"Flag": true, "Big": 5000000000, "List": [1], "Kept": 3})");
    NewSession();
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Flag"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Big"));
    // One warning each for Flag, Big and List.
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
}

TEST_F(PlayerPrefsTest, FailedSaveReportsAndKeepsTheValues) {
    fs::create_directories(data.Path() / PlayerPrefs::FileName);  // a folder where the file should go
    NewSession();
    LogCapture log;
    PlayerPrefs::SetString("Key", "value");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogType::Error, "Cannot save preferences"));
    EXPECT_EQ(PlayerPrefs::GetString("Key"), "value");
    // A failed save cleans up its temporary file as well.
    EXPECT_FALSE(fs::exists(data.Path() / "prefs.json.tmp"));

    // JSON has no way to write infinity, so the value is refused when it is set and the key never
    // appears.
    PlayerPrefs::SetFloat("Bad", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(PlayerPrefs::HasKey("Bad"));
}

}  // namespace
}  // namespace engine::test
