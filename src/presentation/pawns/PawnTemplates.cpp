/*
 * Supplies what the gameplay scene needs before a pawn or player can be built.
 * RegisterPawnTemplates stores the recipes that put a facade on an object context of its own, and
 * PawnPresentationInstaller binds the services, mostly as factories that resolve their own
 * dependencies when the service is first requested. Because of that delay the order of the factory
 * bindings hardly matters, while the palette check runs during installation itself.
 * BindPawnDisplaySettings hands out a settings object that a hidden feed keeps up to date from the
 * user's record for as long as somebody holds the settings.
 */
#include "presentation/pawns/PawnTemplates.h"

#include <memory>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/content/IVisualDataService.h"
#include "app/content/ResourceService.h"
#include "data/caches/UserSettingsData.h"
#include "effects/VisualEffectService.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/CustomColors.h"
#include "input/InputSettingsSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/LaserSight.h"
#include "presentation/pawns/PawnDeathParts.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnFacadeInstaller.h"
#include "presentation/pawns/PawnJetTrail.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotViewParts.h"
#include "presentation/pawns/PilotVisuals.h"
#include "presentation/pawns/PlayerFacade.h"
#include "presentation/projectiles/ProjectileAssets.h"
#include "presentation/robots/RobotWeapon.h"
#include "presentation/world/SettingsSignals.h"
#include "presentation/world/WorldSprites.h"

namespace skyrend::presentation {

namespace {

std::shared_ptr<online::ISkyrendClientService> ClientService(zarvo::IContainer& c) {
    return c.Get<online::ISkyrendClientService>();
}

// The display settings the views share, kept a copy of the record's.
class UserDisplaySettings final {
public:
    // Takes the signals before it hooks anything, then fills Settings, so whoever receives the
    // object finds the record's values in it without waiting for a signal.
    UserDisplaySettings(std::shared_ptr<const data::UserSettingsData> record, zarvo::IContainer& c)
        : _record(std::move(record)),
          _showAlias(c.Get<ShowAliasSignal>()),
          _showHealthBars(c.Get<ShowHealthBarsSignal>()),
          _showGore(c.Get<ShowGoreSignal>()),
          _showDecals(c.Get<ShowDecalsSignal>()),
          _showCrosshair(c.Get<ShowCrosshairSignal>()),
          _aimAssist(c.Get<input::AimAssistSignal>()),
          _crosshairColor(c.Get<CrosshairColorChangedSignal>()) {
        Refresh();
        Listen(true);
    }
    // The signals are shared and can outlive this object, while their listeners hold a plain
    // pointer to it, so they must be unhooked here.
    ~UserDisplaySettings() { Listen(false); }
    // The listeners are tied to this object's address: a copy would not be hooked to any signal
    // and would go stale.
    UserDisplaySettings(const UserDisplaySettings&) = delete;
    UserDisplaySettings& operator=(const UserDisplaySettings&) = delete;

    // Updated in place and not replaced, since BindPawnDisplaySettings hands out a pointer to this
    // very member.
    PawnDisplaySettings Settings;

private:
    // Copies the whole set whichever setting changed, so the record must already hold the new
    // value when a signal fires. Without a record, Settings keeps the defaults of
    // PawnDisplaySettings.
    void Refresh() {
        if (!_record) return;
        const data::GameplaySettingsData& gameplay = _record->GameplaySettings;
        Settings.PlayerNames = gameplay.PlayerNames;
        Settings.ShowHealthBars = gameplay.ShowHealthBars;
        Settings.ShowGore = gameplay.ShowGore;
        Settings.ShowDecals = gameplay.ShowDecals;
        Settings.ShowCrosshair = gameplay.ShowCrosshair;
        Settings.CrosshairColorIndex = gameplay.CrosshairColorIndex;
        Settings.AimAssist = _record->ControllerSetttings.AimAssist;
    }
    // The signal's value is ignored, because the one handler serves six signals and cannot tell
    // which of them fired.
    void OnToggled(const bool&) { Refresh(); }
    void OnColorChanged(const engine::Color&) { Refresh(); }
    // With no record there is nothing to copy, so nothing is hooked. The record is set once at
    // construction, so adding and removing take the same branch. The listener is built anew on
    // each call from the same object and method, and that pair is what a removal has to match.
    void Listen(bool add) {
        if (!_record) return;
        const zarvo::Signal<bool>::ListenerType toggled(this, &UserDisplaySettings::OnToggled);
        zarvo::ListenIfBound(_showAlias, toggled, add);
        zarvo::ListenIfBound(_showHealthBars, toggled, add);
        zarvo::ListenIfBound(_showGore, toggled, add);
        zarvo::ListenIfBound(_showDecals, toggled, add);
        zarvo::ListenIfBound(_showCrosshair, toggled, add);
        zarvo::ListenIfBound(_aimAssist, toggled, add);
        // This signal carries a colour while the settings keep a palette index, so the index can
        // only come from the record.
        zarvo::ListenIfBound(_crosshairColor, {this, &UserDisplaySettings::OnColorChanged}, add);
    }

