#pragma once
// What carrying out a deep link asks of the backend, the squad and the game connection: the profile and
// clan look-ups, key redemption (its inventory into the player cache), friend and clan codes, the squad
// join and the game connect. Screen jumps, the partner and redeemed-items pop-ups and toasts go to the menus
// through hooks (the menu stack, the pop-up system and the toast wire them); without a hook they do nothing
// (a redeemed key then toasts).

#include <functional>
#include <memory>
#include <vector>

#include "data/webservices/InventoryUpdate.h"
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
    // Shows a redeemed key's inventory updates (the redeemed-items pop-up).
    std::function<void(const std::vector<data::InventoryUpdate>&)> RedeemPopup;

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
    void ShowRedeemedItems() override;
    void Toast(const std::string& text) override;
    void ShowServerError(int status) override;

private:
    // The updates of the last key redeemed, kept for the pop-up that shows them.
    std::shared_ptr<std::vector<data::InventoryUpdate>> _redeemed =
        std::make_shared<std::vector<data::InventoryUpdate>>();
};

}  // namespace skyrend::ui
