/*
 * Stores what each screen needs in a member, then fires the menu signal with that member's
 * address. The store comes before the signal, so the receiver reads the new values; without a
 * signal only the member changes.
 */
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
    // Starting from a fresh context keeps an earlier request's groupings from showing up when this
    // one brings none.
    _rewards = RewardsMenuContext{};
    _rewards.Rewards = std::move(request.Rewards);
    if (!request.PackGroupings.empty()) _rewards.PackGroupings = std::move(request.PackGroupings);
    _rewards.Size = request.Size;
    _rewards.Bundle = std::move(request.Bundle);
    if (_requestActiveMenu) _requestActiveMenu->Fire(transition, ScreenId::ItemRewards, &_rewards);
}

}  // namespace skyrend::ui
