/*
 * Turns the installer names of a JSON resource into components on the project context's object,
 * and adds scene-specific installers as scenes are set up. RegisterComposition only registers
 * things: the project context's prefab callback and the scene extension run later, when the object
 * or a scene is made. ProjectInstallerTable decides which names are accepted, while the resource
 * decides which of them are used and in what order. In the scenes, a configured installer takes
 * effect by being listed on the SceneContext that the context object carries.
 */
#include "skyrend/composition/Composition.h"

#include "app/audio/AudioServiceInstaller.h"
#include "app/content/ProjectAtlasInstaller.h"
#include "app/scenes/SceneLoaderInstaller.h"
#include "app/scenes/SceneNames.h"
#include "effects/VisualEffectInstaller.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/Installers.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "hud/chat/ChatHistory.h"
#include "hud/feed/CoinFountainFactory.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/gameplay/HudPawnParts.h"
#include "hud/overlays/CozyBar.h"
#include "hud/overlays/TextPopup.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "online/client/SkyrendServiceInstaller.h"
#include "presentation/pawns/PawnTemplates.h"
#include "presentation/projectiles/ProjectilePoolInstaller.h"
#include "presentation/robots/RobotVisuals.h"
#include "presentation/world/MatchFacadesInstaller.h"
#include "presentation/world/WorldObjectsInstaller.h"
#include "skyrend/composition/BootInstallers.h"
#include "skyrend/composition/GameplayComposition.h"
#include "skyrend/composition/LocalizationInstaller.h"
#include "skyrend/composition/MatchmakingInstaller.h"
#include "skyrend/composition/NotificationsComposition.h"
#include "skyrend/composition/ProjectInstallers.h"
#include "ui/account/AccountComponents.h"
#include "ui/armory/ArmoryComponents.h"
#include "ui/composition/MenusInstaller.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/composition/UiLayoutsInstaller.h"
#include "ui/home/MapVotingResultsView.h"
#include "ui/leaderboard/LeaderboardComponents.h"
#include "ui/profile/ProfileComponents.h"
#include "ui/progression/ProgressionComponents.h"
#include "ui/purchase/PurchaseComponents.h"
#include "ui/rewards/RewardsInstaller.h"
#include "ui/showcase/ShowcaseInstaller.h"

