// The content tool's layout form commands (skyrend-content --check-ui-format / --format-ui): they name and
// rewrite exactly the files out of form, and a file that is not JSON stops both with no file changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "ContentError.h"
#include "Ui.h"
#include "ui/layout/UiLayoutFormat.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// In the form, so the commands leave it alone.
const std::string Formatted =
    ui::FormatUiJson(ordered_json::parse(R"({"Name": "Home", "Root": {"Name": "R"}})"));
// One value a line, keys unsorted, as the layouts were written by hand.
constexpr const char* Unformatted =
    "{\n  \"Name\": \"Store\",\n  \"Root\": {\n    \"Rect\": {\n      \"Size\": [\n        4,\n"
    "        2\n      ]\n    },\n    \"Name\": \"R\"\n  }\n}\n";

class UiFormatCommand : public ::testing::Test {
protected:
    UiFormatCommand() {
        _folder = fs::temp_directory_path() / ("ui-format-" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    ~UiFormatCommand() override { fs::remove_all(_folder); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(_folder / name) << text; }
    // Every file of the folder by name, with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(_folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>()};
        }
        return files;
    }

    fs::path _folder;
};

TEST_F(UiFormatCommand, NamesAndRewritesOnlyTheJsonFilesOutOfForm) {
    Write("Home.json", Formatted);
    Write("Store.json", Unformatted);
    Write("Skin.json", "{\"Styles\": {\"Flat\": {}}}");
    Write("Notes.txt", Unformatted);
    const std::map<std::string, std::string> before = Files();
    const std::vector<fs::path> outOfForm = {_folder / "Skin.json", _folder / "Store.json"};

    EXPECT_EQ(UnformattedUiFiles(_folder), outOfForm);
    EXPECT_EQ(Files(), before);

    EXPECT_EQ(FormatUiFiles(_folder), outOfForm);
    std::map<std::string, std::string> after = Files();
    EXPECT_EQ(after["Home.json"], before.at("Home.json"));
    EXPECT_EQ(after["Notes.txt"], before.at("Notes.txt"));
    EXPECT_EQ(after["Store.json"],
              "{\n  \"Name\": \"Store\",\n  \"Root\": {\n    \"Rect\": {\n      \"Size\": [4, 2]\n    },\n"
              "    \"Name\": \"R\"\n  }\n}\n");
    EXPECT_EQ(after["Skin.json"], "{\n  \"Styles\": {\n    \"Flat\": {}\n  }\n}\n");
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(UnformattedUiFiles(_folder).empty());
}

// Ui/B.json is read after a file the rewrite would change, so a command that wrote as it read would lose it.
TEST_F(UiFormatCommand, RefusesAFileThatIsNotJsonNamingItAndChangesNoFile) {
    const struct {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"cut short", "{\"Name\": \"B\", \"Root\": {", "B.json: not JSON, no file changed: "},
        {"a key twice", "{\"Name\": \"B\", \"Root\": {\"Name\": \"R\", \"Name\": \"S\"}}",
         "B.json: the key \"Name\" is given twice in one object, no file changed"},
    };
    for (const auto& c : cases) {
        Write("A.json", Unformatted);
        Write("B.json", c.text);
        const std::map<std::string, std::string> before = Files();
        for (const auto& command : {UnformattedUiFiles, FormatUiFiles}) {
            try {
                command(_folder);
                ADD_FAILURE() << c.what << ": accepted";
            } catch (const ContentError& error) {
                EXPECT_NE(std::string(error.what()).find((_folder / "").string() + c.message),
                          std::string::npos)
                    << c.what << ": " << error.what();
            }
            EXPECT_EQ(Files(), before) << c.what;
        }
    }
}

}  // namespace
}  // namespace skyrend::content::test
