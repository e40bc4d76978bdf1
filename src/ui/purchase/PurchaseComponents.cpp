#include "ui/purchase/PurchaseComponents.h"

#include <memory>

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
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/DeepLinkServices.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/OverlaysInstaller.h"
#include "ui/overlays/Spinner.h"
#include "ui/purchase/ConfirmPurchase.h"
#include "ui/purchase/CurrencyView.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/purchase/PurchasePopups.h"
#include "ui/purchase/PurchaseRoutes.h"
#include "ui/purchase/RedeemItemPopup.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

template <class T>
T* Field(Context& context, const json& fields, std::string_view key) {
    return context.ComponentField<T>(fields, key);
}

// The run's busy spinner over a target, with its input blocker.
std::function<void(bool, SpinnerTarget*)> LayerSpinner(const std::shared_ptr<OverlayLayer>& overlays) {
    return [layer = std::weak_ptr<OverlayLayer>(overlays)](bool spinning, SpinnerTarget* target) {
        const auto held = layer.lock();
        Spinner* spinner = held ? held->BusySpinner : nullptr;
        if (spinner != nullptr && engine::IsAlive(spinner)) spinner->SetIsSpinning(spinning, target, true);
    };
}

// The partner pop-up on the run's pop-up layer, opened by the partner launch's deep link.
struct PartnerPopupHook {};

void BuildCurrencyBar(engine::GameObject& object, const json& fields, Context& context) {
    auto& bar = object.AddComponent<CurrencyBarContainer>();
    if (const auto events = context.Injected<app::AudioEventLibrary>())
        bar._counterAudioEvent = events->Find(Context::String(fields, "CounterSound"));
    context.Defer([&bar, &context, fields] {
        bar._amountText = Field<engine::ui::Text>(context, fields, "Amount");
        bar._currencyButton = Field<engine::ui::Button>(context, fields, "Button");
        if (engine::GameObject* locator = context.NodeField(fields, "Locator"))
            bar._fountainLocator = &locator->GetTransform();
    });
}

void BuildCurrencyView(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<CurrencyView>();
    view.PlayerCache = context.Injected<data::PlayerCache>();
    view.MenuChangedSignal = context.Injected<app::MenuChangedSignal>();
    view.RequestActiveMenuSignal = context.Injected<app::RequestActiveMenuSignal>();
    view.ParticleLifetimeCompleteSignal =
        context.Injected<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal>();
    view.AudioService = context.Injected<app::AudioService>();
    if (const auto routes = context.Injected<IPurchaseRoutes>())
        view.OpenStoreAt = [weak = std::weak_ptr<IPurchaseRoutes>(routes)](std::int32_t category) {
            if (const auto held = weak.lock()) held->OpenStoreAt(category);
        };
    if (const auto topBar = context.Injected<TopBarCurrency>()) topBar->View = &view;
    context.Defer([&view, &context, fields] {
        view._goldContainer = Field<CurrencyBarContainer>(context, fields, "Gold");
        view._paragonContainer = Field<CurrencyBarContainer>(context, fields, "Paragon");
        for (CurrencyBarContainer* bar : {view._goldContainer, view._paragonContainer})
            if (bar != nullptr) bar->_currencyView = &view;
    });
}

