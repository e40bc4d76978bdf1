#pragma once
// The invite-friends pop-up (InviteFriendsPopup, layout "InviteFriendsPopup"), which the home screen's event
// queue opens while the profile asks for it (NeedInviteFriends): on a phone its send button shares a friend
// invite link, elsewhere it opens the social screen. Closing it, by its button, a touch outside or after
// sending, clears the profile's NeedInviteFriends in the player cache (not on the backend), so the queue
// does not open it again.

#include <functional>
#include <memory>
#include <string>

#include "app/scenes/SceneSignals.h"
#include "engine/Event.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine {
class GameObject;
}
namespace skyrend::data {
class ClientAPIService;
class PlayerCache;
}  // namespace skyrend::data
namespace zarvo {
class ILocalization;
}

namespace skyrend::platform {
class INativeShareService;
}  // namespace skyrend::platform
namespace skyrend::ui {

class PressedButton;
struct OverlayLayer;

inline constexpr const char* InviteFriendsPopupLayout = "InviteFriendsPopup";

class InviteFriendsPopup final : public OtherMenu {
public:
    // Designer references; any may be missing.
    PressedButton* _sendInviteButton = nullptr;
    PressedButton* _closeButton = nullptr;
    engine::GameObject* _backgroundImage = nullptr;
    engine::GameObject* _inviteIncentive = nullptr;
    std::function<void()> _buttonPressed;
    // A phone shares the link; other platforms open the social screen.
    bool Mobile = false;
    // Injected; any may be missing.
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<platform::INativeShareService> Share;
    std::shared_ptr<IMenuToast> Toast;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::string ShareLinkBase;

    void OnSendPressed();
    void ClosePopup();
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnMenuClosed() override;

private:
    void ClearNeedInviteFriends() const;

    engine::EventToken _sendToken = 0, _closeToken = 0;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

// Opens the pop-up on the overlay layer; nullptr without the layer or the layout.
InviteFriendsPopup* OpenInviteFriendsPopup(const std::shared_ptr<OverlayLayer>& layer);

}  // namespace skyrend::ui
