/*
 * Shows one clan's members and the actions open to the player, and carries out joining, answering
 * an invitation, leaving and editing. Populate draws from the cache when it holds the full clan
 * and otherwise requests it; the reply leads back to Populate, and Update asks again once the
 * cache calls the clan stale. Cache events redraw the rows, the buttons or both. A join can finish
 * through the service reply or the cache's joined event, and _joining lets the reply path stop
 * when the event came first. Replies check _lifetime, so those arriving after OnDestroy are
 * dropped.
 */
#include "ui/social/ClanRoster.h"

#include <algorithm>

#include "app/boot/MessageBox.h"
#include "app/boot/Telemetry.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/ClanReplies.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/ScreenIds.h"
#include "ui/social/ClanMenu.h"
#include "ui/social/SocialRowPool.h"
#include "ui/social/SocialRows.h"
#include "ui/social/SocialRules.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// Menu signals take a pointer to their context, so these tab values sit at namespace scope, where
// their addresses stay valid after the firing method returns.
constexpr std::int32_t ClanTabContext = static_cast<std::int32_t>(SocialMenuTab::MainTabClan);
constexpr std::int32_t FriendsTabContext = static_cast<std::int32_t>(SocialMenuTab::FriendsList);

}  // namespace

// Gives the roster component of a newly made layout, or null after logging through the owner. Null
// layouts, a null parent, a failed instantiation and a layout without the component all end the
// same way, so callers need a single null check.
ClanRoster* MakeClanRoster(const zarvo::ZarvoBehaviour& owner, UiLayouts* layouts, engine::Transform* parent,
                           const std::string& layout) {
    engine::GameObject* made =
        layouts != nullptr && parent != nullptr ? layouts->Instantiate(layout, *parent) : nullptr;
    ClanRoster* roster = made != nullptr ? made->GetComponent<ClanRoster>() : nullptr;
    if (roster == nullptr) owner.LogError("The clan roster {0} could not be made", layout);
    return roster;
}

// --- lifecycle -----------------------------------------------------------------------------------------

void ClanRoster::Awake() {
    // Each button is stored with its token, so OnDestroy can undo exactly the bindings made here.
    // Missing buttons are skipped.
    const auto bind = [this](PressedButton* button, void (ClanRoster::*action)()) {
        if (button != nullptr)
            _buttonTokens.emplace_back(
                button, button->ButtonPressed.Add([this, action](PressedButton&) { (this->*action)(); }));
    };
    bind(_joinButton, &ClanRoster::OnJoinPressed);
    bind(_acceptButton, &ClanRoster::OnAcceptPressed);
    bind(_declineButton, &ClanRoster::OnDeclinePressed);
    bind(_leaveButton, &ClanRoster::OnLeavePressed);
    bind(_editButton, &ClanRoster::OnEditPressed);
    // Editing stays hidden until RefreshInteractions has decided that the player may do it.
    if (_editButton != nullptr) ShowNode(&_editButton->GetGameObject(), false);
    if (RemoteCache) {
        RemoteCache->ClanJoined.Register(this, &ClanRoster::OnClanJoinedEvent);
        RemoteCache->ClanLeft.Register(this, &ClanRoster::OnClanLeftEvent);
        RemoteCache->ClanMemberAdded.Register(this, &ClanRoster::OnMemberAdded);
        RemoteCache->ClanMemberRemoved.Register(this, &ClanRoster::OnMemberRemoved);
        RemoteCache->UserUpdated.Register(this, &ClanRoster::OnUserUpdated);
        RemoteCache->InboxMessageAdded.Register(this, &ClanRoster::OnInboxMessage);
        // Records that the handlers were registered, so OnDestroy does not unregister from a cache
        // that Awake never had.
        _subscribed = true;
    }
    ZarvoBehaviour::Awake();
}

