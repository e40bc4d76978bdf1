#include "hud/overlays/KillStreakView.h"

#include <string>

#include "game/entities/PlayerEntity.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::hud {

std::int32_t ClientKillStreakCounter::KillStreak() const {
    const game::PlayerEntity* local = _client ? _client->LocalPlayer() : nullptr;
    return local != nullptr ? local->KillStreak : 0;
}

const int KillStreakView::VisibleParam = engine::Animator::StringToHash("Visible");

void KillStreakView::SetVisible(bool visible) {
    _visible = visible;
    Refresh();
}

void KillStreakView::SetKillCount(std::int32_t kills) {
    if (kills == _kills) return;
    _kills = kills;
    if (CountText != nullptr) CountText->SetText(std::to_string(kills));
    Refresh();
}

void KillStreakView::LateUpdate() {
    if (Counter) SetKillCount(Counter->KillStreak());
}

void KillStreakView::Refresh() {
    const bool shown = StreakShown();
    if (Animator != nullptr) Animator->SetBool(VisibleParam, shown);
    if (Streak != nullptr && Streak->ActiveSelf() != shown) Streak->SetActive(shown);
}

void AnimatorFlagObject::LateUpdate() {
    if (Target == nullptr) return;
    const bool on = Animator != nullptr && Animator->IsEnabled() && Animator->GetBool(Parameter);
    if (Target->ActiveSelf() != on) Target->SetActive(on);
}

std::shared_ptr<engine::AnimatorController> FlagController(std::initializer_list<const char*> bools) {
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* name : bools) {
        controller->parameters.push_back(
            {name, engine::AnimatorHash(name), engine::AnimatorParameterType::Bool, 0.0f});
    }
    engine::AnimatorState still;
    still.name = "Still";
    still.hash = engine::AnimatorHash(still.name);
    controller->states.push_back(std::move(still));
    return controller;
}

}  // namespace skyrend::hud
