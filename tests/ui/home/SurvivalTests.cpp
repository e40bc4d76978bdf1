/*
 * Checks what one survival stage entry shows for a given player, squad and set of rewards. Each
 * case builds a small user record, passes it to ComputeSurvivalStage and compares the texts, the
 * lock, whether the entry can be pressed, the slider and the state of each reward. The localizers
 * echo key and parameter, so the expected strings show which text was chosen and what was put into
 * it. A second test covers a stage that has none before it.
 */
#include "ui/home/Survival.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/Stage.h"
#include "data/webservices/UserData.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::ui {
namespace {

// A stageID of 0 gives a player whose stage list exists but is empty, which is different from
// having no user data at all; the last test passes both.
std::shared_ptr<data::UserData> Player(std::int32_t stageID, std::int32_t highestWave,
                                       std::int32_t lastReward) {
    auto user = std::make_shared<data::UserData>();
    user->Profile = std::make_shared<data::ProfileData>();
    user->Profile->LastStageRewardID = lastReward;
    user->Stages.emplace();
    if (stageID > 0) {
        auto stage = std::make_shared<data::PlayerStageData>();
        stage->ID = stageID;
        stage->HighestWave = highestWave;
        user->Stages->push_back(stage);
    }
    return user;
}

TEST(SurvivalStageRows, LockTextsSquadRulesSliderAndRewardStates) {
    // Stage 2 with rewards at 5 and 10 waves. The slider runs between those two milestones, not
    // from zero.
    data::Stage stage;
    stage.ID = 2;
    stage.WavesToAdvance = 10;
    auto reward = [](std::int32_t id, std::int32_t waves) {
        auto r = std::make_shared<data::StageReward>();
        r->ID = id;
        r->StageID = 2;
        r->WavesRequired = waves;
        return std::shared_ptr<const data::StageReward>(r);
    };
    const std::vector<std::shared_ptr<const data::StageReward>> rewards{reward(3, 5), reward(4, 10)};
    using R = SurvivalRewardState;
    const struct {
        const char* what;
        std::shared_ptr<data::UserData> user;
        // An empty value stands for playing without a squad. In the last two rows the second flag
        // tells the host from a member who must leave the choice to the leader.
        SurvivalSquad squad;
        const char* waves;
        const char* locked;
        bool lock, pressable;
        // The share of the way from the first milestone to the last: 7 waves give (7 - 5) / (10 -
        // 5) = 0.4 and 6 give 0.2. At 3 waves the value stays at 0 instead of going negative.
        float progress;
        // One state per reward. With 10 waves and last reward 3, reward 3 counts as collected and
        // reward 4, whose 10 waves are reached, can be collected. With last reward 4 both are
        // collected.
        std::vector<R> states;
    } cases[] = {
        {"never played",
         Player(0, 0, 0),
         {},
         "survival.stagelocked(One)",
         "",
         true,
         false,
         0.0f,
         {R::Locked, R::Locked}},
        {"below the first milestone",
         Player(2, 3, 0),
         {},
         "survival.wavessurvived(3)",
         "",
         false,
         true,
         0.0f,
         {R::Locked, R::Locked}},
        {"first milestone reached",
         Player(2, 7, 0),
         {},
         "survival.wavessurvived(7)",
         "",
         false,
         true,
         0.4f,
         {R::Collectable, R::Locked}},
        {"first collected",
         Player(2, 10, 3),
         {},
         "survival.wavessurvived(10)",
         "",
         false,
         true,
         1.0f,
         {R::Collected, R::Collectable}},
        {"a squad's weakest member lacks the stage",
         Player(2, 10, 4),
         {true, true, 1},
         "survival.wavessurvived(10)",
         "survival.stagepartylocked(One)",
         false,
         false,
         1.0f,
         {R::Collected, R::Collected}},
        {"a member who is not the host",
         Player(2, 6, 0),
         {true, false, 6},
         "survival.wavessurvived(6)",
         "survival.squadleaderselect",
         false,
         false,
         0.2f,
         {R::Collectable, R::Locked}},
    };
    // Puts the first parameter in brackets, so "survival.wavessurvived" with 3 reads
    // "survival.wavessurvived(3)". Without parameters the key stands alone.
    struct Echo final : zarvo::ILocalization {
        std::string Translate(std::string_view key, const std::vector<std::string>& p) const override {
            std::string text(key);
            if (!p.empty()) text += "(" + p[0] + ")";
            return text;
        }
    } echo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // "One" names the stage before this one, which the locked text asks the player to survive.
        // The 2 is the number of reward entries on the row, matching the two rewards given.
        const SurvivalStageRow row =
            ComputeSurvivalStage(stage, "One", rewards, c.user.get(), c.squad, 2, &echo);
        EXPECT_EQ(row.WavesText, c.waves);
        EXPECT_EQ(row.LockedText, c.locked);
        // The lock and Pressable are separate: in both squad rows the player has the stage, so no
        // lock is shown, yet the entry can't be pressed and LockedText says why.
        EXPECT_EQ(row.LockShown, c.lock);
        EXPECT_EQ(row.Pressable, c.pressable);
        EXPECT_FLOAT_EQ(row.Progress, c.progress);
        EXPECT_EQ(row.Rewards, c.states);
    }
    // Fewer rewards than entries: the rewards and slider are left alone.
    EXPECT_FALSE(
        ComputeSurvivalStage(stage, "One", {rewards[0]}, Player(2, 7, 0).get(), {}, 2, &echo).RewardsKnown);
}

// The first stage has no stage before it to survive: a new player, with no stage data at all, may play it,
// and its entry never asks to survive a stage without a name.
TEST(SurvivalStageRows, TheFirstStageIsOpenToANewPlayer) {
    data::Stage first;
    first.ID = 1;
    first.WavesToAdvance = 10;
    struct Echo final : zarvo::ILocalization {
        std::string Translate(std::string_view key, const std::vector<std::string>& p) const override {
            return std::string(key) + (p.empty() ? "" : "(" + p[0] + ")");
        }
    } echo;
    // The second user is a null pointer, so the computation has to cope with no user record as
    // well as with an empty stage list.
    for (const auto& user : {Player(0, 0, 0), std::shared_ptr<data::UserData>()}) {
        // std::nullopt says there is no earlier stage, and no rewards are given, so the checks
        // keep to access and the waves text, which counts from 0.
        const SurvivalStageRow row = ComputeSurvivalStage(first, std::nullopt, {}, user.get(), {}, 2, &echo);
        EXPECT_TRUE(row.Pressable);
        EXPECT_FALSE(row.LockShown);
        EXPECT_EQ(row.WavesText, "survival.wavessurvived(0)");
    }
}

}  // namespace
}  // namespace skyrend::ui
