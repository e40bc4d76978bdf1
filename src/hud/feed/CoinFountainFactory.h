#pragma once
// The pool of reward fountains (particle attractors) of the HUD and the menus. A fountain is taken from the
// pool, given the services its copies were made without, hung at the origin of a parent with scale one and
// started; it goes back to the pool by itself once its particles have arrived (or it was stopped). With a
// draw layer (the menus' canvas) the fountain hangs under the layer instead, at the parent's origin, so it
// draws above every screen.

#include <memory>

#include "app/audio/AudioService.h"
#include "effects/ParticleAttractor.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "foundation/di/Factories.h"
#include "foundation/di/Installers.h"

namespace skyrend::hud {

// What every fountain of the pool is given; any may be missing.
struct CoinFountainServices {
    std::shared_ptr<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal> ParticleLifetimeComplete;
    std::shared_ptr<presentation::CoinFountainStartedSignal> CoinFountainStarted;
    std::shared_ptr<presentation::CoinFountainEndedSignal> CoinFountainEnded;
    std::shared_ptr<presentation::RequestActiveMenuSignal> RequestActiveMenu;
    std::shared_ptr<presentation::IPopTextFactory> TextPopupFactory;
    std::shared_ptr<app::AudioService> AudioService;
    engine::Transform* DrawLayer = nullptr;
};

class CoinFountainFactory final : public zarvo::MonoFactory<presentation::ParticleAttractor> {
public:
    using ParticleType = presentation::ParticleAttractor::ParticleType;
    // An empty handler is not subscribed.
    using Handler = presentation::ParticleAttractor::AttractorEvent::Handler;

    CoinFountainFactory(const engine::Prefab* prefab, int initialSize, CoinFountainServices services);

    presentation::ParticleAttractor* Spawn() override;

    // The particles fly from `source` to the fixed world point `destination`.
    presentation::ParticleAttractor* StartNewCoinFountain(engine::Transform* parent, engine::Vector3 source,
                                                          engine::Vector3 destination, int amount,
                                                          ParticleType particleType,
                                                          const Handler& onInitialParticleDeath,
                                                          const Handler& onParticleAttractorComplete,
                                                          bool stopOnMenuChange);
    // The particles fly to `toFollow` wherever it moves.
    presentation::ParticleAttractor* StartNewCoinFountain(engine::Transform* parent, engine::Vector3 source,
                                                          engine::Transform* toFollow, int amount,
                                                          ParticleType particleType,
                                                          const Handler& onInitialParticleDeath,
                                                          const Handler& onParticleAttractorComplete,
                                                          bool stopOnMenuChange);

private:
    presentation::ParticleAttractor* Prepare(engine::Transform* parent, const Handler& onInitialParticleDeath,
                                             const Handler& onParticleAttractorComplete);

    CoinFountainServices _services;
};

// The pool of the scene now running, for what the project's container builds and keeps across scenes (the
// menus' screens): `Fixed` when set, else the current scene container's pool, else none.
class SceneCoinFountains {
public:
    std::shared_ptr<CoinFountainFactory> Fixed;
    std::shared_ptr<CoinFountainFactory> Get() const;
};

// Binds ParticleLifetimeCompleteSignal (unless a parent container already has it: one signal for the run)
// and, with a designer template, the fountains' pool, drawn under `_fountainLayer` when one is given.
class CoinFactoryInstaller final : public zarvo::MonoInstaller {
public:
    static constexpr int PoolSize = 5;
    // The menus' layer of fountains, the last child of their canvas.
    static constexpr const char* MenuLayerName = "Fountains";
    const engine::Prefab* _coinFountainTemplate = nullptr;
    engine::Transform* _fountainLayer = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

// The menus' fountain: one emitter per particle type, simulated in its own space and drawn by the UI with
// the type's sprite of the shipped "Fountains" atlas.
const engine::Prefab& MenuCoinFountainTemplate();

}  // namespace skyrend::hud
