#pragma once
// The menus scene's shared chat record: the emoji bubbles over the home screen's squad pilots, each carrying
// the user id of the member it stands over (the squad display fills them; bubble 0 is the local player's).

#include <cstdint>
#include <vector>

namespace skyrend::ui {

class EmojiChatBubble;

class ChatContext {
public:
    std::vector<EmojiChatBubble*> MenusChatBubbles;

    // The first bubble carrying that user id; none when no bubble does.
    EmojiChatBubble* GetChatBubbleByUserID(std::int32_t userID) const;
};

}  // namespace skyrend::ui
