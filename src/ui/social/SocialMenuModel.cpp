/*
 * Decides what the social screen shows and carries out its actions through RemoteCache and
 * APIService. A tab change goes through SetTab, which fixes main and sub-tab, lets BuildList fill
 * the lists, header and empty panel, and then fires Changed so that the view redraws. Lists that
 * need the server are completed later by callbacks, which fire Changed again if their sub-tab is
 * still open. Cache events and finished actions lead back into the same path by choosing a tab or
 * rebuilding the current one. Server callbacks are wrapped by Guarded, so they do nothing once the
 * model is gone.
 */
#include "ui/social/SocialMenuModel.h"

#include <algorithm>

#include "app/boot/MessageBox.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/RemoteUserData.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/ClanReplies.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/InboxData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/SocialReplies.h"
#include "data/webservices/SocialResponses.h"
#include "data/webservices/UserData.h"
#include "data/webservices/UserPresenceData.h"
#include "foundation/util/ILocalization.h"
#include "ui/social/ClanEdit.h"
#include "ui/social/SocialShare.h"

namespace skyrend::ui {

using Tab = SocialMenuTab;

// _self is a shared box holding this object's address. Callbacks keep a weak reference to the box
// instead of relying on the bare pointer.
SocialMenuModel::SocialMenuModel() : _self(std::make_shared<SocialMenuModel*>(this)) {}

// The box is emptied first, so a callback that has already locked it still finds null and stays
// out of a model that is being destroyed.
SocialMenuModel::~SocialMenuModel() {
    *_self = nullptr;
    Dispose();
}

// Wraps a callback so that it runs only while the model lives: the weak pointer fails to lock once
// the model is gone, and the null check covers a box that someone still holds. The arguments are
// passed through unchanged. As its return type is deduced, the definition has to stand above the
// functions that use it.
template <class F>
auto SocialMenuModel::Guarded(F f) {
    return [self = std::weak_ptr<SocialMenuModel*>(_self), f = std::move(f)](const auto&... args) {
        const auto held = self.lock();
        if (held && *held != nullptr) f(args...);
    };
}

// Subscribes to the cache's events once; _subscribed turns a second call into nothing, so no
// handler is registered twice. Without a cache the flag stays false and a later call can still
// subscribe. Each line here needs its counterpart in Dispose.
void SocialMenuModel::Initialize() {
    if (!RemoteCache || _subscribed) return;
    RemoteCache->InboxMessageAdded.Register(this, &SocialMenuModel::OnInboxMessage);
    RemoteCache->FriendListChanged.Register(this, &SocialMenuModel::OnFriendListUpdated);
    RemoteCache->ClanJoined.Register(this, &SocialMenuModel::OnClanJoined);
    RemoteCache->ClanLeft.Register(this, &SocialMenuModel::OnClanLeft);
    RemoteCache->ClanMemberAdded.Register(this, &SocialMenuModel::OnClanMemberAdded);
    RemoteCache->ClanMemberRemoved.Register(this, &SocialMenuModel::OnClanMemberRemoved);
    RemoteCache->UserUpdated.Register(this, &SocialMenuModel::OnUserUpdatedEvent);
    _subscribed = true;
}

// Called by the screen's OnDestroy and again by the destructor; the flag makes the second call
// harmless. RemoteCache must still be the object that Initialize subscribed to, or the handlers
// would stay registered on the earlier one.
void SocialMenuModel::Dispose() {
    if (!RemoteCache || !_subscribed) return;
    RemoteCache->InboxMessageAdded.UnRegister(this, &SocialMenuModel::OnInboxMessage);
    RemoteCache->FriendListChanged.UnRegister(this, &SocialMenuModel::OnFriendListUpdated);
    RemoteCache->ClanJoined.UnRegister(this, &SocialMenuModel::OnClanJoined);
    RemoteCache->ClanLeft.UnRegister(this, &SocialMenuModel::OnClanLeft);
    RemoteCache->ClanMemberAdded.UnRegister(this, &SocialMenuModel::OnClanMemberAdded);
    RemoteCache->ClanMemberRemoved.UnRegister(this, &SocialMenuModel::OnClanMemberRemoved);
    RemoteCache->UserUpdated.UnRegister(this, &SocialMenuModel::OnUserUpdatedEvent);
    _subscribed = false;
}

// --- small helpers ---------------------------------------------------------------------------------------

bool SocialMenuModel::Online() const {
    // Callers that pass this check use RemoteCache and APIService afterwards without testing them
    // again.
    return RemoteCache && APIService;
}

std::string SocialMenuModel::Translate(const std::string& key,
                                       const std::vector<std::string>& parameters) const {
    // Without a localization the key itself is shown and the parameters are dropped.
    return Localization ? Localization->Translate(key, parameters) : key;
}

void SocialMenuModel::Toasted(const std::string& key, const std::vector<std::string>& parameters) const {
    if (Toast) Toast->Display(Translate(key, parameters), ToastDuration);
}

template <class R>
void SocialMenuModel::ServerError(const R& response) const {
    if (Toast)
        Toast->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response), ToastDuration);
}

