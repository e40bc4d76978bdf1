#pragma once
// The gameplay scene's link to the netcode service: one frame after the scene starts it switches view-object
// spawning on (so that the scene's other components are set up first), it preloads the players'
// projectile view objects whenever "Gameplay" becomes the current scene, and when the scene comes up on a
// match that is already over it returns to the menus on the end-of-round rewards screen once loading ends.

#include <memory>

#include "engine/Routine.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "netcode/service/IClientMatchState.h"
#include "netcode/service/IProjectilePool.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/MatchmakingContext.h"
#include "netcode/service/VireoSignals.h"

namespace vireo {

class VireoGameplayInjector : public zarvo::ZarvoBehaviour,
                              public zarvo::IPullInject,
                              public zarvo::IInitialize,
                              public zarvo::IDisposable {
public:
    static constexpr const char* GameOverWarning =
        "Gameplay scene was loaded into a game over state.  We will return to the menus scene as soon as "
        "scene "
        "load finishes.";

    // Pulled from the container (PullInject); any may be absent.
    std::shared_ptr<IVireoService> VireoService;
    std::shared_ptr<IProjectilePool> ProjectilePool;
    std::shared_ptr<ISceneLoader> SceneLoader;
    std::shared_ptr<IClientMatchState> ClientMatch;
    std::shared_ptr<vireo::RequestJoinSignal> RequestJoinSignal;
    std::shared_ptr<vireo::RequestLoadoutSignal> RequestLoadoutSignal;
    std::shared_ptr<vireo::SendChatMessageSignal> SendChatMessageSignal;
    std::shared_ptr<vireo::CozyBarPressedSignal> CozyBarPressedSignal;
    std::shared_ptr<vireo::MatchmakingContext> MatchmakingContext;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;
    void OnSceneChanged(const std::string& oldScene, const std::string& newScene);
    // A development shortcut into a long bot match; nothing in the game starts it.
    engine::Routine DoQuickStart();

protected:
    void OnDestroy() override;

private:
    engine::Routine EnableFacadeSpawning();
    engine::Routine ReturnToMenusAfterLoading();

    bool _listening = false;
};

}  // namespace vireo
