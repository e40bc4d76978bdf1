#include "netcode/service/VireoGameplayInjector.h"

#include "engine/WaitInstructions.h"
#include "foundation/di/IContainer.h"

namespace vireo {

void VireoGameplayInjector::Initialize() {
    if (SceneLoader && !_listening) {
        SceneLoader->SceneChanged().Add(this, &VireoGameplayInjector::OnSceneChanged);
        _listening = true;
    }
    ZarvoStartCoroutine(EnableFacadeSpawning());
    const std::optional<std::int32_t> state = ClientMatch ? ClientMatch->GameModeState() : std::nullopt;
    if (state == IClientMatchState::GameOverState) {
        LogWarning(GameOverWarning);
        ZarvoStartCoroutine(ReturnToMenusAfterLoading());
    }
}

engine::Routine VireoGameplayInjector::EnableFacadeSpawning() {
    co_yield engine::WaitForNextFrame{};
    if (VireoService) VireoService->SetSpawnFacades(true);
}

engine::Routine VireoGameplayInjector::ReturnToMenusAfterLoading() {
    while (SceneLoader && SceneLoader->IsLoading()) co_yield engine::WaitForNextFrame{};
    if (SceneLoader) SceneLoader->LoadMenuScene(ScreenId::EndRoundRewards, true);
}

void VireoGameplayInjector::OnSceneChanged(const std::string&, const std::string& newScene) {
    if (newScene != GameplaySceneName || !ProjectilePool) return;
    std::size_t pilots = 0;
    if (ClientMatch) {
        for (const INetworkedEntity& player : ClientMatch->NetworkedPlayers()) {
            ProjectilePool->LoadPlayerProjectiles(player);
            ++pilots;
        }
    }
    ProjectilePool->LoadSpecialWeapons();
    ProjectilePool->ReserveForMatch(pilots);
    if (VireoService) VireoService->ReserveForMatch(pilots);
}

engine::Routine VireoGameplayInjector::DoQuickStart() {
    if (MatchmakingContext) MatchmakingContext->IsMatchRestored = true;
    co_yield engine::WaitForNextFrame{};
    if (RequestJoinSignal) RequestJoinSignal->Fire(JoinTeamNone);
    co_yield engine::WaitForNextFrame{};
    if (CozyBarPressedSignal) CozyBarPressedSignal->Fire();
    co_yield engine::WaitForSeconds{0.5f};
    if (RequestLoadoutSignal) RequestLoadoutSignal->Fire(1);
    for (const char* line :
         {"/sv_add_time -10", "/sv_add_bot 100", "/sv_bot_difficulty still", "/sv_idle_time 86400"}) {
        co_yield engine::WaitForNextFrame{};
        if (SendChatMessageSignal) SendChatMessageSignal->Fire(std::string(line));
    }
}

void VireoGameplayInjector::Dispose() {
    if (SceneLoader && _listening)
        SceneLoader->SceneChanged().Remove(this, &VireoGameplayInjector::OnSceneChanged);
    _listening = false;
}

void VireoGameplayInjector::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    Dispose();
    VireoService.reset();
}

void VireoGameplayInjector::PullInject(zarvo::IContainer& container) {
    VireoService = container.Get<IVireoService>();
    ProjectilePool = container.Get<IProjectilePool>();
    SceneLoader = container.Get<ISceneLoader>();
    ClientMatch = container.Get<IClientMatchState>();
    RequestJoinSignal = container.Get<vireo::RequestJoinSignal>();
    RequestLoadoutSignal = container.Get<vireo::RequestLoadoutSignal>();
    SendChatMessageSignal = container.Get<vireo::SendChatMessageSignal>();
    CozyBarPressedSignal = container.Get<vireo::CozyBarPressedSignal>();
    MatchmakingContext = container.Get<vireo::MatchmakingContext>();
}

}  // namespace vireo