void ClanRoster::OnDestroy() {
    // A button can be destroyed before the roster, so its handler is removed only while the button
    // is alive.
    for (auto& [button, token] : _buttonTokens)
        if (PressedButton* held = engine::AliveOrNull(button)) held->ButtonPressed.Remove(token);
    _buttonTokens.clear();
    if (_subscribed && RemoteCache) {
        RemoteCache->ClanJoined.UnRegister(this, &ClanRoster::OnClanJoinedEvent);
        RemoteCache->ClanLeft.UnRegister(this, &ClanRoster::OnClanLeftEvent);
        RemoteCache->ClanMemberAdded.UnRegister(this, &ClanRoster::OnMemberAdded);
        RemoteCache->ClanMemberRemoved.UnRegister(this, &ClanRoster::OnMemberRemoved);
        RemoteCache->UserUpdated.UnRegister(this, &ClanRoster::OnUserUpdated);
        RemoteCache->InboxMessageAdded.UnRegister(this, &ClanRoster::OnInboxMessage);
    }
    _subscribed = false;
    // Expires the weak references held by pending replies, which makes their callbacks return
    // before they touch this object.
    _lifetime.reset();
    ZarvoBehaviour::OnDestroy();
}

// User updates and invitations are ignored while the roster is inactive, so becoming active
// redraws rows and buttons from the cache. Before the first Populate there is no clan and Refresh
// does nothing.
void ClanRoster::OnEnable() {
    Refresh();
}

bool ClanRoster::Active() const {
    return GetGameObject().ActiveInHierarchy();
}

// RunningTime, when set, replaces the engine clock. _retryAt is computed from this same method, so
// the two values can be compared directly.
double ClanRoster::Now() const {
    return RunningTime ? RunningTime() : engine::Time::RealtimeSinceStartupAsDouble();
}

void ClanRoster::Update() {
    // _requestingLatest keeps a stale clan from being requested again on every frame while a reply
    // is pending.
    if (!Active() || !_remoteClan || !_remoteClan->Clan || !RemoteCache || _requestingLatest) return;
    // After a failed request the clan may still be stale, and _retryAt holds back the next attempt
    // until the delay has passed.
    if (!RemoteCache->IsClanStale(*_remoteClan) || Now() < _retryAt) return;
    RequestLatest(_remoteClan->Clan->ClanID);
}

// --- showing -------------------------------------------------------------------------------------------

void ClanRoster::Populate(std::int32_t clanID) {
    // Shows what the cache has at once. A partial record still fills the info panel and the member
    // count, but the rows wait until the record is a full clan with its member list.
    _remoteClan = RemoteCache ? RemoteCache->GetClan(clanID) : nullptr;
    if (_remoteClan && _remoteClan->Clan) {
        if (_infoPanel != nullptr) _infoPanel->Populate(*_remoteClan->Clan);
        SetLabel(_memberCount,
                 Feedback.Translate("clan.membercount", {std::to_string(_remoteClan->Members.size()),
                                                         std::to_string(ClanRules::MaxClanMembers)}));
        if (_remoteClan->IsFullClan && _remoteClan->HasMemberList) {
            Refresh();
            return;
        }
    }
    // Rows and actions from a previously shown clan must not stay visible while the new one loads.
    // RefreshMembers with an empty ID list hides every pooled row that is still alive.
    _memberIDs.clear();
    RefreshMembers();
    ShowNode(_invitationPanel, false);
    if (_joinButton != nullptr) ShowNode(&_joinButton->GetGameObject(), false);
    if (!RemoteCache) return Feedback.Toasted("social.retrieveprofilefailure");
    RequestLatest(clanID);
}

// Needs a RemoteCache; both callers check it first. The flag is set before the call, so a reply
// delivered during the call can still clear it.
void ClanRoster::RequestLatest(std::int32_t clanID) {
    _requestingLatest = true;
    RemoteCache->RequestFullClanWithMembers(
        clanID, [this, weak = std::weak_ptr<int>(_lifetime)](std::shared_ptr<data::RemoteClanData> data) {
            if (!weak.expired()) OnFullClanReceived(data);
        });
}

void ClanRoster::OnFullClanReceived(const std::shared_ptr<data::RemoteClanData>& data) {
    // Cleared before the result is examined, so that a failure also lets Update ask again.
    _requestingLatest = false;
    if (!data || !data->Clan) {
        LogError("Should not be getting a null full clan");
        // The current delay is used first and then doubled up to MaxRetrySeconds. Starting from a
        // delay d, repeated failures wait d, 2d, 4d and so on until the cap, and a success resets
        // it to FirstRetrySeconds.
        _retryAt = Now() + _retryDelay;
        _retryDelay = std::min(_retryDelay * 2, MaxRetrySeconds);
        return;
    }
    _retryDelay = FirstRetrySeconds;
    _retryAt = 0;
    // An inactive roster is not redrawn here. When active, Populate fetches the record from the
    // cache again by ID instead of using the received pointer.
    if (Active()) Populate(data->Clan->ClanID);
}

