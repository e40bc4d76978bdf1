// The menus' widgets: when a pressed button presses in each mode, the toggle group's stepping over hidden
// tabs, the pooled list's arithmetic and its rows as it scrolls, the carousel's pages and its one
// announcement per scroll, and the lists in which one element stands out (a laid-out selection button's
// button).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/Factories.h"
#include "support/HeadlessUiEngine.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/widgets/PooledScrollList.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/ScrollCarousel.h"
#include "ui/widgets/SelectionList.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {
namespace {

using nlohmann::json;

// Members are built in declaration order and destroyed in reverse. The engine's initialiser takes
// input by reference, so input has to be declared before engine, and the canvas comes last because
// it is made once the engine stands. Moving a member changes both orders.
class WidgetTest : public ::testing::Test {
protected:
    // Steps the engine once. The default of a sixtieth of a second is what turns frame counts
    // elsewhere in the tests into time.
    void Frame(float dt = 1.0f / 60.0f) { engine->Step(dt); }
    // Registers a layout and instantiates it under the canvas, looking it up by its top-level
    // "Name", so that key must be present. It uses EXPECT, not ASSERT, because ASSERT macros
    // return without a value and this method returns a reference.
    engine::GameObject& Build(const json& layout) {
        EXPECT_TRUE(layouts->Add(layout));
        engine::GameObject* made =
            layouts->Instantiate(layout.at("Name").get<std::string>(), canvas.GetTransform());
        EXPECT_NE(made, nullptr);
        return *made;
    }

    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {1280, 720});
    std::shared_ptr<UiLayouts> layouts = test::ShippedLayouts();
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
};

// ---- pressed button ------------------------------------------------------------------------------------

struct Counts {
    // The tests fill this by position, so the field order is part of every expected value: {1, 3,
    // 3, 0, 0, 0, 3} reads as one press, three downs, three ups and three clicks. A new field
    // belongs at the end, or the tables shift.
    int pressed = 0, down = 0, up = 0, enter = 0, exit = 0, deselected = 0, clicked = 0;
    // Compares all the fields, so an event that fires when it should not fails a case just as a
    // missing one does.
    bool operator==(const Counts&) const = default;
};

// GoogleTest prints a failed comparison through this, and finds it because it sits in the same
// namespace as Counts.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "pressed " << c.pressed << " down " << c.down << " up " << c.up << " enter " << c.enter
               << " exit " << c.exit << " deselected " << c.deselected << " clicked " << c.clicked;
}