void SocialMenuModel::Spin(bool on, SpinnerTarget* target) {
    if (BusySpinner) BusySpinner(on, target);
}

// Opens a screen, or shows a toast if HasScreen says there is none; when HasScreen is not set, the
// screen is taken to exist. The context travels as a bare pointer, so callers pass the address of
// something the model keeps, such as _profileContext, and not of a local variable.
void SocialMenuModel::Push(vireo::ScreenId screen, const void* context) {
    if (HasScreen && !HasScreen(screen)) {
        Toasted("general.servicenotavailable");
        return;
    }
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, screen, context);
}

void SocialMenuModel::MarkRead(const std::shared_ptr<data::InboxData>& message) const {
    if (message && RemoteCache) RemoteCache->MarkAsRead(message);
}

// Asks the cache anew on each call. Badge, tab choice and lists therefore agree with the inbox at
// the moment they are computed; without a cache the result is empty.
std::vector<std::shared_ptr<data::InboxData>> SocialMenuModel::Unread(const char* type) const {
    return RemoteCache ? RemoteCache->GetAllMessagesOfType(type)
                       : std::vector<std::shared_ptr<data::InboxData>>{};
}

// Looks only for the local clan record, not for clan data inside it. IsOwner and the view's clan
// panel ask for both.
bool SocialMenuModel::HasClan() const {
    return RemoteCache && RemoteCache->GetLocalClan() != nullptr;
}

bool SocialMenuModel::IsOwner() const {
    const auto clan = RemoteCache ? RemoteCache->GetLocalClan() : nullptr;
    // The comparison needs clan data and a player cache; if either is missing, the answer is no.
    return clan && clan->Clan && PlayerCache && clan->Clan->OwnerID == PlayerCache->UserID();
}

bool SocialMenuModel::ClanLocked() const {
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    // A player exactly at ClanMinimumLevel is not locked. While the user or profile is still
    // unknown, the tab counts as open.
    return user != nullptr && user->Profile && user->Profile->LevelID < SocialRules::ClanMinimumLevel;
}

// Takes a snapshot of the facts that SocialRules chooses tabs by, so that those rules need no
// access to the caches.
SocialRules::TabInputs SocialMenuModel::Inputs() const {
    SocialRules::TabInputs in;
    in.FriendRequests = Unread(FriendRequest).size();
    in.ClanInvites = Unread(ClanInvite).size();
    in.MemberRequests = Unread(MemberRequest).size();
    in.HasClan = HasClan();
    in.IsOwner = IsOwner();
    in.HasFriends = RemoteCache && !RemoteCache->GetFriends().empty();
    return in;
}

// Counts what the cache knows: a member without a cached user or presence counts as offline, and
// an uncached clan gives 0. With four members, of whom two are online, one is offline and one is
// not cached, the result is 2.
std::int32_t SocialMenuModel::MembersOnline(std::int32_t clanID) const {
    const auto clan = RemoteCache ? RemoteCache->GetClan(clanID) : nullptr;
    if (!clan) return 0;
    std::int32_t online = 0;
    for (const std::int32_t id : clan->Members) {
        const auto user = RemoteCache->GetCachedUser(id);
        online += user && user->Presence && user->Presence->IsOnline();
    }
    return online;
}

// --- tabs ------------------------------------------------------------------------------------------------

void SocialMenuModel::TransitionIn(std::optional<SocialMenuTab> context, bool isPop) {
    _mainTab = Tab::ChooseAutomatically;
    // The rules receive the sub-tab of the last visit along with the context and the pop flag.
    // SetTab runs even if the tab stays the same, so the list is built afresh on each entry.
    SetTab(SocialRules::TabOnTransitionIn(_subTab, context, isPop, Inputs()));
}

void SocialMenuModel::OnMainTabPressed(SocialMenuTab target) {
    // Pressing the main tab that is already open keeps the current sub-tab, where a new choice
    // might have moved it.
    if (target == _mainTab) return;
    if (target == Tab::MainTabClan)
        SetTab(SocialRules::ChooseClanSubTab(Inputs()));
    else if (target == Tab::MainTabFriends)
        SetTab(SocialRules::ChooseFriendSubTab(Inputs()));
}

void SocialMenuModel::OnSubTabPressed(SocialMenuTab target) {
    if (target != _subTab) SetTab(target);
}

