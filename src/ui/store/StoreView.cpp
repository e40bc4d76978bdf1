/*
 * Runs the store screen: fills its category views with tiles, scrolls between them and handles
 * what follows a tile click. StartPopulate rebuilds the category views, then Tick adds their tiles
 * over many frames through StepPopulation, which ends by carrying out a waiting scroll request.
 * Scrolls and the delayed second fountain are also stepped from Tick, so starting one only records
 * its state. Clicks leave through the purchase helper, and the replies come back in callbacks that
 * hold an ObjectRef, because the screen may be gone by then. Each listener added in Initialize is
 * removed in OnDestroy, and the two have to stay matched.
 */
#include "ui/store/StoreView.h"

#include <algorithm>
#include <cmath>

#include "app/audio/AudioService.h"
#include "app/boot/MessageBox.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/StoreBundleExtensions.h"
#include "data/webservices/ClientAPIService.h"
#include "effects/ParticleAttractor.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/di/Container.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/tickers/ITicker.h"
#include "foundation/util/ILocalization.h"
#include "hud/feed/CoinFountainFactory.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/Spinner.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {

namespace {

using data::StoreBundleItemType;

bool IsDynamic(std::int32_t id) {
    return StoreLayout::IsDynamicCategory(id);
}

}  // namespace

// Used only to space out slot refresh requests. Whether a deal has expired is judged by server
// time, so the two clocks must not be mixed.
double StoreView::Now() const {
    return Clock ? Clock() : static_cast<double>(engine::Time::ScaledTime());
}

void StoreView::PlaySound(const std::shared_ptr<const app::AudioEvent>& sound) {
    if (sound && StoreContext && StoreContext->AudioService)
        StoreContext->AudioService->Play(sound.get(), static_cast<engine::Transform*>(nullptr), false);
}

// Without a localization service the raw term is shown, so the player still sees that something
// happened.
void StoreView::Toast(const std::string& term) {
    if (!StoreContext || !StoreContext->BlockingMessage) return;
    const std::string text = StoreContext->Localization ? StoreContext->Localization->Translate(term) : term;
    StoreContext->BlockingMessage->Display(text, 1.5f);
}

void StoreView::StopSpinner() {
    if (StoreContext && engine::IsAlive(StoreContext->Spinner))
        StoreContext->Spinner->SetIsSpinning(false, _spinnerTarget, false);
}

// Answers from the lookup that StartPopulate rebuilds, so the result is null for a category
// without a view and is only current until the next rebuild.
StoreCategoryView* StoreView::CategoryView(std::int32_t categoryID) const {
    const auto found = _categoryLookup.find(categoryID);
    return found != _categoryLookup.end() ? found->second : nullptr;
}

// The order of this list matters: entry k belongs to _storeCategoryViews[k] in
// EnsureCategoryViewCount and StartPopulate. The list is built anew on each call, and it is empty
// when there is no data service.
std::vector<std::shared_ptr<const data::StoreBundleCategoryData>> StoreView::ValidCategories() const {
    std::vector<std::shared_ptr<const data::StoreBundleCategoryData>> valid;
    const auto categories = StoreContext && StoreContext->DataService
                                ? StoreContext->DataService->StoreBundleCategories()
                                : nullptr;
    if (!categories) return valid;
    for (const auto& category : *categories)
        if (category && data::StoreBundleCategoryDataExtensions::IsValidForStore(*category))
            valid.push_back(category);
    return valid;
}

void StoreView::Initialize() {
    // The handles returned by Add are kept because OnDestroy needs them to remove the lambdas.
    if (engine::IsAlive(_scrollRect))
        _scrollMoved = _scrollRect->onValueChanged.Add([this](float value) { OnScrollRectMoved(value); });
    if (engine::IsAlive(_tabButtonGroup))
        _tabPressed = _tabButtonGroup->TogglePressed.Add([this](int index) { OnTabPressed(index); });
    if (StoreContext) {
        if (StoreContext->ShowStoreFountainSignal)
            StoreContext->ShowStoreFountainSignal->Register(this, &StoreView::OnStoreFountainSignal);
        if (StoreContext->RequestingGameSignal)
            StoreContext->RequestingGameSignal->Register(this, &StoreView::OnRequestingGameSignal);
        if (StoreContext->AdService) {
            StoreContext->AdService->RewardedAdSucceeded.Register(this, &StoreView::OnRewardedAdSucceeded);
            StoreContext->AdService->RewardedAdFailed.Register(this, &StoreView::OnRewardedAdFailed);
        }
        // The flag lives in the shared context, and a refresh reply is dropped when the screen
        // that asked for it is gone. Without this reset a flag left set that way would block every
        // later refresh.
        StoreContext->WaitingForDynamicStoreRefresh = false;
    }
    if (ScrollToStoreBundleSignal)
        ScrollToStoreBundleSignal->Register(this, &StoreView::OnStoreBundleScrollRequested);
    if (SkipPurchaseConfirmationSignal)
        SkipPurchaseConfirmationSignal->Register(this, &StoreView::OnSkipPurchaseConfirmation);
    _listening = true;
}

