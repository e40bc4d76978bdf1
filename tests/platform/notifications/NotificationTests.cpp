// The reminders: each kind cancelled and then scheduled only when its moment lies far enough ahead (a
// table of seconds left around each threshold), two boots in a row leaving one of each kind, no server
// time leaving them cancelled, the running event's end; and the desktop manager showing a reminder once
// when its time comes, on an injected clock. Where the build has libnotify and a session bus answers,
// one reminder goes to the desktop's notifications.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/caches/Pathing.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "data/webservices/UserData.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/notifications/NotificationScheduler.h"
#include "support/RecordingLog.h"

namespace skyrend::platform {
namespace {

using Clock = NotificationClock;
// Server time in seconds. Even with the offsets added in these tests it stays below the int32
// limit of 2,147,483,647, which the event dates need because they are cast to std::int32_t.
constexpr std::int64_t Now = 1'900'000'000;

// Takes the desktop's place and keeps the titles in the order shown, so a test can tell both
// whether a reminder appeared and how many times.
struct Shown final : INotificationDisplay {
    std::vector<std::string> Titles;
    void Show(const LocalNotification& notification) override { Titles.push_back(notification.Title); }
};

// Runs a real scheduler, service and manager over two unrelated clocks: server time starts at Now,
// local time at 5000 seconds. A fire time copied straight from a server date would be far off and
// could not pass by chance. The clock lambdas hold this, so a Rig must stay where it was built,
// and copying is deleted.
struct Rig {
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::DataService> dataService = std::make_shared<data::DataService>(log);
    std::shared_ptr<data::PlayerCache> cache =
        std::make_shared<data::PlayerCache>(log, std::make_shared<data::Pathing>(log), dataService);
    std::shared_ptr<data::ServerTime> serverTime = std::make_shared<data::ServerTime>([] { return 0.0f; });
    Clock::time_point localNow = Clock::time_point(std::chrono::seconds(5000));
    // Not owned. The manager holds the display, so this pointer is good only as long as the
    // manager lives.
    Shown* shown = nullptr;
    std::shared_ptr<DesktopNotificationManager> manager;
    std::shared_ptr<LocalNotificationService> service;
    std::unique_ptr<NotificationScheduler> scheduler;