void ClanRoster::Refresh() {
    if (!_remoteClan) return;
    // The IDs are copied from the shared clan record, so member changes the cache has made to that
    // record appear on the next refresh.
    _memberIDs.assign(_remoteClan->Members.begin(), _remoteClan->Members.end());
    RefreshMembers();
    RefreshInteractions();
}

// Rebuilds the profile list from _memberIDs, sorts it and fills pooled rows in that order. Members
// without a cached profile are logged and left out, so there can be fewer rows than the member
// count states.
void ClanRoster::RefreshMembers() {
    _users.clear();
    for (const std::int32_t id : _memberIDs) {
        const auto user = RemoteCache ? RemoteCache->GetCachedUser(id) : nullptr;
        if (user && user->Profile)
            _users.push_back(user->Profile);
        else
            LogError("Could not find user: {0}", id);
    }
    // Highest valor first, and the stable sort keeps equal members in their ID list order. Valors
    // 300, 500, 300 become 500, 300, 300 with places 1, 2 and 3, so a tie does not share a place.
    std::stable_sort(_users.begin(), _users.end(),
                     [](const auto& a, const auto& b) { return a->Valor > b->Valor; });
    const auto clan = _remoteClan ? _remoteClan->Clan : nullptr;
    const std::int32_t local = PlayerCache ? PlayerCache->UserID() : 0;
    for (std::size_t i = 0; i < _users.size() && _memberList != nullptr; ++i) {
        SocialPlayerListEntry* row =
            PooledRowAt(*this, _rows, Layouts.get(), _memberList, _memberRowLayout, i);
        // Without a row for this position there is nowhere to put the remaining members, so
        // filling stops.
        if (row == nullptr) break;
        const auto& profile = _users[i];
        const auto badge = DataService ? DataService->GetBadge(profile->BadgeID) : nullptr;
        const auto league = DataService ? DataService->GetLeagueByID(profile->LeagueID) : nullptr;
        row->Populate(profile, badge ? badge->RarityID : 0, clan, local, league.get(), nullptr, nullptr);
        SetLabel(row->LeaderboardRankText, SocialRules::PlaceText(static_cast<std::int32_t>(i) + 1));
        ShowNode(row->LeaderboardRanking, true);
        ShowNode(row->RejectAcceptContainer, false);
        ShowNode(row->SendFriendRequestContainer, false);
        // Rows are reused between refreshes. Without clearing, each refresh would add another
        // handler and one press would open the profile several times.
        row->EntryPopUpPressed.Clear();
        row->ProfilePressed.Clear();
        const auto open = [this](SocialPlayerListEntry& pressed) {
            if (!pressed.Profile || !RequestActiveMenuSignal) return;
            // The signal receives a pointer, so the ID is kept in a member that outlives this
            // handler.
            _profileContext = pressed.Profile->UserID;
            RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Profile,
                                          &_profileContext);
        };
        row->EntryPopUpPressed.Add(open);
        row->ProfilePressed.Add(open);
    }
    // Surplus rows are hidden and kept for reuse. With 12 pooled rows and 9 users, the rows at
    // indexes 9 to 11 are hidden.
    for (std::size_t i = _users.size(); i < _rows.size(); ++i)
        if (SocialPlayerListEntry* row = engine::AliveOrNull(_rows[i]))
            ShowNode(&row->GetGameObject(), false);
}

// Returns rows from the used part of the pool, in display order. Hidden surplus rows are left out
// by the _users bound, destroyed ones by the life check.
std::vector<SocialPlayerListEntry*> ClanRoster::MemberRows() const {
    std::vector<SocialPlayerListEntry*> shown;
    for (std::size_t i = 0; i < _users.size() && i < _rows.size(); ++i)
        if (SocialPlayerListEntry* row = engine::AliveOrNull(_rows[i])) shown.push_back(row);
    return shown;
}