void StoreView::OnDestroy() {
    for (StoreCategoryView* view : _storeCategoryViews)
        if (engine::IsAlive(view)) view->CleanUpAssets();
    if (engine::IsAlive(_scrollRect)) _scrollRect->onValueChanged.Remove(_scrollMoved);
    if (engine::IsAlive(_tabButtonGroup)) _tabButtonGroup->TogglePressed.Remove(_tabPressed);
    // _listening keeps a screen that was never initialized from unregistering handlers it did not
    // register.
    if (_listening && StoreContext) {
        if (StoreContext->ShowStoreFountainSignal)
            StoreContext->ShowStoreFountainSignal->UnRegister(this, &StoreView::OnStoreFountainSignal);
        if (StoreContext->RequestingGameSignal)
            StoreContext->RequestingGameSignal->UnRegister(this, &StoreView::OnRequestingGameSignal);
        if (StoreContext->AdService) {
            StoreContext->AdService->RewardedAdSucceeded.UnRegister(this, &StoreView::OnRewardedAdSucceeded);
            StoreContext->AdService->RewardedAdFailed.UnRegister(this, &StoreView::OnRewardedAdFailed);
        }
    }
    if (_listening && ScrollToStoreBundleSignal)
        ScrollToStoreBundleSignal->UnRegister(this, &StoreView::OnStoreBundleScrollRequested);
    if (_listening && SkipPurchaseConfirmationSignal)
        SkipPurchaseConfirmationSignal->UnRegister(this, &StoreView::OnSkipPurchaseConfirmation);
    _listening = false;
    // The scene context that lists the screen adds it to the frame ticker; a screen gone first leaves it.
    if (zarvo::ITicker* ticker = zarvo::Container::Ticker()) ticker->Remove(this);
    MenuView::OnDestroy();
}

void StoreView::SavePreferencesIfNewDeals() {
    data::PlayerCache* cache = StoreContext ? StoreContext->PlayerCache.get() : nullptr;
    if (cache == nullptr || !cache->UserData || !cache->UserData->Preferences) return;
    const std::int64_t expiry = cache->GetDailyDealsExpirationTime();
    // The expiry time doubles as the identity of a set of deals. Reopening the store on the same
    // set finds the same value and sends no save request.
    if (cache->UserData->Preferences->LastViewedStoreID == expiry) return;
    cache->UserData->Preferences->LastViewedStoreID = expiry;
    if (StoreContext->ClientAPIService)
        StoreContext->ClientAPIService->SaveUserPreferences(cache->UserData->Preferences,
                                                            [](const data::Response&) {});
}

void StoreView::OnMenuTransitionIn(const app::MenuChangeData& data) {
    _menuContext = data.Context;
    _claimingFreeItem = false;
    // Coming back by Pop must not scroll the player to the category the store was first opened on.
    // A waiting bundle request is still honoured.
    _useScrollContext = data.Transition != app::ScreenTransitionType::Pop;
    SavePreferencesIfNewDeals();
    // While _isFirstView is set the tiles are not complete, so StartPopulate picks up where an
    // interrupted fill stopped. Otherwise the whole screen is reloaded to show the current slots.
    if (_isFirstView) {
        StartPopulate();
    } else {
        RefreshDynamicCategoriesDisplay();
        // This must come after the refresh above, which empties and refills _dynamicCategories and
        // sets _shardDoublersCategory again through StartPopulate.
        for (StoreCategoryView* view : _dynamicCategories)
            if (engine::IsAlive(view)) view->Open();
        if (engine::IsAlive(_shardDoublersCategory)) _shardDoublersCategory->RefreshOwnedShardsCount();
    }
    if (engine::IsAlive(_animator)) _animator->SetBool("Show", true);
}

void StoreView::OnMenuTransitionOut() {
    _pendingParagonFountain = 0;
    _particleFountain.Stop();
    // Stopping the fountain can leave the balance short of its final value, so it is set at once
    // without counting up. This is skipped while a free item is being claimed.
    if (!_claimingFreeItem && StoreContext && StoreContext->CurrencyView)
        StoreContext->CurrencyView->Refresh(false);
    // Only the filling stops; the flags of finished categories are kept, so the next opening can
    // skip them if the first fill was cut short.
    _populating = false;
    if (engine::IsAlive(_animator)) _animator->SetBool("Show", false);
    // With this cleared, a scroll request that arrives while the store is closed is stored in
    // _scrollBundleID instead of being tried on a hidden screen.
    _areBundlesLoaded = false;
    // A skip that was armed but not used must not carry over to a click on a later visit.
    _skipNextPurchaseConfirmation = false;
}

// Maps a category to the section that holds its view. An unknown id is logged but still gets the
// special offers section, so its view has a parent.
engine::GameObject* StoreView::SectionFor(std::int32_t categoryID) {
    switch (categoryID) {
        case 3:
            return _dailyDealsSection;
        case 4:
            return _packsSection;
        case 6:
        case 7:
            return _specialOffersSection;
        case 1:
        case 2:
        case 5:
            return _currencySection;
        default:
            if (StoreContext && StoreContext->Logger)
                StoreContext->Logger->LogError("Invalid or unsupported store bundle type");
            return _specialOffersSection;
    }
}

