/*
 * Waking this view is handed straight on to the base class.
 */
#include "hud/overlays/SkillzSubmitScoreView.h"

namespace skyrend::hud {

void SkillzSubmitScoreView::Awake() {
    ZarvoBehaviour::Awake();
}

}  // namespace skyrend::hud
