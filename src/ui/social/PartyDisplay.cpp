/*
 * Shows the squad on the menu: other members, then pending invites, then a suggested friend fill
 * the slots, with avatars, name plates, statuses, pedestals and chat bubbles. Events from the
 * party service and the remote cache lead to RefreshAll, which makes a new plan with
 * PlanPartySlots and writes it into the PartyEntry objects. Those raise events back to
 * PartyDisplayView when their buttons are pressed. Index 0 of the pedestals and chat bubbles
 * belongs to the local player, so slot n uses index n + 1 there. A paused service or a cleared
 * _autoRefresh holds refreshes back.
 */
#include "ui/social/PartyDisplay.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "app/audio/MusicSignals.h"
#include "app/content/Atlases.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/IDataService.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/WaitInstructions.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "localization/catalogue/Loc.h"
#include "online/party/PartyService.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/social/ChatContext.h"
#include "ui/social/ClanTag.h"
#include "ui/social/EmojiViews.h"
#include "ui/social/PartyPedestal.h"

namespace skyrend::ui {

using online::PartyMemberStatus;

// ---- what the slots show ----

std::optional<PartyFriend> SuggestedFriendToInvite(const std::vector<PartyFriend>& friends,
                                                   const std::function<bool(std::int32_t)>& invitedOrMember) {
    // Picks the online friend with the highest valor who is neither invited nor a member. The
    // comparison is strict, so the first of equals wins: with valors 300, 500 and 500 the second
    // friend is returned. An empty callback excludes nobody, and with no candidate the result is
    // empty.
    std::optional<PartyFriend> best;
    for (const PartyFriend& candidate : friends) {
        if (!candidate.Online || (invitedOrMember && invitedOrMember(candidate.UserID))) continue;
        if (!best || candidate.Valor > best->Valor) best = candidate;
    }
    return best;
}

std::vector<PartySlot> PlanPartySlots(std::size_t slotCount,
                                      const std::vector<online::PartyUserStatePayload>& users,
                                      std::int32_t localUserID,
                                      const std::vector<online::PartyInviteTuple>& invites,
                                      const std::optional<PartyFriend>& suggestion) {
    // The plan has exactly slotCount entries, filled in order of importance. With 3 slots, the
    // local player plus one member, one invite and a suggestion, it reads Member, Pending,
    // Recommendation; without the suggestion the last one is Default. Members or invites beyond
    // the last slot are left out.
    std::vector<PartySlot> slots;
    slots.reserve(slotCount);
    for (const online::PartyUserStatePayload& user : users) {
        if (slots.size() == slotCount) break;
        // The local player takes no slot.
        if (user.UserID == localUserID) continue;
        // The slot points into the users list, so the plan is valid only while that list lives
        // unchanged.
        slots.push_back({PartySlotKind::Member, user.UserID, &user, {}});
    }
    for (const online::PartyInviteTuple& invite : invites) {
        if (slots.size() == slotCount) break;
        slots.push_back({PartySlotKind::Pending, invite.InvitedID, nullptr, {}});
    }
    // At most one slot gets the suggestion; further free ones become Default.
    if (slots.size() < slotCount && suggestion)
        slots.push_back({PartySlotKind::Recommendation, suggestion->UserID, nullptr, suggestion->Alias});
    while (slots.size() < slotCount) slots.push_back({});
    return slots;
}

std::optional<std::string_view> PartyStatusKey(const online::PartyUserStatePayload& member,
                                               bool* unsupported) {
    if (unsupported != nullptr) *unsupported = false;
    // The order of these two tests matters: matchmaking wins over ready, and ready wins over the
    // statuses below, so a ready member in the armory reads as ready.
    if (member.Status == PartyMemberStatus::Matchmaking) return "partymemberstatus.matchmaking";
    if (member.IsReady()) return "general.ready";
    switch (member.Status) {
        case PartyMemberStatus::Offline:
            return "userstatus.offline";
        // These are known statuses that show no text. The default case returns the same empty
        // result but also sets the flag, so the caller can tell an unknown status from a silent
        // one.
        case PartyMemberStatus::MainMenu:
        case PartyMemberStatus::ChatTypingEnded:
            return std::nullopt;
        case PartyMemberStatus::Armory:
            return "partymemberstatus.armory";
        case PartyMemberStatus::Settings:
            return "partymemberstatus.changingsettings";
        case PartyMemberStatus::InGame:
            return "partymemberstatus.ingame";
        case PartyMemberStatus::Spectating:
            return "partymemberstatus.spectating";
        case PartyMemberStatus::EndRound:
            return "partymemberstatus.endround";
        case PartyMemberStatus::ChatTypingStarted:
            return "squadchat.typing";
        case PartyMemberStatus::SelectingMode:
            return "partymemberstatus.selectingmode";
        default:
            if (unsupported != nullptr) *unsupported = true;
            return std::nullopt;
    }
}

// ---- plate and counter ----

void PartyMemberInfoView::Populate(std::string_view alias, std::shared_ptr<engine::Sprite> badge,
                                   std::int32_t levelID, std::int32_t valor, bool isPassHolder) {
    // The alias is player text and the label reads markup, so it is escaped, unlike the valor line
    // below, which relies on its sprite tag.
    if (_nameText != nullptr) _nameText->SetText(engine::EscapeMarkup(alias));
    if (_badgeImage != nullptr) _badgeImage->sprite = badge;
    if (_badgeImageEffect != nullptr) {
        // The effect repeats the badge's sprite for pass holders; for others its object is off and
        // the old sprite does not matter.
        _badgeImageEffect->GetGameObject().SetActive(isPassHolder);
        if (isPassHolder) _badgeImageEffect->sprite = badge;
    }
    if (_rankText != nullptr) _rankText->SetText(std::to_string(levelID));
    if (_valorText != nullptr) _valorText->SetText("<sprite name=\"EmojiValor\">" + std::to_string(valor));
}

void PartyCounter::SetMemberCount(int count) {
    // A count outside 0 to the number of animators is logged and leaves the display as it was.
    // With 4 animators and a count of 2, the first two are set to joined and the last two are not.
    if (count < 0 || count > static_cast<int>(_memberAnimators.size())) {
        if (Logger) Logger->LogError("Can't represent this party size: " + std::to_string(count));
        return;
    }
    for (std::size_t i = 0; i < _memberAnimators.size(); ++i)
        if (_memberAnimators[i] != nullptr)
            _memberAnimators[i]->SetBool("Joined", static_cast<int>(i) < count);
}

// ---- slot ----

void PartyEntry::Awake() {
    ZarvoBehaviour::Awake();
    const auto wire = [this](engine::ui::Button* button, auto raise) {
        // The button is stored with its token so that OnDestroy can remove exactly this handler.
        if (button != nullptr) _clicks.emplace_back(button, button->onClick.Add(raise));
    };
    wire(_inviteButton, [this] { InvitePressed.Invoke(); });
    // This event and the ones below pass the entry along, so one handler in the display can serve
    // all slots. The invite event needs no entry, as inviting does not depend on the slot pressed.
    wire(_bubbleToggle, [this] { BubbleMenuOpenPressed.Invoke(*this); });
    wire(_addFriendButton, [this] { AddFriendPressed.Invoke(*this); });
    wire(_profileButton, [this] { ProfilePressed.Invoke(*this); });
    wire(_kickButton, [this] { KickPressed.Invoke(*this); });
    // The slot starts in its empty layout and stays so until the first plan reaches it.
    SetPlayerEnabledLayout(false);
}

void PartyEntry::OnDestroy() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    ZarvoBehaviour::OnDestroy();
}

