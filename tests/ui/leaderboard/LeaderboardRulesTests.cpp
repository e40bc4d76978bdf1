// The leaderboard's arithmetic: the top-rank badge, the ranking rows' texts, the game-mode order written
// back into the cache, the local player's positions and the stage thumbnails' names.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/webservices/GameModeLeaderboardData.h"
#include "ui/leaderboard/LeaderboardRules.h"

namespace skyrend::ui {
namespace {

// Ranks of 0 or below mean unranked and give no text. Up to 10 the exact place is shown; from 11
// the rank is rounded up to the next ten, so 11 and 20 both give "TOP 20" and 21 gives "TOP 30".
// Past 100 there is no badge. The place is a separate value: rank 10 has a text but place 0.
TEST(LeaderboardRules, TheTopRankBadgeNamesTheTopTenByPlaceAndTheRestByTheirTen) {
    const struct {
        std::int32_t rank;
        std::optional<std::string> text;
        int place;
    } cases[] = {
        {0, std::nullopt, 0}, {-4, std::nullopt, 0},  {1, "#1", 1},      {3, "#3", 3},
        {10, "#10", 0},       {11, "TOP 20", 0},      {20, "TOP 20", 0}, {21, "TOP 30", 0},
        {100, "TOP 100", 0},  {101, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeaderboardRules::TopRankText(c.rank), c.text) << c.rank;
        EXPECT_EQ(LeaderboardRules::TopRankPlace(c.rank), c.rank == 2 ? 2 : c.place) << c.rank;
    }
}

TEST(LeaderboardRules, RankingRowsCutTheWinRatioAndSignTheScore) {
    // The percentage is cut, not rounded: 0.999 is 99.9 percent and shows as 99, so a player with
    // a loss is not shown at 100.
    EXPECT_EQ(LeaderboardRules::WinRatioText(0.999f), "99%");
    EXPECT_EQ(LeaderboardRules::WinRatioText(0.5f), "50%");
    EXPECT_EQ(LeaderboardRules::WinRatioText(0.0f), "0%");
    EXPECT_EQ(LeaderboardRules::ScoreText(12), "+12");
    // Zero takes no sign; the plus is for scores above it.
    EXPECT_EQ(LeaderboardRules::ScoreText(0), "0");
    EXPECT_EQ(LeaderboardRules::ScoreText(-3), "-3");
}

// Losses are not stored, so the score follows from these two numbers as wins minus the remaining
// games: 10 wins in 30 games is 10 - 20 = -10. The user object has to exist, since the test reads
// the id through it.
data::GameModeRankingData Ranking(std::int32_t user, std::int32_t wins, std::int32_t games) {
    data::GameModeRankingData ranking;
    ranking.User = std::make_shared<data::UserProfile>();
    ranking.User->UserID = user;
    ranking.Wins = wins;
    ranking.GamesPlayed = games;
    return ranking;
}

TEST(LeaderboardRules, AGameModeBoardIsOrderedByScoreWithWinsBreakingTiesAndWrittenBack) {
    LeaderboardContextData data;
    auto board = std::make_shared<data::GameModeLeaderboardData>();
    board->GameModeID = 3;
    // Scores: user 1: 10 wins in 30 games = -10; user 2: 6 in 8 = 4; user 3: 7 in 10 = 4; user 4: 2 in 0 = 4.
    board->Rankings = std::vector{Ranking(1, 10, 30), Ranking(2, 6, 8), Ranking(3, 7, 10), Ranking(4, 2, 0)};
    data.GameModes.push_back(board);

    // This call does the sorting as well as the lookup, so it must come before the order is read
    // below. Positions count from 1, and user 1 with the lowest score comes fourth.
    EXPECT_EQ(LeaderboardRules::GameModePosition(data, 3, 1), 4);
    std::vector<std::int32_t> order;
    // The board is shared with data.GameModes, so the new order can be seen through this pointer
    // too.
    for (const auto& ranking : *board->Rankings) order.push_back(ranking.User->UserID);
    EXPECT_EQ(order, (std::vector<std::int32_t>{3, 2, 4, 1})) << "score 4 three times, then by wins";
    EXPECT_EQ(LeaderboardRules::GameModePosition(data, 3, 3), 1);
    // A position of 0 means the player is not on the board.
    EXPECT_EQ(LeaderboardRules::GameModePosition(data, 3, 99), 0);
    EXPECT_EQ(LeaderboardRules::GameModePosition(data, 5, 2), 0) << "another mode's board";
}

TEST(LeaderboardRules, AStagesBestPositionIsTheBestOverEverySquadSize) {
    // One squad fills one place, and its members share it. The place is the squad's index in the
    // board's list plus one; no score is set here.
    const auto squad = [](std::vector<std::int32_t> users) {
        auto ranking = std::make_shared<data::SurvivalRankingData>();
        ranking->Users.emplace();
        for (std::int32_t id : users) {
            auto user = std::make_shared<data::UserProfile>();
            user->UserID = id;
            ranking->Users->push_back(user);
        }
        return ranking;
    };
    const auto board = [](std::int32_t stage, std::int32_t players,
                          std::vector<std::shared_ptr<data::SurvivalRankingData>> rankings) {
        auto made = std::make_shared<data::SurvivalLeaderboardData>();
        made->StageID = stage;
        made->PlayerCount = players;
        made->Rankings = std::move(rankings);
        return made;
    };
    LeaderboardContextData data;
    // Player 5 is third on stage 1's solo board, second on the duo board and third on the
    // four-player board, so the best is 2. The first place on stage 2 must not leak into stage 1's
    // result.
    data.Survival = {board(1, 1, {squad({8}), squad({9}), squad({5})}),
                     board(1, 2, {squad({8, 9}), squad({5, 8})}),
                     board(1, 4, {squad({1, 2, 3, 4}), squad({6, 7, 8, 9}), squad({1, 2, 3, 5})}),
                     board(2, 1, {squad({5})})};
    EXPECT_EQ(LeaderboardRules::SurvivalBestPosition(data, 1, 5), 2) << "second on the duo board";
    EXPECT_EQ(LeaderboardRules::SurvivalBestPosition(data, 2, 5), 1);
    EXPECT_EQ(LeaderboardRules::SurvivalBestPosition(data, 1, 42), 0);
    EXPECT_EQ(LeaderboardRules::SurvivalBestPosition(data, 3, 5), 0);
}

TEST(LeaderboardRules, StageThumbnailsAndSquadSizes) {
    EXPECT_EQ(LeaderboardRules::MapThumbName("maps/Outpost"), "MapThumbOutpost");
    // Only the part between the first and second '/' is kept, so variants of one map share a
    // thumbnail.
    EXPECT_EQ(LeaderboardRules::MapThumbName("maps/Foundry/Night"), "MapThumbFoundry");
    EXPECT_EQ(LeaderboardRules::MapThumbName("Harbor"), "MapThumbHarbor") << "a name without '/' whole";
    EXPECT_EQ(LeaderboardRules::PlayerCount(SocialMenuTab::SurvivalTrio), 3);
    EXPECT_EQ(LeaderboardRules::PlayerCount(SocialMenuTab::SurvivalQuad), 4);
    // A value that is not a survival tab falls back to solo, whether it is an arbitrary number or
    // None.
    EXPECT_EQ(LeaderboardRules::SurvivalTabOrSolo(static_cast<SocialMenuTab>(14)),
              SocialMenuTab::SurvivalSolo);
    EXPECT_EQ(LeaderboardRules::SurvivalTabOrSolo(SocialMenuTab::None), SocialMenuTab::SurvivalSolo);
}

}  // namespace
}  // namespace skyrend::ui
