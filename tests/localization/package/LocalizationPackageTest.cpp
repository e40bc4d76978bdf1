#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "localization/LocalizationFixture.h"
#include "localization/package/RightToLeft.h"

namespace skyrend::localization::test {
namespace {

TEST(LocalizationPackageLoad, MalformedFilesAddNothing) {
    const struct {
        std::string_view text;
        LocalizationError error;
        std::size_t line;
    } cases[] = {
        {"a.b = no language\n", LocalizationError::MissingLanguage, 1},
        {"# only a comment\n", LocalizationError::MissingLanguage, 0},
        {"@language en\n@colour red\n", LocalizationError::UnknownDirective, 2},
        {"@language en\na.b Accuracy\n", LocalizationError::MalformedLine, 2},
        {"@language en\n a.b = Accuracy\n", LocalizationError::MalformedLine, 2},
        {"@language en\na.b = one\\ttwo\n", LocalizationError::BadEscape, 2},
        {"@language en\na.b = \xC3\x28\n", LocalizationError::InvalidUtf8, 2},
        {"@language en\na.b = one\na.b = two\n", LocalizationError::DuplicateKey, 3},
    };
    for (const auto& c : cases) {
        LocalizationPackage package;
        const LoadStatus status = package.LoadLanguage(c.text, "case");
        EXPECT_EQ(status.Error, c.error) << c.text;
        EXPECT_EQ(status.Line, c.line) << c.text;
        EXPECT_TRUE(package.GetLanguages().empty());
    }
    LocalizationPackage package;
    ASSERT_TRUE(package.LoadLanguage("@language en\n", "first").Ok());
    EXPECT_EQ(package.LoadLanguage("@language en\n", "second").Error, LocalizationError::DuplicateLanguage);
    EXPECT_EQ(package.LoadLanguageFile("/nonexistent/xx.lang").Error, LocalizationError::FileUnreadable);
}

class LocalizationPackageTest : public LocalizationFixture {};

TEST_F(LocalizationPackageTest, TextsKeepEscapesBlanksAndEmptyTexts) {
    Load(
        "@language en\r\n"
        "a.lines = first\\nsecond \\\\ third\r\n"
        "app store/Store description 1.60 = Store text = with equals\n"
        "a.empty =\n");
    EXPECT_EQ(Text(package.GetTermText("a.lines")), "first\nsecond \\ third");
    EXPECT_EQ(Text(package.GetTermText("app store/Store description 1.60")), "Store text = with equals");
    EXPECT_EQ(Text(package.GetTermText("a.empty")), "");
}

TEST_F(LocalizationPackageTest, LanguagesInLoadOrderTheFirstIsCurrent) {
    Load("@language en\nsettings.localizedlanguagename = English\n");
    Load("@language de\nsettings.localizedlanguagename = Deutsch\n");
    EXPECT_EQ(package.GetLanguages(), (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(package.CurrentLanguage(), "en");
    EXPECT_FALSE(package.SetCurrentLanguage("fr"));
    EXPECT_EQ(package.CurrentLanguage(), "en");
    EXPECT_EQ(Text(package.GetTermText("settings.localizedlanguagename", "de")), "Deutsch");
}

TEST_F(LocalizationPackageTest, CategoryKeysAreTheUnionOfAllLanguagesInOrdinalOrder) {
    Load("@language en\ntips/tip02 = b\ntips/tip01 = a\ntipsy.x = no\nprofile.k/d = K/D\n");
    Load("@language de\ntips/tip10 = c\ntips/tip01 = a\n");
    EXPECT_EQ(package.GetCategoryKeys("tips"),
              (std::vector<std::string>{"tips/tip01", "tips/tip02", "tips/tip10"}));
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
    EXPECT_EQ(Text(Loc::Translate("a.wave", {"7"})), "7 2026 \xD7\x91\xD7\x9C\xD7\xA9");
}

TEST(RightToLeft, LinesReorderOnTheirOwnAndBadUtf8IsRefused) {
    EXPECT_EQ(ToDisplayOrder("\xD7\x90\xD7\x91\n12"), std::optional<std::string>("\xD7\x91\xD7\x90\n12"));
    EXPECT_EQ(ToDisplayOrder("\xFF"), std::nullopt);
}

TEST(LocalizationPackageFolder, LoadsEveryLanguageFileInNameOrder) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("loc-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "b.lang") << "@language b\nx.y = B\n";
    std::ofstream(folder / "a.lang") << "@language a\nx.y = A\n";
    std::ofstream(folder / "notes.txt") << "not a language\n";
    LocalizationPackage package;
    EXPECT_TRUE(package.LoadFolder(folder).Ok());
    EXPECT_EQ(package.GetLanguages(), (std::vector<std::string>{"a", "b"}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace skyrend::localization::test
