#pragma once
// The squad screens' layout components, and the menus scene's squad bindings: the chat context and the
// emoji factory over the emoji layouts.

#include <array>
#include <memory>
#include <string_view>

namespace zarvo {
class IContainer;
}

namespace skyrend::ui {

class UiComponentRegistry;
class UiLayouts;
class AnimatedEmojiFactory;

// The emoji layouts in id order (id 1 first), and the bubble's.
inline constexpr std::array<std::string_view, 4> EmojiLayouts{"AnimatedEmojiGG", "AnimatedEmojiWow",
                                                              "AnimatedEmojiOops", "AnimatedEmojiNice"};
inline constexpr std::string_view EmojiBubbleLayout = "EmojiChatBubble";

void RegisterSquadComponents(UiComponentRegistry& registry);

// A factory whose pools copy the emoji and bubble layouts of `layouts` (which must outlive it).
std::shared_ptr<AnimatedEmojiFactory> MakeEmojiFactory(std::shared_ptr<UiLayouts> layouts);

// Binds ChatContext and the AnimatedEmojiFactory (over the project's layouts) in a menus scene.
void InstallSquadBindings(zarvo::IContainer& container);

}  // namespace skyrend::ui
