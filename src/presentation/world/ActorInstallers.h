#pragma once
// The bindings that tie an actor's two object contexts together. The facade's context owns the per-actor
// signals (ActorFacadeInstaller); the view's context, cross-linked with the facade's when the model has
// loaded, makes the animator driver that listens to them (ActorVisualInstaller). GameplayInstaller binds the
// gameplay scene's own services.

#include "engine/animation/Animator.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Installers.h"

namespace engine {
class GameObject;
}

namespace skyrend::presentation {

// What an actor view's animator driver answers to besides the actor signals it hears.
class IActorAnimator : public zarvo::IDisposable {
public:
    virtual void PauseAnimation() = 0;
    virtual void ShotFired() = 0;
};

// On a facade's context: the actor signals, one instance each.
class ActorFacadeInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

// On a view's context: the animator driver T, made with the model's animator as an extra constructor
// argument when the container is built. T describes a constructor whose first unresolved parameter is the
// animator (engine::Animator*).
template <class T>
class ActorVisualInstaller : public zarvo::MonoInstaller {
public:
    // ---- designer reference: the model's animator ----
    engine::Animator* _animator = nullptr;

    void InstallBindings(zarvo::IContainer& container) override {
        container.Bind<IActorAnimator>().template AsSingle<T>().WithArguments(_animator).NonLazy();
    }
};

// On the gameplay scene's context: the pickup service and the fog of war over the post-processing camera,
// both made when the container is built.
class GameplayInstaller : public zarvo::MonoInstaller {
public:
    // ---- designer reference ----
    engine::GameObject* _postProcessCameraObject = nullptr;

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