// Calls the button's handlers directly, with no event system between, so each case decides exactly
// which calls arrive and in what order. Nothing is implied: a letter is one call, and a click has
// to be spelled out after its release. That is how "duc" means released over the button and "du"
// means released elsewhere.
TEST_F(WidgetTest, APressedButtonPressesAsItsModeSays) {
    // d: primary down, r: secondary down, u: up, c: click (released over it), e: enter, x: exit,
    // s: deselect, S: keyboard or gamepad submit.
    struct Case {
        const char* name;
        ButtonType mode;
        bool interactable;
        bool ignorePointer;
        const char* events;
        Counts expected;
        // The expected TapCount, which is separate from the presses: "du" on an OnRelease button
        // counts one tap but no press, and the secondary button counts none.
        int taps;
    };
    // In "ducducduc" a Single button presses on the first down only, yet its taps still reach 3,
    // while MultiTap presses on all three downs. With the pointer ignored, "educxs" leaves just
    // the exit and the deselect. A button that is not interactable still reports down, up, enter
    // and exit, but neither presses, clicks nor counts a tap.
    const Case cases[] = {
        {"single, three taps", ButtonType::Single, true, false, "ducducduc", {1, 3, 3, 0, 0, 0, 3}, 3},
        {"multi-tap, three taps", ButtonType::MultiTap, true, false, "ducducduc", {3, 3, 3, 0, 0, 0, 3}, 3},
        {"multi-tap, secondary button", ButtonType::MultiTap, true, false, "ru", {0, 1, 1, 0, 0, 0, 0}, 0},
        {"on release, released over it", ButtonType::OnRelease, true, false, "duc", {1, 1, 1, 0, 0, 0, 1}, 1},
        {"on release, released elsewhere",
         ButtonType::OnRelease,
         true,
         false,
         "du",
         {0, 1, 1, 0, 0, 0, 0},
         1},
        {"ignoring the pointer", ButtonType::MultiTap, true, true, "educxs", {0, 0, 0, 0, 1, 1, 0}, 0},
        {"not interactable", ButtonType::MultiTap, false, false, "educx", {0, 1, 1, 1, 1, 0, 0}, 0},
        {"submitted by keys", ButtonType::MultiTap, true, false, "SS", {0, 0, 0, 0, 0, 0, 2}, 0},
    };
    // Each case gets a new button, so taps and counts start at zero and one row cannot affect the
    // next.
    for (const Case& c : cases) {
        engine::GameObject& object = engine::GameObject::Create(c.name);
        engine::ui::EnsureRectTransform(object).SetParent(&engine::ui::EnsureRectTransform(canvas), false);
        auto& button = object.AddComponent<PressedButton>();
        button.Type = c.mode;
        button.IgnorePointer = c.ignorePointer;
        button.SetInteractable(c.interactable);
        Counts seen;
        // The handlers capture this turn's locals by reference, so all events of a case are driven
        // before the turn ends.
        button.ButtonPressed.Add([&](PressedButton& pressed) {
            EXPECT_EQ(&pressed, &button);
            ++seen.pressed;
        });
        button.PointerDown.Add([&] { ++seen.down; });
        button.PointerUp.Add([&] { ++seen.up; });
        button.PointerEnter.Add([&] { ++seen.enter; });
        button.PointerExit.Add([&] { ++seen.exit; });
        button.Deselected.Add([&] { ++seen.deselected; });
        button.onClick.Add([&] { ++seen.clicked; });
        for (const char* e = c.events; *e != '\0'; ++e) {
            engine::ui::PointerEventData pointer;
            // Only 'r' carries the secondary button; every other pointer letter goes out as the
            // primary one. The letters s and S use the base event, which has no button.
            pointer.button = *e == 'r' ? engine::ui::InputButton::Right : engine::ui::InputButton::Left;
            engine::ui::BaseEventData base;
            // 'd' and 'r' share a branch because they differ only in the button already stored in
            // the pointer data.
            switch (*e) {
                case 'd':
                case 'r':
                    button.OnPointerDown(pointer);
                    break;
                case 'u':
                    button.OnPointerUp(pointer);
                    break;
                case 'c':
                    button.OnPointerClick(pointer);
                    break;
                case 'e':
                    button.OnPointerEnter(pointer);
                    break;
                case 'x':
                    button.OnPointerExit(pointer);
                    break;
                case 's':
                    button.OnDeselect(base);
                    break;
                case 'S':
                    button.OnSubmit(base);
                    break;
            }
        }
        EXPECT_EQ(seen, c.expected) << c.name;
        EXPECT_EQ(button.TapCount(), c.taps) << c.name;
    }
}

// Through the event queue: a release away from an OnRelease button presses nothing, one over it presses,
// and Return on the selected button clicks it without a press.
TEST_F(WidgetTest, ThePointerAndTheKeysReachAPressedButtonThroughTheEventSystem) {
    // The whole route is set up here: the event system and its input module on one object, the
    // raycaster on the canvas, and an Image on the button's node to give the raycast something to
    // hit. The mode comes from the layout this time, so its "ButtonType" text is covered too.
    engine::GameObject& events = engine::GameObject::Create("EventSystem");
    auto& system = events.AddComponent<engine::ui::EventSystem>();
    events.AddComponent<engine::ui::StandaloneInputModule>();
    canvas.AddComponent<engine::ui::GraphicRaycaster>();
    engine::GameObject& object =
        Build({{"Name", "Release"},
               {"Root",
                {{"Name", "Release"},
                 {"Rect", {{"Size", {300, 120}}}},
                 {"Components",
                  {{{"$type", "Image"}}, {{"$type", "PressedButton"}, {"ButtonType", "OnRelease"}}}}}}});
    auto* button = object.GetComponent<PressedButton>();
    ASSERT_NE(button, nullptr);
    Counts seen;
    button->ButtonPressed.Add([&](PressedButton&) { ++seen.pressed; });
    button->PointerDown.Add([&] { ++seen.down; });
    button->PointerUp.Add([&] { ++seen.up; });
    button->onClick.Add([&] { ++seen.clicked; });
    // Moves the mouse and, when a state is given, presses or releases button 0 in the same frame.
    // The position is queued before the button, and one frame is then stepped so that both are
    // handled before the next call.
    const auto mouse = [&](engine::Vector2 at, std::optional<bool> down) {
        input.QueueMousePosition(at);
        if (down) input.QueueMouseButton(0, *down);
        Frame();
    };
    // The first point is the middle of the 1280 by 720 screen and has to lie on the button; the
    // second is near a corner, well off it.
    const engine::Vector2 over{640, 360};
    const engine::Vector2 away{60, 60};
    // The pointer first arrives with no button held, so the press in the next frame begins over
    // the button.
    mouse(over, std::nullopt);
    mouse(over, true);
    mouse(away, std::nullopt);
    mouse(away, false);
    // The up still reaches the button that was pressed although the pointer has left it. What is
    // missing is the click, and an OnRelease button presses on that.
    EXPECT_EQ(seen, (Counts{0, 1, 1, 0, 0, 0, 0})) << "released elsewhere";
    mouse(over, std::nullopt);
    mouse(over, true);
    mouse(over, false);
    // The counts are never reset, so this is the earlier line plus one down, one up, one press and
    // one click.
    EXPECT_EQ(seen, (Counts{1, 2, 2, 0, 0, 0, 1})) << "released over it";

    // A submit goes to the selected object, not to the one under the pointer, so the button is
    // selected by hand before Return is queued. Key down and key up get a frame each, and the pair
    // adds a single click.
    system.SetSelectedGameObject(&object);
    input.QueueKey(engine::KeyCode::Return, true);
    Frame();
    input.QueueKey(engine::KeyCode::Return, false);
    Frame();
    EXPECT_EQ(seen, (Counts{1, 2, 2, 0, 0, 0, 2})) << "a submit clicks without a press";
}

