/*
 * Pure calculations behind the leaderboard's labels, order and positions; nothing here keeps state
 * between calls. The two game-mode functions write to what they are given: GameModePosition puts
 * the cached boards in order through SortGameModeRankings before it searches them, while
 * SurvivalBestPosition takes its boards in the order they already have. Positions count from 1,
 * and 0 means the player was not found, a value for which TopRankText gives no text.
 */
#include "ui/leaderboard/LeaderboardRules.h"

#include <algorithm>
#include <climits>

#include "data/webservices/GameModeLeaderboardData.h"

namespace skyrend::ui {

std::optional<std::string> LeaderboardRules::TopRankText(std::int32_t rank) {
    if (rank <= 0 || rank > 100) return std::nullopt;
    if (rank <= 10) return "#" + std::to_string(rank);
    // Adding 9 before the integer division rounds up: 11 gives 20 / 10 * 10 = 20, 20 gives 29 / 10
    // * 10 = 20, and 100 stays 100.
    return "TOP " + std::to_string((rank + 9) / 10 * 10);
}

int LeaderboardRules::TopRankPlace(std::int32_t rank) {
    return rank >= 1 && rank <= 3 ? rank : 0;
}

std::string LeaderboardRules::WinRatioText(float winRatio) {
    return std::to_string(static_cast<std::int32_t>(winRatio * 100.0f)) + "%";
}

std::string LeaderboardRules::ScoreText(std::int32_t score) {
    return (score > 0 ? "+" : "") + std::to_string(score);
}

void LeaderboardRules::SortGameModeRankings(std::vector<data::GameModeRankingData>& rankings) {
    std::stable_sort(rankings.begin(), rankings.end(),
                     [](const auto& a, const auto& b) { return a.Wins > b.Wins; });
    // Being stable, this second sort keeps equal scores in the order the first one left, so wins
    // break ties; swapping the two would let wins decide first.
    std::stable_sort(rankings.begin(), rankings.end(),
                     [](const auto& a, const auto& b) { return a.WLScore() > b.WLScore(); });
}

std::int32_t LeaderboardRules::GameModePosition(LeaderboardContextData& data, std::int32_t modeID,
                                                std::int32_t userID) {
    std::int32_t position = 0;
    for (const auto& board : data.GameModes) {
        if (!board || board->GameModeID != modeID || !board->Rankings) continue;
        SortGameModeRankings(*board->Rankings);
        // A position already found ends the search but not the sorting, so later boards of the
        // mode are still put in order.
        if (position != 0) continue;
        const auto& rankings = *board->Rankings;
        for (std::size_t i = 0; i < rankings.size(); ++i)
            if (rankings[i].User && rankings[i].User->UserID == userID) {
                position = static_cast<std::int32_t>(i + 1);
                break;
            }
    }
    return position;
}

std::int32_t LeaderboardRules::SurvivalBestPosition(const LeaderboardContextData& data, std::int32_t stageID,
                                                    std::int32_t userID) {
    std::int32_t best = INT_MAX;
    for (const auto& board : data.Survival) {
        if (!board || board->StageID != stageID || !board->Rankings) continue;
        const auto& rankings = *board->Rankings;
        for (std::size_t i = 0; i < rankings.size(); ++i) {
            const auto& ranking = rankings[i];
            // A skipped entry still uses up its index, so the positions after it do not move up.
            if (!ranking || !ranking->Users) continue;
            const bool included =
                std::any_of(ranking->Users->begin(), ranking->Users->end(),
                            [userID](const auto& user) { return user && user->UserID == userID; });
            if (included) {
                best = std::min(best, static_cast<std::int32_t>(i + 1));
                // Later rows of the same board can only give a larger position.
                break;
            }
        }
    }
    return best == INT_MAX ? 0 : best;
}

std::string LeaderboardRules::MapThumbName(std::string_view mapName) {
    std::string_view part = mapName;
    if (const auto slash = mapName.find('/'); slash != std::string_view::npos) {
        part = mapName.substr(slash + 1);
        // "a/b/c" is cut to "b/c" above and to "b" here.
        if (const auto next = part.find('/'); next != std::string_view::npos) part = part.substr(0, next);
    }
    return std::string(MapThumbAtlasPrefix) + std::string(part);
}

SocialMenuTab LeaderboardRules::SurvivalTabOrSolo(SocialMenuTab tab) {
    const int value = static_cast<int>(tab);
    return value >= 10 && value <= 13 ? tab : SocialMenuTab::SurvivalSolo;
}

}  // namespace skyrend::ui