void PartyEntry::SetLook(std::string_view look) {
    _look = std::string(look);
    if (_animator != nullptr) _animator->SetTrigger(look);
}

// Switches between the member layout, with avatar, plate and bubble toggle, and the empty one,
// with invite button and plain name. The status is only switched off here; SetStatus turns it on,
// as a member may have none to show.
void PartyEntry::SetPlayerEnabledLayout(bool enabled) {
    if (_menuAvatarShowcase != nullptr) {
        if (MenuAvatar* avatar = _menuAvatarShowcase->Avatar(); avatar != nullptr && enabled) avatar->Reset();
        if (enabled) {
            _menuAvatarShowcase->Show();
        } else if (_loadedAvatar != 0) {
            _menuAvatarShowcase->CleanUpAvatar();
            // Zero means that no avatar is loaded. Resetting it keeps the clean-up from running
            // again and makes the next SetPlayer load the avatar even if the ID is the same as
            // before.
            _loadedAvatar = 0;
        }
    }
    if (_inviteButton != nullptr) _inviteButton->GetGameObject().SetActive(!enabled);
    if (_infoView != nullptr) _infoView->GetGameObject().SetActive(enabled);
    if (!enabled && _statusAnimator != nullptr) _statusAnimator->SetBool("Active", false);
    if (!enabled && _statusText != nullptr) _statusText->GetGameObject().SetActive(false);
    if (_bubbleToggle != nullptr) _bubbleToggle->GetGameObject().SetActive(enabled);
    if (_nameText != nullptr) _nameText->GetGameObject().SetActive(!enabled);
    // The bubble menu is closed only when the member goes, so a refresh of a filled slot leaves an
    // open menu open.
    if (!enabled) SetBubbleMenuActive(false);
}