// Finds the cached invitation from the shown clan. The result is also null without a cache or a
// clan record, so a non-null result proves that _remoteClan->Clan exists, which OnAcceptPressed
// and OnDeclinePressed rely on.
std::shared_ptr<data::InboxData> ClanRoster::UnreadInvitation() const {
    if (!RemoteCache || !_remoteClan || !_remoteClan->Clan) return nullptr;
    return RemoteCache->GetMessageFromClanOfType(_remoteClan->Clan->ClanID, ClanRules::ClanInvite);
}

void ClanRoster::RefreshInteractions() {
    if (!_remoteClan || !_remoteClan->Clan) return;
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    const bool hasClan = user != nullptr && user->ClanData && user->ClanData->Clan;
    // 0 stands for no clan of the player's own and is passed together with hasClan.
    const std::int32_t ownClan = hasClan ? user->ClanData->Clan->ClanID : 0;
    _actions = ClanRules::DecideActions(*_remoteClan->Clan, hasClan, ownClan, UnreadInvitation() != nullptr,
                                        PlayerCache ? PlayerCache->UserID() : 0);
    if (_joinButton != nullptr) ShowNode(&_joinButton->GetGameObject(), _actions.Join);
    if (_leaveButton != nullptr) ShowNode(&_leaveButton->GetGameObject(), _actions.Leave);
    if (_editButton != nullptr) ShowNode(&_editButton->GetGameObject(), _actions.Edit);
    ShowNode(_invitationPanel, _actions.Invitation);
    // An empty term leaves the previous label in place.
    if (!_actions.JoinTerm.empty()) SetLabel(_joinText, Feedback.Translate(_actions.JoinTerm));
}

// --- actions -------------------------------------------------------------------------------------------

void ClanRoster::OnJoinPressed() {
    if (!_remoteClan || !_remoteClan->Clan) return;
    const data::ClanData& clan = *_remoteClan->Clan;
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    // A missing profile counts as 0 valor. With a minimum of 1000, a player at 999 is refused and
    // one at 1000 goes on.
    const std::int32_t valor = user != nullptr && user->Profile ? user->Profile->Valor : 0;
    if (valor < clan.MinValor) return Feedback.Toasted("social.insufficientvalor");
    const bool open = clan.ClanType == data::ClanType::Open;
    // Open clans are joined at once, while for invite-only clans the same service call sends a
    // join request. Other types do nothing.
    if (!open && clan.ClanType != data::ClanType::InviteOnly) return;
    if (!open && UnreadInvitation()) return Feedback.Toasted("api/clan.alreadyRequested");
    if (!ClientAPIService || !RemoteCache) return Feedback.Toasted("general.servicenotavailable");
    Feedback.Spin(true, _joinSpinner);
    // The ID is copied because _remoteClan may point to another record by the time the reply
    // arrives.
    const std::int32_t clanID = clan.ClanID;
    // Set before the call because the joined event may come before the reply. OnJoined then clears
    // the flag and CompleteJoin stops at its first check. A request to an invite-only clan is not
    // a join, so it leaves the flag false.
    _joining = open;
    ClientAPIService->JoinClan(clanID, [this, open, clanID, weak = std::weak_ptr<int>(_lifetime)](
                                           const data::APIResponse<data::NoData>& response) {
        if (weak.expired()) return;
        Feedback.Spin(false, _joinSpinner);
        if (!response.Success()) {
            _joining = false;
            return Feedback.ServerError(response);
        }
        if (open) return CompleteJoin(clanID);
        // An invitation may have reached the cache while the request was running. The request
        // message and its telemetry are then skipped.
        if (UnreadInvitation()) return;
        Feedback.Toasted("clan.joinrequestsent");
        const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
        if (TelemetryService && user != nullptr && user->Profile)
            TelemetryService->ClanJoinRequest(clanID, user->Profile->UserID, user->Profile->LevelID);
    });
}

