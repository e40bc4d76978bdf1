/*
 * Fills a list of online friends and clan mates, works out what each row's action button offers,
 * and turns presses into squad service calls. A click travels from the button to its row, which
 * adds itself and its current state, and then to the menu, which calls the service and repaints
 * the row when the answer comes. The row state is computed by one pure function from facts
 * gathered out of the squad service, the cached presence and the menu's sets of requests in
 * flight. Rows are pooled: each list refresh returns them all and takes them again, so
 * asynchronous answers find their row by user id and not by pointer. Service and cache
 * subscriptions last from Initialize to Dispose or destruction.
 */
#include "ui/social/PartyInvite.h"

#include <algorithm>

#include "app/audio/MusicSignals.h"
#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserPresenceData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "online/party/PartyService.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/social/PartyDisplay.h"
#include "ui/social/SocialShare.h"

namespace skyrend::ui {

using L = PartyButtonLayout;

namespace {

// The social screen's context: its friends tab.
constexpr std::int32_t MainTabFriends = 0;

}  // namespace

// Reduces a layout to the kind of request it concerns, not to whether a press submits or cancels.
// InvitedByLocalPlayer gives Invite and Joining gives AskToJoin, so the cancel handler can tell
// from the same value which of the two requests to take back.
PartyButtonState ButtonStateOf(PartyButtonLayout layout) {
    switch (layout) {
        case L::CanInvite:
        case L::InvitedByLocalPlayer:
            return PartyButtonState::Invite;
        case L::AskToJoin:
        case L::Joining:
            return PartyButtonState::AskToJoin;
        default:
            return PartyButtonState::Disabled;
    }
}

// The checks run in order of precedence and the first match wins. Membership of the local squad
// comes first, then a request in flight, then an invite the squad state lists, and only then the
// squad size from the user's presence.
PartyInviteRowState InviteRowState(const PartyInviteFacts& f) {
    if (f.InLocalParty) return {L::InLocalParty, std::max(f.LocalPartyCount, 1)};
    // Presence may report 0 for a player without a squad; the floor of 1 counts the player alone.
    const std::int32_t size = std::max(f.PresencePartyCount, 1);
    // An invite or its cancellation under way both show as invited by the local player, whatever
    // the squad state says until the answer arrives.
    if (f.Sending) return {L::InvitedByLocalPlayer, size};
    if (f.HasPendingInvite)
        return {f.InvitedByLocalPlayer ? L::InvitedByLocalPlayer : L::InviteDisabled, size};
    // A user in a squad of several can be asked to let the local player in. With a presence count
    // of 3, not full, no ask outstanding and a local count of 1, the result is AskToJoin with size
    // 3; a local count of 2 gives CanInvite instead, since the local player already has a squad.
    if (size > 1) {
        if (size == online::PartyService::FullPartyCount) return {L::InFullParty, size};
        if (f.OutgoingAskToJoin == f.UserID) return {L::Joining, size};
        // One outgoing ask blocks the others: while it names another user, this row shows the ask
        // label greyed out.
        if (f.OutgoingAskToJoin != 0) return {L::JoiningDisabled, size};
        return {f.LocalPartyCount < 2 ? L::AskToJoin : L::CanInvite, size};
    }
    return {L::CanInvite, size};
}

// ---- action button ----

void PartyInviteButton::Awake() {
    ZarvoBehaviour::Awake();
    // Each click is stored with its token, because OnDestroy needs both to take the handler off
    // again.
    if (_inviteButton != nullptr)
        _clicks.emplace_back(_inviteButton, _inviteButton->onClick.Add([this] { SubmitPressed.Invoke(); }));
    if (_cancelInviteButton != nullptr)
        _clicks.emplace_back(_cancelInviteButton,
                             _cancelInviteButton->onClick.Add([this] { CancelPressed.Invoke(); }));
}

// The buttons are separate objects that may already be gone by now, so each is checked before its
// handler is removed.
void PartyInviteButton::OnDestroy() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    ZarvoBehaviour::OnDestroy();
}

