// Which menus cover the match: any menu counts only once the debug view, message box, chat and button
// row are all known, and the button row itself never counts; each menu answers for itself.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/boot/MessageBox.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/logging/GlobalLogger.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/ingamemenu/InGameMenuInstaller.h"
#include "hud/ingamemenu/MenuVisibilityController.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

// A menu whose visibility is a plain flag. Setting Shown tells nobody, so the controller can learn
// of a change only by asking Visible() when it next looks.
class Menu final : public IDisplayable {
public:
    bool Shown = false;
    bool Visible() const override { return Shown; }
    void Display(bool show) override { Shown = show; }
};

// The controller holds the addresses of the menus beside it, so a Menus has to stay where it was
// constructed. The controller is declared last and so is destroyed first, while the menus it
// points to still exist.
struct Menus {
    Menu debug, navigation, chat, row;
    std::shared_ptr<app::MessageBox> box = std::make_shared<app::MessageBox>();
    MenuVisibilityController controller;

    // Starts with every menu known; a test then takes one away with Drop or by clearing the field,
    // so each missing-menu case differs from the complete set in a single reference.
    Menus() {
        controller.DebugView = &debug;
        controller.MessageBox = box;
        controller.NavigationBar = &navigation;
        controller.Chat = &chat;
        controller.InGameMenu = &row;
    }
    // The box is the real class and has no flag to set: it becomes visible through its own Show
    // and, as the announcement test relies on, goes away through Confirm.
    void ShowBox() {
        box->Show("title", "text", app::MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr,
                  false);
    }
    // Gives nullptr for MessageBox, which is not a Menu, and for None. Callers that dereference
    // the result directly must pass one of the other four types.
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
    // None falls through both branches and does nothing, which lets tests loop over AllTypes
    // without a special case.
    void Show(MenuType type) {
        if (type == MenuType::MessageBox) {
            ShowBox();
        } else if (Menu* menu = Of(type)) {
            menu->Shown = true;
        }
    }
    // The controller is not given that menu.
    void Drop(MenuType type) {
        // Only the controller's reference is cleared. The menu itself lives on in this struct, so
        // Show still works on it afterwards without the controller noticing.
        switch (type) {
            case MenuType::DebugService:
                controller.DebugView = nullptr;
                break;
            case MenuType::MessageBox:
                controller.MessageBox = nullptr;
                break;
            case MenuType::Chat:
                controller.Chat = nullptr;
                break;
            case MenuType::InGameMenu:
                controller.InGameMenu = nullptr;
                break;
            case MenuType::NavigationBar:
                controller.NavigationBar = nullptr;
                break;
            case MenuType::None:
                break;
        }
    }
};

// None is included so the loops also check that it never reads as open. A type added to MenuType
// must be added here by hand to be covered.
constexpr MenuType AllTypes[] = {MenuType::None,          MenuType::MessageBox, MenuType::DebugService,
                                 MenuType::NavigationBar, MenuType::Chat,       MenuType::InGameMenu};

// The button row is the case where the two questions differ: with only the row shown,
// IsMenuOpen(InGameMenu) is true while IsAnyMenuOpen() is false.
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
        // A new set for each case, so that nothing shown by an earlier case is still open.
        Menus menus;
        menus.Show(c.shown);
        EXPECT_EQ(menus.controller.IsAnyMenuOpen(), c.anyOpen);
        // With Chat shown, the expected value is true for Chat and false for the other five. With
        // None shown, it is false for all six, because the second condition rules out None itself.
        for (MenuType type : AllTypes)
            EXPECT_EQ(menus.controller.IsMenuOpen(type), type == c.shown && type != MenuType::None)
                << static_cast<int>(type);
    }
}

TEST(MenuVisibilityControllerTest, NoMenuCountsAsOpenUntilTheDebugViewMessageBoxChatAndRowAreKnown) {
    struct Case {
        MenuType missing;
        bool anyOpen;
    };
    // Every menu but the missing one is shown.
    const Case cases[] = {{MenuType::DebugService, false},
                          {MenuType::MessageBox, false},
                          {MenuType::Chat, false},
                          {MenuType::InGameMenu, false},
                          {MenuType::NavigationBar, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.missing));
        Menus menus;
        // Everything is shown before one reference is dropped, so a false answer can come only
        // from the missing reference and not from a lack of visible menus. The navigation bar is
        // not among the four required ones: without it the chat, box and debug view still give
        // true.
        for (MenuType type : AllTypes) menus.Show(type);
        menus.Drop(c.missing);
        EXPECT_EQ(menus.controller.IsAnyMenuOpen(), c.anyOpen);
    }
    // A missing menu is not open; the others still answer.
    Menus menus;
    // Without the row IsAnyMenuOpen() would be false, as in the table above, yet asking for the
    // box alone gives true: the rule about known menus does not apply to IsMenuOpen.
    menus.ShowBox();
    menus.controller.InGameMenu = nullptr;
    EXPECT_FALSE(menus.controller.IsMenuOpen(MenuType::InGameMenu));
    EXPECT_TRUE(menus.controller.IsMenuOpen(MenuType::MessageBox));
}