void StoreView::EnsureCategoryViewCount() {
    const auto valid = ValidCategories();
    StoreCategoryViewFactory* factory = StoreContext ? StoreContext->StoreCategoryViewFactory.get() : nullptr;
    // New views start under the special offers section only because Spawn needs a parent; the last
    // loop moves each one to its own section. A failed spawn ends the loop and leaves fewer views
    // than categories.
    while (_storeCategoryViews.size() < valid.size() && factory != nullptr &&
           engine::IsAlive(_specialOffersSection)) {
        StoreCategoryView* view = factory->Spawn(_specialOffersSection->GetTransform());
        if (view == nullptr) break;
        _storeCategoryViews.push_back(view);
    }
    while (_storeCategoryViews.size() > valid.size()) {
        StoreCategoryView* view = _storeCategoryViews.back();
        _storeCategoryViews.pop_back();
        if (factory != nullptr) factory->Despawn(view);
    }
    // The trimming above ensures there are no more views than categories, which keeps valid[k] in
    // range.
    for (std::size_t k = 0; k < _storeCategoryViews.size(); ++k) {
        engine::GameObject* section = SectionFor(valid[k]->ID);
        StoreCategoryView* view = _storeCategoryViews[k];
        if (engine::IsAlive(view) && engine::IsAlive(section)) {
            view->GetTransform().SetParent(&section->GetTransform(), false);
            // Moving each view to the end in list order makes the order inside a section match the
            // order of the categories, even for views that were placed earlier for another
            // category.
            view->GetTransform().SetAsLastSibling();
        }
    }
}

// Lays out every category and resets the fill to its first step without adding tiles;
// StepPopulation does that from the next visible Tick. The processed flags survive, so a caller
// that wants all tiles filled again must reset _categoriesProcessedThisLoad first, as
// RefreshDynamicCategoriesDisplay does.
void StoreView::StartPopulate() {
    _areBundlesLoaded = false;
    _populating = false;
    EnsureCategoryViewCount();
    _dynamicCategories.clear();
    _hasDynamicCategories = true;
    _categoryLookup.clear();
    _shardDoublersCategory = nullptr;
    const auto valid = ValidCategories();
    float width = 0.0f;
    for (std::size_t k = 0; k < _storeCategoryViews.size() && k < valid.size(); ++k) {
        StoreCategoryView* view = _storeCategoryViews[k];
        if (!engine::IsAlive(view)) continue;
        const std::int32_t id = valid[k]->ID;
        const bool special = StoreLayout::IsSpecialOfferCategory(id);
        if (engine::IsAlive(view->HeaderContainer())) view->HeaderContainer()->SetActive(!special);
        if (special) _dynamicCategories.push_back(view);
        if (id == StoreLayout::DailyDealsCategory) {
            _dynamicCategories.push_back(view);
            // At this point width is the sum of the views laid out before daily deals. If they add
            // up to 0 there is no offer to show, and the special offers tab is hidden. This relies
            // on the offers coming before daily deals in the category list.
            _hasSpecialOffers = width > 0.0f;
            if (engine::IsAlive(_specialOffersTabButton))
                _specialOffersTabButton->GetGameObject().SetActive(_hasSpecialOffers);
        }
        if (id == StoreLayout::ShardDoublerCategory) _shardDoublersCategory = view;
        // try_emplace keeps the first view when two categories share an id.
        _categoryLookup.try_emplace(id, view);
        view->PopulateLayout(static_cast<int>(k), valid[k], _storeEntryIntroStaggerTime, StoreContext,
                             [this](StoreEntry::Bundle bundle, bool video) {
                                 StoreEntryClickedEventHandler(std::move(bundle), video);
                             });
        width += view->Width();
    }
    if (!_categoriesProcessedThisLoad)
        _categoriesProcessedThisLoad = std::vector<bool>(_storeCategoryViews.size());
    // Existing flags keep their values and added ones start as false, so categories new to the
    // list are filled.
    _categoriesProcessedThisLoad->resize(_storeCategoryViews.size());
    _populating = true;
    _populateIndex = 0;
    // Clearing this makes a view that was interrupted halfway begin again from its first entry, as
    // its processed flag was never set.
    _viewBegun = false;
    _needsDynamicRefresh = false;
    _staggerWait = 0.0f;
}

