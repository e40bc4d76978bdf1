/*
 * Turns a request for a reminder in so many seconds into a record with an absolute time, and shows
 * it once that time has come. LocalNotificationService builds the record and hands it to its
 * manager; DesktopNotificationManager holds records in a map by id until Tick finds them due and
 * passes them to the display. The schedule lives in memory only, so it ends with the process, and
 * nothing is shown unless Tick is called.
 */
#include "platform/notifications/LocalNotifications.h"

#include <utility>
#include <vector>

#include "engine/Console.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::platform {

const char* Name(LocalNotificationType type) {
    switch (type) {
        case LocalNotificationType::PlayShardsFilled:
            return "PlayShardsFilled";
        case LocalNotificationType::FreeStoreItem:
            return "FreeStoreItem";
        case LocalNotificationType::DailyChallenges:
            return "DailyChallenges";
        case LocalNotificationType::WeeklyChallenges:
            return "WeeklyChallenges";
        case LocalNotificationType::NewSeason:
            return "NewSeason";
        case LocalNotificationType::NewEvent:
            return "NewEvent";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "Unknown";
}

void LogNotificationDisplay::Show(const LocalNotification& notification) {
    engine::Console::Log("Notification: " + notification.Title + ": " + notification.Body);
}

DesktopNotificationManager::DesktopNotificationManager(std::unique_ptr<INotificationDisplay> display,
                                                       std::function<NotificationClock::time_point()> now)
    : _display(std::move(display)), _now(std::move(now)) {}

void DesktopNotificationManager::InitializeChannel(const std::string& id, const std::string&,
                                                   const std::string&) {
    _channel = id;
}

void DesktopNotificationManager::Schedule(const LocalNotification& notification) {
    // An entry with the same id is replaced, so the later schedule wins.
    _scheduled[notification.Id] = notification;
}

void DesktopNotificationManager::Cancel(std::int32_t id) {
    _scheduled.erase(id);
}

// Works in two passes: due entries leave the map first and are shown afterwards, so a display that
// schedules or cancels cannot upset the walk over the map.
void DesktopNotificationManager::Tick() {
    if (_scheduled.empty()) return;
    const NotificationClock::time_point now = _now();
    std::vector<LocalNotification> due;
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        // A reminder whose time equals now is already due.
        if (it->second.FireTime <= now) {
            due.push_back(std::move(it->second));
            it = _scheduled.erase(it);
        } else {
            ++it;
        }
    }
    // Without a display, due reminders are still removed, just not shown.
    for (const LocalNotification& notification : due)
        if (_display) _display->Show(notification);
}

LocalNotificationService::LocalNotificationService(std::shared_ptr<ILocalNotificationManager> manager,
                                                   std::shared_ptr<zarvo::IZarvoLog> logger,
                                                   std::function<NotificationClock::time_point()> now)
    : _manager(std::move(manager)), _logger(std::move(logger)), _now(std::move(now)) {
    // Channel already holds its default here, because member initialisers run before the
    // constructor's body. Changing it later affects the Group of new reminders but not the channel
    // set up here.
    if (_manager) _manager->InitializeChannel(Channel, "Default", "Default Notifications");
}

void LocalNotificationService::ScheduleNotification(LocalNotificationType type, const std::string& title,
                                                    const std::string& message, std::int32_t seconds) {
    if (_logger)
        _logger->Log("Scheduled Notification [{0}]: {1}: {2} ({3} seconds from now)", Name(type), title,
                     message, seconds);
    if (!_manager) return;
    LocalNotification notification;
    // The id comes from the kind alone, so two reminders of one kind cannot coexist in the desktop
    // manager.
    notification.Id = static_cast<std::int32_t>(type);
    notification.Title = title;
    notification.Body = message;
    notification.Group = Channel;
    // Counted from this object's clock, which should agree with the manager's. Zero or negative
    // seconds give a time that is due at the next Tick.
    notification.FireTime = _now() + std::chrono::seconds(seconds);
    notification.SmallIcon = SmallIconPath;
    notification.LargeIcon = LargeIconPath;
    _manager->Schedule(notification);
}

void LocalNotificationService::CancelNotification(LocalNotificationType type) {
    if (_manager) _manager->Cancel(static_cast<std::int32_t>(type));
}

}  // namespace skyrend::platform
