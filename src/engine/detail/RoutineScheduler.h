#pragma once
// Runs the routines started on components and resumes each when its wait value is satisfied.
// A routine is never resumed twice in one pass, and a wait yielded during a pass is first
// checked in a later pass, so yielding in a loop cannot spin within a frame.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"
#include "engine/detail/ScratchStack.h"

namespace engine {
class MonoBehaviour;
}

namespace engine::detail {

struct RoutineTask {
    enum class Wait { NextFrame, Seconds, Realtime, Until, While, EndOfFrame, FixedUpdate, Routine };

    Routine routine;
    MonoBehaviour* owner = nullptr;
    Wait wait = Wait::NextFrame;
    double until = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineTask> awaited;
    // A yielded Routine runs as part of this one and ends with it.
    std::shared_ptr<RoutineTask> nested;
    std::int64_t waitFrame = 0;
    std::uint64_t waitPass = 0;
    bool running = true;
    bool executing = false;  // inside MoveNext: its frame must not be destroyed now
};

class RoutineScheduler {
public:
    enum class Point { AfterUpdate, EndOfFrame, AfterFixedUpdate };

    // Runs the first step now. `before` places the new task ahead of it in the resume order.
    std::shared_ptr<RoutineTask> Start(MonoBehaviour& owner, Routine routine,
                                       const RoutineTask* before = nullptr);
    void Stop(RoutineTask& task);
    void StopAll(const MonoBehaviour& owner);
    void Run(Point point) {
        ++_pass;
        // Most points of most frames find no routine at all.
        if (!_tasks.empty()) RunDue(point);
    }
    void Clear();
    std::size_t Count() const { return _tasks.size(); }

private:
    void RunDue(Point point);
    void Resume(const std::shared_ptr<RoutineTask>& task);
    void SetWait(const std::shared_ptr<RoutineTask>& task, const std::any& value);
    // Whether the task's wait is over at `point`; Ask: it is up to its predicate.
    enum class Due { No, Yes, Ask };
    Due DueAt(const RoutineTask& task, Point point) const;
    bool Ready(RoutineTask& task, Point point);
    void Finish(RoutineTask& task);

    std::vector<std::shared_ptr<RoutineTask>> _tasks;
    // Walks copy _tasks: resuming one may start, stop or finish others.
    ScratchStack<std::shared_ptr<RoutineTask>> _scratch;
    std::uint64_t _pass = 0;
};

}  // namespace engine::detail
