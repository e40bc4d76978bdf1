/*
 * Carries values and events from animations over to labels, sliders, images, transforms and
 * materials. Some components are polled: the animation changes a public field and the next Update
 * turns it into a look. Others act when a clip event reaches an operation through their name table
 * or, for the random variant, when an animator enters a state. The XP bar needs Populate before
 * its frames mean anything, since that works out the phases that Tick draws.
 */
#include "ui/animationevents/AnimationEvents.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::ui {

namespace {

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Equal ends give 0 instead of a division by zero; 150 between 100 and 300 gives 0.25.
float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

void Show(const std::map<std::string, std::vector<engine::GameObject*>, std::less<>>& nodes,
          std::string_view name, bool active) {
    const auto found = nodes.find(name);
    if (found == nodes.end()) return;
    for (engine::GameObject* node : found->second)
        if (node != nullptr) node->SetActive(active);
}

}  // namespace

// ---- TriggerAnimator ----

void TriggerAnimator::SetTrigger(std::string_view name) {
    // The trail records the name even when no node is listed under it. Hiding comes after showing,
    // so a node listed in both maps ends up hidden.
    _trail.emplace_back(name);
    Show(Shows, name, true);
    Show(Hides, name, false);
}

void TriggerAnimator::SetBool(std::string_view name, bool value) {
    _bools[std::string(name)] = value;
}

bool TriggerAnimator::GetBool(std::string_view name) const {
    const auto found = _bools.find(name);
    return found != _bools.end() && found->second;
}

int TriggerAnimator::Triggered(std::string_view name) const {
    return static_cast<int>(std::count(_trail.begin(), _trail.end(), name));
}

// ---- AE_AnimateSlider ----

std::string AE_AnimateSlider::XPData::ToString() const {
    return "XPData: Level: " + std::to_string(Level) + ", LevelDisplayXP: " + std::to_string(LevelDisplayXP) +
           ", StartDisplayXP: " + std::to_string(StartDisplayXP) +
           ", EndDisplayXP: " + std::to_string(EndDisplayXP) + ", IsMax: " + (IsMax ? "True" : "False");
}

void AE_AnimateSlider::Awake() {
    if (_animator == nullptr) engine::Console::LogWarning("_animator is null!");
    // Only whether the prefix is empty matters, and that is read once here. Populate's label goes
    // by _showPrefix, so Awake has to run before it.
    _showPrefix = !_levelPrefix.empty();
}

std::string AE_AnimateSlider::Translate(std::string_view term,
                                        const std::vector<std::string>& parameters) const {
    return Localization ? Localization->Translate(term, parameters) : std::string(term);
}

std::string AE_AnimateSlider::LevelLabel(std::int32_t level) const {
    return _showPrefix ? Translate("armory.weaponlevel", {std::to_string(level)}) : std::to_string(level);
}

void AE_AnimateSlider::SetRankNumber(std::int32_t rank) {
    if (_levelText != nullptr) _levelText->SetText(std::to_string(rank));
}

// getXPRequired gives running totals, so a level spans from the total of the level below to its
// own. With 100, 250 and 450 for levels 4, 5 and 6 and a higher one for level 7, level 5 is 150 XP
// wide, and a gain from 130 to 310 runs from 30 to 150 in it; in level 6 the same gain runs from 0
// to 60 of 200.
AE_AnimateSlider::XPData AE_AnimateSlider::CalculatePhase(
    std::int32_t level, std::int32_t totalStartXP, std::int32_t totalEndXP, bool start,
    const XPToCompleteLevelHandler& getXPRequired) const {
    const auto required = [&](std::int32_t l) { return getXPRequired ? getXPRequired(l) : 0; };
    const std::int32_t lo = required(level - 1);
    const std::int32_t hi = required(level);
    const std::int32_t next = required(level + 1);
    XPData phase;
    phase.Level = level;
    // A zero requirement for this level or the next marks the top level. A missing handler answers
    // 0 throughout, so it counts as the top level too.
    phase.IsMax = hi == 0 || next == 0;
    phase.LevelDisplayXP = phase.IsMax ? 0 : hi - lo;
    // Clamping cuts the gain at the level's borders, so below the top level the first of two
    // phases ends with a full bar and the second starts from an empty one.
    const auto clamp = [&](std::int32_t xp) { return xp < lo ? lo : (xp > hi ? hi : xp); };
    phase.StartDisplayXP = clamp(totalStartXP) - lo;
    phase.EndDisplayXP = clamp(totalEndXP) - lo;
    const auto range = [&](std::int32_t xp) {
        return std::to_string(xp) + ", not in the range of level " + std::to_string(level) + " [" +
               std::to_string(lo) + ", " + std::to_string(hi) + "]";
    };
    // Each phase checks only its own end of the gain, as the other may lie in another level; the
    // top level has no upper limit to check. These are warnings only, and the clamped numbers are
    // used either way.
    if (!phase.IsMax) {
        if (start && (totalStartXP < lo || totalStartXP > hi))
            engine::Console::LogWarning("Start xp was " + range(totalStartXP) + "\n" + phase.ToString());
        if (!start && (totalEndXP < lo || totalEndXP > hi))
            engine::Console::LogWarning("End xp was " + range(totalEndXP) + ", startXP: " +
                                        std::to_string(totalStartXP) + "\n" + phase.ToString());
    } else {
        if (start && totalStartXP < lo)
            engine::Console::LogWarning("MaxXP: Start xp was " + range(totalStartXP) + "\n" +
                                        phase.ToString());
        if (!start && totalEndXP < lo)
            engine::Console::LogWarning("MaxXP: End xp was " + range(totalEndXP) + ", startXP: " +
                                        std::to_string(totalStartXP) + "\n" + phase.ToString());
    }
    return phase;
}

