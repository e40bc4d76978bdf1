/*
 * Takes one pending request from PartyService, shows who sent it and sends at most one answer. Two
 * fields decide whether an answer may still go out: _answers, raised by an accept, a reject or a
 * withdrawal, and _givenBack, set when the request goes back to the service. Closing the pop-up
 * reaches OnMenuClosed, which calls Reject, so a handler that must not refuse the request has to
 * set one of the two before it calls Close. Replies come later through callbacks, which may
 * outlive the menu.
 */
#include "ui/social/PartyInviteResponse.h"

#include <algorithm>

#include "app/content/Atlases.h"
#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/CacheSignals.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/ISceneLoader.h"
#include "online/party/PartyService.h"
#include "ui/social/PartyDisplay.h"

namespace skyrend::ui {

void PartyInviteResponseMenu::Awake() {
    OtherMenu::Awake();
    // The token is kept beside its button so that OnDestroy can remove exactly these handlers; a
    // missing button is skipped.
    const auto wire = [this](engine::ui::Button* button, auto pressed) {
        if (button != nullptr) _clicks.emplace_back(button, button->onClick.Add(pressed));
    };
    wire(_xButton, [this] { OnRejectPressed(); });
    wire(_acceptButton, [this] { OnAcceptPressed(); });
    wire(_rejectButton, [this] { OnRejectPressed(); });
}

void PartyInviteResponseMenu::OnDestroy() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    Listen(false);
    OtherMenu::OnDestroy();
}

void PartyInviteResponseMenu::Initialize() {
    OtherMenu::Initialize();
    Listen(true);
    if (PartyService) {
        // The assignment is also the test: an ask to join wins, and TakePartyInvite is called only
        // when there was none, so one opening never takes two requests.
        if ((_ask = PartyService->TakeAskToJoin())) {
            _isJoinRequest = true;
        } else if ((_invite = PartyService->TakePartyInvite())) {
            _isJoinRequest = false;
        }
    }
    // Also reached when PartyService is missing. The close hook then finds nothing answerable and
    // sends no refusal.
    if (!_ask && !_invite) {
        if (Logger) Logger->LogError("Party invite response menu was opened with no context to show.");
        Close();
        return;
    }
    Populate();
    if (_invitedAudioEvent) _invitedAudioEvent();
}

void PartyInviteResponseMenu::Dispose() {
    Listen(false);
    OtherMenu::Dispose();
}

// _listening turns a repeated call into a no-op, so Dispose and OnDestroy may both switch off.
// Each source may be missing. A new subscription needs its removal here too, or it would outlive
// the menu.
void PartyInviteResponseMenu::Listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    if (RTNEventReceivedSignal) {
        if (on)
            RTNEventReceivedSignal->Register(this, &PartyInviteResponseMenu::OnRTNEventReceived);
        else
            RTNEventReceivedSignal->UnRegister(this, &PartyInviteResponseMenu::OnRTNEventReceived);
    }
    if (PartyService) {
        if (on) {
            PartyService->EventReceived().Add(this, &PartyInviteResponseMenu::OnPartyEvent);
            PartyService->Disconnected().Add(this, &PartyInviteResponseMenu::OnPartyDisconnected);
        } else {
            PartyService->EventReceived().Remove(this, &PartyInviteResponseMenu::OnPartyEvent);
            PartyService->Disconnected().Remove(this, &PartyInviteResponseMenu::OnPartyDisconnected);
        }
    }
    if (MenuChangedSignal) {
        if (on)
            MenuChangedSignal->Register(this, &PartyInviteResponseMenu::OnMenuChanged);
        else
            MenuChangedSignal->UnRegister(this, &PartyInviteResponseMenu::OnMenuChanged);
    }
    if (SceneLoader) {
        if (on)
            SceneLoader->SceneChanged().Add(this, &PartyInviteResponseMenu::OnSceneChanged);
        else
            SceneLoader->SceneChanged().Remove(this, &PartyInviteResponseMenu::OnSceneChanged);
    }
    if (ApplicationPausedSignal) {
        if (on)
            ApplicationPausedSignal->Register(this, &PartyInviteResponseMenu::OnApplicationPaused);
        else
            ApplicationPausedSignal->UnRegister(this, &PartyInviteResponseMenu::OnApplicationPaused);
    }
}

// Returns 0 for no request or a request without a profile; OnPartyEvent relies on that to skip its
// membership test.
std::int32_t PartyInviteResponseMenu::DisplayedUserID() const {
    const auto& profile = _ask ? _ask->Profile : _invite ? _invite->Profile : nullptr;
    return profile ? profile->UserID : 0;
}

void PartyInviteResponseMenu::Populate() {
    if (_titleText != nullptr)
        _titleText->SetText(Loc::TranslateOrKey(_isJoinRequest ? "party.jointitle" : "party.invitetitle"));
    // One request must be set by now: _invite is dereferenced untested when _ask is empty.
    // Initialize returns early otherwise.
    const auto& profile = _ask ? _ask->Profile : _invite->Profile;
    if (_inviteInfo != nullptr && profile)
        _inviteInfo->Populate(profile->Alias, BadgeAtlas ? BadgeAtlas->GetSprite(profile->BadgeID) : nullptr,
                              profile->LevelID, profile->Valor, false);
}

void PartyInviteResponseMenu::ShowToast(const std::string& text) {
    if (Toast && !text.empty()) Toast->Display(text, ToastDuration);
}

void PartyInviteResponseMenu::Close() {
    // Done here rather than in the replies, so that closing during a pending accept also ends the
    // spinner that Accept started.
    if (Spinner) Spinner(false, _spinnerTarget);
    OtherMenu::Close();
}