// The first down uses up the one press of a Single button and the button is then made not
// interactable; InvokeEvents still brings the presses to 2. It does not count as a tap, since
// TapCount is 1 at the end.
TEST_F(WidgetTest, InvokeEventsPressesWhateverTheStateAndDisplayKeepsTheTaps) {
    engine::GameObject& object = engine::GameObject::Create("Once");
    object.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& button = object.AddComponent<PressedButton>();
    button.Type = ButtonType::Single;
    int pressed = 0;
    button.ButtonPressed.Add([&](PressedButton&) { ++pressed; });
    engine::ui::PointerEventData tap;
    button.OnPointerDown(tap);
    button.SetInteractable(false);
    button.InvokeEvents();
    EXPECT_EQ(pressed, 2);
    // Hiding and showing switches the object's active state only: the tap count and the mode have
    // to come through unchanged.
    button.Display(false);
    EXPECT_FALSE(object.ActiveSelf());
    button.Display(true);
    EXPECT_EQ(button.TapCount(), 1);
    EXPECT_EQ(button.Type, ButtonType::Single);
}

// ---- toggles -------------------------------------------------------------------------------------------

json Tab(const char* name, double x) {
    // One tab, whose toggle names its own node as the button and a child as the panel. Paths start
    // below the layout's root, hence "A/Panel" and not just "Panel". The panel starts inactive, so
    // a test can see that selecting the tab is what shows it.
    return {{"Name", name},
            {"Rect", {{"Size", {200, 80}}, {"Position", {x, 0}}}},
            {"Components",
             {{{"$type", "Image"}},
              {{"$type", "PressedButton"}},
              {{"$type", "ZarvoToggle"}, {"Button", name}, {"Panel", std::string(name) + "/Panel"}}}},
            {"Children", {{{"Name", "Panel"}, {"Active", false}}}}};
}

// Three tabs, A, B and C, under one group, with every index the group announces collected in order
// in reported.
class ToggleGroupTest : public WidgetTest {
protected:
    // The names in "Toggles" must match the children's names, and their order gives the indices 0
    // to 2. The group is also handed the fixture's input system, the one the tests queue gamepad
    // events into.
    ToggleGroupTest() {
        root = &Build({{"Name", "Tabs"},
                       {"Root",
                        {{"Name", "Tabs"},
                         {"Fill", true},
                         {"Components",
                          {{{"$type", "ZarvoToggleGroup"}, {"Toggles", {"A", "B", "C"}}, {"StartIndex", 0}}}},
                         {"Children", {Tab("A", -300), Tab("B", 0), Tab("C", 300)}}}}});
        group = root->GetComponent<ZarvoToggleGroup>();
        group->Input = &input;
        // Subscribed after the layout is built, so reported holds nothing from the building
        // itself.
        group->TogglePressed.Add([this](int index) { reported.push_back(index); });
    }
    // The index is not checked; callers keep to 0 to 2.
    ZarvoToggle& At(int index) { return *group->Toggles[static_cast<std::size_t>(index)]; }

    engine::GameObject* root = nullptr;
    ZarvoToggleGroup* group = nullptr;
    std::vector<int> reported;
};

