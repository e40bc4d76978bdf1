#pragma once
// The squad invite pop-up the home screen's squad slots open: the player's online friends and clan mates,
// most valor first, each in a row with its badge, name, level, valor, presence, the lights of its squad
// and one action button whose state says what a press does (invite, cancel the invite, ask to join that
// player's squad, cancel the ask) or why it does nothing (invited by another member, squad full, in your
// squad). At the top the squad code (or a button that makes a squad to get one) and the join-by-code
// button; with no row, a panel with a button to the friends list. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "online/party/PartyEventType.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class BadgeAtlas;
class RequestActiveMenuSignal;
}  // namespace skyrend::app
namespace skyrend::data {
class PlayerCache;
class RemoteCache;
struct ProfileData;
struct RemoteUserData;
struct UserPresenceData;
}  // namespace skyrend::data
namespace skyrend::online {
class PartyService;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::platform {
class INativeShareService;
}  // namespace skyrend::platform
namespace skyrend::ui {

class PartyCounter;
class SpinnerTarget;
class UiLayouts;

enum class PartyButtonLayout : std::int32_t {
    CanInvite = 0,
    InviteDisabled = 1,
    InvitedByLocalPlayer = 2,
    AskToJoin = 3,
    Joining = 4,
    JoiningDisabled = 5,
    InFullParty = 6,
    InLocalParty = 7,
};

enum class PartyButtonState : std::int32_t { Disabled = 0, Invite = 1, AskToJoin = 2 };

PartyButtonState ButtonStateOf(PartyButtonLayout layout);

// What a row's state is read from.
struct PartyInviteFacts {
    bool InLocalParty = false;
    bool Sending = false;               // the local player's invite or its cancellation is on its way
    bool HasPendingInvite = false;      // the squad state lists an invite of the user
    bool InvitedByLocalPlayer = false;  // ... sent by the local player
    std::int32_t PresencePartyCount = 0;
    std::int32_t LocalPartyCount = 0;
    std::int32_t OutgoingAskToJoin = 0;  // the user the local player asked to join, 0 for none
    std::int32_t UserID = 0;
};

struct PartyInviteRowState {
    PartyButtonLayout Layout = PartyButtonLayout::CanInvite;
    std::int32_t SquadSize = 1;
};

PartyInviteRowState InviteRowState(const PartyInviteFacts& facts);

// The row's action button: the invite button with its label, and the cancel button with its own.
class PartyInviteButton final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Button* _inviteButton = nullptr;
    engine::ui::Text* _inviteButtonText = nullptr;
    engine::ui::Button* _cancelInviteButton = nullptr;
    engine::ui::Text* _cancelInviteButtonText = nullptr;

    engine::Event<> SubmitPressed;
    engine::Event<> CancelPressed;

    void SetInviteState(PartyButtonLayout layout);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Populate(bool interactable, bool showCancel, std::string_view term);

    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _clicks;
};

class PartyInviteEntry final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Image* _badgeImage = nullptr;
    engine::ui::Text* _rankText = nullptr;
    engine::ui::Text* _nameText = nullptr;
    engine::ui::Text* _valorText = nullptr;
    engine::ui::Text* _statusText = nullptr;
    PartyCounter* _partyCounter = nullptr;
    PartyInviteButton* _inviteButton = nullptr;
    // The bubble menu: its toggle, and add friend (with its label and spinner anchor), profile, spectate.
    engine::ui::Button* _bubbleMenuButton = nullptr;
    engine::GameObject* _bubbleMenu = nullptr;
    engine::ui::Button* _addFriendButton = nullptr;
    engine::ui::Text* _friendText = nullptr;
    SpinnerTarget* _addFriendSpinnerTarget = nullptr;
    engine::ui::Button* _profileButton = nullptr;
    engine::ui::Button* _spectateButton = nullptr;

    std::shared_ptr<data::ProfileData> Profile;
    std::string ServerID;  // the game server of the person's presence
    PartyButtonLayout Layout() const { return _layout; }
    PartyButtonState State() const { return ButtonStateOf(_layout); }
    bool IsInGame() const { return _inGame; }
    SpinnerTarget* AddFriendSpinnerTarget() const { return _addFriendSpinnerTarget; }

    // (row, the state the press means)
    engine::Event<PartyInviteEntry&, PartyButtonState> SubmitPressed;
    engine::Event<PartyInviteEntry&, PartyButtonState> CancelPressed;
    engine::Event<PartyInviteEntry&> BubbleMenuPressed;
    engine::Event<PartyInviteEntry&> AddFriendPressed;
    engine::Event<PartyInviteEntry&> ProfilePressed;
    engine::Event<PartyInviteEntry&> SpectatePressed;

