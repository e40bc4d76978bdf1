#pragma once
// Decides which reminders to schedule and when, from the player data and the static data: each operation
// cancels its kind, reads the server time and schedules the reminder when its moment lies far enough ahead
// (more than 10 s; the new event at least 1 s), with its texts in the current language.

#include <cstdint>
#include <memory>

#include "app/boot/BootServices.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class IDataService;
class PlayerCache;
class ServerTime;
}  // namespace skyrend::data

namespace skyrend::platform {

class LocalNotificationService;

class NotificationScheduler final : public app::INotificationScheduler {
public:
    static constexpr std::int32_t MinimumSeconds = 10;

    NotificationScheduler(std::shared_ptr<data::IDataService> dataService,
                          std::shared_ptr<data::PlayerCache> cache, std::shared_ptr<zarvo::IZarvoLog> logger,
                          std::shared_ptr<data::ServerTime> serverTime,
                          std::shared_ptr<LocalNotificationService> notifications);

    // Does nothing: the shards' refill is not reminded of.
    void ScheduleShardFillNotification() override {}
    void ScheduleFreeStoreItemNotification() override;
    void ScheduleChallengeNotifications() override;
    void ScheduleNewSeasonNotification() override;
    void ScheduleNewEventNotification();

    // Seconds from the server time to the end of the first running versus event; 0 without one.
    std::int32_t GetSecondsLeftToNextEvent(std::int64_t serverTime) const;

private:
    bool ServerNow(std::int64_t& now) const;

    std::shared_ptr<data::IDataService> _data;
    std::shared_ptr<data::PlayerCache> _cache;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<data::ServerTime> _serverTime;
    std::shared_ptr<LocalNotificationService> _notifications;
};

}  // namespace skyrend::platform
