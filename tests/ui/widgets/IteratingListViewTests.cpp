// The previous/next picker built from a layout: the buttons at the ends, wrapping, the callback heard
// before the label changes, and indices with no entry.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/HeadlessUiEngine.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::ui {
namespace {

using nlohmann::json;

// Tests a previous/next picker that is made from a JSON layout rather than assembled in code. The
// fixture's Build registers and instantiates the layout and keeps the picker and its label; a test
// then calls Init with entries and a recording callback, and clicks the arrows or sets the index.
// The recorder notes the index together with the label's text at that moment, so one list of
// strings proves both which changes were reported and that the report comes before the label is
// redrawn. Build has to run first, since the recorder and the button accessors use the pointers it
// stores.
json Arrow(const char* name) {
    return {{"Name", name},
            {"Rect", {{"Size", {40, 40}}}},
            {"Components", {{{"$type", "Image"}}, {{"$type", "PressedButton"}}}}};
}

class IteratingListViewTest : public ::testing::Test {
protected:
    // Next, Previous, Text and Graphic in the component's JSON are the names of child nodes, which
    // the layout turns into the picker's references. The two wrapping modes get different layout
    // names, so they are separate entries.
    IteratingListView& Build(bool wrapping) {
        const json layout{{"Name", wrapping ? "WrappingPicker" : "Picker"},
                          {"Root",
                           {{"Name", "Picker"},
                            {"Rect", {{"Size", {300, 60}}}},
                            {"Components",
                             {{{"$type", "IteratingListView"},
                               {"Next", "Next"},
                               {"Previous", "Previous"},
                               {"Text", "Label"},
                               {"Graphic", "Swatch"},
                               {"Wrapping", wrapping}}}},
                            {"Children",
                             {Arrow("Next"),
                              Arrow("Previous"),
                              {{"Name", "Label"}, {"Components", {{{"$type", "Text"}}}}},
                              {{"Name", "Swatch"}, {"Components", {{{"$type", "Image"}}}}}}}}}};
        // The checks in here are EXPECT and not ASSERT because a fatal assertion returns without a
        // value, which a function returning a reference cannot do.
        EXPECT_TRUE(layouts->Add(layout));
        engine::GameObject* made =
            layouts->Instantiate(layout.at("Name").get<std::string>(), canvas.GetTransform());
        EXPECT_NE(made, nullptr);
        picker = made->GetComponent<IteratingListView>();
        EXPECT_NE(picker, nullptr);
        label = picker->TextRef;
        EXPECT_NE(label, nullptr);
        return *picker;
    }
    engine::ui::Button& Next() { return *picker->NextButton; }
    engine::ui::Button& Previous() { return *picker->PreviousButton; }
    // The callback's index with the label it saw then, so the order of the two shows.
    IteratingListView::IteratorChangedCallback Recorder() {
        // The label is read when the callback runs, not when the recorder is made, which is how
        // the old text gets caught.
        return [this](int index) { heard.push_back(std::to_string(index) + " over " + label->GetText()); };
    }

    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {1280, 720});
    std::shared_ptr<UiLayouts> layouts = test::ShippedLayouts();
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    IteratingListView* picker = nullptr;
    engine::ui::Text* label = nullptr;
    std::vector<std::string> heard;
};

TEST_F(IteratingListViewTest, WithoutWrappingTheEndsSwitchTheirButtonOffAndTheCallbackPrecedesTheLabel) {
    IteratingListView& view = Build(false);
    // Init reports the starting index too. The label is still empty at that point, hence the first
    // entry "0 over " below.
    view.Init(std::vector<std::string>{"one", "two", "three"}, Recorder());
    EXPECT_EQ(label->GetText(), "one");
    EXPECT_FALSE(Previous().IsInteractable());
    EXPECT_TRUE(Next().IsInteractable());
    Next().onClick.Invoke();
    Next().onClick.Invoke();
    EXPECT_EQ(view.Iterator(), 2);
    EXPECT_EQ(label->GetText(), "three");
    EXPECT_FALSE(Next().IsInteractable());
    EXPECT_TRUE(Previous().IsInteractable());
    EXPECT_EQ(heard, (std::vector<std::string>{"0 over ", "1 over one", "2 over two"}));

    // An index beyond the entries is kept and reported; the label keeps the last entry it showed.
    view.SetIterator(5, false);
    EXPECT_EQ(view.Iterator(), 5);
    EXPECT_EQ(heard.back(), "5 over three");
    EXPECT_EQ(label->GetText(), "three");
    // The second argument true keeps the change silent: three reports from before plus the one for
    // 5 stay at four, while the label does move to "two".
    view.SetIterator(1, true);
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(label->GetText(), "two");

    view.SetInteractable(false);
    EXPECT_FALSE(Next().IsInteractable() || Previous().IsInteractable());
    // At index 1 of 0 to 2 neither end is reached, so both buttons come back on.
    view.SetInteractable(true);
    EXPECT_TRUE(Next().IsInteractable() && Previous().IsInteractable());
}

TEST_F(IteratingListViewTest, WrappingRunsRoundBothEndsAndLeavesTheButtonsAlone) {
    IteratingListView& view = Build(true);
    // Starts on the last of three entries, so the first Next goes from 2 to 0 and the Previous
    // after it from 0 back to 2.
    view.Init(Recorder(), 2, std::vector<std::string>{"one", "two", "three"});
    Next().onClick.Invoke();
    EXPECT_EQ(view.Iterator(), 0);
    Previous().onClick.Invoke();
    EXPECT_EQ(view.Iterator(), 2);
    EXPECT_EQ(label->GetText(), "three");
    EXPECT_EQ(heard, (std::vector<std::string>{"2 over ", "0 over three", "2 over one"}));
    EXPECT_TRUE(Next().IsInteractable() && Previous().IsInteractable());
    // An index below zero comes out as a valid entry: -4 gives 2, the same as counting round, -4 +
    // 3 + 3 = 2.
    view.SetIterator(-4, true);
    EXPECT_EQ(view.Iterator(), 2);
}

TEST_F(IteratingListViewTest, TheCountComesFromTheStringsThenTheColoursAndAnEmptyPickerStaysAtZero) {
    IteratingListView& view = Build(true);
    const std::vector<engine::Color> colours{engine::Color::White(), {1, 0, 0, 1}};
    // Without strings the two colours give the count, and one step forward puts the second colour
    // on the graphic.
    view.Init(std::nullopt, Recorder(), colours);
    EXPECT_EQ(view.IteratorCount(), 2);
    view.MoveNext();
    EXPECT_EQ(view.GraphicRef->color, (engine::Color{1, 0, 0, 1}));
    // One string against two colours gives a count of 1: the strings decide when both are there. A
    // null callback is accepted.
    view.Init(std::vector<std::string>{"only"}, nullptr, colours);
    EXPECT_EQ(view.IteratorCount(), 1);
    view.Init(std::nullopt, Recorder());
    EXPECT_EQ(view.IteratorCount(), 0);
    // With no entries there is nothing to wrap to, and the index stays at 0.
    view.MoveNext();
    EXPECT_EQ(view.Iterator(), 0);
}

}  // namespace
}  // namespace skyrend::ui
