#pragma once
// The pop-up of a redeemed promo key: the first weapon among the key's inventory updates, on its card and
// as its card picture. Confirming opens the item-rewards screen with exactly that one weapon and closes the
// pop-up; updates without a weapon leave it empty and the confirm button without effect.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/webservices/InventoryUpdate.h"
#include "engine/Event.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine {
class Sprite;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui
namespace skyrend::app {
class IVisualDataService;
}
namespace skyrend::data {
class PlayerCache;
class Weapon;
}  // namespace skyrend::data

namespace skyrend::ui {

class CardView;
class IPurchaseRoutes;
struct OverlayLayer;
class UiComponentRegistry;

class RedeemItemPopup final : public OtherMenu {
public:
    // Designer data; any may be missing.
    engine::ui::Button* _confirmButton = nullptr;
    CardView* _card = nullptr;
    engine::ui::Image* _weaponImage = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    // The item-rewards screen's push.
    std::shared_ptr<IPurchaseRoutes> Routes;
    std::shared_ptr<app::IVisualDataService> VisualDataService;

    void Populate(const std::vector<data::InventoryUpdate>& items);
    void OnConfirmPressed();
    void OnMenuClosed() override;

    const data::Weapon* RedeemedWeapon() const { return _redeemedWeapon.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSpriteLoaded(std::shared_ptr<engine::Sprite> sprite, bool finished);
    void ReleaseSprite();

    std::shared_ptr<const data::Weapon> _redeemedWeapon;
    std::int32_t _weaponVisualData = 0;  // the weapon whose card picture was asked for; 0 none
    std::shared_ptr<engine::Sprite> _weaponCardSprite;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    engine::EventToken _confirmClick = 0;
};

// The layout component "RedeemItemPopup" with its nodes "Confirm", "Card" and "Picture".
void RegisterRedeemItemPopupComponents(UiComponentRegistry& registry);

// The pop-up of layout "RedeemItemPopup" opened on the run's pop-up layer with a redeemed key's updates;
// nullptr when it cannot be opened.
inline constexpr const char* RedeemItemPopupLayout = "RedeemItemPopup";
RedeemItemPopup* OpenRedeemItemPopup(const std::shared_ptr<OverlayLayer>& layer,
                                     const std::vector<data::InventoryUpdate>& items);

}  // namespace skyrend::ui