void PartyEntry::SetPlayer(const app::BadgeAtlas* badges, const online::PartyUserStatePayload& member,
                           bool isHost, bool isFriend, bool hasSentFriendRequest, bool canKick) {
    LevelID = member.LevelID;
    SetPlayerEnabledLayout(true);
    SetLook("Filled");
    if (_hostImage != nullptr) _hostImage->SetActive(isHost);
    UserID = member.UserID;
    // SetPlayer runs on every refresh, so the avatar is loaded only when its ID differs from the
    // loaded one. A member who keeps avatar 7 through ten refreshes warps in once. The ID is
    // stored before the load is requested, so a refresh during the load does not request it again.
    if (_menuAvatarShowcase != nullptr && _loadedAvatar != member.AvatarID) {
        _loadedAvatar = member.AvatarID;
        // A member with no primary weapon known stands empty handed (-1) rather than asking for weapon 0.
        _menuAvatarShowcase->SetAvatarAndWeapon(
            member.AvatarID, member.PrimaryWeaponID > 0 ? member.PrimaryWeaponID : -1,
            [](MenuAvatar& avatar) {
                avatar.SetWeaponPose();
                avatar.WarpIn(false);
            },
            nullptr, false);
    }
    if (_infoView != nullptr)
        _infoView->Populate(member.Alias, badges != nullptr ? badges->GetSprite(member.BadgeID) : nullptr,
                            member.LevelID, member.Valor, member.IsPassHolder);
    // The button works only toward someone who is not a friend and has no request from this player
    // waiting.
    if (_addFriendButton != nullptr) _addFriendButton->SetInteractable(!isFriend && !hasSentFriendRequest);
    UserUtils::SetFriendText(_friendText, isFriend, hasSentFriendRequest);
    if (_kickButton != nullptr) _kickButton->GetGameObject().SetActive(canKick);
}

// An empty status hides the text object but keeps its old words, and the animator is told that
// nothing is active.
void PartyEntry::SetStatus(std::string_view status, bool isOffline) {
    if (!status.empty() && _statusText != nullptr) _statusText->SetText(std::string(status));
    if (_statusText != nullptr) _statusText->GetGameObject().SetActive(!status.empty());
    if (_statusAnimator != nullptr) {
        _statusAnimator->SetBool("Active", !status.empty());
        // The swap plays only between two different texts that are both filled. Going from nothing
        // to "Ready" just activates the status, "Armory" to "Ready" swaps, and "Ready" again does
        // neither.
        if (!status.empty() && !_status.empty() && status != _status) _statusAnimator->SetTrigger("Swap");
        _statusAnimator->SetBool("Online", !isOffline);
    }
    // Stored last, because the comparison above needs the previous text.
    _status = std::string(status);
}

void PartyEntry::SetPending(std::int32_t userID) {
    UserID = userID;
    SetPlayerEnabledLayout(false);
    SetLook("Pending");
    // The name label is shared with the recommendation, so it may still hold a suggested friend's
    // alias.
    if (_nameText != nullptr) _nameText->SetText("");
}

void PartyEntry::SetRecommendation(std::int32_t userID, std::string_view alias) {
    UserID = userID;
    SetPlayerEnabledLayout(false);
    SetLook("Online");
    // The alias goes into a label that reads markup, so it is escaped here as in the member's
    // plate.
    if (_nameText != nullptr) _nameText->SetText(engine::EscapeMarkup(alias));
}

void PartyEntry::SetDefault() {
    SetPlayerEnabledLayout(false);
    SetLook("Idle");
    if (_nameText != nullptr) _nameText->SetText("");
}

// The name and the user ID stay as they were. Nothing records the decline, so the next plan
// written to this slot replaces the look.
void PartyEntry::SetDeclined() {
    SetPlayerEnabledLayout(false);
    SetLook("Decline");
}

void PartyEntry::SetBubbleMenuActive(bool active) {
    if (_bubbleRoot != nullptr) _bubbleRoot->SetActive(active);
}

