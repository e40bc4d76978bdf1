#include "app/scenes/SceneLoaderInstaller.h"

#include "app/scenes/SceneSignals.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::app {

namespace {

// The client game service, looked up when first used: the loader exists before any match does.
class ClientServiceLink final : public IGameplaySceneClient {
public:
    explicit ClientServiceLink(zarvo::IContainer& container) : _container(&container) {}
    void SetPauseReplay(bool pause) override {
        if (online::SkyrendClientService* client = Client()) client->SetPauseReplay(pause);
    }
    bool ReplayMode() const override {
        const online::SkyrendClientService* client = Client();
        return client != nullptr && client->ReplayMode();
    }
    std::size_t PawnCount() const override {
        const online::SkyrendClientService* client = Client();
        return client == nullptr ? 0 : client->Pawns().size();
    }

private:
    online::SkyrendClientService* Client() const {
        if (!_client) {
            _client = std::dynamic_pointer_cast<online::SkyrendClientService>(
                _container->Get<vireo::ISkyrendClientService>());
        }
        return _client.get();
    }

    zarvo::IContainer* _container;
    mutable std::shared_ptr<online::SkyrendClientService> _client;
};

}  // namespace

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
    if (!container.Get<IGameplaySceneClient>()) {
        container.Bind<IGameplaySceneClient>().AsSingle(std::make_shared<ClientServiceLink>(container));
    }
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
