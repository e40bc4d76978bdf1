/*
 * Steps coroutines from their start to their removal. Start lists a task and steps it at once;
 * Resume runs one step and hands the yielded value to SetWait, which records what the task waits
 * for. A Run pass walks the tasks in list order, asks DueAt and Ready which waits are over, and
 * resumes those. Endings go through Finish, which is put off while the task's own body is on the
 * stack.
 */
#include "engine/detail/RoutineScheduler.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/Coroutine.h"
#include "engine/MonoBehaviour.h"
#include "engine/WaitInstructions.h"
#include "engine/detail/CallSafely.h"
#include "engine/detail/FrameClock.h"

namespace engine::detail {

// The task is listed before its first step, so that step can already stop it or start others. The
// returned task may have finished: running is then false and it has left _tasks.
std::shared_ptr<RoutineTask> RoutineScheduler::Start(MonoBehaviour& owner, Routine routine,
                                                     const RoutineTask* before) {
    auto task = std::make_shared<RoutineTask>();
    task->routine = std::move(routine);
    task->owner = &owner;
    const auto at =
        std::find_if(_tasks.begin(), _tasks.end(), [&](const auto& t) { return t.get() == before; });
    // With tasks [A, P, B] and before = P the result is [A, child, P, B]. A child that ends in a
    // pass is thus seen as ended when the same pass reaches P.
    _tasks.insert(before != nullptr ? at : _tasks.end(), task);
    Resume(task);
    return task;
}

// A stop from inside the task's own step just clears the flag; Resume sees it once MoveNext
// returns and finishes the task there.
void RoutineScheduler::Stop(RoutineTask& task) {
    if (!task.running) {
        return;
    }
    task.running = false;
    if (!task.executing) {
        Finish(task);
    }
}

void RoutineScheduler::StopAll(const MonoBehaviour& owner) {
    if (std::none_of(_tasks.begin(), _tasks.end(), [&](const auto& task) { return task->owner == &owner; })) {
        return;
    }
    // The copy also shares ownership, so a task stays valid while Finish takes it off _tasks.
    const auto snapshot = _scratch.Of(_tasks);
    for (const auto& task : snapshot) {
        if (task->owner == &owner) {
            Stop(*task);
        }
    }
}

void RoutineScheduler::RunDue(Point point) {
    // Only a resume or a predicate changes what is due, so when neither comes up the walk would do nothing.
    if (std::none_of(_tasks.begin(), _tasks.end(), [&](const auto& task) {
            return task->running && !task->executing && DueAt(*task, point) != Due::No;
        })) {
        return;
    }
    const auto snapshot = _scratch.Of(_tasks);
    for (const auto& task : snapshot) {
        // Checked again for each task, because a resume earlier in the walk may have stopped it.
        if (task->running && !task->executing && Ready(*task, point)) {
            Resume(task);
        }
    }
}

void RoutineScheduler::Clear() {
    const auto snapshot = _scratch.Of(_tasks);
    for (const auto& task : snapshot) {
        Stop(*task);
    }
    _tasks.clear();
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
    if (!task->running) {
        return;
    }
    if (!task->owner->IsAlive()) {
        Stop(*task);
        return;
    }
    bool more = false;
    task->executing = true;
    // A throwing body is finished: `more` stays false.
    CallSafely(task->owner, [&] { more = task->routine.MoveNext(); });
    task->executing = false;
    if (!task->running || !more) {
        task->running = false;
        Finish(*task);
        return;
    }
    SetWait(task, task->routine.Current());
}

// Starts from a plain frame wait, which stays in force for an empty or unknown value, a missing
// predicate and a nested routine that is already done.
void RoutineScheduler::SetWait(const std::shared_ptr<RoutineTask>& task, const std::any& value) {
    const Clock& clock = GetClock();
    task->waitFrame = clock.CurrentFrame();
    task->waitPass = _pass;
    task->predicate = nullptr;
    task->awaited.reset();
    task->wait = RoutineTask::Wait::NextFrame;

    if (const auto* seconds = std::any_cast<WaitForSeconds>(&value)) {
        task->wait = RoutineTask::Wait::Seconds;
        // Scaled time: yielding 0.5 seconds at time 2.0 makes the task due at the first
        // AfterUpdate pass with time at 2.5 or more.
        task->until = clock.time + seconds->seconds;
    } else if (const auto* real = std::any_cast<WaitForSecondsRealtime>(&value)) {
        task->wait = RoutineTask::Wait::Realtime;
        task->until = clock.realtime.load() + real->seconds;
    } else if (const auto* until = std::any_cast<WaitUntil>(&value)) {
        if (until->predicate) {
            task->wait = RoutineTask::Wait::Until;
            task->predicate = until->predicate;
        }
    } else if (const auto* whileTrue = std::any_cast<WaitWhile>(&value)) {
        if (whileTrue->predicate) {
            task->wait = RoutineTask::Wait::While;
            task->predicate = whileTrue->predicate;
        }
    } else if (std::any_cast<WaitForEndOfFrame>(&value) != nullptr) {
        task->wait = RoutineTask::Wait::EndOfFrame;
    } else if (std::any_cast<WaitForFixedUpdate>(&value) != nullptr) {
        task->wait = RoutineTask::Wait::FixedUpdate;
    } else if (const auto* handle = std::any_cast<Coroutine>(&value)) {
        // Waiting on itself would never end; treat it as a plain frame wait.
        if (handle->_task != task) {
            task->wait = RoutineTask::Wait::Routine;
            task->awaited = handle->_task;
        }
    } else if (const auto* nested = std::any_cast<NestedRoutine>(&value)) {
        if (nested->routine != nullptr && !nested->routine->Done()) {
            task->wait = RoutineTask::Wait::Routine;
            auto child = Start(*task->owner, std::move(*nested->routine), task.get());
            // The parent is not executing here, so a stop from the child's first step finished it
            // before nested was set, and Finish could not end the child.
            if (!task->running) {
                Stop(*child);  // the child's first step stopped this routine
                return;
            }
            task->nested = child;
            task->awaited = std::move(child);
        }
    }
}

RoutineScheduler::Due RoutineScheduler::DueAt(const RoutineTask& task, Point point) const {
    if (task.waitPass == _pass) {
        return Due::No;
    }
    using Wait = RoutineTask::Wait;
    switch (task.wait) {
        case Wait::EndOfFrame:
            return point == Point::EndOfFrame ? Due::Yes : Due::No;
        case Wait::FixedUpdate:
            return point == Point::AfterFixedUpdate ? Due::Yes : Due::No;
        default:
            break;
    }
    const Clock& clock = GetClock();
    // The remaining waits are checked only after Update, in a later frame than the yield, so even
    // a wait of zero seconds costs a frame.
    if (point != Point::AfterUpdate || clock.frameCount <= task.waitFrame) {
        return Due::No;
    }
    bool due = true;
    switch (task.wait) {
        case Wait::Seconds:
            due = clock.time >= task.until;
            break;
        case Wait::Realtime:
            due = clock.realtime.load() >= task.until;
            break;
        case Wait::Until:
        case Wait::While:
            return Due::Ask;
        case Wait::Routine:
            // A handle without a task counts as ended.
            due = task.awaited == nullptr || !task.awaited->running;
            break;
        default:
            break;
    }
    return due ? Due::Yes : Due::No;
}

bool RoutineScheduler::Ready(RoutineTask& task, Point point) {
    const Due due = DueAt(task, point);
    if (due != Due::Ask) {
        return due == Due::Yes;
    }
    // Tells a predicate that threw, which ends the routine, from one that returned false.
    bool answered = false;
    bool value = false;
    CallSafely(task.owner, [&] {
        value = task.predicate();
        answered = true;
    });
    if (!answered) {
        Stop(task);
        return false;
    }
    // WaitWhile is over on false: value false compared with "wait is Until" false gives true.
    return value == (task.wait == RoutineTask::Wait::Until);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    task.running = false;
    // Destroying the frame runs destructors of the routine's locals, which may stop routines;
    // move it out first so this task is consistent meanwhile.
    Routine frame = std::move(task.routine);
    task.predicate = nullptr;
    task.awaited.reset();
    if (auto nested = std::move(task.nested)) {
        Stop(*nested);
    }
    std::erase_if(_tasks, [&](const auto& t) { return t.get() == &task; });
}

}  // namespace engine::detail
