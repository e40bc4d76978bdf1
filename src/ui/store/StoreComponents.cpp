#include "ui/store/StoreComponents.h"

#include <memory>
#include <string>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/boot/MessageBox.h"
#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "hud/feed/CoinFountainFactory.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/OverlaysInstaller.h"
#include "ui/overlays/Spinner.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/store/OfferPopup.h"
#include "ui/store/StoreBundleImageContainer.h"
#include "ui/store/StoreCategoryView.h"
#include "ui/store/StoreEntry.h"
#include "ui/store/StoreView.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

template <class C>
std::vector<C*> Components(const std::vector<engine::GameObject*>& nodes) {
    std::vector<C*> found;
    for (engine::GameObject* node : nodes)
        if (C* component = At<C>(node)) found.push_back(component);
    return found;
}

// The item-rewards screen through the purchase area's screen routes.
class RoutedStoreRewards final : public IStoreRewards {
public:
    explicit RoutedStoreRewards(std::shared_ptr<IPurchaseRoutes> routes) : _routes(std::move(routes)) {}
    void ShowRewards(int size, const std::vector<data::PackItemData>& rewards,
                     const std::vector<std::int32_t>& groupings,
                     std::shared_ptr<const data::StoreBundleData> bundle) override {
        _routes->OpenItemRewards(app::ScreenTransitionType::Push,
                                 {static_cast<PackDisplaySize>(size), rewards, groupings, std::move(bundle)});
    }

private:
    std::shared_ptr<IPurchaseRoutes> _routes;
};

void BuildStoreScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<StoreView>();
    ReadMenuScreen(view, ScreenId::Store, fields, context);
    view.StoreContext = MakeStoreContext(fields, context);
    view.Layouts = context.Injected<UiLayouts>();
    view.ScrollToStoreBundleSignal = context.Injected<ScrollToStoreBundleSignal>();
    view.StoreScrollCompletedSignal = context.Injected<StoreScrollCompletedSignal>();
    view.SkipPurchaseConfirmationSignal = context.Injected<SkipPurchaseConfirmationSignal>();
    view._storeEntryIntroStaggerTime =
        Context::Number(fields, "StaggerTime", view._storeEntryIntroStaggerTime);
    view._shardDoublerTemplate = Context::String(fields, "ShardDoubler");
    if (const auto events = context.Injected<app::AudioEventLibrary>()) {
        view._purchaseDeniedAudioEvent = events->Find(Context::String(fields, "PurchaseDeniedSound"));
        view._purchaseCompletedAudioEvent = events->Find(Context::String(fields, "PurchaseCompletedSound"));
        view._buttonPressAudioEvent = events->Find(Context::String(fields, "ButtonPressSound"));
        view._buttonScrollAudioEvent = events->Find(Context::String(fields, "ButtonScrollSound"));
    }
    view._specialOffersSection = context.NodeField(fields, "SpecialOffers");
    view._dailyDealsSection = context.NodeField(fields, "DailyDeals");
    view._packsSection = context.NodeField(fields, "Packs");
    view._currencySection = context.NodeField(fields, "Currency");
    context.Defer([&view, &context, fields] {
        view._scrollRect = context.ComponentField<engine::ui::ScrollRect>(fields, "Scroll");
        view._spinnerTarget = context.ComponentField<SpinnerTarget>(fields, "SpinnerTarget");
        view._tabButtonGroup = context.ComponentField<ZarvoToggleGroup>(fields, "Tabs");
        view._specialOffersTabButton = context.ComponentField<PressedButton>(fields, "SpecialOffersTab");
        view._dailyDealsTabButton = context.ComponentField<PressedButton>(fields, "DailyDealsTab");
        view._packsTabButton = context.ComponentField<PressedButton>(fields, "PacksTab");
        view._currencyTabButton = context.ComponentField<PressedButton>(fields, "CurrencyTab");
    });
}

