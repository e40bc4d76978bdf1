/*
 * Loads the language files of two content folders into one package and holds them against the
 * catalogue of keys. The set-up fails on a folder that does not load and on each dropped line,
 * then makes English current. Most checks then ask the package for a text in a named language. The
 * right-to-left test has to switch the current language instead, because Loc::Translate takes no
 * language.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BuildPaths.h"
#include "localization/LocalizationFixture.h"
#include "localization/catalogue/LocCatalogue.h"
#include "localization/catalogue/LocKeys.h"
#include "localization/catalogue/LocTranslation.h"
#include "localization/texts/TermPicks.h"

namespace skyrend::localization::test {
namespace {

// Counts matches that do not overlap, since each search resumes behind the whole previous match:
// "aa" occurs twice in "aaaa". The part must not be empty, or the search would find the same
// position for ever.
std::size_t Occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

class ShippedTexts : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        const LoadStatus shipped = package.LoadFolder(std::string(SKYREND_CONTENT_DIR) + "/Localization");
        // A failed ASSERT in SetUp also keeps the test body from running, so no test goes on with
        // half the texts.
        ASSERT_TRUE(shipped.Ok()) << to_string(shipped.Error) << " " << shipped.Origin << ":" << shipped.Line;
        const LoadStatus generated =
            package.LoadFolder(std::string(SKYREND_CATALOGUE_CONTENT_DIR) + "/Localization");
        ASSERT_TRUE(generated.Ok()) << to_string(generated.Error) << " " << generated.Origin << ":"
                                    << generated.Line;
        // The game would load the others without a dropped line: every shipped line must read.
        for (const LoadStatus* status : {&shipped, &generated}) {
            // ADD_FAILURE does not stop the loop, so one run reports all the dropped lines with
            // their places.
            for (const DroppedLine& line : status->Dropped)
                ADD_FAILURE() << to_string(line.Error) << " " << line.Origin << ":" << line.Line;
        }
        // The first language loaded would otherwise be current, which depends on file names.
        ASSERT_TRUE(package.SetCurrentLanguage("en"));
    }
};

TEST_F(ShippedTexts, EnglishHasATextForEveryKeyWithThePlaceholdersItsCallersFill) {
    std::set<std::string_view> keys;
    for (const auto& entry : Loc::Catalogue::Entries()) {
        // Collected for the reverse check after this loop, from the files back to the catalogue.
        keys.insert(entry.Key);
        const auto text = package.GetTermText(entry.Key, "en");
        ASSERT_TRUE(text.has_value()) << "no English text for " << entry.Key;
        EXPECT_FALSE(text->empty()) << entry.Key;
        // Each parameter must appear at least once; a text may repeat one. With two parameters,
        // {[0]} and {[1]} are required here and {[2]} to {[9]} are forbidden below.
        for (int i = 0; i < entry.ParameterCount; ++i) {
            EXPECT_GE(Occurrences(*text, "{[" + std::to_string(i) + "]}"), 1u) << entry.Key << ": " << *text;
        }
        // No placeholder the callers leave unfilled (challenge texts get their requirement as "0").
        const int filled = entry.Category == "challenges" ? 1 : entry.ParameterCount;
        // Stops at 9 because a positional call fills at most ten values. For a challenge without
        // parameters {[0]} is thus allowed, though not required.
        for (int i = filled; i < 10; ++i) {
            EXPECT_EQ(Occurrences(*text, "{[" + std::to_string(i) + "]}"), 0u) << entry.Key << ": " << *text;
        }
    }
    // The other direction: in these three categories, a key found in the files but not in the
    // catalogue is an error, which catches a misspelt key.
    for (const auto& language : package.GetLanguages()) {
        for (const auto& category : {"tips", "api", "weapons"}) {
            for (const auto& key : package.GetCategoryKeys(category)) {
                EXPECT_TRUE(keys.count(key))
                    << language << " holds " << key << ", which is not in the catalogue";
            }
        }
    }
    // Exactly one, because SplitHoldToStart gives nothing for a text with none or two.
    EXPECT_EQ(Occurrences(*package.GetTermText(Loc::Key::gameplay_holdtostart, "en"), "{[0]}"), 1u);
}

TEST_F(ShippedTexts, EveryLanguageNamesItselfDistinctly) {
    std::set<std::string> names;
    for (const auto& language : package.GetLanguages()) {
        const auto name = package.GetTermText(Loc::Key::settings_localizedlanguagename, language);
        ASSERT_TRUE(name.has_value()) << language;
        // The insert reports false when the name is already in the set, as happens when a language
        // file is copied and its name left unchanged.
        EXPECT_TRUE(names.insert(std::string(*name)).second) << language << " repeats the name " << *name;
    }
    // Without a lower bound the loop would also pass with hardly any languages loaded.
    EXPECT_GE(names.size(), 3u);
}

TEST_F(ShippedTexts, ThePseudoLanguageBracketsAndLengthensEveryTerm) {
    for (const auto& entry : Loc::Catalogue::Entries()) {
        const auto english = package.GetTermText(entry.Key, "en");
        const auto pseudo = package.GetTermText(entry.Key, "en-XA");
        ASSERT_TRUE(pseudo.has_value()) << entry.Key;
        EXPECT_EQ(pseudo->front(), '[') << entry.Key;
        EXPECT_EQ(pseudo->back(), ']') << entry.Key;
        // Both sizes count UTF-8 bytes, not letters.
        EXPECT_GT(pseudo->size(), english->size()) << entry.Key;
        for (int i = 0; i < entry.ParameterCount; ++i) {
            // The placeholders must come through the lengthening unaltered, or the callers' values
            // would find nothing to fill.
            EXPECT_GE(Occurrences(*pseudo, "{[" + std::to_string(i) + "]}"), 1u) << entry.Key;
        }
    }
}

TEST_F(ShippedTexts, TheRightToLeftTestLanguageComesReordered) {
    const auto languages = package.GetLanguages();
    std::string rtl;
    for (const auto& language : languages) {
        // Finds the language by its direction, so no code is fixed here; with several such
        // languages the last one is used.
        if (package.IsRightToLeft(language)) rtl = language;
    }
    ASSERT_FALSE(rtl.empty());
    ASSERT_TRUE(package.SetCurrentLanguage(rtl));
    // "Wave {[0]}" in the test language: the number stays whole and reads left to right.
    const auto text = Loc::Translate(Loc::Key::game_survivalwavenumber, {"12"});
    ASSERT_TRUE(text.has_value());
    // The number follows the word in reading order, so in display order it stands at the far left,
    // at offset 0. Reversed digits would read 21 and not be found.
    EXPECT_EQ(text->find("12"), 0u) << *text;
    const auto points = Loc::Translation::points_example();
    ASSERT_TRUE(points.has_value());
    // Here the number is read first, so it ends up to the right of the word, with its comma and
    // digits still in order.
    EXPECT_NE(points->find("1,000"), std::string_view::npos) << *points;
    EXPECT_NE(points->find("1,000"), 0u) << "the Hebrew word should come first from the left";
    // Reordering must leave the placeholder whole, or there would be nothing to cut at.
    EXPECT_TRUE(TermPicks::SplitHoldToStart(*Loc::Translate(Loc::Key::gameplay_holdtostart)).has_value());
}

}  // namespace
}  // namespace skyrend::localization::test
