#pragma once
// The match's chat in the menus: the in-game chat's controller of the menus scene, which takes over the
// match's history (the project's ChatHistory), drawn only while an end-of-round screen is up. The screen's
// chat button opens and closes it; leaving the screen closes it without sending what was typed. Emojis the
// podium hears become lines of it.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/di/IContainer.h"
#include "hud/chat/AnimatedChatEntry.h"

namespace engine {
class Transform;
}
namespace skyrend::hud {
class ChatMenuController;
}
namespace skyrend::online {
struct EmojiMessageReceivedInfo;
}

namespace skyrend::ui {

class EndRoundChat {
public:
    // None: the screens' chat buttons do nothing.
    hud::ChatMenuController* Chat = nullptr;
    std::vector<std::shared_ptr<const hud::AnimatedEmoji>> Emojis;  // ids from 1

    // Drawn over the screen (entering it) or gone with it (leaving it).
    void Show(bool show);
    // The chat button: opens the input over the whole history, or closes it (sending what was typed).
    void Toggle();
    bool Open() const;
    void AddEmoji(const online::EmojiMessageReceivedInfo& info);
};

// The EndRoundChat of the open menus scene; none without one.
std::shared_ptr<EndRoundChat> SceneMatchChat();

// Wires the menus scene's in-game chat (found under `root`) to the project's services and history and binds
// EndRoundChat; without one it binds an EndRoundChat with no chat.
void InstallEndRoundChat(zarvo::IContainer& container, engine::Transform* root);

}  // namespace skyrend::ui