// Stepping wraps at both ends and passes over hidden tabs. With B hidden and A current, right
// skips 1 and lands on 2, and left wraps from 0 to 2 as well. With nothing selected it counts from
// -1: right gives 0, and left gives -2, which wraps to 1. If no tab is shown, the current index
// comes back, so the search must end after one round.
TEST_F(ToggleGroupTest, ShoulderSteppingSkipsInactiveTogglesAndOnlyReports) {
    struct Case {
        const char* name;
        std::vector<bool> active;
        int current;
        int left;
        int right;
    };
    const Case cases[] = {
        {"the hidden middle is skipped", {true, false, true}, 0, 2, 2},
        {"only one shown", {true, false, false}, 0, 0, 0},
        {"all shown", {true, true, true}, 1, 0, 2},
        {"none selected", {true, true, true}, -1, 1, 0},
        {"none selected, none shown", {false, false, false}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // Visibility is set before the selection, so both neighbours are worked out from the state
        // the row describes.
        for (int i = 0; i < 3; ++i) At(i).GetGameObject().SetActive(c.active[static_cast<std::size_t>(i)]);
        group->Select(c.current);
        EXPECT_EQ(group->GetLeftTabIndex(), c.left) << c.name;
        EXPECT_EQ(group->GetRightTabIndex(), c.right) << c.name;
    }

    // The last row left all tabs hidden and none selected, so A and C are shown again and A is
    // selected before the gamepad part.
    for (int i = 0; i < 3; ++i) At(i).GetGameObject().SetActive(i != 1);
    group->Select(0);
    group->TickCycling();
    EXPECT_TRUE(reported.empty()) << "no gamepad, no stepping";
    // Queued input takes effect when a frame is stepped, so the frame has to come between queuing
    // the shoulder button and ticking the group. Both calls must use the same pad id.
    input.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
    input.QueueGamepadButton(1, engine::GamepadButton::RightShoulder, true);
    Frame();
    group->TickCycling();
    EXPECT_EQ(reported, std::vector<int>{2});
    EXPECT_EQ(group->Index(), 0) << "the owner selects what it is told";
    EXPECT_TRUE(At(0).IsSelected());
}

// A press travels from the button through its toggle to the group, which both reports the index
// and selects the tab. Shoulder stepping differs: it reports and leaves the selecting to the
// owner.
TEST_F(ToggleGroupTest, APressSelectsItsTabAndBadIndicesChangeNothing) {
    EXPECT_EQ(group->Index(), 0);
    At(1).Button()->InvokeEvents();
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_EQ(group->Index(), 1);
    EXPECT_TRUE(At(1).IsSelected());
    EXPECT_TRUE(FindUiNode(*root, "B/Panel")->ActiveSelf());
    EXPECT_FALSE(At(0).IsSelected());
    EXPECT_FALSE(FindUiNode(*root, "A/Panel")->ActiveSelf());

    // The flag is set by hand so that clearing it can be seen later. Index 3 is one past the last
    // tab and is ignored, whereas -1 is a valid argument to Select and means no tab.
    At(1).Button()->IgnorePointer = true;
    group->SetToggle(3);
    EXPECT_EQ(group->Index(), 1);
    EXPECT_TRUE(At(1).IsSelected());
    group->Select(-1);
    EXPECT_EQ(group->Index(), -1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(At(i).IsSelected());
    EXPECT_FALSE(At(1).Button()->IgnorePointer) << "deselecting hears the pointer again";
}

// ---- pooled list ---------------------------------------------------------------------------------------

TEST(PooledListMath, RowsFirstIndexLengthAndPlaces) {
    struct Rows {
        float viewport, entry;
        int rows;
    };
    // The rows are the viewport divided by the entry size, rounded up, plus one for the row cut by
    // the edge while scrolling: 600 / 100 gives 6 + 1 = 7, and 650 / 100 gives 7 + 1 = 8. An empty
    // or negative viewport still wants one row, and an entry size of 0 gives none instead of a
    // division by zero.
    for (const Rows& c :
         {Rows{600, 100, 7}, Rows{650, 100, 8}, Rows{0, 100, 1}, Rows{-5, 100, 1}, Rows{600, 0, 0}})
        EXPECT_EQ(PooledListMath::RowsWanted(c.viewport, c.entry), c.rows) << c.viewport << " / " << c.entry;
    struct First {
        int count;
        float viewport, entry, position;
        int first;
    };
    // A hundred entries of 100 in a viewport of 600 can scroll 10000 - 600 = 9400, which is 94
    // rows, so position 1 starts at 94 and 0.5 at 47. Positions outside 0 to 1 are clamped, and
    // three entries that all fit start at 0 wherever the position is. Here 0 is the start of the
    // list.
    for (const First& c :
         {First{100, 600, 100, 0, 0}, First{100, 600, 100, 1, 94}, First{100, 600, 100, 0.5f, 47},
          First{100, 600, 100, 2, 94}, First{3, 600, 100, 1, 0}, First{10, 600, 100, -1, 0}})
        EXPECT_EQ(PooledListMath::FirstVisibleIndex(c.count, c.viewport, c.entry, c.position), c.first)
            << c.count << " at " << c.position;
    // Spacing lies between rows only: 3 * 100 + 2 * 10 = 320. No rows must give 0 and not -10.
    EXPECT_FLOAT_EQ(PooledListMath::Length(100, 10, 3), 320);
    EXPECT_FLOAT_EQ(PooledListMath::Length(100, 10, 0), 0);
    // Places are row centres measured from the middle of the 320 strip. The first vertical row
    // lies at 160 - 50 = 110 and each next one 110 lower, so row 2 is at 110 - 220 = -110.
    // Horizontally the sign turns round: -160 + 50 + 220 = 110.
    EXPECT_EQ(PooledListMath::RowPosition(0, 100, 10, 320, true), (engine::Vector2{0, 110}));
    EXPECT_EQ(PooledListMath::RowPosition(2, 100, 10, 320, true), (engine::Vector2{0, -110}));
    EXPECT_EQ(PooledListMath::RowPosition(2, 100, 10, 320, false), (engine::Vector2{110, 0}));
}

// Remembers the index it was last bound to, so the tests can tell which item a reused row stands
// for; -1 means it has not been bound yet.
class Row final : public zarvo::MonoPoolable {
public:
    int Index = -1;
};

// A list 600 high with rows of 100, whose bind and unbind calls are written to log in the order
// they come.
class PooledListTest : public WidgetTest {
protected:
    // The content is anchored and pivoted at its top edge, so making it taller extends it
    // downwards and leaves the first row's end in place.
    PooledListTest() {
        root = &Build({{"Name", "List"},
                       {"Root",
                        {{"Name", "List"},
                         {"Rect", {{"Size", {400, 600}}}},
                         {"Components",
                          {{{"$type", "Image"}},
                           {{"$type", "ScrollRect"}, {"Axis", "Vertical"}, {"Content", "Content"}},
                           {{"$type", "PooledScrollList"}, {"ScrollView", ""}, {"Content", "Content"}}}},
                         {"Children",
                          {{{"Name", "Content"},
                            {"Rect", {{"Anchor", {0.5, 1}}, {"Pivot", {0.5, 1}}, {"Size", {400, 600}}}},
                            {"Components", {{{"$type", "VerticalLayoutGroup"}}}}}}}}}});
        list = root->GetComponent<PooledScrollList>();
        Frame();
        // Init takes three callbacks: one that makes a row under the given parent, one that binds
        // a row to an index and one that unbinds it. The height of 100 set on the row here is the
        // entry size the tests expect.
        list->Init(
            [](engine::Transform& parent) {
                engine::GameObject& row = engine::GameObject::Create("Row");
                row.GetTransform().SetParent(&parent, false);
                engine::ui::EnsureRectTransform(row).SetSizeDelta({400, 100});
                return &row.AddComponent<Row>();
            },
            [this](zarvo::MonoPoolable& row, int index) {
                static_cast<Row&>(row).Index = index;
                log.push_back("populate " + std::to_string(index));
            },
            [this](zarvo::MonoPoolable& row) {
                // Logs the index the row still holds, which is the item it is giving up. That is
                // right only while unbinding comes before the next bind, so the log checks the
                // order as well.
                log.push_back("depopulate " + std::to_string(static_cast<Row&>(row).Index));
            });
    }
    // Collects the indices in the order the list visits its rows, so comparing the result also
    // checks that a recycled row moved to the proper end.
    std::vector<int> Shown() const {
        std::vector<int> indices;
        list->ForEachVisibleEntry(
            [&](zarvo::MonoPoolable& row) { indices.push_back(static_cast<Row&>(row).Index); });
        return indices;
    }

    engine::GameObject* root = nullptr;
    PooledScrollList* list = nullptr;
    std::vector<std::string> log;
};

// Follows one list through growing, scrolling and shrinking. Three items need three rows; a
// hundred need only 600 / 100 + 1 = 7, since rows are rebound as the view moves.
TEST_F(PooledListTest, KeepsTheViewportsRowsPlusOneAndRebindsOneRowPerIndexScrolled) {
    EXPECT_FLOAT_EQ(list->EntrySize(), 100.0f);
    list->RefreshList(3);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2})) << "fewer items than room: one row each";
    list->RefreshList(100);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FLOAT_EQ(list->TotalSize(), 10000.0f);
    EXPECT_EQ(list->PooledCount(), 7u);

    // One row down: the first row moves to the end for index 7, unbound before it is bound.
    auto* view = root->GetComponent<engine::ui::ScrollRect>();
    ASSERT_NE(view, nullptr);
    // The content is given the full 10000 by hand, matching TotalSize, so that the scroll view has
    // 9400 to move through. The log is cleared after the frame so that only the scroll's own binds
    // are left in it.
    engine::ui::EnsureRectTransform(*FindUiNode(*root, "Content")).SetSizeDelta({400, 10000});
    Frame();
    log.clear();
    // The scroll view counts from 1 at the top to 0 at the end, the reverse of PooledListMath. The
    // range is 94 rows, so 1.5 / 94 is 150 units down: the first index becomes 1, and stopping
    // half a row in keeps the result clear of rounding.
    view->SetNormalizedPosition(1.0f - 1.5f / 94.0f);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"depopulate 0", "populate 7"}));
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list->FirstIndex(), 1);

    // Scrolled to the end and refreshed with fewer items: the first index is clamped, the rest unbound.
    view->SetNormalizedPosition(0.0f);
    Frame();
    EXPECT_EQ(list->FirstIndex(), 94);
    // With two items left, a first index of 94 comes down to the last valid one, 2 - 1 = 1.
    list->RefreshList(2);
    EXPECT_EQ(list->FirstIndex(), 1);
    EXPECT_EQ(list->VisibleEntries().size(), 2u);
    list->RefreshList(0);
    EXPECT_TRUE(list->VisibleEntries().empty());
    EXPECT_FLOAT_EQ(list->TotalSize(), 0.0f);
    // The count takes in bound and unbound rows alike: it was 7 with all of them showing and is
    // still 7 with none.
    EXPECT_EQ(list->PooledCount(), 7u) << "rows go back to the pool, none is made again";
}