// The cancel button shows for just two layouts, InvitedByLocalPlayer and Joining, and in both the
// invite button is not interactable. A value outside the enum falls out of the switch, is logged
// and leaves the button as it was.
void PartyInviteButton::SetInviteState(PartyButtonLayout layout) {
    switch (layout) {
        case L::CanInvite:
            return Populate(true, false, "general.invite");
        case L::InviteDisabled:
            return Populate(false, false, "party.invited");
        case L::InvitedByLocalPlayer:
            return Populate(false, true, "party.cancelinvite");
        case L::AskToJoin:
            return Populate(true, false, "party.asktojoin");
        case L::Joining:
            return Populate(false, true, "party.cancelasktojoin");
        case L::JoiningDisabled:
            return Populate(false, false, "party.asktojoin");
        case L::InFullParty:
            return Populate(false, false, "party.full");
        case L::InLocalParty:
            return Populate(false, false, "party.inparty");
    }
    LogError("Unknown PartyInviteButtonState:" + std::to_string(static_cast<int>(layout)));
}

// All four references are needed; if one is missing nothing changes. Only the label of the button
// in use gets the new text, so the other keeps its earlier one.
void PartyInviteButton::Populate(bool interactable, bool showCancel, std::string_view term) {
    if (_inviteButton == nullptr || _inviteButtonText == nullptr || _cancelInviteButton == nullptr ||
        _cancelInviteButtonText == nullptr)
        return;
    _inviteButton->SetInteractable(interactable);
    _cancelInviteButton->GetGameObject().SetActive(showCancel);
    (showCancel ? _cancelInviteButtonText : _inviteButtonText)->SetText(Loc::TranslateOrKey(term));
}

// ---- row ----

void PartyInviteEntry::Awake() {
    // These handlers belong to the row itself and stay for its whole life, through every stay in
    // the menu's pool. The menu's own handlers sit on the row's events and are replaced at each
    // reuse.
    ZarvoBehaviour::Awake();
    const auto wire = [this](engine::ui::Button* button, auto raise) {
        if (button != nullptr) _clicks.emplace_back(button, button->onClick.Add(raise));
    };
    wire(_bubbleMenuButton, [this] { BubbleMenuPressed.Invoke(*this); });
    wire(_addFriendButton, [this] { AddFriendPressed.Invoke(*this); });
    wire(_profileButton, [this] { ProfilePressed.Invoke(*this); });
    wire(_spectateButton, [this] { SpectatePressed.Invoke(*this); });
    SetBubbleMenuActive(false);
    if (_inviteButton == nullptr) return;
    // State() is read when the press happens, so the event carries the layout of that moment and
    // not the one at wiring time.
    _submit = _inviteButton->SubmitPressed.Add([this] { SubmitPressed.Invoke(*this, State()); });
    _cancel = _inviteButton->CancelPressed.Add([this] { CancelPressed.Invoke(*this, State()); });
}

void PartyInviteEntry::OnDestroy() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    if (engine::IsAlive(_inviteButton)) {
        // The tokens are empty when Awake has not subscribed to the action button.
        if (_submit) _inviteButton->SubmitPressed.Remove(*_submit);
        if (_cancel) _inviteButton->CancelPressed.Remove(*_cancel);
    }
    ZarvoBehaviour::OnDestroy();
}

// Takes over the profile and paints the row from it. With a null profile it stops after the
// assignment, so labels, flags and ServerID keep their earlier values. Null presence is allowed
// and reads as not in game with an empty ServerID.
void PartyInviteEntry::Populate(const app::BadgeAtlas* badges, std::shared_ptr<data::ProfileData> profile,
                                const data::UserPresenceData* presence, bool isFriend,
                                bool hasSentFriendRequest) {
    Profile = std::move(profile);
    if (!Profile) return;
    if (_nameText != nullptr) _nameText->SetText(engine::EscapeMarkup(Profile->Alias));
    if (_badgeImage != nullptr && badges != nullptr)
        _badgeImage->sprite = badges->GetSprite(Profile->BadgeID);
    if (_rankText != nullptr) _rankText->SetText(std::to_string(Profile->LevelID));
    if (_valorText != nullptr)
        _valorText->SetText("<sprite name=\"EmojiValor\">" + std::to_string(Profile->Valor));
    UserUtils::SetOnlineText(_statusText, nullptr, "", presence);
    _isFriend = isFriend;
    _hasSentFriendRequest = hasSentFriendRequest;
    _inGame = presence != nullptr && presence->IsOnline() && presence->GameModeID > 0;
    ServerID = presence != nullptr ? presence->ServerID : std::string();
    // Has to follow the flag assignments above, since the buttons are set from those members.
    RefreshBubbleButtons();
}

