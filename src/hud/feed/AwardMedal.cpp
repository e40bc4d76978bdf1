/*
 * Shows one medal at its place in a row and steps it to the left on each Move. Initialize and the
 * slide use the rectangle fetched in Awake, so Awake must have run before them.
 */
#include "hud/feed/AwardMedal.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/WaitInstructions.h"

namespace skyrend::hud {

namespace {
const int ShowcaseParam = engine::Animator::StringToHash("Showcase");
const int HideParam = engine::Animator::StringToHash("Hide");
const int MoveParam = engine::Animator::StringToHash("Move");

float Distance(engine::Vector2 a, engine::Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

void AwardMedal::Awake() {
    MonoPoolable::Awake();
    _rect = &engine::ui::EnsureRectTransform(GetGameObject());
}

void AwardMedal::OnDestroy() {
    if (_shift) _shift->Stop();
    MonoPoolable::OnDestroy();
}

void AwardMedal::Initialize(std::shared_ptr<engine::Sprite> sprite, std::string title, int medalQueue,
                            game::AwardMedalType type) {
    if (Icon != nullptr) Icon->sprite = std::move(sprite);
    if (Title != nullptr) Title->SetText(std::move(title));
    _medalQueue = medalQueue;
    _type = type;
    // Place 0 is at x 0 and place 2 at x 200; a Move from place 2 sets the target to 100.
    _targetPos = {static_cast<float>(medalQueue) * MedalHorizontalOffset, MedalY};
    _rect->SetAnchoredPosition(_targetPos);
    if (medalQueue == 0) Trigger(ShowcaseParam);
}

void AwardMedal::Move() {
    _targetPos.x -= MedalHorizontalOffset;
    const int from = _medalQueue;
    --_medalQueue;
    // Going from place 1 to 0 brings the medal to the front, and leaving place 0 hides it.
    if (from == 1) {
        Trigger(ShowcaseParam);
    } else if (from == 0) {
        Trigger(HideParam);
    } else {
        Trigger(MoveParam);
    }
    // One routine serves overlapping moves. On an inactive object only the target and the place
    // change.
    if (!_inShiftRoutine && GetGameObject().ActiveInHierarchy())
        _shift.emplace(ZarvoStartCoroutine(ShiftRoutine()));
}

void AwardMedal::Trigger(int id) {
    if (Animator != nullptr) Animator->SetTrigger(id);
}

engine::Routine AwardMedal::ShiftRoutine() {
    _inShiftRoutine = true;
    // Reads the target each frame: a Move during the slide extends it.
    while (Distance(_rect->GetAnchoredPosition(), _targetPos) > ArrivalDistance) {
        const engine::Vector2 position = _rect->GetAnchoredPosition();
        _rect->SetAnchoredPosition({position.x + (_targetPos.x - position.x) * SlideFraction,
                                    position.y + (_targetPos.y - position.y) * SlideFraction});
        co_yield engine::WaitForNextFrame{};
    }
    // Cleared before the event, so handlers find the slide already ended.
    _inShiftRoutine = false;
    ShiftFinished.Raise(this);
}

}  // namespace skyrend::hud
