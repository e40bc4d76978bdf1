/*
 * Fills the container with the scene loader, the signals and contexts around it, and a telemetry
 * that writes scene loads to the log. The telemetry is settled before the loader is bound, and the
 * loader is then also reachable under its vireo interface. Without a logger the telemetry drops
 * its events silently.
 */
#include "app/scenes/SceneLoaderInstaller.h"

#include "app/scenes/SceneSignals.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

void LoggingSceneTelemetry::StartSceneLoad(const std::string& from, const std::string& to) {
    if (Logger) Logger->Log("Telemetry event SCENE isStart: true from: {0} to: {1}", from, to);
}

void LoggingSceneTelemetry::CompleteSceneLoad(const std::string& from, const std::string& to,
                                              std::int32_t ms) {
    if (Logger) Logger->Log("Telemetry event SCENE isStart: false from: {0} to: {1} ms: {2}", from, to, ms);
}

void SceneLoaderInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindSelves<MenuChangedSignal, GameplayStartRequestedSignal, RequestActiveMenuSignal,
                      BackButtonPressedSignal, KeyBindPromptActiveSignal, EnhancedViewToggledSignal,
                      TopBarInteractableToggledSignal>(container);
    container.BindSelf<StartScreenContext>();
    container.BindSelf<MenuAssetsLoadedSignal>();
    // A fallback: a telemetry the container already yields stays in use, so an installer that
    // supplies another one has to run before this one.
    if (!container.Get<ISceneTelemetry>()) {
        container.Bind<ISceneTelemetry>().AsSingle<LoggingSceneTelemetry>();
    }
    container.BindSelf<SceneLoader>().NonLazy();
    zarvo::BindAlias<vireo::ISceneLoader, SceneLoader>(container);
    zarvo::BindSelves<LandingAnimationCompleteSignal, MainMenuActiveSignal, MatchmakingActiveSignal,
                      GameplayActiveSignal, EndRoundActiveSignal>(container);
    container.BindSelf<HomeMenuContext>();
}

}  // namespace skyrend::app