// Adds at most one tile per call, but passes over finished categories in the same call. For each
// category it begins the view once, adds its entries with a pause between them, then marks it
// processed and moves on. StartPopulate gives _categoriesProcessedThisLoad a value before it sets
// _populating, which the dereference below depends on.
void StoreView::StepPopulation(float dt) {
    const auto valid = ValidCategories();
    while (_populating) {
        if (_populateIndex >= _storeCategoryViews.size()) {
            _populating = false;
            // The scroll waits until here because the position of a target is only known once the
            // tiles exist.
            ScrollToContext();
            _areBundlesLoaded = true;
            _isFirstView = false;
            return;
        }
        StoreCategoryView* view = _storeCategoryViews[_populateIndex];
        // A view that is gone gets id 0, which is no dynamic category, and is marked processed
        // without being filled, so it cannot stall the loop.
        const std::int32_t id = engine::IsAlive(view) ? view->CategoryID() : 0;
        std::vector<bool>& processed = *_categoriesProcessedThisLoad;
        if (!processed[_populateIndex]) {
            if (!_viewBegun && engine::IsAlive(view)) {
                view->BeginPopulateEntries(
                    [this](engine::Transform& parent) -> ShardDoublerStoreEntry* {
                        engine::GameObject* made = Layouts && !_shardDoublerTemplate.empty()
                                                       ? Layouts->Instantiate(_shardDoublerTemplate, parent)
                                                       : nullptr;
                        return made != nullptr ? made->GetComponent<ShardDoublerStoreEntry>() : nullptr;
                    },
                    [this](StoreEntry::Bundle bundle, bool video) {
                        StoreEntryClickedEventHandler(std::move(bundle), video);
                    });
                _viewBegun = true;
                _staggerWait = 0.0f;
            }
            if (engine::IsAlive(view) && view->Populating()) {
                // The wait starts at 0, so a view's first entry appears at once. With a stagger of
                // 0.1 and frames of 0.04 the wait runs 0.06, 0.02, -0.02 and the next entry
                // appears on the third frame; the overshoot is not carried over.
                _staggerWait -= dt;
                if (_staggerWait > 0.0f) return;
                view->PopulateNext();
                _staggerWait = view->StaggerTime();
                return;
            }
            processed[_populateIndex] = true;
            _viewBegun = false;
        } else if (IsDynamic(id)) {
            // A dynamic category that was finished before an interruption may show slots that have
            // changed since, so it is noted for a reload.
            _needsDynamicRefresh = true;
        }
        // The check waits for daily deals, so that special offers earlier in the list have had
        // their chance to raise the flag. The reload clears the processed flags and the flag
        // itself, so the second pass cannot end up here again.
        if (_needsDynamicRefresh && id == StoreLayout::DailyDealsCategory) {
            // Dynamic tiles filled before the interruption: load everything afresh.
            RefreshDynamicCategoriesDisplay();
            return;
        }
        ++_populateIndex;
    }
}

// Reloads everything, not just the dynamic views: clearing the processed flags makes StartPopulate
// schedule all categories for filling. The existing dynamic views are refreshed first, because
// StartPopulate empties their list.
void StoreView::RefreshDynamicCategoriesDisplay() {
    if (_hasDynamicCategories)
        for (StoreCategoryView* view : _dynamicCategories)
            if (engine::IsAlive(view)) view->RefreshDynamicBundleDisplay();
    _categoriesProcessedThisLoad.reset();
    StartPopulate();
}

// Slots are only requested while the store is hidden, so a refresh never starts under the player's
// eyes. Scrolls and fountains are stepped in both cases.
void StoreView::Tick() {
    const float dt = engine::Time::DeltaTime();
    if (!Visible()) {
        RefreshDynamicStoreSlots();
    } else {
        std::int64_t now = 0;
        if (StoreContext && StoreContext->ServerTime && StoreContext->ServerTime->TryGetServerTime(now) &&
            StoreContext->PlayerCache) {
            // Held at 0 once the deals have run out: an expiry of 1000 at server time 1010 gives
            // 0, not -10.
            const std::int64_t left =
                std::max<std::int64_t>(0, StoreContext->PlayerCache->GetDailyDealsExpirationTime() - now);
            for (StoreCategoryView* view : _dynamicCategories)
                if (engine::IsAlive(view)) view->UpdateTimer(left);
        }
        if (engine::IsAlive(_tabButtonGroup)) _tabButtonGroup->TickCycling();
        StepPopulation(dt);
    }
    StepScroll(dt);
    StepFountains(dt);
}

// Asks the server for new slots when at least one has expired. The request is held back while
// another is running, until the minimum gap since the last one has passed, and while server time
// is unknown.
void StoreView::RefreshDynamicStoreSlots() {
    if (!StoreContext || StoreContext->WaitingForDynamicStoreRefresh || Now() <= _timeNextRefreshAvailable)
        return;
    std::int64_t now = 0;
    if (!StoreContext->ServerTime || !StoreContext->ServerTime->TryGetServerTime(now)) return;
    const data::PlayerCache* cache = StoreContext->PlayerCache.get();
    if (cache == nullptr || !cache->UserData || !cache->UserData->DynamicStoreSlots) return;
    const auto& slots = *cache->UserData->DynamicStoreSlots;
    const bool expired = std::any_of(slots.begin(), slots.end(),
                                     [now](const auto& slot) { return slot && slot->ExpirationDate < now; });
    if (!expired || !StoreContext->ClientAPIService) return;
    StoreContext->WaitingForDynamicStoreRefresh = true;
    // Marks the tiles as outdated, so the next opening fills the screen from the start even if the
    // reply has not arrived or has failed.
    _isFirstView = true;
    _categoriesProcessedThisLoad.reset();
    _timeNextRefreshAvailable = Now() + MinTimeBetweenRefreshes;
    engine::ObjectRef<StoreView> self(this);
    StoreContext->ClientAPIService->RefreshDynamicStore(
        [self](const data::GetDynamicStoreResponse& response) {
            if (StoreView* view = self.Get()) view->OnRefreshDynamicStore(response);
        });
}

