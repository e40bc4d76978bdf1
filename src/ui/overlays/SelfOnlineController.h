#pragma once
// One account plays on one device at a time: when the notification channel reports that the player's own
// account came online on another device, the guard ends a running match connection and shows a box whose
// only answer restarts the application. A report that carries this device's own id is its own sign-in and
// changes nothing; a report without presence data counts as another device.

#include <functional>
#include <memory>
#include <string>

#include "foundation/di/IDisposable.h"
#include "online/notifications/RTNService.h"

namespace zarvo {
class IZarvoLog;
}
namespace vireo {
class IVireoService;
}
namespace skyrend::app {
class IMessageBox;
}
namespace skyrend::data {
class ApplicationReloadSignal;
}
namespace skyrend::online {
class IMatchmakingClient;
}

namespace skyrend::ui {

class SelfOnlineController final : public zarvo::IDisposable {
public:
    static constexpr const char* SelfOnlineEvent = "self-online";

    SelfOnlineController(std::shared_ptr<zarvo::IZarvoLog> logger,
                         std::shared_ptr<data::ApplicationReloadSignal> applicationReloadSignal,
                         std::shared_ptr<online::RTNEventReceivedSignal> rtnEventReceivedSignal,
                         std::shared_ptr<app::IMessageBox> messageBox,
                         std::shared_ptr<vireo::IVireoService> vireoService,
                         std::shared_ptr<online::IMatchmakingClient> clientService, std::string deviceID);
    ~SelfOnlineController();
    SelfOnlineController(const SelfOnlineController&) = delete;
    SelfOnlineController& operator=(const SelfOnlineController&) = delete;

    void Dispose() override;
    void OnRTNEventReceived(const std::string& eventType, const online::RTNRecord& eventData);

private:
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<data::ApplicationReloadSignal> _applicationReloadSignal;
    std::shared_ptr<online::RTNEventReceivedSignal> _rtnEventReceivedSignal;
    std::shared_ptr<app::IMessageBox> _messageBox;
    std::shared_ptr<vireo::IVireoService> _vireoService;
    std::shared_ptr<online::IMatchmakingClient> _clientService;
    std::string _deviceID;
};

}  // namespace skyrend::ui