// ---- carousel ------------------------------------------------------------------------------------------

class CarouselTest : public WidgetTest {
protected:
    // Five pages of 400 lie edge to edge in content 2000 wide, with their centres at 200, 600,
    // 1000, 1400 and 1800. The view is one page wide, so each index has its own resting place.
    // "LimitFastScroll" is switched on for the fling test.
    CarouselTest() {
        json pages = json::array();
        for (int i = 0; i < 5; ++i)
            pages.push_back(
                {{"Name", "Page" + std::to_string(i)},
                 {"Rect", {{"Anchor", {0, 0.5}}, {"Size", {400, 300}}, {"Position", {200 + i * 400, 0}}}},
                 {"Components", {{{"$type", "Image"}}}}});
        root =
            &Build({{"Name", "Pages"},
                    {"Root",
                     {{"Name", "Pages"},
                      {"Rect", {{"Size", {400, 300}}}},
                      {"Components",
                       {{{"$type", "ScrollRect"}, {"Axis", "Horizontal"}, {"Content", "Content"}},
                        {{"$type", "ScrollCarousel"},
                         {"ScrollView", ""},
                         {"Content", "Content"},
                         {"LimitFastScroll", true}}}},
                      {"Children",
                       {{{"Name", "Content"}, {"Rect", {{"Size", {2000, 300}}}}, {"Children", pages}}}}}}});
        carousel = root->GetComponent<ScrollCarousel>();
        carousel->IndexChanged.Add([this](int index) { announced.push_back(index); });
    }
    // Runs the smooth scroll to its end; false when it never ends.
    bool Settle() {
        // The limit of 600 frames is ten seconds at the default step, so a scroll that never
        // finishes fails the test instead of hanging it.
        for (int i = 0; i < 600 && carousel->IsScrolling(); ++i) Frame();
        return !carousel->IsScrolling();
    }
    // Gives the page's position within its parent, the content, so it stays the same while the
    // content scrolls.
    engine::Vector3 PageAt(int index) const {
        return carousel->Pages()[static_cast<std::size_t>(index)]
            ->GetGameObject()
            .GetTransform()
            .GetLocalPosition();
    }

