/*
 * Connects the purchase area to the layout system and to the run's container. Each Describe
 * function ties a component's layout keys and injected services to its members, and
 * RegisterPurchaseComponents enters those descriptions under the names layouts use.
 * InstallBindings creates the services that outlive a scene: the balance handle, the screen
 * routes, the purchase helper and the deep link pop-ups. The two halves meet in TopBarCurrency,
 * which is bound once here and pointed at the scene's view when that view is built. Callbacks that
 * reach the overlay layer or the routes hold them weakly and look them up at each call.
 */
#include "ui/purchase/PurchaseComponents.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/boot/MessageBox.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "data/webservices/StoreSignals.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "online/client/GameSignals.h"
#include "ui/armory/WeaponStatsView.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/DeepLinkServices.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/Spinner.h"
#include "ui/purchase/ConfirmPurchase.h"
#include "ui/purchase/CurrencyView.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/purchase/PurchasePopups.h"
#include "ui/purchase/PurchaseRoutes.h"
#include "ui/purchase/RedeemItemPopup.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/store/StoreComponents.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

// The run's busy spinner over a target, with its input blocker.
std::function<void(bool, SpinnerTarget*)> LayerSpinner(const std::shared_ptr<OverlayLayer>& overlays) {
    // The closure is stored in longer-lived objects, so it holds the layer weakly and does not
    // extend its life. Once the layer is gone, or when none was given, a call does nothing.
    return [layer = std::weak_ptr<OverlayLayer>(overlays)](bool spinning, SpinnerTarget* target) {
        const auto held = layer.lock();
        Spinner* spinner = held ? held->BusySpinner : nullptr;
        // BusySpinner is a plain pointer that can outlast its object, so a null test alone is not
        // enough.
        if (spinner != nullptr && engine::IsAlive(spinner)) spinner->SetIsSpinning(spinning, target, true);
    };
}

// The partner pop-up on the run's pop-up layer, opened by the partner launch's deep link.
struct PartnerPopupHook {};

// The bar's link back to its view has no key here; DescribeCurrencyView sets it once both bars are
// known.
void DescribeCurrencyBar(LayoutOf<CurrencyBarContainer>& t) {
    AudioEventField(t, "CounterSound", &CurrencyBarContainer::_counterAudioEvent);
    t.Field("Amount", &CurrencyBarContainer::_amountText);
    t.Field("Button", &CurrencyBarContainer::_currencyButton);
    t.Field("Locator", &CurrencyBarContainer::_fountainLocator);
}

void DescribeCurrencyView(LayoutOf<CurrencyView>& t) {
    t.Inject(&CurrencyView::PlayerCache);
    t.Inject(&CurrencyView::MenuChangedSignal);
    t.Inject(&CurrencyView::RequestActiveMenuSignal);
    t.Inject(&CurrencyView::ParticleLifetimeCompleteSignal);
    t.OnBuild([](CurrencyView& view, UiBuildContext& context) {
        // The container binds the audio service itself, not the sound player the view plays through.
        view.AudioService = context.Injected<app::AudioService>();
        // Without routes OpenStoreAt stays empty, and the view's press handlers test for that. The
        // weak pointer keeps a scene widget from holding on to a service of the run.
        if (const auto routes = context.Injected<IPurchaseRoutes>())
            view.OpenStoreAt = [weak = std::weak_ptr<IPurchaseRoutes>(routes)](std::int32_t category) {
                if (const auto held = weak.lock()) held->OpenStoreAt(category);
            };
        // This makes the new view the one that purchases and the store reach. A view built later
        // takes the place of an earlier one.
        if (const auto topBar = context.Injected<TopBarCurrency>()) topBar->View = &view;
    });
    t.Field("Gold", &CurrencyView::_goldContainer);
    t.Field("Paragon", &CurrencyView::_paragonContainer);
    // This reads the two bar fields, so it belongs in the linked step, after the layout's nodes
    // have been resolved, and not in OnBuild. Without the back pointer a bar still bounces but its
    // counter sound is not played.
    t.OnLinked([](CurrencyView& view, UiBuildContext&) {
        for (CurrencyBarContainer* bar : {view._goldContainer, view._paragonContainer})
            if (bar != nullptr) bar->_currencyView = &view;
    });
}