// What the controller's event carried, in order.
struct Heard {
    std::vector<std::pair<MenuType, bool>> Events;
    // Keeps type and visibility as a pair in the order raised, so a test can compare the whole
    // sequence and catch extra, missing or reordered announcements at once.
    void On(const MenuVisibilityInfo& info) { Events.emplace_back(info.Type, info.Visible); }
};

TEST(MenuVisibilityControllerTest, EachWatchedMenuShownOrHiddenIsAnnouncedOnceAtTheNextLook) {
    Menus menus;
    Heard heard;
    menus.controller.MenuVisibilityEvent.Add(&heard, &Heard::On);
    // Initialize comes after the handler is added, so an announcement made by Initialize itself
    // would also be caught by the emptiness check below.
    menus.controller.Initialize();
    menus.controller.Tick();
    EXPECT_TRUE(heard.Events.empty()) << "nothing changed since Initialize";

    // Three looks give two events for each menu: the first Tick announces true, the second finds
    // no change and stays silent, the third announces false.
    for (MenuType type : {MenuType::Chat, MenuType::DebugService, MenuType::NavigationBar}) {
        SCOPED_TRACE(static_cast<int>(type));
        heard.Events.clear();
        menus.Of(type)->Shown = true;
        menus.controller.Tick();
        menus.controller.Tick();
        menus.Of(type)->Shown = false;
        menus.controller.Tick();
        EXPECT_EQ(heard.Events, (std::vector<std::pair<MenuType, bool>>{{type, true}, {type, false}}));
    }
    heard.Events.clear();
    // The box takes the same path through its own methods: Show makes the next look announce true,
    // and Confirm closes it, so the look after that announces false.
    menus.ShowBox();
    menus.controller.Tick();
    menus.box->Confirm();
    menus.controller.Tick();
    EXPECT_EQ(heard.Events, (std::vector<std::pair<MenuType, bool>>{{MenuType::MessageBox, true},
                                                                    {MenuType::MessageBox, false}}));

    // The button row is not watched; several changes in one frame go out chat, debug view, box, bar.
    heard.Events.clear();
    // Chat is set before the bar, and the box is shown last, yet the box is expected between them:
    // the order belongs to the controller, not to the order of the changes. The debug view stays
    // hidden and so has no entry.
    menus.row.Shown = true;
    menus.navigation.Shown = menus.chat.Shown = true;
    menus.ShowBox();
    menus.controller.Tick();
    EXPECT_EQ(heard.Events,
              (std::vector<std::pair<MenuType, bool>>{
                  {MenuType::Chat, true}, {MenuType::MessageBox, true}, {MenuType::NavigationBar, true}}));

    // Once disposed it announces nothing.
    heard.Events.clear();
    // Chat is still shown here, so hiding it is a real change that Tick would announce if the
    // controller had not been disposed.
    menus.controller.Dispose();
    menus.chat.Shown = false;
    menus.controller.Tick();
    EXPECT_TRUE(heard.Events.empty());
}

// A handler that subscribes another while the event is raised: the new one hears the next raise.
struct Subscriber {
    MenuVisibilityController* controller = nullptr;
    Heard later;
    // Counts the raises this handler heard, which both limits the subscription below to one and
    // shows later that removal took effect.
    int calls = 0;
    void On(const MenuVisibilityInfo&) {
        // The increment happens after the comparison: the first raise sees 0 and adds the second
        // handler, later raises see 1 or more and add nothing.
        if (calls++ == 0) controller->MenuVisibilityEvent.Add(&later, &Heard::On);
    }
};

