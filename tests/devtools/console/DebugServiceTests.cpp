/*
 * Drives DebugService through a fake view, a scripter with three buttons and settings that count
 * their saves, so that what the service asks of each can be checked without the real console
 * layout. The fixture's Make wires these into a new service and initializes it, which lists the
 * buttons on the view and picks the opening category. The tests then validate access, press items
 * or tick the service, and read the results from the fake view, the scripter and the settings. An
 * engine is kept running because menu items are components on game objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "devtools/console/CountingSettings.h"
#include "devtools/console/DebugMenuItem.h"
#include "devtools/console/DebugScripter.h"
#include "devtools/console/DebugService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "support/HeadlessUiEngine.h"

namespace skyrend::devtools {
namespace {

using Settings = test::CountingSettings;

// The view as the service sees it: what it was asked, in order.
class FakeView final : public IDebugView {
public:
    // Holds the listing, category, favourite and sub-menu requests only. Display and SetAccessible
    // leave no entry and are read from Shown and Access, so exact comparisons of this list are not
    // disturbed by them.
    std::vector<std::string> Calls;
    // Borrowed pointers in the order of adding, so index 0 is PauseGame and index 1 LoadMoon. The
    // components belong to their game objects.
    std::vector<DebugMenuItem*> Items;
    bool Shown = false;
    bool Access = false;

    // Configures the item as well as recording it, since later tests read its name through Name().
    // An empty category leaves a trailing space in the entry, as in "Add Untagged ".
    void AddMenuItem(const std::string& name, const std::string& category, bool isFavorite,
                     DebugMenuItem& item) override {
        Calls.push_back("Add " + name + " " + category + (isFavorite ? " *" : ""));
        item.Configure(name, category, nullptr);
        item.SetFavorite(isFavorite);
        Items.push_back(&item);
    }
    void ShowMenu(IDebugMenu&) override { Calls.push_back("ShowMenu"); }
    void HideMenu() override { Calls.push_back("HideMenu"); }
    bool Accessible() const override { return Access; }
    void SetAccessible(bool accessible) override { Access = accessible; }
    void SetCategory(std::string_view category) override {
        Calls.push_back("Category " + std::string(category));
    }
    // Only records the request and does not touch the item. When a test finds IsFavorite changed
    // after a click, the change was therefore made outside the view.
    void SetFavorite(DebugMenuItem& item, bool isFavorite) override {
        Calls.push_back("Favorite " + item.Name() + (isFavorite ? " on" : " off"));
    }
    bool Visible() const override { return Shown; }
    void Display(bool show) override { Shown = show; }
};

// Registers its commands in the constructor, so they exist before the service is initialized. Each
// command captures this and adds its name to Ran, so the object must outlive every use of its
// buttons; the fixture holds it for the whole test.
class ThreeButtons final : public DebugScripter {
public:
    std::vector<std::string> Ran;
    ThreeButtons() {
        Button("PauseGame", "Gameplay", [this] { Ran.push_back("PauseGame"); });
        Button("LoadMoon", "Maps", [this] { Ran.push_back("LoadMoon"); });
        Button("Untagged", "", [this] { Ran.push_back("Untagged"); });
    }
};

class DebugServiceTest : public ::testing::Test {
protected:
    // Every dependency is set before Initialize, because that call already creates the items and
    // reads the favourites. The view is taken from the fixture at the moment of the call, so a
    // test that wants a fresh one has to replace it first. The favourites and the cached user are
    // overwritten each time.
    std::shared_ptr<DebugService> Make(std::vector<std::string> favorites, bool developmentBuild = true,
                                       bool admin = false) {
        settings->FavoritedCheats = std::move(favorites);
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->IsAdmin = admin;
        cache->UserData = user;
        auto service = std::make_shared<DebugService>(cache, developmentBuild);
        service->View = view;
        service->UserSettingsData = settings;
        service->Scripter = scripter;
        service->MenuItemFactory = std::make_shared<DebugMenuItemFactory>(
            [] { return &engine::GameObject::Create("Item").AddComponent<DebugMenuItem>(); });
        // Reads the fixture's flag on every call, so a test can press and release the key after
        // the service has been made.
        service->BackQuotePressed = [this] { return backQuote; };
        service->Initialize();
        return service;
    }

    engine::InputSystem input;
    // Declared after input, which it is built with. Members are destroyed in reverse order, so the
    // engine goes first and the input system outlives it.
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    std::shared_ptr<FakeView> view = std::make_shared<FakeView>();
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<data::PlayerCache> cache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<ThreeButtons> scripter = std::make_shared<ThreeButtons>();
    bool backQuote = false;
};

TEST_F(DebugServiceTest, ListsEveryButtonInOrderAndOpensOnFavoritesOnlyWhenOneExists) {
    const struct {
        std::vector<std::string> Favorites;
        const char* Opens;
    } cases[] = {{{}, "All"}, {{"LoadMoon"}, "Favorites"}, {{"NoSuchButton"}, "All"}};
    for (const auto& c : cases) {
        // A new view per round, or the calls of the earlier rounds would still be in the list. The
        // third case stores a favourite that names no button: it marks nothing and the console
        // opens on All, as if the list were empty.
        view = std::make_shared<FakeView>();
        const auto service = Make(c.Favorites);
        const bool moon = !c.Favorites.empty() && c.Favorites[0] == "LoadMoon";
        EXPECT_EQ(view->Calls,
                  (std::vector<std::string>{"Add PauseGame Gameplay",
                                            moon ? "Add LoadMoon Maps *" : "Add LoadMoon Maps",
                                            "Add Untagged ", std::string("Category ") + c.Opens}));
        EXPECT_FALSE(view->Shown) << "the console starts hidden";
    }
}

// Access is refused until the boot validates it, then granted to an admin profile or a development build;
// without it neither the key nor Display shows the console.
TEST_F(DebugServiceTest, OnlyAnAdminProfileOrADevelopmentBuildOpensTheConsoleOnceValidated) {
    // The first row would qualify on both counts and is refused only because ValidateAccess has
    // not run. The second has been validated but qualifies on neither.
    const struct {
        bool Validated, DevelopmentBuild, Admin, Opens;
    } cases[] = {{false, true, true, false},
                 {true, false, false, false},
                 {true, false, true, true},
                 {true, true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Validated << c.DevelopmentBuild << c.Admin);
        view = std::make_shared<FakeView>();
        const auto service = Make({}, c.DevelopmentBuild, c.Admin);
        if (c.Validated) service->ValidateAccess();
        EXPECT_EQ(view->Access, c.Opens);
        service->Display(true);
        EXPECT_EQ(view->Shown, c.Opens);
        service->Display(false);
        // The key stays reported as pressed over both ticks, and each tick acts on it. With access
        // the hidden console opens on the first and closes on the second; without access it stays
        // hidden on both. The flag is cleared below because the next round uses the same fixture.
        backQuote = true;
        service->Tick();
        EXPECT_EQ(view->Shown, c.Opens) << "the back-quote key";
        service->Tick();
        EXPECT_FALSE(view->Shown) << "and again closes it";
        backQuote = false;
    }
}

TEST_F(DebugServiceTest, AProfileWithoutUserDataCountsAsNoAdmin) {
    const auto service = Make({}, false, true);
    // Taken away after Make, which had set an admin profile. Validation must therefore read the
    // cache when it is called and cope with a null user, and with no development build nothing
    // else grants access.
    cache->UserData = nullptr;
    service->ValidateAccess();
    EXPECT_FALSE(service->Accessible());
}

TEST_F(DebugServiceTest, APressHidesTheSubMenuAreaThenRunsTheCommandAndLeavesTheConsoleOpen) {
    const auto service = Make({});
    service->ValidateAccess();
    service->Display(true);
    // Drops the Add and Category entries from Initialize, so that only what the press itself
    // causes is compared.
    view->Calls.clear();
    view->Items[1]->Press();
    EXPECT_EQ(view->Calls, std::vector<std::string>{"HideMenu"});
    EXPECT_EQ(scripter->Ran, std::vector<std::string>{"LoadMoon"});
    EXPECT_TRUE(service->Visible());
}

// A right click or a second finger's tap toggles the favourite and saves the settings at once; the first
// finger's tap while a second is down runs nothing.
TEST_F(DebugServiceTest, ASecondFingerOrRightClickTogglesAFavouriteAndSavesIt) {
    const auto service = Make({});
    DebugMenuItem& pause = *view->Items[0];
    engine::ui::PointerEventData secondFinger;
    // Pointer ids count from zero, so 1 is the second finger. Favourites can be toggled here
    // although access was never validated.
    secondFinger.pointerId = 1;
    pause.OnPointerClick(secondFinger);
    EXPECT_EQ(settings->FavoritedCheats, std::vector<std::string>{"PauseGame"});
    EXPECT_TRUE(pause.IsFavorite);
    EXPECT_EQ(settings->Saves, 1);
    engine::ui::PointerEventData right;
    right.pointerId = engine::ui::PointerEventData::MouseRightId;
    right.button = engine::ui::InputButton::Right;
    pause.OnPointerClick(right);
    EXPECT_TRUE(settings->FavoritedCheats.empty());
    EXPECT_FALSE(pause.IsFavorite);
    EXPECT_EQ(settings->Saves, 2);
    EXPECT_EQ(view->Calls.back(), "Favorite PauseGame off");

    engine::ui::PointerEventData left;
    pause.OnPointerClick(left);
    EXPECT_EQ(settings->Saves, 2) << "a left click only presses";

    // Queued touches reach the input state when the engine steps, so the step has to come before
    // the press. Ran is not cleared in this test, so the check below also says that none of the
    // clicks above ran a command.
    input.QueueTouch(0, engine::TouchPhase::Began, {10, 10});
    input.QueueTouch(1, engine::TouchPhase::Began, {40, 10});
    engine->Step(1.0f / 60.0f);
    pause.Input = &input;
    pause.Press();
    EXPECT_TRUE(scripter->Ran.empty()) << "two fingers down";
}

}  // namespace
}  // namespace skyrend::devtools