// The single place where the sub-tab and, with it, the main tab are set. Both are set before
// BuildList and before requests go out, because answers compare against _subTab. Changed comes
// after the list is built, so that the view never draws the new tab over the old list.
void SocialMenuModel::SetTab(SocialMenuTab tab) {
    _subTab = tab;
    if (!SocialRules::IsFriendSubTab(tab)) {
        _mainTab = Tab::MainTabClan;
        // A stale or dirty local clan is fetched again; its answer rebuilds the tab.
        const auto clan = RemoteCache ? RemoteCache->GetLocalClan() : nullptr;
        if (clan && clan->Clan && (_clanDirty || RemoteCache->IsClanStale(*clan))) {
            // Cleared before the request goes out, so a member change that arrives during the wait
            // can mark the clan dirty again and is not lost.
            _clanDirty = false;
            RemoteCache->RequestFullClanWithMembers(
                clan->Clan->ClanID, Guarded([this](const std::shared_ptr<data::RemoteClanData>& answer) {
                    // Ignored when the screen has been left meanwhile; the next TransitionIn
                    // builds the list anyway.
                    if (answer && Active) Rebuild();
                }));
        }
    } else {
        _mainTab = Tab::MainTabFriends;
    }
    BuildList(tab);
    if (Changed) Changed();
    if (PlaySound) PlaySound();
}

// Returns three entries whose index is the button's place on the screen. On the Clan tab the
// middle entry is left as constructed, and the requests button shows for the clan's owner only.
std::vector<SocialMenuModel::SubTabButton> SocialMenuModel::SubTabButtons() const {
    std::vector<SubTabButton> buttons(3);
    if (_mainTab != Tab::MainTabClan) {
        buttons[0] = {true, "social.friends", Tab::FriendsList};
        buttons[1] = {true, "social.suggested", Tab::FriendsSuggested};
        buttons[2] = {true, "social.invites", Tab::FriendsInvites};
    } else if (HasClan()) {
        buttons[0] = {true, "social.members", Tab::ClanMembersList};
        buttons[2] = {IsOwner(), "social.requests", Tab::ClanRequests};
    } else {
        buttons[0] = {true, "social.recommended", Tab::ClanSuggested};
        buttons[2] = {true, "social.invites", Tab::ClanInvites};
    }
    return buttons;
}

std::size_t SocialMenuModel::BadgeCount() const {
    // The badge follows the main tab: on Clan it counts member requests for a player with a clan
    // and invites for one without, so 3 friend requests do not show there.
    if (_mainTab == Tab::MainTabClan) return Unread(HasClan() ? MemberRequest : ClanInvite).size();
    if (_mainTab == Tab::MainTabFriends) return Unread(FriendRequest).size();
    return 0;
}

// The view picks the pool and the model list by this answer. A new sub-tab with clan rows has to
// be added here and in FillClanRow.
bool SocialMenuModel::ShowsClanRows() const {
    return _subTab == Tab::ClanSuggested || _subTab == Tab::ClanInvites;
}

// --- lists -----------------------------------------------------------------------------------------------

void SocialMenuModel::SetEmpty(bool shown, SocialMenuTab tab) {
    // The text is translated when the panel is set, while the button's key is passed on as it is
    // and translated by the view, which also tests it for emptiness to hide the button.
    struct Layout {
        Tab tab;
        const char* text;
        const char* button;  // empty: no button
        bool clanPicture;
    };
    static constexpr Layout Layouts[] = {
        {Tab::FriendsList, "social.friendlistempty", "social.addfriends", false},
        {Tab::FriendsSuggested, "social.suggestedfriendsempty", "social.addfriends", false},
        {Tab::FriendsInvites, "social.inviteemptytext", "social.addfriends", true},
        {Tab::ClanSuggested, "social.suggestedclansempty", "social.searchclan", false},
        {Tab::ClanRequests, "social.memberrequestsempty", "", false},
        {Tab::ClanInvites, "social.inviteemptytext", "social.searchclan", true},
    };
    // Reset first, so that a call with shown false takes away a panel set earlier, as when
    // suggestions arrive. A tab that is not in the table gets a panel without text or button.
    Empty = {};
    if (!shown) return;
    Empty.Shown = true;
    for (const Layout& layout : Layouts)
        if (layout.tab == tab) Empty = {true, Translate(layout.text), layout.button, layout.clanPicture};
}

