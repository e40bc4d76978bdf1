/*
 * Fills the chat controller's signals, palette, keyboard and history from the container, and gives
 * it a Match function that reads the connection, the match, the user and the input device afresh
 * at each call. It has to run before the controller's Start, which subscribes to these signals and
 * restores the history.
 */
#include "hud/chat/ChatInstaller.h"

#include "data/caches/PlayerCache.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/state/HudServices.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

void ChatInstaller::InstallBindings(zarvo::IContainer& container, ChatMenuController& chat) {
    chat.SendChatMessageSignal = container.Get<vireo::SendChatMessageSignal>();
    chat.HideChatMenu = container.Get<HideChatMenuSignal>();
    chat.ShowPlayerChatMessage = container.Get<ShowPlayerChatMessageSignal>();
    chat.SendChatWindowToggledSignal = container.Get<online::SendChatWindowToggledSignal>();
    chat.ChatMessageReceivedSignal = container.Get<online::ChatMessageReceivedSignal>();
    chat.PowerUpHUDOccupiedSpaceChangedSignal = container.Get<online::PowerUpHUDOccupiedSpaceChangedSignal>();
    chat.PostFacadeSpawnedSignal = container.Get<vireo::PostFacadeSpawnedSignal>();
    chat.EntityDespawnedSignal = container.Get<vireo::EntityDespawnedSignal>();
    chat.LeftRoomSignal = container.Get<vireo::LeftRoomSignal>();
    chat.JoinedRoomSignal = container.Get<vireo::JoinedRoomSignal>();
    chat.ProjectHistory = container.Get<ChatHistory>();
    chat.Colors = container.Get<zarvo::CustomColors>();
    // Without a current UI system the keyboard is left as it was; while it is null, CheckChatKey
    // does nothing.
    if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current()) chat.Keyboard = ui->Input();
    std::shared_ptr<online::ISkyrendClientService> client = container.Get<online::ISkyrendClientService>();
    std::shared_ptr<online::ISkyrendClientService> match = container.Get<online::ISkyrendClientService>();
    std::shared_ptr<data::PlayerCache> players = container.Get<data::PlayerCache>();
    std::shared_ptr<engine::ui::UIInputController> ui = container.Get<engine::ui::UIInputController>();
    // The function shares ownership of the services it reads, so they live at least as long as it
    // does, and it holds no reference to the chat.
    chat.Match = [client, match, players, ui] {
        ChatMatchInfo info;
        info.Connected = client && client->Connected();
        if (match) {
            // Read once into a copy, so that all the flags below describe the same moment of the
            // match.
            const online::MatchInfo current = match->Match();
            // A missing session or mode does not count as a public versus match.
            info.PublicVersus =
                current.HasSession && current.HasGameMode && !current.IsCustomSession && !current.IsPvE;
        }
        // An id of 0 or less leaves LocalUserID empty, so a message that carries user id 0 is not
        // coloured as the player's own.
        if (players && players->UserID() > 0) info.LocalUserID = players->UserID();
        info.GamepadDrivesUI = ui && ui->ActiveInput() == engine::ui::UIInputController::InputType::Gamepad;
        return info;
    };
}

}  // namespace skyrend::hud