void AE_AnimateSlider::Populate(std::string levelUpParam, std::int32_t startLevel, std::int32_t endLevel,
                                std::int32_t totalStartXP, std::int32_t totalEndXP,
                                XPToCompleteLevelHandler getXPRequired) {
    // Only warns: a lower end level is then drawn as a single phase of startLevel.
    if (endLevel < startLevel)
        engine::Console::LogWarning("Level has decreased, this is not currenty supported, startLevel: " +
                                    std::to_string(startLevel) + ", endLevel: " + std::to_string(endLevel));
    // Far outside the 0 to 1 an animation gives, so that the next Tick draws even if value is
    // still 0.
    _previousValue = -2147483648.0f;
    _isTwoPhase = startLevel < endLevel;
    value = 0.0f;
    _hasTriggeredLevelUp = false;
    _levelUpParam = std::move(levelUpParam);
    _phase1 = CalculatePhase(startLevel, totalStartXP, totalEndXP, true, getXPRequired);
    if (_isTwoPhase && _phase1.IsMax)
        engine::Console::LogWarning("Level was calculated as max level but we are leveling up? startLevel: " +
                                    std::to_string(startLevel) + ", endLevel: " + std::to_string(endLevel) +
                                    "\n" + _phase1.ToString());
    if (_isTwoPhase) {
        _phase2 = CalculatePhase(endLevel, totalStartXP, totalEndXP, false, getXPRequired);
        // The share of the gain that lies before the level-up, so that with neighbouring levels
        // both phases move at the same XP per unit of value. From 130 to 310, with level 5 done at
        // 250, it is 120 / 180, about 0.67.
        const std::int32_t levelDone = getXPRequired ? getXPRequired(_phase1.Level) : 0;
        _secondPhaseT = InverseLerp(static_cast<float>(totalStartXP), static_cast<float>(totalEndXP),
                                    static_cast<float>(levelDone));
    }
    if (_levelText != nullptr) _levelText->SetText(LevelLabel(startLevel));
    if (_baseXPSlider != nullptr)
        _baseXPSlider->SetValueWithoutNotify(_phase1.StartDisplayXP < _phase1.LevelDisplayXP
                                                 ? static_cast<float>(_phase1.StartDisplayXP) /
                                                       static_cast<float>(_phase1.LevelDisplayXP)
                                                 : 1.0f);
    if (_xpSlider != nullptr) _xpSlider->SetValueWithoutNotify(0.0f);
    // Keeps the first position drawn after this silent, as Tick plays no sound while it finds this
    // number.
    _previousNumerator = -1.0f;
}

