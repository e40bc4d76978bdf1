// Which menus cover the match: any menu counts only once the debug view, message box, chat and button
// row are all known, and the button row itself never counts; each menu answers for itself.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/boot/MessageBox.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/logging/GlobalLogger.h"
#include "hud/menu/ChatMenuController.h"
#include "hud/menu/InGameMenu.h"
#include "hud/menu/InGameMenuInstaller.h"
#include "hud/menu/MenuVisibilityController.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

// A menu reduced to a flag, so a test opens it by setting Shown and the controller reads it back
// through Visible.
class Menu final : public IDisplayable {
public:
    bool Shown = false;
    bool Visible() const override { return Shown; }
    void Display(bool show) override { Shown = show; }
};

// A controller with every menu known and none shown. It keeps plain pointers to the menus beside
// it, so a Menus object has to stay where it was built: a copy's controller would still point at
// the menus of the first.
struct Menus {
    Menu debug, navigation, chat, row;
    std::shared_ptr<app::MessageBox> box = std::make_shared<app::MessageBox>();
    MenuVisibilityController controller;

    Menus() {
        controller.DebugView = &debug;
        controller.MessageBox = box;
        controller.NavigationBar = &navigation;
        controller.Chat = &chat;
        controller.InGameMenu = &row;
    }
    // The message box is the real class, not a fake, so it is opened through its own Show call
    // instead of a flag.
    void ShowBox() {
        box->Show("title", "text", app::MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr,
                  false);
    }
    // Maps a type to its fake. The message box and None have none and give null, so Show treats
    // the box separately and does nothing for None.
    Menu* Of(MenuType type) {
        switch (type) {
            case MenuType::DebugService:
                return &debug;
            case MenuType::NavigationBar:
                return &navigation;
            case MenuType::Chat:
                return &chat;
            case MenuType::InGameMenu:
                return &row;
            case MenuType::MessageBox:
            case MenuType::None:
                break;
        }
        return nullptr;
    }
    void Show(MenuType type) {
        if (type == MenuType::MessageBox) {
            ShowBox();
        } else if (Menu* menu = Of(type)) {
            menu->Shown = true;
        }
    }
};

// Used both to show every menu and to ask about each one, so a new MenuType has to be added here
// to be covered.
constexpr MenuType AllTypes[] = {MenuType::None,          MenuType::MessageBox, MenuType::DebugService,
                                 MenuType::NavigationBar, MenuType::Chat,       MenuType::InGameMenu};

// Two questions are asked of the same state. IsAnyMenuOpen leaves out the button row, while
// IsMenuOpen answers true for the row when it is the one shown.
TEST(MenuVisibilityControllerTest, EachMenuShownCountsAsOpenExceptTheButtonRow) {
    struct Case {
        MenuType shown;
        bool anyOpen;
    };
    const Case cases[] = {
        {MenuType::None, false},         {MenuType::MessageBox, true}, {MenuType::DebugService, true},
        {MenuType::NavigationBar, true}, {MenuType::Chat, true},       {MenuType::InGameMenu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shown));
        // Built anew for each row, so exactly one menu, or none, is open.
        Menus menus;
        menus.Show(c.shown);
        EXPECT_EQ(menus.controller.IsAnyMenuOpen(), c.anyOpen);
        for (MenuType type : AllTypes)
            EXPECT_EQ(menus.controller.IsMenuOpen(type), type == c.shown && type != MenuType::None)
                << static_cast<int>(type);
    }
}

// Four of the menus are required before the answer can be true at all. The navigation bar is
// optional: without it the other open menus still count.
TEST(MenuVisibilityControllerTest, NoMenuCountsAsOpenUntilTheDebugViewMessageBoxChatAndRowAreKnown) {
    enum class Missing { DebugView, MessageBox, Chat, Row, NavigationBar };
    struct Case {
        Missing missing;
        bool anyOpen;
    };
    // Every menu but the missing one is shown.
    const Case cases[] = {{Missing::DebugView, false},
                          {Missing::MessageBox, false},
                          {Missing::Chat, false},
                          {Missing::Row, false},
                          {Missing::NavigationBar, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.missing));
        Menus menus;
        // With everything shown, a false answer can come only from the menu taken away below, not
        // from a lack of open menus.
        for (MenuType type : AllTypes) menus.Show(type);
        switch (c.missing) {
            case Missing::DebugView:
                menus.controller.DebugView = nullptr;
                break;
            case Missing::MessageBox:
                menus.controller.MessageBox = nullptr;
                break;
            case Missing::Chat:
                menus.controller.Chat = nullptr;
                break;
            case Missing::Row:
                menus.controller.InGameMenu = nullptr;
                break;
            case Missing::NavigationBar:
                menus.controller.NavigationBar = nullptr;
                break;
        }
        EXPECT_EQ(menus.controller.IsAnyMenuOpen(), c.anyOpen);
    }
    // A missing menu is not open; the others still answer.
    Menus menus;
    // The box is open and the row unknown, the very state in which IsAnyMenuOpen gives false.
    // IsMenuOpen does not share that condition and still reports the box.
    menus.ShowBox();
    menus.controller.InGameMenu = nullptr;
    EXPECT_FALSE(menus.controller.IsMenuOpen(MenuType::InGameMenu));
    EXPECT_TRUE(menus.controller.IsMenuOpen(MenuType::MessageBox));
}

// The scene's in-game menu bindings create the controller with the scene; the injector names a chat input
// the scene does not have.
TEST(InGameMenuInstallerTest, TheSceneCreatesTheControllerAndTheInjectorReportsAMissingChatInput) {
    auto engine = test::MakeHeadlessEngine();
    for (const bool withChat : {true, false}) {
        SCOPED_TRACE(withChat);
        // Lives for one pass of the loop, so it starts empty each time and the counts below belong
        // to that pass alone.
        skyrend::test::RecordingLog log;
        // Installed before the scene is built, since the errors are logged while the objects are
        // created and initialised.
        zarvo::GlobalLogger::Set(&log);
        zarvo::Container scene;
        auto& installer = engine::GameObject::Create("SceneContext").AddComponent<InGameMenuInstaller>();
        // In the second pass the reference stays unset, which is the one difference between the
        // passes and the cause of the single error expected.
        if (withChat)
            installer.Objects.Chat = &engine::GameObject::Create("chat").AddComponent<ChatMenuController>();
        installer.InstallBindings(scene);
        // Nothing has asked the container for the controller yet. This call creates the objects
        // bound to exist without a request, and late initialisation follows once they do.
        scene.CreateNoNLazyObjects();
        scene.LateInitialize();
        EXPECT_NE(scene.Get<InGameMenuController>(), nullptr);
        EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "Chat menu controller reference not injected!"),
                  withChat ? 0 : 1);
        // The menu controller is always bound, so its own error must not appear even when the chat
        // is absent.
        EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "In game menu controller reference not injected!"), 0);
        scene.Dispose();
        // The global logger holds a pointer to the local log, so it is cleared before the log goes
        // out of scope at the end of the pass.
        zarvo::GlobalLogger::ClearIfCurrent(&log);
    }
}

}  // namespace
}  // namespace skyrend::hud
