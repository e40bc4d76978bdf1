#pragma once
// The menus' fountain pool for tests: the shipped template drawn on `layer`, its arrivals fired into
// `arrivals` and, with `menus`, its fountains stopped by a menu request. Dispose it before the engine goes.

#include <memory>
#include <utility>

#include "hud/feed/CoinFountainFactory.h"

namespace skyrend::hud::test {

inline std::shared_ptr<CoinFountainFactory> MenuFountainPool(
    engine::Transform* layer,
    std::shared_ptr<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal> arrivals,
    std::shared_ptr<presentation::RequestActiveMenuSignal> menus = nullptr) {
    CoinFountainServices services;
    services.ParticleLifetimeComplete = std::move(arrivals);
    services.RequestActiveMenu = std::move(menus);
    services.DrawLayer = layer;
    auto pool = std::make_shared<CoinFountainFactory>(&MenuCoinFountainTemplate(),
                                                      CoinFactoryInstaller::PoolSize, std::move(services));
    pool->Initialize();
    return pool;
}

}  // namespace skyrend::hud::test
