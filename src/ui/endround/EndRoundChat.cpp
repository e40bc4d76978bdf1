/*
 * Drives the in-game chat controller for the end-of-round screens. Installation finds the
 * controller, wires it, hides it and binds an EndRoundChat around it; a screen later gets that
 * object through SceneMatchChat and shows, toggles or feeds it. The controller belongs to the
 * scene, so the methods check that it is alive before touching it.
 */
#include "ui/endround/EndRoundChat.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/signals/FireIfBound.h"
#include "hud/chat/ChatInstaller.h"
#include "hud/chat/ChatLines.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/chat/ChatMenuView.h"
#include "online/client/GameSignals.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::ui {

bool EndRoundChat::Open() const {
    return engine::IsAlive(Chat) && Chat->Visible();
}

void EndRoundChat::Show(bool show) {
    if (!engine::IsAlive(Chat)) return;
    if (!show && Chat->Visible()) {
        // Closed without sending; the match, told the window opened, hears it closed too.
        Chat->ForceChatMenuClose();
        zarvo::FireIfBound(Chat->SendChatWindowToggledSignal, false);
    }
    Chat->ToggleChatVisibility(show);
}

void EndRoundChat::Toggle() {
    if (!engine::IsAlive(Chat)) return;
    if (Chat->Visible()) {
        // As the chat's own close button: the input routine sends what was typed and closes the chat.
        Chat->View->Display(false);
    } else {
        Chat->Open();
    }
}

void EndRoundChat::AddEmoji(const online::EmojiMessageReceivedInfo& info) {
    if (engine::IsAlive(Chat))
        Chat->AddEmojiEntry(info.Player, info.Alias, hud::ChatEmoji(Emojis, info.EmojiID), info.UserID);
}

std::shared_ptr<EndRoundChat> SceneMatchChat() {
    // The first scene context whose container has one wins; contexts without a container are
    // passed over.
    for (zarvo::SceneContext* scene : engine::FindObjectsOfType<zarvo::SceneContext>())
        if (zarvo::IContainer* container = scene->GetContainer())
            if (auto found = container->Get<EndRoundChat>()) return found;
    return nullptr;
}

void InstallEndRoundChat(zarvo::IContainer& container, engine::Transform* root) {
    auto chat = std::make_shared<EndRoundChat>();
    // The true argument also finds a chat on an inactive object.
    hud::ChatMenuController* found =
        root != nullptr ? root->GetGameObject().GetComponentInChildren<hud::ChatMenuController>(true)
                        : nullptr;
    std::shared_ptr<UiLayouts> layouts;
    if (zarvo::ProjectContext::Ready()) layouts = zarvo::ProjectContext::ProjectContainer().Get<UiLayouts>();
    if (found != nullptr) {
        found->EntersMatch = false;
        hud::ChatInstaller::InstallBindings(container, *found);
        // Another kind of view leaves this null, and the lines are then made with no content
        // given.
        const auto* view = dynamic_cast<const hud::ChatMenuView*>(found->View);
        hud::MakeChatLines(*found, layouts, view != nullptr ? view->Content : nullptr);
        chat->Emojis = hud::ChatEmojis(layouts ? layouts->Services().Sprites : hud::EmojiSprites{});
        chat->Chat = found;
        // Drawn only over the screens that offer it.
        found->ToggleChatVisibility(false);
    }
    // Bound even when no chat was found, so a lookup still gets an object, whose methods then do
    // nothing and whose Open is false.
    container.Bind<EndRoundChat>().AsSingle(chat);
}

}  // namespace skyrend::ui
