/*
 * Plays emoji received through squad chat in the sender's chat bubble, and passes the local
 * player's emoji on for sending. Received messages arrive only between Initialize and Dispose;
 * both can be called repeatedly, and the destructor disposes as well.
 */
#include "ui/social/EmojiControllers.h"

#include "engine/Object.h"
#include "foundation/logging/IZarvoLog.h"
#include "ui/social/ChatContext.h"
#include "ui/social/EmojiViews.h"

namespace skyrend::ui {

MenuEmojiController::~MenuEmojiController() {
    Dispose();
}

void MenuEmojiController::Initialize() {
    if (_registered || !SquadChatMessageReceived) return;
    SquadChatMessageReceived->Register(this, &MenuEmojiController::OnSquadChatMessageReceived);
    _registered = true;
}

void MenuEmojiController::Dispose() {
    if (_registered && SquadChatMessageReceived)
        SquadChatMessageReceived->UnRegister(this, &MenuEmojiController::OnSquadChatMessageReceived);
    _registered = false;
}

void MenuEmojiController::Watch(EmojiChatBubble& bubble) {
    // A bubble is remembered by address, so the hook below is attached only on its first emoji; a
    // second one would return the same emoji twice.
    if (!_watched.insert(&bubble).second) return;
    // A closed bubble hands its finished emoji back, once.
    ReturnEmojiOnClose(EmojiFactory, bubble);
}

void MenuEmojiController::OnSquadChatMessageReceived(const online::PartyChatPayload& payload) {
    // Other chat events, and emoji that arrive while the chat is visible, are ignored without a
    // log entry.
    if (payload.EventType != online::ChatEventType::Emoji || (ChatVisible && ChatVisible())) return;
    // Without a membership test nobody counts as a member, so the emoji is refused and logged.
    if (payload.UserID < 1 || !IsMember || !IsMember(payload.UserID)) {
        if (Logger)
            Logger->LogError("MenuEmojiController: Emoji ID {0} failed to play for user {1}", payload.EmojiID,
                             payload.Name);
        return;
    }
    EmojiChatBubble* bubble = ChatContext ? ChatContext->GetChatBubbleByUserID(payload.UserID) : nullptr;
    if (bubble == nullptr) {
        if (Logger) Logger->LogError("Unable to find chat bubble for userID {0}", payload.UserID);
        return;
    }
    Watch(*bubble);
    if (EmojiFactory)
        PlayEmojiIn(*EmojiFactory, *bubble, payload.EmojiID);
    else
        bubble->SetEmoji(nullptr);
}

void MenuEmojiController::FireEmojiEvent(std::int32_t emojiID) {
    // Keeps the low 16 bits as an unsigned value: 65537 is sent as 1, and -1 as 65535.
    if (Connected && Connected() && MenuEmojiMessageSendEvent)
        MenuEmojiMessageSendEvent->Fire(static_cast<std::int32_t>(static_cast<std::uint16_t>(emojiID)));
}

}  // namespace skyrend::ui
