// The typeface ships with the game: the faces and their licence are published into the installed game's
// content folder as they are, and a character of a language file that a face cannot draw stops the build
// naming the language, the term and the character.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ContentError.h"
#include "Fonts.h"
#include "Json.h"
#include "content/GeneratedContent.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened records a failure but does not stop the test; the result is then an
// empty string.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontsTest, TheBuildPublishesBothFacesAndTheLicenceUnchanged) {
    const nlohmann::json source = Read(Sources() / "Art" / "Fonts.json");
    const fs::path published = Generated() / "Offline" / "Fonts";
    // Pairs a field of Fonts.json, which holds the source path, with the name the file is
    // published under.
    const std::pair<const char*, const char*> files[] = {
        {"Regular", "Regular.ttf"}, {"Bold", "Bold.ttf"}, {"Licence", "LICENSE"}};
    for (const auto& [field, file] : files) {
        SCOPED_TRACE(file);
        const std::string bytes = Bytes(published / file);
        // Keeps two empty reads from passing as equal on the next check.
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_TRUE(bytes == Bytes(source[field].get<std::string>())) << "differs from its source";
    }
    // Both faces could match their sources and still be one font if Fonts.json named the same file
    // twice.
    EXPECT_NE(Bytes(published / "Regular.ttf"), Bytes(published / "Bold.ttf"));
    EXPECT_NE(Bytes(published / "LICENSE").find("Permission is hereby granted"), std::string::npos);
}

// A content folder with the repository's font source and language files of the test's own.
class FontSources : public ::testing::Test {
protected:
    // Runs anew for each test, so a test begins with en.lang as its one language file. The member
    // root is declared further down but is already initialised when this body runs.
    FontSources() {
        fs::remove_all(root);
        fs::create_directories(root / "Art");
        fs::create_directories(root / "Localization");
        fs::copy_file(Sources() / "Art" / "Fonts.json", root / "Art" / "Fonts.json");
        // The comment line holds a character the face cannot draw, and the build must still pass:
        // comments are not checked for glyphs. The doubled backslash puts a backslash and an n
        // into the file, not a line break.
        Language("en.lang",
                 "@language en\n# comment: \xE4\xB8\xAD\ngeneral.play = Play \xE2\x80\x94 {[0]}\\n");
    }
    ~FontSources() override { fs::remove_all(root); }

    void Language(const char* file, const std::string& text) const {
        std::ofstream(root / "Localization" / file, std::ios::binary) << text;
    }
    // The build's error; empty when it built.
    std::string Fault() const {
        // Turns the outcome into a string the tests can search. The output goes below root, so the
        // destructor removes it as well.
        try {
            BuildFonts(root, root / "out");
        } catch (const ContentError& error) {
            return error.what();
        }
        return {};
    }

    const fs::path root = fs::temp_directory_path() / ("font-sources-" + std::to_string(::getpid()));
};

TEST_F(FontSources, CoveredLanguagesBuildAndPublishTheFaces) {
    // The last literal is split before the d because a hex escape takes in every hex digit after
    // it: \xB3d would be read as one value too large for a char.
    Language("he-x-test.lang",
             "@language he-x-test\n@direction rtl\ngeneral.play = \xD7\xA9\xD7\x97\xD7\xA7\n"
             "general.name = Caf\xC3\xA9 \xC5\x81\xC3\xB3"
             "d\xC5\xBA\n");
    EXPECT_EQ(Fault(), "");
    for (const char* file : {"Regular.ttf", "Bold.ttf", "LICENSE"}) {
        EXPECT_TRUE(fs::is_regular_file(root / "out" / "Offline" / "Fonts" / file)) << file;
    }
}

TEST_F(FontSources, AMissingGlyphOrAnUnreadableSourceStopsTheBuild) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {"a CJK character", "zz-test.lang", "@language zz-test\nmenu.title = Sky \xE4\xB8\xAD\n",
         "zz-test.lang: language zz-test, term menu.title: DejaVuSans.ttf has no glyph for '\xE4\xB8\xAD' "
         "(U+4E2D)"},
        {"a Devanagari letter in a later term", "yy.lang",
         "@language yy\na.b = fine\nchat.hello = \xE0\xA4\x95!\n",
         "language yy, term chat.hello: DejaVuSans.ttf has no glyph for '\xE0\xA4\x95' (U+0915)"},
        {"broken UTF-8", "xx.lang", "@language xx\na.b = \xC3(\n", "xx.lang:2: term a.b is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Language(c.file, c.text);
        const std::string fault = Fault();
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        // The out folder is not cleared between cases, so this holds only while no build in this
        // test has published, which shows that the glyph check comes before the copying.
        EXPECT_FALSE(fs::exists(root / "out" / "Offline" / "Fonts" / "Regular.ttf"))
            << "nothing is published";
        // Without this the next build would still meet the faulty file and could report it instead
        // of its own.
        fs::remove(root / "Localization" / c.file);
    }

    nlohmann::json source = Read(root / "Art" / "Fonts.json");
    // The language files left are good by now, so the missing face is the single fault.
    source["Bold"] = "/no/such/Bold.ttf";
    WriteJson(root / "Art" / "Fonts.json", source);
    EXPECT_NE(Fault().find("Bold /no/such/Bold.ttf is not there"), std::string::npos);
}

}  // namespace
}  // namespace skyrend::content::test
