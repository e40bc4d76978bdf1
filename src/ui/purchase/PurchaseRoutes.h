#pragma once
// The purchase path's screen changes as requests to the menu controller. Contexts go by address and are
// not owned by the controller, so the routes keep the last one of each kind alive for the screen that
// shows it.

#include <memory>

#include "app/scenes/SceneSignals.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/store/StoreContext.h"

namespace skyrend::ui {

class MenuPurchaseRoutes final : public IPurchaseRoutes {
public:
    explicit MenuPurchaseRoutes(std::shared_ptr<app::RequestActiveMenuSignal> requestActiveMenu)
        : _requestActiveMenu(std::move(requestActiveMenu)) {}

    void OpenConfirmation(const ConfirmPurchaseContext& context) override;
    void OpenStoreAt(std::int32_t scrollCategoryID) override;
    void OpenItemRewards(app::ScreenTransitionType transition, ItemRewardsRequest request) override;

    const RewardsMenuContext& LastRewards() const { return _rewards; }

private:
    std::shared_ptr<app::RequestActiveMenuSignal> _requestActiveMenu;
    ConfirmPurchaseContext _confirmation;
    StoreViewTransitionContext _store;
    RewardsMenuContext _rewards;
};

}  // namespace skyrend::ui
