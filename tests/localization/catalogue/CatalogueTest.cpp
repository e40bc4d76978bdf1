/*
 * Checks the catalogue of localization keys in which each entry ties a key to its category, member
 * name, constant and accessor. The first tests look at the table itself: how names are made from
 * keys, how many there are and how they are sorted. The last ones load small language texts into
 * the package that the fixture binds to Loc and read them back through the accessors, so they
 * depend on that binding and on the current language.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "localization/LocalizationFixture.h"
#include "localization/catalogue/LocCatalogue.h"
#include "localization/catalogue/LocKeys.h"
#include "localization/catalogue/LocTranslation.h"

namespace skyrend::localization::test {
namespace {

using Loc::Catalogue::Entries;

TEST(CatalogueNames, MembersFollowTheKeys) {
    // Each replaced character gives one underscore and runs are not merged: in
    // "description._NOPE(Frenzy)" the dot becomes one, the existing one stays and each bracket
    // becomes another, giving description__NOPE_Frenzy_. The class name follows the same rule, and
    // a key without a slash sits directly in Loc::Key.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {Loc::Key::profile_k::d, "profile.k/d"},
        {Loc::Key::profile_w::l, "profile.w/l"},
        {Loc::Key::app_store::Store_description_1_60, "app store/Store description 1.60"},
        {Loc::Key::badges::name__FFCC33, "badges/name.#FFCC33"},
        {Loc::Key::badges::name_Don_tSneeze, "badges/name.Don'tSneeze"},
        {Loc::Key::weapons::name_Melee_, "weapons/name.Melee!"},
        {Loc::Key::weapons::description_13_Dragon_sBreath, "weapons/description.13.Dragon'sBreath"},
        {Loc::Key::weapons::name_33__Blessed, "weapons/name.33.#Blessed"},
        {Loc::Key::weapons::name_DeadMan_sGrenade, "weapons/name.DeadMan'sGrenade"},
        {Loc::Key::medals::description__NOPE_Frenzy_, "medals/description._NOPE(Frenzy)"},
        {Loc::Key::medals::name_Mr_Gibs, "medals/name.Mr.Gibs"},
        {Loc::Key::pushnotifications::member_request_received, "pushnotifications/member-request-received"},
        {Loc::Key::api::party_chat_invalidMessage, "api/party.chat.invalidMessage"},
        {Loc::Key::armory_accuracy, "armory.accuracy"},
        {Loc::Key::quitppopup_description_practice, "quitppopup.description.practice"},
        {Loc::Key::avatars::name_2_BLue, "avatars/name.2.BLue"},
    };
    for (const auto& [constant, key] : cases) EXPECT_EQ(constant, key);
}

TEST(CatalogueNames, EveryMemberIsTheNamePartWithOtherCharactersReplacedAndUniquePerClass) {
    std::map<std::string_view, std::set<std::string_view>> members;
    for (const auto& entry : Entries()) {
        // The first slash splits the key: "profile.k/d" gives category "profile.k" and name "d".
        // The category keeps its own characters; without a slash it is empty and the whole key is
        // the name.
        const std::size_t slash = entry.Key.find('/');
        const std::string_view name =
            slash == std::string_view::npos ? entry.Key : entry.Key.substr(slash + 1);
        EXPECT_EQ(entry.Category,
                  slash == std::string_view::npos ? std::string_view{} : entry.Key.substr(0, slash));
        std::string expected(name);
        for (char& c : expected) {
            const bool keep =
                (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
            if (!keep) c = '_';
        }
        EXPECT_EQ(entry.Member, expected) << entry.Key;
        // The constant is reached by pointer, which ties the table's entry to the value that
        // callers use.
        EXPECT_EQ(*entry.Constant, entry.Key);
        // Replacing characters can make two keys collide: "name.a" and "name_a" would both become
        // name_a. The insert fails on the second. Names may repeat across categories, as each has
        // its own set.
        EXPECT_TRUE(members[entry.Category].insert(entry.Member).second) << entry.Key;
    }
}

TEST(CatalogueContents, CountsPerCategory) {
    // The empty category holds the keys without a slash. Adding or removing a key means changing
    // its category's count here and the total below, which is the sum of these.
    const std::map<std::string_view, std::size_t> expected{
        {"", 1018},
        {"api", 146},
        {"app store", 4},
        {"avatars", 362},
        {"badges", 249},
        {"challenges", 160},
        {"gamemodes", 20},
        {"jets", 76},
        {"leagues", 35},
        {"maps", 30},
        {"medals", 151},
        {"mutators", 40},
        {"perks", 58},
        {"playlists", 14},
        {"profile.k", 1},
        {"profile.w", 1},
        {"pushnotifications", 8},
        {"seasons", 21},
        {"seasontiers", 10},
        {"stages", 24},
        {"store", 5},
        {"tips", 62},
        {"weapons", 1867},
    };
    std::map<std::string_view, std::size_t> counts;
    for (const auto& entry : Entries()) ++counts[entry.Category];
    // Compares whole maps, so a new or vanished category fails as well as a wrong count.
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(Entries().size(), 4362u);
}

TEST(CatalogueContents, KeysStandInOrdinalOrderWithinEachClass) {
    // The last key seen in each class, so the order is checked per class even if the classes were
    // mixed in the table.
    std::map<std::string_view, std::string_view> last;
    for (const auto& entry : Entries()) {
        auto [it, first] = last.emplace(entry.Category, entry.Key);
        if (!first) {
            // Strictly less, so a key that appears twice in a row fails too.
            EXPECT_LT(it->second.compare(entry.Key), 0) << it->second << " before " << entry.Key;
            it->second = entry.Key;
        }
    }
    const auto position = [](std::string_view key) {
        for (std::size_t i = 0; i < Entries().size(); ++i) {
            if (Entries()[i].Key == key) return i;
        }
        // Not fatal: the failure is recorded and the search returns 0, so the remaining pairs are
        // still checked.
        ADD_FAILURE() << key << " missing";
        return std::size_t{0};
    };
    // Pairs where byte order differs from natural or case-blind order: "stage10" precedes "stage2"
    // as '1' < '2', "playerID" precedes "playerhistory" as capitals sort before small letters, and
    // "name.1." precedes "name.10" as '.' sorts before '0'.
    const std::pair<std::string_view, std::string_view> before[] = {
        {"api/user.editLoadout.invalidWeapon", "api/user.editLoadoutDontHaveItem"},
        {"party.joinedMessage", "party.joining"},
        {"profile.playerID", "profile.playerhistory"},
        {"stages/name.stage10", "stages/name.stage2"},
        {"mutators/description.Transfusion", "mutators/description.micro"},
        {"avatars/name.2.BLue", "avatars/name.2.Base"},
        {"medals/name.AFK", "medals/name.Accomplice"},
        {"challenges/description.FTUEPlayWithSquad", "challenges/description.FewestDeaths"},
        {"weapons/name.1.Woodland", "weapons/name.10.Arctic"},
        {"weapons/description.19.Woodland", "weapons/description.2.Arctic"},
        {"weapons/name.33.#Blessed", "weapons/name.33.Arctic"},
        {"badges/name.#FFCC33", "badges/name.1stSquadron"},
    };
    for (const auto& [first, second] : before) {
        EXPECT_LT(position(first), position(second)) << first << " / " << second;
    }
}

class CatalogueAccessors : public LocalizationFixture {};

// Every text contains its own key, so an accessor wired to a neighbour's key returns a text that
// does not match. The language prefix shows which language answered.
TEST_F(CatalogueAccessors, EveryAccessorReadsItsOwnKey) {
    std::string english = "@language en\n";
    std::string other = "@language xx\n";
    for (const auto& entry : Entries()) {
        english += std::string(entry.Key) + " = en " + std::string(entry.Key) + "\n";
        other += std::string(entry.Key) + " = xx " + std::string(entry.Key) + "\n";
    }
    // A fatal check inside Load ends only Load, not this test, so a rejected text is followed by a
    // failed read below.
    Load(english);
    Load(other);
    for (const auto& entry : Entries()) {
        // Fatal, so a general fault stops at the first entry and does not print thousands of
        // failures. English is read without being selected, as it was loaded first.
        ASSERT_EQ(Text(entry.Accessor()), "en " + std::string(entry.Key));
    }
    ASSERT_TRUE(package.SetCurrentLanguage("xx"));
    for (const auto& entry : Entries()) {
        ASSERT_EQ(Text(entry.Accessor()), "xx " + std::string(entry.Key));
    }
}

// The same accessor is called before and after the switch, so it must look the text up at each
// call and not keep the first result.
TEST_F(CatalogueAccessors, ALanguageSwitchShowsAtTheNextRead) {
    Load("@language en\nweapons/name.13.Ember = Ember Badger\n");
    Load("@language de\nweapons/name.13.Ember = Glut-Badger\n");
    EXPECT_EQ(Text(Loc::Translation::weapons::name_13_Ember()), "Ember Badger");
    ASSERT_TRUE(package.SetCurrentLanguage("de"));
    EXPECT_EQ(Text(Loc::Translation::weapons::name_13_Ember()), "Glut-Badger");
    EXPECT_EQ(Text(Loc::Translation::weapons::name_13_Vireo()), "<none>");
}

}  // namespace
}  // namespace skyrend::localization::test
