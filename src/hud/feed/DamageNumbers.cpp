/*
 * Takes each damage or heal event from a signal to a floating label. DamageNumberService filters
 * the event, picks a scattered start point and a colour, and has Launch draw a DamageNumber from
 * the pool, which runs its own coroutine and releases itself. The service registers with its
 * signals on construction and must unregister before it goes, since they hold a raw pointer to it.
 * DamageNumberSetting feeds the service's on/off flag through ShowDamageNumberSignal. The
 * installer binds the signals, the pool and the service, and its factories look up what they need
 * only when they run.
 */
#include "hud/feed/DamageNumbers.h"

#include <optional>
#include <string>

#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/ISceneCameras.h"
#include "foundation/util/Tweeners.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/SurvivalBaseEntity.h"

namespace skyrend::hud {

namespace {

engine::Color ToEngine(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Turns the simulation's vector into the engine's, which the scatter and the screen test work in.
engine::Vector2 Flat(game::Vector2D v) {
    return {v.X, v.Y};
}

// Accepts null, so a damage record without a hit entity simply counts as not the base.
bool IsSurvivalBase(vireo::GameEntity* entity) {
    return entity != nullptr && entity->As<game::SurvivalBaseEntity>() != nullptr;
}

}  // namespace

// ---- one number ----

void DamageNumber::Initialize() {
    // A missing tween is only reported here; the number stays in use and ShowDamage then hands a
    // null tween to the routine.
    if (!Tweener) {
        if (zarvo::IZarvoLog* log = zarvo::GlobalLogger::Get()) log->LogError("Tweener object is null.", {});
    }
}

void DamageNumber::Start() {
    zarvo::MonoPoolable::Start();
    Initialize();
}

// Refills every part on each launch, because a pooled number comes back with the state its last
// run left. Release is handed over as a callback so the number returns to its pool when the
// routine decides, not when this method ends.
void DamageNumber::ShowDamage(engine::Vector2 start, engine::Vector2 end, int damage, engine::Color colour) {
    _parts.Number = &Transform();
    _parts.Label = _textMeshProObject;
    _parts.Tweener = Tweener.get();
    _parts.Release = [this] { Release(); };
    _parts.Scale = {effects::DamageNumberParts::StartScale, effects::DamageNumberParts::StartScale, 1.0f};
    StartCoroutine(effects::DamageTakenRoutine(_parts, start, end, damage, colour));
}

// Stops a running tween before dropping it. _parts holds a raw pointer to the same tween, so it is
// cleared too; otherwise it would dangle after the reset.
void DamageNumber::OnDestroy() {
    if (Tweener && Tweener->State() == zarvo::TweenState::Running) Tweener->Stop();
    Tweener.reset();
    _parts.Tweener = nullptr;
    zarvo::MonoPoolable::OnDestroy();
}

const engine::Prefab& DamageNumberTemplate() {
    // Built once, on the first call, and kept for the rest of the run, so callers may hold on to
    // its address.
    static const engine::Prefab prefab("DamageNumber", [](engine::GameObject& root) {
        constexpr float CanvasUnitsPerWorldUnit = 100.0f;
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        canvas.GetTransform().SetParent(&root.GetTransform(), false);
        // The canvas is laid out in its own units and shrunk to world size: 240 by 80 units at a
        // scale of 0.01 cover 2.4 by 0.8 world units.
        const float scale = 1.0f / CanvasUnitsPerWorldUnit;
        canvas.GetTransform().SetLocalScale({scale, scale, 1.0f});
        engine::ui::EnsureRectTransform(canvas).SetSizeDelta({240.0f, 80.0f});
        auto& surface = canvas.AddComponent<engine::ui::Canvas>();
        surface.renderMode = engine::ui::RenderMode::WorldSpace;
        // Above the pawns' world-space widgets.
        surface.sortingOrder = 30;
        auto& label = canvas.AddComponent<engine::ui::Text>();
        label.settings.font = engine::Font::Default();
        label.settings.fontSize = 56;
        label.settings.alignment = engine::TextAnchor::MiddleCenter;
        // The label starts disabled, so a number that was made in advance and waits in the pool
        // draws no text.
        label.SetEnabled(false);
        auto& number = root.AddComponent<DamageNumber>();
        number.Tweener = std::make_shared<zarvo::Vector2Tweener>();
        number._textMeshProObject = &label;
    });
    return prefab;
}

// ---- the service ----

engine::Vector2 ScreenRectDamageNumberScreen::Overflow(engine::Vector3 worldPosition, float margin) const {
    // Zero means "no correction", so a missing rectangle or camera leaves the number where it is.
    if (!_rect || !_camera) return {};
    const engine::Vector2 onScreen = _rect->GetScreenPosition(worldPosition, *_camera);
    return _rect->IsOffScreen(onScreen) ? _rect->GetScreenOverflow(onScreen, margin) : engine::Vector2{};
}

// Registers only with the signals that are there; the handlers test the factory and the colours
// themselves, so a service with gaps still takes events without failing.
DamageNumberService::DamageNumberService(std::shared_ptr<zarvo::IZarvoLog> logger,
                                         std::shared_ptr<DamageNumberFactory> factory,
                                         std::shared_ptr<ShowDamageNumberSignal> showDamageNumberSignal,
                                         std::shared_ptr<online::PawnDamagedSignal> pawnDamagedSignal,
                                         std::shared_ptr<const zarvo::CustomColors> customColors,
                                         std::shared_ptr<online::EntityHealedSignal> entityHealedSignal,
                                         std::shared_ptr<const IDamageNumberScreen> screen,
                                         std::uint32_t seed)
    : _logger(std::move(logger)),
      _damageNumberFactory(std::move(factory)),
      _showDamageNumberSignal(std::move(showDamageNumberSignal)),
      _pawnDamagedSignal(std::move(pawnDamagedSignal)),
      _customColours(std::move(customColors)),
      _entityHealedSignal(std::move(entityHealedSignal)),
      _screen(std::move(screen)),
      _random(seed) {
    // Reads the member and not the logger parameter, which has been moved from by now. Without a
    // logger the gaps go unreported.
    auto missing = [this](const char* text) {
        if (_logger) _logger->LogError(text, {});
    };
    if (_showDamageNumberSignal) {
        _showDamageNumberSignal->Register(this, &DamageNumberService::OnShowDamageNumbers);
    } else {
        missing("Show damage number signal not found!");
    }
    if (_entityHealedSignal) {
        _entityHealedSignal->Register(this, &DamageNumberService::OnEntityHealed);
    } else {
        missing("EntityHealedSignal not found!");
    }
    if (!_damageNumberFactory) missing("Damage number factory not found!");
    if (_pawnDamagedSignal) {
        _pawnDamagedSignal->Register(this, &DamageNumberService::OnPlayerDamaged);
    } else {
        missing("Player damaged signal not found!");
    }
    if (!_customColours) missing("Custom colours not found!");
}

DamageNumberService::~DamageNumberService() {
    Dispose();
}

// Unregisters while the signal pointers are still held, then drops them. The destructor calls this
// again after an explicit Dispose; by then the pointers are null and each step is skipped. An
// event handler called later returns early for want of a factory.
void DamageNumberService::Dispose() {
    if (_damageNumberFactory) _damageNumberFactory->Clear();
    if (_showDamageNumberSignal)
        _showDamageNumberSignal->UnRegister(this, &DamageNumberService::OnShowDamageNumbers);
    if (_pawnDamagedSignal) _pawnDamagedSignal->UnRegister(this, &DamageNumberService::OnPlayerDamaged);
    if (_entityHealedSignal) _entityHealedSignal->UnRegister(this, &DamageNumberService::OnEntityHealed);
    _customColours.reset();
    _damageNumberFactory.reset();
    _pawnDamagedSignal.reset();
    _entityHealedSignal.reset();
    _showDamageNumberSignal.reset();
}

// Moves the point up by three units, then spreads it by up to one unit sideways and half a unit up
// or down. From (10, 5) the result lies between 9 and 11 in x and between 7.5 and 8.5 in y. Each
// call advances the random generator, so a fixed seed repeats the same sequence.
engine::Vector2 DamageNumberService::Scattered(engine::Vector2 position) {
    std::uniform_real_distribution<float> x(-DamageNumberXOffSet, DamageNumberXOffSet);
    std::uniform_real_distribution<float> y(-DamageNumberYOffSet, DamageNumberYOffSet);
    position.x += x(_random);
    position.y += DamageNumberYStartOffSet + y(_random);
    return position;
}

// Callers must have checked the factory. If the pool yields no number, the event is dropped
// silently. The end point lies one unit straight above the start: (10, 8) rises to (10, 9).
void DamageNumberService::Launch(engine::Vector2 start, int value, const engine::Color& colour) {
    DamageNumber* number = _damageNumberFactory->Spawn();
    if (number == nullptr) return;
    number->ShowDamage(start, start + engine::Vector2{0.0f, DamageNumberYEndOffSet}, value, ToEngine(colour));
}

void DamageNumberService::OnPlayerDamaged(game::PlayerEntity* const& victim,
                                          game::PlayerEntity* const& instigator,
                                          const online::DamageInfo& damageInfo) {
    // Hits without an instigator are ignored, as are those of zero or negative damage.
    if (victim == nullptr || instigator == nullptr || !_show || damageInfo.Damage <= 0) return;
    if (!_damageNumberFactory || !_customColours) return;
    // Lets through hits that the local player takes or deals, plus hits on the survival base by
    // anyone; fights between other players show nothing.
    const bool localVictim = victim->IsOwner();
    if (!instigator->IsOwner() && !localVictim && !IsSurvivalBase(damageInfo.HitEntity)) return;

    // The victim's controlled pawn gives the position first, and the entity actually hit overrides
    // it when it has one. A hit on the base therefore shows over the base and not over the
    // victim's pawn.
    std::optional<engine::Vector2> at;
    if (auto* pawn = game::KindOf<game::IMoveableEntity>(victim->ControlledEntity()))
        at = Flat(pawn->Position());
    if (auto* hit = game::KindOf<game::IMoveableEntity>(damageInfo.HitEntity)) at = Flat(hit->Position());
    // A hit with no position of its own shows nothing (it is not drawn where the previous one was).
    if (!at) return;
    engine::Vector2 start = Scattered(*at);
    // Pulls an off-screen number back by 0.6 of its overflow on each axis. A start 3 units past
    // the right edge overflows by 5, as the margin adds 2, and moves 3 units left, onto the edge.
    // This comes after the scatter, so the shift covers the random offset as well.
    if (_screen) {
        const engine::Vector2 overflow = _screen->Overflow({start.x, start.y, 0.0f}, ScreenMargin);
        start.x -= ScreenPullBack * overflow.x;
        start.y -= ScreenPullBack * overflow.y;
    }
    // The local pilot's own hurt shows in the dealt colour, the hits it lands in the received one.
    Launch(start, damageInfo.Damage,
           localVictim ? _customColours->DamageDealt() : _customColours->DamageReceived());
}

// Only heals of the survival base get a number. The _show flag is not consulted and no pull-back
// is applied, so a heal off screen stays off screen.
void DamageNumberService::OnEntityHealed(vireo::GameEntity* const& entity, const std::int32_t& health) {
    if (health <= 0 || !_damageNumberFactory || !_customColours) return;
    auto* base = entity != nullptr ? entity->As<game::SurvivalBaseEntity>() : nullptr;
    if (base == nullptr) return;
    Launch(Scattered(Flat(base->Position())), health, _customColours->GreenModStat());
}

// ---- the setting ----

bool DamageNumberSetting::Shown() const {
    return _settings ? _settings->GameplaySettings.ShowDamageNumbers : _show;
}

// The service starts with its flag on, so this first fire is what brings a stored "off" to it.
void DamageNumberSetting::LateInitialize() {
    if (_signal) _signal->Fire(Shown());
}

// Stores the choice before firing, so a listener that asks Shown() already gets the new value.
// Setting the current value again fires nothing.
void DamageNumberSetting::Set(bool show) {
    if (show == Shown()) return;
    if (_settings)
        _settings->GameplaySettings.ShowDamageNumbers = show;
    else
        _show = show;
    if (_signal) _signal->Fire(show);
}

// ---- the installer ----

namespace {

// The bound screen, else the scene cameras' UI camera's rectangle seen through that camera (the game's UI
// camera is its world camera, which draws the numbers); none without a UI camera.
std::shared_ptr<const IDamageNumberScreen> ScreenOf(zarvo::IContainer& c) {
    if (auto screen = c.Get<IDamageNumberScreen>()) return screen;
    std::shared_ptr<zarvo::ISceneCameras> cameras = c.Get<zarvo::ISceneCameras>();
    const zarvo::ICamera* camera = cameras ? cameras->UICamera() : nullptr;
    if (camera == nullptr) return nullptr;
    // The second pointer shares ownership of the cameras object while pointing at its camera, so
    // the camera's owner stays alive as long as the screen does.
    return std::make_shared<ScreenRectDamageNumberScreen>(
        std::make_shared<zarvo::ZarvoScreenRect>(cameras),
        std::shared_ptr<const zarvo::ICamera>(cameras, camera));
}

}  // namespace

void DamageNumberInstaller::InstallBindings(zarvo::IContainer& container) {
    container.BindSelf<ShowDamageNumberSignal>();
    zarvo::BindMade<DamageNumberSetting>(container, [](zarvo::IContainer& c) {
        return std::make_shared<DamageNumberSetting>(c.Get<data::UserSettingsData>(),
                                                     c.Get<ShowDamageNumberSignal>());
    }).NonLazy();
    // The survival base's heals: the base's facade fires them into the scene, where nothing else binds them.
    if (!container.Get<online::EntityHealedSignal>()) container.BindSelf<online::EntityHealedSignal>();
    // The pool keeps this prefab's address, so a designer template must outlive the container's
    // bindings; our own is static.
    const engine::Prefab& prefab =
        _damageNumberTemplate != nullptr ? *_damageNumberTemplate : DamageNumberTemplate();
    zarvo::BindMade<DamageNumberFactory>(container, [&prefab](zarvo::IContainer&) {
        return std::make_shared<DamageNumberFactory>(&prefab, PoolSize);
    });
    // Non-lazy, because nothing else asks for the service: it works only through the signals it
    // registers with when made.
    zarvo::BindMade<DamageNumberService>(container, [](zarvo::IContainer& c) {
        return std::make_shared<DamageNumberService>(
            c.Get<zarvo::IZarvoLog>(), c.Get<DamageNumberFactory>(), c.Get<ShowDamageNumberSignal>(),
            c.Get<online::PawnDamagedSignal>(), c.Get<zarvo::CustomColors>(),
            c.Get<online::EntityHealedSignal>(), ScreenOf(c));
    }).NonLazy();
}

}  // namespace skyrend::hud