void BuildCategory(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<StoreCategoryView>();
    view._minWidth = At<engine::ui::LayoutElement>(&object);
    view._headerContainer = context.NodeField(fields, "Header");
    view._smallList = context.NodeField(fields, "SmallList");
    view._largeList = context.NodeField(fields, "LargeList");
    view._bundleList = context.NodeField(fields, "BundleList");
    view._dynamicStoreRefreshTimerParent = context.NodeField(fields, "Timer");
    engine::GameObject* name = context.NodeField(fields, "Name");
    engine::GameObject* timer = context.NodeField(fields, "TimerText");
    context.Defer([&view, &object, name, timer] {
        view._minWidth = At<engine::ui::LayoutElement>(&object);
        view._nameText = At<engine::ui::Text>(name);
        view._dynamicStoreRefreshTimerText = At<engine::ui::Text>(timer);
        view._smallEntryGrid = At<engine::ui::GridLayoutGroup>(view._smallList);
        view._smallListMinWidth = At<engine::ui::LayoutElement>(view._smallList);
        view._largeListMinWidth = At<engine::ui::LayoutElement>(view._largeList);
        view._bundleListMinWidth = At<engine::ui::LayoutElement>(view._bundleList);
    });
}

void BuildEntry(engine::GameObject& object, const json& fields, Context& context) {
    auto& entry = object.AddComponent<StoreEntry>();
    entry._videoStateObject = context.NodeField(fields, "VideoState");
    entry._valueMultiplierObject = context.NodeField(fields, "ValueMultiplier");
    entry._leagueOfferSubheader = context.NodeField(fields, "LeagueSubheader");
    entry._levelOfferSubheader = context.NodeField(fields, "LevelSubheader");
    entry._bestValueBanner = context.NodeField(fields, "Banner");
    const std::vector<engine::GameObject*> containers = context.NodeListField(fields, "Containers");
    const std::vector<engine::GameObject*> horizontal = context.NodeListField(fields, "HorizontalContainers");
    const std::vector<engine::GameObject*> vertical = context.NodeListField(fields, "VerticalContainers");
    context.Defer([&entry, &context, fields, containers, horizontal, vertical] {
        entry._button = context.ComponentField<engine::ui::Button>(fields, "Button");
        entry._videoButton = context.ComponentField<engine::ui::Button>(fields, "VideoButton");
        entry._costText = At<engine::ui::Text>(context.NodeField(fields, "Cost"));
        entry._originalCostText = At<engine::ui::Text>(context.NodeField(fields, "OriginalCost"));
        entry._timerText = context.ComponentField<engine::ui::Text>(fields, "Timer");
        entry._valueMultiplierText = context.ComponentField<engine::ui::Text>(fields, "ValueMultiplierText");
        entry._offerTitle = context.ComponentField<engine::ui::Text>(fields, "OfferTitle");
        entry._leagueOfferText = context.ComponentField<engine::ui::Text>(fields, "LeagueText");
        entry._leagueOfferIcon = context.ComponentField<engine::ui::Image>(fields, "LeagueIcon");
        entry._levelOfferThreshold = context.ComponentField<engine::ui::Text>(fields, "LevelThreshold");
        entry._bestValueText = context.ComponentField<engine::ui::Text>(fields, "BannerText");
        entry._bundleImageContainers = Components<StoreBundleImageContainer>(containers);
        entry._horizontalImageContainers = Components<StoreBundleImageContainer>(horizontal);
        entry._verticalImageContainers = Components<StoreBundleImageContainer>(vertical);
    });
}

void BuildImageContainer(engine::GameObject& object, const json& fields, Context& context) {
    auto& container = object.AddComponent<StoreBundleImageContainer>();
    container._blueprintsLayout = context.NodeField(fields, "Blueprints");
    container._packAmountContainer = context.NodeField(fields, "PackAmount");
    context.Defer([&container, &context, fields] {
        container._itemImage = context.ComponentField<engine::ui::Image>(fields, "Image");
        container._itemLoader = context.ComponentField<ItemSpriteLoader>(fields, "Image");
        container._itemTitleText = context.ComponentField<engine::ui::Text>(fields, "Title");
        container._itemSubtitleText = context.ComponentField<engine::ui::Text>(fields, "Subtitle");
        container._amountText = context.ComponentField<engine::ui::Text>(fields, "Amount");
        container._blueprintSlider = context.ComponentField<engine::ui::Slider>(fields, "BlueprintSlider");
        container._blueprintFillImage = context.ComponentField<engine::ui::Image>(fields, "BlueprintFill");
        container._blueprintAmountText = context.ComponentField<engine::ui::Text>(fields, "BlueprintAmount");
        container._packAmountText = context.ComponentField<engine::ui::Text>(fields, "PackAmountText");
        container._rarityFrameImage = context.ComponentField<engine::ui::Image>(fields, "RarityFrame");
    });
}

