#pragma once
// The squad's emojis in the menus: an emoji a member sends while the chat is closed pops up in the bubble
// over that member's pilot on the home screen (the chat's row shows it while the chat is open). The
// sender is the server-stamped user id, and only a member of the squad has a bubble; each emoji goes back
// to its pool once, when the next one replaces it or its bubble has closed. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "online/party/PartyChatSignals.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::ui {

class AnimatedEmojiFactory;
class ChatContext;
class EmojiChatBubble;

class MenuEmojiController {
public:
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<AnimatedEmojiFactory> EmojiFactory;
    std::shared_ptr<online::SquadChatMessageReceived> SquadChatMessageReceived;
    std::shared_ptr<online::MenuEmojiMessageSendEvent> MenuEmojiMessageSendEvent;
    std::shared_ptr<ui::ChatContext> ChatContext;
    // Whether a user is in the squad; whether the squad is connected; whether the chat panel shows.
    std::function<bool(std::int32_t)> IsMember;
    std::function<bool()> Connected;
    std::function<bool()> ChatVisible;

    MenuEmojiController() = default;
    MenuEmojiController(const MenuEmojiController&) = delete;
    MenuEmojiController& operator=(const MenuEmojiController&) = delete;
    ~MenuEmojiController();

    void Initialize();
    void Dispose();
    void OnSquadChatMessageReceived(const online::PartyChatPayload& payload);
    // For designer-bound controls: sends an emoji while the squad is connected.
    void FireEmojiEvent(std::int32_t emojiID);

private:
    void Watch(EmojiChatBubble& bubble);

    bool _registered = false;
    std::set<EmojiChatBubble*> _watched;
};

}  // namespace skyrend::ui
