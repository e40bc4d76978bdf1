// The clan screens' decisions on their own: the random tag, the minimum-valor choices, the checks of a
// clan and of a tag in their order, the clan screen's layout, the roster's actions, and the friend reward
// panel's progress from the installs credited and still to collect.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "ui/social/ClanRules.h"
#include "ui/social/FriendReward.h"

namespace skyrend::ui {
namespace {

using namespace ClanRules;

// The seed is fixed, so each run repeats the same 4000 draws and a failure can be reproduced.
TEST(ClanRules, TheRandomTagNeverRepeatsThePrimaryColourAndReachesEveryOtherOne) {
    std::mt19937 random(7);
    std::set<std::int32_t> secondaries;
    for (int i = 0; i < 4000; ++i) {
        const TagLook look = RandomTag(random);
        ASSERT_NE(look.Primary, look.Secondary);
        ASSERT_GE(look.Primary, 0);
        ASSERT_LT(look.Secondary, ClanColorCount);
        ASSERT_GE(look.Symbol, 1);
        ASSERT_LE(look.Symbol, ClanSymbolCount);
        // Beside primary 0 the secondary can't be 0, which leaves 1 to 15. Fifteen distinct values
        // with 15 as the greatest show that leaving out the primary costs no colour at the upper
        // end of the range.
        if (look.Primary == 0) secondaries.insert(look.Secondary);
    }
    EXPECT_EQ(secondaries.size(), 15u) << "colours 1..15 all drawn beside primary 0";
    EXPECT_EQ(*secondaries.rbegin(), 15);
}

TEST(ClanRules, AMinimumValorThatIsNotAnOptionStartsThePickerAtZero) {
    EXPECT_EQ(MinValorOptions().size(), 31u);
    // The options step by 100 from 0 to 3000, so a listed valor sits at valor / 100: 3000 is
    // position 30, the last of 31. 150 falls between two options, 3100 above and -100 below them.
    // Position 0 can therefore mean either a real 0 or a value that isn't listed.
    const std::pair<std::int32_t, std::size_t> cases[] = {{0, 0},   {100, 1},  {3000, 30},
                                                          {150, 0}, {3100, 0}, {-100, 0}};
    for (const auto& [valor, position] : cases) EXPECT_EQ(ValorPosition(valor), position) << valor;
}

TEST(ClanRules, AClanIsCheckedForNameThenMottoThenTag) {
    const auto clan = [](std::string name, std::string motto, std::string tag) {
        data::ClanData c;
        c.Name = std::move(name);
        c.Motto = std::move(motto);
        c.tag = std::move(tag);
        return c;
    };
    // Each invalid clan also fails the later checks, so the result shows which check comes first:
    // with everything empty it is the name, and with a name but no motto or tag it is the motto.
    EXPECT_EQ(ValidateClan(clan("", "", "")), ClanCheck::EnterName);
    EXPECT_EQ(ValidateClan(clan("Hawks", "", "")), ClanCheck::EnterMotto);
    EXPECT_EQ(ValidateClan(clan("Hawks", "Fly", "")), ClanCheck::TagTooShort);
    EXPECT_EQ(ValidateClan(clan("Hawks", "Fly", "HWK")), ClanCheck::Valid);
}

TEST(ClanRules, ATagIsCheckedForColoursThenChangesThenLength) {
    // The tag as it was when the editor opened, which the changes are measured against: symbol,
    // primary colour, secondary colour, letters.
    const TagChoice opening{4, 1, 2, "HWK"};
    struct Case {
        TagChoice now;
        bool hasClan;
        TagCheck expected;
    };
    // Three and four characters pass the length check, while none, two and five fail. The
    // unchanged tag stops at NoChanges, but "AB" differs from the opening "HWK" and so gets as far
    // as the length. The same valid "HAWK" is sent for an existing clan and only applied locally
    // without one.
    const Case cases[] = {
        {{4, 3, 3, "HWK"}, true, TagCheck::SameColor},
        {{4, 2, 2, "AB"}, true, TagCheck::SameColor},  // first whatever else is wrong
        {{4, 1, 2, "HWK"}, true, TagCheck::NoChanges},
        {{4, 1, 2, "AB"}, true, TagCheck::Length},
        {{4, 1, 2, "ABCDE"}, true, TagCheck::Length},
        {{4, 1, 2, ""}, true, TagCheck::Length},
        {{5, 1, 2, "HWK"}, true, TagCheck::Send},
        {{4, 1, 2, "HAWK"}, true, TagCheck::Send},
        {{4, 1, 2, "ÄÖÜ"}, true, TagCheck::Send},  // three characters in six bytes
        {{4, 1, 2, "HAWK"}, false, TagCheck::ApplyLocally},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckTag(c.now, opening, c.hasClan), c.expected) << c.now.Text;
}

TEST(ClanRules, TypedTagsAreUpperCasedAndCarryNoMarkup) {
    EXPECT_EQ(TagCharacter(U'a'), U'A');
    EXPECT_EQ(TagCharacter(U'7'), U'7');
    // Zero means that the character is dropped. Only the brackets go, not what they enclose, so
    // "<b>x" keeps its b and becomes "BX".
    EXPECT_EQ(TagCharacter(U'<'), 0u);
    EXPECT_EQ(TagCharacter(U'>'), 0u);
    EXPECT_EQ(TagText("<b>x"), "BX");
    EXPECT_EQ(TagText("é1z"), "é1Z");
}

TEST(ClanRules, TheClanScreenShowsTheLockBelowTheClanLevelUnlessAClanIsGiven) {
    struct Case {
        // A context of 0 means that no clan was given to the screen.
        std::int32_t context, level;
        bool hasClan;
        LayoutChoice expected;
    };
    const Case cases[] = {
        {0, 4, true, {Layout::Locked, 0}},  // the own clan does not lift the lock
        {12, 4, false, {Layout::Roster, 12}}, {0, 5, false, {Layout::Join, 0}},
        {0, 5, true, {Layout::Roster, 9}},    {12, 5, true, {Layout::Roster, 12}},
    };
    for (const Case& c : cases) {
        // The own clan's id is 9 when there is one. A given 12 wins over it, and level 5 is the
        // first that opens the screen. The locked case expects id 0 although the player's clan is
        // 9.
        const LayoutChoice chosen = ChooseLayout(c.context, c.level, c.hasClan, c.hasClan ? 9 : 0);
        EXPECT_EQ(chosen.Shown, c.expected.Shown) << c.context << " " << c.level;
        EXPECT_EQ(chosen.ClanID, c.expected.ClanID);
    }
}

TEST(ClanRules, TheRosterOffersWhatThePlayerCanDoAboutTheShownClan) {
    // The owner defaults to 50, who isn't the player 1 passed as the last argument below, so Edit
    // can appear only where the owner is set to 1.
    const auto clan = [](data::ClanType type, std::int32_t owner = 50) {
        data::ClanData c;
        c.ClanID = 9;
        c.ClanType = type;
        c.OwnerID = owner;
        return c;
    };
    const RosterActions open = DecideActions(clan(data::ClanType::Open), false, 0, false, 1);
    EXPECT_TRUE(open.Join);
    EXPECT_EQ(open.JoinTerm, "social.joinclan");
    EXPECT_FALSE(open.Leave || open.Invitation || open.Edit);
    EXPECT_EQ(DecideActions(clan(data::ClanType::InviteOnly), false, 0, false, 1).JoinTerm,
              "social.requestjoinclan");
    EXPECT_FALSE(DecideActions(clan(data::ClanType::Closed), false, 0, false, 1).Join);

    const RosterActions invited = DecideActions(clan(data::ClanType::InviteOnly), false, 0, true, 1);
    EXPECT_TRUE(invited.Invitation);
    EXPECT_FALSE(invited.Join);
    EXPECT_TRUE(invited.JoinTerm.empty());

    // A member of clan 3 looking at clan 9 is offered nothing, even with an invitation to it and
    // an open type.
    const RosterActions other = DecideActions(clan(data::ClanType::Open), true, 3, true, 1);
    EXPECT_FALSE(other.Join || other.Leave || other.Invitation || other.Edit);
    const RosterActions own = DecideActions(clan(data::ClanType::Open, 1), true, 9, false, 1);
    EXPECT_TRUE(own.Leave && own.Edit);
    EXPECT_FALSE(DecideActions(clan(data::ClanType::Open), true, 9, false, 1).Edit)
        << "a member is no founder";
}

TEST(FriendRewardPanel, ProgressFollowsTheInstallsCreditedAndStillToCollect) {
    struct Case {
        std::int32_t attributed, toCollect, progress;
        std::array<bool, 3> done, ready;
    };
    // The rows follow one sum. Installs already collected are attributed minus toCollect, and
    // their remainder by 3 gives the done steps. Adding toCollect, capped at 3, gives the progress
    // and the ready steps. For 6 and 1: 5 collected leave 2 done, and 2 + 1 = 3 are ready.
    const Case cases[] = {
        {4, 0, 1, {true, false, false}, {true, false, false}},
        {3, 3, 3, {false, false, false}, {true, true, true}},
        {2, 2, 2, {false, false, false}, {true, true, false}},
        {5, 0, 2, {true, true, false}, {true, true, false}},
        {6, 1, 3, {true, true, false}, {true, true, true}},
    };
    for (const Case& c : cases) {
        const InstallRewardProgress state = InstallRewardState(c.attributed, c.toCollect);
        EXPECT_EQ(state.Progress, c.progress) << c.attributed << "/" << c.toCollect;
        EXPECT_FLOAT_EQ(state.Bar, static_cast<float>(c.progress) / 3.0f);
        EXPECT_EQ(state.Done, c.done) << c.attributed << "/" << c.toCollect;
        EXPECT_EQ(state.Ready, c.ready) << c.attributed << "/" << c.toCollect;
    }
}

}  // namespace
}  // namespace skyrend::ui
