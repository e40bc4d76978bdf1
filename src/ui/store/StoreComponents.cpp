/*
 * Ties the store's layout components to the C++ members they fill, and assembles the set of
 * services and pools that the store's views share. RegisterStoreComponents gives the registry one
 * describe function per component; each pairs layout keys with member pointers, and some add a
 * hook for work that needs fields or nodes to be in place already. Control comes back here when a
 * store screen is built: its hook takes the tile and category layout names just read into the view
 * and passes them to MakeStoreContext, which looks up the services and creates one pool per name.
 * Reward display falls back to a small adapter over the purchase routes.
 */
#include "ui/store/StoreComponents.h"

#include <memory>
#include <string>
#include <vector>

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
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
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

// The item-rewards screen through the purchase area's screen routes.
class RoutedStoreRewards final : public IStoreRewards {
public:
    // Shares ownership of the routes, so they live at least as long as this object. ShowRewards
    // dereferences them without a check, so the pointer must not be null; MakeStoreContext keeps
    // to this by creating the adapter only after the lookup has succeeded.
    explicit RoutedStoreRewards(std::shared_ptr<IPurchaseRoutes> routes) : _routes(std::move(routes)) {}
    void ShowRewards(int size, const std::vector<data::PackItemData>& rewards,
                     const std::vector<std::int32_t>& groupings,
                     std::shared_ptr<const data::StoreBundleData> bundle) override {
        // The plain int from the interface is cast with no range check, so callers must pass a
        // number that is a valid PackDisplaySize. The bundle pointer is taken by value and moved
        // on, which saves a reference count change.
        _routes->OpenItemRewards(app::ScreenTransitionType::Push,
                                 {static_cast<PackDisplaySize>(size), rewards, groupings, std::move(bundle)});
    }

private:
    std::shared_ptr<IPurchaseRoutes> _routes;
};

// Beyond the fields shared with other menu screens, this one carries layout names as data: the
// view stores which templates its categories and tiles are copied from, and the build hook below
// depends on them.
void DescribeStoreScreen(LayoutOf<StoreView>& t) {
    t.Include(MenuScreenAs(ScreenId::Store));
    t.Inject(&StoreView::Layouts);
    t.Inject(&StoreView::ScrollToStoreBundleSignal);
    t.Inject(&StoreView::StoreScrollCompletedSignal);
    t.Inject(&StoreView::SkipPurchaseConfirmationSignal);
    t.Layout("Category", &StoreView::_categoryTemplate).Required();
    t.Layout("Small", &StoreView::_smallTemplate).Required();
    t.Layout("Large", &StoreView::_largeTemplate).Required();
    t.Layout("SingleItemBundle", &StoreView::_singleItemBundleTemplate).Required();
    t.Layout("DoubleItemBundle", &StoreView::_doubleItemBundleTemplate).Required();
    t.Layout("TripleItemBundle", &StoreView::_tripleItemBundleTemplate).Required();
    // Runs with the template names already in the view, because it copies six of them into the
    // context's pools; run any earlier it would pass on names not yet read. The designated
    // initialisers must follow the order in which StoreTileLayouts declares its members, or the
    // code does not compile. Anything that uses the view's StoreContext has to wait until this
    // hook has run.
    t.OnBuild([](StoreView& view, UiBuildContext& context) {
        view.StoreContext = MakeStoreContext(context, {.Category = view._categoryTemplate,
                                                       .Small = view._smallTemplate,
                                                       .Large = view._largeTemplate,
                                                       .SingleItemBundle = view._singleItemBundleTemplate,
                                                       .DoubleItemBundle = view._doubleItemBundleTemplate,
                                                       .TripleItemBundle = view._tripleItemBundleTemplate});
    });
    t.Field("StaggerTime", &StoreView::_storeEntryIntroStaggerTime);
    // Not among the names given to MakeStoreContext, since the doubler tile has no pool there. A
    // category view receives a maker function for it instead and keeps the one tile.
    t.Layout("ShardDoubler", &StoreView::_shardDoublerTemplate).Required();
    AudioEventField(t, "PurchaseDeniedSound", &StoreView::_purchaseDeniedAudioEvent);
    AudioEventField(t, "PurchaseCompletedSound", &StoreView::_purchaseCompletedAudioEvent);
    AudioEventField(t, "ButtonPressSound", &StoreView::_buttonPressAudioEvent);
    AudioEventField(t, "ButtonScrollSound", &StoreView::_buttonScrollAudioEvent);
    // The four sections and the scroll rect are marked Required, while the spinner target, the tab
    // group and the tabs are not. Code that uses those optional members cannot count on the layout
    // having named them.
    t.Field("SpecialOffers", &StoreView::_specialOffersSection).Required();
    t.Field("DailyDeals", &StoreView::_dailyDealsSection).Required();
    t.Field("Packs", &StoreView::_packsSection).Required();
    t.Field("Currency", &StoreView::_currencySection).Required();
    t.Field("Scroll", &StoreView::_scrollRect).Required();
    t.Field("SpinnerTarget", &StoreView::_spinnerTarget);
    t.Field("Tabs", &StoreView::_tabButtonGroup);
    t.Field("SpecialOffersTab", &StoreView::_specialOffersTabButton);
    t.Field("DailyDealsTab", &StoreView::_dailyDealsTabButton);
    t.Field("PacksTab", &StoreView::_packsTabButton);
    t.Field("CurrencyTab", &StoreView::_currencyTabButton);
}