    engine::GameObject* root = nullptr;
    ScrollCarousel* carousel = nullptr;
    std::vector<int> announced;
};

// Five pages make 5 the first index past the end, and neither it nor -1 may start a scroll. The
// scroll to 3 passes pages 1 and 2 without announcing them.
TEST_F(CarouselTest, AScrollAnnouncesItsPageOnceAndOutOfRangePagesChangeNothing) {
    ASSERT_EQ(carousel->Pages().size(), 5u);
    carousel->ScrollTo(5);
    carousel->ScrollTo(-1);
    EXPECT_FALSE(carousel->IsScrolling());
    carousel->ScrollTo(3);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(announced, std::vector<int>{3}) << "once per scroll";
    EXPECT_EQ(carousel->CurrentIndex, 3);
    EXPECT_EQ(carousel->GetClosestContentIndex(), 3);

    // A snap moves and announces at once, so no frames are run before the checks.
    carousel->SnapTo(1);
    EXPECT_EQ(announced, (std::vector<int>{3, 1}));
    EXPECT_EQ(carousel->GetClosestContentIndex(), 1);
    // Refreshing sets the announced page back to 0 without moving the content, so the announced
    // index and the nearest page may differ afterwards.
    carousel->RefreshWithElements(carousel->Pages());
    EXPECT_EQ(announced.back(), 0) << "announced although the content stays on page 1";
    EXPECT_EQ(carousel->GetClosestContentIndex(), 1);
}