void StoreView::OnRefreshDynamicStore(const data::GetDynamicStoreResponse& response) {
    if (!StoreContext) return;
    // Cleared before the success check, so a failed refresh can be tried again after the minimum
    // gap.
    StoreContext->WaitingForDynamicStoreRefresh = false;
    if (!response.Success()) {
        if (StoreContext->Logger)
            StoreContext->Logger->LogError("RefreshDynamicStore Error: {0}",
                                           response.Error ? response.Error->Message : std::string{});
        return;
    }
    data::PlayerCache* cache = StoreContext->PlayerCache.get();
    if (cache == nullptr || !cache->UserData) return;
    cache->ProcessInventoryUpdates(response.InventoryUpdates);
    // The slots are replaced before the expiry time is read below, so that the saved value is
    // taken from the updated cache.
    cache->UserData->DynamicStoreSlots = response.StoreSlots;
    if (cache->UserData->Preferences) {
        cache->UserData->Preferences->LastViewedStoreID = cache->GetDailyDealsExpirationTime();
        if (StoreContext->ClientAPIService)
            StoreContext->ClientAPIService->SaveUserPreferences(cache->UserData->Preferences,
                                                                [](const data::Response&) {});
    }
    // If the store was opened while the request was running, it was laid out with the old slots
    // and has to be laid out again. A hidden store does this when it next opens.
    if (Visible()) StartPopulate();
}

void StoreView::StoreEntryClickedEventHandler(StoreEntry::Bundle bundle, bool isVideoRewardShowing) {
    PlaySound(_buttonPressAudioEvent);
    // Read and cleared before the early returns, so the skip applies to exactly one click, even
    // one that leads to no purchase.
    const bool skip = _skipNextPurchaseConfirmation;
    _skipNextPurchaseConfirmation = false;
    if (!bundle || !StoreContext) return;
    if (!StoreContext->PurchaseHelper || !StoreContext->ClientAPIService) {
        Toast("general.servicenotavailable");
        return;
    }
    // The ad events come from a shared service; this flag is how OnRewardedAdSucceeded knows that
    // the video was started from this screen.
    if (isVideoRewardShowing) _videoRequested = true;
    engine::ObjectRef<StoreView> self(this);
    StoreContext->PurchaseHelper->PurchaseInStore(
        bundle, isVideoRewardShowing, *StoreContext,
        [self](const data::PurchaseWithGameCurrencyResponse& response) {
            if (StoreView* view = self.Get()) view->OnClaimFreeItem(response);
        },
        [self] {
            if (StoreView* view = self.Get()) view->_claimingFreeItem = true;
        },
        _spinnerTarget, skip);
}

// Handles the reply to a free claim. On failure it clears _claimingFreeItem; on success the flag
// stays set until the next transition in, so leaving for the rewards screen does not snap the
// balance to its new value.
void StoreView::OnClaimFreeItem(const data::PurchaseWithGameCurrencyResponse& response) {
    if (!StoreContext) return;
    if (!response.Success() || !response.Data) {
        _claimingFreeItem = false;
        StopSpinner();
        PlaySound(_purchaseDeniedAudioEvent);
        if (StoreContext->MessageBox) {
            const auto text = [this](const char* term) {
                return StoreContext->Localization ? StoreContext->Localization->Translate(term)
                                                  : std::string(term);
            };
            StoreContext->MessageBox->Show(text("store.purchasefailed"), text("store.purchasingunavailable"),
                                           app::MessageBoxType::Confirm, std::nullopt, std::nullopt, {}, {},
                                           false);
        }
        return;
    }
    const data::PurchaseWithGameCurrencyResponseData& data = *response.Data;
    const auto bundle =
        StoreContext->DataService ? StoreContext->DataService->GetStoreBundleData(data.BundleID) : nullptr;
    const std::vector<data::PackItemData> rewards =
        data.PackItems.value_or(std::vector<data::PackItemData>{});
    if (StoreContext->ItemRewards) StoreContext->ItemRewards->ShowRewards(0, rewards, {}, bundle);
    if (StoreContext->PlayerCache)
        StoreContext->PlayerCache->ProcessInventoryUpdates(response.InventoryUpdates);
    StopSpinner();
    PlaySound(_purchaseCompletedAudioEvent);
    // By now the rewards are shown and the inventory is updated, so a bad bundle id or currency
    // costs only the purchase announcement.
    if (!bundle) {
        if (StoreContext->Logger)
            StoreContext->Logger->LogError("Successful {0} returned invalid BundleID: {1}",
                                           "PurchaseWithGameCurrencyResponse", data.BundleID);
        return;
    }
    // A currency of 0 is treated as missing, and no signal is sent rather than one with a
    // meaningless currency.
    if (data.Currency == 0) {
        if (StoreContext->Logger)
            StoreContext->Logger->LogError("Successful {0} returned invalid Currency: {1}",
                                           "PurchaseWithGameCurrencyResponse", data.Currency);
        return;
    }
    const auto currency = static_cast<zarvo::CurrencyType>(data.Currency);
    const auto signal = StoreContext->PurchasedWithGameCurrencySignal;
    if (bundle->CategoryID != StoreLayout::DailyDealsCategory) {
        if (signal) signal->Fire(bundle, bundle->Items, currency);
        return;
    }
    RefreshDynamicCategoriesDisplay();
    // The pointer refers into the cached slots and is used only inside this call. If several slots
    // name the bundle, the last one is taken.
    const data::DynamicStoreSlotData* claimed = nullptr;
    if (StoreContext->PlayerCache && StoreContext->PlayerCache->UserData &&
        StoreContext->PlayerCache->UserData->DynamicStoreSlots)
        for (const auto& slot : *StoreContext->PlayerCache->UserData->DynamicStoreSlots)
            if (slot && slot->BundleID == bundle->ID) claimed = slot.get();
    if (claimed != nullptr) {
        _tempDynamicItems[0].SetItemType(claimed->ItemType);
        _tempDynamicItems[0].ItemID = claimed->ItemID;
        _tempDynamicItems[0].Amount = claimed->Amount;
    }
    // The slot's item is what was claimed, not the static bundle's items.
    if (signal) signal->Fire(bundle, _tempDynamicItems, currency);
}