// The keys are the names written in layouts and often differ from the members, such as "Info" for
// _additionalInfoObject. Renaming a member is free, while renaming a key also means changing each
// layout that uses it.
void DescribeConfirmPurchaseEntry(LayoutOf<ConfirmPurchaseEntry>& t) {
    t.Inject(&ConfirmPurchaseEntry::DataService);
    t.Inject(&ConfirmPurchaseEntry::PlayerCache);
    t.Inject(&ConfirmPurchaseEntry::CustomColors);
    t.Inject(&ConfirmPurchaseEntry::Localization);
    t.Field("RotationSpeed", &ConfirmPurchaseEntry::_rotationSpeed);
    t.Field("IdleSpin", &ConfirmPurchaseEntry::_idleRotationSpeed);
    t.Field("MaxSpeed", &ConfirmPurchaseEntry::_rotationMaxSpeed);
    t.Field("IdleDelay", &ConfirmPurchaseEntry::_delayToIdleSpin);
    t.Field("Offset", &ConfirmPurchaseEntry::_screenOffset);
    t.Field("Category", &ConfirmPurchaseEntry::_categoryHeader);
    t.Field("Name", &ConfirmPurchaseEntry::_nameHeader);
    t.Field("Amount", &ConfirmPurchaseEntry::_amountHeader);
    t.Field("Lore", &ConfirmPurchaseEntry::_itemLoreText);
    t.Field("Details", &ConfirmPurchaseEntry::_itemAdditionalDetailsText);
    // The details' own colour is the one a plain item shows.
    t.OnLinked([](ConfirmPurchaseEntry& entry, UiBuildContext&) {
        // The colour can be taken only once the "Details" text is linked. An entry without that
        // text keeps the default it was declared with.
        if (entry._itemAdditionalDetailsText != nullptr)
            entry._additionalDetailsDefaultTextColor = entry._itemAdditionalDetailsText->color;
    });
    t.Field("Info", &ConfirmPurchaseEntry::_additionalInfoObject);
    t.Field("InfoButton", &ConfirmPurchaseEntry::_additionalInfoButton);
    t.Field("WeaponStats", &ConfirmPurchaseEntry::_weaponStatsView);
    t.Field("PerkStats", &ConfirmPurchaseEntry::_perkStatsView);
    t.Field("Picture", &ConfirmPurchaseEntry::_itemImage);
    t.Field("Sprites", &ConfirmPurchaseEntry::_itemSprites);
    t.Field("BlueprintBar", &ConfirmPurchaseEntry::_blueprintSliderBaseObject);
    t.Field("CurrentBlueprints", &ConfirmPurchaseEntry::_currentBlueprintsSlider);
    t.Field("ProspectiveBlueprints", &ConfirmPurchaseEntry::_prospectiveBlueprintsSlider);
    t.Field("BlueprintFill", &ConfirmPurchaseEntry::_blueprintSliderFillImage);
    t.Field("BlueprintIcon", &ConfirmPurchaseEntry::_blueprintSliderIcon);
    t.Field("BlueprintCount", &ConfirmPurchaseEntry::_sliderFillText);
    t.Field("DoublerAmount", &ConfirmPurchaseEntry::_doublerAmountText);
    t.Field("ShardsRemaining", &ConfirmPurchaseEntry::_shardsRemainingText);
    t.Field("Rares", &ConfirmPurchaseEntry::_rarePackRewardsText);
    t.Field("Epics", &ConfirmPurchaseEntry::_epicPackRewardsText);
    t.Field("Legendaries", &ConfirmPurchaseEntry::_legendaryPackRewardsText);
    t.Field("Total", &ConfirmPurchaseEntry::_totalPackRewardsText);
    t.Field("PackCount", &ConfirmPurchaseEntry::_packCountObject);
    t.Field("PackCountText", &ConfirmPurchaseEntry::_packCountText);
}

// A carousel row's entries, in order: as many as the row holds.
template <std::size_t N>
void EntryRow(LayoutOf<ConfirmPurchaseMenu>& t, std::string key,
              std::array<ConfirmPurchaseEntry*, N> ConfirmPurchaseMenu::*row) {
    // N comes from the member array's type, so rows of different lengths share this reader. The
    // member pointer is captured by value and applied to whichever menu is being linked.
    t.CustomLinked(std::move(key), "nodes",
                   [row](ConfirmPurchaseMenu& view, const json& value, UiBuildContext& context) {
                       const auto entries =
                           UiFieldReader<std::vector<ConfirmPurchaseEntry*>>::Read(value, context);
                       // The smaller count limits the copy in both directions. For a row of 3, a
                       // list of 2 fills the first two slots and leaves the third as it was, and a
                       // list of 5 gives its first 3.
                       std::copy_n(entries.begin(), std::min(N, entries.size()), (view.*row).begin());
                   });
}

