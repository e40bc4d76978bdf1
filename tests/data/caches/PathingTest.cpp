/*
 * Checks how dotted paths such as weapons(12).amount are split into tokens and then walked through
 * a UserData record to write or read one value. A token with parentheses selects a sequence
 * element by its id, not by position; a plain token names a field. The fixture holds a small
 * record and a log, and its Set and Get run the two walks on them. Problems are seen as logged
 * lines and null results. The last tests cover table building and value conversion.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/caches/Pathing.h"
#include "data/webservices/UserData.h"
#include "support/RecordingLog.h"

namespace skyrend::data {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class PathingTest : public testing::Test {
protected:
    // The path tables are built first because a table built during a walk is logged. The log is
    // cleared last, so a test that expects an empty log sees only the lines of its own calls.
    PathingTest() {
        pathing.InitializePathCache<UserData>();
        user.Profile = std::make_shared<ProfileData>();
        user.Weapons.emplace();
        for (const int id : {3, 5}) {
            auto weapon = std::make_shared<PlayerWeaponData>();
            weapon->ID = id;
            weapon->Amount = 1;
            user.Weapons->push_back(weapon);
        }
        log->Clear();
    }

    void Set(const std::string& path, const nlohmann::json& value) {
        pathing.SetValue(RecordRef::Of(user), path, value);
    }
    nlohmann::json Get(const std::string& path) { return pathing.GetValue(RecordRef::Of(user), path); }
    std::vector<int> WeaponIDs() const {
        std::vector<int> ids;
        for (const auto& weapon : *user.Weapons) ids.push_back(weapon->ID);
        return ids;
    }

    // Members are initialised in the order of declaration, so log must stay above pathing, which
    // takes it in its initialiser.
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    Pathing pathing{log};
    UserData user;
};

TEST(PathTokenTest, SelectorsAndPlainKeys) {
    EXPECT_THAT(Pathing::Pathify("badges(5).is_owned"),
                ElementsAre(PathToken{"badges", true, 5}, PathToken{"is_owned", false, 0}));
    struct Case {
        const char* token;
        PathToken expected;
    };
    // The last "(" opens the selector, so weapons(12)(13) splits into the name weapons(12) and the
    // id 13. Spaces around the number and text after ")" are ignored. A selector without a usable
    // number gives -1: letters, 99999999999, which is too large for 32 bits, or a ")" that comes
    // before the "(". Plain keys carry 0 instead.
    for (const Case& c :
         {Case{"avatars( 7 )", {"avatars", true, 7}}, Case{"weapons(x)", {"weapons", true, -1}},
          Case{"weapons(12)(13)", {"weapons(12)", true, 13}}, Case{"w(-4)tail", {"w", true, -4}},
          Case{"w(99999999999)", {"w", true, -1}}, Case{"w)3(", {"w)3", true, -1}},
          Case{"plain", {"plain", false, 0}}, Case{"", {"", false, 0}}}) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(Pathing::PathifyToken(c.token), c.expected);
    }
    EXPECT_FALSE(Pathing::IsArrayToken(std::nullopt));
    EXPECT_EQ(Pathing::ParseArrayToken("no_parentheses"),
              (std::pair<std::optional<std::string>, std::int32_t>{std::nullopt, -1}));
    // Empty pieces are kept, so an empty path still yields one token and is looked up as a
    // property with an empty name.
    EXPECT_THAT(Pathing::Split(""), ElementsAre(""));
    EXPECT_THAT(Pathing::Split("a..b"), ElementsAre("a", "", "b"));
}

TEST_F(PathingTest, AMissingElementIsAppendedOnceWithItsId) {
    Set("weapons(12).amount", 2);
    EXPECT_THAT(WeaponIDs(), ElementsAre(3, 5, 12));
    EXPECT_EQ(user.Weapons->back()->Amount, 2);
    EXPECT_EQ(user.Weapons->back()->WeaponKills, 0);
    Set("weapons(12).amount", 2);
    EXPECT_THAT(WeaponIDs(), ElementsAre(3, 5, 12));
    EXPECT_EQ(Get("weapons(12).amount"), 2);
    // An unreadable selector is not refused at this level: it becomes the id -1, and the write
    // appends an element with that id without logging anything.
    Set("weapons(x).amount", 4);
    EXPECT_THAT(WeaponIDs(), ElementsAre(3, 5, 12, -1));
    EXPECT_THAT(log->Lines(), IsEmpty());
}

TEST_F(PathingTest, PlainKeysReachNestedRecordsInPlace) {
    const auto profile = user.Profile;
    Set("profile.gold", 150);
    EXPECT_EQ(user.Profile, profile);  // shared holders see the change
    EXPECT_EQ(profile->Gold, 150);
    // The fixture leaves avatars unset, so this write has to create the sequence as well as the
    // element with id 7.
    Set("avatars( 7 ).is_owned", true);
    ASSERT_TRUE(user.Avatars);
    EXPECT_EQ((*user.Avatars)[0]->ID, 7);
    EXPECT_TRUE((*user.Avatars)[0]->IsOwned);
    Set("weapon_types(4).blueprints_collected", "10");  // inherited "id", decimal text
    EXPECT_EQ((*user.WeaponTypes)[0]->ID, 4);
    EXPECT_EQ((*user.WeaponTypes)[0]->BlueprintsCollected, 10);
    Set("store_slots(1).item_type", 2.0);  // an enumeration takes the member of that number
    EXPECT_EQ(static_cast<int>((*user.DynamicStoreSlots)[0]->ItemType), 2);
    Set("game_version", 41);
    EXPECT_EQ(user.GameVersion, 41);
    EXPECT_THAT(log->Lines(), IsEmpty());
}

TEST_F(PathingTest, EveryPathProblemIsLoggedAndLeavesTheRecordAlone) {
    struct Case {
        const char* path;
        std::vector<std::string> errors;  // fragments, one per logged line
    };
    const std::vector<Case> cases = {
        {"weapons.amount",
         {"Error: Could not parse token [weapons] because it wasn't expected to be an array but was: "}},
        {"profile(3).gold",
         {"Error: Could not parse token [profile] because it was expected to be an array but wasn't: ",
          "Error: Could not parse path [profile(3).gold] in "}},
        {"nosuch.x",
         {"Error: Could not parse token [nosuch] because the property wasn't found in type UserData, path: "
          "nosuch.x"}},
        {"", {"Error: Could not parse token [] because the property wasn't found in type UserData, path: "}},
        {"weapons(12)(13).amount",
         {"Error: Could not parse array element [13] because the array could not be found: weapons(12)",
          "Error: Could not parse path [weapons(12)(13).amount] in "}},
        {"profile.gold.deeper",
         {"Error: Could not parse token [deeper] because the property wasn't found in type int, path: "
          "profile.gold.deeper"}},
        {"clan.clan.name", {"Error: Could not parse path [clan.clan.name] in "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log->Clear();
        Set(c.path, 9);
        // This must stop the test on a mismatch, because the loop below indexes the logged lines
        // by the number of expected fragments.
        ASSERT_EQ(log->Lines().size(), c.errors.size());
        for (std::size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_THAT(log->Lines()[i], HasSubstr(c.errors[i]));
    }
    // No case may leave a trace: weapons(12)(13).amount must not have appended a weapon, and
    // profile.gold.deeper must not have stored 9 in gold.
    EXPECT_THAT(WeaponIDs(), ElementsAre(3, 5));
    EXPECT_EQ(user.Profile->Gold, 0);
}

TEST_F(PathingTest, UndefinedInputsNeverCrash) {
    const std::vector<std::pair<std::string, nlohmann::json>> inputs = {
        {"weapons(3)", 1},                 // ends at an element
        {"weapons)3(.amount", 1},          // ")" before "("
        {"badges(5).is_owned", "TRUE"},    // a sequence that was absent
        {"profile.gold", "not a number"},  // not convertible
        {"profile.gold", 1e20},            // does not fit
        {"profile.alias", 2.5},            // a real for a text field
        {"profile.need_new_alias", "maybe"},
        {"tutorial_list(1).x", 1},  // a sequence of values
    };
    for (const auto& [path, value] : inputs) {
        SCOPED_TRACE(path);
        Set(path, value);
        (void)Get(path);
    }
    // Neither the text nor 1e20, which is beyond the 32-bit range, reached gold, so it keeps its
    // starting 0. The badges sequence, in contrast, was created on demand, and "TRUE" was accepted
    // as a boolean.
    EXPECT_EQ(user.Profile->Gold, 0);
    EXPECT_TRUE(user.Profile->Alias.empty());
    ASSERT_TRUE(user.Badges);
    EXPECT_TRUE((*user.Badges)[0]->IsOwned);
    EXPECT_THAT(log->Lines(), testing::Contains(HasSubstr("Could not set token [gold] in ProfileData")));
}

TEST_F(PathingTest, TheGetWalkReadsValuesAndReportsUnknownKeys) {
    Set("profile.xp", 77);
    EXPECT_EQ(Get("profile.xp"), 77);
    EXPECT_EQ(pathing.GetInt32(RecordRef::Of(user), Pathing::Split("weapons(5).amount")), 1);
    // Reading does not append the missing element as a write would. Both failures below return
    // null, so only the log tells a missing element from a misspelt key.
    EXPECT_TRUE(Get("weapons(99).amount").is_null());
    EXPECT_THAT(log->Lines(), IsEmpty());  // a missing element is not an error
    EXPECT_TRUE(Get("profile.nosuch").is_null());
    EXPECT_THAT(log->Lines(), ElementsAre("Error: Could not parse path [nosuch] in ProfileData"));
}

// This instance skips InitializePathCache, so it builds a table for a type when the walk first
// reaches it: UserData, then ProfileData. Each build is logged, yet the value is still written.
TEST_F(PathingTest, TablesBuiltAfterPreCachingAreReported) {
    Pathing late(log);
    late.SetValue(RecordRef::Of(user), "profile.gold", 5);
    EXPECT_THAT(log->Lines(),
                ElementsAre(HasSubstr("A pathing table was built at runtime (all types should be pre-cached "
                                      "at startup): UserData"),
                            HasSubstr("at startup): ProfileData")));
    EXPECT_EQ(user.Profile->Gold, 5);
}

TEST(PathingConversionTest, IntegersAndBooleans) {
    struct IntCase {
        nlohmann::json value;
        std::optional<std::int32_t> expected;
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text must be
    // a whole number, with spaces and a sign allowed, so "1.5" fails although the number 2.5
    // converts. 4294967296 does not fit and gives no value instead of wrapping round to 0.
    for (const IntCase& c :
         {IntCase{nullptr, 0}, IntCase{true, 1}, IntCase{false, 0}, IntCase{-7, -7}, IntCase{2.5, 2},
          IntCase{3.5, 4}, IntCase{-2.5, -2}, IntCase{"12", 12}, IntCase{" +8 ", 8},
          IntCase{"1.5", std::nullopt}, IntCase{"x", std::nullopt}, IntCase{4294967296LL, std::nullopt},
          IntCase{nlohmann::json::array(), std::nullopt}}) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(Pathing::ToInt32(c.value), c.expected);
    }
    struct BoolCase {
        nlohmann::json value;
        std::optional<bool> expected;
    };
    // Text is matched without regard to case, but only the words true and false count; "yes" gives
    // no value, which callers must tell apart from false.
    for (const BoolCase& c :
         {BoolCase{nullptr, false}, BoolCase{0, false}, BoolCase{2, true}, BoolCase{0.0, false},
          BoolCase{"TRUE", true}, BoolCase{"False", false}, BoolCase{"yes", std::nullopt}}) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(Pathing::ToBoolean(c.value), c.expected);
    }
}

}  // namespace
}  // namespace skyrend::data
