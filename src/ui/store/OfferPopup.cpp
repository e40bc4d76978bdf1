/*
 * Lays out one of the player's store slots as a single tile and carries a tap on it to the
 * purchase confirmation. PopulateLayout goes from slot index to bundle ID to bundle data, picks
 * the tile by item count and subscribes to its click, which leads to OnPopupClicked. _shown and
 * _tileClick belong together: the token is valid only for the tile _shown points to. Initialize
 * and Dispose pair the menu signal's registration through _listening, and Awake and OnDestroy pair
 * the close button's.
 */
#include "ui/store/OfferPopup.h"

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "foundation/logging/IZarvoLog.h"
#include "ui/menus/ScreenIds.h"
#include "ui/purchase/PurchaseHelper.h"

namespace skyrend::ui {

namespace {

void Show(StoreEntry* entry, bool shown) {
    if (entry != nullptr && engine::IsAlive(entry)) entry->GetGameObject().SetActive(shown);
}

}  // namespace

void OfferPopupView::Awake() {
    OtherMenu::Awake();
    if (_pressedButton != nullptr)
        _closeClick = _pressedButton->onClick.Add([this] { OnCloseButtonClicked(); });
}

void OfferPopupView::OnDestroy() {
    if (_pressedButton != nullptr && engine::IsAlive(_pressedButton))
        _pressedButton->onClick.Remove(_closeClick);
    // The handler captures this view, so a tile that outlives it must not keep the subscription.
    if (_shown != nullptr && engine::IsAlive(_shown))
        _shown->StoreEntryClickedEventHandler.Remove(_tileClick);
    _shown = nullptr;
    OfferPopupView::Dispose();
    OtherMenu::OnDestroy();
}

void OfferPopupView::Initialize() {
    OtherMenu::Initialize();
    // Without a signal _listening stays false, so a later Initialize can still register; once
    // registered, a repeated call adds no second handler.
    if (_listening || !MenuChangedSignal) return;
    _listening = true;
    MenuChangedSignal->Register(this, &OfferPopupView::OnMenuChanged);
}

void OfferPopupView::Dispose() {
    if (_listening && MenuChangedSignal) MenuChangedSignal->UnRegister(this, &OfferPopupView::OnMenuChanged);
    _listening = false;
    OtherMenu::Dispose();
}

void OfferPopupView::OnPointerClick(engine::ui::PointerEventData& eventData) {
    OtherMenu::OnPointerClick(eventData);
    Close();
}

void OfferPopupView::PopulateLayout(int dynamicBundleIndex) {
    Show(_singleVariantEntry, false);
    Show(_doubleVariantEntry, false);
    Show(_tripleVariantEntry, false);
    // Laying out again may choose the same tile; with the old handler still attached, one tap
    // would open the confirmation twice.
    if (_shown != nullptr && engine::IsAlive(_shown))
        _shown->StoreEntryClickedEventHandler.Remove(_tileClick);
    _shown = nullptr;

    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    // The conditional yields a temporary, so this is a copy of the slots that the reference keeps
    // alive to the end of the method.
    const auto& slots = user != nullptr ? user->DynamicStoreSlots : std::nullopt;
    // No slots, an index out of range or an empty slot leaves all tiles hidden and the preferences
    // untouched. With 3 slots, indexes 0 to 2 pass.
    if (!slots || dynamicBundleIndex < 0 || dynamicBundleIndex >= static_cast<int>(slots->size()) ||
        !(*slots)[static_cast<std::size_t>(dynamicBundleIndex)])
        return;
    const std::int32_t bundleID = (*slots)[static_cast<std::size_t>(dynamicBundleIndex)]->BundleID;
    const auto bundle = DataService ? DataService->GetStoreBundleData(bundleID) : nullptr;
    if (!bundle) {
        if (Logger) Logger->LogError("Bundle ID {0} could not be found", std::to_string(bundleID));
    } else {
        StoreEntry* const variants[] = {_singleVariantEntry, _doubleVariantEntry, _tripleVariantEntry};
        const std::size_t count = bundle->Items.size();
        // Two items give variants[1], the double tile. The range test comes first because a count
        // of 0 would wrap around in count - 1; 0 or more than 3 items show no tile.
        StoreEntry* chosen = count >= 1 && count <= 3 ? variants[count - 1] : nullptr;
        if (chosen != nullptr && engine::IsAlive(chosen)) {
            Show(chosen, true);
            _shown = chosen;
            _tileClick = chosen->StoreEntryClickedEventHandler.Add(
                [this](const StoreEntry::Bundle& shown, bool video) { OnPopupClicked(shown, video); });
            chosen->PopulateDynamic(dynamicBundleIndex, StoreContext);
        }
    }
    // Reached even when the bundle was not found or fits no variant, so that bundle counts as
    // viewed too.
    SavePreferences(bundleID);
}

void OfferPopupView::SavePreferences(std::int32_t bundleID) {
    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    // The cached value is updated before the request goes out, so laying out the same bundle again
    // sends nothing, whatever the answer was.
    if (user == nullptr || !user->Preferences || user->Preferences->LastViewedOfferPopupBundleID == bundleID)
        return;
    user->Preferences->LastViewedOfferPopupBundleID = bundleID;
    // The answer, success or not, changes nothing here.
    if (ClientAPIService)
        ClientAPIService->SaveUserPreferences(user->Preferences, [](const data::Response&) {});
}

void OfferPopupView::OnPopupClicked(const StoreEntry::Bundle& bundle, bool) {
    const bool animated = _popupAnimator != nullptr && engine::IsAlive(_popupAnimator);
    if (animated) _popupAnimator->SetTrigger(OutroTrigger);
    if (_canvasGroup != nullptr && engine::IsAlive(_canvasGroup)) {
        _canvasGroup->interactable = false;
        _canvasGroup->blocksRaycasts = false;
        // Without an outro animation the pop-up fades out at once: it stays open under the pop-up layer,
        // which is drawn above the screens, so it must not hide the confirmation screen.
        if (!animated) _canvasGroup->alpha = 0.0f;
    }
    // The bundle may be null, hence the test before its category is read; the coin fountain is
    // asked for only when CategoryID is 2.
    if (Routes)
        Routes->OpenConfirmation(
            {.BundleData = bundle, .ShowCoinFountain = bundle && bundle->CategoryID == GoldCategoryID});
}

void OfferPopupView::OnMenuChanged(const app::MenuChangeData& change) {
    // Other screen changes, the confirmation's own included, leave the pop-up open.
    if (change.NewScreen == ScreenId::ItemRewards) Close();
}

}  // namespace skyrend::ui
