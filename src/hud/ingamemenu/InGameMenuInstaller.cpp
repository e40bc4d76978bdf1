/*
 * Wires the in-game menu's scene objects and controllers into the scene container. Scene objects
 * are checked first, since any may be missing, and then captured by two factories: one makes the
 * visibility controller, the other makes the menu controller and also fills in and initializes the
 * button row and the pause bar. Both factories take the same row, bar and chat pointers, so the
 * two controllers watch and drive the same objects. What remains is bound directly: the scene
 * views, the room code under the pause panel, the emoji picker's sound and the injector.
 */
#include "hud/ingamemenu/InGameMenuInstaller.h"

#include <memory>

#include "app/audio/AudioEventLibrary.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "hud/chat/ChatInstaller.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/ingamemenu/MenuVisibilityController.h"
#include "hud/ingamemenu/RoomCodeView.h"
#include "hud/state/HudServices.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

namespace {
using engine::AliveOrNull;

// The project binds the message box under its contract only.
std::shared_ptr<app::MessageBox> MessageBoxOf(zarvo::IContainer& container) {
    // A binding under the concrete type wins; otherwise the contract's object is cast down. The
    // result is null when no box is bound or the bound one is another implementation, so callers
    // must accept null.
    if (auto box = container.Get<app::MessageBox>()) return box;
    return std::dynamic_pointer_cast<app::MessageBox>(container.Get<app::IMessageBox>());
}
}  // namespace

