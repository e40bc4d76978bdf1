/*
 * Turns plain snapshots of presence, lists and counts into the single answer a social screen acts
 * on, and keeps nothing between calls. TabOnTransitionIn is the general entry to the tab choice
 * and hands main tabs and the automatic tab to the three choosers, which all read the same
 * TabInputs. Sorting and pinning change the caller's vector in place; PinLocal reports a position
 * in the order it finds, so a list has to be sorted before it is pinned. The search and rename
 * checks measure length through CharCount, never in bytes.
 */
#include "ui/social/SocialRules.h"

#include <algorithm>

#include "data/webservices/ClanData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserPresenceData.h"
#include "localization/catalogue/LocKeys.h"
#include "localization/texts/TermPicks.h"

namespace skyrend::ui {

SocialRules::Status SocialRules::PlayerStatus(const data::UserPresenceData* presence, bool hasClock,
                                              std::int64_t serverNow, std::int64_t lastLogin) {
    // Presence wins over the clock: a player who is not Offline never gets a last-login time.
    // Every status other than Offline and InGame counts as Online.
    if (presence != nullptr && presence->Status != data::UserPresenceStatus::Offline)
        return {
            presence->Status == data::UserPresenceStatus::InGame ? StatusKind::InBattle : StatusKind::Online,
            0};
    if (!hasClock) return {};
    // The difference is taken in 32 bits, as the row's text always was.
    const auto seconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(serverNow - lastLogin));
    // The kind follows the text key chosen for this span, so the limit between the two offline
    // texts is not repeated here. Seconds are handed on only with LastOnline; plain Offline
    // carries 0.
    if (localization::TermPicks::OfflineStatusKey(seconds) == Loc::Key::playerstatus_lastonline)
        return {StatusKind::LastOnline, seconds};
    return {StatusKind::Offline, 0};
}

// Any negative place gives the dashes, not just -1; a place of 0 would print as "0".
std::string SocialRules::PlaceText(std::int32_t place) {
    return place < 0 ? std::string("--") : std::to_string(place);
}

std::string SocialRules::MemberCountText(std::int32_t members) {
    return std::to_string(members) + "/" + std::to_string(MaxClanMembers);
}

// Counts the bytes that do not continue a UTF-8 sequence (continuation bytes have the form
// 10xxxxxx). "é" is stored as C3 A9: C3 counts, A9 does not, so the result is 1. The encoding
// itself is not checked.
std::size_t SocialRules::CharCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

SocialRules::SearchCheck SocialRules::CheckPlayerSearch(const std::string& text,
                                                        const std::string& lastSearch) {
    // The order decides the answer when several apply: "ab" sent twice is Repeated, not TooShort.
    // Empty text leaves first, so it never matches a still empty last search.
    if (text.empty()) return SearchCheck::EmptyText;
    if (text == lastSearch) return SearchCheck::Repeated;
    if (CharCount(text) < MinPlayerSearchChars) return SearchCheck::TooShort;
    return SearchCheck::Send;
}

namespace {

// A null row sorts as valor 0 instead of being read. The comparison must stay a strict "greater":
// with ">=" equal rows would each come before the other, which std::stable_sort does not allow.
template <class T>
void StableByValor(std::vector<std::shared_ptr<T>>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return (a ? a->Valor : 0) > (b ? b->Valor : 0); });
}

}  // namespace

void SocialRules::SortByValor(std::vector<std::shared_ptr<data::ProfileData>>& users) {
    StableByValor(users);
}

void SocialRules::SortByValor(std::vector<std::shared_ptr<data::ClanData>>& clans) {
    StableByValor(clans);
}

// An id of 0 means no user. Null rows are skipped but still use up a place: with a null row first
// and the user second, the result is 2. The list is not sorted again after the swap, so the place
// stays that of the replaced row even if `local` has another valor. Without `local` the row is
// kept and its place still returned.
std::int32_t SocialRules::PinLocal(std::vector<std::shared_ptr<data::ProfileData>>& users,
                                   std::int32_t userID, const std::shared_ptr<data::ProfileData>& local) {
    if (userID == 0) return -1;
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (!users[i] || users[i]->UserID != userID) continue;
        if (local) users[i] = local;
        return static_cast<std::int32_t>(i) + 1;
    }
    return -1;
}

// Same walk as for users, matched on ClanID.
std::int32_t SocialRules::PinLocal(std::vector<std::shared_ptr<data::ClanData>>& clans, std::int32_t clanID,
                                   const std::shared_ptr<data::ClanData>& local) {
    if (clanID == 0) return -1;
    for (std::size_t i = 0; i < clans.size(); ++i) {
        if (!clans[i] || clans[i]->ClanID != clanID) continue;
        if (local) clans[i] = local;
        return static_cast<std::int32_t>(i) + 1;
    }
    return -1;
}

// --- tabs ------------------------------------------------------------------------------------------------

SocialMenuTab SocialRules::ChooseFriendSubTab(const TabInputs& in) {
    if (in.FriendRequests >= 1) return SocialMenuTab::FriendsInvites;
    if (!in.HasFriends) return SocialMenuTab::FriendsSuggested;
    return SocialMenuTab::FriendsList;
}

// Requests to join matter only to the owner; another member with the same count lands on the
// member list. Invites are looked at only without a clan.
SocialMenuTab SocialRules::ChooseClanSubTab(const TabInputs& in) {
    if (!in.HasClan) return in.ClanInvites >= 1 ? SocialMenuTab::ClanInvites : SocialMenuTab::ClanSuggested;
    return in.MemberRequests >= 1 && in.IsOwner ? SocialMenuTab::ClanRequests
                                                : SocialMenuTab::ClanMembersList;
}

