/*
 * Expands the header's name list into one StringToHash call per field and keeps the filled table
 * in a function-local static, built by the first Get.
 */
#include "rendering/AnimationIDs.h"

#include "engine/animation/Animator.h"

namespace skyrend::presentation {

namespace {

AnimationIDs Build() {
    AnimationIDs ids;
#define SKYREND_ANIMATION_ID_HASH(field, name) ids.field = engine::Animator::StringToHash(name);
    SKYREND_ANIMATION_IDS(SKYREND_ANIMATION_ID_HASH)
#undef SKYREND_ANIMATION_ID_HASH
    return ids;
}

}  // namespace

const AnimationIDs& AnimationIDs::Get() {
    static const AnimationIDs ids = Build();
    return ids;
}

}  // namespace skyrend::presentation
