/*
 * Runs one goal at a time for a bot. Update rescores the list, switches when a rival wins clearly,
 * and otherwise ticks the active task; the callbacks run outside the lock. The lock guards
 * replacing the list and the index against ActiveTaskName, the one reader that takes it.
 */
#include "game/ai/BotTaskScheduler.h"

#include <utility>

namespace skyrend::game {

void BotTaskScheduler::SetTasks(std::vector<AITask> tasks) {
    {
        // std::mutex is not recursive and SetActive locks it again, so this scope must end first.
        std::lock_guard lock(_lock);
        _tasks = std::move(tasks);
        _active.reset();
    }
    if (_tasks.empty()) return;
    SetActive(0);
    if (_tasks.front().EnterState) _tasks.front().EnterState();
}

void BotTaskScheduler::DropActiveTask() {
    SetActive(std::nullopt);
}

void BotTaskScheduler::Clear() {
    std::lock_guard lock(_lock);
    _tasks.clear();
    _active.reset();
}

void BotTaskScheduler::SetActive(std::optional<std::size_t> index) {
    std::lock_guard lock(_lock);
    _active = index;
}

const AITask* BotTaskScheduler::ActiveTask() const {
    return _active ? &_tasks[*_active] : nullptr;
}

std::optional<std::string> BotTaskScheduler::ActiveTaskName() const {
    std::lock_guard lock(_lock);
    if (!_active) return std::nullopt;
    return _tasks[*_active].Name;
}

void BotTaskScheduler::Update(double now, float dt) {
    if (now - _lastFindNewTask > RescoreInterval) {
        _lastFindNewTask = now;
        const std::optional<std::size_t> old = _active;
        std::optional<std::size_t> best = old;
        // A fall in the active task's score counts only at the next pass: one that drops from 9999
        // to 0 still sets a bar of 9999.1 now, and 0.1 a pass later.
        float bestPriority = old ? _tasks[*old].Priority : 0.0f;
        for (std::size_t i = 0; i < _tasks.size(); ++i) {
            AITask& task = _tasks[i];
            task.Priority = task.UpdatePriority ? task.UpdatePriority() : 0.0f;
            if (task.Priority > bestPriority + SwitchMargin) {
                best = i;
                bestPriority = task.Priority;
            }
        }
        if (best != old) {
            SetActive(best);
            if (old && _tasks[*old].ExitState) _tasks[*old].ExitState();
            AITask& next = _tasks[*best];
            if (next.EnterState) next.EnterState();
            if (next.UpdateState) next.UpdateState(dt);
            return;
        }
    }
    if (_active && now - _lastUpdateTask > UpdateInterval) {
        _lastUpdateTask = now;
        if (_tasks[*_active].UpdateState) _tasks[*_active].UpdateState(dt);
    }
}

}  // namespace skyrend::game
