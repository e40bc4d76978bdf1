/*
 * Binds the animator, weapon views and bones of a pawn's model, each in its own way: a lambda
 * gathers the animator's collaborators, a provider calls the weapon maker on each request, and the
 * bones are bound as an object that already exists.
 */
#include "presentation/world/PawnViewInstaller.h"

#include <utility>

#include "app/content/GameSettings.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/IZarvoLog.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::presentation {

namespace {

// A new weapon view from the maker for every resolution.
class WeaponViewProvider final : public zarvo::ProviderBase<IPawnWeapon, IPawnWeapon> {
public:
    explicit WeaponViewProvider(PawnViewInstaller::WeaponMaker make) : _make(std::move(make)) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::Transient; }
    bool HasInstance() const override { return false; }
    zarvo::ObjectRef Create() override { return zarvo::ObjectRef::From<IPawnWeapon>(_make()); }

private:
    PawnViewInstaller::WeaponMaker _make;
};

}  // namespace

void PawnViewInstaller::InstallBindings(zarvo::IContainer& container) {
    // The pawn animator describes no constructor: it is made here from what the cross-linked context
    // resolves (each collaborator may be absent).
    zarvo::BindMade<IActorAnimator, PawnAnimator>(container, [animator = _animator](zarvo::IContainer& c) {
        // The braces fill the struct by position, so this order must follow the member order of
        // PawnAnimatorSignals. The enclosing lambda captures a copy of the animator reference
        // rather than the installer, so it does not read the installer's fields when it runs.
        PawnAnimatorSignals signals{c.Get<PawnFlagChangedSignal>(),     c.Get<ActorAngleChangedSignal>(),
                                    c.Get<ActorInclineChangedSignal>(), c.Get<ActorSpawnedSignal>(),
                                    c.Get<ActorDiedSignal>(),           c.Get<ActorCurrentVelocitySignal>(),
                                    c.Get<PawnWeaponChangedSignal>()};
        return std::make_shared<PawnAnimator>(c.Get<zarvo::IZarvoLog>(), animator, c.Get<app::GameSettings>(),
                                              std::move(signals), c.Get<app::ISoundPlayer>(),
                                              c.Get<IPresentationClock>());
    }).NonLazy();
    // Calling an empty std::function throws, so the contract is bound only when there is a maker;
    // the provider keeps its own copy of it.
    if (_makeWeapon)
        container.Bind<IPawnWeapon>().ToFactory<IPawnWeapon>(
            std::make_shared<WeaponViewProvider>(_makeWeapon));
    if (_actorbones != nullptr) container.Bind<IPawnBones>().AsSingle(*_actorbones);
}

}  // namespace skyrend::presentation