// Three raises in all. The first reaches only the subscriber, the second reaches both, and the
// third, after the removal, reaches only the added handler. That leaves calls at 2 and the added
// handler with two events.
TEST(MenuVisibilityControllerTest, HandlersMayBeAddedAndRemovedWhileItIsRaised) {
    Menus menus;
    Subscriber subscriber;
    subscriber.controller = &menus.controller;
    menus.controller.MenuVisibilityEvent.Add(&subscriber, &Subscriber::On);
    menus.controller.Initialize();
    menus.chat.Shown = true;
    menus.controller.Tick();
    EXPECT_TRUE(subscriber.later.Events.empty());
    menus.chat.Shown = false;
    menus.controller.Tick();
    EXPECT_EQ(subscriber.later.Events, (std::vector<std::pair<MenuType, bool>>{{MenuType::Chat, false}}));
    menus.controller.MenuVisibilityEvent.Remove(&subscriber, &Subscriber::On);
    menus.chat.Shown = true;
    menus.controller.Tick();
    EXPECT_EQ(subscriber.calls, 2);
    EXPECT_EQ(subscriber.later.Events.size(), 2u);
}

TEST(MenuVisibilityControllerTest, TheInGameMenusAnnouncementIsPassedOnAtOnce) {
    Menus menus;
    auto toggled = std::make_shared<InGameMenuToggledSignal>();
    menus.controller.InGameMenuToggledSignal = toggled;
    Heard heard;
    menus.controller.MenuVisibilityEvent.Add(&heard, &Heard::On);
    menus.controller.Initialize();
    menus.navigation.Shown = true;
    // No Tick has run since the bar was shown, so the event expected next can have come only
    // through the signal.
    toggled->Fire(true);
    EXPECT_EQ(heard.Events, (std::vector<std::pair<MenuType, bool>>{{MenuType::NavigationBar, true}}));
    // The announcement made through the signal has to update the same remembered state that Tick
    // compares with; otherwise this look would report the bar a second time.
    menus.controller.Tick();
    EXPECT_EQ(heard.Events.size(), 1u) << "not again at the next look";
    // Disposing must close the signal's path as well as Tick's, since the signal is shared and can
    // still fire afterwards.
    menus.controller.Dispose();
    menus.navigation.Shown = false;
    toggled->Fire(false);
    EXPECT_EQ(heard.Events.size(), 1u) << "disposed";
}

TEST(MenuVisibilityControllerTest, AMissingWatchedMenuIsLoggedAtInitializeAndNeverAnnounced) {
    struct Case {
        MenuType missing;
        const char* error;
    };
    const Case cases[] = {{MenuType::Chat, "ChatMenuController failed to be injected"},
                          {MenuType::DebugService, "DebugMenu failed to be injected"},
                          {MenuType::MessageBox, "MessageBox failed to be injected"},
                          {MenuType::NavigationBar, "NavigationBar failed to be injected"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Menus menus;
        auto log = std::make_shared<skyrend::test::RecordingLog>();
        menus.controller.Logger = log;
        // Both the logger and the gap must be in place before Initialize, as that is where the
        // missing menu is reported.
        menus.Drop(c.missing);
        Heard heard;
        menus.controller.MenuVisibilityEvent.Add(&heard, &Heard::On);
        menus.controller.Initialize();
        // The two counts together say that there is exactly one error and that it is the one
        // naming this menu.
        EXPECT_EQ(log->Count(zarvo::LogLevel::Error), 1);
        EXPECT_EQ(log->Count(zarvo::LogLevel::Error, c.error), 1);
        // Shows the dropped menu too. Of the six types, None does nothing and the row is not
        // watched; four watched menus less the missing one leave three events.
        for (MenuType type : AllTypes) menus.Show(type);
        menus.controller.Tick();
        EXPECT_EQ(heard.Events.size(), 3u);
        for (const auto& [type, visible] : heard.Events) EXPECT_NE(type, c.missing);
    }
}

// A build without a developer console stands in a view that is never shown.
TEST(MenuVisibilityControllerTest, TheStandInDebugViewLetsTheOtherMenusCount) {
    Menus menus;
    menus.controller.DebugView = &MenuVisibilityController::NoDebugView();
    EXPECT_FALSE(menus.controller.IsAnyMenuOpen());
    EXPECT_FALSE(menus.controller.IsMenuOpen(MenuType::DebugService));
    menus.chat.Shown = true;
    EXPECT_TRUE(menus.controller.IsAnyMenuOpen());
}

// The scene's in-game menu bindings create the controller with the scene; the injector names a chat input
// the scene does not have.
TEST(InGameMenuInstallerTest, TheSceneCreatesTheControllerAndTheInjectorReportsAMissingChatInput) {
    // Declared first so that it is destroyed last, after the scene and log of both passes.
    auto engine = test::MakeHeadlessEngine();
    for (const bool withChat : {true, false}) {
        SCOPED_TRACE(withChat);
        skyrend::test::RecordingLog log;
        // The global logger now points at a local of this pass. It is cleared at the end of the
        // pass, before the log goes away, and only after the scene is disposed, so messages from
        // disposal still find a live log.
        zarvo::GlobalLogger::Set(&log);
        zarvo::Container scene;
        auto& installer = engine::GameObject::Create("SceneContext").AddComponent<InGameMenuInstaller>();
        if (withChat)
            installer.Objects.Chat = &engine::GameObject::Create("chat").AddComponent<ChatMenuController>();
        installer.InstallBindings(scene);
        scene.CreateNoNLazyObjects();
        scene.LateInitialize();
        EXPECT_NE(scene.Get<InGameMenuController>(), nullptr);
        EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "Chat menu controller reference not injected!"),
                  withChat ? 0 : 1);
        // Expected to be zero in both passes: leaving out the chat must not be reported as a
        // missing in-game menu controller.
        EXPECT_EQ(log.Count(zarvo::LogLevel::Error, "In game menu controller reference not injected!"), 0);
        scene.Dispose();
        zarvo::GlobalLogger::ClearIfCurrent(&log);
    }
}

