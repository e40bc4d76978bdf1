#pragma once
// A loopback match drawn as the game draws it: the whole offline match of the shared fixture, its netcode
// service made again with the projectile pools of ProjectilePoolInstaller, the mode's and session's facades
// and the shipped entity manifest, the published content behind the pools and the sprite source, the world
// templates and the projectile views registered (the scheduled pickups' previews on request), and the match's
// container as the scene's, so every facade's object context resolves from it. A camera over the arena lets
// the recording backend keep what a frame draws.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/content/VisualDataService.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessBackend.h"
#include "foundation/logging/GlobalLogger.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/service/EntityManifest.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/VireoSettings.h"
#include "presentation/projectiles/ProjectilePoolInstaller.h"
#include "presentation/projectiles/ProjectileViewTemplates.h"
#include "presentation/projectiles/WeaponEffectTemplates.h"
#include "presentation/world/MatchFacadesInstaller.h"
#include "presentation/world/PickupVisualService.h"
#include "presentation/world/PickupVisualServiceInstaller.h"
#include "presentation/world/SceneSlot.h"
#include "presentation/world/WorldObjectsInstaller.h"
#include "presentation/world/WorldTemplates.h"
#include "support/PublishedContent.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::presentation::test {

// A message box nobody answers: a presented match shows none.
class NoMessageBox final : public app::IConfirmMessageBox {
public:
    void Show(const std::string&, const std::string&, const std::string&, std::function<void()>) override {}
};

// The shipped manifest asset, read as the project reads it (no template classes).
inline std::shared_ptr<vireo::EntityManifest> ShippedEntityManifest() {
    static const vireo::EntityRegistry noClasses;
    std::shared_ptr<vireo::VireoSettings> settings = vireo::VireoSettings::Load(noClasses, nullptr);
    return settings ? settings->EntityManifestAsset() : nullptr;
}

// The projectile views report through the global logger; the given log stands in while the guard lives.
class GlobalLogGuard {
public:
    explicit GlobalLogGuard(zarvo::IZarvoLog* log) : _previous(zarvo::GlobalLogger::Get()) {
        zarvo::GlobalLogger::Set(log);
    }
    ~GlobalLogGuard() { zarvo::GlobalLogger::Set(_previous); }
    GlobalLogGuard(const GlobalLogGuard&) = delete;
    GlobalLogGuard& operator=(const GlobalLogGuard&) = delete;

private:
    zarvo::IZarvoLog* _previous;
};

// What the game's scene loader says when the gameplay scene is up: the projectile pool loads the players'
// loadouts then, and each later change of one.
class GameplaySceneAnnouncer final : public vireo::ISceneLoader {
public:
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return _changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId, bool) override {}
    void Announce() { _changed.Raise(std::string("Loading"), std::string(vireo::GameplaySceneName)); }

private:
    vireo::MulticastEvent<std::string, std::string> _changed;
};

class PresentedMatch {
public:
    // Long enough by default for the bots to fire and the map's first pickups to come.
    explicit PresentedMatch(std::int32_t durationSeconds = 60)
        : PresentedMatch(durationSeconds, engine::EngineConfig{}) {}
    // On the engine `engineConfig` makes (a window's backend, the frame's slots).
    PresentedMatch(std::int32_t durationSeconds, engine::EngineConfig engineConfig)
        : PresentedMatch(online::test::LoopbackMatchOptions{.DurationSeconds = durationSeconds},
                         std::move(engineConfig)) {}
    // The fixture's match as `options` make it (a stepped match, for one).
    PresentedMatch(const online::test::LoopbackMatchOptions& options, engine::EngineConfig engineConfig)
        : match{options, std::move(engineConfig)},
          content(skyrend::test::PublishedContent::Recorded{}, match.Content.log, match.Content.data),
          slot(match.Container) {
        RegisterWorldTemplates();
        RegisterProjectileTemplates();
        RegisterWeaponEffectTemplates();
        content.Visuals->LoadVisualDatas();

        zarvo::IContainer& c = match.Container;
        c.Bind<zarvo::CoroutineStarter>().AsSingle(content.Routines);
        c.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(match.Content.data));
        c.Bind<app::ResourceService>().AsSingle(content.Resources);
        c.Bind<app::IVisualDataService>().AsSingle(std::shared_ptr<app::IVisualDataService>(content.Visuals));
        // What the catalogue's own injection takes, as the game binds it: whether the container injects into
        // the bound catalogue depends on whether an earlier composition in this process described its type.
        c.Bind<app::IConfirmMessageBox>().AsSingle(std::make_shared<NoMessageBox>());
        c.BindSelf<data::ApplicationReloadSignal>();
        c.Bind<vireo::ISceneLoader>().AsSingle(std::shared_ptr<vireo::ISceneLoader>(sceneLoader));
        auto& installers = engine::GameObject::Create("Presentation installers");
        installers.AddComponent<WorldObjectsInstaller>().InstallBindings(c);
        installers.AddComponent<ProjectilePoolInstaller>().InstallBindings(c);
        installers.AddComponent<MatchFacadesInstaller>().InstallBindings(c);

