#pragma once
// Values a Routine yields to tell the scheduler when to resume it. Routines resume after Update
// and before LateUpdate, except where noted. An empty value, nullptr or any other value waits
// one frame. A yielded Coroutine handle waits until that routine ends; a yielded Routine is
// started on the same component and waited for.

#include <functional>

namespace engine {

struct WaitForNextFrame {};

// Scaled time: a time scale of 0 holds it.
struct WaitForSeconds {
    float seconds = 0.0f;
};

// Unscaled, real time.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};

// Checked once a frame; resumes when the predicate returns true.
struct WaitUntil {
    std::function<bool()> predicate;
};

// Checked once a frame; resumes when the predicate returns false.
struct WaitWhile {
    std::function<bool()> predicate;
};

// Resumes after LateUpdate and gizmo drawing of the current frame.
struct WaitForEndOfFrame {};

// Resumes after the next FixedUpdate pass.
struct WaitForFixedUpdate {};

}  // namespace engine