// Empties all the lists before filling those of the tab, so that nothing from the former tab can
// be drawn. It does not fire Changed itself: SetTab does so after it returns, and the callbacks
// that finish later do so on their own.
void SocialMenuModel::BuildList(SocialMenuTab tab) {
    UserIDs.clear();
    Messages.clear();
    SuggestedFriends.clear();
    SuggestedClans.clear();
    Empty = {};
    Header.clear();
    switch (tab) {
        case Tab::FriendsList:
            BuildFriends();
            break;
        case Tab::FriendsSuggested: {
            Header = Translate("social.suggestedfriendsheader");
            // The empty panel stands in until the answer comes, and remains if it brings nothing.
            SetEmpty(true, tab);
            if (!RemoteCache) break;
            // Raised when the request goes out and lowered first thing in its answer, ahead of the
            // tab check, so that a late answer is still counted.
            ++_waitingFor;
            RemoteCache->GetSuggestedFriends(
                Guarded([this](const std::vector<std::shared_ptr<data::ProfileData>>& profiles) {
                    --_waitingFor;
                    // A late answer, after the player moved on, changes nothing.
                    if (_subTab != Tab::FriendsSuggested) return;
                    // The list is cut to SuggestedLimit before null entries are removed, so it can
                    // end up shorter than the limit. std::min keeps the end iterator inside a
                    // shorter answer.
                    SuggestedFriends.assign(
                        profiles.begin(),
                        profiles.begin() + std::min(profiles.size(), SocialRules::SuggestedLimit));
                    std::erase(SuggestedFriends, nullptr);
                    SetEmpty(SuggestedFriends.empty(), Tab::FriendsSuggested);
                    if (Changed) Changed();
                }));
            break;
        }
        case Tab::FriendsInvites:
        case Tab::ClanRequests: {
            Header = Translate(tab == Tab::FriendsInvites ? "social.friendinvitesheader" : "social.requests");
            Messages = Unread(tab == Tab::FriendsInvites ? FriendRequest : MemberRequest);
            // FillPlayerRow dereferences both the message and its profile, so entries lacking
            // either must go before the list is counted or drawn.
            std::erase_if(Messages, [](const auto& m) { return !m || !m->Profile; });
            // Shows the cache's order backwards: messages A, B, C become C, B, A. Clan invites are
            // turned around in the same way.
            std::reverse(Messages.begin(), Messages.end());
            SetEmpty(Messages.empty(), tab);
            break;
        }
        case Tab::ClanMembersList:
            BuildClanMembers();
            break;
        case Tab::ClanSuggested: {
            Header = Translate("social.suggestedclansheader");
            // Without a cache no answer will come, so the empty panel is set at once; otherwise it
            // waits for the answer while the spinner runs.
            if (!RemoteCache) {
                SetEmpty(true, tab);
                break;
            }
            ++_waitingFor;
            Spin(true);
            RemoteCache->GetSuggestedClans(
                Guarded([this](const data::APIResponse<data::SearchClanData>& response) {
                    --_waitingFor;
                    // Stopped before the tab check, since the spinner would otherwise keep turning
                    // for a player who has moved to another tab.
                    Spin(false);
                    if (_subTab != Tab::ClanSuggested) return;
                    // Leaving the tab and coming back sends a second request, and both answers can
                    // arrive while the tab is open. Without this the second would be appended to
                    // the first.
                    SuggestedClans.clear();
                    // A failed or empty response adds nothing, and the list ends in the empty
                    // panel. Null clans are skipped before they count towards the limit.
                    if (response.Success() && response.Data && response.Data->Clans)
                        for (const auto& clan : *response.Data->Clans)
                            if (clan && SuggestedClans.size() < SocialRules::SuggestedLimit)
                                SuggestedClans.push_back(clan);
                    SetEmpty(SuggestedClans.empty(), Tab::ClanSuggested);
                    if (Changed) Changed();
                }));
            break;
        }
        case Tab::ClanInvites:
            BuildClanInvites();
            break;
        default:
            break;
    }
}

// Builds a sort key for each friend and leaves the order to SocialRules::OrderFriends. Presence
// and last login stay nullopt for what the cache does not know, which keeps an unknown presence
// apart from offline.
void SocialMenuModel::BuildFriends() {
    std::vector<SocialRules::FriendSortKey> keys;
    if (RemoteCache)
        for (const std::int32_t id : RemoteCache->GetFriends()) {
            SocialRules::FriendSortKey key{id, std::nullopt, std::nullopt};
            if (const auto user = RemoteCache->GetCachedUser(id)) {
                if (user->Presence) key.Online = user->Presence->IsOnline();
                if (user->Profile) key.LastLogin = user->Profile->DataLastLogin;
            }
            keys.push_back(key);
        }
    // Taken before the keys are moved away. The header thus counts the friends in the cache,
    // whatever OrderFriends makes of the list.
    const std::size_t friends = keys.size();
    UserIDs = SocialRules::OrderFriends(std::move(keys), PlayerCache ? PlayerCache->UserID() : 0);
    Header = Translate("social.friendscount", {std::to_string(friends)});
    SetEmpty(UserIDs.empty(), Tab::FriendsList);
}

void SocialMenuModel::BuildClanMembers() {
    const auto clan = RemoteCache ? RemoteCache->GetLocalClan() : nullptr;
    // BuildList has already cleared everything, so without a clan the tab keeps no rows, no header
    // and no empty panel.
    if (!clan) return;
    UserIDs.assign(clan->Members.begin(), clan->Members.end());
    // A member whose profile is not cached sorts with a valor of 0.
    const auto valor = [this](std::int32_t id) {
        const auto user = RemoteCache->GetCachedUser(id);
        return user && user->Profile ? user->Profile->Valor : 0;
    };
    // Highest valor first; the stable sort keeps the clan's own order among equals. Members with
    // 300, 0 and 300 come out as first, third, second. The view numbers its ranks by this order.
    std::stable_sort(UserIDs.begin(), UserIDs.end(),
                     [&](std::int32_t a, std::int32_t b) { return valor(a) > valor(b); });
    Header = Translate("social.clanmembersheader", {std::to_string(UserIDs.size())});
}

