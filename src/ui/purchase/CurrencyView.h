#pragma once
// The top bar's balance widget: a gold and a paragon bar, each with its amount label, a button into the
// store at that currency's bundles and the point the store's coin fountains fly to. The widget follows the
// current screen's currency flag, counts a bar up when it is refreshed with a tween, and bounces a bar when a
// fountain's particle reaches it. Every count-up ends exactly on the amount last given; when no count-up
// starts (the same amount, or an inactive bar) the label shows that amount at once.
//
// TopBarCurrency is the run's handle to the scene's widget: the widget enters itself when it wakes, so the
// purchase path (a project service) reaches the one bar set that the menus show.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/scenes/SceneSignals.h"
#include "effects/ParticleAttractor.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/GameEnums.h"
#include "foundation/util/Tweeners.h"
#include "ui/menus/ScreenIds.h"
#include "ui/store/StorePurchases.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class AudioEvent;
class ISoundPlayer;
}  // namespace skyrend::app
namespace skyrend::data {
class PlayerCache;
}

namespace skyrend::ui {

class CurrencyView;

class CurrencyBarContainer : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* BounceTrigger = "Bounce";

    // Designer data; any may be missing.
    CurrencyView* _currencyView = nullptr;
    engine::ui::Text* _amountText = nullptr;
    engine::Transform* _fountainLocator = nullptr;
    engine::Animator* _animator = nullptr;
    engine::ui::Button* _currencyButton = nullptr;
    std::shared_ptr<const app::AudioEvent> _counterAudioEvent;

    // Shows `newBalance`: at once without a tween, else counted up from the last balance over
    // CurrencyView::TweenDuration. The balance is taken before any count has run.
    void Refresh(std::int32_t newBalance, bool tween);
    // A fountain's particle arrived: the bar bounces and the counter sound plays.
    void OnParticleLifetimeComplete();

    std::int32_t CurrentBalance() const noexcept { return _currentBalance; }
    bool Counting() const { return _tweener.State() == zarvo::TweenState::Running; }
    engine::ui::Button* CurrencyButton() const { return _currencyButton; }
    // Where fountains end: the fountain locator (the bar itself when none is set).
    engine::Transform* Locator() const;

protected:
    void Update() override;

private:
    void Show(std::int32_t amount);

    std::int32_t _currentBalance = 0;
    std::int32_t _target = 0;
    zarvo::IntTweener _tweener;
};

class CurrencyView : public zarvo::ZarvoBehaviour {
public:
    static constexpr float TweenDuration = 0.5f;
    static constexpr std::int32_t ParagonScrollCategory = 1;
    static constexpr std::int32_t GoldScrollCategory = 2;

    // Designer data.
    CurrencyBarContainer* _goldContainer = nullptr;
    CurrencyBarContainer* _paragonContainer = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal>
        ParticleLifetimeCompleteSignal;
    std::shared_ptr<app::ISoundPlayer> AudioService;
    // Opens the store at a category (the store's transition context); pressing a bar does nothing without it.
    std::function<void(std::int32_t scrollCategoryID)> OpenStoreAt;

    // Both bars from the signed-in profile.
    void Refresh(bool tween);
    // One bar from the profile; currencies without a bar do nothing.
    void RefreshCurrencyType(zarvo::CurrencyType type, bool tween);
    // One bar to a given amount; currencies without a bar do nothing.
    void SetCurrencyTypeAmount(zarvo::CurrencyType type, std::int32_t amount, bool tween);
    void SetInteractable(bool interactable);

    engine::Transform* GoldLocator() const;
    engine::Transform* ParagonLocator() const;
    bool IsShown() const { return _isVisible; }

    void OnMenuChanged(const app::MenuChangeData& change);
    void OnParticleLifeTimeComplete(presentation::ParticleAttractor::ParticleType type);
    void OnGoldPressed();
    void OnParagonPressed();
    void PlayCounter(const app::AudioEvent* sound);

    void Initialize();
    void Dispose();

protected:
    void Awake() override;
    void Start() override { Initialize(); }
    void OnDestroy() override;

private:
    CurrencyBarContainer* Bar(zarvo::CurrencyType type) const;
    void SetShown(bool shown);

    bool _isVisible = true;
    bool _initialized = false;
    std::uint64_t _goldPress = 0;
    std::uint64_t _paragonPress = 0;
};

// The scene's balance widget for services of the run; without one (no menus loaded) it does nothing.
class TopBarCurrency final : public IStoreCurrencyView {
public:
    engine::ObjectRef<CurrencyView> View;
    CurrencyView* Get() const { return View.Get(); }

    void Refresh(bool animated) override;
    void RefreshCurrencyType(zarvo::CurrencyType type, bool animated) override;
    engine::Transform* GoldLocator() const override;
    engine::Transform* ParagonLocator() const override;
};

}  // namespace skyrend::ui
