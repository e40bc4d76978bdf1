#pragma once
// Doubles of what the HUD reads of its neighbours: a headless engine (scene references need one), a local
// pawn component, the mode intro card, the match, the scene loader and a recorder of fired phases.

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/headless/HeadlessBackend.h"
#include "hud/overlays/HUDView.h"
#include "hud/state/HudServices.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/ISceneLoader.h"
#include "support/online/FakeClientPawn.h"
#include "support/online/FakeClientService.h"

namespace skyrend::hud::test {

inline std::unique_ptr<engine::Engine> MakeHeadlessEngine() {
    engine::EngineConfig config;
    config.backend =
        std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
    return std::make_unique<engine::Engine>(std::move(config));
}

// An entity facade that takes no entity: the HUD only reads its view side.
using NoEntityFacade = online::test::InertFacade;

// The local pawn as the HUD follows it: the shared fake pawn on a scene object (the HUD holds it weakly),
// with the facade's changes at hand.
class FakePawn final : public engine::MonoBehaviour,
                       public NoEntityFacade,
                       public online::test::FakeClientPawn {
public:
    FakePawn() { DodgeRecharge = 1.0f; }

    void SetGhosted(bool ghosted) {
        Ghosted = ghosted;
        Raise(online::PawnEventKind::GhostChanged, ghosted);
    }
    void Die() {
        Alive = false;
        Raise(online::PawnEventKind::Died);
    }
    void Respawn() { Raise(online::PawnEventKind::Respawned); }
    void Dodge() { Raise(online::PawnEventKind::Dodged); }

    engine::GameObject* SceneObject() const override { return &GetGameObject(); }
};
using FakeViewPawn = FakePawn;

inline FakePawn& MakePawn() {
    return engine::GameObject::Create("pawn").AddComponent<FakePawn>();
}

class FakeIntro final : public IModeIntro {
public:
    bool Playing = false;
    int Shows = 0;
    void Show() override {
        ++Shows;
        Playing = true;
    }
    bool IsPlaying() const override { return Playing; }
};

class FakeSceneLoader final : public vireo::ISceneLoader {
public:
    bool Loading = false;
    std::vector<vireo::ScreenId> Loads;
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return _changed; }
    bool IsLoading() const override { return Loading; }
    void LoadMenuScene(vireo::ScreenId menu, bool) override {
        Loads.push_back(menu);
        Loading = true;
    }

private:
    vireo::MulticastEvent<std::string, std::string> _changed;
};

}  // namespace skyrend::hud::test