// Shows the invites once the clans behind them are fully cached. Clans that are missing or partial
// are requested first, and the last answer confirms the list; until then Messages stays empty and
// no row is drawn.
void SocialMenuModel::BuildClanInvites() {
    Header = Translate("social.invites");
    const auto messages = Unread(ClanInvite);
    SetEmpty(messages.empty(), Tab::ClanInvites);
    _pendingInviteClans.clear();
    // Numbers this build. An answer that belongs to an earlier build carries an older number and
    // is ignored, so it cannot settle ids that the newer build is waiting for.
    const std::uint64_t generation = ++_inviteGeneration;
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (!*it || !(*it)->Clan) continue;
        const std::int32_t id = (*it)->Clan->ClanID;
        // RemoteCache is not tested here: without it Unread returns no messages and the loop does
        // not run.
        const auto cached = RemoteCache->GetClan(id);
        // Two invites from the same clan lead to one request, because an id already waiting is not
        // added again.
        if ((!cached || !cached->IsFullClan) &&
            std::find(_pendingInviteClans.begin(), _pendingInviteClans.end(), id) ==
                _pendingInviteClans.end())
            _pendingInviteClans.push_back(id);
    }
    // With every clan in the cache the list is ready now, and SetTab fires Changed after this
    // returns.
    if (_pendingInviteClans.empty()) {
        ConfirmClanInvites();
        return;
    }
    Spin(true);
    ++_waitingFor;
    // Loops over a copy, because an answer that comes at once erases from _pendingInviteClans and
    // would invalidate the iteration.
    for (const std::int32_t id : std::vector(_pendingInviteClans)) {
        // Each request settles its own id, answered or failed, so that the list always shows.
        RemoteCache->RequestFullClanWithMembers(
            id, Guarded([this, id, generation](const std::shared_ptr<data::RemoteClanData>&) {
                if (generation != _inviteGeneration) return;
                std::erase(_pendingInviteClans, id);
                // With 7 and 9 pending, the answer for 7 leaves 9 and stops here; the answer for 9
                // empties the list and goes on to show it.
                if (!_pendingInviteClans.empty()) return;
                --_waitingFor;
                Spin(false);
                // The wait is settled even if the player has changed tabs; only the list is left
                // alone.
                if (_subTab != Tab::ClanInvites) return;
                ConfirmClanInvites();
                if (Changed) Changed();
            }));
    }
}

void SocialMenuModel::ConfirmClanInvites() {
    // Read again instead of reusing the messages from before the requests, as the inbox may have
    // changed during the wait.
    Messages = Unread(ClanInvite);
    std::erase_if(Messages, [](const auto& m) { return !m || !m->Clan; });
    std::reverse(Messages.begin(), Messages.end());
    SetEmpty(Messages.empty(), Tab::ClanInvites);
}

// --- remote cache events ---------------------------------------------------------------------------------

void SocialMenuModel::OnInboxMessage(std::shared_ptr<data::InboxData> message) {
    if (!Active || !message) return;
    const std::string& type = message->Type;
    const Tab list = type == FriendRequest   ? Tab::FriendsInvites
                     : type == ClanInvite    ? Tab::ClanInvites
                     : type == MemberRequest ? Tab::ClanRequests
                                             : Tab::ChooseAutomatically;
    if (list != Tab::ChooseAutomatically) {
        if (_subTab == list)
            Rebuild();
        else if (Changed)
            Changed();  // the badge
        return;
    }
    if ((type == "member-joined" || type == "member-left") && _subTab == Tab::ClanMembersList) {
        // The player's own joining or leaving is handled by OnClanJoined and OnClanLeft. A message
        // without a profile counts as about somebody else and rebuilds the list.
        const bool aboutMe =
            message->Profile && PlayerCache && message->Profile->UserID == PlayerCache->UserID();
        if (!aboutMe) Rebuild();
    }
}

void SocialMenuModel::OnFriendListUpdated() {
    if (!Active) return;
    // Chooses the sub-tab anew instead of just rebuilding, since a changed friend list can call
    // for another one. The suggestions stay as they are.
    if (_subTab == Tab::FriendsInvites || _subTab == Tab::FriendsList)
        SetTab(SocialRules::ChooseFriendSubTab(Inputs()));
}

void SocialMenuModel::OnClanJoined() {
    // The spinner stops before Active is looked at, so it also ends when the screen has been left.
    // Joining brings the player to the Clan tab from either main tab.
    Spin(false);
    if (Active) SetTab(SocialRules::ChooseClanSubTab(Inputs()));
}

void SocialMenuModel::OnClanLeft() {
    Spin(false);
    // Unlike joining, leaving does not pull the player over from the Friends tab; the Clan tab is
    // chosen anew only if it is open.
    if (Active && _mainTab == Tab::MainTabClan) SetTab(SocialRules::ChooseClanSubTab(Inputs()));
}

