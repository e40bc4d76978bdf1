#pragma once
// Handle of a routine started on a MonoBehaviour. Copyable; all copies see the same routine.
// A default-constructed handle refers to no routine and is done.

#include <memory>

namespace engine {

namespace detail {
struct RoutineTask;
class RoutineScheduler;
class World;
}  // namespace detail

class Coroutine {
public:
    Coroutine() = default;
    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    bool operator==(const Coroutine& other) const { return _task == other._task; }

private:
    friend class detail::RoutineScheduler;
    friend class detail::World;
    explicit Coroutine(std::shared_ptr<detail::RoutineTask> task) : _task(std::move(task)) {}
    std::shared_ptr<detail::RoutineTask> _task;
};

}  // namespace engine