// None of these is marked Required, so a category layout may leave out a list, the timer or the
// header, and the view has to cope with the member being unset.
void DescribeCategory(LayoutOf<StoreCategoryView>& t) {
    t.Field("Header", &StoreCategoryView::_headerContainer);
    t.Field("SmallList", &StoreCategoryView::_smallList);
    t.Field("LargeList", &StoreCategoryView::_largeList);
    t.Field("BundleList", &StoreCategoryView::_bundleList);
    t.Field("Timer", &StoreCategoryView::_dynamicStoreRefreshTimerParent);
    t.Field("Name", &StoreCategoryView::_nameText);
    t.Field("TimerText", &StoreCategoryView::_dynamicStoreRefreshTimerText);
    // The lists' grid and widths are theirs, read once every node has its components.
    t.OnLinked([](StoreCategoryView& view, UiBuildContext&) {
        // The view's own width element sits on its root object, while the others are found through
        // the list objects bound above, so those fields must be resolved first. The small list
        // supplies two components, its grid as well as its width, because small tiles are the ones
        // laid out in a grid.
        view._minWidth = At<engine::ui::LayoutElement>(&view.GetGameObject());
        view._smallEntryGrid = At<engine::ui::GridLayoutGroup>(view._smallList);
        view._smallListMinWidth = At<engine::ui::LayoutElement>(view._smallList);
        view._largeListMinWidth = At<engine::ui::LayoutElement>(view._largeList);
        view._bundleListMinWidth = At<engine::ui::LayoutElement>(view._bundleList);
    });
}

// One description serves the small, large, single, double and triple tile layouts, whose pools all
// hold StoreEntry. No field is marked Required, so a layout can name just the parts its kind of
// tile has.
void DescribeEntry(LayoutOf<StoreEntry>& t) {
    t.Field("VideoState", &StoreEntry::_videoStateObject);
    t.Field("ValueMultiplier", &StoreEntry::_valueMultiplierObject);
    t.Field("LeagueSubheader", &StoreEntry::_leagueOfferSubheader);
    t.Field("LevelSubheader", &StoreEntry::_levelOfferSubheader);
    t.Field("Banner", &StoreEntry::_bestValueBanner);
    t.Field("Button", &StoreEntry::_button);
    t.Field("VideoButton", &StoreEntry::_videoButton);
    t.Field("Cost", &StoreEntry::_costText);
    t.Field("OriginalCost", &StoreEntry::_originalCostText);
    t.Field("Timer", &StoreEntry::_timerText);
    t.Field("ValueMultiplierText", &StoreEntry::_valueMultiplierText);
    t.Field("OfferTitle", &StoreEntry::_offerTitle);
    t.Field("LeagueText", &StoreEntry::_leagueOfferText);
    t.Field("LeagueIcon", &StoreEntry::_leagueOfferIcon);
    t.Field("LevelThreshold", &StoreEntry::_levelOfferThreshold);
    t.Field("BannerText", &StoreEntry::_bestValueText);
    t.Field("Containers", &StoreEntry::_bundleImageContainers);
    t.Field("HorizontalContainers", &StoreEntry::_horizontalImageContainers);
    t.Field("VerticalContainers", &StoreEntry::_verticalImageContainers);
    // The tile fills its containers by index: only the nodes that carry one count.
    t.OnLinked([](StoreEntry& entry, UiBuildContext&) {
        // Loops over pointers to the three vectors so that the entry's own lists are edited, not
        // copies. Erasing keeps the order but closes the gaps: a list of A, null, B becomes A, B,
        // so B moves from index 2 to index 1 and the size drops from 3 to 2. An index into one of
        // these lists therefore counts the containers present, not the positions written in the
        // layout.
        for (auto* list : {&entry._bundleImageContainers, &entry._horizontalImageContainers,
                           &entry._verticalImageContainers})
            std::erase(*list, nullptr);
    });
}

