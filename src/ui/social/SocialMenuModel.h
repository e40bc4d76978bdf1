#pragma once
// What the social screen shows and does, engine-free: the main tab and sub-tab (chosen from the unread
// requests, the clan and the friends), each sub-tab's list built from the caches, and the actions of its
// buttons and rows (answering friend requests, member requests and clan invites, adding and removing
// friends, spectating, opening profiles and the search, sharing invite links, leaving the clan). The screen
// (SocialMenu) draws what the model holds whenever it says it changed.
//
// Every backend wait shows the busy spinner until its own answer: a successful answer stops it and
// rebuilds at once rather than waiting for the notification that follows (which rebuilds again when it
// comes), and the spinner's own time-out ends a wait whose answer never comes. Requests of one clan-invites
// list are counted as answered whatever their outcome, so that list always settles.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "data/webservices/APIResponse.h"
#include "ui/overlays/MenuToast.h"
#include "ui/social/SocialRules.h"

namespace skyrend::app {
class IMessageBox;
}
namespace skyrend::data {
class ClientAPIService;
class PlayerCache;
class RemoteCache;
struct RemoteClanData;
struct RemoteUserData;
struct ClanData;
struct InboxData;
struct ProfileData;
}  // namespace skyrend::data
namespace zarvo {
class ILocalization;
}

namespace skyrend::platform {
class INativeShareService;
}  // namespace skyrend::platform
namespace skyrend::ui {

class SpinnerTarget;
struct ClanEditContext;

class SocialMenuModel {
public:
    static constexpr const char* FriendRequest = "friend-request-received";
    static constexpr const char* ClanInvite = "clan-invite-received";
    static constexpr const char* MemberRequest = "member-request-received";

    // Any may be missing; without the remote cache (offline) the lists are empty and every press that
    // needs the backend shows "general.servicenotavailable".
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<data::ClientAPIService> APIService;
    std::shared_ptr<IMenuToast> Toast;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<platform::INativeShareService> Share;
    // The HTTPS address invite links start with (no trailing slash).
    std::string ShareLinkBase;
    std::function<void(bool spinning, SpinnerTarget* target)> BusySpinner;
    std::function<void(const std::string& serverID)> JoinServer;
    // Whether the menus have a screen (a push to a missing one shows the toast of a failed call instead).
    std::function<bool(vireo::ScreenId)> HasScreen;
    // The list or the tabs changed: the screen redraws.
    std::function<void()> Changed;
    // Every SetTab, also the ones no button caused.
    std::function<void()> PlaySound;

    SocialMenuModel();
    ~SocialMenuModel();
    SocialMenuModel(const SocialMenuModel&) = delete;
    SocialMenuModel& operator=(const SocialMenuModel&) = delete;

    // Subscribes to the remote cache's events; Dispose removes them.
    void Initialize();
    void Dispose();
    // The screen is in view: events rebuild the shown tab only then.
    bool Active = false;

    // --- tabs ---
    SocialMenuTab MainTab() const { return _mainTab; }
    SocialMenuTab SubTab() const { return _subTab; }
    SocialRules::TabInputs Inputs() const;
    void TransitionIn(std::optional<SocialMenuTab> context, bool isPop);
    void SetTab(SocialMenuTab tab);
    void OnMainTabPressed(SocialMenuTab target);
    void OnSubTabPressed(SocialMenuTab target);
    bool ClanLocked() const;
    bool IsOwner() const;
    bool HasClan() const;
    // The unread count the badge shows for the main tab.
    std::size_t BadgeCount() const;
    // The sub-tab buttons: shown, label key and target of each of the three.
    struct SubTabButton {
        bool Shown = false;
        std::string Label;
        SocialMenuTab Target = SocialMenuTab::FriendsList;
    };
    std::vector<SubTabButton> SubTabButtons() const;