TEST_F(CarouselTest, TheNearestPageWinsAndAFastFlingMovesOnePage) {
    const engine::Vector3 page1 = PageAt(1);
    // The argument is a content position, and the content moves opposite to the page it brings
    // into view, hence the minus sign. Pages are 400 apart: 150 past page 1 is nearer to it than
    // to page 2, 250 past is nearer to page 2, and 200 is a tie that the lower index wins.
    EXPECT_EQ(carousel->FindClosestIndex(-(page1 + engine::Vector3{150, 0, 0})), 1);
    EXPECT_EQ(carousel->FindClosestIndex(-(page1 + engine::Vector3{250, 0, 0})), 2);
    EXPECT_EQ(carousel->FindClosestIndex(-(page1 + engine::Vector3{200, 0, 0})), 1) << "the first on a tie";

    carousel->SnapTo(1);
    auto* view = root->GetComponent<engine::ui::ScrollRect>();
    engine::ui::PointerEventData drag;
    carousel->OnBeginDrag(drag);
    // The speed is set between the start and end of the drag, as a flick would leave it, and no
    // frame runs in between, so the content is still on page 1 at release. The limit then gives 1
    // + 1 = 2 instead of the last page, 4.
    view->SetVelocity(-40000.0f);  // far past the last page
    int ended = 0;
    carousel->DragEnded.Add([&] { ++ended; });
    carousel->OnEndDrag(drag);
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(carousel->CurrentIndex, 2) << "one page from where it was";
}

TEST_F(CarouselTest, AnImageCarouselAddsItsPagesAndForwardsTheCarouselsPage) {
    engine::GameObject& object = engine::GameObject::Create("Images");
    // The object stays inactive until both fields are set, so the component becomes active with
    // its carousel and content already in place.
    object.SetActive(false);
    auto& images = object.AddComponent<ImageCarousel>();
    images.Carousel = carousel;
    images.Content = &FindUiNode(*root, "Content")->GetTransform();
    object.SetActive(true);
    std::vector<int> changed;
    images.Init(
        std::vector<engine::Color>{}, [&](int index) { changed.push_back(index); }, nullptr);
    EXPECT_EQ(carousel->Pages().size(), 5u) << "no colours, no pages; the ones there stay";
    // The two new pages go behind the five existing ones, as indices 5 and 6, in the order of the
    // colours, so the last page is the black one.
    images.Init(
        std::vector<engine::Color>{engine::Color::White(), engine::Color::Black()},
        [&](int index) { changed.push_back(index); }, nullptr);
    ASSERT_EQ(carousel->Pages().size(), 7u);
    EXPECT_EQ(carousel->Pages().back()->GetGameObject().GetComponent<engine::ui::Image>()->color,
              engine::Color::Black());
    images.SetIndex(6);
    // Both Init calls were given a callback that writes to changed. A single 6 therefore shows
    // that adding pages announced nothing and that only one callback is heard.
    EXPECT_EQ(changed, std::vector<int>{6});

    ScrollSnap& snap = object.AddComponent<ScrollSnap>();
    snap.ListScroll = &engine::ui::EnsureRectTransform(*root);
    snap.ListContent = &engine::ui::EnsureRectTransform(*FindUiNode(*root, "Content"));
    // The position is read first because the page change above may already have moved the content;
    // a null target must leave it wherever it is.
    const engine::Vector2 before = snap.ListContent->GetAnchoredPosition();
    snap.SnapTo(nullptr);
    EXPECT_EQ(snap.ListContent->GetAnchoredPosition(), before);
    snap.Reset();
    EXPECT_EQ(snap.ListContent->GetAnchoredPosition(), (engine::Vector2{0, 0}));
}

// ---- selection lists -----------------------------------------------------------------------------------

TEST_F(WidgetTest, TheLastPressedSelectionButtonIsTheSelectedOne) {
    engine::GameObject& column = engine::GameObject::Create("Column");
    // The column and each choice are switched on only once their fields are filled: a choice after
    // its ButtonRef is set, the column after all three choices are in Selectables.
    column.SetActive(false);
    auto& view = column.AddComponent<SelectionScrollView<SelectionButton>>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& object = engine::GameObject::Create("Choice" + std::to_string(i));
        object.SetActive(false);
        auto& button = object.AddComponent<engine::ui::Button>();
        auto& choice = object.AddComponent<SelectionButton>();
        choice.ButtonRef = &button;
        object.SetActive(true);
        view.Selectables.push_back(&choice);
    }
    column.SetActive(true);
    std::vector<SelectionButton*> selected;
    view.Selected.Add([&](SelectionButton& button) { selected.push_back(&button); });
    // Only the plain button is clicked. The click has to pass through its SelectionButton to the
    // view, which marks that choice, leaves the others unmarked and announces it.
    view.Selectables[2]->ButtonRef->onClick.Invoke();
    EXPECT_EQ(selected, std::vector<SelectionButton*>{view.Selectables[2]});
    EXPECT_EQ(view.Current(), view.Selectables[2]);
    EXPECT_TRUE(view.Selectables[2]->IsSelected());
    EXPECT_FALSE(view.Selectables[0]->IsSelected());
    EXPECT_FALSE(view.Selectables[1]->IsSelected());
    // These lie just outside 0 to 2 on either side, and neither may change or announce a
    // selection. Here -1 does not clear the choice, unlike Select on the toggle group.
    view.SetSelection(-1);
    view.SetSelection(3);
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(view.GetElementIndex(view.Selectables[1]), 1);
    EXPECT_EQ(view.GetElementIndex(nullptr), -1);
}