    std::shared_ptr<const data::UserSettingsData> _record;
    std::shared_ptr<ShowAliasSignal> _showAlias;
    std::shared_ptr<ShowHealthBarsSignal> _showHealthBars;
    std::shared_ptr<ShowGoreSignal> _showGore;
    std::shared_ptr<ShowDecalsSignal> _showDecals;
    std::shared_ptr<ShowCrosshairSignal> _showCrosshair;
    std::shared_ptr<input::AimAssistSignal> _aimAssist;
    std::shared_ptr<CrosshairColorChangedSignal> _crosshairColor;
};

}  // namespace

// The returned pointer shares ownership with the feed but points at its Settings. Holding the
// settings therefore keeps the feed and its listeners alive, and the feed's destructor unhooks
// them once the last holder lets go.
void BindPawnDisplaySettings(zarvo::IContainer& container) {
    zarvo::BindMade<PawnDisplaySettings>(container, [](zarvo::IContainer& c) {
        auto feed = std::make_shared<UserDisplaySettings>(c.Get<data::UserSettingsData>(), c);
        // The settings live as long as their feed.
        return std::shared_ptr<PawnDisplaySettings>(feed, &feed->Settings);
    });
}

// The context must be told of its installer and its facade by hand: each recipe adds the component
// and lists its address with the context of the same object. The player recipes list no installer,
// only the facade.
void RegisterPawnTemplates() {
    engine::Resources::RegisterPrefab(PawnTemplatePath,
                                      engine::Prefab("Pawn", [](engine::GameObject& object) {
                                          auto& context = object.AddComponent<zarvo::GameObjectContext>();
                                          context.ListInstaller(&object.AddComponent<PawnFacadeInstaller>());
                                          context.ListComponent(&object.AddComponent<PawnFacade>());
                                      }));
    // Players and bots share one recipe and the name "Player"; only the path they are registered
    // under differs.
    for (const char* path : {PlayerTemplatePath, BotPlayerTemplatePath}) {
        engine::Resources::RegisterPrefab(path, engine::Prefab("Player", [](engine::GameObject& object) {
                                              auto& context = object.AddComponent<zarvo::GameObjectContext>();
                                              context.ListComponent(&object.AddComponent<PlayerFacade>());
                                          }));
    }
}

void PawnPresentationInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<IPawnVisuals, PilotVisuals>(container, [](zarvo::IContainer& c) {
        // Any of these may come back null when no container binds it, so PilotVisuals has to cope
        // with missing services.
        auto visuals = std::make_shared<PilotVisuals>(
            c.Get<app::ResourceService>(), c.Get<app::IVisualDataService>(), c.Get<zarvo::CoroutineStarter>(),
            c.Get<zarvo::IZarvoLog>(), c.Get<app::ISoundPlayer>());
        // The pilots' status effects draw from the effects atlas each pilot load decodes.
        if (std::shared_ptr<PilotViewParts> parts = c.Get<PilotViewParts>()) {
            // Both callbacks hold the parts weakly: the visuals do not keep them alive, and a load
            // that finishes after the parts are gone does nothing. Asking for the visuals also
            // makes the parts, if they were not made yet, so they are in place before a load
            // through these visuals reports its atlas.
            visuals->OnEffectsAtlasDecoded([weak = std::weak_ptr<PilotViewParts>(parts)](auto atlas) {
                if (auto held = weak.lock()) held->SetEffectsAtlas(std::move(atlas));
            });
            visuals->OnEffectsControllerRead([weak = std::weak_ptr<PilotViewParts>(parts)](auto controller) {
                if (auto held = weak.lock()) held->SetEffectsController(std::move(controller));
            });
        }
        return visuals;
    });
    // Looked up while installing, not on first request, so a palette from elsewhere must be bound
    // before this installer runs. Otherwise the shipped one is loaded at once.
    if (!container.Get<zarvo::CustomColors>())
        container.Bind<zarvo::CustomColors>().AsSingle(
            std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load()));
    zarvo::BindMade<PilotViewParts>(container, [](zarvo::IContainer& c) {
        auto parts = std::make_shared<PilotViewParts>(c.Get<zarvo::CustomColors>());
        parts->SetObjectiveMatch(ClientService(c));
        parts->SetWorldSprites(c.Get<ISpriteSource>());
        return parts;
    });
    // The interface must lead to the same object as the class, or the atlas and controller set
    // through PilotViewParts above would not reach those who ask for IPawnViewParts.
    zarvo::BindAlias<IPawnViewParts, PilotViewParts>(container);
    // The local pilot's aiming path, one for all views.
    zarvo::BindMade<ILaserSight, SceneLaserSight>(
        container, [](zarvo::IContainer&) { return std::make_shared<SceneLaserSight>(); });
    // What the pilots' chosen jet trails' effects are set up with.
    zarvo::BindMade<JetpackEffectSetUp>(container, [](zarvo::IContainer& c) {
        return std::make_shared<JetpackEffectSetUp>(JetpackEffectSetUp{
            c.Get<app::AudioService>(), c.Get<zarvo::CustomColors>(), c.Get<app::AudioEventLibrary>()});
    });
    // The one-shot effects of the views' deaths and the pilots' weapons, on the effect service (none: they
    // play nothing).
    zarvo::BindMade<IProjectileEffects, VisualEffectProjectileEffects>(container, [](zarvo::IContainer& c) {
        return std::make_shared<VisualEffectProjectileEffects>(c.Get<effects::VisualEffectService>());
    });
    container.Bind<IPresentationClock>().AsSingle<EnginePresentationClock>();
    BindPawnDisplaySettings(container);
}

}  // namespace skyrend::presentation