void BuildConfirmPurchaseEntry(engine::GameObject& object, const json& fields, Context& context) {
    auto& entry = object.AddComponent<ConfirmPurchaseEntry>();
    entry.DataService = context.Injected<data::IDataService>();
    entry.PlayerCache = context.Injected<data::PlayerCache>();
    entry.CustomColors = context.Injected<zarvo::CustomColors>();
    entry.Localization = context.Injected<zarvo::ILocalization>();
    entry._rotationSpeed = Context::Number(fields, "RotationSpeed", entry._rotationSpeed);
    entry._idleRotationSpeed = Context::Number(fields, "IdleSpin", entry._idleRotationSpeed);
    entry._rotationMaxSpeed = Context::Number(fields, "MaxSpeed", entry._rotationMaxSpeed);
    entry._delayToIdleSpin = Context::Number(fields, "IdleDelay", entry._delayToIdleSpin);
    entry._screenOffset = Context::Number(fields, "Offset", entry._screenOffset);
    context.Defer([&entry, &context, fields] {
        entry._categoryHeader = Field<engine::ui::Text>(context, fields, "Category");
        entry._nameHeader = Field<engine::ui::Text>(context, fields, "Name");
        entry._amountHeader = Field<engine::ui::Text>(context, fields, "Amount");
        entry._itemLoreText = Field<engine::ui::Text>(context, fields, "Lore");
        entry._itemAdditionalDetailsText = Field<engine::ui::Text>(context, fields, "Details");
        if (entry._itemAdditionalDetailsText != nullptr)
            entry._additionalDetailsDefaultTextColor = entry._itemAdditionalDetailsText->color;
        entry._additionalInfoObject = context.NodeField(fields, "Info");
        entry._additionalInfoButton = Field<PressedButton>(context, fields, "InfoButton");
        entry._itemImage = Field<engine::ui::Image>(context, fields, "Picture");
        entry._itemSprites = Field<ItemSpriteLoader>(context, fields, "Sprites");
        entry._blueprintSliderBaseObject = context.NodeField(fields, "BlueprintBar");
        entry._currentBlueprintsSlider = Field<engine::ui::Slider>(context, fields, "CurrentBlueprints");
        entry._prospectiveBlueprintsSlider =
            Field<engine::ui::Slider>(context, fields, "ProspectiveBlueprints");
        entry._blueprintSliderFillImage = Field<engine::ui::Image>(context, fields, "BlueprintFill");
        entry._blueprintSliderIcon = Field<engine::ui::Image>(context, fields, "BlueprintIcon");
        entry._sliderFillText = Field<engine::ui::Text>(context, fields, "BlueprintCount");
        entry._doublerAmountText = Field<engine::ui::Text>(context, fields, "DoublerAmount");
        entry._shardsRemainingText = Field<engine::ui::Text>(context, fields, "ShardsRemaining");
        entry._rarePackRewardsText = Field<engine::ui::Text>(context, fields, "Rares");
        entry._epicPackRewardsText = Field<engine::ui::Text>(context, fields, "Epics");
        entry._legendaryPackRewardsText = Field<engine::ui::Text>(context, fields, "Legendaries");
        entry._totalPackRewardsText = Field<engine::ui::Text>(context, fields, "Total");
        entry._packCountObject = context.NodeField(fields, "PackCount");
        entry._packCountText = Field<engine::ui::Text>(context, fields, "PackCountText");
    });
}

void BuildConfirmPurchaseScreen(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<ConfirmPurchaseMenu>();
    ReadMenuScreen(view, ScreenId::PurchaseConfirmation, fields, context);
    view.DataService = context.Injected<data::IDataService>();
    view.PurchaseHelper = context.Injected<PurchaseHelper>();
    view.ShowStoreFountainSignal = context.Injected<online::ShowStoreCoinFountainSignal>();
    view.PlayerCache = context.Injected<data::PlayerCache>();
    view.Localization = context.Injected<zarvo::ILocalization>();
    view.Routes = context.Injected<IPurchaseRoutes>();
    view._minTimeBetweenEntriesShowing =
        Context::Number(fields, "EntryPause", view._minTimeBetweenEntriesShowing);
    context.Defer([&view, &context, fields] {
        view._purchaseButton = Field<engine::ui::Button>(context, fields, "PurchaseButton");
        view._purchaseButtonText = Field<engine::ui::Text>(context, fields, "PriceLabel");
        view._purchaseSpinnerTarget = Field<SpinnerTarget>(context, fields, "Spinner");
        view._offerDiscountObject = context.NodeField(fields, "Discount");
        view._offerDiscountText = Field<engine::ui::Text>(context, fields, "DiscountText");
        auto entries = [&](std::string_view key, auto& group) {
            const std::vector<engine::GameObject*> nodes = context.NodeListField(fields, key);
            for (std::size_t i = 0; i < group.size() && i < nodes.size(); ++i)
                group[i] = At<ConfirmPurchaseEntry>(nodes[i]);
        };
        entries("Small", view._smallPurchaseEntries);
        entries("Medium", view._mediumPurchaseEntries);
        entries("Large", view._largePurchaseEntries);
    });
}

void BuildPartnerPopup(engine::GameObject& object, const json& fields, Context& context) {
    auto& popup = object.AddComponent<RazerPromotionPopup>();
    popup.AllowExitByExternalTouch = Context::Bool(fields, "AllowExitByExternalTouch", false);
    popup.APIService = context.Injected<data::ClientAPIService>();
    popup.BlockingMessage = context.Injected<IMenuToast>();
    popup.Spinner = LayerSpinner(context.Injected<OverlayLayer>());
    context.Defer([&popup, &context, fields] {
        popup._collectButton = Field<engine::ui::Button>(context, fields, "Collect");
        popup._cancelButton = Field<engine::ui::Button>(context, fields, "Cancel");
        popup._collectSpinnerTarget = Field<SpinnerTarget>(context, fields, "Collect");
        popup._card = Field<CardView>(context, fields, "Card");
    });
}

}  // namespace

