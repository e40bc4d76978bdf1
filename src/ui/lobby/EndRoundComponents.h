#pragma once
// The end-of-round layout components: the screen "EndRoundRewardsScreen", its reveals ("EndRoundValorView",
// "EndRoundRankView", "EndRoundWeaponRankView" with "EndRoundWeaponEntry" cards, "EndRoundShardView" with
// "ShardBonusEntry" rows), the opt-in ("OptInView", "OptInEntry"), the content animator "TriggerAnimator"
// and the animation-event components ("AE_AnimateSlider", "AE_AnimateNumber", "AE_SequenceDone",
// "AE_DisableSelf", "AE_WeaponCenter"); content/Ui/Components.json lists their fields. The screen makes the
// scene's one IEndRoundRewardsViewModel over the build container's services.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterEndRoundComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
