/*
 * Decides when a round bar is visible, which second its clock shows and how long its animators
 * stay enabled. RoundClock filters raw times through Step before writing a label, and
 * AnimatorWakeList relies on its owner calling Sleep regularly to switch animators off.
 */
#include "hud/roundstate/RoundClock.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "engine/Time.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/NumberExtensions.h"

namespace skyrend::hud {

std::optional<bool> RoundBarShown(game::GameState state) {
    switch (state) {
        case game::GameState::Idle:
        case game::GameState::Skirmish:
        case game::GameState::Starting:
        case game::GameState::GameOver:
            return false;
        case game::GameState::Progress:
        case game::GameState::Overtime:
        case game::GameState::SuddenDeath:
            return true;
        default:
            return std::nullopt;
    }
}

std::optional<std::int32_t> RoundClock::Step(double time) {
    // The timer comes off the network: a time that is not a number leaves the clock as it is.
    const std::optional<std::int32_t> clamped =
        zarvo::DoubleExtensions::ToClampedInt(std::ceil(time), -1, MaxSeconds);
    // No number came out of the conversion, so the last shown second and step stay as they were.
    if (!clamped) return std::nullopt;
    const std::int32_t seconds = *clamped;
    if (seconds == _prevTime) return std::nullopt;
    const std::int32_t step = seconds - _prevTime;
    // A one-second step back after a one-second step the other way is the timer's jitter, not time.
    if (std::abs(step) == 1 && std::abs(_prevTimeDiff) == 1 && _prevTimeDiff != step) return std::nullopt;
    // Stored for accepted steps only. After 10 then 9 the step is -1; a return to 10 is dropped
    // and changes nothing, so a following 8 is again a step of -1 and shows.
    _prevTimeDiff = step;
    _prevTime = seconds;
    return seconds;
}

void RoundClock::Show(engine::ui::Text* label, double time) {
    const std::optional<std::int32_t> seconds = Step(time);
    if (seconds && label != nullptr) label->SetText(zarvo::LUTUtility::GetMinuteAndSecondsString(*seconds));
}

void RoundClock::ShowStopped(engine::ui::Text* label, bool stopped) {
    if (label != nullptr) label->color = stopped ? StoppedColour : engine::Color::White();
}

void AnimatorWakeList::Wake(engine::Animator* animator, float duration) {
    if (animator == nullptr) return;
    const float now = engine::Time::ScaledTime();
    // Looks for an existing entry first, so an animator has at most one and a repeated wake moves
    // its time.
    for (auto it = _awake.rbegin(); it != _awake.rend(); ++it) {
        if (it->first != animator) continue;
        if (duration > 0.0f) {
            it->second = now + duration;
        } else {
            // Drops the pending switch-off. A reverse iterator's base lies one element further on,
            // so the next one's base is this entry.
            _awake.erase(std::next(it).base());
        }
        animator->SetEnabled(true);
        return;
    }
    if (duration > 0.0f) _awake.emplace_back(animator, now + duration);
    animator->SetEnabled(true);
}

void AnimatorWakeList::Sleep() {
    const float now = engine::Time::ScaledTime();
    // Runs from the back so that an erase does not shift the entries still to be visited.
    for (std::size_t i = _awake.size(); i-- > 0;) {
        if (_awake[i].second >= now) continue;
        // An animator destroyed while awake is just forgotten.
        if (engine::IsAlive(_awake[i].first)) _awake[i].first->SetEnabled(false);
        _awake.erase(_awake.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace skyrend::hud
