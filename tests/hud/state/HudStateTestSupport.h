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

class FakePawn final : public engine::MonoBehaviour, public NoEntityFacade, public IHudPawn {
public:
    bool Alive = true;
    bool Ghosted = false;
    std::shared_ptr<const data::Perk> EquippedPerk;

    bool IsAlive() const override { return Alive; }
    bool IsGhosted() const override { return Ghosted; }
    std::shared_ptr<const data::Perk> Perk() const override { return EquippedPerk; }
    vireo::MulticastEvent<bool>& PawnFacadeGhostStateChange() override { return _ghost; }
    vireo::MulticastEvent<IHudPawn*>& PawnFacadeDied() override { return _died; }

    void SetGhosted(bool ghosted) {
        Ghosted = ghosted;
        _ghost.Raise(ghosted);
    }
    void Die() {
        Alive = false;
        _died.Raise(static_cast<IHudPawn*>(this));
    }

private:
    vireo::MulticastEvent<bool> _ghost;
    vireo::MulticastEvent<IHudPawn*> _died;
};

inline FakePawn& MakePawn() {
    return engine::GameObject::Create("pawn").AddComponent<FakePawn>();
}

// The local pawn as the HUD view and the health overlay read it.
class FakeViewPawn final : public engine::MonoBehaviour, public NoEntityFacade, public IHudViewPawn {
public:
    bool CarryingBomb = false;
    float RechargeSeconds = 1.0f;

    bool IsCarryingBomb() const override { return CarryingBomb; }
    float DodgeRechargeTime() const override { return RechargeSeconds; }
    vireo::MulticastEvent<IHudViewPawn*>& PawnFacadeRespawned() override { return _respawned; }
    vireo::MulticastEvent<>& PawnDodged() override { return _dodged; }
    void Respawn() { _respawned.Raise(static_cast<IHudViewPawn*>(this)); }
    void Dodge() { _dodged.Raise(); }

private:
    vireo::MulticastEvent<IHudViewPawn*> _respawned;
    vireo::MulticastEvent<> _dodged;
};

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