// In the scene the controller is what the gameplay input and the camera ask: the pause panel the menu
// button opens counts as open and is announced at once; the box the leave button asks with counts too.
TEST(InGameMenuInstallerTest, TheScenesMenuVisibilityIsTheControllerAndHearsThePausePanelAtOnce) {
    auto engine = test::MakeHeadlessEngine();
    zarvo::Container scene;
    scene.BindSelf<InGameMenuToggledSignal>();
    // As the project binds it: under its contract only.
    scene.Bind<app::IMessageBox>().AsSingle(
        std::shared_ptr<app::IMessageBox>(std::make_shared<app::MessageBox>()));
    auto& installer = engine::GameObject::Create("SceneContext").AddComponent<InGameMenuInstaller>();
    installer.Objects.Row = &engine::GameObject::Create("row").AddComponent<InGameMenuView>();
    installer.Objects.PauseMenu = &engine::GameObject::Create("pause").AddComponent<NavigationBar>();
    installer.Objects.Chat = &engine::GameObject::Create("chat").AddComponent<ChatMenuController>();
    installer.InstallBindings(scene);
    scene.CreateNoNLazyObjects();
    scene.LateInitialize();

    const std::shared_ptr<input::IMenuVisibility> menus = scene.Get<input::IMenuVisibility>();
    ASSERT_NE(menus, nullptr);
    // Asking by contract and asking by class must give one and the same object. With two
    // instances, the one the gameplay input asks could differ from the one that hears the menus.
    EXPECT_EQ(menus.get(), scene.Get<MenuVisibilityController>().get());
    Heard heard;
    menus->MenuVisibilityEvent.Add(&heard, &Heard::On);
    EXPECT_FALSE(menus->IsAnyMenuOpen());

    const std::shared_ptr<InGameMenuController> controller = scene.Get<InGameMenuController>();
    // In effect this press opens the navigation bar, the pause panel. No engine step runs before
    // the checks, so both the answer and the event have to be there already.
    controller->OnScoreboardButtonPressed();
    // The installer's Objects were given no debug view here, so a true answer also shows that the
    // controller received one in some other way.
    EXPECT_TRUE(menus->IsAnyMenuOpen());
    EXPECT_EQ(heard.Events, (std::vector<std::pair<MenuType, bool>>{{MenuType::NavigationBar, true}}));
    controller->OnNavigationBarPressed(NavigationEventType::GameBack);
    EXPECT_FALSE(menus->IsAnyMenuOpen());
    EXPECT_EQ(heard.Events.back(), std::make_pair(MenuType::NavigationBar, false));

    // The box raises nothing itself: the next frame's look announces it.
    heard.Events.clear();
    // Opens the box instead of ending anything. IsAnyMenuOpen() asks the box directly and is true
    // at once, while the event waits for the engine step to run the controller's look.
    controller->QuitGame();
    EXPECT_TRUE(menus->IsAnyMenuOpen());
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(heard.Events, (std::vector<std::pair<MenuType, bool>>{{MenuType::MessageBox, true}}));
    // The handler is a local destroyed before the scene, so it is removed while both still exist.
    menus->MenuVisibilityEvent.Remove(&heard, &Heard::On);
    scene.Dispose();
}

}  // namespace
}  // namespace skyrend::hud