bool PartyEntry::IsBubbleMenuActive() const {
    // The answer is read from the object itself, so there is no separate flag that could fall out
    // of step with it.
    return _bubbleRoot != nullptr && _bubbleRoot->ActiveSelf();
}

void PartyEntry::AnimateTakeOff() {
    if (_menuAvatarShowcase != nullptr)
        if (MenuAvatar* avatar = _menuAvatarShowcase->Avatar()) avatar->Takeoff();
}

void PartyEntry::RestoreFromTakeOff() {
    if (_menuAvatarShowcase != nullptr)
        if (MenuAvatar* avatar = _menuAvatarShowcase->Avatar()) avatar->Land();
}

void PartyEntry::OnBeginDrag(engine::ui::PointerEventData& e) {
    // Begin, drag and end hand one pointer gesture to the showcase, which turns the avatar; the
    // screen position goes along with a depth of 0.
    if (_menuAvatarShowcase != nullptr)
        _menuAvatarShowcase->BeginVisualRotation({e.position.x, e.position.y, 0});
}

void PartyEntry::OnDrag(engine::ui::PointerEventData& e) {
    if (_menuAvatarShowcase != nullptr)
        _menuAvatarShowcase->DragVisualRotation({e.position.x, e.position.y, 0});
}

void PartyEntry::OnEndDrag(engine::ui::PointerEventData&) {
    if (_menuAvatarShowcase != nullptr) _menuAvatarShowcase->EndVisalRotation();
}

// ---- display ----

void PartyDisplayView::Awake() {
    ZarvoBehaviour::Awake();
    _autoRefresh = true;
    for (PartyEntry* entry : _entries) {
        if (entry == nullptr) continue;
        // The handlers capture this display, so OnDestroy has to take them off entries that
        // outlive it.
        _entryTokens.push_back(entry->InvitePressed.Add([this] { OnInvitePressed(); }));
        _entryTokens.push_back(
            entry->BubbleMenuOpenPressed.Add([this](PartyEntry& e) { OnBubbleMenuOpenPressed(e); }));
        _entryTokens.push_back(entry->AddFriendPressed.Add([this](PartyEntry& e) { OnAddFriendPressed(e); }));
        _entryTokens.push_back(entry->ProfilePressed.Add([this](PartyEntry& e) { OnProfilePressed(e); }));
        _entryTokens.push_back(entry->KickPressed.Add([this](PartyEntry& e) { OnKickPressed(e); }));
    }
    if (_menusTouchArea != nullptr) {
        _touchToken = _menusTouchArea->onClick.Add([this] { CloseAllBubbleMenus(); });
        // The area is off at first and goes on when a bubble menu opens, so that a press elsewhere
        // closes the menu.
        _menusTouchArea->GetGameObject().SetActive(false);
    }
    // Missing pedestals or bubbles are logged but do not stop the display, as later uses check the
    // index and the pointer.
    if (_avatarPedestals.empty()) LogError("PartyDisplayView: the avatar pedestals are missing");
    if (_chatBubbles.empty()) LogError("PartyDisplayView: the chat bubbles are missing");
}

void PartyDisplayView::OnDestroy() {
    // The services can outlive this view, so their handlers go first.
    Listen(false);
    for (PartyEntry* entry : _entries) {
        if (!engine::IsAlive(entry)) continue;
        // Clear drops every handler of the event, not just the one added in Awake, so any other
        // listener on these entries is removed as well.
        entry->InvitePressed.Clear();
        entry->BubbleMenuOpenPressed.Clear();
        entry->AddFriendPressed.Clear();
        entry->ProfilePressed.Clear();
        entry->KickPressed.Clear();
    }
    if (_touchToken && engine::IsAlive(_menusTouchArea)) _menusTouchArea->onClick.Remove(*_touchToken);
    ZarvoBehaviour::OnDestroy();
}

void PartyDisplayView::Start() {
    // Start runs both steps when nobody has done so. Once Initialize has been called from
    // elsewhere, Start does neither, so that caller also has to call LateInitialize to get the
    // first refresh.
    if (_initialized) return;
    Initialize();
    LateInitialize();
}

void PartyDisplayView::Initialize() {
    // The guard keeps a second call from adding the same bubbles to ChatContext again.
    if (_initialized) return;
    _initialized = true;
    Listen(true);
    if (ChatContext)
        for (EmojiChatBubble* bubble : _chatBubbles)
            if (bubble != nullptr) ChatContext->MenusChatBubbles.push_back(bubble);
    UpdateLocalPlayerProfileInfo();
}

void PartyDisplayView::LateInitialize() {
    RefreshAll();
}

