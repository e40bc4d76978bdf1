#pragma once
// The store family's pop-ups on the pop-up layer:
//  - RazerPromotionPopup: the partner promotion's weapon mod (weapon 1730) with collect and cancel. A
//    collect spins over its button and claims the promotion; a claim granted closes the pop-up. Only the
//    server's own refusal says "You have already redeemed this promotion" (and closes it); a request that
//    failed on the way (no answer, a dropped connection, a reply that cannot be read) toasts the server
//    error and keeps the pop-up for another try.
//  - RedeemItemPopup: the weapon a redeemed key granted; confirming opens the item rewards screen with it.
//  - FreeItemPopup: a notice with an OK button, shown by the menu tutorial.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/webservices/InventoryUpdate.h"
#include "data/webservices/UserResponses.h"
#include "engine/Event.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
}
namespace skyrend::data {
class ClientAPIService;
class PlayerCache;
class Weapon;
}  // namespace skyrend::data

namespace skyrend::ui {

class CardView;
class IPurchaseRoutes;
class SpinnerTarget;

class RazerPromotionPopup final : public OtherMenu {
public:
    static constexpr std::int32_t RazerModID = 1730;
    static constexpr const char* AlreadyRedeemedText = "You have already redeemed this promotion";

    // Designer data; any may be missing.
    engine::ui::Button* _collectButton = nullptr;
    engine::ui::Button* _cancelButton = nullptr;
    SpinnerTarget* _collectSpinnerTarget = nullptr;
    CardView* _card = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<data::ClientAPIService> APIService;
    std::shared_ptr<IMenuToast> BlockingMessage;
    // Shows (true) or hides (false) the busy spinner over a target, with its input blocker.
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;

    void OnCollectPressed();
    void OnCollectAnswered(const data::CollectChromaResponse& response);
    void OnCancelPressed() { Close(); }
    bool Collecting() const { return _collecting; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _collecting = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    engine::EventToken _collectClick = 0;
    engine::EventToken _cancelClick = 0;
};

class RedeemItemPopup final : public OtherMenu {
public:
    // Designer data; any may be missing.
    engine::ui::Button* _confirmButton = nullptr;
    CardView* _card = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<IPurchaseRoutes> Routes;

    // The first update naming a weapon decides what the pop-up shows.
    void Populate(const std::vector<data::InventoryUpdate>& items);
    void OnConfirmPressed();
    const std::shared_ptr<const data::Weapon>& RedeemedWeapon() const { return _redeemedWeapon; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const data::Weapon> _redeemedWeapon;
    engine::EventToken _confirmClick = 0;
};

class FreeItemPopup final : public OtherMenu {
public:
    engine::Animator* _animator = nullptr;
    engine::ui::Button* _okButton = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _okClick = 0;
};

}  // namespace skyrend::ui
