/*
 * Plans reminders for moments given in server time. Each schedule method follows the same path:
 * cancel the old reminder, get the server time, look up the target moment, then let ScheduleIf
 * compare the two and pass the remaining seconds on with translated texts. Cancelling comes first
 * on purpose: when a later step finds no time or data, the outdated reminder is gone rather than
 * left to fire. Nothing is kept between calls, so a changed target takes effect only when its
 * method is called again.
 */
#include "platform/notifications/NotificationScheduler.h"

#include <utility>

#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/GameConfig.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/NewsData.h"
#include "data/staticdata/Season.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "platform/notifications/LocalNotifications.h"

namespace skyrend::platform {

namespace {

// Holds translation keys, not finished texts. They point to string literals, so copies stay valid
// for the whole run.
struct Texts {
    const char* Title;
    const char* Body;
};

Texts TextsOf(LocalNotificationType type) {
    switch (type) {
        case LocalNotificationType::FreeStoreItem:
            return {"notification.freestoreitemtitle", "notification.freestoreitemdescription"};
        case LocalNotificationType::DailyChallenges:
            return {"notification.challengesdailytitle", "notification.challengesdailydescription"};
        case LocalNotificationType::WeeklyChallenges:
            return {"notification.challengesweeklytitle", "notification.challengesweeklydescription"};
        case LocalNotificationType::NewSeason:
            return {"notification.newseasontitle", "notification.newseasondescription"};
        case LocalNotificationType::NewEvent:
            return {"notification.neweventtitle", "notification.neweventdescription"};
        // Leaves the switch to share the return below with values outside the enum, so the result
        // is never without keys.
        case LocalNotificationType::PlayShardsFilled:
            break;
    }
    return {"notification.shardsfilledtitle", "notification.shardsfilleddescription"};
}

}  // namespace

NotificationScheduler::NotificationScheduler(std::shared_ptr<data::IDataService> dataService,
                                             std::shared_ptr<data::PlayerCache> cache,
                                             std::shared_ptr<zarvo::IZarvoLog> logger,
                                             std::shared_ptr<data::ServerTime> serverTime,
                                             std::shared_ptr<LocalNotificationService> notifications)
    : _data(std::move(dataService)),
      _cache(std::move(cache)),
      _logger(std::move(logger)),
      _serverTime(std::move(serverTime)),
      _notifications(std::move(notifications)) {}

// False when there is no time source or it has no time yet; callers then stop after cancelling.
bool NotificationScheduler::ServerNow(std::int64_t& now) const {
    return _serverTime && _serverTime->TryGetServerTime(now);
}

namespace {

// Target and now are both server seconds, and only their difference is passed on, so a wrong clock
// on the machine does not shift the reminder. With minimum 10 and not inclusive, target 1000 at
// now 990 leaves 10 and is skipped, while now 989 leaves 11 and is scheduled. With minimum 1 and
// inclusive, 1 is scheduled and 0 is not.
void ScheduleIf(LocalNotificationService& notifications, LocalNotificationType type, std::int64_t target,
                std::int64_t now, std::int32_t minimum, bool inclusive) {
    const auto seconds = static_cast<std::int32_t>(target - now);
    if (inclusive ? seconds < minimum : seconds <= minimum) return;
    const Texts texts = TextsOf(type);
    notifications.ScheduleNotification(type, Loc::TranslateOrKey(texts.Title),
                                       Loc::TranslateOrKey(texts.Body), seconds);
}

}  // namespace

void NotificationScheduler::ScheduleFreeStoreItemNotification() {
    if (!_notifications) return;
    _notifications->CancelNotification(LocalNotificationType::FreeStoreItem);
    std::int64_t now = 0;
    if (!ServerNow(now) || !_cache) return;
    ScheduleIf(*_notifications, LocalNotificationType::FreeStoreItem, _cache->GetDailyDealsExpirationTime(),
               now, MinimumSeconds, false);
}

void NotificationScheduler::ScheduleChallengeNotifications() {
    if (!_notifications) return;
    // Both kinds are cancelled before the checks, so a missing server time clears both. After that
    // they are judged separately against the same now: one may be scheduled while the other has
    // expired.
    _notifications->CancelNotification(LocalNotificationType::DailyChallenges);
    _notifications->CancelNotification(LocalNotificationType::WeeklyChallenges);
    std::int64_t now = 0;
    if (!ServerNow(now) || !_cache) return;
    ScheduleIf(*_notifications, LocalNotificationType::DailyChallenges,
               _cache->GetDailyChallengesExpirationTime(), now, MinimumSeconds, false);
    ScheduleIf(*_notifications, LocalNotificationType::WeeklyChallenges,
               _cache->GetWeeklyChallengesExpirationTime(), now, MinimumSeconds, false);
}

void NotificationScheduler::ScheduleNewSeasonNotification() {
    if (!_notifications) return;
    _notifications->CancelNotification(LocalNotificationType::NewSeason);
    std::int64_t now = 0;
    if (!ServerNow(now) || !_data) return;
    const auto config = _data->GameConfig();
    // The config names the current season; without a config or a matching season the method ends
    // with the old reminder cancelled.
    const auto season = config ? _data->GetSeason(config->SeasonID) : nullptr;
    if (!season) return;
    ScheduleIf(*_notifications, LocalNotificationType::NewSeason, season->DateEnd, now, MinimumSeconds,
               false);
}

void NotificationScheduler::ScheduleNewEventNotification() {
    if (!_notifications) return;
    _notifications->CancelNotification(LocalNotificationType::NewEvent);
    std::int64_t now = 0;
    if (!ServerNow(now)) {
        if (_logger)
            _logger->LogWarning(
                "Could not schedule new event notification because we did not have server time");
        return;
    }
    const std::int32_t seconds = GetSecondsLeftToNextEvent(now);
    // The seconds are added to now only for ScheduleIf to subtract it again: now 5000 with 40 left
    // gives target 5040 and 40 seconds. With no running event the 0 falls below the minimum of 1,
    // so nothing is scheduled.
    ScheduleIf(*_notifications, LocalNotificationType::NewEvent, now + seconds, now, 1, true);
}

// The start belongs to the event and the end does not: for an event from 100 to 200, time 100
// gives 100 and 199 gives 1, but at 200 it no longer counts. If several run at once, the first in
// the list decides, even if another ends sooner.
std::int32_t NotificationScheduler::GetSecondsLeftToNextEvent(std::int64_t serverTime) const {
    if (!_data) return 0;
    for (const data::VersusEventData& event : _data->Events())
        if (event.StartDate <= serverTime && serverTime < event.EndDate)
            return static_cast<std::int32_t>(event.EndDate - serverTime);
    return 0;
}

}  // namespace skyrend::platform
