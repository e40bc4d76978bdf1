/*
 * Forwards coroutine calls and enabled changes to the current World, passing this component along
 * so routines are tied to it.
 */
#include "engine/MonoBehaviour.h"

#include "engine/detail/World.h"

namespace engine {

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
    return detail::World::Current().StartCoroutine(*this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(const Coroutine& coroutine) {
    detail::World::Current().StopCoroutine(*this, coroutine);
}

void MonoBehaviour::StopAllCoroutines() {
    detail::World::Current().StopAllCoroutines(*this);
}

void MonoBehaviour::OnEnabledChanged() {
    // A component already marked dead is not refreshed again.
    if (IsAlive()) {
        detail::World::Current().Refresh(*this);
    }
}

}  // namespace engine