void PartyDisplayView::Dispose() {
    // Ends the subscriptions before the object is destroyed; the later call in OnDestroy then
    // finds nothing to do.
    Listen(false);
}

void PartyDisplayView::Listen(bool on) {
    // Handlers are added and removed through the service pointers held at that moment, so those
    // must not be exchanged while listening. The flag makes repeated calls with the same value do
    // nothing.
    if (on == _listening) return;
    _listening = on;
    if (PartyService) {
        if (on) {
            PartyService->EventReceived().Add(this, &PartyDisplayView::OnPartyEvent);
            PartyService->Disconnected().Add(this, &PartyDisplayView::RefreshAll);
        } else {
            PartyService->EventReceived().Remove(this, &PartyDisplayView::OnPartyEvent);
            PartyService->Disconnected().Remove(this, &PartyDisplayView::RefreshAll);
        }
    }
    if (RemoteCache) {
        if (on) {
            // Friends matter to the slots in two ways: they supply the suggestion and decide each
            // member's friend button.
            RemoteCache->FriendListChanged.Register(this, &PartyDisplayView::RefreshAll);
            RemoteCache->UserUpdated.Register(this, &PartyDisplayView::OnUserUpdated);
        } else {
            RemoteCache->FriendListChanged.UnRegister(this, &PartyDisplayView::RefreshAll);
            RemoteCache->UserUpdated.UnRegister(this, &PartyDisplayView::OnUserUpdated);
        }
    }
    if (MenuChangedSignal) {
        if (on)
            MenuChangedSignal->Register(this, &PartyDisplayView::OnMenuChanged);
        else
            MenuChangedSignal->UnRegister(this, &PartyDisplayView::OnMenuChanged);
    }
    if (ApplicationPausedSignal) {
        if (on)
            ApplicationPausedSignal->Register(this, &PartyDisplayView::OnApplicationPaused);
        else
            ApplicationPausedSignal->UnRegister(this, &PartyDisplayView::OnApplicationPaused);
    }
}

// The event's type and text are not used: whatever happened, the slots are rebuilt from the
// service's current state.
void PartyDisplayView::OnPartyEvent(online::PartyEventType, std::optional<std::string>) {
    OnPartyEventReceived();
}

void PartyDisplayView::OnUserUpdated(std::shared_ptr<data::RemoteUserData>) {
    RefreshAll();
}

void PartyDisplayView::OnMenuChanged(app::MenuChangeData) {
    // An open bubble menu belongs to the screen it was opened on, so it does not survive a change
    // of menu.
    CloseAllBubbleMenus();
}

void PartyDisplayView::OnPartyEventReceived() {
    RefreshAll();
    const std::size_t users = PartyService ? PartyService->Users().size() : 0;
    // Switches off the pedestals past the squad's size. With 2 users and 4 pedestals, indices 2
    // and 3 go dark; with no users the start is still 1, so the local player's pedestal is left
    // alone.
    for (std::size_t i = std::max<std::size_t>(1, users); i < _avatarPedestals.size(); ++i)
        if (_avatarPedestals[i] != nullptr) _avatarPedestals[i]->DisablePedestalEffect();
}

std::int32_t PartyDisplayView::LocalUserID() const {
    return PlayerCache ? PlayerCache->UserID() : 0;
}

std::int32_t PartyDisplayView::AvatarRarity(std::int32_t avatarID) const {
    const auto avatar = DataService ? DataService->GetAvatar(avatarID) : nullptr;
    // An unknown avatar or missing data gives rarity 0.
    return avatar ? avatar->RarityID : 0;
}

std::vector<PartyFriend> PartyDisplayView::Friends() const {
    std::vector<PartyFriend> friends;
    if (!RemoteCache) return friends;
    for (const std::int32_t id : RemoteCache->GetFriends()) {
        const auto user = RemoteCache->GetCachedUser(id);
        // A friend whose profile is not cached yet is left out, and one without presence counts as
        // offline. Both can become candidates later, since UserUpdated triggers a new refresh.
        if (!user || !user->Profile) continue;
        friends.push_back(
            {id, user->Profile->Alias, user->Profile->Valor, user->Presence && user->Presence->IsOnline()});
    }
    return friends;
}

void PartyDisplayView::RefreshAll() {
    // A refresh that is held back is dropped, not queued. After an app pause, RefreshAfterDelay
    // makes up for it with one full refresh.
    if ((PartyService && PartyService->IsPaused()) || !_autoRefresh) return;
    ++_refreshes;
    if (_localHostImage != nullptr)
        _localHostImage->SetActive(PartyService && PartyService->IsLocalPlayerHost());
    RefreshPartyMembers();
}