void ClanRoster::OnAcceptPressed() {
    if (!_remoteClan) return LogError("Remote clan is null");
    if (!UnreadInvitation()) return LogError("The user could accept an invite but there is no invitation!");
    if (!ClientAPIService) return Feedback.Toasted("general.servicenotavailable");
    Feedback.Spin(true, _acceptSpinner);
    const std::int32_t clanID = _remoteClan->Clan->ClanID;
    // Accepting takes the same path as an open join: the flag goes up before the call, and
    // CompleteJoin or the joined event finishes it.
    _joining = true;
    ClientAPIService->AcceptClanInvite(clanID, [this, clanID, weak = std::weak_ptr<int>(_lifetime)](
                                                   const data::APIResponse<data::NoData>& response) {
        if (weak.expired()) return;
        Feedback.Spin(false, _acceptSpinner);
        if (!response.Success()) {
            _joining = false;
            return Feedback.ServerError(response);
        }
        CompleteJoin(clanID);
    });
}

void ClanRoster::OnDeclinePressed() {
    if (!_remoteClan) return LogError("Remote clan is null");
    // The message is held by the callback, so the one that was declined is marked as read even if
    // the roster shows another clan by then.
    const auto invitation = UnreadInvitation();
    if (!invitation) return LogError("The user could accept an invite but there is no invitation!");
    if (!ClientAPIService) return Feedback.Toasted("general.servicenotavailable");
    Feedback.Spin(true, _declineSpinner);
    ClientAPIService->DenyClanInvite(_remoteClan->Clan->ClanID,
                                     [this, invitation, weak = std::weak_ptr<int>(_lifetime)](
                                         const data::APIResponse<data::NoData>& response) {
                                         if (weak.expired()) return;
                                         Feedback.Spin(false, _declineSpinner);
                                         if (!response.Success()) return Feedback.ServerError(response);
                                         // Marked before the refresh, because RefreshInteractions
                                         // looks the invitation up again to decide which actions
                                         // to show.
                                         if (RemoteCache) RemoteCache->MarkAsRead(invitation);
                                         RefreshInteractions();
                                     });
}

void ClanRoster::OnLeavePressed() {
    const auto confirm = [this, weak = std::weak_ptr<int>(_lifetime)] {
        if (weak.expired()) return;
        if (!RemoteCache) return Feedback.Toasted("general.servicenotavailable");
        Feedback.Spin(true, _leaveSpinner);
        // The cache's left event can fire while the leave is running. This flag keeps
        // OnClanLeftEvent from raising ClanLeft, since the reply below does its own navigation.
        _pendingLeave = true;
        RemoteCache->LeaveClan([this, weak](const data::APIResponse<data::NoData>& response) {
            if (weak.expired()) return;
            Feedback.Spin(false, _leaveSpinner);
            _pendingLeave = false;
            if (!response.Success()) return Feedback.ServerError(response);
            if (RequestActiveMenuSignal)
                RequestActiveMenuSignal->Fire(app::ScreenTransitionType::PopToRoot, vireo::ScreenId::Social,
                                              &FriendsTabContext);
        });
    };
    // Without a message box there is nothing to ask with, so the leave starts directly.
    if (!MessageBox) return confirm();
    MessageBox->Show(Feedback.Translate("social.leaveclanheader"), Feedback.Translate("clan.leavemessage"),
                     app::MessageBoxType::ConfirmCancel, Feedback.Translate("general.confirm"),
                     Feedback.Translate("general.cancel"), confirm, nullptr, false);
}

void ClanRoster::OnEditPressed() {
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    // Kept in a member because the signal passes its address to the edit screen. It holds a null
    // clan when the player has none.
    _editContext = ClanEditContext(user != nullptr && user->ClanData ? user->ClanData->Clan : nullptr);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::ClanEdit,
                                      &_editContext);
    if (_buttonSound) _buttonSound();
}

// --- joining -------------------------------------------------------------------------------------------