// Adding a friend is possible only when the user is neither a friend nor already sent a request;
// spectating needs a user in game.
void PartyInviteEntry::RefreshBubbleButtons() {
    if (_addFriendButton != nullptr) _addFriendButton->SetInteractable(!_isFriend && !_hasSentFriendRequest);
    if (_spectateButton != nullptr) _spectateButton->SetInteractable(_inGame);
    UserUtils::SetFriendText(_friendText, _isFriend, _hasSentFriendRequest);
}

void PartyInviteEntry::SetBubbleMenuActive(bool active) {
    if (_bubbleMenu == nullptr) return;
    _bubbleMenu->SetActive(active);
    if (active) RefreshBubbleButtons();
}

bool PartyInviteEntry::IsBubbleMenuActive() const {
    return _bubbleMenu != nullptr && _bubbleMenu->ActiveSelf();
}

// The layout is stored even without a button, because State() derives from it.
void PartyInviteEntry::SetInviteState(PartyButtonLayout layout) {
    _layout = layout;
    if (_inviteButton != nullptr) _inviteButton->SetInviteState(layout);
}

void PartyInviteEntry::SetPartyCount(int count) {
    if (_partyCounter != nullptr) _partyCounter->SetMemberCount(count);
}

// ---- pop-up ----

void PartyInviteMenu::Awake() {
    OtherMenu::Awake();
    const auto wire = [this](engine::ui::Button* button, auto pressed) {
        if (button != nullptr) _clicks.emplace_back(button, button->onClick.Add(pressed));
    };
    wire(_xButton, [this] { Close(); });
    wire(_shareCodeButton, [this] { OnShareCodePressed(); });
    wire(_joinCodeButton, [this] { OnJoinWithCodePressed(); });
    wire(_goToFriendsButton, [this] { OnFriendsButtonPressed(); });
}

// Listen(false) does nothing if Dispose has already run. ClearEntries also drops the row handlers
// that capture this menu, so no pooled row can call back into it afterwards.
void PartyInviteMenu::OnDestroy() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    Listen(false);
    ClearEntries();
    OtherMenu::OnDestroy();
}

void PartyInviteMenu::Initialize() {
    OtherMenu::Initialize();
    Listen(true);
    RefreshAll();
}

void PartyInviteMenu::Dispose() {
    Listen(false);
    OtherMenu::Dispose();
}

// Adds or removes all subscriptions as one set. The guard makes repeated calls harmless: a second
// Initialize would otherwise run each handler twice. The flag flips even when a service is null,
// so both pointers must be set before Initialize and stay the same until Listen(false).
void PartyInviteMenu::Listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    if (PartyService) {
        if (on) {
            PartyService->EventReceived().Add(this, &PartyInviteMenu::OnPartyEvent);
            PartyService->Disconnected().Add(this, &PartyInviteMenu::RefreshPlayerList);
            PartyService->OutgoingAskToJoinChanged.Add(this, &PartyInviteMenu::OnOutgoingAskToJoinChanged);
        } else {
            PartyService->EventReceived().Remove(this, &PartyInviteMenu::OnPartyEvent);
            PartyService->Disconnected().Remove(this, &PartyInviteMenu::RefreshPlayerList);
            PartyService->OutgoingAskToJoinChanged.Remove(this, &PartyInviteMenu::OnOutgoingAskToJoinChanged);
        }
    }
    if (RemoteCache) {
        if (on) {
            RemoteCache->FriendListChanged.Register(this, &PartyInviteMenu::RefreshPlayerList);
            RemoteCache->UserUpdated.Register(this, &PartyInviteMenu::OnUserUpdated);
        } else {
            RemoteCache->FriendListChanged.UnRegister(this, &PartyInviteMenu::RefreshPlayerList);
            RemoteCache->UserUpdated.UnRegister(this, &PartyInviteMenu::OnUserUpdated);
        }
    }
}

