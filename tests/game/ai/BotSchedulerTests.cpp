/*
 * Exercises the bot task scheduler on its own, without a world: the tests pass in the time, set
 * the priorities by hand and read back which task is active and which callbacks ran. A switch
 * depends on scores kept from earlier updates, so most tests run one update to store a score
 * before changing the priorities.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/ai/BotTaskScheduler.h"

namespace skyrend::game {
namespace {

// Tasks whose priorities the test sets and whose calls it records in order.
struct ScriptedTasks {
    explicit ScriptedTasks(std::vector<float> priorities) : Priorities(std::move(priorities)) {}

    std::vector<float> Priorities;
    std::vector<std::string> Calls;

    // The callbacks capture this and read Priorities by index at call time, so a test can change a
    // score after SetTasks. The object must therefore outlive the scheduler's use of the tasks,
    // and the list must not get shorter.
    std::vector<AITask> Make() {
        std::vector<AITask> tasks;
        for (std::size_t i = 0; i < Priorities.size(); ++i) {
            const std::string name = "T" + std::to_string(i);
            tasks.push_back({0.0f, name, [this, i] { return Priorities[i]; },
                             [this, name](float) { Calls.push_back("update " + name); },
                             [this, name] { Calls.push_back("enter " + name); },
                             [this, name] { Calls.push_back("exit " + name); }});
        }
        return tasks;
    }
};

TEST(BotTaskScheduler, ATaskMustBeatTheActiveTasksEarlierScoreByMoreThanTheMargin) {
    struct Case {
        float Second;
        const char* Expected;
    };
    // Against the stored 0.6, a score of 0.65 leads by only 0.05 and loses, while 0.75 leads by
    // 0.15 and wins.
    for (const Case c : {Case{0.65f, "T0"}, Case{0.75f, "T1"}}) {
        SCOPED_TRACE(c.Second);
        ScriptedTasks script({0.6f, 0.0f});
        BotTaskScheduler scheduler;
        scheduler.SetTasks(script.Make());
        scheduler.Update(1.0, 0.1f);  // T0 stores 0.6
        ASSERT_EQ(scheduler.ActiveTaskName(), "T0");
        script.Priorities[1] = c.Second;
        scheduler.Update(1.3, 0.1f);
        EXPECT_EQ(scheduler.ActiveTaskName(), c.Expected);
    }
}

TEST(BotTaskScheduler, WithoutAnActiveTaskOnlyAScoreAboveTheMarginTakesOver) {
    ScriptedTasks script({0.1f, 0.05f});
    BotTaskScheduler scheduler;
    scheduler.SetTasks(script.Make());
    // SetTasks enters the first task at once, so it has to be dropped to get a scheduler without
    // an active task.
    scheduler.DropActiveTask();
    script.Calls.clear();
    for (double now = 1.0; now < 3.0; now += 1.0 / 30.0) scheduler.Update(now, 1.0f / 30.0f);
    EXPECT_FALSE(scheduler.ActiveTaskName().has_value());
    EXPECT_TRUE(script.Calls.empty());

    // The margin is 0.1 and must be exceeded: a score of exactly 0.1 never took over in two
    // seconds of updates, 0.11 does.
    script.Priorities[1] = 0.11f;
    scheduler.Update(3.5, 0.0f);
    EXPECT_EQ(scheduler.ActiveTaskName(), "T1");
}

TEST(BotTaskScheduler, ASwitchExitsEntersAndUpdatesAtOnceThenUpdatesEveryTenthOfASecond) {
    ScriptedTasks script({0.5f, 0.0f});
    BotTaskScheduler scheduler;
    scheduler.SetTasks(script.Make());
    EXPECT_EQ(script.Calls, (std::vector<std::string>{"enter T0"}));
    scheduler.Update(1.0, 0.1f);
    script.Priorities = {0.5f, 2.0f};
    script.Calls.clear();

    scheduler.Update(1.26, 0.1f);
    EXPECT_EQ(script.Calls, (std::vector<std::string>{"exit T0", "enter T1", "update T1"}));
    script.Calls.clear();
    // The update timer was last set at 1.0 (the switch does not touch it): 1.26 - 1.0 > 0.1 updates at once.
    scheduler.Update(1.27, 0.1f);
    // 1.30 and 1.36 come 0.03 and 0.09 s after the update at 1.27, too early; 1.39 is 0.12 s after
    // it and gives the second update.
    scheduler.Update(1.30, 0.1f);
    scheduler.Update(1.36, 0.1f);
    scheduler.Update(1.39, 0.1f);
    EXPECT_EQ(script.Calls, (std::vector<std::string>{"update T1", "update T1"}));
}

// T0 had stored 5.0, which 0.2 could never beat. Once T0 is dropped the comparison starts from
// zero, so 0.2 clears the margin, and the switch enters T1 without an exit of T0.
TEST(BotTaskScheduler, DroppingTheActiveTaskRunsNoExitAndRescoringStartsFromZero) {
    ScriptedTasks script({5.0f, 0.2f});
    BotTaskScheduler scheduler;
    scheduler.SetTasks(script.Make());
    scheduler.Update(1.0, 0.1f);
    scheduler.DropActiveTask();
    script.Priorities = {0.0f, 0.2f};
    script.Calls.clear();
    scheduler.Update(1.3, 0.1f);
    EXPECT_EQ(scheduler.ActiveTaskName(), "T1");
    EXPECT_EQ(script.Calls, (std::vector<std::string>{"enter T1", "update T1"}));
}

}  // namespace
}  // namespace skyrend::game
