#pragma once
// Reminders the game schedules on the machine itself for moments it can compute: the end of the daily
// store deals, of the daily and weekly challenges, of the season and of the running versus event. Every
// schedule first cancels the reminder of its kind, so each kind exists at most once and points at the
// latest known time.
//
// ILocalNotificationManager is the machine's notification facility: one channel, notifications by id,
// scheduled for a time and cancelled by id. A desktop has no scheduler of its own, so
// DesktopNotificationManager keeps the schedule while the game runs and shows each reminder when it is due
// through an INotificationDisplay: the desktop's notifications (libnotify, when the build found it) or the
// engine's log.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/tickers/ITickable.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::platform {

// The value is also the notification's id.
enum class LocalNotificationType : std::int32_t {
    PlayShardsFilled = 0,
    FreeStoreItem = 1,
    DailyChallenges = 2,
    WeeklyChallenges = 3,
    NewSeason = 4,
    NewEvent = 5
};
const char* Name(LocalNotificationType type);

using NotificationClock = std::chrono::system_clock;

struct LocalNotification {
    std::int32_t Id = 0;
    std::string Title;
    std::string Body;
    std::string Group;
    NotificationClock::time_point FireTime;
    std::string SmallIcon;
    std::string LargeIcon;
};

class ILocalNotificationManager {
public:
    virtual ~ILocalNotificationManager() = default;
    virtual void InitializeChannel(const std::string& id, const std::string& name,
                                   const std::string& description) = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    // Nothing when none of that id is scheduled.
    virtual void Cancel(std::int32_t id) = 0;
};

class INotificationDisplay {
public:
    virtual ~INotificationDisplay() = default;
    virtual void Show(const LocalNotification& notification) = 0;
};

// Shows a due reminder as a line of the engine's log.
class LogNotificationDisplay final : public INotificationDisplay {
public:
    void Show(const LocalNotification& notification) override;
};

// The desktop's own notifications; nullptr when the build has no libnotify or no session bus answers.
std::unique_ptr<INotificationDisplay> MakeDesktopNotificationDisplay(const std::string& application);

class DesktopNotificationManager final : public ILocalNotificationManager, public zarvo::ITickable {
public:
    DesktopNotificationManager(std::unique_ptr<INotificationDisplay> display,
                               std::function<NotificationClock::time_point()> now = NotificationClock::now);

    void InitializeChannel(const std::string& id, const std::string& name,
                           const std::string& description) override;
    void Schedule(const LocalNotification& notification) override;
    void Cancel(std::int32_t id) override;
    // Shows the reminders now due, each once.
    void Tick() override;

    const std::map<std::int32_t, LocalNotification>& Scheduled() const { return _scheduled; }
    const std::string& Channel() const { return _channel; }

private:
    std::unique_ptr<INotificationDisplay> _display;
    std::function<NotificationClock::time_point()> _now;
    std::map<std::int32_t, LocalNotification> _scheduled;
    std::string _channel;
};

class LocalNotificationService {
public:
    std::string SmallIconPath = "app_icon";
    std::string LargeIconPath = "app_icon";
    std::string Channel = "default";

    LocalNotificationService(std::shared_ptr<ILocalNotificationManager> manager,
                             std::shared_ptr<zarvo::IZarvoLog> logger,
                             std::function<NotificationClock::time_point()> now = NotificationClock::now);

    void ScheduleNotification(LocalNotificationType type, const std::string& title,
                              const std::string& message, std::int32_t seconds);
    void CancelNotification(LocalNotificationType type);

private:
    std::shared_ptr<ILocalNotificationManager> _manager;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::function<NotificationClock::time_point()> _now;
};

}  // namespace skyrend::platform
