#include "ui/purchase/PurchaseRoutes.h"

#include "ui/menus/ScreenIds.h"

namespace skyrend::ui {

void MenuPurchaseRoutes::OpenConfirmation(const ConfirmPurchaseContext& context) {
    _confirmation = context;
    if (_requestActiveMenu)
        _requestActiveMenu->Fire(app::ScreenTransitionType::Push, ScreenId::PurchaseConfirmation,
                                 &_confirmation);
}

void MenuPurchaseRoutes::OpenStoreAt(std::int32_t scrollCategoryID) {
    _store.ScrollCategoryID = scrollCategoryID;
    if (_requestActiveMenu)
        _requestActiveMenu->Fire(app::ScreenTransitionType::PopToRoot, ScreenId::Store, &_store);
}

void MenuPurchaseRoutes::OpenItemRewards(app::ScreenTransitionType transition, ItemRewardsRequest request) {
    _rewards = std::move(request);
    if (_requestActiveMenu) _requestActiveMenu->Fire(transition, ScreenId::ItemRewards, nullptr);
}

}  // namespace skyrend::ui