void AE_AnimateSlider::Tick() {
    if (value == _previousValue) return;
    // In the new level none of the XP was there before the gain, so the base bar is emptied.
    if (_hasTriggeredLevelUp && _baseXPSlider != nullptr) _baseXPSlider->SetValueWithoutNotify(0.0f);
    // Chosen before the level-up test below, so the frame that crosses the border still draws the
    // first phase, clamped to its end. The next change of value draws the second.
    const XPData& phase = _hasTriggeredLevelUp ? _phase2 : _phase1;
    float t = value;
    // Stretches each part of value to a full 0 to 1. With the border at 2/3, a value of 5/6 is
    // halfway through the second phase: 30 of 60 XP, shown as 30/200.
    if (_isTwoPhase)
        t = _hasTriggeredLevelUp ? InverseLerp(_secondPhaseT, 1.0f, value)
                                 : InverseLerp(0.0f, _secondPhaseT, value);
    const float x = Lerp(static_cast<float>(phase.StartDisplayXP), static_cast<float>(phase.EndDisplayXP), t);
    const auto n = static_cast<std::int32_t>(x);
    if (n < 0)
        engine::Console::LogWarning("Numerator below 0: " + std::to_string(n) + "\n" + phase.ToString());
    if (n > phase.LevelDisplayXP)
        engine::Console::LogWarning("Numerator out of range: " + std::to_string(n) + "\n" + phase.ToString());
    if (phase.IsMax && n >= phase.LevelDisplayXP) {
        if (_xpText != nullptr) _xpText->SetText(Translate("general.maxlevel"));
        if (_xpSlider != nullptr) _xpSlider->SetValueWithoutNotify(1.0f);
    } else {
        if (_xpText != nullptr)
            _xpText->SetText(std::to_string(n) + "/" + std::to_string(phase.LevelDisplayXP));
        if (_xpSlider != nullptr && phase.LevelDisplayXP != 0)
            _xpSlider->SetValueWithoutNotify(x / static_cast<float>(phase.LevelDisplayXP));
    }
    if (HasAudioService && _tickAudio && x != _previousNumerator) {
        if (_previousNumerator != -1.0f) _tickAudio();
        _previousNumerator = x;
    }
    if (_isTwoPhase && !_hasTriggeredLevelUp && value >= _secondPhaseT) {
        _hasTriggeredLevelUp = true;
        if (_animator != nullptr) _animator->SetTrigger(_levelUpParam);
        if (_levelText != nullptr) _levelText->SetText(LevelLabel(_phase2.Level));
        // The second phase is not drawn until value changes again, so the top-level text is set at
        // once.
        if (_phase2.IsMax && _xpText != nullptr) _xpText->SetText(Translate("general.maxlevel"));
    }
    _previousValue = value;
}

// ---- the others ----

void AE_AnimateNumber::Update() {
    if (text != nullptr)
        text->SetText(prefix + std::to_string(static_cast<std::int32_t>(Lerp(
                                   static_cast<float>(startValue), static_cast<float>(endValue), value))));
    if (value != _oldValue) {
        _oldValue = value;
        if (_tickAudio) _tickAudio();
    }
}

const AnimationEventTable<AE_PlayAnimation>& AE_PlayAnimation::Events() {
    static const AnimationEventTable<AE_PlayAnimation> table{
        {{"SetTrigger", &AE_PlayAnimation::SetTrigger},
         {"SetBool", &AE_PlayAnimation::SetBool},
         {"ClearTrigger", &AE_PlayAnimation::ClearTrigger}}};
    return table;
}

