#pragma once
// The purchase area's layout components, each declared once with its fields beside its registration (the
// top bar's balance widget "CurrencyView" and its bars "CurrencyBar", the purchase confirmation screen
// "ConfirmPurchaseScreen" and its carousel entries "ConfirmPurchaseEntry", the partner and redeem pop-ups),
// and the project's purchase services: the purchase path, the handle to the scene's balance widget and the
// purchase's screen changes, bound once for the run.

#include "foundation/di/Installers.h"

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterPurchaseComponents(UiComponentRegistry& registry);

class PurchaseInstaller final : public zarvo::MonoInstaller {
public:
    // The published sound events of a purchase sent, refused and completed, and of a bar's counter.
    static constexpr const char* PurchaseSuccessSound = "UiConfirm";
    static constexpr const char* PurchaseDeniedSound = "UiBack";
    static constexpr const char* PurchaseCompletedSound = "MedalAwarded";
    // The partner promotion's pop-up layout.
    static constexpr const char* PartnerPopupLayout = "RazerPromotionPopup";

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
