/*
 * Requests an animator's controller from the content bundle through a small loader component.
 * AddAnimator creates both components and lists the loader with the object's context, whose
 * injection supplies the services that Initialize needs.
 */
#include "presentation/world/TemplateAnimator.h"

#include "app/content/AnimatorControllerContent.h"
#include "app/content/ResourceService.h"
#include "engine/GameObject.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::presentation {

void AnimatorControllerLoader::PullInject(zarvo::IContainer& container) {
    _resources = container.Get<app::ResourceService>();
    _routines = container.Get<zarvo::CoroutineStarter>();
    _logger = container.Get<zarvo::IZarvoLog>();
}

void AnimatorControllerLoader::Initialize() {
    engine::Animator* animator = _animator.Get();
    // _requested is set only past this check, so a call made while the animator or a service is
    // absent does not use up the single request.
    if (_requested || animator == nullptr || !_resources || !_routines) return;
    _requested = true;
    app::LoadAnimatorController(_resources, *_routines, WorldAnimationBundle, _controller, _logger,
                                *animator);
}

engine::Animator& AddAnimator(engine::GameObject& object, zarvo::GameObjectContext& context,
                              const char* controller) {
    auto& animator = object.AddComponent<engine::Animator>();
    auto& loader = object.AddComponent<AnimatorControllerLoader>();
    // The name and the animator are filled in before the loader is listed, because Initialize
    // reads both.
    loader._controller = controller;
    loader._animator = &animator;
    context.ListComponent(&loader);
    return animator;
}

}  // namespace skyrend::presentation