void DescribeImageContainer(LayoutOf<StoreBundleImageContainer>& t) {
    t.Field("Blueprints", &StoreBundleImageContainer::_blueprintsLayout);
    t.Field("PackAmount", &StoreBundleImageContainer::_packAmountContainer);
    // The picture and the loader that fills it share their node.
    t.CustomLinked(
        "Image", "node",
        [](StoreBundleImageContainer& container, const nlohmann::json& value, UiBuildContext& context) {
            // One layout key sets two members. The node is resolved once and both components are
            // taken from it, so the loader cannot end up on a different node from the picture it
            // fills.
            engine::GameObject* image = UiNodeValue(value, context);
            container._itemImage = At<engine::ui::Image>(image);
            container._itemLoader = At<ItemSpriteLoader>(image);
        });
    t.Field("Title", &StoreBundleImageContainer::_itemTitleText);
    t.Field("Subtitle", &StoreBundleImageContainer::_itemSubtitleText);
    t.Field("Amount", &StoreBundleImageContainer::_amountText);
    t.Field("BlueprintSlider", &StoreBundleImageContainer::_blueprintSlider);
    t.Field("BlueprintFill", &StoreBundleImageContainer::_blueprintFillImage);
    t.Field("BlueprintAmount", &StoreBundleImageContainer::_blueprintAmountText);
    t.Field("PackAmountText", &StoreBundleImageContainer::_packAmountText);
    t.Field("RarityFrame", &StoreBundleImageContainer::_rarityFrameImage);
}

// The doubler tile has its own component type and a much shorter field list than StoreEntry. All
// five fields are optional here too.
void DescribeShardDoubler(LayoutOf<ShardDoublerStoreEntry>& t) {
    t.Field("Button", &ShardDoublerStoreEntry::_button);
    t.Field("Owned", &ShardDoublerStoreEntry::_ownedText);
    t.Field("Cost", &ShardDoublerStoreEntry::_costText);
    t.Field("PreDiscountCost", &ShardDoublerStoreEntry::_preDiscountCostText);
    t.Field("Description", &ShardDoublerStoreEntry::_descriptionText);
}

}  // namespace

// The store's shared services from the build container; the tile and view pools over the layouts named.
std::shared_ptr<StoreContext> MakeStoreContext(UiBuildContext& context, const StoreTileLayouts& layouts) {
    // Lookups are stored as they come, without reporting a service that was not found. The checks
    // further down show that a lookup can come back empty, so users of the context should test a
    // member before relying on it.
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
    // Both members come from the one overlay layer. Without it they keep the values a new
    // StoreContext gives them, and the rest of the context is still filled.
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
    // An IStoreRewards registered in the container takes precedence. Otherwise the purchase routes
    // are wrapped in the adapter above, and with neither present ItemRewards stays empty.
    if (!store->ItemRewards)
        if (auto routes = context.Injected<IPurchaseRoutes>())
            store->ItemRewards = std::make_shared<RoutedStoreRewards>(std::move(routes));
    store->CurrencyView = context.Injected<IStoreCurrencyView>();
    store->AdService = context.Injected<IAdService>();
    store->RequestingGameSignal = context.Injected<RequestingGameSignal>();
    store->PurchasedWithGameCurrencySignal = context.Injected<PurchasedWithGameCurrencySignal>();
    store->ShowStoreFountainSignal = context.Injected<ShowStoreCoinFountainSignal>();
    // Created here instead of being looked up, so each context made by this function has its own
    // fountain factory.
    store->CoinFountainFactory = std::make_shared<hud::SceneCoinFountains>();
    store->BuildSettings = context.Injected<data::BuildSettings>();
    const auto built = context.Injected<UiLayouts>();
    // Captures the layouts by reference, which is sound because the lambda is used only inside
    // this function. Each pool takes its own shared pointer to them, so the layouts outlive this
    // call for as long as a pool needs them.
    const auto pool = [&built](const std::string& layout) {
        return std::make_shared<StoreEntryFactory>(built, layout);
    };
    // Every tile kind gets a separate pool, even if two kinds name the same layout, so a tile
    // released by one kind is not handed out as another. A caller that leaves out the layouts
    // argument still gets all the pool objects.
    store->SmallStoreEntryFactory = pool(layouts.Small);
    store->LargeStoreEntryFactory = pool(layouts.Large);
    store->SingleItemBundleStoreEntryFactory = pool(layouts.SingleItemBundle);
    store->DoubleItemBundleStoreEntryFactory = pool(layouts.DoubleItemBundle);
    store->TripleItemBundleStoreEntryFactory = pool(layouts.TripleItemBundle);
    // Built directly, since the helper above makes pools of StoreEntry and this one holds category
    // views.
    store->StoreCategoryViewFactory = std::make_shared<StoreCategoryViewFactory>(built, layouts.Category);
    return store;
}

// The strings are the component names that layouts refer to, so renaming one here means changing
// the layouts that use it. The type given to Declare must match the one its describe function
// takes.
void RegisterStoreComponents(UiComponentRegistry& registry) {
    registry.Declare<StoreView>("StoreScreen", &DescribeStoreScreen);
    registry.Declare<StoreCategoryView>("StoreCategory", &DescribeCategory);
    registry.Declare<StoreEntry>("StoreEntry", &DescribeEntry);
    registry.Declare<StoreBundleImageContainer>("StoreBundleImageContainer", &DescribeImageContainer);
    registry.Declare<ShardDoublerStoreEntry>("ShardDoublerStoreEntry", &DescribeShardDoubler);
    // The offer pop-up declares its own component elsewhere; chaining the call here lets a caller
    // register it together with the store's components in one step.
    RegisterOfferPopupComponents(registry);
}

}  // namespace skyrend::ui
