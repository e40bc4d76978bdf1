/*
 * Runs the console view built from its real layout, filled by DebugService with the buttons of
 * SkyrendDebugScripter, and checks what a user would see: categories, search results, favourites,
 * the log panel and the frame-rate popup. SetUp builds the view under a canvas, and Fill, which
 * each of these tests calls first, connects the service and opens the console. Presses and clicks
 * then go from the menu items through the service back to the view. The label filter and the
 * double-tap gate need no view and are tested at the end on tables of cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "devtools/console/CountingSettings.h"
#include "devtools/console/DebugMenuItem.h"
#include "devtools/console/DebugService.h"
#include "devtools/console/DebugView.h"
#include "devtools/console/DevDisplays.h"
#include "devtools/console/DevtoolsComponents.h"
#include "devtools/console/SkyrendDebugScripter.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "support/HeadlessUiEngine.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/composition/UiLayoutsInstaller.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::devtools {
namespace {

using Settings = test::CountingSettings;

// The shipped console built from its layout with the game's components, filled by the service with every
// command button of the game's scripter.
class DebugViewTest : public ::testing::Test {
protected:
    // The component registrar is bound before OverlayLayouts receives the container, so the
    // console's own components are known when its layout is instantiated. The ASSERTs matter here:
    // a fatal failure in SetUp keeps the test body from running with a null view.
    void SetUp() override {
        auto extensions = std::make_shared<ui::UiComponentExtensions>();
        extensions->Registrars.emplace_back(&RegisterDevtoolsComponents);
        container.Bind<ui::UiComponentExtensions>().AsSingle(extensions);
        layouts = ui::OverlayLayouts(container);
        container.Bind<ui::UiLayouts>().AsSingle(layouts);
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        engine::ui::EnsureRectTransform(canvas);
        canvas.AddComponent<engine::ui::Canvas>();
        engine::GameObject* root = layouts->Instantiate(DebugView::Layout, canvas.GetTransform());
        ASSERT_NE(root, nullptr);
        view = root->GetComponent<DebugView>();
        ASSERT_NE(view, nullptr);
        // The service takes its view as a shared_ptr, but this component belongs to the game
        // object it sits on. An ordinary shared_ptr made from the raw pointer would delete it a
        // second time.
        heldView = zarvo::Unowned(*view);
    }

    // The favourites go in first, because Initialize decides from them whether the console opens
    // on Favorites or All. ValidateAccess has to precede Display, which shows nothing without
    // access. No admin profile is set up, so access rests on the default of the constructor's
    // second argument.
    void Fill(std::vector<std::string> favorites) {
        settings->FavoritedCheats = std::move(favorites);
        service = std::make_shared<DebugService>(std::make_shared<data::PlayerCache>());
        service->View = heldView;
        service->UserSettingsData = settings;
        service->Scripter = std::make_shared<SkyrendDebugScripter>();
        service->MenuItemFactory =
            std::make_shared<DebugMenuItemFactory>([this] { return view->MakeMenuItem(); });
        // The factory is initialized before the service, whose own Initialize already asks it for
        // an item per button.
        service->MenuItemFactory->Initialize();
        service->Initialize();
        service->ValidateAccess();
        service->Display(true);
    }

    // Filtering switches the items' game objects on and off and leaves the list whole, so the
    // visible names are those with an active object, in list order. ActiveSelf looks at the item
    // alone, so a closed console does not change the result.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const DebugMenuItem* item : view->Items())
            if (item->GetGameObject().ActiveSelf()) names.push_back(item->Name());
        return names;
    }
    // Gives null for a name without a button. The callers press the result directly, so they must
    // use a category the scripter really has.
    DebugMenuItem* Category(std::string_view name) const {
        for (DebugMenuItem* button : view->Categories())
            if (button->Name() == name) return button;
        return nullptr;
    }
    bool TooltipShown() const { return view->_favoritesTooltip->ActiveSelf(); }

    engine::InputSystem input;
    // Stands before the container, layouts and service, so it is destroyed after them, and after
    // input, so it is destroyed before it. Moving these members changes the order of teardown.
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    zarvo::Container container;
    std::shared_ptr<ui::UiLayouts> layouts;
    DebugView* view = nullptr;
    std::shared_ptr<DebugView> heldView;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<DebugService> service;
};

TEST_F(DebugViewTest, TheCategoryButtonsAreAllFavoritesThenEachCategoryByItsFirstButton) {
    Fill({});
    std::vector<std::string> names;
    for (const DebugMenuItem* button : view->Categories()) names.push_back(button->Name());
    // The first two are fixed; the others follow the order in which the scripter first uses each
    // category. A button added to the scripter changes the total of 272 below, and a new category
    // or an earlier first use changes this list.
    EXPECT_EQ(names, (std::vector<std::string>{"All", "Favorites", "Tools", "Gameplay", "Modes", "Maps",
                                               "Medals", "Perks", "Weapons", "FTUE", "Trails", "Bounties",
                                               "Menus", "Squads"}));
    EXPECT_EQ(Shown().size(), 272u) << "it opens on All";
    EXPECT_TRUE(view->Visible());
}

// Typing searches every category at once (ignoring case) and drops the category; pressing a category
// empties the search box first.
TEST_F(DebugViewTest, SearchCrossesCategoriesAndACategoryButtonEmptiesTheSearch) {
    Fill({});
    Category("Maps")->Press();
    EXPECT_EQ(Shown().size(), 11u);
    // Setting the text triggers the search as typing does. All five matches come from outside
    // Maps, whose filter was on a line earlier, so the category must really have been dropped; it
    // then reads as an empty string, not as "All".
    view->_searchInput->SetText("GoD");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"EnableGodAndQuad", "EnableGodMode", "DisableGodMode",
                                                 "EveryoneGodModeEnable", "EveryoneGodModeDisable"}));
    EXPECT_EQ(view->CurrentCategory(), "");
    Category("Modes")->Press();
    EXPECT_EQ(view->_searchInput->text(), "");
    // None of these four names contains "god", so the list would be empty if the old search text
    // still applied when the category filter ran.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"LoadTDM", "LoadFFA", "LoadBattleBall", "LoadFuelFrenzy"}));
    engine::ui::PointerEventData right;
    right.pointerId = engine::ui::PointerEventData::MouseRightId;
    right.button = engine::ui::InputButton::Right;
    Category("Modes")->OnPointerClick(right);
    EXPECT_TRUE(settings->FavoritedCheats.empty()) << "a category button has no favourite";
}

// With the Favorites filter on, removing the last favourite hides its button at once and shows the hint.
TEST_F(DebugViewTest, RemovingTheLastFavouriteUnderTheFilterHidesItAndShowsTheHint) {
    Fill({"LoadMoon"});
    EXPECT_TRUE(view->FavoriteSearch());
    EXPECT_EQ(Shown(), std::vector<std::string>{"LoadMoon"});
    EXPECT_FALSE(TooltipShown());
    // Searched by name because the position depends on the scripter's order. The ASSERT stops the
    // test before the end iterator could be dereferenced.
    const auto moon = std::find_if(view->Items().begin(), view->Items().end(),
                                   [](const DebugMenuItem* item) { return item->Name() == "LoadMoon"; });
    ASSERT_NE(moon, view->Items().end());
    engine::ui::PointerEventData secondFinger;
    // The toggle arrives as a second finger's click on the item, so it takes the whole way: the
    // item reports it, the service updates and saves the settings, and the view filters again. No
    // further press is needed before the item disappears.
    secondFinger.pointerId = 1;
    (*moon)->OnPointerClick(secondFinger);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(TooltipShown());
    EXPECT_EQ(settings->Saves, 1);
}

TEST_F(DebugViewTest, TheLogPanelShowsTheApplicationLogAndCopiesItRedacted) {
    Fill({});
    // Logged while the panel is still closed, so the message must be collected from the moment the
    // console is set up and not only when the panel opens.
    engine::Console::LogWarning(R"(socket auth {"jwt":"eyJsecret"})");
    engine->Step(1.0f / 60.0f);
    view->OnLogButton();
    ASSERT_TRUE(view->_logPanel->ActiveSelf());
    const std::string& text = view->_logText->GetText();
    EXPECT_NE(text.find("<color=#f4f442>socket auth"), std::string::npos) << text;
    EXPECT_EQ(text.find("eyJsecret"), std::string::npos);
    // The clipboard is checked apart from the panel, because the copied text is not simply the
    // shown text: it has no colour tags. In both, the words "socket auth" must stay while the
    // token is gone.
    view->OnCopyButton();
    const std::string copied = engine::Platform::GetClipboard();
    EXPECT_NE(copied.find("socket auth"), std::string::npos);
    EXPECT_EQ(copied.find("eyJsecret"), std::string::npos);
    view->OnLogButton();
    EXPECT_FALSE(view->_logPanel->ActiveSelf());
}

// The frame-rate panel is a popup of the console: it opens beside any sub-menu, sits on the console's
// canvas while on, so it stays when the console closes, and a second show switches it off.
TEST_F(DebugViewTest, TheFrameRatePanelStaysWhenTheConsoleClosesAndASecondShowSwitchesItOff) {
    Fill({});
    engine::GameObject* made = layouts->Instantiate(FPSDebugMenu::Layout, view->GetTransform());
    ASSERT_NE(made, nullptr);
    FPSDebugMenu& menu = *made->GetComponent<FPSDebugMenu>();
    // A new menu starts switched off; ShowMenu is what turns it on.
    EXPECT_FALSE(menu.Visible());
    view->ShowMenu(menu);
    EXPECT_TRUE(menu.Enabled());
    EXPECT_EQ(menu.MenuItemName(), "Hide FPS");
    // The menu was instantiated under the view and has to be moved on show. As a child of the
    // console it would become inactive in the hierarchy together with it, and the check after
    // Display(false) would fail. The label names what the next press does, so it reads "Hide FPS"
    // while the panel is on.
    EXPECT_EQ(menu.GetTransform().GetParent(), view->_canvasTransform);
    engine->Step(0.5f);
    EXPECT_TRUE(menu._fpsText->GetText().starts_with("FPS: ")) << menu._fpsText->GetText();
    service->Display(false);
    EXPECT_TRUE(menu.GetGameObject().ActiveInHierarchy()) << "it stays over the closed console";
    view->ShowMenu(menu);
    EXPECT_FALSE(menu.Enabled());
    EXPECT_EQ(menu.MenuItemName(), "Show FPS");
}

TEST(DebugFilter, ALabelMatchesItsTextCategoryAndFavouriteFilters) {
    // All conditions must hold together, and an empty filter or category restricts nothing. In the
    // third row "god" matches the label but the item's category is Gameplay, not Maps, so it is
    // hidden; in the fourth only the favourites filter rejects it. Text and category both ignore
    // case.
    const struct {
        std::string_view Label, ItemCategory;
        bool Favorite;
        std::string_view Filter, Category;
        bool FavoritesOnly, Matches;
    } cases[] = {{"EnableGodMode", "Gameplay", false, "god", "", false, true},
                 {"EnableGodMode", "Gameplay", false, "", "gameplay", false, true},
                 {"EnableGodMode", "Gameplay", false, "god", "Maps", false, false},
                 {"EnableGodMode", "Gameplay", false, "", "", true, false},
                 {"EnableGodMode", "Gameplay", true, "MODE", "", true, true},
                 {"LoadMoon", "Maps", false, "sun", "", false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFilter(c.Label, c.ItemCategory, c.Favorite, c.Filter, c.Category, c.FavoritesOnly),
                  c.Matches)
            << c.Label << " / " << c.Filter << " / " << c.Category;
}

// Down, up and down inside one window opens; a second touch after the window only starts a new one.
TEST(DebugDoubleTap, DownUpDownWithinTheWindowOpensAndALateTapStartsAgain) {
    // One call of Step: the time in seconds, whether a touch began or ended in that frame, and
    // whether this very frame should open the console.
    struct Frame {
        float Time;
        bool Down, Up, Opens;
    };
    // In the second run the touch at 1.9 comes 0.9 after the first, beyond the window of 0.5, so
    // it counts as a new first tap, and the one at 2.1, only 0.2 later, opens. In the third run no
    // touch is ever released, so three quick downs do not count as a double tap.
    const std::vector<std::vector<Frame>> runs = {
        {{1.0f, true, false, false}, {1.1f, false, true, false}, {1.2f, true, false, true}},
        {{1.0f, true, false, false},
         {1.1f, false, true, false},
         {1.9f, true, false, false},
         {2.0f, false, true, false},
         {2.1f, true, false, true}},
        {{1.0f, true, false, false}, {1.1f, true, false, false}, {1.2f, true, false, false}},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // A new gate for each run, because it remembers earlier touches between steps and one left
        // over could complete a double tap in the next run.
        DoubleTapGate gate(0.5f);
        for (const Frame& frame : runs[r])
            EXPECT_EQ(gate.Step(frame.Time, frame.Down, frame.Up), frame.Opens)
                << "run " << r << " at " << frame.Time;
    }
}

}  // namespace
}  // namespace skyrend::devtools
