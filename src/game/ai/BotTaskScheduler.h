#pragma once
// The goal picker of a bot: a list of tasks, each with a priority function and an update action. Every
// RescoreInterval the tasks are rescored in list order and the bot switches only to a task that beats the
// best so far (starting from the active task's previous score) by more than SwitchMargin, so it does not
// flicker between goals. The active task updates every UpdateInterval, and once at once when it takes over.
//
// Match thread only, except ActiveTaskName, which the debug overlay may call from its own thread: it copies
// the name under the scheduler's lock.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace skyrend::game {

struct AITask {
    float Priority = 0.0f;
    std::string Name;
    std::function<float()> UpdatePriority;
    std::function<void(float)> UpdateState;
    std::function<void()> EnterState;  // may be empty
    std::function<void()> ExitState;   // may be empty
};

class BotTaskScheduler {
public:
    static constexpr double RescoreInterval = 0.25;
    static constexpr double UpdateInterval = 0.1;
    static constexpr float SwitchMargin = 0.1f;

    BotTaskScheduler() = default;
    BotTaskScheduler(const BotTaskScheduler&) = delete;
    BotTaskScheduler& operator=(const BotTaskScheduler&) = delete;

    // Replaces the list and makes its first task active (running its enter action).
    void SetTasks(std::vector<AITask> tasks);
    // No active task; its exit action is not run.
    void DropActiveTask();
    // Removes every task (no exit action); the timers stay.
    void Clear();
    void Update(double now, float dt);

    const AITask* ActiveTask() const;
    std::optional<std::string> ActiveTaskName() const;
    const std::vector<AITask>& Tasks() const noexcept { return _tasks; }
    void ResetTimers() noexcept { _lastFindNewTask = _lastUpdateTask = 0.0; }

private:
    void SetActive(std::optional<std::size_t> index);

    std::vector<AITask> _tasks;
    std::optional<std::size_t> _active;
    double _lastFindNewTask = 0.0;
    double _lastUpdateTask = 0.0;
    mutable std::mutex _lock;
};

}  // namespace skyrend::game