// Ties the bubble to the user whose chat it shows, with 0 for a slot without a member. An index
// past the list or a missing bubble is ignored.
void PartyDisplayView::BindBubble(std::size_t index, std::int32_t userID) {
    if (index < _chatBubbles.size() && _chatBubbles[index] != nullptr)
        _chatBubbles[index]->InitBubble(userID);
}

void PartyDisplayView::RefreshPartyMembers() {
    // Stands in for the service's list when there is no service, so the code below can treat both
    // cases alike.
    static const std::vector<online::PartyUserStatePayload> noUsers;
    const std::vector<online::PartyUserStatePayload>& users = PartyService ? PartyService->Users() : noUsers;
    const std::vector<online::PartyInviteTuple> invites =
        PartyService ? PartyService->GetRawInvites() : std::vector<online::PartyInviteTuple>{};
    const auto invitedOrMember = [this](std::int32_t userID) {
        return PartyService && (PartyService->HasPendingInvite(userID) || PartyService->IsInParty(userID));
    };
    const std::int32_t local = LocalUserID();
    // The local player needs no slot and is not counted: a squad of 4 that includes them needs 3
    // entries.
    const std::size_t others = static_cast<std::size_t>(std::count_if(
        users.begin(), users.end(), [local](const auto& user) { return user.UserID != local; }));
    // Too few entries only cause a warning; the members past the last slot are not shown.
    if (_entries.size() < others && Logger)
        Logger->LogWarning("Not enough party slots ({0}) for our party size ({1})", _entries.size(), others);
    // The new plan points into users, so PopulatePartyEntries must run before that list changes or
    // goes away.
    _slots = PlanPartySlots(_entries.size(), users, local, invites,
                            SuggestedFriendToInvite(Friends(), invitedOrMember));
    if (!users.empty()) BindBubble(0, local);
    PopulatePartyEntries();
}

void PartyDisplayView::PopulatePartyEntries() {
    const std::int32_t local = LocalUserID();
    const std::int32_t host = PartyService ? PartyService->HostID() : 0;
    for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
        // The plan was made with the size of _entries, so the same index fits both lists.
        PartyEntry* entry = _entries[slot];
        if (entry == nullptr) continue;
        const PartySlot& plan = _slots[slot];
        switch (plan.Kind) {
            case PartySlotKind::Member: {
                // A slot of this kind has its Member pointer set by PlanPartySlots, so it can be
                // used directly.
                const online::PartyUserStatePayload& member = *plan.Member;
                const bool isFriend = RemoteCache && RemoteCache->IsFriend(member.UserID);
                // A friend needs no look at the messages, because the sent request matters only
                // before the friendship.
                const bool requestSent =
                    !isFriend && RemoteCache &&
                    RemoteCache->GetMessageFromUserOfType(member.UserID, FriendRequestSent) != nullptr;
                // The last argument offers the kick button, which appears only when the local
                // player is the host.
                entry->SetPlayer(BadgeAtlas.get(), member, member.UserID == host, isFriend, requestSent,
                                 local == host);
                bool unsupported = false;
                const std::optional<std::string_view> key = PartyStatusKey(member, &unsupported);
                // An unknown status is reported but does not stop the slot; the member is shown
                // without a status text.
                if (unsupported && Logger)
                    Logger->LogError("Unsupported PartyMemberStatus:" +
                                     std::to_string(static_cast<int>(member.Status)));
                // No key becomes an empty string, which SetStatus takes as the order to hide the
                // status.
                entry->SetStatus(key ? Loc::TranslateOrKey(*key) : std::string(),
                                 member.Status == PartyMemberStatus::Offline);
                // Pedestal 0 is the local player's, so slot 0 lights pedestal 1. The other kinds
                // of slot do not touch their pedestal here; OnPartyEventReceived darkens those.
                if (slot + 1 < _avatarPedestals.size() && _avatarPedestals[slot + 1] != nullptr)
                    _avatarPedestals[slot + 1]->InitPedestal(
                        AvatarRarity(member.AvatarID), member.Status == PartyMemberStatus::Offline, false);
                BindBubble(slot + 1, member.UserID);
                break;
            }
            case PartySlotKind::Pending:
                entry->SetPending(plan.UserID);
                // Binding to 0 frees the bubble from the member who may have stood here before, so
                // their messages no longer show over this slot.
                BindBubble(slot + 1, 0);
                break;
            case PartySlotKind::Recommendation:
                entry->SetRecommendation(plan.UserID, plan.Alias);
                BindBubble(slot + 1, 0);
                break;
            case PartySlotKind::Default:
                entry->SetDefault();
                BindBubble(slot + 1, 0);
                break;
        }
    }
}

