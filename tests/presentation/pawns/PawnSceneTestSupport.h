#pragma once
// The gameplay scene's container for pawn facades over a loopback match: the project's services of the
// match, the signals the facades hear (the same instances the services fire), the pilots' bindings of the
// given presentation installer, an empty project context, and a template for every pawn and player in the
// match's entity manifest.

#include <memory>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "game/ai/BotPlayerEntity.h"
#include "netcode/service/EntityManifest.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnTemplates.h"
#include "support/PublishedContent.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::presentation::test {

template <class S>
void ShareOne(zarvo::IContainer& from, zarvo::IContainer& to) {
    if (auto signal = from.Get<S>()) to.Bind<S>().AsSingle(signal);
}

template <class... S>
void Share(zarvo::IContainer& from, zarvo::IContainer& to) {
    (ShareOne<S>(from, to), ...);
}

// Fills `scene` and makes it the project context's scene container; `classes` must outlive the match.
template <class Installer = PawnPresentationInstaller>
void ComposePawnScene(online::test::LoopbackMatch& match, skyrend::test::PublishedContent& content,
                      zarvo::Container& scene, vireo::EntityRegistry& classes) {
    zarvo::IContainer& project = match.Container;
    scene.Bind<zarvo::IZarvoLog>().AsSingle(project.Get<zarvo::IZarvoLog>());
    scene.Bind<vireo::IVireoService>().AsSingle(std::shared_ptr<vireo::IVireoService>(match.Netcode));
    scene.Bind<online::ISkyrendClientService>().AsSingle(
        std::shared_ptr<online::ISkyrendClientService>(match.Service));
    scene.Bind<data::IDataService>().AsSingle(match.Content.data);
    scene.Bind<data::PlayerCache>().AsSingle(match.PlayerCache);
    scene.Bind<app::ResourceService>().AsSingle(content.Resources);
    scene.Bind<zarvo::CoroutineStarter>().AsSingle(content.Routines);
    Share<online::PostGameTickSignal, online::JumperHitSignal, WeaponChargeChangedSignal,
          PawnPerkChargeChangedSignal, online::PlayerShotFiredSignal, PlayerHealthChangedSignal,
          vireo::PawnStuckChangedSignal, online::ChatMessageReceivedSignal, online::ChatWindowToggledSignal,
          online::PawnKilledSignal, online::PredictedProjectileSpawnedSignal, online::LoadoutConfirmedSignal,
          online::LocalZombieChangedSignal, online::LocalPlayerKilledSignal, online::LocalPawnCreatedSignal,
          online::PawnAssetsLoadedSignal, online::PortalEnterSignal, online::PortalExitSignal,
          online::PlayerReadinessesChangedSignal, online::LoadoutChangedSignal>(project, scene);
    engine::GameObject::Create("Scene").AddComponent<Installer>().InstallBindings(scene);
    // Object contexts install once the project context is ready; this run's is empty.
    engine::Resources::RegisterPrefab(zarvo::ProjectContext::ProjectContextPath,
                                      engine::Prefab("ProjectContext", [](engine::GameObject& object) {
                                          object.AddComponent<zarvo::ProjectContext>();
                                      }));
    zarvo::ProjectContext::ProjectContainer();
    zarvo::ProjectContext::SetSceneContainer(&scene);

    // Every pawn and player gets its template.
    vireo::EntityTable& table = match.Client->EntityTable();
    auto manifest = std::make_shared<vireo::EntityManifest>();
    manifest->Entities.resize(table.Count());
    const auto use = [&](const char* entity, const char* facade) {
        auto asset = std::make_shared<vireo::EntityAsset>(classes, nullptr, entity);
        asset->FacadePath = facade;
        manifest->Entities.at(table.FindByName(entity)->SpawnID()) = asset;
    };
    use("Pawn", PawnTemplatePath);
    use("Player", PlayerTemplatePath);
    use(game::BotPlayerEntity::TemplateName, BotPlayerTemplatePath);
    match.Settings->SetEntityManifestAsset(manifest);
}

}  // namespace skyrend::presentation::test