// Friend requests come before everything about clans. With a clan the fallback is FriendsList even
// when no friend is cached, and waiting clan invites are ignored; only clanless players can reach
// ClanInvites or FriendsSuggested here.
SocialMenuTab SocialRules::ChooseStartingSubTab(const TabInputs& in) {
    if (in.FriendRequests >= 1) return SocialMenuTab::FriendsInvites;
    if (in.HasClan)
        return in.MemberRequests >= 1 && in.IsOwner ? SocialMenuTab::ClanRequests
                                                    : SocialMenuTab::FriendsList;
    if (in.ClanInvites >= 1) return SocialMenuTab::ClanInvites;
    return in.HasFriends ? SocialMenuTab::FriendsList : SocialMenuTab::FriendsSuggested;
}

SocialMenuTab SocialRules::TabOnTransitionIn(SocialMenuTab current, std::optional<SocialMenuTab> context,
                                             bool isPop, const TabInputs& in) {
    SocialMenuTab tab = current;
    // A pop returns the tab untouched, before the context or the inputs are read.
    if (isPop) return tab;
    if (context) tab = *context;
    switch (tab) {
        case SocialMenuTab::MainTabFriends:
            return ChooseFriendSubTab(in);
        case SocialMenuTab::MainTabClan:
            return ChooseClanSubTab(in);
        case SocialMenuTab::ChooseAutomatically:
            return ChooseStartingSubTab(in);
        default:
            break;
    }
    // The bounds are numeric, so they depend on how SocialMenuTab is numbered; renumbering or
    // inserting tabs there needs a matching change here.
    const int value = static_cast<int>(tab);
    // A value outside the sub-tabs (a leaderboard tab) lets the screen choose.
    return value >= 2 && value <= 8 ? tab : ChooseStartingSubTab(in);
}

bool SocialRules::IsFriendSubTab(SocialMenuTab tab) {
    return tab == SocialMenuTab::FriendsList || tab == SocialMenuTab::FriendsSuggested ||
           tab == SocialMenuTab::FriendsInvites;
}

// Takes the keys by value, so the caller's order is left alone. With local user 1 and friends 4
// (offline, login 50), 9 (online, login 10) and 5 (no presence), the result is 1, 9, 4, 5: the
// group outranks the newer login.
std::vector<std::int32_t> SocialRules::OrderFriends(std::vector<FriendSortKey> friends,
                                                    std::int32_t localUserID) {
    const auto group = [](const FriendSortKey& key) { return !key.Online ? 2 : *key.Online ? 0 : 1; };
    std::stable_sort(friends.begin(), friends.end(), [&](const FriendSortKey& a, const FriendSortKey& b) {
        if (group(a) != group(b)) return group(a) < group(b);
        if (a.LastLogin.has_value() != b.LastLogin.has_value()) return a.LastLogin.has_value();
        // The fallback of 0 is used only when both logins are missing; they then compare equal and
        // keep their incoming order.
        return a.LastLogin.value_or(0) > b.LastLogin.value_or(0);
    });
    std::vector<std::int32_t> ids;
    ids.reserve(friends.size() + 1);
    if (!friends.empty()) ids.push_back(localUserID);
    for (const FriendSortKey& key : friends) ids.push_back(key.UserID);
    return ids;
}

SocialRules::RenameCheck SocialRules::CheckRename(const RenameInputs& in) {
    const bool clan = in.Kind == SocialMenuContext::Clan;
    if (in.Text.empty()) return clan ? RenameCheck::EnterClanName : RenameCheck::EnterPlayerName;
    if (!in.HasService) return RenameCheck::NoService;
    // Cost is tested before length, so a player who cannot pay hears that first, whatever the
    // name. Both limits are inclusive: 5 and 20 characters pass, 4 and 21 do not. A clan rename
    // without a clan falls through to InsufficientParagon.
    if (clan && in.HasClan && in.Paragon >= in.ClanCost) {
        const std::size_t chars = CharCount(in.Text);
        return chars < MinClanNameChars || chars > MaxClanNameChars ? RenameCheck::ClanNameLength
                                                                    : RenameCheck::ConfirmClanName;
    }
    if (in.Kind == SocialMenuContext::Player && (in.Paragon >= in.AliasCost || in.FreeNameChange))
        return RenameCheck::SendAlias;
    return RenameCheck::InsufficientParagon;
}

// Rewards run in groups of three installs, and the group shown is the one still being collected.
// With 5 attributed and 2 to collect, 3 are collected: both fall in group 1, Progress is 2, and
// the first two are ready with none done.
SocialRules::RewardProgress SocialRules::InstallRewardProgress(std::int32_t attributed,
                                                               std::int32_t toCollect) {
    RewardProgress out;
    const std::int32_t collected = attributed - toCollect;
    const bool sameGroup = attributed / 3 == collected / 3;
    // When installs have run into a later group, the older one shows as full until it is
    // collected: 4 attributed and 2 to collect give Progress 3, the first two done and the third
    // ready.
    out.Progress = sameGroup ? attributed % 3 : 3;
    out.Done[0] = collected % 3 > 0;
    out.Ready[0] = out.Progress > 0;
    out.Done[1] = collected % 3 == 2;
    out.Ready[1] = out.Progress > 1;
    // The third is never shown as done: collecting it makes `collected` a multiple of three, which
    // already belongs to the next group.
    out.Done[2] = false;
    out.Ready[2] = out.Progress == 3;
    return out;
}

}  // namespace skyrend::ui