void PartyInviteMenu::Close() {
    ClearEntries();
    OtherMenu::Close();
}

void PartyInviteMenu::OnPointerClick(engine::ui::PointerEventData&) {
    Close();
    if (_partyButtonSfx) _partyButtonSfx();
}

void PartyInviteMenu::RefreshAll() {
    RefreshPlayerList();
    RefreshSquadCode();
}

// Returns the rows to the pool, hidden and without the menu's handlers. TakeRow adds a fresh set
// each time, so a row pooled with its old ones would answer one press twice. Destroyed rows are
// dropped and not pooled.
void PartyInviteMenu::ClearEntries() {
    for (PartyInviteEntry* row : _entries) {
        if (!engine::IsAlive(row)) continue;
        row->SubmitPressed.Clear();
        row->CancelPressed.Clear();
        row->BubbleMenuPressed.Clear();
        row->AddFriendPressed.Clear();
        row->ProfilePressed.Clear();
        row->SpectatePressed.Clear();
        row->GetGameObject().SetActive(false);
        _free.push_back(row);
    }
    _entries.clear();
}

PartyInviteEntry* PartyInviteMenu::TakeRow() {
    PartyInviteEntry* row = nullptr;
    // Takes from the back of the pool and discards rows destroyed in the meantime until a live one
    // turns up. Only when the pool runs dry is a new row made.
    while (!_free.empty() && row == nullptr) {
        row = engine::AliveOrNull(_free.back());
        _free.pop_back();
    }
    if (row == nullptr && MakeRow && _contentRoot != nullptr) row = MakeRow(*_contentRoot);
    if (row == nullptr) return nullptr;
    row->GetGameObject().SetActive(true);
    // A reused row may have been pooled with its bubble menu open.
    row->SetBubbleMenuActive(false);
    row->SubmitPressed.Add(
        [this](PartyInviteEntry& r, PartyButtonState state) { OnEntrySubmitPressed(r, state); });
    row->CancelPressed.Add(
        [this](PartyInviteEntry& r, PartyButtonState state) { OnEntryCancelPressed(r, state); });
    row->BubbleMenuPressed.Add([this](PartyInviteEntry& r) { OnEntryBubbleMenuPressed(r); });
    row->AddFriendPressed.Add([this](PartyInviteEntry& r) { OnEntryAddFriendPressed(r); });
    row->ProfilePressed.Add([this](PartyInviteEntry& r) { OnEntryProfilePressed(r); });
    row->SpectatePressed.Add([this](PartyInviteEntry& r) { OnEntrySpectatePressed(r); });
    return row;
}

// Rebuilds the whole list from the cache. Since it pools and retakes the rows, a row pointer held
// across this call may stand for another user afterwards, and open bubble menus are closed.
void PartyInviteMenu::RefreshPlayerList() {
    ClearEntries();
    if (RemoteCache) {
        std::vector<std::int32_t> candidates = RemoteCache->GetFriends();
        // A clan mate who is also a friend is added once: friends 5 and 8 with clan mates 8 and 9
        // give 5, 8, 9.
        for (const std::int32_t mate : RemoteCache->GetClanmates())
            if (std::find(candidates.begin(), candidates.end(), mate) == candidates.end())
                candidates.push_back(mate);
        // Without a player cache the local id is 0, and the check below then leaves out no one but
        // a user with id 0.
        const std::int32_t local = PlayerCache ? PlayerCache->UserID() : 0;
        for (const std::int32_t id : candidates) {
            if (id == local) continue;
            const auto user = RemoteCache->GetCachedUser(id);
            // Anyone not cached, lacking profile or presence, or offline gets no row. This also
            // guarantees the non-null Profile that the sort reads.
            if (!user || !user->Profile || !user->Presence || !user->Presence->IsOnline()) continue;
            PartyInviteEntry* row = TakeRow();
            // No row can be had, so the list ends with those placed so far.
            if (row == nullptr) break;
            _entries.push_back(row);
            const bool isFriend = RemoteCache->IsFriend(id);
            const bool requestSent =
                !isFriend && RemoteCache->GetMessageFromUserOfType(id, "friend-request-sent") != nullptr;
            // Populate goes first because RefreshInviteState takes the user id from the row's
            // Profile.
            row->Populate(BadgeAtlas.get(), user->Profile, user->Presence.get(), isFriend, requestSent);
            RefreshInviteState(*row);
        }
    }
    SortPlayerList();
    RefreshEmptyLayout();
}

