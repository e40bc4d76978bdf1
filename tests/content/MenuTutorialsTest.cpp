// The content tool's check of the menus' tutorial list: the shipped list passes and reads back in its
// order; a bad record stops the build with the file and the record named and what is wrong with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "BuildPaths.h"
#include "ContentError.h"
#include "Json.h"
#include "Tutorials.h"
#include "ui/tutorial/MenuTutorialList.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(MenuTutorialsCheck, TheShippedListPassesWithItsRecordsInOrder) {
    EXPECT_NO_THROW(CheckMenuTutorials(SKYREND_CONTENT_DIR));
    // The same file goes through the parser of the ui code too, so the test covers both the check
    // and what that parser makes of the list.
    const auto list =
        ui::ParseMenuTutorialList(ReadJson(fs::path(SKYREND_CONTENT_DIR) / "Data" / "MenuTutorials.json"));
    // Stops the test on a short list, since front() on an empty one is undefined.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front().Name, "AutoMatchmakeFirstGameTutorial");
    EXPECT_EQ(list.front().Script, ui::MenuTutorialScript::AutoMatchmake);
    EXPECT_EQ(list.front().Precondition.PlayOnScreen, 31);
    EXPECT_EQ(list.front().Precondition.MaxGamesPlayed, 0);
    EXPECT_EQ(list.front().Precondition.MaxLevel, 2147483647) << "an unset maximum has no bound";
}

TEST(MenuTutorialsCheck, ABadRecordIsRefusedNamingItAndTheFault) {
    // The process id keeps parallel runs apart, and clearing the folder first removes what an
    // interrupted run may have left.
    const fs::path root = fs::temp_directory_path() / ("menu-tutorials-check-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Data");
    // A valid record that most cases copy and change in one place. Its MinGamesPlayed of 1
    // matters: setting MaxGamesPlayed to 0 is refused as a minimum above its maximum because 1 >
    // 0.
    const json store = {{"Name", "OpenStoreTutorial"},
                        {"Script", "OpenStore"},
                        {"Precondition", {{"PlayOnScreen", "Home"}, {"MinGamesPlayed", 1}}}};
    // Works on a copy, so store stays valid for the next case. The key is replaced if present and
    // added if not, which is how the unknown field Priority gets in.
    const auto with = [&store](const char* key, const json& value) {
        json record = store;
        record[key] = value;
        return record;
    };
    // Does the same one level down, inside Precondition.
    const auto condition = [&store](const char* key, const json& value) {
        json record = store;
        record["Precondition"][key] = value;
        return record;
    };
    // Builds a valid record whose only possible fault is the tutorial it requires.
    const auto linked = [](const char* name, const char* required) {
        return json{{"Name", name},
                    {"Script", "PressPlay"},
                    {"RequiredToPlayUntilCompleted", required},
                    {"Precondition", {{"PlayOnScreen", "Home"}}}};
    };
    // An array stands for the list alone and is wrapped below; anything else is written as the
    // whole document, which lets a case leave out the list itself.
    struct Case {
        json tutorials;
        std::string error;  // empty: passes
    };
    // A record without a usable name is reported by its place, counted from 1, and the others by
    // their name. In the last case A requires B, B requires C and C requires B: A is outside the
    // loop but leads into it, and is the one named.
    const Case cases[] = {
        {json::array({store}), ""},
        {json::array({store, linked("PressPlayTutorial", "OpenStoreTutorial")}), ""},
        {json::object(), "no \"Tutorials\" list"},
        {json::array({42}), "tutorial 1: not an object"},
        {json::array({with("Name", "")}), "tutorial 1: \"Name\" is not a name"},
        {json::array({store, store}), "OpenStoreTutorial: named twice"},
        {json::array({with("Script", "OpenShop")}), "OpenStoreTutorial: no script OpenShop"},
        {json::array({with("Script", "None")}), "OpenStoreTutorial: the script None runs nothing"},
        {json::array({with("Priority", 2)}), "OpenStoreTutorial: unknown field \"Priority\""},
        {json::array({condition("PlayOnScreen", "Shop")}),
         "OpenStoreTutorial: \"PlayOnScreen\" is not a screen: \"Shop\""},
        {json::array({condition("PlayOnScreen", 1)}),
         "OpenStoreTutorial: \"PlayOnScreen\" is not a screen: 1"},
        {json::array({condition("MinGamesPlayed", -1)}),
         "OpenStoreTutorial: \"MinGamesPlayed\" is not a whole number from 0: -1"},
        {json::array({condition("MaxLevel", 2.5)}),
         "OpenStoreTutorial: \"MaxLevel\" is not a whole number from 0: 2.5"},
        {json::array({condition("NeedsAlias", 1)}), "OpenStoreTutorial: \"NeedsAlias\" is not true or false"},
        {json::array({condition("NeedAlias", true)}), "OpenStoreTutorial: unknown condition \"NeedAlias\""},
        {json::array({condition("MaxGamesPlayed", 0)}), "OpenStoreTutorial: a minimum above its maximum"},
        {json::array({json{{"Name", "A"}, {"Script", "PressPlay"}, {"Precondition", {{"MinLevel", 1}}}}}),
         "A: no \"PlayOnScreen\""},
        {json::array({linked("A", "Missing")}),
         "A: \"RequiredToPlayUntilCompleted\" names no tutorial of the list: Missing"},
        {json::array({linked("A", "A")}),
         "A: its \"RequiredToPlayUntilCompleted\" links go round in a cycle"},
        {json::array({linked("A", "B"), linked("B", "C"), linked("C", "B")}),
         "A: its \"RequiredToPlayUntilCompleted\" links go round in a cycle"},
    };
    for (const Case& c : cases) {
        // The inner braces hold a string and a value, which the JSON library reads as a key and
        // its value, so this makes an object and not a nested array.
        const json document = c.tutorials.is_array() ? json{{"Tutorials", c.tutorials}} : c.tutorials;
        SCOPED_TRACE(document.dump());
        WriteJson(root / "Data" / "MenuTutorials.json", document);
        // Stays empty when the check passes, which is what a case with an empty error expects.
        std::string error;
        try {
            CheckMenuTutorials(root);
        } catch (const ContentError& refused) {
            error = refused.what();
        }
        // The whole text is compared, not a fragment. The path in it is relative to the content
        // folder, so the temporary folder's name does not appear.
        EXPECT_EQ(error, c.error.empty() ? "" : "Data/MenuTutorials.json: " + c.error);
    }
    // Takes away the folder itself and not just the list, so the last check runs on a path that no
    // longer exists and must still pass.
    fs::remove_all(root);
    EXPECT_NO_THROW(CheckMenuTutorials(root)) << "a folder without a list passes";
}

}  // namespace
}  // namespace skyrend::content::test
