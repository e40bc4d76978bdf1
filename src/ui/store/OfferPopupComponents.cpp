/*
 * Describes to the layout system how an OfferPopupView is put together, and opens one for a given
 * slot. The description fills the view's injected services, its template name and its node
 * references, and makes a separate store tile under each variant node. OpenOfferPopup relies on
 * that being done: PopulateLayout chooses among those tiles and hands the chosen one the
 * StoreContext made here.
 */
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
#include "ui/layout/UiLayouts.h"
#include "ui/purchase/PurchaseHelper.h"
#include "ui/store/OfferPopup.h"
#include "ui/store/OfferPopupOpening.h"
#include "ui/store/StoreComponents.h"

namespace skyrend::ui {

namespace {

// The store tile template made under a node; nullptr without the node, the layout or its tile.
StoreEntry* TileUnder(engine::GameObject* node, UiLayouts* layouts, const std::string& layout) {
    // An empty template name ends here, so _tileTemplate must be set before the variant callbacks
    // run; otherwise all three entries stay null and no offer can be shown.
    if (node == nullptr || layouts == nullptr || layout.empty()) return nullptr;
    engine::GameObject* made = layouts->Instantiate(layout, node->GetTransform());
    return made != nullptr ? made->GetComponent<StoreEntry>() : nullptr;
}

// A variant's node, under which the tile template is made once every node has its components.
void VariantField(LayoutOf<OfferPopupView>& t, std::string key, StoreEntry* OfferPopupView::*entry) {
    t.CustomLinked(std::move(key), "node",
                   [entry](OfferPopupView& popup, const nlohmann::json& value, UiBuildContext& context) {
                       // The entry points to the tile made, not to the node holding it, so showing
                       // or hiding a variant toggles the tile and leaves the node's own state
                       // alone.
                       popup.*entry = TileUnder(UiNodeValue(value, context),
                                                context.Injected<UiLayouts>().get(), popup._tileTemplate);
                   });
}

void DescribeOfferPopup(LayoutOf<OfferPopupView>& t) {
    t.Field("AllowExitByExternalTouch", &OfferPopupView::AllowExitByExternalTouch);
    t.Inject(&OfferPopupView::DataService);
    t.Inject(&OfferPopupView::PlayerCache);
    t.Inject(&OfferPopupView::ClientAPIService);
    t.Inject(&OfferPopupView::Routes);
    t.Inject(&OfferPopupView::MenuChangedSignal);
    t.Inject(&OfferPopupView::Logger);
    // The context is made for each pop-up from its build context rather than injected like the
    // services above.
    t.OnBuild([](OfferPopupView& popup, UiBuildContext& context) {
        popup.StoreContext = MakeStoreContext(context);
    });
    t.Layout("Template", &OfferPopupView::_tileTemplate);
    t.Field("Close", &OfferPopupView::_pressedButton);
    VariantField(t, "Single", &OfferPopupView::_singleVariantEntry);
    VariantField(t, "Double", &OfferPopupView::_doubleVariantEntry);
    VariantField(t, "Triple", &OfferPopupView::_tripleVariantEntry);
    t.OnLinked([](OfferPopupView& popup, UiBuildContext&) {
        // Taken from the pop-up's own object, so the layout needs no key for it. Without a canvas
        // group the result is null, and a tap then neither fades the pop-up nor turns its input
        // off.
        popup._canvasGroup = popup.GetGameObject().GetComponent<engine::ui::CanvasGroup>();
    });
    t.Field("Animator", &OfferPopupView::_popupAnimator);
}

}  // namespace

void RegisterOfferPopupComponents(UiComponentRegistry& registry) {
    registry.Declare<OfferPopupView>("OfferPopupView", &DescribeOfferPopup);
}

OfferPopupView* OpenOfferPopup(const std::shared_ptr<OverlayLayer>& layer, int dynamicBundleIndex) {
    OfferPopupView* popup = OpenLayerPopup<OfferPopupView>(layer, OfferPopupLayout);
    // A slot that cannot be shown does not undo the opening: the pop-up is still returned, and its
    // ShownEntry() is null.
    if (popup != nullptr) popup->PopulateLayout(dynamicBundleIndex);
    return popup;
}

}  // namespace skyrend::ui