void StoreView::OnRewardedAdSucceeded() {
    if (!_videoRequested || !GetGameObject().ActiveInHierarchy()) return;
    _videoRequested = false;
    RefreshDynamicCategoriesDisplay();
    if (!StoreContext || !StoreContext->ClientAPIService) return;
    engine::ObjectRef<StoreView> self(this);
    StoreContext->ClientAPIService->RedeemAd([self](const data::RedeemAdResponse& response) {
        if (StoreView* view = self.Get()) view->OnAdRedeemed(response);
    });
}

// Shows only the first reward of the reply. A reply without rewards is treated like a failed
// video, and the tiles are reloaded in both cases.
void StoreView::OnAdRedeemed(const data::RedeemAdResponse& response) {
    if (response.Success() && response.Rewards && !response.Rewards->empty()) {
        const auto config =
            StoreContext && StoreContext->DataService ? StoreContext->DataService->GameConfig() : nullptr;
        // A non-null config implies that StoreContext and its data service exist, so they are not
        // tested again here.
        const auto bundle =
            config ? StoreContext->DataService->GetStoreBundleData(config->RewardVideoBundleID) : nullptr;
        if (StoreContext && StoreContext->ItemRewards)
            StoreContext->ItemRewards->ShowRewards(
                1, response.Rewards->front().PackItems.value_or(std::vector<data::PackItemData>{}), {1},
                bundle);
    } else {
        OnRewardedAdFailed();
    }
    RefreshDynamicCategoriesDisplay();
}

void StoreView::OnRewardedAdFailed() {
    _videoRequested = false;
    Toast("rewardedvideo.failed");
}

void StoreView::OnStoreFountainSignal(const std::vector<data::PackItemData>& items) {
    DoCurrencyFountainsForBundle(&items);
}

void StoreView::DoCurrencyFountainsForBundle(const std::vector<data::PackItemData>* items) {
    if (items == nullptr) {
        if (StoreContext && StoreContext->Logger) StoreContext->Logger->LogError("Null store bundle.");
        return;
    }
    std::int32_t gold = 0;
    std::int32_t paragon = 0;
    for (const data::PackItemData& item : *items) {
        if (item.Type == StoreBundleItemType::Paragon) paragon = item.Amount;
        if (item.Type == StoreBundleItemType::Gold) gold = item.Amount;
    }
    // Nothing flies when the screen is out of view or the items hold neither currency, which is
    // normal for many bundles.
    if (!InView() || (gold <= 0 && paragon <= 0)) return;
    if (gold > 0) StartFountain(gold, false);
    if (paragon > 0) {
        if (gold > 0) {
            // With both currencies the gold goes first and the paragon amount is parked for
            // StepFountains, so the two do not start together.
            _pendingParagonFountain = paragon;
            _fountainWait = TimeBetweenCurrencyFountains;
        } else {
            StartFountain(paragon, true);
        }
    }
}

void StoreView::StartFountain(std::int32_t amount, bool paragon) {
    if (!StoreContext || !StoreContext->CoinFountainFactory || !StoreContext->CurrencyView) return;
    const std::shared_ptr<hud::CoinFountainFactory> fountains = StoreContext->CoinFountainFactory->Get();
    if (!fountains) return;
    engine::Transform* locator =
        paragon ? StoreContext->CurrencyView->ParagonLocator() : StoreContext->CurrencyView->GoldLocator();
    // Without a place in the top bar to fly to there is no fountain at all.
    if (locator == nullptr) return;
    using Particle = hud::CoinFountainFactory::ParticleType;
    // The handler counts the matching balance up when the first particle arrives, so the number
    // starts to move as the coins reach it and not when they leave.
    const hud::CoinFountainFactory::Handler first =
        paragon ? hud::CoinFountainFactory::Handler(
                      this, &StoreView::OnParticleAttractorInitialParagonParticleDeath)
                : hud::CoinFountainFactory::Handler(this,
                                                    &StoreView::OnParticleAttractorInitialGoldParticleDeath);
    _particleFountain = presentation::FountainUse(
        fountains->StartNewCoinFountain(&GetTransform(), GetTransform().GetPosition(), locator, amount,
                                        paragon ? Particle::Paragon : Particle::Coin, first, {}, true));
}

void StoreView::OnParticleAttractorInitialGoldParticleDeath(presentation::ParticleAttractor* /*attractor*/) {
    if (StoreContext && StoreContext->CurrencyView)
        StoreContext->CurrencyView->RefreshCurrencyType(zarvo::CurrencyType::gold, true);
}

void StoreView::OnParticleAttractorInitialParagonParticleDeath(
    presentation::ParticleAttractor* /*attractor*/) {
    if (StoreContext && StoreContext->CurrencyView)
        StoreContext->CurrencyView->RefreshCurrencyType(zarvo::CurrencyType::paragon, true);
}

