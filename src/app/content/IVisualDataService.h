#pragma once
// What the boot sequence needs of the visual data catalogue: start loading it, and know when it is in.

namespace skyrend::app {

class IVisualDataService {
public:
    virtual ~IVisualDataService() = default;
    // Starts loading every visual record from the "data" bundle; later calls while loaded do nothing.
    virtual void LoadVisualDatas() = 0;
    // True once the records have arrived.
    virtual bool Loaded() const = 0;
};

}  // namespace skyrend::app
