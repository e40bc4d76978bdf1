#include "hud/feed/CoinFountainFactory.h"

#include <utility>

#include "foundation/di/BindHelpers.h"
#include "hud/overlays/TextPopup.h"

namespace skyrend::hud {

using presentation::ParticleAttractor;

CoinFountainFactory::CoinFountainFactory(const engine::Prefab* prefab, int initialSize,
                                         CoinFountainServices services)
    : MonoFactory(prefab, initialSize), _services(std::move(services)) {}

ParticleAttractor* CoinFountainFactory::Spawn() {
    ParticleAttractor* fountain = MonoFactory::Spawn();
    if (fountain == nullptr) return nullptr;
    fountain->ParticleLifetimeComplete = _services.ParticleLifetimeComplete;
    fountain->CoinFountainStarted = _services.CoinFountainStarted;
    fountain->CoinFountainEnded = _services.CoinFountainEnded;
    fountain->TextPopupFactory = _services.TextPopupFactory.get();
    fountain->AudioService = _services.AudioService.get();
    // The pool makes its copies without the menu signal: a copy starts listening on its first use.
    if (!fountain->RequestActiveMenu && _services.RequestActiveMenu) {
        fountain->RequestActiveMenu = _services.RequestActiveMenu;
        fountain->Create();
    }
    return fountain;
}

ParticleAttractor* CoinFountainFactory::Prepare(engine::Transform* parent,
                                                const Handler& onInitialParticleDeath,
                                                const Handler& onParticleAttractorComplete) {
    ParticleAttractor* fountain = Spawn();
    if (fountain == nullptr) return nullptr;
    if (onInitialParticleDeath) fountain->InitialParticleDeathEvent().Add(onInitialParticleDeath);
    if (onParticleAttractorComplete)
        fountain->ParticleAttractorCompleteEvent().Add(onParticleAttractorComplete);
    engine::Transform& transform = fountain->GetTransform();
    transform.SetParent(parent, false);
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    return fountain;
}

namespace {

// Starts a prepared fountain towards a fixed point or a transform to follow.
template <class Destination>
ParticleAttractor* Begin(ParticleAttractor* fountain, engine::Vector3 source, Destination destination,
                         int amount, ParticleAttractor::ParticleType particleType, bool stopOnMenuChange) {
    if (fountain != nullptr)
        fountain->StartCoinFountain(source, destination, amount, particleType, stopOnMenuChange);
    return fountain;
}

}  // namespace

ParticleAttractor* CoinFountainFactory::StartNewCoinFountain(
    engine::Transform* parent, engine::Vector3 source, engine::Vector3 destination, int amount,
    ParticleType particleType, const Handler& onInitialParticleDeath,
    const Handler& onParticleAttractorComplete, bool stopOnMenuChange) {
    return Begin(Prepare(parent, onInitialParticleDeath, onParticleAttractorComplete), source, destination,
                 amount, particleType, stopOnMenuChange);
}

ParticleAttractor* CoinFountainFactory::StartNewCoinFountain(
    engine::Transform* parent, engine::Vector3 source, engine::Transform* toFollow, int amount,
    ParticleType particleType, const Handler& onInitialParticleDeath,
    const Handler& onParticleAttractorComplete, bool stopOnMenuChange) {
    return Begin(Prepare(parent, onInitialParticleDeath, onParticleAttractorComplete), source, toFollow,
                 amount, particleType, stopOnMenuChange);
}

void CoinFactoryInstaller::InstallBindings(zarvo::IContainer& container) {
    container.BindSelf<ParticleAttractor::ParticleLifetimeCompleteSignal>();
    if (_coinFountainTemplate == nullptr) return;
    const engine::Prefab* prefab = _coinFountainTemplate;
    zarvo::BindMade<CoinFountainFactory>(container, [prefab](zarvo::IContainer& c) {
        CoinFountainServices services;
        services.ParticleLifetimeComplete = c.Get<ParticleAttractor::ParticleLifetimeCompleteSignal>();
        services.CoinFountainStarted = c.Get<presentation::CoinFountainStartedSignal>();
        services.CoinFountainEnded = c.Get<presentation::CoinFountainEndedSignal>();
        services.RequestActiveMenu = c.Get<presentation::RequestActiveMenuSignal>();
        services.TextPopupFactory = c.Get<UITextPopFactory>();
        services.AudioService = c.Get<app::AudioService>();
        return std::make_shared<CoinFountainFactory>(prefab, PoolSize, std::move(services));
    });
}

}  // namespace skyrend::hud
