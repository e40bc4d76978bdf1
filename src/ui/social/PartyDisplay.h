#pragma once
// The squad on the home screen: beside the local pilot, one slot per other squad member (pilot, name plate,
// host mark, status line and a bubble menu to add the member as a friend, see the profile or, for the host,
// kick), then a "Pending" slot per outstanding invite of the squad, then the best online friend to invite,
// then empty slots with an invite button. The pedestals under the pilots show each pilot's rarity and its
// online look; the emoji bubbles over them carry the members' user ids (ChatContext). The display fills the
// slots it has and stops at the last one. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/di/ZarvoCoroutine.h"
#include "online/party/PartyEventType.h"
#include "online/party/PartyPayloads.h"
#include "ui/overlays/MenuToast.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class BadgeAtlas;
struct MenuChangeData;
class MenuChangedSignal;
class RequestActiveMenuSignal;
}  // namespace skyrend::app
namespace skyrend::data {
class ApplicationPausedSignal;
class IDataService;
class PlayerCache;
class RemoteCache;
struct RemoteUserData;
}  // namespace skyrend::data
namespace skyrend::online {
class PartyService;
}
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::ui {

class ChatContext;
class ClanTag;
class EmojiChatBubble;
class MenuAvatarShowcase;
class PartyPedestal;
class SpinnerTarget;
class TriggerAnimator;

// ---- what the slots show, engine-free ----

enum class PartySlotKind { Member, Pending, Recommendation, Default };

struct PartySlot {
    PartySlotKind Kind = PartySlotKind::Default;
    std::int32_t UserID = 0;
    const online::PartyUserStatePayload* Member = nullptr;  // a member slot's record
    std::string Alias;                                      // a recommendation's alias
};

// A friend the display may suggest, in the friend list's order.
struct PartyFriend {
    std::int32_t UserID = 0;
    std::string Alias;
    std::int32_t Valor = 0;
    bool Online = false;
};

// The online friend with the highest valor who is neither invited nor a member; the earliest of equals.
std::optional<PartyFriend> SuggestedFriendToInvite(const std::vector<PartyFriend>& friends,
                                                   const std::function<bool(std::int32_t)>& invitedOrMember);

// Members (every user but the local one, in order), then one "Pending" per invite, then the suggestion, then
// empty slots: exactly `slotCount` slots, the members beyond them left out.
std::vector<PartySlot> PlanPartySlots(std::size_t slotCount,
                                      const std::vector<online::PartyUserStatePayload>& users,
                                      std::int32_t localUserID,
                                      const std::vector<online::PartyInviteTuple>& invites,
                                      const std::optional<PartyFriend>& suggestion);

// The term of a member's status line: matchmaking before ready, ready before the status; none for no line
// (and for a status that has none, `unsupported` then set).
std::optional<std::string_view> PartyStatusKey(const online::PartyUserStatePayload& member,
                                               bool* unsupported = nullptr);

// ---- the views ----

// A pilot's name, badge, level and valor plate (also the invite response's).
class PartyMemberInfoView final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Image* _badgeImage = nullptr;
    engine::ui::Image* _badgeImageEffect = nullptr;  // shown for pass holders
    engine::ui::Text* _nameText = nullptr;
    engine::ui::Text* _rankText = nullptr;
    engine::ui::Text* _valorText = nullptr;
    ClanTag* _clanTag = nullptr;
    engine::ui::Image* _rarityOutline = nullptr;

    // The alias is player text: it reaches the label escaped.
    void Populate(std::string_view alias, std::shared_ptr<engine::Sprite> badge, std::int32_t levelID,
                  std::int32_t valor, bool isPassHolder);
};

// The row of member lights of a squad.
class PartyCounter final : public zarvo::ZarvoBehaviour {
public:
    std::vector<TriggerAnimator*> _memberAnimators;  // bool "Joined"
    std::shared_ptr<zarvo::IZarvoLog> Logger;

    void SetMemberCount(int count);
};

// One squad slot beside the local pilot.
class PartyEntry final : public zarvo::ZarvoBehaviour,
                         public engine::ui::IBeginDragHandler,
                         public engine::ui::IDragHandler,
                         public engine::ui::IEndDragHandler {
public:
    // Designer references; each may be missing.
    TriggerAnimator* _animator = nullptr;        // "Idle", "Online", "Pending", "Decline", "Filled"
    TriggerAnimator* _statusAnimator = nullptr;  // bools "Active", "Online"; trigger "Swap"
    MenuAvatarShowcase* _menuAvatarShowcase = nullptr;
    engine::ui::Text* _nameText = nullptr;
    engine::ui::Button* _inviteButton = nullptr;
    PartyMemberInfoView* _infoView = nullptr;
    engine::GameObject* _hostImage = nullptr;
    engine::ui::Text* _statusText = nullptr;
    engine::GameObject* _bubbleRoot = nullptr;
    engine::ui::Button* _bubbleToggle = nullptr;
    engine::ui::Button* _addFriendButton = nullptr;
    engine::ui::Text* _friendText = nullptr;
    SpinnerTarget* _addFriendSpinnerTarget = nullptr;
    engine::ui::Button* _profileButton = nullptr;
    engine::ui::Button* _kickButton = nullptr;

    std::int32_t UserID = 0;
    std::int32_t LevelID = 0;
    const std::string& Status() const { return _status; }
    SpinnerTarget* AddFriendSpinnerTarget() const { return _addFriendSpinnerTarget; }

    engine::Event<> InvitePressed;
    engine::Event<PartyEntry&> BubbleMenuOpenPressed;
    engine::Event<PartyEntry&> AddFriendPressed;
    engine::Event<PartyEntry&> ProfilePressed;
    engine::Event<PartyEntry&> KickPressed;

    void SetPlayer(const app::BadgeAtlas* badges, const online::PartyUserStatePayload& member, bool isHost,
                   bool isFriend, bool hasSentFriendRequest, bool canKick);
    void SetStatus(std::string_view status, bool isOffline);
    void SetPending(std::int32_t userID);
    // The alias is player text: it reaches the label escaped.
    void SetRecommendation(std::int32_t userID, std::string_view alias);
    void SetDefault();
    void SetDeclined();
    void SetBubbleMenuActive(bool active);
    bool IsBubbleMenuActive() const;
    void AnimateTakeOff();
    void RestoreFromTakeOff();
    // The look the last fill gave the slot.
    std::string_view Look() const { return _look; }

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetPlayerEnabledLayout(bool enabled);
    void SetLook(std::string_view look);

    std::string _status;
    std::string _look = "Idle";
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _clicks;
    std::int32_t _loadedAvatar = 0;
};

