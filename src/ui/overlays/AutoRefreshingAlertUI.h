#pragma once
// The "new" badge of a menu button, tab or row: shown while the player has an unread alert of any kind it
// watches, refreshed whenever such an alert is added or removed. It listens only while enabled and refreshes
// each time it becomes enabled (after the container initialised it), so a badge on a hidden screen catches
// up when the screen shows again.

#include <memory>
#include <vector>

#include "data/webservices/RemoteUserPreferences.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
}
namespace skyrend::data {
class AlertService;
}

namespace skyrend::ui {

class AutoRefreshingAlertUI : public zarvo::ZarvoBehaviour {
public:
    // Designer data.
    engine::GameObject* AlertLayout = nullptr;
    std::vector<data::AlertType> AlertTypes;
    // Injected.
    std::shared_ptr<data::AlertService> AlertService;

    virtual void Initialize();
    void RefreshAlert();
    virtual bool HasAnyAlerts() const;
    bool HasMatchingAlert(data::AlertType type) const;
    void OnAlertAddedOrRemoved(data::AlertType type, std::int32_t id);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isInitialized = false;
    bool _listening = false;
};

}  // namespace skyrend::ui
