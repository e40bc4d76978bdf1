#pragma once
// What the window tests read of a running offline match: the client service, the local pilot's pawn, the
// gameplay scene's camera, the match's state and whether the menus are back.

#include <memory>

#include "app/scenes/SceneNames.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "foundation/di/ProjectContext.h"
#include "game/core/GameState.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::app {

inline std::shared_ptr<online::SkyrendClientService> ClientService() {
    return std::dynamic_pointer_cast<online::SkyrendClientService>(
        zarvo::ProjectContext::ProjectContainer().Get<online::ISkyrendClientService>());
}

// nullptr until the local player controls a pawn.
inline game::PawnEntity* LocalPawn() {
    const auto service = ClientService();
    game::SkyrendGameCore* core = service ? service->GameInstance() : nullptr;
    game::PlayerEntity* player = core != nullptr ? core->LocalPlayer() : nullptr;
    return player != nullptr ? dynamic_cast<game::PawnEntity*>(player->ControlledEntity()) : nullptr;
}

// The gameplay scene's first root camera (the game camera), or nullptr.
inline engine::Camera* GameplayCamera() {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(scenes::Gameplay);
    if (scene == nullptr) return nullptr;
    for (engine::GameObject* object : scene->GetRootGameObjects()) {
        if (auto* camera = object->GetComponent<engine::Camera>()) return camera;
    }
    return nullptr;
}

// The client's match is in `state`.
inline bool InState(game::GameState state) {
    const auto service = ClientService();
    return service && service->GameModeState() == static_cast<std::int32_t>(state);
}

// The menus are up and no match scene is open or loading.
inline bool InMenus() {
    return engine::SceneManager::GetSceneByName(scenes::Menus) != nullptr &&
           engine::SceneManager::GetSceneByName(scenes::Gameplay) == nullptr &&
           engine::SceneManager::GetSceneByName(scenes::LoadingScreen) == nullptr;
}

}  // namespace skyrend::app