void RegisterPurchaseComponents(UiComponentRegistry& registry) {
    registry.Register("CurrencyBar", &BuildCurrencyBar);
    registry.Register("CurrencyView", &BuildCurrencyView);
    registry.Register("ConfirmPurchaseEntry", &BuildConfirmPurchaseEntry);
    registry.Register("ConfirmPurchaseScreen", &BuildConfirmPurchaseScreen);
    registry.Register("RazerPromotionPopup", &BuildPartnerPopup);
    RegisterRedeemItemPopupComponents(registry);
}

void PurchaseInstaller::InstallBindings(zarvo::IContainer& container) {
    container.Bind<TopBarCurrency>().AsSingle(std::make_shared<TopBarCurrency>());
    zarvo::BindAlias<IStoreCurrencyView, TopBarCurrency>(container);
    zarvo::BindMade<IPurchaseRoutes, MenuPurchaseRoutes>(container, [](zarvo::IContainer& c) {
        return std::make_shared<MenuPurchaseRoutes>(c.Get<app::RequestActiveMenuSignal>());
    });
    zarvo::BindMade<PurchaseHelper>(container, [](zarvo::IContainer& c) {
        std::shared_ptr<const app::AudioEvent> success, denied, completed;
        if (const auto events = c.Get<app::AudioEventLibrary>()) {
            success = events->Find(PurchaseSuccessSound);
            denied = events->Find(PurchaseDeniedSound);
            completed = events->Find(PurchaseCompletedSound);
        }
        auto helper = std::make_shared<PurchaseHelper>(std::move(success), std::move(denied),
                                                       c.Get<app::AudioService>(), std::move(completed));
        helper->Logger = c.Get<zarvo::IZarvoLog>();
        helper->DataService = c.Get<data::IDataService>();
        helper->MessageBox = c.Get<app::IMessageBox>();
        helper->PlayerCache = c.Get<data::PlayerCache>();
        helper->ClientAPIService = c.Get<data::ClientAPIService>();
        helper->CurrencyView = c.Get<TopBarCurrency>();
        helper->BlockingMessage = c.Get<IMenuToast>();
        helper->Localization = c.Get<zarvo::ILocalization>();
        helper->PurchasedWithGameCurrencySignal = c.Get<data::PurchasedWithGameCurrencySignal>();
        helper->Routes = c.Get<IPurchaseRoutes>();
        helper->AdService = c.Get<IAdService>();
        helper->PurchaseCompleteSignal = c.Get<online::PurchaseCompleteSignal>();
        helper->ShowStoreFountainSignal = c.Get<online::ShowStoreCoinFountainSignal>();
        helper->Spinner = [layer = std::weak_ptr<OverlayLayer>(c.Get<OverlayLayer>())](
                              bool spinning, SpinnerTarget* target) {
            const auto held = layer.lock();
            Spinner* spinner = held ? held->BusySpinner : nullptr;
            if (spinner != nullptr && engine::IsAlive(spinner))
                spinner->SetIsSpinning(spinning, target, true);
        };
        // No backend (the offline API), or the offline setting: nothing to buy from.
        const auto api = c.Get<data::IAPIService>();
        const bool backend = api && dynamic_cast<const data::OfflineAPIService*>(api.get()) == nullptr;
        helper->ServiceAvailable = [backend, settings = c.Get<data::UserSettingsData>()] {
            return backend && !(settings && settings->OfflineMode);
        };
        return helper;
    });
    zarvo::BindAlias<IStorePurchases, PurchaseHelper>(container);
    zarvo::BindMade<PartnerPopupHook>(container, [](zarvo::IContainer& c) {
        if (const auto links = c.Get<BackendDeepLinkServices>())
            links->PartnerPopup = [layer = std::weak_ptr<OverlayLayer>(c.Get<OverlayLayer>())] {
                const auto held = layer.lock();
                if (!held || held->Menus == nullptr || !engine::IsAlive(held->Menus)) return;
                // The layout is registered with the layer the first time it is asked for.
                static std::weak_ptr<OverlayLayer> registered;
                if (registered.lock() != held) {
                    held->Menus->RegisterMenu<RazerPromotionPopup>(PartnerPopupLayout);
                    registered = held;
                }
                held->Menus->Open<RazerPromotionPopup>();
            };
        if (const auto links = c.Get<BackendDeepLinkServices>())
            links->RedeemPopup = [layer = std::weak_ptr<OverlayLayer>(c.Get<OverlayLayer>())](
                                     const std::vector<data::InventoryUpdate>& items) {
                OpenRedeemItemPopup(layer.lock(), items);
            };
        return std::make_shared<PartnerPopupHook>();
    }).NonLazy();
}

}  // namespace skyrend::ui
