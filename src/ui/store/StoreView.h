#pragma once
// The store (screen Store): every store category of the static data side by side in one horizontally
// scrolling area, grouped under four tabs (special offers, daily deals, packs, currency). Static categories
// list the static bundles; the daily deals and the special offers list the player's personal, expiring
// slots. Entering fills the category views tile by tile (one per stagger time); an interrupted fill
// resumes where it stopped, except that dynamic categories filled before force a fresh load. While the
// screen is hidden it watches the personal slots and asks "/api/user/store/get" for new ones once one has
// expired, at most every 15 s. A tile click goes into the purchase path; a free claim's answer opens the
// item-rewards screen; fountains fly into the balance widget; programmatic scrolls ease over
// |change| / 4100 s.
//
// Its per-frame work runs from the frame ticker (the scene context listing the screen adds it), so it goes on
// while the screen is hidden.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/StoreResponses.h"
#include "data/webservices/UserResponses.h"
#include "effects/FountainUse.h"
#include "engine/ObjectRef.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/Easing.h"
#include "ui/menus/MenuView.h"
#include "ui/store/StoreCategoryView.h"
#include "ui/store/StoreContext.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui
namespace skyrend::app {
class AudioEvent;
}
namespace skyrend::presentation {
class ParticleAttractor;
}

namespace skyrend::ui {

class PressedButton;
class SpinnerTarget;
class ZarvoToggleGroup;

class StoreView : public MenuView, public zarvo::ITickable {
public:
    static constexpr float MinTimeBetweenRefreshes = 15.0f;
    static constexpr float TimeBetweenCurrencyFountains = 1.5f;
    static constexpr float GuaranteedLastCategoryWidth = 0.02f;
    static constexpr float CategoryChangeBufferWidth = 0.01f;
    static constexpr float ScrollSpeed = 4100.0f;  // units per second of the requested change
    enum Tab { SpecialOffers = 0, DailyDeals = 1, Packs = 2, Currency = 3 };

    // Designer data; each may be unset.
    float _storeEntryIntroStaggerTime = 0.0166f;
    zarvo::EasingTypes _scrollToEaseType = zarvo::EasingTypes::QuadOut;
    engine::ui::ScrollRect* _scrollRect = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    std::string _shardDoublerTemplate;  // the doubler tile's layout
    // The layouts of the category view and of the tile kinds its pools copy (the store context's factories).
    std::string _categoryTemplate;
    std::string _smallTemplate;
    std::string _largeTemplate;
    std::string _singleItemBundleTemplate;
    std::string _doubleItemBundleTemplate;
    std::string _tripleItemBundleTemplate;
    engine::Animator* _animator = nullptr;
    std::shared_ptr<const app::AudioEvent> _purchaseDeniedAudioEvent;
    std::shared_ptr<const app::AudioEvent> _purchaseCompletedAudioEvent;
    std::shared_ptr<const app::AudioEvent> _buttonPressAudioEvent;
    std::shared_ptr<const app::AudioEvent> _buttonScrollAudioEvent;
    engine::GameObject* _specialOffersSection = nullptr;
    engine::GameObject* _dailyDealsSection = nullptr;
    engine::GameObject* _packsSection = nullptr;
    engine::GameObject* _currencySection = nullptr;
    PressedButton* _specialOffersTabButton = nullptr;
    PressedButton* _dailyDealsTabButton = nullptr;
    PressedButton* _packsTabButton = nullptr;
    PressedButton* _currencyTabButton = nullptr;
    ZarvoToggleGroup* _tabButtonGroup = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<ui::StoreContext> StoreContext;
    std::shared_ptr<UiLayouts> Layouts;
    std::shared_ptr<online::ScrollToStoreBundleSignal> ScrollToStoreBundleSignal;
    std::shared_ptr<online::StoreScrollCompletedSignal> StoreScrollCompletedSignal;
    std::shared_ptr<online::SkipPurchaseConfirmationSignal> SkipPurchaseConfirmationSignal;
    // Seconds of engine time; the engine's scaled time when empty.
    std::function<double()> Clock;

    // The category views in static-data order (index = category index).
    const std::vector<StoreCategoryView*>& CategoryViews() const { return _storeCategoryViews; }
    StoreCategoryView* CategoryView(std::int32_t categoryID) const;
    bool AreBundlesLoaded() const { return _areBundlesLoaded; }
    bool Populating() const { return _populating; }
    bool HasSpecialOffers() const { return _hasSpecialOffers; }
    bool Scrolling() const { return _scroll.has_value(); }
    int SelectedTab() const { return _selectedTab; }

