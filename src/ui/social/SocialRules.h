#pragma once
// The social screens' arithmetic, engine-free: the presence line of a player row, the place marks and
// place texts of ranking lists, the search panel's checks, the valor order of result lists with the local
// entry pinned, the social screen's sub-tab choice, the friends order, and the install reward progress.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/leaderboard/LeaderboardRules.h"

namespace skyrend::data {
struct ClanData;
struct ProfileData;
struct UserPresenceData;
}  // namespace skyrend::data

namespace skyrend::ui {

// The kind of search the search screen runs.
enum class SocialMenuContext : std::int32_t { None = 0, Clan = 1, Player = 2 };

struct SocialRules {
    static constexpr std::int32_t MaxClanMembers = 20;
    static constexpr std::int32_t MaxFriends = 500;
    static constexpr std::int32_t ClanMinimumLevel = 5;
    static constexpr std::size_t SuggestedLimit = 10;
    static constexpr std::size_t MinPlayerSearchChars = 3;

    // --- rows ---
    enum class StatusKind { Empty, InBattle, Online, LastOnline, Offline };
    struct Status {
        StatusKind Kind = StatusKind::Empty;
        std::int32_t Seconds = 0;  // LastOnline: since the last login
    };
    // With presence online: in battle or online. Otherwise with a server clock (0 when it does not know
    // the time): the time since the last login; without either nothing.
    static Status PlayerStatus(const data::UserPresenceData* presence, bool hasClock, std::int64_t serverNow,
                               std::int64_t lastLogin);
    // The place mark of a 1-based place: 1 to 3 for the podium, 0 (no mark) after.
    static std::int32_t PodiumPlace(std::int32_t place) { return place >= 1 && place <= 3 ? place : 0; }
    // "--" for a place of -1 (not listed), else the place in decimal.
    static std::string PlaceText(std::int32_t place);
    // "7/20".
    static std::string MemberCountText(std::int32_t members);

    // --- search ---
    enum class SearchCheck { EmptyText, Repeated, TooShort, Send };
    static SearchCheck CheckPlayerSearch(const std::string& text, const std::string& lastSearch);
    // Code points, so that a name in any script counts its letters.
    static std::size_t CharCount(const std::string& text);

    // Stable, highest valor first.
    static void SortByValor(std::vector<std::shared_ptr<data::ProfileData>>& users);
    static void SortByValor(std::vector<std::shared_ptr<data::ClanData>>& clans);
    // Replaces the first row of the local user (or clan) with `local` and gives its 1-based place; -1 when
    // it is not listed (or no id is given).
    static std::int32_t PinLocal(std::vector<std::shared_ptr<data::ProfileData>>& users, std::int32_t userID,
                                 const std::shared_ptr<data::ProfileData>& local);
    static std::int32_t PinLocal(std::vector<std::shared_ptr<data::ClanData>>& clans, std::int32_t clanID,
                                 const std::shared_ptr<data::ClanData>& local);

    // --- the social screen's tabs ---
    // What the choice reads: the unread messages of the three request types, whether the player has a
    // local clan and owns it, and whether any friend is cached.
    struct TabInputs {
        std::size_t FriendRequests = 0;
        std::size_t ClanInvites = 0;
        std::size_t MemberRequests = 0;
        bool HasClan = false;
        bool IsOwner = false;
        bool HasFriends = false;
    };
    static SocialMenuTab ChooseFriendSubTab(const TabInputs& in);
    static SocialMenuTab ChooseClanSubTab(const TabInputs& in);
    static SocialMenuTab ChooseStartingSubTab(const TabInputs& in);
    // The tab a transition in shows: a pop keeps the current sub-tab; otherwise the context (when given)
    // replaces it and a main tab or ChooseAutomatically is resolved.
    static SocialMenuTab TabOnTransitionIn(SocialMenuTab current, std::optional<SocialMenuTab> context,
                                           bool isPop, const TabInputs& in);
    static bool IsFriendSubTab(SocialMenuTab tab);

    // Online (presence cached and online) first, then offline, then friends without cached presence; within
    // each newest last login first (friends without a cached profile last); stable. The local user heads
    // a non-empty list.
    struct FriendSortKey {
        std::int32_t UserID = 0;
        std::optional<bool> Online;  // none: presence not cached
        std::optional<std::int64_t> LastLogin;
    };
    static std::vector<std::int32_t> OrderFriends(std::vector<FriendSortKey> friends,
                                                  std::int32_t localUserID);

    // --- renames ---
    static constexpr std::size_t MinClanNameChars = 5;
    static constexpr std::size_t MaxClanNameChars = 20;
    enum class RenameCheck {
        EnterClanName,
        EnterPlayerName,
        NoService,
        ClanNameLength,
        ConfirmClanName,  // the clan rename's confirmation pop-up
        SendAlias,
        InsufficientParagon
    };
    struct RenameInputs {
        SocialMenuContext Kind = SocialMenuContext::None;
        std::string Text;
        bool HasService = false;
        bool HasClan = false;
        std::int32_t Paragon = 0;
        std::int32_t ClanCost = 0;
        std::int32_t AliasCost = 0;
        bool FreeNameChange = false;
    };
    // In order: an empty name, no backend, the clan rename (paragon first, then 5 to 20 characters), the
    // player rename (free once, then paragon); anything else is short of paragon.
    static RenameCheck CheckRename(const RenameInputs& in);

    // --- install rewards ---
    struct RewardProgress {
        std::int32_t Progress = 0;  // 0..3 (the bar shows Progress / 3)
        bool Done[3]{};
        bool Ready[3]{};
    };
    static RewardProgress InstallRewardProgress(std::int32_t attributed, std::int32_t toCollect);
};

}  // namespace skyrend::ui
