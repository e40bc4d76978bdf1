// The layouts' written form: scalar runs on one line while they fit, everything else indented, keys and
// values as they were, and a formatted text formats to itself (a fixture and every shipped file).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "ui/layout/UiLayoutFormat.h"

namespace skyrend::ui {
namespace {

using nlohmann::ordered_json;

// Unsorted keys, a nested rect of vectors, components of scalars, empty members and escapes.
constexpr const char* Fixture = R"({"Name": "Sample", "Root": {"Name": "R",
  "Rect": {"AnchorMin": [0.5,
      1], "Size": [1e3, 80], "Position": [-0.25, 0]},
  "Components": [{"$type": "Text", "Text": "say \"hi\"\n\u00e9t\u00e9", "Size": 34}, {"$type": "Image"}],
  "Controller": {"keys": [[0, 1], [0.3, 0]]},
  "Children": [], "Tags": {}}, "Zoom": null, "Active": [true, false]})";

constexpr const char* FixtureFormatted = R"({
  "Name": "Sample",
  "Root": {
    "Name": "R",
    "Rect": {
      "AnchorMin": [0.5, 1],
      "Size": [1000.0, 80],
      "Position": [-0.25, 0]
    },
    "Components": [
      {"$type": "Text", "Text": "say \"hi\"\nété", "Size": 34},
      {"$type": "Image"}
    ],
    "Controller": {
      "keys": [
        [0, 1],
        [0.3, 0]
      ]
    },
    "Children": [],
    "Tags": {}
  },
  "Zoom": null,
  "Active": [true, false]
}
)";

TEST(UiLayoutFormat, WritesScalarRunsOnOneLineAndIndentsTheRestInTheDocumentsKeyOrder) {
    EXPECT_EQ(FormatUiJson(ordered_json::parse(Fixture)), FixtureFormatted);
    EXPECT_EQ(FormatUiJson(ordered_json::parse(R"({"b": 1, "a": [2, "x"]})")),
              "{\n  \"b\": 1,\n  \"a\": [2, \"x\"]\n}\n");
    EXPECT_EQ(FormatUiJson(ordered_json::parse(R"({"b": 1, "a": "x"})")), "{\"b\": 1, \"a\": \"x\"}\n");
    EXPECT_EQ(FormatUiJson(ordered_json::parse("[]")), "[]\n");
    EXPECT_EQ(FormatUiJson(ordered_json::parse("-7")), "-7\n");
}

// A scalar run stays on one line up to the line width, counted with indentation, key and a following comma
// in characters (not bytes); past it, one member a line.
TEST(UiLayoutFormat, BreaksAScalarRunOnlyPastTheLineWidth) {
    // `  "Key": ["<text>"]` takes 13 characters besides the text.
    const std::size_t fits = UiJsonLineWidth - 13;
    const struct {
        const char* what;
        std::string text;
        bool followed;  // by another member, so a comma ends the line
        bool oneLine;
    } cases[] = {
        {"at the width", std::string(fits, 'a'), false, true},
        {"one past it", std::string(fits + 1, 'a'), false, false},
        {"at it with the comma", std::string(fits, 'a'), true, false},
        {"wide characters counted once",
         [fits] {
             std::string text;
             for (std::size_t i = 0; i < fits; ++i) text += "\u00e9";
             return text;
         }(),
         false, true},
    };
    for (const auto& c : cases) {
        ordered_json document = {{"Key", {c.text}}};
        if (c.followed) document["Next"] = 1;
        const std::string formatted = FormatUiJson(document);
        const std::string oneLine = "  \"Key\": [\"" + c.text + "\"]";
        const std::string broken = "  \"Key\": [\n    \"" + c.text + "\"\n  ]";
        EXPECT_NE(formatted.find(c.oneLine ? oneLine : broken), std::string::npos) << c.what << ":\n"
                                                                                   << formatted;
    }
    const ordered_json numbers = {{"Keys", std::vector<int>(40, 12345)}};
    const std::string formatted = FormatUiJson(numbers);
    EXPECT_NE(formatted.find("[\n    12345,\n    12345,"), std::string::npos) << formatted;
    EXPECT_EQ(ordered_json::parse(formatted), numbers);
}

// Reading the form back gives the same value, keys in the same order, and formatting it again the same text.
TEST(UiLayoutFormat, RoundTripsTheFixtureAndEveryShippedFile) {
    std::vector<std::pair<std::string, std::string>> texts = {{"fixture", Fixture}};
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        texts.emplace_back(entry.path().filename().string(),
                           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    ASSERT_GT(texts.size(), 3u);
    for (const auto& [name, text] : texts) {
        const ordered_json document = ordered_json::parse(text);
        const std::string formatted = FormatUiJson(document);
        const ordered_json reread = ordered_json::parse(formatted);
        EXPECT_EQ(reread, document) << name;
        EXPECT_EQ(reread.dump(), document.dump()) << name;
        EXPECT_EQ(FormatUiJson(reread), formatted) << name;
        EXPECT_TRUE(formatted.ends_with("}\n") && !formatted.ends_with("\n\n")) << name;
    }
}

}  // namespace
}  // namespace skyrend::ui
