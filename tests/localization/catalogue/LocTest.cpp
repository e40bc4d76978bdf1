#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/LocalizationFixture.h"
#include "localization/catalogue/LocKeys.h"
#include "localization/catalogue/LocTranslation.h"

namespace skyrend::localization::test {
namespace {

class LocTranslate : public LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        Load(
            "@language en\n"
            "gameplay.alpha = Alpha\n"
            "gameplay.joinedteam = {[0]} joined {[1]}\n"
            "general.you = You\n"
            "armory.accuracy = Accuracy\n"
            "test.ten = {[0]}{[1]}{[2]}{[3]}{[4]}{[5]}{[6]}{[7]}{[8]}{[9]}\n");
    }
};

TEST_F(LocTranslate, PlainLookUpAndTryLookUp) {
    EXPECT_EQ(Text(Loc::Translate(Loc::Key::armory_accuracy)), "Accuracy");
    EXPECT_EQ(Text(Loc::Translation::armory_accuracy()), "Accuracy");
    // Starts non-empty, so that the failed look-up further down proves the output is cleared and
    // not just left alone.
    std::string_view text = "stale";
    EXPECT_TRUE(Loc::TryTranslate("general.you", text));
    EXPECT_EQ(text, "You");
    EXPECT_FALSE(Loc::TryTranslate("api/not.a.term", text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(Text(Loc::Translate("api/not.a.term")), "<none>");
    EXPECT_EQ(Text(Loc::Translate("")), "<none>");
    EXPECT_EQ(Text(Loc::Translate("api/not.a.term", {"x"})), "<none>");
}

TEST_F(LocTranslate, EachPositionalCallStartsFromAnEmptyMap) {
    EXPECT_EQ(Text(Loc::Translate(Loc::Key::gameplay_joinedteam, {"Mira", "Bravo"})), "Mira joined Bravo");
    // Were values kept from the call before, {[1]} would show Bravo here.
    EXPECT_EQ(Text(Loc::Translate(Loc::Key::gameplay_joinedteam, {"Oskar"})), "Oskar joined {[1]}");
    EXPECT_EQ(Text(Loc::Translate(Loc::Key::gameplay_joinedteam, std::vector<std::string>{})),
              "{[0]} joined {[1]}");
}

TEST_F(LocTranslate, AValueThatIsATermKeyShowsItsText) {
    // The second value is itself a key, so it is looked up and shows Alpha; "Mira" is no key and
    // goes in as it is.
    EXPECT_EQ(Text(Loc::Translate(Loc::Key::gameplay_joinedteam, {"Mira", Loc::Key::gameplay_alpha})),
              "Mira joined Alpha");
}

TEST_F(LocTranslate, ValuesAreNeverReadAsPlaceholders) {
    // A second pass over the filled text would turn the inserted {[1]} into x and give "x joined
    // x".
    EXPECT_EQ(Text(Loc::Translate(Loc::Key::gameplay_joinedteam, {"{[1]}", "x"})), "{[1]} joined x");
}

TEST_F(LocTranslate, AnEleventhValueIsLoggedAndDropped) {
    // Ten values fit, for the names 0 to 9, so the eleventh has no place to go.
    const std::vector<std::string> values{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "eleventh"};
    EXPECT_EQ(Text(Loc::Translate("test.ten", values)), "abcdefghij");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Warning: "), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("eleventh"), std::string::npos);
}

TEST_F(LocTranslate, UnknownAndUnclosedPlaceholdersStayAsWritten) {
    Load("@language xx\nodd.text = {[{[0]}]} {[x]} {[1\n");
    ASSERT_TRUE(package.SetCurrentLanguage("xx"));
    // The outer {[ does not swallow the inner placeholder: {[0]} becomes A inside it, and the
    // resulting {[A]} is left alone. No value is named x, and {[1 never closes.
    EXPECT_EQ(Text(Loc::Translate("odd.text", {"A"})), "{[A]} {[x]} {[1");
}

TEST_F(LocTranslate, MapFormAppliesTheCallersNames) {
    ParameterMap parameters;
    parameters.Set("1", "Bravo");
    EXPECT_EQ(Text(Loc::Translate(Loc::Key::gameplay_joinedteam, parameters)), "{[0]} joined Bravo");
}

// Uses TEST without the fixture, and needs fixture tests that ran earlier in the same process to
// have left no package bound.
TEST(LocUnbound, NothingHasATextWithoutAPackage) {
    ASSERT_EQ(Loc::BoundPackage(), nullptr);
    EXPECT_EQ(Loc::Translation::armory_accuracy(), std::nullopt);
    EXPECT_EQ(Loc::Translate(Loc::Key::armory_accuracy, {"x"}), std::nullopt);
}

}  // namespace
}  // namespace skyrend::localization::test