namespace skyrend::app {

namespace {

// Wraps the common case, an installer that needs no constructor arguments or further setup. T has
// to derive from zarvo::MonoInstaller for the returned reference to convert; installers that need
// more have their own lambda in the table.
template <class T>
InstallerFactory Add() {
    return [](engine::GameObject& object) -> zarvo::MonoInstaller& { return object.AddComponent<T>(); };
}

}  // namespace

// Built on the first call and kept for the life of the process, so references into it stay valid.
// The map sorts by name, so the order of the entries below has no effect on the order of
// installation. A key is the name the resource uses and need not match the type:
// "VireoServiceInstaller" adds NetcodeServiceInstaller.
const std::map<std::string, InstallerFactory, std::less<>>& ProjectInstallerTable() {
    static const std::map<std::string, InstallerFactory, std::less<>> table{
        {"ApplicationStateInstaller", Add<ApplicationStateInstaller>()},
        {"LocalizationInstaller", Add<LocalizationInstaller>()},
        {"LoggerInstaller", Add<LoggerInstaller>()},
        {"StorageInstaller", Add<StorageInstaller>()},
        {"SettingsInstaller", Add<SettingsInstaller>()},
        {"CoroutineInstaller",
         [](engine::GameObject& object) -> zarvo::MonoInstaller& {
             // The starter has to be added first, because the installer's constructor takes its
             // address. Both sit on the same object.
             auto& starter = object.AddComponent<zarvo::CoroutineStarter>();
             return object.AddComponent<zarvo::CoroutineInstaller>(&starter);
         }},
        {"ContentInstaller", Add<ContentInstaller>()},
        {"BootServicesInstaller", Add<BootServicesInstaller>()},
        {"SceneLoaderInstaller", Add<SceneLoaderInstaller>()},
        {"ProjectAtlasInstaller", Add<ProjectAtlasInstaller>()},
        {"UiLayoutsInstaller", Add<ui::UiLayoutsInstaller>()},
        {"GamepadCursorInstaller", Add<ui::GamepadCursorInstaller>()},
        {"AudioServiceInstaller", Add<AudioServiceInstaller>()},
        {"VisualEffectInstaller", Add<effects::VisualEffectInstaller>()},
        {"VireoServiceInstaller", Add<NetcodeServiceInstaller>()},
        {"SkyrendServiceInstaller", Add<online::SkyrendServiceInstaller>()},
        {"MatchmakingInstaller", Add<MatchmakingInstaller>()},
        {"MatchFacadesInstaller", Add<presentation::MatchFacadesInstaller>()},
        {"ProjectilePoolInstaller", Add<presentation::ProjectilePoolInstaller>()},
        {"WorldObjectsInstaller", Add<presentation::WorldObjectsInstaller>()},
        {"PawnPresentationInstaller", Add<hud::HudPawnPresentationInstaller>()},
        {"RobotVisualsInstaller", Add<presentation::RobotVisualsInstaller>()},
        {"CozyBarInstaller",
         [](engine::GameObject& object) -> zarvo::MonoInstaller& {
             auto& installer = object.AddComponent<hud::CozyBarInstaller>();
             // Set before the installer is returned, and so before RegisterProjectContext lists
             // it.
             installer.CozyBarTemplate = &hud::CozyBarTemplate();
             return installer;
         }},
        {"ScoreboardDataInstaller", Add<hud::ScoreboardDataInstaller>()},
        {"SignalInstaller", Add<SignalInstaller>()},
        {"SignalsInstaller", Add<SignalsInstaller>()},
        {"DebugMenuInstaller", Add<DebugMenuInstaller>()},
        {"SelfOnlineInstaller", Add<SelfOnlineInstaller>()},
        {"ShowcaseInstaller", Add<ui::ShowcaseInstaller>()},
        {"NotificationsInstaller", Add<NotificationsInstaller>()},
        {"OverlaysInstaller", Add<ui::OverlaysInstaller>()},
        {"ChatHistoryInstaller", Add<hud::ChatHistoryInstaller>()},
        {"RewardsInstaller", Add<ui::RewardsInstaller>()},
        {"PurchaseInstaller", Add<ui::PurchaseInstaller>()},
        {"ArmoryInstaller", Add<ui::ArmoryInstaller>()},
        {"LeaderboardInstaller", Add<ui::LeaderboardInstaller>()},
        {"ProfileInstaller", Add<ui::ProfileInstaller>()},
        {"ProgressionInstaller", Add<ui::ProgressionInstaller>()},
        {"AccountInstaller", Add<ui::AccountInstaller>()},
        {"CoinFactoryInstaller", Add<hud::CoinFactoryInstaller>()},
    };
    return table;
}

// The same path names both the prefab registered here and the JSON document read when the prefab
// is built. The document is not read at registration, so a mistake in it shows only when the
// project context is created.
void RegisterProjectContext(MatchClocks clocks) {
    engine::Resources::RegisterPrefab(
        zarvo::ProjectContext::ProjectContextPath,
        engine::Prefab("ProjectContext", [clocks = std::move(clocks)](engine::GameObject& object) {
            auto& context = object.AddComponent<zarvo::ProjectContext>();
            auto document = engine::Resources::LoadJson(zarvo::ProjectContext::ProjectContextPath);
            // The checks run in this order so that a missing document is never dereferenced. On
            // failure the context component stays on the object with no installers listed, and the
            // match clocks below are not added either.
            if (!document || !document->contains("installers") || !(*document)["installers"].is_array()) {
                engine::Console::LogError("Context/ProjectContext: expected an \"installers\" array");
                return;
            }
            for (const auto& name : (*document)["installers"]) {
                const auto& table = ProjectInstallerTable();
                // An entry that is not a string is treated like an unknown name. For example, the
                // entry 5 skips the lookup, gets table.end() and is logged as "unknown installer
                // 5".
                auto entry = name.is_string() ? table.find(name.get<std::string>()) : table.end();
                if (entry == table.end()) {
                    engine::Console::LogError("Context/ProjectContext: unknown installer " + name.dump());
                    // A null is listed in place of the entry, so the gap is passed on to the
                    // context rather than dropped. The loop goes on, so one run logs every bad
                    // name.
                    context.ListInstaller(nullptr);
                    continue;
                }
                // The factory adds the component at this point, so components are created in the
                // resource's order. A name listed twice runs its factory twice.
                context.ListInstaller(&entry->second(object));
            }
            // Listed after the resource's installers. The clocks are copied, not moved, so the
            // callback still has them if the prefab is built again.
            if (clocks.Any()) {
                auto& installer = object.AddComponent<MatchClocksInstaller>();
                installer.Clocks = clocks;
                context.ListInstaller(&installer);
            }
        }));
}

namespace {

// The menus' reward pop-ups, pooled under the menus' canvas, and their reward fountains, drawn on a layer
// above every screen.
void ExtendMenusScene(engine::GameObject& contextObject) {
    // The canvas must already exist when the extension runs. Without it, neither the pop-ups nor
    // the fountains are installed, and nothing is logged.
    engine::GameObject* canvas = engine::GameObject::Find(MenuCanvasName);
    if (canvas == nullptr) return;
    auto& installer = contextObject.AddComponent<hud::TextPopupFactoryInstaller>();
    installer._popupTemplate = &hud::TextPopupTemplate();
    installer._menuRoot = &canvas->GetTransform();
    contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
    engine::GameObject& layer = engine::GameObject::Create(hud::CoinFactoryInstaller::MenuLayerName);
    layer.GetTransform().SetParent(&canvas->GetTransform(), false);
    engine::ui::RectTransform& area = engine::ui::EnsureRectTransform(layer);
    // Anchors at opposite corners with no extra size make the layer cover its parent: on a canvas
    // 1920 wide, the width is 1920 * (1 - 0) + 0 = 1920.
    area.SetAnchorMin({0.0f, 0.0f});
    area.SetAnchorMax({1.0f, 1.0f});
    area.SetSizeDelta({0.0f, 0.0f});
    // ProjectInstallerTable offers this same installer type, but sets no template or layer on it.
    // This one belongs to the menus scene and is given both before it is listed.
    auto& fountains = contextObject.AddComponent<hud::CoinFactoryInstaller>();
    fountains._coinFountainTemplate = &hud::MenuCoinFountainTemplate();
    fountains._fountainLayer = &layer.GetTransform();
    contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&fountains);
}

}  // namespace

