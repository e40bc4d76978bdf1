/*
 * Gives the client's backend calls their paths as compile-time constants, grouped by area of the
 * API. ClientAPIService picks a constant, fills in an id where the path has room for one, and
 * hands the result to the transport with the request body. The constants carry no host, HTTP
 * method or authentication mode, so a path alone does not tell how it must be called. The matcher
 * and portal paths are spelled out in ClientAPIService's own templates, so a change to those
 * routes is made there.
 */
#pragma once
// Backend paths of the client's calls. Paths with "{0}" take an id in decimal (ClientEndpoints::Format).

#include <cstdint>
#include <string>
#include <string_view>

#include "data/webservices/ServerEndpoints.h"

namespace skyrend::data {

// Public inheritance makes the SharedEndpoints names reachable through this type too; a nested
// struct declared here under a name used there hides that one. Decimal ids contain nothing that
// needs percent-encoding, whereas text placed in a path goes through
// ClientAPIService::EscapeSegment.
struct ClientEndpoints : SharedEndpoints {
    // The path with its "{0}" replaced by the decimal id.
    static std::string Format(std::string_view path, std::int64_t id);

    struct AccountEndpoints {
        static constexpr const char* Access = "/api/account/access";
        static constexpr const char* CheckPlatform = "/api/account/check-platform";
        static constexpr const char* Switch = "/api/account/switch";
        static constexpr const char* Login = "/api/account/login";
        static constexpr const char* Register = "/api/account/register";
        static constexpr const char* Verify = "/api/account/verify";
        static constexpr const char* Logout = "/api/account/logout";
    };
    // Apart from UserData, no path in this group has a placeholder: the weapon type, bundle or
    // challenge concerned travels outside the path, so these constants are used as they stand.
    struct UserEndpoints {
        static constexpr const char* Initialize = "/api/user/initialize";
        static constexpr const char* Resume = "/api/user/resume";
        static constexpr const char* EditLoadout = "/api/user/edit/loadout";
        static constexpr const char* EditPerk = "/api/user/edit/perk";
        static constexpr const char* EditAvatar = "/api/user/edit/avatar";
        static constexpr const char* EditBadge = "/api/user/edit/badge";
        static constexpr const char* EditAlias = "/api/user/edit/alias";
        static constexpr const char* Equip = "/api/user/equip";
        static constexpr const char* UpgradeWeapon = "/api/user/upgrade/weapon";
        static constexpr const char* UpgradeAvatar = "/api/user/upgrade/avatar";
        static constexpr const char* RegisterNotificationToken = "/api/user/register-notification-token";
        static constexpr const char* SavePreferences = "/api/user/save-preferences";
        static constexpr const char* GetStore = "/api/user/store/get";
        static constexpr const char* PurchaseWithGameCurrency = "/api/user/purchase/with-game-currency";
        static constexpr const char* Chroma = "/api/user/chroma";
        static constexpr const char* CollectMilestone = "/api/user/milestone/collect";
        static constexpr const char* CollectStageReward = "/api/user/stagereward/collect";
        static constexpr const char* CollectSeasonTier = "/api/user/seasontier/collect";
        static constexpr const char* CollectSeasonReward = "/api/user/seasonreward/collect";
        static constexpr const char* SkipSeasonTier = "/api/user/seasontier/skip";
        static constexpr const char* RefreshChallenges = "/api/user/challenge/refresh";
        static constexpr const char* SkipChallenge = "/api/user/challenge/skip";
        static constexpr const char* CollectChallenge = "/api/user/challenge/collect";
        static constexpr const char* RedeemKey = "/api/user/key/redeem";
        // Format(UserData, 42) gives "/api/user/42/data"; used without Format, the literal braces
        // would stay in the path.
        static constexpr const char* UserData = "/api/user/{0}/data";
        static constexpr const char* Search = "/api/user/search";
        // Lies under the leaderboard prefix, not the user one, so a path's prefix cannot be
        // derived from the group it is declared in.
        static constexpr const char* CurrentSeason = "/api/leaderboard/current-season";
    };
    // Add, Remove, Accept and Deny name the other player in the path. The rest have no
    // placeholder, so invited user ids, uploaded friends and link codes have to be passed outside
    // it.
    struct FriendEndpoints {
        static constexpr const char* Add = "/api/friend/{0}/add";
        static constexpr const char* Remove = "/api/friend/{0}/remove";
        static constexpr const char* Accept = "/api/friend/{0}/request/accept";
        static constexpr const char* Deny = "/api/friend/{0}/request/deny";
        static constexpr const char* Upload = "/api/friend/upload";
        static constexpr const char* GetSuggested = "/api/friend/get-suggested";
        static constexpr const char* GameInvite = "/api/friend/game/invite";
        static constexpr const char* CreateLink = "/api/friend/link/create";
        static constexpr const char* AcceptLink = "/api/friend/link/accept";
        static constexpr const char* CollectInstall = "/api/friend/install/collect";
    };
    struct ClanEndpoints {
        static constexpr const char* Search = "/api/clan/search";
        static constexpr const char* Create = "/api/clan/create";
        static constexpr const char* Edit = "/api/clan/edit";
        static constexpr const char* EditName = "/api/clan/edit-name";
        static constexpr const char* EditTag = "/api/clan/edit-tag";
        static constexpr const char* GetSuggested = "/api/clan/get-suggested";
        // The id here is the clan's, as it is for Data, AcceptInvite and DenyInvite.
        static constexpr const char* Join = "/api/clan/{0}/join";
        static constexpr const char* Leave = "/api/clan/leave";
        static constexpr const char* Data = "/api/clan/{0}/data";
        static constexpr const char* AcceptInvite = "/api/clan/{0}/accept-invite";
        static constexpr const char* DenyInvite = "/api/clan/{0}/deny-invite";
        // From here to InviteMember the id is the member's user id, not the clan's. Both are plain
        // 32-bit integers in ClientAPIService, so the compiler does not catch a mix-up.
        static constexpr const char* AcceptMember = "/api/clan/members/{0}/accept";
        static constexpr const char* DenyMember = "/api/clan/members/{0}/deny";
        static constexpr const char* RemoveMember = "/api/clan/members/{0}/remove";
        static constexpr const char* InviteMember = "/api/clan/members/{0}/invite";
        static constexpr const char* CreateLink = "/api/clan/link/create";
        static constexpr const char* AcceptLink = "/api/clan/link/accept";
    };
    struct PartyEndpoints {
        static constexpr const char* RejectInvite = "/api/party/reject-invite";
        // Has no placeholder although ClientAPIService::AskToJoin takes a user id; that id has to
        // travel outside the path.
        static constexpr const char* AskToJoin = "/api/party/ask-to-join";
        static constexpr const char* RejectAskToJoin = "/api/party/reject-ask-to-join";
        static constexpr const char* CancelAskToJoin = "/api/party/cancel-ask-to-join";
    };
    struct PresenceEndpoints {
        // Needs an id filled in before use, unlike the party paths above.
        static constexpr const char* Update = "/api/presence/{0}/update";
    };
    struct AdEndpoints {
        static constexpr const char* Redeem = "/api/ads/redeem";
    };
    struct StaticEndpoints {
        static constexpr const char* News = "/api/static/news";
    };
};

}  // namespace skyrend::data