void DescribeConfirmPurchaseScreen(LayoutOf<ConfirmPurchaseMenu>& t) {
    // Including the shared screen description under this id makes the component a menu screen, the
    // one that stands for the purchase confirmation.
    t.Include(MenuScreenAs(ScreenId::PurchaseConfirmation));
    t.Inject(&ConfirmPurchaseMenu::DataService);
    t.Inject(&ConfirmPurchaseMenu::PurchaseHelper);
    t.Inject(&ConfirmPurchaseMenu::ShowStoreFountainSignal);
    t.Inject(&ConfirmPurchaseMenu::PlayerCache);
    t.Inject(&ConfirmPurchaseMenu::Localization);
    t.Inject(&ConfirmPurchaseMenu::Routes);
    t.Field("EntryPause", &ConfirmPurchaseMenu::_minTimeBetweenEntriesShowing);
    t.Field("PurchaseButton", &ConfirmPurchaseMenu::_purchaseButton);
    t.Field("PriceLabel", &ConfirmPurchaseMenu::_purchaseButtonText);
    t.Field("Spinner", &ConfirmPurchaseMenu::_purchaseSpinnerTarget);
    t.Field("Discount", &ConfirmPurchaseMenu::_offerDiscountObject);
    t.Field("DiscountText", &ConfirmPurchaseMenu::_offerDiscountText);
    // The three rows are separate arrays, so each size has its own key and its own entries in the
    // layout.
    EntryRow(t, "Small", &ConfirmPurchaseMenu::_smallPurchaseEntries);
    EntryRow(t, "Medium", &ConfirmPurchaseMenu::_mediumPurchaseEntries);
    EntryRow(t, "Large", &ConfirmPurchaseMenu::_largePurchaseEntries);
}

void DescribePartnerPopup(LayoutOf<RazerPromotionPopup>& t) {
    t.Field("AllowExitByExternalTouch", &RazerPromotionPopup::AllowExitByExternalTouch);
    t.Inject(&RazerPromotionPopup::APIService);
    t.Inject(&RazerPromotionPopup::BlockingMessage);
    t.OnBuild([](RazerPromotionPopup& popup, UiBuildContext& context) {
        // The spinner is a function and not a bound service, so it is made here from the overlay
        // layer instead of being listed with the injected members.
        popup.Spinner = LayerSpinner(context.Injected<OverlayLayer>());
    });
    // The collect button's node is also where its spinner shows.
    t.CustomLinked("Collect", "node",
                   [](RazerPromotionPopup& popup, const json& value, UiBuildContext& context) {
                       engine::GameObject* collect = UiNodeValue(value, context);
                       // Both components are looked up on the one node, so the layout names it a
                       // single time and the spinner cannot end up on a different node from the
                       // button.
                       popup._collectButton = At<engine::ui::Button>(collect);
                       popup._collectSpinnerTarget = At<SpinnerTarget>(collect);
                   });
    t.Field("Cancel", &RazerPromotionPopup::_cancelButton);
    t.Field("Card", &RazerPromotionPopup::_card);
}

}  // namespace

// Layouts find a component by the string given here. The redeem pop-up keeps its own descriptions
// and adds them through its own function, so it needs no entry in this list.
void RegisterPurchaseComponents(UiComponentRegistry& registry) {
    registry.Declare<CurrencyBarContainer>("CurrencyBar", &DescribeCurrencyBar);
    registry.Declare<CurrencyView>("CurrencyView", &DescribeCurrencyView);
    registry.Declare<ConfirmPurchaseEntry>("ConfirmPurchaseEntry", &DescribeConfirmPurchaseEntry);
    registry.Declare<ConfirmPurchaseMenu>("ConfirmPurchaseScreen", &DescribeConfirmPurchaseScreen);
    registry.Declare<RazerPromotionPopup>("RazerPromotionPopup", &DescribePartnerPopup);
    RegisterRedeemItemPopupComponents(registry);
}