void SocialMenuModel::OnClanMemberAdded(std::shared_ptr<data::RemoteUserData>) {
    OnClanMembersChanged();
}

void SocialMenuModel::OnClanMemberRemoved(std::int32_t) {
    OnClanMembersChanged();
}

// A visible members list is rebuilt at once. In other cases the change is noted in _clanDirty, and
// the next SetTab to a clan sub-tab fetches the full clan again.
void SocialMenuModel::OnClanMembersChanged() {
    if (Active && _subTab == Tab::ClanMembersList)
        Rebuild();
    else
        _clanDirty = true;
}

void SocialMenuModel::OnUserUpdatedEvent(std::shared_ptr<data::RemoteUserData>) {
    // The rows read the cache: a redraw with the ids shown, no new order.
    if (Active && (_subTab == Tab::ClanMembersList || _subTab == Tab::FriendsList) && Changed) Changed();
}

// --- actions ---------------------------------------------------------------------------------------------

void SocialMenuModel::AcceptPlayer(const std::shared_ptr<data::ProfileData>& profile,
                                   const std::shared_ptr<data::InboxData>& message) {
    if (!profile) return;
    // The same row buttons serve member requests and friend requests, and the open sub-tab tells
    // which call to make. A press that arrives on another tab is ignored.
    if (_subTab != Tab::ClanRequests && _subTab != Tab::FriendsInvites) return;
    if (!Online()) return Toasted("general.servicenotavailable");
    if (_subTab == Tab::ClanRequests) {
        Spin(true);
        APIService->AcceptClanMember(
            profile->UserID, Guarded([this, message](const data::APIResponse<data::NoData>& response) {
                // On failure the message stays unread and the list is not rebuilt, so the request
                // can be answered again.
                if (!response.Success()) {
                    ServerError(response);
                    Spin(false);
                    return;
                }
                MarkRead(message);
                if (message && message->Profile)
                    Toasted("social.clanmemberaccepted", {message->Profile->Alias});
                // The accepted member is not yet in the cached clan, so the full clan is fetched
                // before the list is rebuilt. The spinner runs through both requests and each way
                // out stops it.
                const auto clan = RemoteCache->GetLocalClan();
                if (!clan || !clan->Clan) {
                    Spin(false);
                    return Rebuild();
                }
                RemoteCache->RequestFullClanWithMembers(
                    clan->Clan->ClanID, Guarded([this](const std::shared_ptr<data::RemoteClanData>& answer) {
                        Spin(false);
                        if (!answer) Toasted("social.retrieveprofilefailure");
                        // Rebuilt even without an answer, so that the accepted request leaves the
                        // list.
                        Rebuild();
                    }));
            }));
        return;
    }
    // A friend request: the limit is the player's own friend list.
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    // An unknown friend list counts as 0 and does not hold the request back. With exactly
    // MaxFriends friends the list is already full.
    const std::size_t friends = user != nullptr && user->Friends ? user->Friends->size() : 0;
    if (friends >= static_cast<std::size_t>(SocialRules::MaxFriends))
        return Toasted("social.friendslistfull");
    Spin(true);
    APIService->AcceptFriend(profile->UserID,
                             Guarded([this, message](const data::RequestFriendResponse& response) {
                                 Spin(false);
                                 if (response.Success()) {
                                     MarkRead(message);
                                     if (message && message->Profile)
                                         Toasted("social.friendaccepted", {message->Profile->Alias});
                                 }
                                 Rebuild();
                             }));
}

// A member request or clan invite turned down: read on success, the server's text otherwise; then the list
// again.
std::function<void(const data::APIResponse<data::NoData>&)> SocialMenuModel::DeniedHandler(
    std::shared_ptr<data::InboxData> message) {
    // Holds a bare this, so the handler must be wrapped in Guarded when it is passed on, as
    // RejectPlayer and RejectClan do.
    return [this, message = std::move(message)](const data::APIResponse<data::NoData>& response) {
        if (response.Success())
            MarkRead(message);
        else
            ServerError(response);
        Spin(false);
        Rebuild();
    };
}

void SocialMenuModel::RejectPlayer(const std::shared_ptr<data::ProfileData>& profile,
                                   const std::shared_ptr<data::InboxData>& message) {
    if (!profile) return;
    // Works by sub-tab like AcceptPlayer, but needs no check of the friend limit, as turning a
    // request down adds nobody.
    if (_subTab != Tab::ClanRequests && _subTab != Tab::FriendsInvites) return;
    if (!Online()) return Toasted("general.servicenotavailable");
    Spin(true);
    if (_subTab == Tab::ClanRequests) {
        APIService->DenyClanMember(profile->UserID, Guarded(DeniedHandler(message)));
        return;
    }
    APIService->DenyFriend(profile->UserID,
                           Guarded([this, message](const data::RequestFriendResponse& response) {
                               if (response.Success())
                                   MarkRead(message);
                               else
                                   Toasted("social.friendinviteresponsefailure");
                               Spin(false);
                               Rebuild();
                           }));
}