void StoreView::StepFountains(float dt) {
    if (_pendingParagonFountain <= 0) return;
    _fountainWait -= dt;
    if (_fountainWait > 0.0f) return;
    const std::int32_t paragon = _pendingParagonFountain;
    // Cleared before the start, so the parked amount is used once even if StartFountain returns
    // early.
    _pendingParagonFountain = 0;
    StartFountain(paragon, true);
}

void StoreView::OnRequestingGameSignal() {
    // The store steps aside for a starting game only when it is showing; otherwise it would close
    // another screen.
    if (Visible() && RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::PopToRoot, ScreenId::Back, nullptr);
}

void StoreView::OnSkipPurchaseConfirmation() {
    _skipNextPurchaseConfirmation = true;
}

// Scrolls at once only when all tiles are in place. Otherwise the id is kept for ScrollToContext,
// and a later request replaces an earlier one.
void StoreView::OnStoreBundleScrollRequested(const std::int32_t& bundleID) {
    if (Visible() && _areBundlesLoaded)
        ScrollToBundle(bundleID);
    else
        _scrollBundleID = bundleID;
}

void StoreView::ScrollToContext() {
    // -1 means that no request is waiting. A requested bundle takes precedence over the category
    // the store was opened on.
    if (_scrollBundleID != -1) {
        const std::int32_t bundle = _scrollBundleID;
        _scrollBundleID = -1;
        ScrollToBundle(bundle);
    } else if (_useScrollContext && _menuContext != nullptr) {
        // The cast is unchecked and happens frames after the transition, so whoever opens the
        // store with a context must pass a StoreViewTransitionContext and keep it alive until the
        // tiles are filled.
        ScrollToCategory(static_cast<const StoreViewTransitionContext*>(_menuContext)->ScrollCategoryID);
    }
}

void StoreView::ScrollToBundle(std::int32_t bundleID) {
    const auto bundles =
        StoreContext && StoreContext->DataService ? StoreContext->DataService->StoreBundles() : nullptr;
    if (bundles)
        for (const auto& bundle : *bundles)
            if (bundle && bundle->ID == bundleID) {
                ScrollToBundle(*bundle);
                return;
            }
    if (StoreContext && StoreContext->Logger)
        StoreContext->Logger->LogError("Could not find bundle " + std::to_string(bundleID));
}

void StoreView::ScrollToBundle(const data::StoreBundleData& bundle) {
    StoreCategoryView* view = CategoryView(bundle.CategoryID);
    zarvo::IZarvoLog* log = StoreContext && StoreContext->Logger ? StoreContext->Logger.get() : nullptr;
    if (view == nullptr) {
        if (log != nullptr)
            log->LogError("There was no category for type " + std::to_string(bundle.CategoryID));
        return;
    }
    // A bundle can exist in the static data without having a tile on screen; that case is logged
    // and the view stays where it is.
    engine::ui::RectTransform* entry = view->GetEntryTransform(bundle);
    if (entry == nullptr) {
        if (log != nullptr) log->LogError("There was no entry for bundle " + std::to_string(bundle.ID));
        return;
    }
    ScrollTo(*entry);
}

void StoreView::ScrollToCategory(std::int32_t categoryID) {
    StoreCategoryView* view = CategoryView(categoryID);
    engine::ui::RectTransform* rect =
        engine::IsAlive(view) ? view->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect == nullptr) {
        if (StoreContext && StoreContext->Logger)
            StoreContext->Logger->LogError("There was no category for type " + std::to_string(categoryID));
        return;
    }
    ScrollTo(*rect);
}

float StoreView::ContentPosition() const {
    return engine::IsAlive(_scrollRect) && _scrollRect->content != nullptr
               ? _scrollRect->content->GetAnchoredPosition().x
               : 0.0f;
}

void StoreView::SetContentPosition(float x) {
    if (!engine::IsAlive(_scrollRect) || _scrollRect->content == nullptr) return;
    engine::Vector2 position = _scrollRect->content->GetAnchoredPosition();
    position.x = x;
    _scrollRect->content->SetAnchoredPosition(position);
}

void StoreView::ScrollTo(engine::ui::RectTransform& target) {
    if (!engine::IsAlive(_scrollRect) || _scrollRect->content == nullptr) return;
    // Any running scroll and leftover movement are dropped first, so they cannot shift the content
    // while the distance is measured.
    _scroll.reset();
    _scrollRect->StopMovement();
    // Tiles added this frame may not have been laid out yet, and the corners read below would then
    // be out of date.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*_scrollRect->content);
    // The target's left edge in the content's space: the scroll brings it to the view's start.
    engine::ui::RectTransform& content = *_scrollRect->content;
    const auto corners = target.GetWorldCorners();
    const engine::Vector3 local = content.GetTransform().InverseTransformPoint(corners[0]);
    const engine::Rect contentRect = content.GetRect();
    // The content moves left as the view moves right, hence the minus. A target 1200 from the
    // content's left edge, with the content at -300, gives -1200 + 300 = -900.
    const float change = -(local.x - contentRect.x) - ContentPosition();
    StartScroll(change);
    PlaySound(_buttonScrollAudioEvent);
}

void StoreView::ScrollToFront() {
    StartScroll(-ContentPosition());
}