    // Both arguments are seconds counted from Now and may be negative. A challengeEndsIn of 0 is a
    // special case: it sets ExpirationTime to 0, not to Now, which gives challenges without an
    // expiry.
    explicit Rig(std::int32_t seasonEndsIn, std::int64_t challengeEndsIn = 0) {
        dataService->Configure(data::ParseRecord<data::StaticData>(
            R"({"gameconfig": {"season_id": 2}, "seasons": [{"id": 2, "name": "s", "date_start": 0, "date_end": )" +
            std::to_string(Now + seasonEndsIn) + "}]}"));
        auto user = std::make_shared<data::UserData>();
        user->Challenges.emplace();
        // One challenge for the daily reminder and one for the weekly, with the same expiry, so
        // both kinds cross the threshold in the same table row.
        for (std::int32_t duration : {1, 7}) {
            auto challenge = std::make_shared<data::Challenge>();
            challenge->Duration = duration;
            challenge->ExpirationTime = challengeEndsIn == 0 ? 0 : Now + challengeEndsIn;
            user->Challenges->push_back(challenge);
        }
        cache->UpdateUserData(user);
        auto display = std::make_unique<Shown>();
        // Has to be taken before the move below, which leaves display null.
        shown = display.get();
        manager =
            std::make_shared<DesktopNotificationManager>(std::move(display), [this] { return localNow; });
        service = std::make_shared<LocalNotificationService>(manager, log, [this] { return localNow; });
        scheduler = std::make_unique<NotificationScheduler>(dataService, cache, log, serverTime, service);
        serverTime->SetServerTimestamp(Now);
    }
    // Runs before the members are destroyed, so the cache is disposed while the scheduler built on
    // it still exists.
    ~Rig() { cache->Dispose(); }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // The schedule is keyed by the type's number, so a kind can have at most one pending entry.
    bool Has(LocalNotificationType type) const {
        return manager->Scheduled().contains(static_cast<std::int32_t>(type));
    }
};

// The limit is strict: 10 seconds left schedules nothing, 11 does. The row with 0 also covers
// challenges without an expiry, because Rig turns that argument into ExpirationTime 0.
TEST(NotificationScheduler, EachKindIsScheduledOnlyPastItsThreshold) {
    const struct {
        std::int32_t secondsLeft;
        bool scheduled;
    } cases[] = {{-5, false}, {0, false}, {10, false}, {11, true}, {86400, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        Rig rig(c.secondsLeft, c.secondsLeft);
        rig.scheduler->ScheduleNewSeasonNotification();
        rig.scheduler->ScheduleChallengeNotifications();
        EXPECT_EQ(rig.Has(LocalNotificationType::NewSeason), c.scheduled);
        EXPECT_EQ(rig.Has(LocalNotificationType::DailyChallenges), c.scheduled);
        EXPECT_EQ(rig.Has(LocalNotificationType::WeeklyChallenges), c.scheduled);
        // at() throws on a missing key, so the entry is read only in the rows that expect one.
        if (c.scheduled) {
            const LocalNotification& season =
                rig.manager->Scheduled().at(static_cast<std::int32_t>(LocalNotificationType::NewSeason));
            // With 11 seconds left the reminder is due at 5000 + 11 = 5011 on the local clock.
            EXPECT_EQ(season.FireTime, rig.localNow + std::chrono::seconds(c.secondsLeft))
                << "a difference on the server clock, fixed on the local one";
            EXPECT_EQ(season.Group, "default");
            EXPECT_EQ(season.SmallIcon, "app_icon");
        }
    }
}

TEST(NotificationScheduler, TwoBootsLeaveOneOfEachAndAStaleOneIsCancelledEvenWhenNothingReplacesIt) {
    Rig rig(3600, 7200);
    for (int boot = 0; boot < 2; ++boot) {
        rig.scheduler->ScheduleShardFillNotification();
        rig.scheduler->ScheduleFreeStoreItemNotification();
        rig.scheduler->ScheduleChallengeNotifications();
        rig.scheduler->ScheduleNewSeasonNotification();
    }
    EXPECT_EQ(rig.manager->Scheduled().size(), 3u) << "season, daily and weekly; no store deal, no shards";
    // The season's end comes within the threshold: its reminder goes and no new one comes.
    rig.serverTime->SetServerTimestamp(Now + 3595);
    // The season ends at Now + 3600, so 5 seconds remain. The pending entry has to be removed
    // before the threshold is checked, or the old reminder would survive.
    rig.scheduler->ScheduleNewSeasonNotification();
    EXPECT_FALSE(rig.Has(LocalNotificationType::NewSeason));
    // Without a server time every operation still cancels.
    data::ServerTime unknown([] { return 0.0f; });
    // This scheduler's server time was never set, but it shares the rig's service and so the same
    // schedule. Its cancels therefore reach the daily and weekly entries the two boots left.
    NotificationScheduler blind(rig.dataService, rig.cache, rig.log, std::make_shared<data::ServerTime>(),
                                rig.service);
    blind.ScheduleChallengeNotifications();
    EXPECT_TRUE(rig.manager->Scheduled().empty());
    blind.ScheduleNewEventNotification();
    bool warned = false;
    for (const std::string& line : rig.log->Lines())
        warned = warned || line.find("Could not schedule new event notification") != std::string::npos;
    EXPECT_TRUE(warned);
}

// This kind needs less time than the others: 1 second left is enough, 0 is not. The start lies 10
// seconds before Now, so only the end decides the result.
TEST(NotificationScheduler, TheNewEventReminderFollowsTheRunningEvent) {
    const struct {
        std::int32_t endsIn;
        bool scheduled;
    } cases[] = {{1, true}, {0, false}, {600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endsIn);
        Rig rig(0);
        rig.dataService->SetEvents({{.PlaylistID = 1,
                                     .StartDate = static_cast<std::int32_t>(Now - 10),
                                     .EndDate = static_cast<std::int32_t>(Now + c.endsIn),
                                     .MutatorID = 0}});
        rig.scheduler->ScheduleNewEventNotification();
        EXPECT_EQ(rig.Has(LocalNotificationType::NewEvent), c.scheduled);
    }
    Rig rig(0);
    rig.dataService->SetEvents({{.PlaylistID = 1,
                                 .StartDate = static_cast<std::int32_t>(Now + 100),
                                 .EndDate = static_cast<std::int32_t>(Now + 900),
                                 .MutatorID = 0}});
    // The event starts in 100 seconds and ends in 900, and neither distance is reported.
    EXPECT_EQ(rig.scheduler->GetSecondsLeftToNextEvent(Now), 0) << "an event not yet running";
}

TEST(DesktopNotificationManager, AReminderShowsOnceWhenItsTimeComes) {
    Rig rig(3600);
    rig.scheduler->ScheduleNewSeasonNotification();
    rig.manager->Tick();
    EXPECT_TRUE(rig.shown->Titles.empty());
    // The reminder is due at 5000 + 3600 = 8600. The tick at 8599 is too early, and the one at
    // 8600 shows it, so the due moment itself counts.
    rig.localNow += std::chrono::seconds(3599);
    rig.manager->Tick();
    EXPECT_TRUE(rig.shown->Titles.empty());
    rig.localNow += std::chrono::seconds(1);
    rig.manager->Tick();
    // The clock has not moved since the last tick, so a second title here would mean the shown
    // reminder was still scheduled.
    rig.manager->Tick();
    EXPECT_EQ(rig.shown->Titles, std::vector<std::string>{"notification.newseasontitle"});
    EXPECT_TRUE(rig.manager->Scheduled().empty());
}

TEST(DesktopNotificationManager, TheDesktopsNotificationsTakeAReminderWhereASessionBusAnswers) {
    std::unique_ptr<INotificationDisplay> desktop = MakeDesktopNotificationDisplay("Skyrend tests");
    // The skip returns from the test, so a null display is not dereferenced below.
    if (!desktop) GTEST_SKIP() << "no libnotify in this build, or no notification server on the session bus";
    LocalNotification notification;
    notification.Id = 4;
    notification.Title = "Skyrend test";
    notification.Body = "A reminder from the notification tests";
    // Nothing is checked afterwards; the test passes when the call returns without throwing.
    desktop->Show(notification);
}

}  // namespace
}  // namespace skyrend::platform
