#pragma once
// What the round bars share: the round clock, which shows the mode's timer in whole seconds and never a
// one-second step that reverses the one before it (a timer that goes 10, 9, 10, 9 shows 10, 9, 9), and the
// list of animators kept awake for a while after their last use, and the listening of their signals.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/signals/FireIfBound.h"
#include "game/core/GameState.h"

namespace skyrend::hud {

// Whether a round bar shows in `state`: while a round runs, not before it nor at game over; none for the
// map vote, which leaves the bar as it is.
std::optional<bool> RoundBarShown(game::GameState state);

// Adds or removes `owner`'s `operation` on `signal`, which may be missing.
template <class S, class Owner, class Operation>
void ListenTo(bool add, const std::shared_ptr<S>& signal, Owner* owner, Operation operation) {
    zarvo::ListenIfBound(signal, typename S::ListenerType(owner, operation), add);
}

class RoundClock {
public:
    static constexpr engine::Color StoppedColour{0.5f, 0.5f, 0.5f, 1.0f};
    // The longest time shown; a longer one shows as this.
    static constexpr std::int32_t MaxSeconds = 1'000'000'000;

    explicit RoundClock(std::int32_t shown) : _prevTime(shown) {}

    // The whole seconds to show for `time` (rounded up, within [-1, MaxSeconds]), or none when the label
    // keeps its text.
    std::optional<std::int32_t> Step(double time);
    // A round state change: any one-second step is shown next.
    void ForgetStep() { _prevTimeDiff = 0; }

    // Writes `time` into `label` when the shown second changes ("m:ss").
    void Show(engine::ui::Text* label, double time);
    // Grey while the timer is stopped, white otherwise.
    static void ShowStopped(engine::ui::Text* label, bool stopped);

private:
    std::int32_t _prevTime;
    std::int32_t _prevTimeDiff = 0;
};

// Animators enabled until a wake-until time of the scaled game clock, then switched off.
class AnimatorWakeList {
public:
    // Enables `animator` until now + `duration`; a duration of 0 or less keeps it on with no switch-off.
    void Wake(engine::Animator* animator, float duration);
    // Switches off and forgets every animator whose time has passed.
    void Sleep();
    std::size_t Count() const { return _awake.size(); }

private:
    std::vector<std::pair<engine::Animator*, float>> _awake;
};

}  // namespace skyrend::hud