// Both parameters may be left empty: an empty extension is skipped for each scene, and empty
// clocks add no installer.
void RegisterComposition(SceneExtension extend, MatchClocks clocks) {
    RegisterProjectContext(std::move(clocks));
    RegisterMatchContent();
    // One extension goes to both scene registrations and picks its work by scene name. A scene
    // that matches none of the names gets only the caller's extension.
    const SceneExtension extension = [extend = std::move(extend)](engine::Scene& scene,
                                                                  engine::GameObject& contextObject) {
        if (scene.GetName() == scenes::Boot) {
            // Building the boot scene's container builds the boot view and the boot loader, which starts the
            // boot.
            auto& installer = contextObject.AddComponent<BootLoaderInstaller>();
            // The context object must already carry a SceneContext, as the pointer is used without
            // a check.
            contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
        }
        if (scene.GetName() == scenes::Menus) ExtendMenusScene(contextObject);
        // The map vote's outcome replayed while a match is entered.
        if (scene.GetName() == scenes::LoadingScreen) ui::AddMapVotingResults(scene);
        if (scene.GetName() == scenes::Gameplay) ExtendGameplayScene(scene, contextObject);
        // Runs last, so the caller's extension finds the scene's own installers already listed.
        // The test is needed because calling an empty std::function throws.
        if (extend) extend(scene, contextObject);
    };
    RegisterAppScenes(extension);
    ui::RegisterMenusScene(extension);
}

}  // namespace skyrend::app
