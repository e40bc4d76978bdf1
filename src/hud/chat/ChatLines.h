#pragma once
// The chat's lines, made under its history from their row layouts when the chat needs one: the match's
// HUD and the end of a round's chat make them alike.

#include <memory>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "hud/chat/AnimatedChatEntry.h"
#include "hud/chat/ChatEntry.h"
#include "hud/chat/ChatMenuController.h"

namespace skyrend::hud {

inline constexpr const char* ChatLineLayout = "HudChatEntry";
inline constexpr const char* EmojiChatLineLayout = "HudEmojiChatEntry";

// `layouts` builds a named layout under a transform (`Instantiate`); the makers keep it alive. Nothing is
// set without layouts or a history.
template <class Layouts>
void MakeChatLines(ChatMenuController& chat, std::shared_ptr<Layouts> layouts, engine::GameObject* history) {
    if (!layouts || history == nullptr) return;
    chat.MakeEntry = [layouts, history]() -> ChatEntry* {
        engine::GameObject* line = layouts->Instantiate(ChatLineLayout, history->GetTransform());
        return line != nullptr ? line->GetComponent<ChatEntry>() : nullptr;
    };
    chat.MakeAnimatedEntry = [layouts, history]() -> AnimatedChatEntry* {
        engine::GameObject* line = layouts->Instantiate(EmojiChatLineLayout, history->GetTransform());
        return line != nullptr ? line->GetComponent<AnimatedChatEntry>() : nullptr;
    };
}

}  // namespace skyrend::hud
