#pragma once
// The home screen's special-offer pop-up: one of the player's personal store slots shown on the store's
// own tile, in its one-, two- or three-item variant. Tapping the tile plays the pop-up's outro (the trigger
// "Outro" on its animator, whose clip fades it out; without an animator its canvas group fades out at once),
// turns its input off and pushes the purchase confirmation screen with the popup kept open behind it; the
// popup closes
// when the item-rewards screen opens (the offer was bought). Laying out a slot remembers its bundle in the
// player's preferences (saved to the backend once per bundle), so the home screen does not offer it again.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/store/StoreEntry.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui
namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
class MenuChangedSignal;
struct MenuChangeData;
}  // namespace skyrend::app
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
}  // namespace skyrend::data

namespace skyrend::ui {

class IPurchaseRoutes;
class StoreContext;

struct OverlayLayer;
class UiComponentRegistry;

class OfferPopupView final : public OtherMenu {
public:
    static constexpr const char* OutroTrigger = "Outro";
    static constexpr std::int32_t GoldCategoryID = 2;

    // Designer data; any may be missing.
    StoreEntry* _singleVariantEntry = nullptr;
    StoreEntry* _doubleVariantEntry = nullptr;
    StoreEntry* _tripleVariantEntry = nullptr;
    engine::ui::Button* _pressedButton = nullptr;
    engine::Animator* _popupAnimator = nullptr;
    engine::ui::CanvasGroup* _canvasGroup = nullptr;
    std::string _tileTemplate;  // the store tile's layout, made under each variant's node

    // Injected; any may be missing.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<ui::StoreContext> StoreContext;
    // The purchase confirmation screen's push.
    std::shared_ptr<IPurchaseRoutes> Routes;
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<zarvo::IZarvoLog> Logger;

    void Initialize() override;
    void Dispose() override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    // Shows the player's personal store slot at that index.
    void PopulateLayout(int dynamicBundleIndex);
    void OnPopupClicked(const StoreEntry::Bundle& bundle, bool isVideoRewardShowing);

    // The tile shown; none when no tile is.
    StoreEntry* ShownEntry() const { return _shown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnMenuChanged(const app::MenuChangeData& change);
    void OnCloseButtonClicked() { Close(); }
    void SavePreferences(std::int32_t bundleID);

    StoreEntry* _shown = nullptr;
    engine::EventToken _closeClick = 0;
    engine::EventToken _tileClick = 0;
    bool _listening = false;
};

// The layout component "OfferPopupView": the store tile template "Template" made under each of the nodes
// "Single", "Double" and "Triple", the close button "Close", the animator of node "Animator" and the pop-up's
// own canvas group.
void RegisterOfferPopupComponents(UiComponentRegistry& registry);

// The offer pop-up of layout "OfferPopup" opened on the run's pop-up layer and laid out from that slot;
// nullptr when it cannot be opened.
inline constexpr const char* OfferPopupLayout = "OfferPopup";
OfferPopupView* OpenOfferPopup(const std::shared_ptr<OverlayLayer>& layer, int dynamicBundleIndex);

}  // namespace skyrend::ui
