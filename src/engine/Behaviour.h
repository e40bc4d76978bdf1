#pragma once
// A component that can be switched on and off. Only MonoBehaviours receive callbacks.

#include "engine/Component.h"

namespace engine {

class Behaviour : public Component {
public:
    bool IsEnabled() const { return _enabled; }
    // Calls OnEnable/OnDisable when the change takes effect (the GameObject is active in the
    // hierarchy).
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

protected:
    Behaviour() = default;

private:
    friend class detail::World;
    // Lets the engine react to a change of `enabled`.
    virtual void OnEnabledChanged() {}

    bool _enabled = true;
};

}  // namespace engine
