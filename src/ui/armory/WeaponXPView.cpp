/*
 * Animates a weapon type's XP bar and label toward the values last set. Init supplies the type,
 * SetXP computes the targets without moving the bar, and a Tween call starts the motion, so they
 * are called in that order. Each frame Update advances the progress object and Draw copies its
 * label and bar value to the widgets. The value last shown is kept in _initialXP, which is where
 * the next tween starts.
 */
#include "ui/armory/WeaponXPView.h"

#include <algorithm>
#include <string>

#include "data/staticdata/WeaponType.h"
#include "effects/DamageNumberAnimation.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/signals/SignalListening.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/LUTUtility.h"
#include "ui/armory/WeaponUtils.h"

namespace skyrend::ui {

namespace {

// Only the first occurrence of each slot is replaced, and a format lacking a slot is left as it is
// there.
std::string Formatted(const char* format, std::int32_t value, std::int32_t max) {
    std::string text = format;
    const auto put = [&text](std::string_view slot, const std::string& with) {
        if (const auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), with);
    };
    put("{0}", std::to_string(value));
    put("{1}", std::to_string(max));
    return text;
}

}  // namespace

void WeaponXPProgress::Init(std::shared_ptr<const data::WeaponType> weaponType) {
    _weaponType = std::move(weaponType);
    _bar = 0.0f;
    _initialXP = 0;
    // Level 0 means that no level was set yet, which keeps the first SetXP from counting as a
    // level-up.
    _currentLevel = 0;
    _isLevelingUp = false;
    _isAtMaxLevel = false;
}

bool WeaponXPProgress::SetXP(std::int32_t level, std::int32_t xp) {
    if (!_weaponType) return false;
    const data::WeaponType* type = _weaponType.get();
    const std::int32_t reached = WeaponUtils::GetLevelXP(type, level);
    const std::int32_t next = WeaponUtils::GetXPToCompleteLevel(type, level);
    // Once raised, the flag survives further SetXP calls until the second fill begins or Init
    // clears it.
    if (_currentLevel != 0 && !_isLevelingUp) _isLevelingUp = _currentLevel < level;
    _currentLevel = level;
    _isAtMaxLevel = reached == next;
    if (_isAtMaxLevel) {
        // At the last level there is no next goal, so the bar shows the previous level's span as
        // full and ignores xp. With goals of 700 and 1000 it reads 300/300.
        _maxXP = reached - WeaponUtils::GetLevelXP(type, level - 1);
        _xp = _maxXP;
    } else {
        // With goals of 100 at level 2 and 250 at level 3, 160 XP at level 2 gives 60 of 150.
        _maxXP = next - reached;
        _xp = xp - reached;
    }
    return true;
}

void WeaponXPProgress::Show(std::int32_t value, const char* format) {
    _label = Formatted(format, value, _maxXP);
    _bar = _maxXP != 0 ? static_cast<float>(value) / static_cast<float>(_maxXP) : 0.0f;
    _initialXP = value;
}

void WeaponXPProgress::Start(bool up, bool bold, float duration) {
    _phase.reset();
    // A full bar at the maximum level has nothing left to animate.
    if (up && _isAtMaxLevel && _initialXP == _xp) return;
    _up = up;
    _format = bold ? BoldXPFormat : StandardXPFormat;
    _end = up ? _xp : 0;
    const auto start = static_cast<float>(_initialXP);
    _label = Formatted(_format, _initialXP, _maxXP);
    Phase phase;
    phase.From = start;
    phase.To = static_cast<float>(_end);
    phase.Duration = duration;
    if (up && _isLevelingUp) {
        // The rest of the old level, then the new level's share of the time.
        const float span = static_cast<float>(_end + _maxXP) - start;
        // Splits the time by distance so both fills run at one speed. From 60 to 30 in the next
        // level with _maxXP 150, span is 120, so a 0.25 s tween spends 0.1875 s on the first fill
        // and 0.0625 s on the second.
        const float first = span > 0.0f ? duration * (static_cast<float>(_maxXP) - start) / span : 0.0f;
        phase.To = static_cast<float>(_maxXP);
        phase.Duration = first;
        phase.NextDuration = duration - first;
    }
    _phase = phase;
}