// Laid out, a selection button is the button of the node it names, else the one on its own node.
TEST_F(WidgetTest, ALaidOutSelectionButtonIsTheButtonItNamesElseItsOwn) {
    // The same components go on each choice's own node and on its "Face" child, so both candidate
    // buttons exist in both cases and a wrong pick shows up.
    const json button = {{{"$type", "Image"}}, {{"$type", "Button"}}};
    // The fields are taken by value because the lambda adds the type to them and then moves them
    // into the component list, behind the Image and the Button.
    const auto choice = [&button](const char* name, json fields) {
        fields["$type"] = "SelectionButton";
        json components = button;
        components.push_back(std::move(fields));
        return json{{"Name", name},
                    {"Components", std::move(components)},
                    {"Children", json::array({{{"Name", "Face"}, {"Components", button}}})}};
    };
    const json children =
        json::array({choice("Own", json::object()), choice("Named", {{"Button", "Named/Face"}})});
    engine::GameObject& root =
        Build({{"Name", "Choices"}, {"Root", {{"Name", "Choices"}, {"Children", children}}}});
    for (const char* name : {"Own", "Named"}) {
        engine::GameObject* node = FindUiNode(root, name);
        ASSERT_NE(node, nullptr);
        auto* selection = node->GetComponent<SelectionButton>();
        ASSERT_NE(selection, nullptr);
        // The name is a plain character pointer, so it is wrapped in a string_view to compare the
        // text and not the addresses.
        engine::GameObject* expected = std::string_view(name) == "Own" ? node : FindUiNode(*node, "Face");
        EXPECT_EQ(selection->ButtonRef, expected->GetComponent<engine::ui::Button>()) << name;
    }
}

// Press only raises the event, handing over the entry itself, and leaves _maximized alone. Any
// change of state seen in the test is therefore the list's doing, through SetMaximized.
class Entry final : public zarvo::MonoPoolable, public IMaximizableListElement {
public:
    engine::Event<IMaximizableListElement&>& MaximizeToggled() override { return _toggled; }
    bool IsMaximized() const override { return _maximized; }
    void SetMaximized(bool maximized) override { _maximized = maximized; }
    void Press() { _toggled.Invoke(*this); }

private:
    engine::Event<IMaximizableListElement&> _toggled;
    bool _maximized = false;
};

TEST_F(WidgetTest, AMaximizableListExpandsAtMostOneEntry) {
    // The factory is given this prefab's address, so the prefab is declared first and, as locals
    // are destroyed in reverse, outlives both the factory and the list.
    const engine::Prefab prefab{"Entry", [](engine::GameObject& object) { object.AddComponent<Entry>(); }};
    auto factory = std::make_shared<zarvo::MonoFactory<Entry>>(&prefab, 0);
    MaximizableList<Entry> list(nullptr, &canvas.GetTransform(), factory);
    Entry* a = list.Spawn();
    Entry* b = list.Spawn();
    ASSERT_TRUE(a && b);
    int toggled = 0;
    list.MaximizeToggled.Add([&](IMaximizableListElement&) { ++toggled; });
    // Pressing a expands it, pressing b expands b and collapses a, and pressing b again collapses
    // b, leaving none expanded. Each press is passed on once, which makes three.
    a->Press();
    b->Press();
    EXPECT_FALSE(a->IsMaximized());
    EXPECT_TRUE(b->IsMaximized());
    b->Press();
    EXPECT_FALSE(b->IsMaximized());
    EXPECT_EQ(toggled, 3);
    // With two entries the valid indices are 0 and 1, so Count() is one past the end and removes
    // nothing.
    list.DespawnAt(list.Count());
    EXPECT_EQ(list.Count(), 2);
    list.Despawn(a);
    EXPECT_EQ(list.Count(), 1);
    // The pointer is still used after the despawn, which relies on the entry being kept for reuse
    // and not destroyed.
    a->Press();
    EXPECT_EQ(toggled, 3) << "a despawned entry is not heard";
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // The list is emptied first, so its entries are out of use before the factory is cleared.
    factory->Clear();
}

}  // namespace
}  // namespace skyrend::ui