void PartyInviteMenu::SortPlayerList() {
    // Highest valor first. The stable sort keeps equal rows in the order they were added, so with
    // equal valor a friend stays ahead of a clan mate who is not one.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const PartyInviteEntry* a, const PartyInviteEntry* b) {
                         return a->Profile->Valor > b->Profile->Valor;
                     });
    // The sort only reorders the vector; the sibling indices carry that order over to the row
    // objects.
    for (std::size_t i = 0; i < _entries.size(); ++i)
        _entries[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
}

void PartyInviteMenu::RefreshEmptyLayout() {
    if (_emptyListContent != nullptr) _emptyListContent->SetActive(_entries.empty());
}

// Used by service answers, which hold just an id. If the list has been rebuilt without that user,
// nothing happens.
void PartyInviteMenu::RefreshInviteState(std::int32_t userID) {
    for (PartyInviteEntry* row : _entries)
        if (row->Profile && row->Profile->UserID == userID) return RefreshInviteState(*row);
}

void PartyInviteMenu::RefreshInviteState(PartyInviteEntry& row) {
    const std::int32_t id = row.Profile ? row.Profile->UserID : 0;
    const auto user = RemoteCache ? RemoteCache->GetCachedUser(id) : nullptr;
    // With the user gone from the cache the row keeps the state it had.
    if (!user || !user->Presence) {
        LogError("user has no data");
        return;
    }
    PartyInviteFacts facts;
    facts.UserID = id;
    facts.PresencePartyCount = user->Presence->PartyCount;
    facts.Sending = _pendingInvites.contains(id) || _pendingCancelledInvites.contains(id);
    // Without the service the squad facts keep their defaults: a user alone shows as CanInvite,
    // and one in a squad that is not full as AskToJoin. The press itself then reports the missing
    // service.
    if (PartyService) {
        facts.InLocalParty = PartyService->IsInParty(id);
        facts.LocalPartyCount = PartyService->PartyCount();
        facts.HasPendingInvite = PartyService->HasPendingInvite(id);
        facts.InvitedByLocalPlayer = PartyService->HasPendingInviteByLocalUser(id);
        facts.OutgoingAskToJoin = PartyService->OutgoingAskToJoin();
    }
    const PartyInviteRowState state = InviteRowState(facts);
    row.SetPartyCount(state.SquadSize);
    row.SetInviteState(state.Layout);
}

void PartyInviteMenu::ShowToast(const std::string& text) {
    if (Message && !text.empty()) Message->Display(text, ToastDuration);
}

// Returns true when the caller must stop, and has then already told the player.
bool PartyInviteMenu::ServiceMissing() {
    if (PartyService) return false;
    ShowToast(Loc::TranslateOrKey("general.servicenotavailable"));
    return true;
}

void PartyInviteMenu::OnEntrySubmitPressed(PartyInviteEntry& row, PartyButtonState state) {
    if (!row.Profile) {
        LogError("Entry has no profile!");
        return;
    }
    if (ServiceMissing()) return;
    const std::int32_t id = row.Profile->UserID;
    // The menu holds the only owning pointer, so this weak one expires with it. Each callback
    // tests it before touching any member, because the answer may come after the menu is
    // destroyed.
    const std::weak_ptr<int> alive = _alive;
    if (state == PartyButtonState::Invite) {
        // The id is recorded before the service is called, so the callback's erase follows the
        // insert however early the answer comes. The refresh after it shows the invite as sent
        // without waiting.
        _pendingInvites.insert(id);
        RefreshInviteState(row);
        PartyService->Invite(id, [this, alive, id](const online::PartyResponse& response) {
            if (alive.expired()) return;
            _pendingInvites.erase(id);
            RefreshInviteState(id);
            if (!response.Success) ShowToast(response.ErrorMessage);
        });
    } else if (state == PartyButtonState::AskToJoin) {
        // An ask has no pending set of its own; the row's Joining state comes from the service's
        // OutgoingAskToJoin, whose change event repaints all rows.
        PartyService->AskToJoin(id, [this, alive, id](const online::PartyResponse& response) {
            if (alive.expired()) return;
            RefreshInviteState(id);
            if (!response.Success) ShowToast(response.ErrorMessage);
            if (_partyButtonSfx) _partyButtonSfx();
        });
    } else {
        LogError("Cannot submit in this state: " + std::to_string(static_cast<int>(state)));
        return;
    }
    if (_partyButtonSfx) _partyButtonSfx();
}

