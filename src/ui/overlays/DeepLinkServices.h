#pragma once
// What carrying out a deep link asks of the backend, the squad and the game connection: the profile and
// clan look-ups, key redemption (its inventory into the player cache), friend and clan codes, the squad
// join and the game connect. Screen jumps, the partner pop-up and toasts go to the menus through hooks
// (the menu stack, the pop-up system and the toast wire them); without a hook they do nothing.

#include <functional>
#include <memory>

#include "ui/overlays/DeepLinks.h"
#include "ui/overlays/MenuToast.h"

namespace vireo {
class IVireoService;
}
namespace skyrend::data {
class ClientAPIService;
class PlayerCache;
}  // namespace skyrend::data
namespace skyrend::online {
class PartyService;
}

namespace skyrend::ui {

class BackendDeepLinkServices final : public IDeepLinkServices {
public:
    static constexpr std::int32_t PartnerWeaponID = 1730;

    std::shared_ptr<data::ClientAPIService> Api;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<online::PartyService> Party;
    std::shared_ptr<vireo::IVireoService> Vireo;
    std::shared_ptr<IMenuToast> Toasts;
    std::function<void(LinkTransition, LinkScreen, std::optional<std::int32_t>)> Open;
    std::function<void()> PartnerPopup;

    void SearchProfile(const std::string& alias, SearchAnswer answer) override;
    void SearchClan(const std::string& name, SearchAnswer answer) override;
    void OpenScreen(LinkTransition transition, LinkScreen screen, std::optional<std::int32_t> id) override;
    void JoinSquad(const std::string& inviteCode, Answer answer) override;
    void ConnectToServer(const std::string& serverID) override;
    void ConnectWithCode(const std::string& sessionCode) override;
    void RedeemKey(const std::string& key, Answer answer) override;
    void AcceptFriendCode(const std::string& code, Answer answer) override;
    void AcceptClanCode(const std::string& code, Answer answer) override;
    bool OwnsPartnerWeapon() const override;
    void OpenPartnerPopup() override;
    void Toast(const std::string& text) override;
    void ShowServerError(int status) override;
};

}  // namespace skyrend::ui
