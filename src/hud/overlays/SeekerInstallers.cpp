/*
 * Three installers share one helper: each picks the designer's template, or the built-in one when
 * none is set, and passes it on with its pool size to be bound as a factory.
 */
#include "hud/overlays/SeekerInstallers.h"

#include <memory>

#include "foundation/di/BindHelpers.h"

namespace skyrend::hud {

namespace {

template <class Factory>
void BindPool(zarvo::IContainer& container, const engine::Prefab& prefab, int size) {
    // The maker keeps a reference to the prefab, not a copy, so the prefab must still exist when
    // the container runs it.
    zarvo::BindMade<Factory>(container, [&prefab, size](zarvo::IContainer&) {
        return std::make_shared<Factory>(&prefab, size);
    }).NonLazy();
}

}  // namespace

void XPCoinInstaller::InstallBindings(zarvo::IContainer& container) {
    BindPool<effects::XPCoinFactory>(
        container, _xpCoinTemplate != nullptr ? *_xpCoinTemplate : effects::XPCoinTemplate(), PoolSize);
}

void BountyIndicatorInstaller::InstallBindings(zarvo::IContainer& container) {
    BindPool<effects::BountyIndicatorFactory>(
        container,
        _bountyIndicatorTemplate != nullptr ? *_bountyIndicatorTemplate : effects::BountyIndicatorTemplate(),
        PoolSize);
}

void DustParticleInstaller::InstallBindings(zarvo::IContainer& container) {
    BindPool<presentation::DustParticleFactory>(
        container, _dustTemplate != nullptr ? *_dustTemplate : presentation::DustParticleTemplate(),
        PoolSize);
}

}  // namespace skyrend::hud