void PartyInviteMenu::OnEntryCancelPressed(PartyInviteEntry& row, PartyButtonState state) {
    if (!row.Profile) {
        LogError("Entry has no profile!");
        return;
    }
    // A disabled state is dropped first, so it raises no toast about a missing service.
    if (state == PartyButtonState::Disabled || ServiceMissing()) return;
    const std::int32_t id = row.Profile->UserID;
    const std::weak_ptr<int> alive = _alive;
    if (state == PartyButtonState::AskToJoin) {
        PartyService->CancelAskToJoin(id, [this, alive, id](const online::PartyResponse& response) {
            if (alive.expired()) return;
            RefreshInviteState(id);
            if (!response.Success) ShowToast(response.ErrorMessage);
        });
        return;
    }
    // Same order as for sending: record, repaint, call. While the id is in this set the row goes
    // on showing the invite, and the erase in the callback lets the squad state decide again, also
    // after a failure.
    _pendingCancelledInvites.insert(id);
    RefreshInviteState(row);
    PartyService->CancelInvite(id, [this, alive, id](const online::PartyResponse& response) {
        if (alive.expired()) return;
        _pendingCancelledInvites.erase(id);
        RefreshInviteState(id);
        if (!response.Success) ShowToast(response.ErrorMessage);
    });
}

void PartyInviteMenu::OnEntryBubbleMenuPressed(PartyInviteEntry& row) {
    // Read before anything is closed, so pressing the toggle of an open menu closes it. Closing
    // the other rows' menus keeps at most one open.
    const bool show = !row.IsBubbleMenuActive();
    for (PartyInviteEntry* other : _entries)
        if (other != &row) other->SetBubbleMenuActive(false);
    row.SetBubbleMenuActive(show);
    if (_partyButtonSfx) _partyButtonSfx();
}

void PartyInviteMenu::OnEntryAddFriendPressed(PartyInviteEntry& row) {
    if (!row.Profile) {
        LogError("Entry has no profile!");
        return;
    }
    const std::int32_t id = row.Profile->UserID;
    if (id == 0) {
        LogError("Trying to add a friend from an empty party slot!");
        return;
    }
    // The callback keeps the spinner's target and not the row, and both the answer and the branch
    // without a request function switch the spinner off.
    SpinnerTarget* target = row.AddFriendSpinnerTarget();
    if (Spin) Spin(target, true);
    if (SendFriendRequest) {
        SendFriendRequest(id, row.Profile->LevelID,
                          [this, alive = std::weak_ptr<int>(_alive), target](bool success) {
                              if (alive.expired()) return;
                              if (Spin) Spin(target, false);
                              // Rebuilding the list reads the sent request from the cache again,
                              // which is what disables the add button.
                              if (success) RefreshPlayerList();
                          });
    } else {
        if (Spin) Spin(target, false);
        ShowToast(Loc::TranslateOrKey("general.servicenotavailable"));
    }
    if (_partyButtonSfx) _partyButtonSfx();
}

void PartyInviteMenu::OnEntryProfilePressed(PartyInviteEntry& row) {
    if (!row.Profile) {
        LogError("Trying to view a profile of a user in an empty party slot!");
        return;
    }
    const std::int32_t id = row.Profile->UserID;
    // Copied to locals because Close returns the row to the pool and ends the pop-up's use; the
    // calls after it then need neither the row nor the menu's members.
    const std::function<void(std::int32_t)> open = OpenProfile;
    const std::function<void()> sound = _partyButtonSfx;
    Close();
    if (open) open(id);
    if (sound) sound();
}

