#pragma once
// The store's shared bag of services, one per Menus scene (bound by the menus' installer and handed by the
// store screen to its category views, tiles and the purchase path), with the one flag they share: a
// refresh of the player's personal store slots is pending. Any service may be unbound; whoever needs one
// skips the step. StoreViewTransitionContext is what another screen sends with a pop-to-root to the store
// to have it show one category.

#include <cstdint>
#include <memory>

#include "ui/store/StorePurchases.h"
#include "ui/store/StoreScreenSignals.h"

namespace zarvo {
class CustomColors;
class IZarvoLog;
class ILocalization;
}  // namespace zarvo
namespace skyrend::app {
class AudioService;
class BadgeAtlas;
class IVisualDataService;
class LeagueAtlas;
class MessageBox;
}  // namespace skyrend::app
namespace skyrend::data {
class BuildSettings;
class ClientAPIService;
class IDataService;
class ITelemetryService;
class PlayerCache;
class ServerTime;
}  // namespace skyrend::data
namespace vireo {
class IBlockingMessage;
}
namespace skyrend::hud {
class SceneCoinFountains;
}

namespace skyrend::ui {

class IMenuItems;
class OtherMenuSystem;
class Spinner;
class StoreCategoryViewFactory;
class StoreEntryFactory;

class StoreContext {
public:
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<app::IVisualDataService> VisualDataService;
    std::shared_ptr<ui::IMenuItems> MenuItems;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<ui::StoreEntryFactory> SmallStoreEntryFactory;
    std::shared_ptr<ui::StoreEntryFactory> LargeStoreEntryFactory;
    std::shared_ptr<ui::StoreEntryFactory> SingleItemBundleStoreEntryFactory;
    std::shared_ptr<ui::StoreEntryFactory> DoubleItemBundleStoreEntryFactory;
    std::shared_ptr<ui::StoreEntryFactory> TripleItemBundleStoreEntryFactory;
    std::shared_ptr<ui::StoreCategoryViewFactory> StoreCategoryViewFactory;
    std::shared_ptr<app::BadgeAtlas> BadgeAtlas;
    std::shared_ptr<app::LeagueAtlas> LeagueAtlas;
    std::shared_ptr<app::AudioService> AudioService;
    ui::OtherMenuSystem* OtherMenuSystem = nullptr;
    std::shared_ptr<app::MessageBox> MessageBox;
    ui::Spinner* Spinner = nullptr;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;  // the run's toast
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<hud::SceneCoinFountains> CoinFountainFactory;  // the running menus' pool
    std::shared_ptr<ui::IStoreCurrencyView> CurrencyView;
    std::shared_ptr<ui::IStorePurchases> PurchaseHelper;
    std::shared_ptr<ui::IStoreRewards> ItemRewards;
    std::shared_ptr<vireo::RequestingGameSignal> RequestingGameSignal;
    std::shared_ptr<data::PurchasedWithGameCurrencySignal> PurchasedWithGameCurrencySignal;
    std::shared_ptr<online::ShowStoreCoinFountainSignal> ShowStoreFountainSignal;
    std::shared_ptr<data::BuildSettings> BuildSettings;
    std::shared_ptr<ui::IAdService> AdService;
    std::shared_ptr<data::ITelemetryService> TelemetryService;

    // True from the personal-slot refresh request until its answer: no second refresh goes out, tiles do
    // not fill from personal slots and a daily-deals click does nothing.
    bool WaitingForDynamicStoreRefresh = false;
};

class StoreViewTransitionContext {
public:
    std::int32_t ScrollCategoryID = 0;  // the store category to scroll to
};

}  // namespace skyrend::ui