    // The alias is player text: it reaches the label escaped. In game: the presence names a game mode.
    void Populate(const app::BadgeAtlas* badges, std::shared_ptr<data::ProfileData> profile,
                  const data::UserPresenceData* presence, bool isFriend = false,
                  bool hasSentFriendRequest = false);
    void SetInviteState(PartyButtonLayout layout);
    void SetPartyCount(int count);
    // Showing the bubble menu sets its buttons from the flags of the last fill.
    void SetBubbleMenuActive(bool active);
    bool IsBubbleMenuActive() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshBubbleButtons();

    PartyButtonLayout _layout = PartyButtonLayout::CanInvite;
    bool _isFriend = false;
    bool _hasSentFriendRequest = false;
    bool _inGame = false;
    std::optional<engine::EventToken> _submit;
    std::optional<engine::EventToken> _cancel;
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _clicks;
};

class PartyInviteMenu final : public OtherMenu {
public:
    static constexpr const char* Layout = "PartyInvitePopup";
    static constexpr const char* RowLayout = "PartyInviteEntry";

    engine::Transform* _contentRoot = nullptr;
    engine::ui::Button* _xButton = nullptr;
    engine::GameObject* _shareCodePanel = nullptr;
    engine::ui::Text* _shareCodeText = nullptr;
    engine::ui::Button* _shareCodeButton = nullptr;
    engine::ui::Text* _shareCodeButtonText = nullptr;
    engine::ui::Button* _joinCodeButton = nullptr;
    engine::ui::Button* _goToFriendsButton = nullptr;
    engine::GameObject* _emptyListContent = nullptr;
    std::function<void()> _partyButtonSfx;

    // Injected; each may be missing (without the squad service every press says it is not available).
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<app::BadgeAtlas> BadgeAtlas;
    std::shared_ptr<online::PartyService> PartyService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<IMenuToast> Message;
    // The platform's share service and the invite links' base address; without either the code is toasted.
    std::shared_ptr<platform::INativeShareService> NativeShareService;
    std::string ShareLinkBase;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // Makes a row under the content root (the row layout); the join-by-code pop-up.
    std::function<PartyInviteEntry*(engine::Transform& parent)> MakeRow;
    std::function<void()> OpenJoinWithCode;
    // A row's bubble menu: the friend request (answered with its success), the busy spinner over a
    // target, the profile screen of a user, joining a game server to spectate.
    std::function<void(std::int32_t userID, std::int32_t levelID, std::function<void(bool)> answered)>
        SendFriendRequest;
    std::function<void(SpinnerTarget*, bool)> Spin;
    std::function<void(std::int32_t userID)> OpenProfile;
    std::function<void(const std::string& serverID)> JoinServer;

    void Initialize() override;
    void Dispose() override;
    void Close() override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    const std::vector<PartyInviteEntry*>& Entries() const { return _entries; }
    void RefreshAll();
    void RefreshPlayerList();
    void RefreshSquadCode();
    void RefreshInviteState(PartyInviteEntry& row);
    void RefreshInviteState(std::int32_t userID);

    void OnEntrySubmitPressed(PartyInviteEntry& row, PartyButtonState state);
    void OnEntryCancelPressed(PartyInviteEntry& row, PartyButtonState state);
    void OnEntryBubbleMenuPressed(PartyInviteEntry& row);
    void OnEntryAddFriendPressed(PartyInviteEntry& row);
    void OnEntryProfilePressed(PartyInviteEntry& row);
    void OnEntrySpectatePressed(PartyInviteEntry& row);
    void OnShareCodePressed();
    void OnJoinWithCodePressed();
    void OnFriendsButtonPressed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPartyEvent(online::PartyEventType type, std::optional<std::string> payload);
    void OnUserUpdated(std::shared_ptr<data::RemoteUserData> user);
    void OnOutgoingAskToJoinChanged(std::int32_t userID);
    void Listen(bool on);
    void ClearEntries();
    void SortPlayerList();
    void RefreshEmptyLayout();
    PartyInviteEntry* TakeRow();
    void ShowToast(const std::string& text);
    bool ServiceMissing();

    std::vector<PartyInviteEntry*> _entries;
    std::vector<PartyInviteEntry*> _free;
    std::set<std::int32_t> _pendingInvites;
    std::set<std::int32_t> _pendingCancelledInvites;
    bool _isShowingSquadCode = false;
    bool _listening = false;
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _clicks;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace skyrend::ui
