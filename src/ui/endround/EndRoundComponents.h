#pragma once
// The end-of-round layout components: the screen "EndRoundRewardsScreen", its reveals ("EndRoundValorView",
// "EndRoundRankView", "EndRoundWeaponRankView" with "EndRoundWeaponEntry" cards, "EndRoundShardView" with
// "ShardBonusEntry" rows), the opt-in ("OptInView", "OptInEntry"), the content animator "TriggerAnimator"
// and the animation-event components ("AE_AnimateSlider", "AE_AnimateNumber", "AE_SequenceDone",
// "AE_DisableSelf", "AE_WeaponCenter"). Each is declared once (ui/layout/UiDeclaration.h): its declaration
// is the one source of its fields. The screen makes the scene's one IEndRoundRewardsViewModel over the
// build container's services.

#include <concepts>
#include <string>
#include <utility>

#include "ui/animationevents/AnimationEvents.h"
#include "ui/layout/UiDeclaration.h"

namespace skyrend::ui {

void RegisterEndRoundComponents(UiComponentRegistry& registry);

// A node field naming the content's animator (a TriggerAnimator), read into a UiAnimator once every node
// has its components.
template <class T, class C>
requires std::derived_from<T, C>
void AnimatorField(LayoutOf<T>& t, std::string key, UiAnimator* C::*member) {
    t.CustomLinked(std::move(key), "node",
                   [member](T& component, const nlohmann::json& value, UiBuildContext& context) {
                       component.*member = At<TriggerAnimator>(UiNodeValue(value, context));
                   });
}

}  // namespace skyrend::ui