        // The fixture's netcode service has no pools: it is made again with them, and the client service
        // re-initialised over it (it listens to its messages).
        match.Settings->SetEntityManifestAsset(ShippedEntityManifest());
        match.Service->Dispose();
        match.Netcode->Dispose();
        auto netcode = std::make_shared<vireo::VireoService>(
            match.Client, match.Content.log, match.Settings, c.Get<vireo::VireoServiceSignals>(), nullptr,
            c.Get<vireo::IProjectilePool>(), match.Loopback, match.Build, c.Get<vireo::IGameModeFacade>(),
            c.Get<vireo::ISessionFacade>(), match.NetworkClock);
        netcode->PlayerCache = match.PlayerCache;
        netcode->EntityKinds = c.Get<vireo::IEntityKinds>();
        netcode->FacadePool = c.Get<vireo::IFacadePool>();
        c.Release<vireo::IVireoService>();
        c.Bind<vireo::IVireoService>().AsSingle(std::shared_ptr<vireo::IVireoService>(netcode));
        c.Release<online::ISkyrendClientService>();
        c.Bind<online::ISkyrendClientService>().AsSingle(
            std::shared_ptr<online::ISkyrendClientService>(match.Service));
        match.Netcode = netcode;
        match.Service->VireoService = netcode;
        netcode->Initialize();
        match.Service->Initialize();

        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<engine::Camera>().orthographicSize = 60.0f;
    }

    // The gameplay scene is up, as the game's injector hears it: the pools of the players' loadouts and of
    // the special weapons are loaded now, and a loadout that changes later loads its weapons.
    void EnterGameplayScene() {
        sceneLoader->Announce();
        const auto pool = match.Container.Get<vireo::IProjectilePool>();
        if (!pool) return;
        for (const vireo::INetworkedEntity& player : match.Service->NetworkedPlayers())
            pool->LoadPlayerProjectiles(player);
        pool->LoadSpecialWeapons();
        pool->ReserveForMatch(match.Service->NetworkedPlayers().size());
        match.Netcode->ReserveForMatch(match.Service->NetworkedPlayers().size());
    }

    // The scheduled pickups' previews, made as the gameplay scene makes them: the service hears the match's
    // pickup schedules from now on.
    PickupVisualService& ShowPickupPreviews() {
        engine::GameObject::Create("Pickup previews")
            .AddComponent<PickupVisualServiceInstaller>()
            .InstallBindings(match.Container);
        previews = match.Container.Get<PickupVisualService>();
        return *previews;
    }

    const engine::RenderFrame* LastFrame() {
        auto& backend = dynamic_cast<engine::HeadlessBackend&>(match.Engine.Backend());
        return backend.Recorder().LastFrame();
    }

    // The projectile views' global log, kept until the match and its views have gone.
    std::shared_ptr<skyrend::test::RecordingLog> viewLog = std::make_shared<skyrend::test::RecordingLog>();
    GlobalLogGuard logGuard{viewLog.get()};
    std::shared_ptr<GameplaySceneAnnouncer> sceneLoader = std::make_shared<GameplaySceneAnnouncer>();
    online::test::LoopbackMatch match;
    skyrend::test::PublishedContent content;
    SceneSlot slot;
    std::shared_ptr<PickupVisualService> previews;
};

}  // namespace skyrend::presentation::test