class PartyDisplayView final : public zarvo::ZarvoBehaviour,
                               public zarvo::IInitialize,
                               public zarvo::ILateInitialize,
                               public zarvo::IDisposable {
public:
    static constexpr std::string_view FriendRequestSent = "friend-request-sent";

    // Designer references and data.
    std::vector<PartyEntry*> _entries;
    std::vector<PartyPedestal*> _avatarPedestals;  // 0 under the local pilot, k + 1 under slot k
    std::vector<EmojiChatBubble*> _chatBubbles;    // indexed like the pedestals
    PartyMemberInfoView* _ownOverheadInfo = nullptr;
    engine::GameObject* _localHostImage = nullptr;
    engine::ui::Button* _menusTouchArea = nullptr;  // shown while a bubble menu is open
    engine::GameObject* _valorFountainLocator = nullptr;
    float AppPauseViewRefreshDelay = 1.0f;

    // Injected; each may be missing (no squad service: the slots stay empty with their invite buttons).
    std::shared_ptr<online::PartyService> PartyService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<app::BadgeAtlas> BadgeAtlas;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<data::ApplicationPausedSignal> ApplicationPausedSignal;
    std::shared_ptr<ui::ChatContext> ChatContext;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<IMenuToast> Toast;
    // What the composition wires: the invite pop-up, a friend request (user, level, answered with success),
    // the slot's spinner and the sounds.
    std::function<void()> OpenInvite;
    std::function<void(std::int32_t userID, std::int32_t levelID, std::function<void(bool)> answered)>
        SendFriendRequest;
    std::function<void(SpinnerTarget*, bool)> Spin;
    std::function<void()> PartyButtonSound;
    std::function<void()> PartyKickSound;

    bool IsVisible = false;
    engine::GameObject* ValorFountainLocator() const { return _valorFountainLocator; }
    // The slots' look as the last refresh left them.
    const std::vector<PartySlot>& Slots() const { return _slots; }
    bool AutoRefresh() const { return _autoRefresh; }
    int Refreshes() const { return _refreshes; }

    // Run by the display itself before its first frame (it lives in the home screen's layout).
    void Initialize() override;
    void LateInitialize() override;
    void Dispose() override;

    void SetVisible(bool visible) { IsVisible = visible; }
    void Populate();
    void UpdateLocalPlayerProfileInfo();
    void CloseAllBubbleMenus();
    void DisableAndLockAllPedestals();
    void InitLocalPlayerPedestal(bool skipAnimation);
    void InitPartyMemberPedestals();
    void AnimateTakeOffs();
    void RestoreFromTakeOff();
    void RefreshAll();
    void RefreshPartyMembers();

    void OnPartyEventReceived();
    void OnApplicationPaused(bool paused);
    void OnLandingAnimationComplete(bool skipped) { InitLocalPlayerPedestal(skipped); }
    void OnInvitePressed();
    void OnBubbleMenuOpenPressed(PartyEntry& entry);
    void OnAddFriendPressed(PartyEntry& entry);
    void OnProfilePressed(PartyEntry& entry);
    // Pushes the profile screen of a user (also for the invite pop-up this display opens).
    void OpenProfile(std::int32_t userID);
    void OnKickPressed(PartyEntry& entry);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPartyEvent(online::PartyEventType type, std::optional<std::string> payload);
    void OnUserUpdated(std::shared_ptr<data::RemoteUserData> user);
    void OnMenuChanged(app::MenuChangeData change);
    void PopulatePartyEntries();
    std::int32_t LocalUserID() const;
    std::int32_t AvatarRarity(std::int32_t avatarID) const;
    std::vector<PartyFriend> Friends() const;
    void BindBubble(std::size_t index, std::int32_t userID);
    engine::Routine RefreshAfterDelay(float seconds);
    engine::Routine AnimateTakeOffsStaggered();
    void Listen(bool on);
    void ShowTouchArea(bool show);

    bool _autoRefresh = false;
    bool _listening = false;
    bool _initialized = false;
    int _refreshes = 0;
    std::vector<PartySlot> _slots;
    std::int32_t _profileContext = 0;  // the profile screen's context: the user shown
    std::optional<zarvo::ZarvoCoroutine> _refreshRoutine;
    std::vector<engine::EventToken> _entryTokens;
    std::optional<engine::EventToken> _touchToken;
    std::optional<engine::EventToken> _partyEventToken;
    std::optional<engine::EventToken> _partyDisconnectToken;
    std::mt19937 _random{std::random_device{}()};
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace skyrend::ui
