#include <nlohmann/json.hpp>

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "foundation/logging/IZarvoLog.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/store/OfferPopup.h"
#include "ui/store/OfferPopupOpening.h"
#include "ui/store/StoreComponents.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

// The store tile template made under a node; nullptr without the node, the layout or its tile.
StoreEntry* TileUnder(engine::GameObject* node, UiLayouts* layouts, const std::string& layout) {
    if (node == nullptr || layouts == nullptr || layout.empty()) return nullptr;
    engine::GameObject* made = layouts->Instantiate(layout, node->GetTransform());
    return made != nullptr ? made->GetComponent<StoreEntry>() : nullptr;
}

void BuildOfferPopup(engine::GameObject& object, const json& fields, Context& context) {
    auto& popup = object.AddComponent<OfferPopupView>();
    popup.AllowExitByExternalTouch = Context::Bool(fields, "AllowExitByExternalTouch", false);
    popup.DataService = context.Injected<data::IDataService>();
    popup.PlayerCache = context.Injected<data::PlayerCache>();
    popup.ClientAPIService = context.Injected<data::ClientAPIService>();
    popup.StoreContext = MakeStoreContext(json::object(), context);
    popup.Routes = context.Injected<IPurchaseRoutes>();
    popup.MenuChangedSignal = context.Injected<app::MenuChangedSignal>();
    popup.Logger = context.Injected<zarvo::IZarvoLog>();
    context.Defer([&popup, &object, &context, fields] {
        popup._pressedButton = context.ComponentField<engine::ui::Button>(fields, "Close");
        const std::shared_ptr<UiLayouts> layouts = context.Injected<UiLayouts>();
        const std::string tile = Context::String(fields, "Template");
        popup._singleVariantEntry = TileUnder(context.NodeField(fields, "Single"), layouts.get(), tile);
        popup._doubleVariantEntry = TileUnder(context.NodeField(fields, "Double"), layouts.get(), tile);
        popup._tripleVariantEntry = TileUnder(context.NodeField(fields, "Triple"), layouts.get(), tile);
        popup._canvasGroup = object.GetComponent<engine::ui::CanvasGroup>();
        popup._popupAnimator = context.ComponentField<engine::Animator>(fields, "Animator");
    });
}

}  // namespace

void RegisterOfferPopupComponents(UiComponentRegistry& registry) {
    registry.Register("OfferPopupView", &BuildOfferPopup);
}

OfferPopupView* OpenOfferPopup(const std::shared_ptr<OverlayLayer>& layer, int dynamicBundleIndex) {
    OfferPopupView* popup = OpenLayerPopup<OfferPopupView>(layer, OfferPopupLayout);
    if (popup != nullptr) popup->PopulateLayout(dynamicBundleIndex);
    return popup;
}

}  // namespace skyrend::ui
