#include "skyrend/composition/GameplayComposition.h"

#include "app/audio/AudioSlots.h"
#include "app/audio/PublishedAudio.h"
#include "camera/CameraInstaller.h"
#include "camera/SceneCameras.h"
#include "devtools/console/DebugConsoleInstaller.h"
#include "effects/EffectTemplates.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/EventSystem.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/overlays/CountdownTimerView.h"
#include "hud/overlays/HUDView.h"
#include "hud/state/HudSignals.h"
#include "input/GameplayInputInstaller.h"
#include "input/UIInputInstaller.h"
#include "netcode/service/VireoGameplayInjector.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnTemplates.h"
#include "presentation/projectiles/ProjectileTrailInstaller.h"
#include "presentation/projectiles/ProjectileViewTemplates.h"
#include "presentation/projectiles/WeaponEffectTemplates.h"
#include "presentation/robots/RobotTemplates.h"
#include "presentation/world/ActorInstallers.h"
#include "presentation/world/ArenaScenes.h"
#include "presentation/world/PickupVisualServiceInstaller.h"
#include "presentation/world/WorldTemplates.h"
#include "skyrend/composition/GameplayRendering.h"
#include "ui/settings/InMatchSettings.h"

namespace skyrend::app {

namespace {

engine::Camera* SceneCamera(engine::Scene& scene) {
    for (engine::GameObject* object : scene.GetRootGameObjects()) {
        if (auto* camera = object->GetComponent<engine::Camera>()) return camera;
    }
    return nullptr;
}

template <class T>
T& List(engine::GameObject& contextObject) {
    T& installer = contextObject.AddComponent<T>();
    contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
    return installer;
}

// The HUD's sounds, from the match's sound table.
void GiveHudSounds(engine::GameObject& contextObject, const hud::GameplayHudObjects& hud) {
    auto& slots = AudioSlots::AddTo(contextObject, *contextObject.GetComponent<zarvo::SceneContext>());
    if (hud.Hud != nullptr) slots.Give("Hud.DodgeReady", hud.Hud->DodgeReadySfx);
    if (hud.Countdown != nullptr) {
        hud::CountdownTimerView::Sounds& audio = hud.Countdown->Audio;
        slots.Give("Countdown.Three", audio.Three)
            .Give("Countdown.Two", audio.Two)
            .Give("Countdown.One", audio.One)
            .Give("Countdown.Starting", audio.Starting)
            .Give("Countdown.Fight", audio.Fight)
            .Give("Countdown.OneMinuteRemaining", audio.OneMinuteRemaining)
            .Give("Countdown.Overtime", audio.Overtime)
            .Give("Countdown.SuddenDeath", audio.SuddenDeath)
            .Give("Countdown.RoundOver", audio.RoundOver)
            .Give("Countdown.Tick", audio.CountdownTick);
    }
}

}  // namespace

void RegisterMatchContent() {
    presentation::RegisterWorldTemplates();
    presentation::RegisterProjectileTemplates();
    effects::RegisterEffectTemplates();
    presentation::RegisterArenaScenes();
    presentation::RegisterRobotTemplates();
    presentation::RegisterPawnTemplates();
    presentation::RegisterWeaponEffectTemplates();
}

void ExtendGameplayScene(engine::Scene& scene, engine::GameObject& contextObject) {
    engine::Camera* camera = SceneCamera(scene);
    if (camera != nullptr) camera->orthographic = true;
    auto& gameplay = List<presentation::GameplayInstaller>(contextObject);
    List<presentation::PickupVisualServiceInstaller>(contextObject);
    auto& cameras = List<presentation::CameraInstaller>(contextObject);
    cameras.GameCamera = camera;
    // The player hears the match from where the camera looks.
    if (engine::AudioSystem* audio = EngineAudio()) cameras.Listener = &audio->Listener();
    auto& sceneCameras = contextObject.AddComponent<presentation::SceneCameras>();
    // The world camera also draws the world-space UI (reticle, tags, damage numbers): it is the UI camera.
    sceneCameras.SetCameras(camera, camera);
    List<presentation::SceneCameraInstaller>(contextObject).Cameras = &sceneCameras;
    gameplay._postProcessCameraObject =
        ComposeGameplayRendering(scene, contextObject, camera).VisibilityCamera;
    // The scene's UI events, as the menus have theirs: the pointer's module, and the gamepad's, which the
    // UI input selection switches on while the gamepad is in use. Both read the UI system's input, which
    // the entry sets.
    engine::GameObject& events = engine::GameObject::Create("EventSystem", scene);
    events.AddComponent<engine::ui::EventSystem>();
    auto& uiInput = List<input::UIInputInstaller>(contextObject);
    uiInput.StandaloneInput = &events.AddComponent<engine::ui::StandaloneInputModule>();
    uiInput.GamepadInput = &events.AddComponent<engine::ui::GamepadPointerInputModule>();
    uiInput.GamepadInput->SetEnabled(false);
    auto& gameplayInput = List<input::GameplayInputInstaller>(contextObject);
    gameplayInput.UsePhaseSignal<hud::GameplayUIStateChangeSignal>();
    gameplayInput.UseWeaponChargeSignal<presentation::WeaponChargeChangedSignal>();
    // Switches the netcode service's view objects on once the scene is up, so facades are made into it.
    auto& injector = contextObject.AddComponent<vireo::VireoGameplayInjector>();
    contextObject.GetComponent<zarvo::SceneContext>()->ListComponent(&injector);
    presentation::AddWorldEffects(scene, *contextObject.GetComponent<zarvo::SceneContext>());
    presentation::AddTrajectory(scene, *contextObject.GetComponent<zarvo::SceneContext>());
    const hud::GameplayHudObjects& hud = hud::InstallGameplayHud(scene, contextObject).Objects;
    devtools::InstallNetworkMonitorGraph(scene, zarvo::ProjectContext::ProjectContainer());
    GiveHudSounds(contextObject, hud);
    // The settings panel the pause panel opens, over the HUD.
    if (hud.Root != nullptr)
        List<ui::InMatchSettingsInstaller>(contextObject).HudRoot = &hud.Root->GetTransform();
    // On touch screens the touch device drives the HUD's sticks and hears its buttons.
    if (hud.Touch != nullptr) {
        gameplayInput.Hud.MoveStick = hud.Touch->MoveStick();
        gameplayInput.Hud.PrimaryStick = hud.Touch->PrimaryStick();
        gameplayInput.Hud.SecondaryStick = hud.Touch->SecondaryStick();
        gameplayInput.Hud.MobileHud = &hud.Touch->GetGameObject();
        gameplayInput.Hud.TouchButtons = hud.Touch;
    }
}

}  // namespace skyrend::app