void SocialMenuModel::AddFriend(std::int32_t userID) {
    if (!Online()) return Toasted("general.servicenotavailable");
    // Sending: the limit is the remote cache's friend set.
    if (RemoteCache->GetFriends().size() >= static_cast<std::size_t>(SocialRules::MaxFriends))
        return Toasted("social.friendslistfull");
    Spin(true);
    // Goes through the remote cache, unlike accepting a friend, which calls APIService. The
    // suggestions are rebuilt after a success.
    RemoteCache->SendFriendRequest(userID, Guarded([this](const data::RequestFriendResponse& response) {
                                       Spin(false);
                                       if (!response.Success()) return;
                                       Toasted("friend.add.success");
                                       Rebuild();
                                   }));
}

void SocialMenuModel::RemoveFriend(std::int32_t userID, const std::string& shownName, SpinnerTarget* target) {
    // Runs when the player confirms, perhaps long after the press, so it is guarded against a
    // model that is gone and checks the connection then, not before the question is asked.
    const auto confirm = Guarded([this, userID, target] {
        if (!Online()) return Toasted("general.servicenotavailable");
        Spin(true, target);
        APIService->RemoveFriend(userID, Guarded([this](const data::RequestFriendResponse& response) {
                                     Spin(false);
                                     if (!response.APISuccess) return Toasted("social.removefriendfailure");
                                     Rebuild();
                                 }));
    });
    // Without a message box there is nobody to ask, and the friend is removed straight away.
    if (!MessageBox) return confirm();
    MessageBox->Show(Translate("social.removefriendheader"),
                     Translate("social.removefriendtext", {shownName}), app::MessageBoxType::ConfirmCancel,
                     Translate("general.confirm"), Translate("general.cancel"), confirm, nullptr, false);
}

void SocialMenuModel::AcceptClan(const std::shared_ptr<data::ClanData>& clan,
                                 const std::shared_ptr<data::InboxData>& message) {
    // Suggested clans use the same kind of row; an invite can only be answered while the invites
    // are open.
    if (_subTab != Tab::ClanInvites || !clan) return;
    if (!Online()) return Toasted("general.servicenotavailable");
    Spin(true);
    APIService->AcceptClanInvite(clan->ClanID,
                                 Guarded([this, message](const data::APIResponse<data::NoData>& r) {
                                     Spin(false);
                                     if (!r.Success()) {
                                         ServerError(r);
                                         // Rebuilt after a failure as well, so that the row
                                         // reflects what the inbox still holds.
                                         return Rebuild();
                                     }
                                     // The joined clan arrives with its notification, which rebuilds the Clan
                                     // tab.
                                     MarkRead(message);
                                     Rebuild();
                                 }));
}

void SocialMenuModel::RejectClan(const std::shared_ptr<data::ClanData>& clan,
                                 const std::shared_ptr<data::InboxData>& message) {
    if (_subTab != Tab::ClanInvites || !clan) return;
    if (!Online()) return Toasted("general.servicenotavailable");
    Spin(true);
    APIService->DenyClanInvite(clan->ClanID, Guarded(DeniedHandler(message)));
}

// Opens a profile once its user record is at hand, from the cache or after a request. The same
// closure handles both ways and stops the spinner in each.
void SocialMenuModel::OpenProfile(std::int32_t userID, const std::shared_ptr<data::ClanData>& rowClan,
                                  SpinnerTarget* target) {
    const auto open = [this, rowClan](const std::shared_ptr<data::RemoteUserData>& user) {
        Spin(false);
        if (!user || !user->Profile) return Toasted("social.retrieveprofilefailure");
        const std::int32_t clanID = user->Profile->ClanID;
        // Puts the row's clan into the cache when the profile's clan is missing there. The ids
        // must match, since the user may have changed clans after the row was filled; a ClanID of
        // 0 means no clan.
        if (clanID != 0 && RemoteCache && !RemoteCache->GetClan(clanID) && rowClan &&
            rowClan->ClanID == clanID)
            RemoteCache->SetClan(rowClan, false);
        // Stored in a member because Push hands on its address, which must stay valid after this
        // function returns.
        _profileContext = user->Profile->UserID;
        Push(vireo::ScreenId::Profile, &_profileContext);
    };
    if (!RemoteCache) {
        _profileContext = userID;
        return Push(vireo::ScreenId::Profile, &_profileContext);
    }
    Spin(true, target);
    // Any state other than 0 is served from the cache without a request; open then stops the
    // spinner that was started just above.
    if (RemoteCache->GetUserState(userID) != 0) return open(RemoteCache->GetCachedUser(userID));
    // Only the delayed call is guarded; the direct call above runs while the model is certainly
    // alive.
    RemoteCache->RequestFullUser(userID, Guarded(open));
}

