#pragma once
// The pop-up that answers one incoming squad request: another player's ask to join the local squad (the
// oldest first) or, without one, an invite to another squad. Accept invites the asker or joins the squad;
// reject (or X) refuses it, with the mute toggle's flag. A request is answered at most once: the close
// hook refuses only a request that is still unanswered and was not given back, so closing after an
// accept or a reject sends nothing more. Leaving the home screen gives the request back to the squad
// service unanswered (it is offered again), as do a pause and leaving the menus. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/caches/CacheSignals.h"
#include "data/webservices/SquadPayloads.h"
#include "foundation/signals/Signal.h"
#include "online/party/PartyEventType.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui
namespace skyrend::app {
class BadgeAtlas;
class MenuChangedSignal;
struct MenuChangeData;
}  // namespace skyrend::app
namespace skyrend::data {
class ApplicationPausedSignal;
class ClientAPIService;
}  // namespace skyrend::data
namespace skyrend::online {
class PartyService;
}
namespace vireo {
class ISceneLoader;
}
namespace zarvo {
class IZarvoLog;
}

namespace skyrend::ui {

class PartyMemberInfoView;
class SpinnerTarget;

// The player pressed accept on a squad request, before the join or the invite is sent.
class PartyInviteAcceptedSignal : public zarvo::Signal<> {};

class PartyInviteResponseMenu final : public OtherMenu {
public:
    static constexpr const char* Layout = "PartyInviteResponsePopup";

    // Designer references; each may be missing.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Button* _acceptButton = nullptr;
    engine::ui::Button* _rejectButton = nullptr;
    engine::ui::Button* _xButton = nullptr;
    PartyMemberInfoView* _inviteInfo = nullptr;
    engine::ui::Toggle* _muteToggle = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    std::function<void()> _partyButtonSfx;
    std::function<void()> _partyLeaveButtonSfx;
    std::function<void()> _invitedAudioEvent;

    // Injected; without the squad service the pop-up closes at once.
    std::shared_ptr<online::PartyService> PartyService;
    std::shared_ptr<data::ClientAPIService> ClientApiService;
    std::shared_ptr<data::RTNEventReceivedSignal> RTNEventReceivedSignal;
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<data::ApplicationPausedSignal> ApplicationPausedSignal;
    std::shared_ptr<PartyInviteAcceptedSignal> InviteAccepted;
    std::shared_ptr<app::BadgeAtlas> BadgeAtlas;
    std::shared_ptr<IMenuToast> Toast;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;

    void Initialize() override;
    void Dispose() override;
    void Close() override;
    void OnMenuClosed() override;

    bool IsJoinRequest() const { return _isJoinRequest; }
    std::int32_t DisplayedUserID() const;
    // Sent answers (accepts and rejects).
    int Answers() const { return _answers; }
    bool GivenBack() const { return _givenBack; }

    void Accept();
    // Refuses the request unless it was answered or given back.
    void Reject();
    // Gives the request back to the squad service, unanswered.
    void ReQueueEvent();

    void OnAcceptPressed();
    void OnRejectPressed();
    void OnRTNEventReceived(const std::string& name, const data::RTNRecord& record);
    void OnPartyEventReceived();
    void OnPartyDisconnected();
    void OnMenuChanged(app::MenuChangeData change);
    // Paused or leaving the menus: the request is given back (offered again), then the pop-up closes.
    void OnApplicationPaused(bool paused);
    void OnSceneChanged(std::string oldScene, std::string newScene);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPartyEvent(online::PartyEventType type, std::optional<std::string> payload);
    void Populate();
    void Listen(bool on);
    void ShowToast(const std::string& text);
    bool Answerable() const { return (_ask || _invite) && _answers == 0 && !_givenBack; }

    bool _isJoinRequest = false;
    std::optional<data::AskToJoinReceivedData> _ask;
    std::optional<data::PartyInviteData> _invite;
    int _answers = 0;
    bool _givenBack = false;
    bool _listening = false;
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _clicks;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace skyrend::ui