void PartyDisplayView::Populate() {
    // The menus close first because a new plan may put another person into a slot whose menu is
    // open.
    CloseAllBubbleMenus();
    RefreshAll();
}

void PartyDisplayView::UpdateLocalPlayerProfileInfo() {
    // Without a loaded profile the plate keeps what it showed.
    if (_ownOverheadInfo == nullptr || !PlayerCache || !PlayerCache->UserData ||
        !PlayerCache->UserData->Profile)
        return;
    const data::ProfileData& profile = *PlayerCache->UserData->Profile;
    // Only a pass for the season named in the configuration counts. If that is season 5 and the
    // player bought the pass of season 4, the result stays false, as it does without a
    // configuration.
    bool passHolder = false;
    if (const auto config = DataService ? DataService->GameConfig() : nullptr) {
        for (const auto& season :
             PlayerCache->UserData->Seasons.value_or(std::vector<std::shared_ptr<data::PlayerSeasonData>>{}))
            if (season && season->ID == config->SeasonID) passHolder = season->PassPurchased;
    }
    _ownOverheadInfo->Populate(profile.Alias, BadgeAtlas ? BadgeAtlas->GetSprite(profile.BadgeID) : nullptr,
                               profile.LevelID, profile.Valor, passHolder);
}

void PartyDisplayView::ShowTouchArea(bool show) {
    if (_menusTouchArea != nullptr) _menusTouchArea->GetGameObject().SetActive(show);
}

void PartyDisplayView::CloseAllBubbleMenus() {
    for (PartyEntry* entry : _entries)
        if (entry != nullptr) entry->SetBubbleMenuActive(false);
    // The touch area goes off with the menus, or it would stay active with nothing left to close.
    ShowTouchArea(false);
}

void PartyDisplayView::DisableAndLockAllPedestals() {
    for (PartyPedestal* pedestal : _avatarPedestals) {
        if (pedestal == nullptr) continue;
        pedestal->DisablePedestalEffect();
        // The lock stays until InitLocalPlayerPedestal or InitPartyMemberPedestals lifts it, so
        // both have to run to bring all the squad's pedestals back.
        pedestal->LockPedestalUpdates();
    }
}

void PartyDisplayView::InitLocalPlayerPedestal(bool skipAnimation) {
    if (_avatarPedestals.empty() || _avatarPedestals[0] == nullptr) return;
    const std::int32_t avatar = PlayerCache && PlayerCache->UserData && PlayerCache->UserData->Profile
                                    ? PlayerCache->UserData->Profile->AvatarID
                                    : 0;
    // The lock set for the take-off is lifted before the pedestal is filled again. Without a
    // profile the avatar ID is 0.
    _avatarPedestals[0]->UnlockPedestalUpdates();
    _avatarPedestals[0]->InitPedestal(AvatarRarity(avatar), false, skipAnimation);
}

void PartyDisplayView::InitPartyMemberPedestals() {
    if (!PartyService) return;
    const std::int32_t local = LocalUserID();
    // Counts the other members so that pedestals match the slots. For a first member, the local
    // player and a second member, the two members get pedestals 1 and 2.
    std::size_t n = 0;
    for (const online::PartyUserStatePayload& member : PartyService->Users()) {
        if (member.UserID == local) continue;
        if (n + 1 < _avatarPedestals.size() && _avatarPedestals[n + 1] != nullptr) {
            _avatarPedestals[n + 1]->UnlockPedestalUpdates();
            _avatarPedestals[n + 1]->InitPedestal(AvatarRarity(member.AvatarID),
                                                  member.Status == PartyMemberStatus::Offline, false);
        }
        // Counted even when the pedestal is missing, so the members after it keep their own
        // places.
        ++n;
    }
}

void PartyDisplayView::AnimateTakeOffs() {
    // The pedestals are darkened and locked at once, before the first avatar leaves after its
    // random wait.
    DisableAndLockAllPedestals();
    ZarvoStartCoroutine(AnimateTakeOffsStaggered());
}