void PartyInviteResponseMenu::OnMenuClosed() {
    // Whatever closed it: a request still unanswered (and not given back) is refused, once.
    Reject();
}

void PartyInviteResponseMenu::Accept() {
    if (!Answerable() || !PartyService) return;
    // Counted before sending: a second press, or a close while the reply is pending, then finds
    // Answerable() false and sends nothing.
    ++_answers;
    if (InviteAccepted) InviteAccepted->Fire();
    if (Spinner) Spinner(true, _spinnerTarget);
    // _alive dies with the menu, so an expired weak pointer tells the callback that it must not
    // touch this.
    const std::weak_ptr<int> alive = _alive;
    if (_ask) {
        PartyService->Invite(DisplayedUserID(), [this, alive](const online::PartyResponse& response) {
            if (alive.expired()) return;
            // A failure closes the pop-up as well; there is no second try, since _answers stays at
            // 1.
            if (!response.Success) ShowToast(response.ErrorMessage);
            if (_partyButtonSfx) _partyButtonSfx();
            Close();
        });
    } else {
        PartyService->Join(_invite->PartyID, _invite->InviteCode,
                           [this, alive](const online::PartyResponse& response) {
                               if (alive.expired()) return;
                               if (!response.Success) ShowToast(response.ErrorMessage);
                               Close();
                           });
    }
}

void PartyInviteResponseMenu::Reject() {
    if (!Answerable()) return;
    ++_answers;
    const bool mute = _muteToggle != nullptr && _muteToggle->isOn();
    // The reply may come after the pop-up is gone, so the callbacks hold their own logger and do
    // not capture this.
    const auto logger = Logger;
    if (_ask) {
        if (PartyService)
            PartyService->RejectAskToJoin(
                DisplayedUserID(), mute, [logger](const online::PartyResponse& response) {
                    if (!response.Success && !response.ErrorMessage.empty() && logger)
                        logger->LogError(response.ErrorMessage);
                });
    } else if (ClientApiService) {
        ClientApiService->RejectPartyInvite(mute, [logger](const data::APIResponse<data::NoData>& response) {
            if (!response.Success() && !response.ErrorMessage.empty() && logger)
                logger->LogError(response.ErrorMessage);
        });
    }
}

void PartyInviteResponseMenu::ReQueueEvent() {
    // An answered request is not given back, and none is given back twice. Once _givenBack is set,
    // Reject does nothing.
    if (_givenBack || _answers > 0) return;
    _givenBack = true;
    if (PartyService) {
        if (_ask) PartyService->GiveBackAskToJoin(*_ask);
        if (_invite) PartyService->GiveBackPartyInvite(*_invite);
    }
    if (_partyButtonSfx) _partyButtonSfx();
}

void PartyInviteResponseMenu::OnAcceptPressed() {
    Accept();
    if (_partyButtonSfx) _partyButtonSfx();
}

void PartyInviteResponseMenu::OnRejectPressed() {
    Reject();
    Close();
    if (_partyLeaveButtonSfx) _partyLeaveButtonSfx();
}

void PartyInviteResponseMenu::OnRTNEventReceived(const std::string& name, const data::RTNRecord& record) {
    if (!_isJoinRequest && name == "cancel-party-invite") {
        const auto* cancelled = std::get_if<data::PartyInviteCancelledData>(&record);
        // max lifts 0 to 1 and leaves 1 as it is, so a withdrawal after an accept does not change
        // the count. It must come before Close, or the close hook would refuse a withdrawn
        // request.
        _answers = std::max(_answers, 1);  // withdrawn: nothing is left to answer
        Close();
        if (cancelled != nullptr) ShowToast(Loc::TranslateOrKey(cancelled->Reason));
    } else if (_isJoinRequest && name == "cancel-ask-to-join") {
        const auto* cancelled = std::get_if<data::AskToJoinCancelledData>(&record);
        if (cancelled == nullptr) return;
        // With user 7 on display, a cancellation from user 9 leaves the pop-up open and shows only
        // the toast.
        if (cancelled->Profile && cancelled->Profile->UserID == DisplayedUserID()) {
            _answers = std::max(_answers, 1);
            Close();
        }
        ShowToast(Loc::TranslateOrKey(cancelled->Reason));
    }
}

void PartyInviteResponseMenu::OnPartyEvent(online::PartyEventType type, std::optional<std::string>) {
    if (type == online::PartyEventType::State && PartyService && DisplayedUserID() != 0 &&
        PartyService->IsInParty(DisplayedUserID())) {
        _answers = std::max(_answers, 1);  // the asker is in the squad already
        Close();
    }
    if (_partyButtonSfx) _partyButtonSfx();
}

void PartyInviteResponseMenu::OnPartyDisconnected() {
    // An ask concerns the local squad, so it ends with the connection, and the close hook refuses
    // it if still unanswered. An invite leads to another squad and stays open.
    if (_isJoinRequest) Close();
}

void PartyInviteResponseMenu::OnMenuChanged(app::MenuChangeData change) {
    if (change.NewScreen == vireo::ScreenId::Home) return;
    // Must come before Close: in the reverse order the close hook would refuse the request, and
    // nothing would be left to give back. The pause and scene handlers keep the same order.
    ReQueueEvent();
    Close();
}

void PartyInviteResponseMenu::OnApplicationPaused(bool paused) {
    if (!paused) return;
    ReQueueEvent();
    Close();
}

void PartyInviteResponseMenu::OnSceneChanged(std::string, std::string newScene) {
    if (newScene == "Menus") return;
    ReQueueEvent();
    Close();
}

}  // namespace skyrend::ui
