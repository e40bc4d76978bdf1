/*
 * Looks up a member's emoji bubble by walking the shared list in order, passing over bubbles no
 * longer alive.
 */
#include "ui/social/ChatContext.h"

#include "engine/Object.h"
#include "ui/social/EmojiViews.h"

namespace skyrend::ui {

EmojiChatBubble* ChatContext::GetChatBubbleByUserID(std::int32_t userID) const {
    for (EmojiChatBubble* bubble : MenusChatBubbles)
        if (engine::IsAlive(bubble) && bubble->ID == userID) return bubble;
    return nullptr;
}

}  // namespace skyrend::ui