engine::Routine PartyDisplayView::AnimateTakeOffsStaggered() {
    // Slot numbers are shuffled instead of the entries, so _entries keeps the order that the plan
    // and the pedestals depend on.
    std::vector<std::size_t> order(_entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin(), order.end(), _random);
    std::uniform_real_distribution<float> delay(0.05f, 0.2f);
    for (const std::size_t slot : order) {
        // The wait comes before each take-off and adds up: with 3 entries the last one leaves
        // about 0.15 to 0.6 s after the start.
        co_yield engine::WaitForSeconds{delay(_random)};
        // The entry may have been destroyed during the wait, so it is checked after it.
        if (engine::IsAlive(_entries[slot])) _entries[slot]->AnimateTakeOff();
    }
}

void PartyDisplayView::RestoreFromTakeOff() {
    for (PartyEntry* entry : _entries)
        if (entry != nullptr) entry->RestoreFromTakeOff();
}

void PartyDisplayView::OnApplicationPaused(bool paused) {
    if (paused) {
        _autoRefresh = false;
        return;
    }
    // A second resume stops the wait of the first, so a quick series of resumes ends in one
    // refresh, counted from the last.
    if (_refreshRoutine) _refreshRoutine->Stop();
    _refreshRoutine.emplace(ZarvoStartCoroutine(RefreshAfterDelay(AppPauseViewRefreshDelay)));
}

engine::Routine PartyDisplayView::RefreshAfterDelay(float seconds) {
    co_yield engine::WaitForSeconds{seconds};
    // The flag has to be set first, because RefreshAll returns at once while it is false.
    _autoRefresh = true;
    RefreshAll();
}

void PartyDisplayView::OnInvitePressed() {
    if (OpenInvite) OpenInvite();
    if (PartyButtonSound) PartyButtonSound();
}

void PartyDisplayView::OnBubbleMenuOpenPressed(PartyEntry& entry) {
    // Pressing the toggle of an open menu closes it. Opening one closes the others first, so the
    // entries show at most one menu at a time.
    if (entry.IsBubbleMenuActive()) {
        entry.SetBubbleMenuActive(false);
        ShowTouchArea(false);
    } else {
        for (PartyEntry* other : _entries)
            if (other != nullptr && other != &entry) other->SetBubbleMenuActive(false);
        entry.SetBubbleMenuActive(true);
        ShowTouchArea(true);
    }
    if (PartyButtonSound) PartyButtonSound();
}

void PartyDisplayView::OnAddFriendPressed(PartyEntry& entry) {
    // An ID of 0 means that the slot stands for nobody, so there is no one to send a request to.
    if (entry.UserID == 0) {
        LogError("Trying to add a friend from an empty party slot!");
        return;
    }
    // The target is taken now and kept for the reply, so the spinner that was started is also the
    // one that is stopped, whoever fills the slot by then.
    SpinnerTarget* target = entry.AddFriendSpinnerTarget();
    if (Spin) Spin(target, true);
    if (SendFriendRequest) {
        SendFriendRequest(entry.UserID, entry.LevelID,
                          [this, alive = std::weak_ptr<int>(_alive), target](bool success) {
                              // The reply can arrive after this view is gone, so the weak pointer
                              // is tested before any member is used.
                              if (alive.expired()) return;
                              if (Spin) Spin(target, false);
                              // This goes to the slots directly and not through RefreshAll, so a
                              // held-back refresh does not delay the change of the friend button.
                              if (success) RefreshPartyMembers();
                          });
    } else if (Spin) {
        // With no way to send the request no reply will come, so the spinner is stopped here.
        Spin(target, false);
    }
    if (PartyButtonSound) PartyButtonSound();
}

void PartyDisplayView::OnProfilePressed(PartyEntry& entry) {
    if (entry.UserID == 0) {
        LogError("Trying to view a profile of a user in an empty party slot!");
        return;
    }
    OpenProfile(entry.UserID);
    if (PartyButtonSound) PartyButtonSound();
}

void PartyDisplayView::OpenProfile(std::int32_t userID) {
    // The signal receives the address of this member, which therefore outlives the call; the next
    // profile opened overwrites it.
    _profileContext = userID;
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Profile,
                                      &_profileContext);
}

void PartyDisplayView::OnKickPressed(PartyEntry& entry) {
    if (entry.UserID == 0) {
        LogError("Trying to kick a user in an empty party slot!");
        return;
    }
    // The slot is not cleared here. It changes with the next refresh, once the service's own list
    // no longer holds the member.
    if (PartyService) PartyService->Kick(entry.UserID);
    if (PartyKickSound) PartyKickSound();
}

}  // namespace skyrend::ui