void PartyInviteMenu::OnEntrySpectatePressed(PartyInviteEntry& row) {
    if (!row.IsInGame()) return;
    // Being in game and having a server id are separate facts of the presence. The id is copied
    // before Close for the same reason as in the profile handler; without one the pop-up stays
    // open and a toast reports the failure.
    if (!row.ServerID.empty()) {
        const std::function<void(const std::string&)> join = JoinServer;
        const std::string server = row.ServerID;
        if (_partyButtonSfx) _partyButtonSfx();
        Close();
        if (join) join(server);
        return;
    }
    LogError("Player in game but does not have a Server ID associated. User ID: " +
             std::to_string(row.Profile ? row.Profile->UserID : 0));
    ShowToast(Loc::TranslateOrKey("social.spectatefailure"));
}

void PartyInviteMenu::RefreshSquadCode() {
    const std::optional<std::string> code = PartyService ? PartyService->InviteCode() : std::nullopt;
    // An empty code counts as no code. The flag decides the panel, the button label and what the
    // share button does when pressed.
    _isShowingSquadCode = code.has_value() && !code->empty();
    if (_shareCodePanel != nullptr) _shareCodePanel->SetActive(_isShowingSquadCode);
    if (_shareCodeText != nullptr) _shareCodeText->SetText(_isShowingSquadCode ? *code : "");
    if (_shareCodeButtonText != nullptr)
        _shareCodeButtonText->SetText(
            Loc::TranslateOrKey(_isShowingSquadCode ? "party.sharesquadcode" : "party.getsquadcode"));
}

void PartyInviteMenu::OnShareCodePressed() {
    if (_partyButtonSfx) _partyButtonSfx();
    if (ServiceMissing()) return;
    // One button with two jobs: with a code on show it shares it, without one it creates a squad
    // to get one.
    if (_isShowingSquadCode) {
        const std::string code = PartyService->InviteCode().value_or("");
        if (const auto link = InviteLink(ShareLinkBase, "/squad/", code); link && NativeShareService) {
            NativeShareService->Share(Loc::TranslateOrKey("party.sharesquadcode"), *link);
            return;
        }
        // No share service or link: the code is shown on the panel and repeated in the toast.
        ShowToast(Loc::TranslateOrKey("party.yoursquadcode") + " " + code);
        return;
    }
    // The code is read again once the squad exists; a failure leaves the panel as it is and shows
    // the service's message.
    PartyService->Create([this, alive = std::weak_ptr<int>(_alive)](const online::PartyResponse& response) {
        if (alive.expired()) return;
        if (response.Success)
            RefreshSquadCode();
        else
            ShowToast(response.ErrorMessage);
        if (_partyButtonSfx) _partyButtonSfx();
    });
    RefreshSquadCode();
}

void PartyInviteMenu::OnJoinWithCodePressed() {
    Close();
    if (OpenJoinWithCode) OpenJoinWithCode();
    if (_partyButtonSfx) _partyButtonSfx();
}

void PartyInviteMenu::OnFriendsButtonPressed() {
    // The signal receives the address of the tab constant, which has static storage and so stays
    // valid however long the receiver keeps the pointer.
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Social,
                                      &MainTabFriends);
    Close();
    if (_partyButtonSfx) _partyButtonSfx();
}

void PartyInviteMenu::OnPartyEvent(online::PartyEventType type, std::optional<std::string>) {
    // A squad state event can change both the rows and the code, so both are refreshed; other
    // event types are ignored here.
    if (type == online::PartyEventType::State) RefreshAll();
}

// Any user's update rebuilds the list, since going online or offline changes who has a row and new
// valor changes the order.
void PartyInviteMenu::OnUserUpdated(std::shared_ptr<data::RemoteUserData>) {
    RefreshPlayerList();
}

// All rows are repainted, not just the one asked: an ask to one user turns the ask buttons of the
// others off, and its end turns them on again.
void PartyInviteMenu::OnOutgoingAskToJoinChanged(std::int32_t) {
    for (PartyInviteEntry* row : _entries) RefreshInviteState(*row);
}

}  // namespace skyrend::ui