    void StartPopulate();
    void RefreshDynamicStoreSlots();
    void RefreshDynamicCategoriesDisplay();
    void ScrollToContext();
    void ScrollToCategory(std::int32_t categoryID);
    void ScrollToBundle(std::int32_t bundleID);
    void ScrollToBundle(const data::StoreBundleData& bundle);
    void ScrollTo(engine::ui::RectTransform& target);
    void ScrollToFront();
    void DoCurrencyFountainsForBundle(const std::vector<data::PackItemData>* items);
    void OnTabPressed(int tabIndex);
    // A tile's (or the doubler tile's) click.
    void StoreEntryClickedEventHandler(StoreEntry::Bundle bundle, bool isVideoRewardShowing);
    void OnClaimFreeItem(const data::PurchaseWithGameCurrencyResponse& response);
    void OnRefreshDynamicStore(const data::GetDynamicStoreResponse& response);
    // Per frame, shown or not (the frame ticker calls it).
    void Tick() override;

protected:
    void Initialize() override;
    void OnMenuTransitionIn(const app::MenuChangeData& data) override;
    void OnMenuTransitionOut() override;
    void OnDestroy() override;

private:
    struct Scroll {
        float Start = 0.0f;
        float End = 0.0f;
        float Duration = 0.0f;
        float Elapsed = 0.0f;
    };

    void EnsureCategoryViewCount();
    void StepPopulation(float dt);
    void StepScroll(float dt);
    void StepFountains(float dt);
    void StartFountain(std::int32_t amount, bool paragon);
    void OnParticleAttractorInitialGoldParticleDeath(presentation::ParticleAttractor* attractor);
    void OnParticleAttractorInitialParagonParticleDeath(presentation::ParticleAttractor* attractor);
    void StartScroll(float change);
    void SelectTab(int index);
    void OnScrollRectMoved(float normalized);
    void OnStoreFountainSignal(const std::vector<data::PackItemData>& items);
    void OnStoreBundleScrollRequested(const std::int32_t& bundleID);
    void OnSkipPurchaseConfirmation();
    void OnRequestingGameSignal();
    void OnRewardedAdSucceeded();
    void OnRewardedAdFailed();
    void OnAdRedeemed(const data::RedeemAdResponse& response);
    void PlaySound(const std::shared_ptr<const app::AudioEvent>& sound);
    void Toast(const std::string& term);
    void StopSpinner();
    void SavePreferencesIfNewDeals();
    double Now() const;
    float ContentPosition() const;
    void SetContentPosition(float x);
    engine::GameObject* SectionFor(std::int32_t categoryID);
    std::vector<std::shared_ptr<const data::StoreBundleCategoryData>> ValidCategories() const;

    std::vector<StoreCategoryView*> _storeCategoryViews;
    std::map<std::int32_t, StoreCategoryView*> _categoryLookup;
    std::vector<StoreCategoryView*> _dynamicCategories;
    bool _hasDynamicCategories = false;
    StoreCategoryView* _shardDoublersCategory = nullptr;
    const void* _menuContext = nullptr;
    bool _useScrollContext = false;
    // The population routine: the view it is at and the wait before its next tile.
    bool _populating = false;
    std::size_t _populateIndex = 0;
    bool _viewBegun = false;
    bool _needsDynamicRefresh = false;
    float _staggerWait = 0.0f;
    std::optional<std::vector<bool>> _categoriesProcessedThisLoad;
    std::optional<Scroll> _scroll;
    double _timeNextRefreshAvailable = 0.0;
    bool _isFirstView = true;
    bool _wasTabShortcutUsed = false;
    int _selectedTab = -1;
    presentation::FountainUse _particleFountain;
    // A paragon fountain waiting for the gold one: its amount and the wait left.
    std::int32_t _pendingParagonFountain = 0;
    float _fountainWait = 0.0f;
    bool _claimingFreeItem = false;
    bool _hasSpecialOffers = false;
    bool _areBundlesLoaded = false;
    std::int32_t _scrollBundleID = -1;
    bool _skipNextPurchaseConfirmation = false;
    // The tile click that asked for the video on screen: only that video is redeemed here.
    bool _videoRequested = false;
    std::vector<data::StoreBundleItemData> _tempDynamicItems = std::vector<data::StoreBundleItemData>(1);
    engine::EventToken _scrollMoved = 0;
    engine::EventToken _tabPressed = 0;
    bool _listening = false;
};

}  // namespace skyrend::ui
