/*
 * Fills the engine's prefab registry with recipes that assemble the robot and flame facades, the
 * flame's fires and its light in code. RegisterRobotTemplates stores the recipes by path, and
 * RobotTemplatePaths returns the facade paths as a list; both build them from RobotNames and
 * TemplatePath, so the two agree. The flame's recipe looks up its two fires and its light by path,
 * so those three have to be registered by the time it runs.
 */
#include "presentation/robots/RobotTemplates.h"

#include "effects/EmitterLook.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "foundation/di/GameObjectContext.h"
#include "game/ai/RobotEntities.h"
#include "game/server/ServerContent.h"
#include "presentation/robots/FlameFacade.h"
#include "presentation/robots/RobotFacade.h"
#include "presentation/robots/RobotInstallers.h"
#include "rendering/Lights.h"

namespace skyrend::presentation {

namespace {

// A name added here is both listed and registered with the robot recipe. The flame's name stays
// out because its template takes a different facade and no installer.
constexpr const char* RobotNames[] = {game::SentryMachineGunTemplateName, game::SentryRocketTemplateName,
                                      game::SentryRailgunTemplateName,    game::DroneMachineGunTemplateName,
                                      game::DroneLightningTemplateName,   game::DroneRocketTemplateName,
                                      game::DroneFlameTemplateName,       game::SuicideRobotTemplateName};

std::string TemplatePath(const char* name) {
    return std::string("Templates/") + name;
}

// Rising, shrinking tongues of fire in the flame's colours (the friendly one warm, the enemy's redder).
void AddFire(engine::GameObject& object, engine::Color core, engine::Color edge) {
    // At 90 particles a second and at most 0.7 seconds of life, about 63 are alive at once, so the
    // limit of 96 does not cut the emission short. A change of rate or lifetime has to be checked
    // against that limit: a rate of 150 would need 105.
    effects::ApplyLook(object.AddComponent<engine::ParticleSystem>(),
                       {.lifetimeMin = 0.4f,
                        .lifetimeMax = 0.7f,
                        .speedMin = 1.2f,
                        .speedMax = 2.0f,
                        .sizeMin = 0.1f,
                        .sizeMax = 0.2f,
                        .first = core,
                        .second = edge,
                        .duration = 1.0f,
                        .rate = 90.0f,
                        .arcDegrees = 30.0f,
                        .radius = 0.35f,
                        .maxParticles = 96,
                        .alpha = {{1.0f, 0.0f}, {0.8f, 0.5f}, {0.0f, 1.0f}},
                        .sortingOrder = 22});
}

}  // namespace

std::vector<std::string> RobotTemplatePaths() {
    std::vector<std::string> paths;
    for (const char* name : RobotNames) paths.push_back(TemplatePath(name));
    paths.push_back(TemplatePath(game::ServerContent::FlameTemplateName));
    return paths;
}

void RegisterRobotTemplates() {
    for (const char* name : RobotNames) {
        // The recipe captures nothing, so one body serves every name in the table; the templates
        // differ only in their path and prefab name.
        engine::Resources::RegisterPrefab(TemplatePath(name),
                                          engine::Prefab(name, [](engine::GameObject& object) {
                                              // The installer and the facade are added before the
                                              // context because the context is handed pointers to
                                              // both.
                                              auto& installer = object.AddComponent<RobotFacadeInstaller>();
                                              auto& facade = object.AddComponent<VireoRobotFacade>();
                                              auto& context = object.AddComponent<zarvo::GameObjectContext>();
                                              context.ListInstaller(&installer);
                                              context.ListComponent(&facade);
                                          }));
    }
    engine::Resources::RegisterPrefab(
        FriendlyFlameEffectPath, engine::Prefab("FriendlyFlame", [](engine::GameObject& object) {
            AddFire(object, {1.0f, 0.95f, 0.69f, 1.0f}, {1.0f, 0.6f, 0.12f, 1.0f});
        }));
    engine::Resources::RegisterPrefab(
        EnemyFlameEffectPath, engine::Prefab("EnemyFlame", [](engine::GameObject& object) {
            AddFire(object, {1.0f, 0.75f, 0.35f, 1.0f}, {0.9f, 0.2f, 0.1f, 1.0f});
        }));
    engine::Resources::RegisterPrefab(FlameLightPath,
                                      engine::Prefab("FlameLight", [](engine::GameObject& object) {
                                          auto& light = object.AddComponent<AnimatedPointLight>();
                                          // The start colour equals the edge colour of the
                                          // friendly fire; the flame facade gets this one light
                                          // template for both sides.
                                          light._startColor = {1.0f, 0.6f, 0.12f, 1.0f};
                                          light._endColor = {1.0f, 0.85f, 0.5f, 1.0f};
                                      }));
    const std::string flame = game::ServerContent::FlameTemplateName;
    engine::Resources::RegisterPrefab(
        TemplatePath(game::ServerContent::FlameTemplateName),
        engine::Prefab(flame, [](engine::GameObject& object) {
            auto& facade = object.AddComponent<VireoFlameFacade>();
            // The three templates are assigned before the facade is listed with the context, so
            // they are in place for whatever the context does with it.
            facade.FriendlyFlameTemplate = engine::Resources::LoadPrefab(FriendlyFlameEffectPath);
            facade.EnemyFlameTemplate = engine::Resources::LoadPrefab(EnemyFlameEffectPath);
            facade.FlameLightTemplate = engine::Resources::LoadPrefab(FlameLightPath);
            // Unlike the robots' contexts, this one lists no installer and so gets no bindings
            // from this recipe.
            auto& context = object.AddComponent<zarvo::GameObjectContext>();
            context.ListComponent(&facade);
        }));
}

}  // namespace skyrend::presentation
