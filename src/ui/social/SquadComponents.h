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
class ServiceHomeEvents;
struct OverlayLayer;

// The emoji layouts in id order (id 1 first), and the bubble's.
inline constexpr std::array<std::string_view, 4> EmojiLayouts{"AnimatedEmojiGG", "AnimatedEmojiWow",
                                                              "AnimatedEmojiOops", "AnimatedEmojiNice"};
inline constexpr std::string_view EmojiBubbleLayout = "EmojiChatBubble";
// The squad test screen's layout (development builds only).
inline constexpr std::string_view PartyTestScreenLayout = "PartyTestScreen";
// The chat rows' layouts by row type: own and others' messages, own and others' emojis, notices.
inline constexpr std::array<std::string_view, 5> ChatRowLayouts{"SquadChatEntrySelf", "SquadChatEntryOther",
                                                                "SquadChatEmojiSelf", "SquadChatEmojiOther",
                                                                "SquadChatEntryStatus"};

void RegisterSquadComponents(UiComponentRegistry& registry);

// A factory whose pools copy the emoji and bubble layouts of `layouts` (which must outlive it).
std::shared_ptr<AnimatedEmojiFactory> MakeEmojiFactory(std::shared_ptr<UiLayouts> layouts);

// The home event queue's squad requests: waiting while the squad service holds an ask to join or an invite,
// answered by the response pop-up.
void WireSquadHomeEvents(ServiceHomeEvents& events, zarvo::IContainer& container);

// Opens the squad's invite response pop-up on the run's pop-up layer (the end of the round's squad news).
void OpenPartyResponsePopup(const std::shared_ptr<OverlayLayer>& overlays);

// Binds the run's squad signals the pop-ups and the end of the round share (project context).
void InstallSquadProjectBindings(zarvo::IContainer& container);

// Binds ChatContext and the AnimatedEmojiFactory (over the project's layouts) in a menus scene.
void InstallSquadBindings(zarvo::IContainer& container);

}  // namespace skyrend::ui