// Takes a relative change and replaces any running scroll. Nothing moves until StepScroll runs.
void StoreView::StartScroll(float change) {
    if (!engine::IsAlive(_scrollRect) || _scrollRect->content == nullptr) return;
    Scroll scroll;
    scroll.Start = ContentPosition();
    const engine::ui::RectTransform& view = _scrollRect->viewport != nullptr
                                                ? *_scrollRect->viewport
                                                : *GetGameObject().GetComponent<engine::ui::RectTransform>();
    // Held at 0 or more, so content narrower than the view stays put and std::clamp gets a lower
    // bound that does not exceed the upper one.
    const float overflow = std::max(0.0f, _scrollRect->content->GetRect().width - view.GetRect().width);
    // With content 2000 wide in a view of 1000, a start of -300 and a change of -900 ask for -1200
    // and end at -1000, where the content's right edge meets the view's.
    scroll.End = std::clamp(scroll.Start + change, -overflow, 0.0f);
    // The requested change sets the duration, not the clamped one.
    scroll.Duration = std::fabs(change) / ScrollSpeed;
    _scroll = scroll;
}

void StoreView::StepScroll(float dt) {
    if (!_scroll) return;
    Scroll& scroll = *_scroll;
    // A change of 0 gives a duration of 0 and goes straight to the end, so the easing never
    // divides by zero and the completed signal still fires.
    if (scroll.Elapsed < scroll.Duration) {
        const auto ease = zarvo::Easing::GetMethod(_scrollToEaseType);
        SetContentPosition(ease(scroll.Elapsed, scroll.Start, scroll.End - scroll.Start, scroll.Duration));
        scroll.Elapsed += dt;
        return;
    }
    // The end is copied first because scroll refers into _scroll, which the next line empties.
    const float end = scroll.End;
    _scroll.reset();
    // Both this flag and _scroll are cleared before the last move, so OnScrollRectMoved no longer
    // ignores movement and can settle on the right tab.
    _wasTabShortcutUsed = false;
    SetContentPosition(end);
    // Fired last, when the scroll state is already clean, so a listener may start another scroll
    // from here.
    if (StoreScrollCompletedSignal) StoreScrollCompletedSignal->Fire();
}

// Only lights the tab, without scrolling; it is how the tab follows the player's own dragging.
void StoreView::SelectTab(int index) {
    _selectedTab = index;
    if (engine::IsAlive(_tabButtonGroup)) _tabButtonGroup->Select(index);
}

void StoreView::OnTabPressed(int tabIndex) {
    if (engine::IsAlive(_tabButtonGroup)) _tabButtonGroup->Select(tabIndex);
    if (tabIndex < SpecialOffers || tabIndex > Currency) return;
    // Pressing the tab that is already selected plays the sound but does not scroll.
    if (tabIndex != _selectedTab) {
        // Keeps OnScrollRectMoved from lighting each tab that the scroll passes on its way;
        // StepScroll clears it on arrival.
        _wasTabShortcutUsed = true;
        switch (tabIndex) {
            case SpecialOffers:
                ScrollToFront();
                break;
            case DailyDeals:
                ScrollToCategory(StoreLayout::DailyDealsCategory);
                break;
            case Packs:
                ScrollToCategory(4);
                break;
            default:
                ScrollToCategory(1);
                break;
        }
        _selectedTab = tabIndex;
    }
    PlaySound(_buttonPressAudioEvent);
}

// Picks the tab that matches the scroll position. Categories are tested from the far end to the
// front, because one already scrolled past has a negative left edge and passes the test too;
// testing from the front would stop at the first of them.
void StoreView::OnScrollRectMoved(float normalized) {
    if (!InView() || _wasTabShortcutUsed) return;
    if (!_isFirstView) {
        if (_scroll) return;
        const auto startsView = [this](std::int32_t id) {
            StoreCategoryView* view = CategoryView(id);
            if (!engine::IsAlive(view) || !view->GetGameObject().ActiveInHierarchy() ||
                !engine::IsAlive(_scrollRect))
                return false;
            // The view's left edge against the scroll view's start, as a fraction of the view's width.
            const auto* rect = view->GetGameObject().GetComponent<engine::ui::RectTransform>();
            const auto* area = _scrollRect->GetGameObject().GetComponent<engine::ui::RectTransform>();
            if (rect == nullptr || area == nullptr) return false;
            const float width = std::max(1.0f, area->GetRect().width);
            // With a scroll area 1000 wide, a category whose left edge is 200 from the start gives
            // 200 / 1000 = 0.2, which is compared with the buffer width.
            const float left =
                area->GetTransform().InverseTransformPoint(rect->GetWorldCorners()[0]).x - area->GetRect().x;
            return left / width < CategoryChangeBufferWidth;
        };
        // The last category may never reach the start of the view because the content ends first,
        // so being close to the end of the scroll range also counts.
        if (normalized > 1.0f - GuaranteedLastCategoryWidth ||
            startsView(StoreLayout::ShardDoublerCategory)) {
            SelectTab(Currency);
            return;
        }
        if (startsView(4)) {
            SelectTab(Packs);
            return;
        }
        if (startsView(StoreLayout::DailyDealsCategory)) {
            SelectTab(DailyDeals);
            return;
        }
    }
    // Reached at the front of the store and during the first fill, when positions are still
    // changing. Without special offers their tab is hidden, so daily deals is the first one.
    SelectTab(_hasSpecialOffers ? SpecialOffers : DailyDeals);
}

}  // namespace skyrend::ui
