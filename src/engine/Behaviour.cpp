/*
 * Stores a component's enabled flag, passes only real changes on to OnEnabledChanged, and combines
 * the flag with the object's state.
 */
#include "engine/Behaviour.h"

#include "engine/GameObject.h"
#include "engine/detail/Activations.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the hook runs, so IsEnabled already gives the new value there.
    _enabled = enabled;
    if (enabled) detail::NoteActivation();
    OnEnabledChanged();
}

bool Behaviour::IsActiveAndEnabled() const {
    return IsAlive() && _enabled && GetGameObject().ActiveInHierarchy();
}

}  // namespace engine