namespace {

// Gives null for a negative or too large index, so an event with a wrong slot number does nothing.
UiAnimator* Slot(const std::vector<UiAnimator*>& slots, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < slots.size()
               ? slots[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

void AE_PlayAnimation::SetTrigger(const engine::AnimationEvent& event) {
    if (UiAnimator* animator = Slot(_animator, event.intParameter))
        animator->SetTrigger(event.stringParameter);
}

void AE_PlayAnimation::SetBool(const engine::AnimationEvent& event) {
    if (UiAnimator* animator = Slot(_animator, event.intParameter))
        animator->SetBool(event.stringParameter, event.floatParameter != 0.0f);
}

void AE_PlayAnimation::ClearTrigger(const engine::AnimationEvent& event) {
    // A set trigger of these animators acts at once, so there is nothing left to reset.
    (void)Slot(_animator, event.intParameter);
}

const AnimationEventTable<AE_SequenceDone>& AE_SequenceDone::Events() {
    static const AnimationEventTable<AE_SequenceDone> table{
        {{"SequenceOver", &AE_SequenceDone::SequenceOver}}};
    return table;
}

void AE_SequenceDone::SequenceOver(const engine::AnimationEvent&) {
    sequenceOver = true;
}

void AE_SequenceDone::Update() {
    if (!sequenceOver) return;
    // Cleared before the calls, so an event raised by a listener counts for the next Update.
    sequenceOver = false;
    // A copy, so listeners may add or remove entries while the calls are being made.
    const auto listeners = SequenceDone;
    for (const auto& listener : listeners)
        if (listener) listener();
}

void AE_SwitchIcon::Start() {
    swap = false;
    _switched = false;
    if (image != nullptr) image->sprite = originalSprite;
}

void AE_SwitchIcon::Update() {
    if (_switched || image == nullptr || !levelUpSprite || !swap) return;
    image->sprite = levelUpSprite;
    _switched = true;
}

// The angles are blended one by one, not along the shortest turn: 0 to 350 degrees goes 350
// forward rather than 10 back.
void AE_ScaleObject::Update() {
    const float t = Clamp01(lerpValue);
    engine::Transform& transform = GetGameObject().GetTransform();
    transform.SetLocalScale(_startScale + (_endScale - _startScale) * t);
    transform.SetLocalEulerAngles(_startRotation + (_endRotation - _startRotation) * t);
}

void AE_LerpTransform::Start() {
    if (_transform == nullptr) engine::Console::LogWarning("Transform not set in AE_LerpTransform component");
}

void AE_LerpTransform::Update() {
    if (_transform != nullptr)
        _transform->SetLocalPosition(_startPos + (_endPos - _startPos) * Clamp01(value));
}

const AnimationEventTable<AE_WeaponCenter>& AE_WeaponCenter::Events() {
    static const AnimationEventTable<AE_WeaponCenter> table{
        {{"CenterWeapon", &AE_WeaponCenter::CenterWeapon},
         {"WeaponPositionReset", &AE_WeaponCenter::WeaponPositionReset}}};
    return table;
}

// An anchor at (2, 1, 0) puts the picture at (-2, -1, 0). The position is set, not added to, so a
// repeated event with the same anchor gives the same place.
void AE_WeaponCenter::CenterWeapon(const engine::AnimationEvent&) {
    if (_anchor != nullptr && _blueprint != nullptr)
        _blueprint->SetLocalPosition(_anchor->GetLocalPosition() * -1.0f);
}

void AE_WeaponCenter::WeaponPositionReset(const engine::AnimationEvent&) {
    if (_blueprint != nullptr) _blueprint->SetLocalPosition({});
}

const AnimationEventTable<AE_DisableSelf>& AE_DisableSelf::Events() {
    static const AnimationEventTable<AE_DisableSelf> table{{{"Disable", &AE_DisableSelf::Disable}}};
    return table;
}

void AE_DisableSelf::Disable(const engine::AnimationEvent&) {
    GetGameObject().SetActive(false);
}

void AE_LerpMaterialProperty::Start() {
    if (_renderer == nullptr)
        engine::Console::LogWarning("No renderer assigned to AE_LerpMaterialProperty component");
}

void AE_LerpMaterialProperty::Update() {
    if (_renderer == nullptr || _materialAttrubute.empty()) return;
    // Starts from the renderer's current block, so properties set there by others are written back
    // together with this one.
    _renderer->GetPropertyBlock(_materialPropertyBlock);
    _materialPropertyBlock.SetFloat(_materialAttrubute,
                                    _startValue + (_endValue - _startValue) * Clamp01(value));
    _renderer->SetPropertyBlock(_materialPropertyBlock);
}

void AE_PlayRandomAnimation::Start() {
    if (_animator == nullptr) return;
    // OnDestroy goes through this reference, since by then the animator may be gone or _animator
    // may point elsewhere.
    _watched = engine::ObjectRef<engine::Animator>(_animator);
    const int state = engine::Animator::StringToHash(_state);
    // The handler holds a reference that can turn null instead of a bare pointer, so a state
    // entered after the component is gone does nothing.
    engine::ObjectRef<AE_PlayRandomAnimation> self(this);
    _token = _animator->AddStateEnteredHandler([self, state](int entered) {
        if (AE_PlayRandomAnimation* behaviour = self.Get(); behaviour != nullptr && entered == state)
            behaviour->OnStateEnter();
    });
}

void AE_PlayRandomAnimation::OnStateEnter() {
    if (_animator == nullptr) return;
    static thread_local std::minstd_rand generator{std::random_device{}()};
    const auto random =
        Random ? Random : [] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator); };
    const auto pick = Pick ? Pick : [](std::int32_t count) {
        // A count below 1 would put the distribution's upper bound under its lower one, which the
        // library does not allow; the pick is then 1.
        return std::uniform_int_distribution<std::int32_t>(1, std::max(1, count))(generator);
    };
    _animator->SetFloat(_parameter, PickRandomAnimation(_threshold, _animCount, random, pick));
}

void AE_PlayRandomAnimation::OnDestroy() {
    if (engine::Animator* animator = _watched.Get(); animator != nullptr && _token != 0)
        animator->RemoveStateEnteredHandler(_token);
    ZarvoBehaviour::OnDestroy();
}

// A draw equal to the threshold still picks, so a threshold of 1 gives a variant for every draw in
// 0 to 1, and 0.25 for about a quarter of them. Without random the draw counts as 1, and without
// pick the result is 0.
float PickRandomAnimation(float threshold, std::int32_t animCount, const std::function<float()>& random,
                          const std::function<std::int32_t(std::int32_t)>& pick) {
    const float r = random ? random() : 1.0f;
    return r <= threshold && pick ? static_cast<float>(pick(animCount)) : 0.0f;
}

}  // namespace skyrend::ui
