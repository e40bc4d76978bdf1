#pragma once
// What the boot sequence needs of the visual effect service: start loading the effect records.

namespace skyrend::app {

class IVisualEffectService {
public:
    virtual ~IVisualEffectService() = default;
    // Starts loading every effect record; later calls do nothing.
    virtual void LoadVisualEffects() = 0;
};

}  // namespace skyrend::app