void WeaponXPProgress::Advance(float seconds) {
    if (!_phase) return;
    Phase& phase = *_phase;
    if (phase.Timer < phase.Duration) {
        phase.Timer += seconds;
        // Timer starts at 0, so Duration is above 0 in this branch and the division is defined.
        // The clamp makes the last step land exactly on To.
        const float t = std::clamp(phase.Timer / phase.Duration, 0.0f, 1.0f);
        auto value = static_cast<std::int32_t>(phase.From + (phase.To - phase.From) * t);
        // The bar wraps at the end of a level.
        if (!_isAtMaxLevel && value == _maxXP) value = 0;
        Show(value, _format);
        phase.LastT = t;
        return;
    }
    // Reached one call after the first fill's last step, because that step returns above.
    if (_up && _isLevelingUp && phase.NextDuration && phase.LastT > 0.999f) {
        _isLevelingUp = false;
        // Read before _phase is overwritten, since phase refers to the same storage.
        const float rest = *phase.NextDuration;
        _phase = Phase{};
        _phase->To = static_cast<float>(_end);
        _phase->Duration = rest;
        return;
    }
    // Ends on the plain format, so the bold of a fanfare lasts only while the bar moves.
    _label = Formatted(StandardXPFormat, _end, _maxXP);
    _phase.reset();
}

void WeaponXPView::Awake() {
    ZarvoBehaviour::Awake();
    // Remembers whether there was a signal to subscribe to, so OnDestroy unsubscribes only in that
    // case.
    _listening = ParticleLifetimeCompleteSignal != nullptr;
    zarvo::SetListening(true, ParticleLifetimeCompleteSignal,
                        zarvo::Listener<presentation::ParticleAttractor::ParticleType>(
                            this, &WeaponXPView::OnParticleLifetimeComplete));
}

void WeaponXPView::OnDestroy() {
    _progress.Stop();
    if (_listening)
        zarvo::SetListening(false, ParticleLifetimeCompleteSignal,
                            zarvo::Listener<presentation::ParticleAttractor::ParticleType>(
                                this, &WeaponXPView::OnParticleLifetimeComplete));
    ParticleLifetimeCompleteSignal.reset();
    ZarvoBehaviour::OnDestroy();
}

void WeaponXPView::Init(std::shared_ptr<const data::WeaponType> weaponType) {
    _progress.Stop();
    _progress.Init(std::move(weaponType));
    if (XPBar != nullptr) XPBar->SetValueWithoutNotify(0.0f);
}

void WeaponXPView::SetXP(std::int32_t level, std::int32_t xp) {
    if (!_progress.SetXP(level, xp)) {
        LogError("You must initialize the xp view with a weapon type");
        return;
    }
    if (LevelLabel != nullptr) {
        const std::string number = zarvo::LUTUtility::GetIntStringFromLUT(level);
        // Without a localization service the label shows the bare term key.
        LevelLabel->SetText(Localization ? Localization->Translate(WeaponLevelTerm, {number})
                                         : std::string(WeaponLevelTerm));
    }
}

void WeaponXPView::Tween(bool up) {
    _progress.Stop();
    // A hidden view still stops its running tween; the targets from SetXP remain for a later call.
    if (!GetGameObject().ActiveInHierarchy() || XPBar == nullptr || XPLabel == nullptr) return;
    _progress.Start(up, false, WeaponXPProgress::StandardAnimationTime);
    Draw();
}

// Unlike Tween, this also starts while the object is inactive.
void WeaponXPView::TweenWithFanfare(bool up) {
    _progress.Stop();
    if (XPBar == nullptr || XPLabel == nullptr) return;
    _progress.Start(up, true, WeaponXPProgress::FanfareAnimationTime);
    Draw();
}

void WeaponXPView::Update() {
    if (!_progress.Running()) return;
    _progress.Advance(engine::Time::DeltaTime());
    // Also runs on the call that ends the tween, which is how the final plain label reaches the
    // widget.
    Draw();
}

void WeaponXPView::Draw() {
    if (XPLabel != nullptr) XPLabel->SetText(_progress.Label());
    if (XPBar != nullptr) XPBar->SetValueWithoutNotify(_progress.Bar());
}

void WeaponXPView::OnParticleLifetimeComplete(presentation::ParticleAttractor::ParticleType type) {
    if (type == presentation::ParticleAttractor::ParticleType::Xp && _xpIcon != nullptr)
        _xpIcon->PlayAnimation();
}

}  // namespace skyrend::ui
