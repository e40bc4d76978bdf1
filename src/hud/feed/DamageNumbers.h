#pragma once
// Floating damage numbers over the pawns: the damage the local pilot deals and takes, and every hit and heal
// of the survival base. DamageNumberService hears the match's damage and heal signals and launches one
// pooled DamageNumber per event (scattered above the victim, pulled back from beyond the screen's edge,
// rising one unit); the number animates itself (effects/DamageNumberAnimation) and goes back to its pool.
// The player's setting (ShowDamageNumberSignal) switches the damage numbers off; the base's heals show
// regardless. Main thread only.

#include <memory>
#include <random>

#include "effects/DamageNumberAnimation.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "foundation/di/Factories.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Installers.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/Signal.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ZarvoScreenRect.h"
#include "online/client/GameSignals.h"

namespace skyrend::data {
class UserSettingsData;
}

namespace skyrend::hud {

// The user's damage-number setting.
class ShowDamageNumberSignal : public zarvo::Signal<bool> {};

// The damage-number choice of the user's settings record, fired at the scene's start and on every change.
// Without a record the numbers show and a change is fired all the same.
class DamageNumberSetting final : public zarvo::ILateInitialize {
public:
    DamageNumberSetting(std::shared_ptr<data::UserSettingsData> settings,
                        std::shared_ptr<ShowDamageNumberSignal> signal)
        : _settings(std::move(settings)), _signal(std::move(signal)) {}

    bool Shown() const;
    // Fires the stored choice.
    void LateInitialize() override;
    // The user's new choice: stored, and fired when it differs from the stored one.
    void Set(bool show);

private:
    std::shared_ptr<data::UserSettingsData> _settings;
    std::shared_ptr<ShowDamageNumberSignal> _signal;
    bool _show = true;
};

class DamageNumber : public zarvo::MonoPoolable, public zarvo::IInitialize {
public:
    // ---- set by the template ----
    std::shared_ptr<zarvo::ITween<engine::Vector2>> Tweener;
    engine::ui::Text* _textMeshProObject = nullptr;

    // Logs "Tweener object is null." without a tween.
    void Initialize() override;
    void ShowDamage(engine::Vector2 start, engine::Vector2 end, int damage, engine::Color colour);
    const effects::DamageNumberParts& Parts() const { return _parts; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    effects::DamageNumberParts _parts;
};

class DamageNumberFactory final : public zarvo::MonoFactory<DamageNumber> {
public:
    using MonoFactory::MonoFactory;
};

// For a world position off screen: how far it lies, per axis, beyond the screen shrunk by `margin`; zero
// for one on screen (even within the margin).
class IDamageNumberScreen {
public:
    virtual ~IDamageNumberScreen() = default;
    virtual engine::Vector2 Overflow(engine::Vector3 worldPosition, float margin) const = 0;
};

// The screen rectangle seen through the gameplay camera.
class ScreenRectDamageNumberScreen final : public IDamageNumberScreen {
public:
    ScreenRectDamageNumberScreen(std::shared_ptr<const zarvo::ZarvoScreenRect> rect,
                                 std::shared_ptr<const zarvo::ICamera> camera)
        : _rect(std::move(rect)), _camera(std::move(camera)) {}
    engine::Vector2 Overflow(engine::Vector3 worldPosition, float margin) const override;

private:
    std::shared_ptr<const zarvo::ZarvoScreenRect> _rect;
    std::shared_ptr<const zarvo::ICamera> _camera;
};

class DamageNumberService final : public zarvo::IDisposable {
public:
    static constexpr float DamageNumberYStartOffSet = 3.0f;
    static constexpr float DamageNumberYEndOffSet = 1.0f;
    static constexpr float DamageNumberXOffSet = 1.0f;
    static constexpr float DamageNumberYOffSet = 0.5f;
    static constexpr float ScreenMargin = 2.0f;
    static constexpr float ScreenPullBack = 0.6f;

    // Any may be missing: it is logged and its part skipped. Without a screen the pull-back is skipped.
    DamageNumberService(std::shared_ptr<zarvo::IZarvoLog> logger,
                        std::shared_ptr<DamageNumberFactory> factory,
                        std::shared_ptr<ShowDamageNumberSignal> showDamageNumberSignal,
                        std::shared_ptr<online::PawnDamagedSignal> pawnDamagedSignal,
                        std::shared_ptr<const zarvo::CustomColors> customColors,
                        std::shared_ptr<online::EntityHealedSignal> entityHealedSignal,
                        std::shared_ptr<const IDamageNumberScreen> screen,
                        std::uint32_t seed = std::random_device{}());
    ~DamageNumberService() override;

    void OnShowDamageNumbers(const bool& show) { _show = show; }
    void OnPlayerDamaged(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                         const online::DamageInfo& damageInfo);
    void OnEntityHealed(vireo::GameEntity* const& entity, const std::int32_t& health);
    void Dispose() override;

private:
    engine::Vector2 Scattered(engine::Vector2 position);
    void Launch(engine::Vector2 start, int value, const zarvo::Color& colour);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<DamageNumberFactory> _damageNumberFactory;
    std::shared_ptr<ShowDamageNumberSignal> _showDamageNumberSignal;
    std::shared_ptr<online::PawnDamagedSignal> _pawnDamagedSignal;
    std::shared_ptr<const zarvo::CustomColors> _customColours;
    std::shared_ptr<online::EntityHealedSignal> _entityHealedSignal;
    std::shared_ptr<const IDamageNumberScreen> _screen;
    bool _show = true;
    std::mt19937 _random;
};

// A number over the pawns: a world-space label that shows above them.
const engine::Prefab& DamageNumberTemplate();

// Binds the setting's signal and its sender over the user's settings record, the heal signal (unless bound
// above), the pool (PoolSize numbers made in advance) and the service (non-lazy).
class DamageNumberInstaller final : public zarvo::MonoInstaller {
public:
    static constexpr int PoolSize = 10;
    // Designer template; none: our own number.
    const engine::Prefab* _damageNumberTemplate = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::hud