void InGameMenuInstaller::InstallBindings(zarvo::IContainer& container) {
    container.BindSelf<NavigationBarSignal>();
    // The chat setting's signal (its sender, the settings screen, is not built: the row starts from the
    // controller's setting at start).
    container.BindSelf<ShowPlayerChatMessageSignal>();
    // From here on a null pointer means the object is absent, and each block below that uses one
    // checks it first.
    InGameMenuView* row = AliveOrNull(Objects.Row);
    NavigationBar* pause = AliveOrNull(Objects.PauseMenu);
    // The chat input sends through the client service and closes while the settings screen shows.
    ChatMenuController* chat = AliveOrNull(Objects.Chat);
    if (chat != nullptr) ChatInstaller::InstallBindings(container, *chat);
    EmojiMenu* emoji = AliveOrNull(Objects.Emoji);
    std::shared_ptr<app::AudioService> audio = container.Get<app::AudioService>();
    // The lambda captures plain pointers to scene objects, so it owns none of them.
    zarvo::BindMade<MenuVisibilityController>(container, [row, pause, chat](zarvo::IContainer& c) {
        auto menus = std::make_shared<MenuVisibilityController>();
        menus->Logger = c.Get<zarvo::IZarvoLog>();
        // The developer console, when the project composed one.
        const auto console = c.Get<DebugConsoleDisplay>();
        menus->DebugView =
            console && console->View != nullptr ? console->View : &MenuVisibilityController::NoDebugView();
        menus->MessageBox = MessageBoxOf(c);
        menus->NavigationBar = pause;
        menus->Chat = chat;
        menus->InGameMenu = row;
        menus->InGameMenuToggledSignal = c.Get<InGameMenuToggledSignal>();
        return menus;
    });
    // The gameplay input and the camera ask it and hear its event.
    zarvo::BindAlias<input::IMenuVisibility, MenuVisibilityController>(container);
    // This factory has side effects beyond its result: the row and the bar get their services and
    // their Initialize call here. NonLazy therefore matters, since without it both would stay
    // unwired until something asked for the controller.
    zarvo::BindMade<InGameMenuController>(container, [row, pause, chat, emoji, audio](zarvo::IContainer& c) {
        auto controller = std::make_shared<InGameMenuController>();
        controller->Logger = c.Get<zarvo::IZarvoLog>();
        controller->NavigationBarSignal = c.Get<NavigationBarSignal>();
        controller->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        controller->MenuButtonPressedSignal = c.Get<input::MenuButtonPressedSignal>();
        controller->ActivateNavbarButtonSignal = c.Get<input::ActivateNavbarButtonSignal>();
        controller->ActivateScoreboardSignal = c.Get<input::ActivateScoreboardSignal>();
        controller->InGameMenuToggledSignal = c.Get<InGameMenuToggledSignal>();
        controller->GameplayUIStateChangeSignal = c.Get<GameplayUIStateChangeSignal>();
        controller->MenuVisibilityController = c.Get<MenuVisibilityController>();
        controller->MessageBox = c.Get<app::IMessageBox>();
        // The same box reached by its concrete type, which can tell whether a box is showing. If
        // this is null the controller takes it that none shows, while MessageBox above can still
        // be set.
        controller->MessageBoxState = MessageBoxOf(c);
        controller->SceneLoader = c.Get<vireo::ISceneLoader>();
        controller->VireoService = c.Get<vireo::IVireoService>();
        controller->Match = c.Get<online::ISkyrendClientService>();
        controller->ArmoryContext = c.Get<hud::ArmoryContext>();
        controller->JoinedSignal = c.Get<online::JoinRequestGrantedSignal>();
        controller->LeftSignal = c.Get<vireo::LeftRoomSignal>();
        controller->ShowPlayerChatMessageSignal = c.Get<ShowPlayerChatMessageSignal>();
        controller->InGameAnimatedEmojiButtonPressed =
            c.Get<online::InGameAnimatedEmojiButtonPressedSignal>();
        // A raw pointer, so the controller does not keep the audio service alive; the shared
        // pointer captured by the lambda does while the lambda exists.
        controller->AudioService = audio.get();
        if (const auto events = c.Get<app::AudioEventLibrary>())
            controller->QuitButtonPressed = events->Find("UiBack");
        controller->ChatMenu = chat;
        controller->Emoji = emoji;
        if (row != nullptr) {
            row->ManualPauseRequestedSignal = c.Get<online::ManualPauseRequestedSignal>();
            row->ManualResumeRequestedSignal = c.Get<online::ManualResumeRequestedSignal>();
            row->Match = controller->Match;
            // Must follow the Match assignment, because the row decides from the match which
            // buttons to show.
            row->Initialize();
            controller->View = row;
        }
        if (pause != nullptr) {
            // Taken from the controller rather than fetched again, so the bar fires the very
            // signal object that the controller holds.
            pause->NavigationBarSignal = controller->NavigationBarSignal;
            pause->Match = controller->Match;
            pause->MessageBox = controller->MessageBox;
            pause->GameStateChangedSignal = controller->GameStateChangedSignal;
            pause->SettingsPageShownSignal = c.Get<HideChatMenuSignal>();
            pause->HowToPlay = c.Get<IHowToPlayPopup>();
            pause->AudioService = audio.get();
            if (const auto events = c.Get<app::AudioEventLibrary>())
                pause->HowToPlayPressed = events->Assigned("Hud.HowToPlayPressed");
            // Comes after every field is set: Initialize already checks the match to decide
            // whether the leave button stays.
            pause->Initialize();
            controller->NavigationBar = pause;
        }
        return controller;
    }).NonLazy();
    if (row != nullptr) container.Bind<InGameMenuView>().AsSingle(*row);
    // Bound under the interface only, so code that asks the container for the bar sees
    // INavigationBar and not the concrete class.
    if (pause != nullptr) container.Bind<INavigationBar>().AsSingle(*pause);
    // The room's code and the ping, at the foot of the pause panel.
    if (pause != nullptr && pause->Panel != nullptr) {
        // Built as part of the pause page, so it needs both the bar and its Panel; with either
        // missing, no room code is bound.
        RoomCodeView& code = RoomCodeView::Build(*pause->Panel);
        code.PostJoinRoomSignal = container.Get<online::PostJoinRoomSignal>();
        code.Match = RoomCodeView::ClientSource(container.Get<online::ISkyrendClientService>());
        container.Bind<RoomCodeView>().AsSingle(code).NonLazy();
    }
    if (chat != nullptr) container.Bind<ChatMenuController>().AsSingle(*chat);
    if (emoji != nullptr) {
        // The picker gets its sound here and not in the controller's factory, so it is ready even
        // before that controller is made.
        emoji->AudioService = audio.get();
        if (const auto events = container.Get<app::AudioEventLibrary>())
            emoji->ButtonPressAudio = events->Assigned("Hud.EmojiPressed");
        container.Bind<EmojiMenu>().AsSingle(*emoji);
    }
    // The component is added to the installer's own game object, so it exists even when every
    // scene object above is missing.
    container.Bind<InGameMenuInjector>()
        .AsSingle(GetGameObject().AddComponent<InGameMenuInjector>())
        .NonLazy();
}

}  // namespace skyrend::hud
