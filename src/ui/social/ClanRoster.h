#pragma once
// The view of one clan: its info panel, member count, the members sorted by valor, and what the local
// player can do about it: join an open clan, ask to join an invite-only one, accept or decline its
// invitation, leave it, or (as its founder) edit it. The same roster stands on the clan screen and on the
// roster screen (ClanRosterMenu, screen ClanRoster), which shows any clan by id.
//
// A shown clan that grew stale is fetched again, one fetch at a time; a failed fetch is tried again after
// a pause that doubles up to five minutes. Spinners stop on the answers: a join or an accepted invitation
// is completed from the clan fetched after the successful answer, or by the joined notification if that
// comes first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/webservices/APIResponse.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/menus/MenuNavigation.h"
#include "ui/menus/MenuView.h"
#include "ui/social/ClanEdit.h"
#include "ui/social/ClanFeedback.h"
#include "ui/social/ClanRules.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class IMessageBox;
class ITelemetryService;
}  // namespace skyrend::app
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
class RemoteCache;
struct InboxData;
struct ProfileData;
struct RemoteClanData;
struct RemoteUserData;
}  // namespace skyrend::data

namespace skyrend::ui {

class ClanInfoPanel;
class PressedButton;
class SocialPlayerListEntry;
class SpinnerTarget;
class UiLayouts;

class ClanRoster final : public zarvo::ZarvoBehaviour {
public:
    static constexpr double FirstRetrySeconds = 5.0;
    static constexpr double MaxRetrySeconds = 300.0;

    // The local player left the shown clan, not through this roster's own leave.
    engine::Event<> ClanLeft;

    // Designer references; any may be missing.
    ClanInfoPanel* _infoPanel = nullptr;
    PressedButton* _joinButton = nullptr;
    engine::ui::Text* _joinText = nullptr;
    SpinnerTarget* _joinSpinner = nullptr;
    engine::GameObject* _invitationPanel = nullptr;
    PressedButton* _acceptButton = nullptr;
    SpinnerTarget* _acceptSpinner = nullptr;
    PressedButton* _declineButton = nullptr;
    SpinnerTarget* _declineSpinner = nullptr;
    PressedButton* _leaveButton = nullptr;
    SpinnerTarget* _leaveSpinner = nullptr;
    PressedButton* _editButton = nullptr;
    engine::Transform* _memberList = nullptr;
    std::string _memberRowLayout = "SocialPlayerEntry";
    engine::ui::Text* _memberCount = nullptr;
    std::function<void()> _buttonSound;
    // Injected; any may be missing (without the remote cache nothing is fetched and the buttons show a
    // failed call's message).
    std::shared_ptr<UiLayouts> Layouts;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<app::ITelemetryService> TelemetryService;
    ClanFeedback Feedback;
    // Seconds of a steady clock (the engine's real time when unset).
    std::function<double()> RunningTime;

    void Populate(std::int32_t clanID);
    void Refresh();
    void RefreshInteractions();
    void OnJoinPressed();
    void OnAcceptPressed();
    void OnDeclinePressed();
    void OnLeavePressed();
    void OnEditPressed();

    const std::shared_ptr<data::RemoteClanData>& Shown() const { return _remoteClan; }
    const ClanRules::RosterActions& Actions() const { return _actions; }
    const std::vector<std::shared_ptr<data::ProfileData>>& Members() const { return _users; }
    std::vector<SocialPlayerListEntry*> MemberRows() const;
    bool RequestingLatest() const { return _requestingLatest; }
    bool PendingLeave() const { return _pendingLeave; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void Update() override;

private:
    bool Active() const;
    double Now() const;
    std::shared_ptr<data::InboxData> UnreadInvitation() const;
    void RequestLatest(std::int32_t clanID);
    void OnFullClanReceived(const std::shared_ptr<data::RemoteClanData>& data);
    void RefreshMembers();
    void CompleteJoin(std::int32_t clanID);
    void OnJoined();
    void OnClanJoinedEvent();
    void OnClanLeftEvent();
    void OnMemberAdded(std::shared_ptr<data::RemoteUserData> user);
    void OnMemberRemoved(std::int32_t userID);
    void OnUserUpdated(std::shared_ptr<data::RemoteUserData> user);
    void OnInboxMessage(std::shared_ptr<data::InboxData> message);
    void StopSpinners();

    std::shared_ptr<data::RemoteClanData> _remoteClan;
    ClanRules::RosterActions _actions;
    std::vector<std::int32_t> _memberIDs;
    std::vector<std::shared_ptr<data::ProfileData>> _users;
    std::vector<SocialPlayerListEntry*> _rows;
    bool _requestingLatest = false;
    bool _pendingLeave = false;
    bool _joining = false;
    double _retryAt = 0;
    double _retryDelay = FirstRetrySeconds;
    bool _subscribed = false;
    std::int32_t _profileContext = 0;
    ClanEditContext _editContext{nullptr};
    std::vector<std::pair<PressedButton*, engine::EventToken>> _buttonTokens;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

class ClanRosterMenu final : public MenuView {
public:
    // Designer data: where the roster is made, and its layout.
    engine::Transform* _content = nullptr;
    std::string _rosterTemplate = "ClanRoster";
    std::shared_ptr<UiLayouts> Layouts;  // injected

    ClanRoster* Roster() const { return _roster; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnMenuTransitionIn(const void* menuContext) override;

private:
    ClanRoster* _roster = nullptr;
    engine::EventToken _leftToken = 0;
};

// The roster made from `layout` under `parent`; nullptr (logged by `owner`) when it cannot be made.
ClanRoster* MakeClanRoster(const zarvo::ZarvoBehaviour& owner, UiLayouts* layouts, engine::Transform* parent,
                           const std::string& layout);

}  // namespace skyrend::ui