void BuildShardDoubler(engine::GameObject& object, const json& fields, Context& context) {
    auto& entry = object.AddComponent<ShardDoublerStoreEntry>();
    context.Defer([&entry, &context, fields] {
        entry._button = context.ComponentField<engine::ui::Button>(fields, "Button");
        entry._ownedText = context.ComponentField<engine::ui::Text>(fields, "Owned");
        entry._costText = At<engine::ui::Text>(context.NodeField(fields, "Cost"));
        entry._preDiscountCostText = At<engine::ui::Text>(context.NodeField(fields, "PreDiscountCost"));
        entry._descriptionText = context.ComponentField<engine::ui::Text>(fields, "Description");
    });
}

}  // namespace

// The store's shared services from the build container; the tile and view pools over the layouts named.
std::shared_ptr<StoreContext> MakeStoreContext(const nlohmann::json& fields, UiBuildContext& context) {
    auto store = std::make_shared<StoreContext>();
    store->DataService = context.Injected<data::IDataService>();
    store->VisualDataService = context.Injected<app::IVisualDataService>();
    store->MenuItems = context.Injected<IMenuItems>();
    store->PlayerCache = context.Injected<data::PlayerCache>();
    store->CustomColors = context.Injected<zarvo::CustomColors>();
    store->Localization = context.Injected<zarvo::ILocalization>();
    store->Logger = context.Injected<zarvo::IZarvoLog>();
    store->BadgeAtlas = context.Injected<app::BadgeAtlas>();
    store->LeagueAtlas = context.Injected<app::LeagueAtlas>();
    store->AudioService = context.Injected<app::AudioService>();
    if (const auto overlays = context.Injected<OverlayLayer>()) {
        store->OtherMenuSystem = overlays->Menus;
        store->Spinner = overlays->BusySpinner;
    }
    store->MessageBox = context.Injected<app::MessageBox>();
    store->BlockingMessage = context.Injected<vireo::IBlockingMessage>();
    store->ServerTime = context.Injected<data::ServerTime>();
    store->ClientAPIService = context.Injected<data::ClientAPIService>();
    store->PurchaseHelper = context.Injected<IStorePurchases>();
    store->ItemRewards = context.Injected<IStoreRewards>();
    if (!store->ItemRewards)
        if (auto routes = context.Injected<IPurchaseRoutes>())
            store->ItemRewards = std::make_shared<RoutedStoreRewards>(std::move(routes));
    store->CurrencyView = context.Injected<IStoreCurrencyView>();
    store->AdService = context.Injected<IAdService>();
    store->RequestingGameSignal = context.Injected<RequestingGameSignal>();
    store->PurchasedWithGameCurrencySignal = context.Injected<PurchasedWithGameCurrencySignal>();
    store->ShowStoreFountainSignal = context.Injected<ShowStoreCoinFountainSignal>();
    store->CoinFountainFactory = std::make_shared<hud::SceneCoinFountains>();
    store->BuildSettings = context.Injected<data::BuildSettings>();
    const auto layouts = context.Injected<UiLayouts>();
    const auto pool = [&](const char* key) {
        return std::make_shared<StoreEntryFactory>(layouts, Context::String(fields, key));
    };
    store->SmallStoreEntryFactory = pool("Small");
    store->LargeStoreEntryFactory = pool("Large");
    store->SingleItemBundleStoreEntryFactory = pool("SingleItemBundle");
    store->DoubleItemBundleStoreEntryFactory = pool("DoubleItemBundle");
    store->TripleItemBundleStoreEntryFactory = pool("TripleItemBundle");
    store->StoreCategoryViewFactory =
        std::make_shared<StoreCategoryViewFactory>(layouts, Context::String(fields, "Category"));
    return store;
}

void RegisterStoreComponents(UiComponentRegistry& registry) {
    registry.Register("StoreScreen", &BuildStoreScreen);
    registry.Register("StoreCategory", &BuildCategory);
    registry.Register("StoreEntry", &BuildEntry);
    registry.Register("StoreBundleImageContainer", &BuildImageContainer);
    registry.Register("ShardDoublerStoreEntry", &BuildShardDoubler);
    RegisterOfferPopupComponents(registry);
}

}  // namespace skyrend::ui
