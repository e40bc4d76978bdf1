#pragma once
// The store's signals, bound once for the run by the client game service's installer with the other game
// signals: the coin fountain after a purchase (the items gained), a tutorial's scroll to a bundle and the
// end of a programmatic scroll, the next tile click buying without confirmation, a purchase's outcome and
// the game-currency purchase announcement (bundle, items, currency).

#include "data/webservices/StoreSignals.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::ui {

using data::PurchasedWithGameCurrencySignal;
using online::PurchaseCompleteSignal;
using online::ScrollToStoreBundleSignal;
using online::ShowStoreCoinFountainSignal;
using online::SkipPurchaseConfirmationSignal;
using online::StoreScrollCompletedSignal;
using vireo::RequestingGameSignal;

}  // namespace skyrend::ui
