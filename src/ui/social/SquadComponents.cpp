#include "ui/social/SquadComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/ProjectContext.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayouts.h"
#include "ui/social/ChatContext.h"
#include "ui/social/EmojiViews.h"

namespace skyrend::ui {

namespace {

void DescribeAnimatedEmoji(LayoutOf<AnimatedEmoji>& t) {
    t.Field("Picture", &AnimatedEmoji::Picture);
    t.Field("Duration", &AnimatedEmoji::Duration);
    t.Field("PopTime", &AnimatedEmoji::PopTime);
    t.Field("PopScale", &AnimatedEmoji::PopScale);
}

void DescribeEmojiChatBubble(LayoutOf<EmojiChatBubble>& t) {
    t.Field("Bubble", &EmojiChatBubble::Bubble);
    t.Field("Anchor", &EmojiChatBubble::EmojiAnchor);
    t.Field("CloseTime", &EmojiChatBubble::CloseTime);
}

engine::Prefab LayoutTemplate(const std::shared_ptr<UiLayouts>& layouts, std::string_view layout) {
    return engine::Prefab(std::string(layout),
                          [layouts, layout = std::string(layout)](engine::GameObject& copy) {
                              if (layouts) layouts->InstantiateOnto(layout, copy, UiRootRect::Apply);
                          });
}

}  // namespace

void RegisterSquadComponents(UiComponentRegistry& registry) {
    registry.Declare<AnimatedEmoji>("AnimatedEmoji", &DescribeAnimatedEmoji);
    registry.Declare<EmojiChatBubble>("EmojiChatBubble", &DescribeEmojiChatBubble);
}

std::shared_ptr<AnimatedEmojiFactory> MakeEmojiFactory(std::shared_ptr<UiLayouts> layouts) {
    std::vector<engine::Prefab> emojis;
    for (const std::string_view layout : EmojiLayouts) emojis.push_back(LayoutTemplate(layouts, layout));
    return std::make_shared<AnimatedEmojiFactory>(std::move(emojis),
                                                  LayoutTemplate(layouts, EmojiBubbleLayout));
}

void InstallSquadBindings(zarvo::IContainer& container) {
    container.BindSelf<ChatContext>();
    zarvo::BindMade<AnimatedEmojiFactory>(container, [](zarvo::IContainer&) {
        std::shared_ptr<UiLayouts> layouts;
        if (zarvo::ProjectContext::Ready())
            layouts = zarvo::ProjectContext::ProjectContainer().Get<UiLayouts>();
        return MakeEmojiFactory(std::move(layouts));
    }).NonLazy();
}

}  // namespace skyrend::ui