void PurchaseInstaller::InstallBindings(zarvo::IContainer& container) {
    // One shared instance is essential: the view being built writes itself into it, and the
    // purchase helper reads the view back out of it. Two instances would leave the helper without
    // a widget.
    container.Bind<TopBarCurrency>().AsSingle(std::make_shared<TopBarCurrency>());
    // The alias resolves to that same instance, so store code asking for the interface also
    // reaches the current widget.
    zarvo::BindAlias<IStoreCurrencyView, TopBarCurrency>(container);
    zarvo::BindMade<IPurchaseRoutes, MenuPurchaseRoutes>(container, [](zarvo::IContainer& c) {
        return std::make_shared<MenuPurchaseRoutes>(c.Get<app::RequestActiveMenuSignal>());
    });
    zarvo::BindMade<PurchaseHelper>(container, [](zarvo::IContainer& c) {
        // These stay null when there is no event library, and the helper skips a null sound.
        std::shared_ptr<const app::AudioEvent> success, denied, completed;
        if (const auto events = c.Get<app::AudioEventLibrary>()) {
            success = events->Find(PurchaseSuccessSound);
            denied = events->Find(PurchaseDeniedSound);
            completed = events->Find(PurchaseCompletedSound);
        }
        // The completed sound comes last, after the audio service, not next to the other two. All
        // three events share one type, so swapping them would compile and play the wrong sound.
        auto helper = std::make_shared<PurchaseHelper>(std::move(success), std::move(denied),
                                                       c.Get<app::AudioService>(), std::move(completed));
        // Any of these services may come back null. The helper tests each one before using it, so
        // a missing service drops its own step; without ClientAPIService no purchase is sent.
        helper->Logger = c.Get<zarvo::IZarvoLog>();
        helper->DataService = c.Get<data::IDataService>();
        helper->MessageBox = c.Get<app::IMessageBox>();
        helper->PlayerCache = c.Get<data::PlayerCache>();
        helper->ClientAPIService = c.Get<data::ClientAPIService>();
        // The helper gets the handle and not a view, so it finds the current scene's widget each
        // time an answer arrives.
        helper->CurrencyView = c.Get<TopBarCurrency>();
        helper->BlockingMessage = c.Get<IMenuToast>();
        helper->Localization = c.Get<zarvo::ILocalization>();
        helper->PurchasedWithGameCurrencySignal = c.Get<data::PurchasedWithGameCurrencySignal>();
        helper->Routes = c.Get<IPurchaseRoutes>();
        helper->AdService = c.Get<IAdService>();
        helper->PurchaseCompleteSignal = c.Get<online::PurchaseCompleteSignal>();
        helper->ShowStoreFountainSignal = c.Get<online::ShowStoreCoinFountainSignal>();
        // The layer is held weakly here too, because the helper is bound for the whole run and
        // would otherwise keep the overlays alive.
        helper->Spinner = [layer = std::weak_ptr<OverlayLayer>(c.Get<OverlayLayer>())](
                              bool spinning, SpinnerTarget* target) {
            const auto held = layer.lock();
            Spinner* spinner = held ? held->BusySpinner : nullptr;
            if (spinner != nullptr && engine::IsAlive(spinner))
                spinner->SetIsSpinning(spinning, target, true);
        };
        // No backend (the offline API), or the offline setting: nothing to buy from.
        const auto api = c.Get<data::IAPIService>();
        // The kind of API is settled once, when the helper is made. A null API counts as no
        // backend.
        const bool backend = api && dynamic_cast<const data::OfflineAPIService*>(api.get()) == nullptr;
        // The offline setting is read at each call, so switching it takes effect on the next
        // purchase. With a backend and OfflineMode on, the result is false; with a backend and no
        // settings object, it is true.
        helper->ServiceAvailable = [backend, settings = c.Get<data::UserSettingsData>()] {
            return backend && !(settings && settings->OfflineMode);
        };
        return helper;
    });
    zarvo::BindAlias<IStorePurchases, PurchaseHelper>(container);
    // The hook is an empty type whose factory is run for its side effect of filling in the deep
    // link callbacks. No code here asks for the type, so NonLazy is what gets the factory run; a
    // lazy binding would leave the links without pop-ups.
    zarvo::BindMade<PartnerPopupHook>(container, [](zarvo::IContainer& c) {
        if (const auto links = c.Get<BackendDeepLinkServices>())
            links->PartnerPopup = [layer = std::weak_ptr<OverlayLayer>(c.Get<OverlayLayer>())] {
                const auto held = layer.lock();
                // A link that arrives while there is no live menu host is dropped without a
                // message and is not kept for later.
                if (!held || held->Menus == nullptr || !engine::IsAlive(held->Menus)) return;
                // The layout is registered with the layer the first time it is asked for.
                static std::weak_ptr<OverlayLayer> registered;
                // The layout is registered once per layer, so a new layer gets its own
                // registration. Comparing through a weak pointer keeps the old layer from being
                // held, and a new layer at a reused address is not mistaken for it.
                if (registered.lock() != held) {
                    held->Menus->RegisterMenu<RazerPromotionPopup>(PartnerPopupLayout);
                    registered = held;
                }
                held->Menus->Open<RazerPromotionPopup>();
            };
        if (const auto links = c.Get<BackendDeepLinkServices>())
            links->RedeemPopup = [layer = std::weak_ptr<OverlayLayer>(c.Get<OverlayLayer>())](
                                     const std::vector<data::InventoryUpdate>& items) {
                // The layer is looked up when the items arrive, and the temporary returned by lock
                // keeps it alive until the call returns.
                OpenRedeemItemPopup(layer.lock(), items);
            };
        return std::make_shared<PartnerPopupHook>();
    }).NonLazy();
}

}  // namespace skyrend::ui
