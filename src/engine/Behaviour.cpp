#include "engine/Behaviour.h"

#include "engine/GameObject.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    OnEnabledChanged();
}

bool Behaviour::IsActiveAndEnabled() const {
    return IsAlive() && _enabled && GetGameObject().ActiveInHierarchy();
}

}  // namespace engine