    // --- lists ---
    std::string Header;
    // The empty-list panel: shown, its text, picture (true: the clan picture) and button text (empty: none).
    struct EmptyPanel {
        bool Shown = false;
        std::string Text;
        std::string Button;
        bool ClanPicture = false;
    };
    EmptyPanel Empty;
    // Player rows: the friends and members by id (the local user heading a friends list), the request lists
    // by message, suggested players by profile; clan rows: suggested clans and clan invites.
    std::vector<std::int32_t> UserIDs;
    std::vector<std::shared_ptr<data::InboxData>> Messages;
    std::vector<std::shared_ptr<data::ProfileData>> SuggestedFriends;
    std::vector<std::shared_ptr<data::ClanData>> SuggestedClans;
    bool ShowsClanRows() const;
    bool Waiting() const { return _waitingFor > 0; }
    const std::vector<std::int32_t>& PendingInviteClans() const { return _pendingInviteClans; }
    // The number of members of a clan whose cached presence is online.
    std::int32_t MembersOnline(std::int32_t clanID) const;

    // --- actions (rows pass what they show) ---
    void AcceptPlayer(const std::shared_ptr<data::ProfileData>& profile,
                      const std::shared_ptr<data::InboxData>& message);
    void RejectPlayer(const std::shared_ptr<data::ProfileData>& profile,
                      const std::shared_ptr<data::InboxData>& message);
    void AddFriend(std::int32_t userID);
    void RemoveFriend(std::int32_t userID, const std::string& shownName, SpinnerTarget* target);
    void AcceptClan(const std::shared_ptr<data::ClanData>& clan,
                    const std::shared_ptr<data::InboxData>& message);
    void RejectClan(const std::shared_ptr<data::ClanData>& clan,
                    const std::shared_ptr<data::InboxData>& message);
    void OpenProfile(std::int32_t userID, const std::shared_ptr<data::ClanData>& rowClan,
                     SpinnerTarget* target);
    void OpenClan(std::int32_t clanID);
    void Spectate(std::int32_t userID);
    void OpenSearch();
    void ShareInvite();
    // The empty-list and add-friends buttons: share a friend link on the Friends tab, else search.
    void OnEmptyListButtonPressed();
    void LeaveClan();
    void OpenClanEdit();

private:
    bool Online() const;
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    void Toasted(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    void Spin(bool on, SpinnerTarget* target = nullptr);
    template <class R>
    void ServerError(const R& response) const;
    void Rebuild() { SetTab(_subTab); }
    std::vector<std::shared_ptr<data::InboxData>> Unread(const char* type) const;
    void BuildList(SocialMenuTab tab);
    void BuildFriends();
    void BuildClanMembers();
    void BuildClanInvites();
    void ConfirmClanInvites();
    void SetEmpty(bool shown, SocialMenuTab tab);
    void Push(vireo::ScreenId screen, const void* context);
    void MarkRead(const std::shared_ptr<data::InboxData>& message) const;
    void ShareLink(const std::string& title, const std::optional<std::string>& link);
    std::function<void(const data::APIResponse<data::NoData>&)> DeniedHandler(
        std::shared_ptr<data::InboxData> message);
    template <class F>
    auto Guarded(F f);

    void OnInboxMessage(std::shared_ptr<data::InboxData> message);
    void OnFriendListUpdated();
    void OnClanJoined();
    void OnClanLeft();
    void OnClanMemberAdded(std::shared_ptr<data::RemoteUserData> user);
    void OnClanMemberRemoved(std::int32_t userID);
    void OnClanMembersChanged();
    void OnUserUpdatedEvent(std::shared_ptr<data::RemoteUserData> user);

    SocialMenuTab _mainTab = SocialMenuTab::ChooseAutomatically;
    SocialMenuTab _subTab = SocialMenuTab::ChooseAutomatically;
    bool _clanDirty = true;
    int _waitingFor = 0;
    std::vector<std::int32_t> _pendingInviteClans;
    std::uint64_t _inviteGeneration = 0;
    bool _subscribed = false;
    // The contexts of pushed screens (the menus keep a pointer to them).
    std::int32_t _profileContext = 0, _clanContext = 0, _searchContext = 0;
    std::shared_ptr<ClanEditContext> _clanEditContext;
    std::shared_ptr<SocialMenuModel*> _self;
};

}  // namespace skyrend::ui
