#pragma once
// The leaderboard screen's arithmetic, engine-free: the top-rank badge's text, the ranking rows' win ratio
// and score texts, a game-mode board's order (the score 2 x wins - games decides, wins break ties; written
// back into the cached board), the local player's position on a board and a stage's best survival position
// over every squad size, the stage thumbnails' names, and the side bar's tabs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/leaderboard/LeaderboardContext.h"

namespace engine {
class Sprite;
}
namespace skyrend::data {
class IDataService;
struct GameModeRankingData;
}  // namespace skyrend::data

namespace skyrend::ui {

enum class SideBarType { None = 0, Versus = 1, Survival = 2 };

// The tabs of the social screen (main tabs 0 and 1, friend sub-tabs 2 to 4, clan sub-tabs 5 to 8, 9 lets the
// screen choose) and the leaderboard's survival squad sizes.
enum class SocialMenuTab {
    None = 0,
    MainTabFriends = 0,
    MainTabClan = 1,
    FriendsList = 2,
    FriendsSuggested = 3,
    FriendsInvites = 4,
    ClanMembersList = 5,
    ClanSuggested = 6,
    ClanRequests = 7,
    ClanInvites = 8,
    ChooseAutomatically = 9,
    SurvivalSolo = 10,
    SurvivalDuo = 11,
    SurvivalTrio = 12,
    SurvivalQuad = 13
};

struct SocialMenuSideBarData {
    std::int32_t ID = 0;
    std::string Name;
    std::shared_ptr<engine::Sprite> Sprite;
    // The local player's 1-based position in that category; 0 when absent.
    std::int32_t TopRank = 0;
};

struct LeaderboardRules {
    static constexpr std::int32_t PlayerValorSideBarIndex = 1;
    static constexpr std::int32_t ClanValorSideBarIndex = 2;
    static constexpr std::int32_t GameModeSideBarIndexOffset = 2;
    static constexpr const char* MapThumbAtlasPrefix = "MapThumb";

    // "#n" for 1 to 10, "TOP " and the rank rounded up to a multiple of 10 for 11 to 100; none (hidden)
    // for 0, negatives and above 100.
    static std::optional<std::string> TopRankText(std::int32_t rank);
    // 1, 2 or 3 for the podium, 0 otherwise.
    static int TopRankPlace(std::int32_t rank);
    // The ratio times 100 cut toward zero, with "%".
    static std::string WinRatioText(float winRatio);
    // "+12", "0", "-3".
    static std::string ScoreText(std::int32_t score);
    // Sorts by wins (highest first), then stably by score (highest first).
    static void SortGameModeRankings(std::vector<data::GameModeRankingData>& rankings);
    // Sorts every board of the mode in place and gives the local player's 1-based position on the first
    // where they appear; 0 when absent.
    static std::int32_t GameModePosition(LeaderboardContextData& data, std::int32_t modeID,
                                         std::int32_t userID);
    // The smallest 1-based position over every board of the stage (every squad size) whose squad
    // includes the player; 0 when none does.
    static std::int32_t SurvivalBestPosition(const LeaderboardContextData& data, std::int32_t stageID,
                                             std::int32_t userID);
    // "MapThumb" and the second '/'-separated part of the map's name; a name without '/' is taken whole.
    static std::string MapThumbName(std::string_view mapName);
    // The squad size of a survival tab (the value minus 9); tabs outside solo to quad count as solo.
    static SocialMenuTab SurvivalTabOrSolo(SocialMenuTab tab);
    static int PlayerCount(SocialMenuTab tab) { return static_cast<int>(SurvivalTabOrSolo(tab)) - 9; }
};

}  // namespace skyrend::ui