void SocialMenuModel::OpenClan(std::int32_t clanID) {
    // Just a cached clan can be opened, as the roster screen is handed nothing but the id.
    if (!RemoteCache || !RemoteCache->GetClan(clanID)) return Toasted("social.retrieveprofilefailure");
    _clanContext = clanID;
    Push(vireo::ScreenId::ClanRoster, &_clanContext);
}

void SocialMenuModel::Spectate(std::int32_t userID) {
    if (!RemoteCache) return Toasted("social.spectatefailure");
    // Spectating needs the server the user is on, so missing presence and an empty ServerID both
    // end in the failure toast.
    const auto join = [this](const std::shared_ptr<data::RemoteUserData>& user) {
        if (user && user->Presence && !user->Presence->ServerID.empty()) {
            if (JoinServer) JoinServer(user->Presence->ServerID);
            return;
        }
        Toasted("social.spectatefailure");
    };
    // Stricter than OpenProfile, which accepts any state but 0: here anything other than 2 leads
    // to a new request before joining.
    if (RemoteCache->GetUserState(userID) == 2) return join(RemoteCache->GetCachedUser(userID));
    RemoteCache->RequestFullUser(userID, Guarded(join));
}

void SocialMenuModel::OpenSearch() {
    // The search screen learns from the context whether to look for clans or players. Before a
    // main tab is chosen, the press does nothing.
    if (_mainTab == Tab::MainTabClan)
        _searchContext = static_cast<std::int32_t>(SocialMenuContext::Clan);
    else if (_mainTab == Tab::MainTabFriends)
        _searchContext = static_cast<std::int32_t>(SocialMenuContext::Player);
    else
        return;
    Push(vireo::ScreenId::SocialSearch, &_searchContext);
}

void SocialMenuModel::ShareInvite() {
    if (_mainTab != Tab::MainTabClan && _mainTab != Tab::MainTabFriends) return;
    // Creating a link needs APIService alone, so Online, which also asks for the remote cache, is
    // not used.
    if (!APIService) return Toasted("general.servicenotavailable");
    if (_mainTab == Tab::MainTabClan) {
        APIService->CreateClanLink(Guarded([this](const data::APIResponse<data::FriendLinkData>& response) {
            // The clan's code sits behind a pointer that can be null in a successful response, so
            // it is tested before use.
            if (!response.Success() || !response.Data) {
                ServerError(response);
                return;
            }
            ShareLink(Translate("social.shareclaninvite"),
                      InviteLink(ShareLinkBase, "/clancode/", response.Data->Code));
        }));
        return;
    }
    APIService->CreateFriendLink(Guarded([this](const data::FriendLinkResponse& response) {
        if (!response.Success()) {
            ServerError(response);
            return;
        }
        ShareLink(Translate("social.sharefriendinvite"),
                  InviteLink(ShareLinkBase, "/friendcode/", response.Data));
    }));
}

// An empty optional means that no link could be made and is reported as an unavailable service.
// Without a Share object a valid link goes nowhere.
void SocialMenuModel::ShareLink(const std::string& title, const std::optional<std::string>& link) {
    if (!link) return Toasted("general.servicenotavailable");
    if (Share) Share->Share(title, *link);
}

void SocialMenuModel::OnEmptyListButtonPressed() {
    // Friends are gained by sharing an invite link, clans by searching, whichever sub-tab of the
    // main tab is empty.
    if (_mainTab == Tab::MainTabFriends)
        ShareInvite();
    else
        OpenSearch();
}

void SocialMenuModel::LeaveClan() {
    // As with removing a friend, the connection is checked at the moment of confirming, and
    // without a message box the question is skipped.
    const auto confirm = Guarded([this] {
        if (!Online()) return Toasted("general.servicenotavailable");
        Spin(true);
        RemoteCache->LeaveClan(Guarded([this](const data::APIResponse<data::NoData>& response) {
            // The clan goes with its notification, which rebuilds the Clan tab; the spinner stops now.
            Spin(false);
            if (response.Success()) Rebuild();
        }));
    });
    if (!MessageBox) return confirm();
    MessageBox->Show(Translate("social.leaveclanheader"), Translate("clan.leavemessage"),
                     app::MessageBoxType::ConfirmCancel, Translate("general.confirm"),
                     Translate("general.cancel"), confirm, nullptr, false);
}

void SocialMenuModel::OpenClanEdit() {
    // The founder edits the own clan record; without a clan a new one is made.
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    // Kept in a member, since the screen gets a bare pointer to it. The next press replaces the
    // object, and the earlier pointer is valid only until then. A null clan inside it stands for
    // making a new one.
    _clanEditContext = std::make_shared<ClanEditContext>(
        HasClan() && user != nullptr && user->ClanData ? user->ClanData->Clan : nullptr);
    Push(vireo::ScreenId::ClanEdit, _clanEditContext.get());
}

}  // namespace skyrend::ui
