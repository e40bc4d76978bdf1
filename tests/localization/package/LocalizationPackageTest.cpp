/*
 * Checks how the text of a language file is read into a package and what the package then gives
 * back. Two kinds of failure are kept apart: one refuses the whole file and sets the status's
 * Error, the other drops a single line, lists it in Dropped and leaves the status Ok. The tests of
 * bad input build their own package and read that status. The others load through the fixture and
 * look at texts, the current language, category keys and right-to-left order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "localization/LocalizationFixture.h"
#include "localization/package/RightToLeft.h"

namespace skyrend::localization::test {
namespace {

TEST(LocalizationPackageLoad, FilesWithoutALanguageAddNothing) {
    const struct {
        std::string_view text;
        LocalizationError error;
        std::size_t line;
    } cases[] = {
        {"a.b = no language\n", LocalizationError::MissingLanguage, 1},
        {"# only a comment\n", LocalizationError::MissingLanguage, 0},
        {"@language\na.b = Accuracy\n", LocalizationError::MissingLanguage, 2},
    };
    for (const auto& c : cases) {
        LocalizationPackage package;
        const LoadStatus status = package.LoadLanguage(c.text, "case");
        EXPECT_EQ(status.Error, c.error) << c.text;
        EXPECT_EQ(status.Line, c.line) << c.text;
        EXPECT_TRUE(package.GetLanguages().empty());
    }
    LocalizationPackage package;
    // A language without terms is a valid load, and the second file with the same code is refused,
    // not merged into the first.
    ASSERT_TRUE(package.LoadLanguage("@language en\n", "first").Ok());
    EXPECT_EQ(package.LoadLanguage("@language en\n", "second").Error, LocalizationError::DuplicateLanguage);
    EXPECT_EQ(package.LoadLanguageFile("/nonexistent/xx.lang").Error, LocalizationError::FileUnreadable);
}

TEST(LocalizationPackageLoad, ALineThatDoesNotReadIsDroppedWithItsReasonAndTheRestLoads) {
    // Lines that must be dropped one at a time. A leading blank is not trimmed away, \t is not an
    // accepted escape, and the byte C3 needs a continuation byte, which 28 is not.
    const struct {
        std::string_view line;
        LocalizationError error;
    } cases[] = {
        {"@colour red", LocalizationError::UnknownDirective},
        {"@language de", LocalizationError::RepeatedLanguage},
        {"a.b Accuracy", LocalizationError::MalformedLine},
        {" a.b = Accuracy", LocalizationError::MalformedLine},
        {"a.b = one\\ttwo", LocalizationError::BadEscape},
        {"a.b = \xC3\x28", LocalizationError::InvalidUtf8},
        {"a.first = again", LocalizationError::DuplicateKey},
    };
    for (const auto& c : cases) {
        // The bad line stands third, between two good ones, so the checks see that reading goes on
        // after it.
        const std::string text =
            "@language en\na.first = First\n" + std::string(c.line) + "\na.last = Last\n";
        LocalizationPackage package;
        const LoadStatus status = package.LoadLanguage(text, "en.lang");
        SCOPED_TRACE(text);
        ASSERT_TRUE(status.Ok()) << to_string(status.Error);
        ASSERT_EQ(status.Dropped.size(), 1u);
        // Comparing the names makes a mismatch print both errors in words.
        EXPECT_EQ(to_string(status.Dropped[0].Error), to_string(c.error));
        EXPECT_EQ(status.Dropped[0].Origin, "en.lang");
        EXPECT_EQ(status.Dropped[0].Line, 3u);
        // For the repeated directive this shows that de is neither added nor put in the place of
        // en.
        EXPECT_EQ(package.GetLanguages(), (std::vector<std::string>{"en"}));
        // For the repeated key this shows that the first text stays and "again" is not taken.
        EXPECT_EQ(package.GetTermText("a.first"), "First");
        EXPECT_EQ(package.GetTermText("a.last"), "Last");
        // A dropped line leaves nothing behind, not even the part in front of its bad escape or
        // byte.
        EXPECT_EQ(package.GetTermText("a.b"), std::nullopt);
    }

    // A language line without a code is dropped; a later one names the language.
    LocalizationPackage package;
    const LoadStatus status = package.LoadLanguage("@language \n@language en\na.b = B\n", "en.lang");
    ASSERT_TRUE(status.Ok()) << to_string(status.Error);
    ASSERT_EQ(status.Dropped.size(), 1u);
    EXPECT_EQ(status.Dropped[0].Error, LocalizationError::EmptyLanguage);
    EXPECT_EQ(status.Dropped[0].Line, 1u);
    EXPECT_EQ(package.GetTermText("b.x", "en"), std::nullopt);
    EXPECT_EQ(package.GetTermText("a.b", "en"), "B");
}

class LocalizationPackageTest : public LocalizationFixture {};

TEST_F(LocalizationPackageTest, TextsKeepEscapesBlanksAndEmptyTexts) {
    // The file mixes both line endings, and the carriage return must not end up in a text. A key
    // may hold blanks, slashes and dots; it ends at the first equals sign, so the later one
    // belongs to the text.
    Load(
        "@language en\r\n"
        "a.lines = first\\nsecond \\\\ third\r\n"
        "app store/Store description 1.60 = Store text = with equals\n"
        "a.empty =\n");
    // The doubled backslashes are C++ escapes: the file holds \n, which becomes a line break, and
    // \\, which becomes one backslash.
    EXPECT_EQ(Text(package.GetTermText("a.lines")), "first\nsecond \\ third");
    EXPECT_EQ(Text(package.GetTermText("app store/Store description 1.60")), "Store text = with equals");
    EXPECT_EQ(Text(package.GetTermText("a.empty")), "");
}

TEST_F(LocalizationPackageTest, LanguagesInLoadOrderTheFirstIsCurrent) {
    Load("@language en\nsettings.localizedlanguagename = English\n");
    Load("@language de\nsettings.localizedlanguagename = Deutsch\n");
    EXPECT_EQ(package.GetLanguages(), (std::vector<std::string>{"en", "de"}));
    // No language has been chosen yet, so this is the first one loaded.
    EXPECT_EQ(package.CurrentLanguage(), "en");
    EXPECT_FALSE(package.SetCurrentLanguage("fr"));
    // A refused change leaves the current language as it was.
    EXPECT_EQ(package.CurrentLanguage(), "en");
    // Naming a language reads from it without making it current.
    EXPECT_EQ(Text(package.GetTermText("settings.localizedlanguagename", "de")), "Deutsch");
}

TEST_F(LocalizationPackageTest, CategoryKeysAreTheUnionOfAllLanguagesInOrdinalOrder) {
    // Here tip01 is in both languages and must be listed once, tip02 comes before tip01 in the
    // file to show the sorting, and tipsy.x merely begins like the category.
    Load("@language en\ntips/tip02 = b\ntips/tip01 = a\ntipsy.x = no\nprofile.k/d = K/D\n");
    Load("@language de\ntips/tip10 = c\ntips/tip01 = a\n");
    EXPECT_EQ(package.GetCategoryKeys("tips"),
              (std::vector<std::string>{"tips/tip01", "tips/tip02", "tips/tip10"}));
    // The category runs up to the slash, so the dot in profile.k belongs to it.
    EXPECT_EQ(package.GetCategoryKeys("profile.k"), (std::vector<std::string>{"profile.k/d"}));
    EXPECT_TRUE(package.GetCategoryKeys("none").empty());
}

TEST_F(LocalizationPackageTest, RightToLeftTextsComeReorderedWithDigitsInOrder) {
    // Logical order: shin-lamed-bet, blank, "2026", blank, the placeholder.
    Load(
        "@language he-x-test\n@direction rtl\n"
        "a.wave = \xD7\xA9\xD7\x9C\xD7\x91 2026 {[0]}\n");
    EXPECT_TRUE(package.IsRightToLeft("he-x-test"));
    // Display order from the left: the placeholder, "2026" still in reading order, the word reversed.
    EXPECT_EQ(Text(package.GetTermText("a.wave")), "{[0]} 2026 \xD7\x91\xD7\x9C\xD7\xA9");
    // Values go into the text after it has been reordered, so 7 takes the placeholder's position
    // at the left.
    EXPECT_EQ(Text(Loc::Translate("a.wave", {"7"})), "7 2026 \xD7\x91\xD7\x9C\xD7\xA9");
}

TEST(RightToLeft, LinesReorderOnTheirOwnAndBadUtf8IsRefused) {
    // Each Hebrew letter is two bytes, and the letters change places, not the bytes. If the text
    // were reordered as one run, 12 would move ahead of the word.
    EXPECT_EQ(ToDisplayOrder("\xD7\x90\xD7\x91\n12"), std::optional<std::string>("\xD7\x91\xD7\x90\n12"));
    // The byte FF cannot occur in UTF-8; the result is no text at all, not a partial one.
    EXPECT_EQ(ToDisplayOrder("\xFF"), std::nullopt);
}

TEST(LocalizationPackageFolder, LoadsEveryLanguageFileInNameOrder) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("loc-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    // Written before a.lang, so the order a, b must come from the names. The temporary stream
    // closes its file at the end of the statement, before the folder is read. The third line has
    // no equals sign and is dropped.
    std::ofstream(folder / "b.lang") << "@language b\nx.y = B\nbroken\n";
    std::ofstream(folder / "a.lang") << "@language a\nx.y = A\n";
    // Must be passed over for its extension; read as a language file, it would fail for want of a
    // language.
    std::ofstream(folder / "notes.txt") << "not a language\n";
    LocalizationPackage package;
    const LoadStatus status = package.LoadFolder(folder);
    EXPECT_TRUE(status.Ok());
    EXPECT_EQ(package.GetLanguages(), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(status.Dropped.size(), 1u) << "the file's other lines load";
    // For a folder the origin is the file's full path, where LoadLanguage reports the name it was
    // given.
    EXPECT_EQ(status.Dropped[0].Origin, (folder / "b.lang").string());
    EXPECT_EQ(status.Dropped[0].Line, 3u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace skyrend::localization::test