// The joined notification may be lost: the clan is fetched now and made the player's own.
void ClanRoster::CompleteJoin(std::int32_t clanID) {
    // A cleared flag means the joined event has already completed this join. ClientAPIService is
    // not checked here; both callers have just used it.
    if (!_joining) return;
    Feedback.Spin(true, _joinSpinner);
    ClientAPIService->GetClanData(clanID, [this, weak = std::weak_ptr<int>(_lifetime)](
                                              const data::APIResponse<data::GetClanData>& response) {
        if (weak.expired()) return;
        Feedback.Spin(false, _joinSpinner);
        // Checked again because the joined event can also arrive during the fetch, and its
        // OnJoined has then already shown the message and navigated.
        if (!_joining) return;
        if (!response.Success() || !response.Data || !response.Data->Clan) {
            _joining = false;
            return Feedback.Toasted("social.retrieveprofilefailure");
        }
        // The cache must own the new clan before OnJoined, which reads the shown clan back from
        // it.
        if (RemoteCache) RemoteCache->SetLocalClan(response.Data->Clan, response.Data->Members);
        OnJoined();
    });
}

// Does not look at _joining, so a join begun elsewhere also leads an active roster with a clan to
// the clan tab.
void ClanRoster::OnClanJoinedEvent() {
    if (Active() && _remoteClan) OnJoined();
}

void ClanRoster::OnJoined() {
    // Cleared first, so a clan fetch still in flight finds the join finished and stops.
    _joining = false;
    StopSpinners();
    if (_remoteClan && _remoteClan->Clan && RemoteCache)
        _remoteClan = RemoteCache->GetClan(_remoteClan->Clan->ClanID);
    Feedback.Toasted("social.clanjoinedsuccess");
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::PopToRoot, vireo::ScreenId::Social,
                                      &ClanTabContext);
}

// Stops all three because the joined event can end a join whichever button began it.
void ClanRoster::StopSpinners() {
    Feedback.Spin(false, _joinSpinner);
    Feedback.Spin(false, _acceptSpinner);
    Feedback.Spin(false, _declineSpinner);
}

// --- cache events --------------------------------------------------------------------------------------

void ClanRoster::OnClanLeftEvent() {
    if (Active() && !_pendingLeave) ClanLeft.Invoke();
}

// Refreshes even while inactive, unlike the user and inbox handlers. The added user is not needed,
// since Refresh reads the whole member list again.
void ClanRoster::OnMemberAdded(std::shared_ptr<data::RemoteUserData>) {
    if (_remoteClan) Refresh();
}

void ClanRoster::OnMemberRemoved(std::int32_t) {
    if (_remoteClan) Refresh();
}

// An update can change a member's valor and so the order, which is why all rows are rebuilt. The
// buttons are left as they are.
void ClanRoster::OnUserUpdated(std::shared_ptr<data::RemoteUserData>) {
    if (Active() && _remoteClan) RefreshMembers();
}

void ClanRoster::OnInboxMessage(std::shared_ptr<data::InboxData> message) {
    // Only an invitation from the clan on show can change its buttons; other messages are ignored.
    if (!Active() || !message || message->Type != ClanRules::ClanInvite || !message->Clan || !_remoteClan ||
        !_remoteClan->Clan || message->Clan->ClanID != _remoteClan->Clan->ClanID)
        return;
    RefreshInteractions();
}

// --- roster screen -------------------------------------------------------------------------------------

void ClanRosterMenu::Awake() {
    _roster = MakeClanRoster(*this, Layouts.get(), _content, _rosterTemplate);
    if (_roster != nullptr)
        _leftToken = _roster->ClanLeft.Add([this] {
            // ClanLeft is raised for an active roster, but the screen itself must also be in view
            // before it navigates away.
            if (InView() && RequestActiveMenuSignal)
                RequestActiveMenuSignal->Fire(app::ScreenTransitionType::PopToRoot, vireo::ScreenId::Clan,
                                              nullptr);
        });
    MenuView::Awake();
}

void ClanRosterMenu::OnDestroy() {
    // The roster is a separate object and may already be destroyed when the screen is.
    if (ClanRoster* held = engine::AliveOrNull(_roster)) held->ClanLeft.Remove(_leftToken);
    MenuView::OnDestroy();
}

void ClanRosterMenu::OnMenuTransitionIn(const void* menuContext) {
    if (menuContext == nullptr) {
        LogError("Menu Roster must be opened with a clan context");
        return;
    }
    // The context must point to a 32-bit clan ID, as the cast cannot check its type. The value is
    // read at once and the pointer is not kept.
    if (_roster != nullptr) _roster->Populate(*static_cast<const std::int32_t*>(menuContext));
}

}  // namespace skyrend::ui
