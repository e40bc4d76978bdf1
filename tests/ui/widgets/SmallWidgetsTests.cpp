// The small widgets: the invisible click area, the field's clear button, the drop counter's dimming, the
// faded image group, the section's layout switch and the list placement; the labelled buttons' disabled
// states and the select button's palette colours; the dropdown's chosen row, and a laid-out dropdown's fields
// and rows; the cursor's re-confinement.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/content/TestSettingsRecords.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/di/Installers.h"
#include "foundation/util/CustomColors.h"
#include "support/AnimatorTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayouts.h"
#include "ui/widgets/CustomUIDropDown.h"
#include "ui/widgets/LabeledButtons.h"
#include "ui/widgets/MouseCursor.h"
#include "ui/widgets/SmallWidgets.h"

namespace skyrend::ui {
namespace {

using nlohmann::json;

// Covers a set of small, mostly unrelated widgets, each on a headless engine of its own. Several
// tests build a widget on an inactive object, assign its references and only then activate it,
// because the widget reads its references or collects its children as it wakes. After that they
// send pointer events, invoke buttons or step the engine, and read the resulting colours, states
// and counts directly. The dropdown and cursor tests depend on frames, so there the place of a
// Step between two calls is part of the test.
struct Rig {
    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
};

TEST(SmallWidgets, AClickAreaIsInvisibleAndSilentWhileNotInteractable) {
    Rig r;
    auto& area = engine::GameObject::Create("Area").AddComponent<SpritelessButton>();
    int clicks = 0;
    // Two clicks are sent, one before and one after the area is switched off, and the count of 1
    // shows that the second is dropped.
    area.OnButtonClicked.Add([&clicks] { ++clicks; });
    engine::ui::UiMesh mesh;
    area.PopulateMesh(mesh);
    EXPECT_TRUE(area.IsInvisible());
    engine::ui::PointerEventData click;
    area.OnPointerClick(click);
    area.Interactable = false;
    area.OnPointerClick(click);
    EXPECT_EQ(clicks, 1);
}

TEST(SmallWidgets, TheClearButtonShowsWhileTheFieldHoldsTextAndClearingKeepsTheFocus) {
    Rig r;
    engine::GameObject& row = engine::GameObject::Create("Search");
    // Inactive while it is put together, so that the clear button's component wakes with its field
    // and button assigned.
    row.SetActive(false);
    auto& field = row.AddComponent<engine::ui::InputField>();
    // The text is set before the clear button's component exists, so no change event can tell it.
    // It has to look at the field's text when it wakes.
    field.SetText("ace");
    auto& button = engine::GameObject::Create("Clear").AddComponent<engine::ui::Button>();
    auto& clear = row.AddComponent<InputFieldClearButton>();
    clear.TagTextInputField = &field;
    clear.ClearSearchButton = &button;
    row.SetActive(true);
    EXPECT_TRUE(button.GetGameObject().ActiveSelf()) << "a field that opens with text shows it at once";
    // One click does two things: it empties the field, and through that the button hides itself.
    button.onClick.Invoke();
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(button.GetGameObject().ActiveSelf());
    // Text set from code brings the button back as well, without any typing.
    field.SetText("b");
    EXPECT_TRUE(button.GetGameObject().ActiveSelf());
}

TEST(SmallWidgets, AnUnownedWeaponsCounterDimsWhatItHas) {
    Rig r;
    engine::GameObject& object = engine::GameObject::Create("Counter");
    auto& counter = object.AddComponent<DropCounter>();
    counter.Background = &engine::GameObject::Create("Back").AddComponent<engine::ui::Image>();
    counter.Text = &engine::GameObject::Create("Count").AddComponent<engine::ui::Text>();
    // Unequal colour channels, so a dimming that overwrote the colour instead of only the alpha
    // would be noticed.
    counter.Background->color = {0.2f, 0.4f, 0.6f, 1.0f};
    counter.SetWeaponOwnedState(false);
    // The background and the text dim to different alphas, 0.2 and 0.31.
    EXPECT_FLOAT_EQ(counter.Background->color.a, 0.2f);
    EXPECT_FLOAT_EQ(counter.Background->color.g, 0.4f) << "keeps its colour";
    EXPECT_FLOAT_EQ(counter.Text->color.a, 0.31f);
    counter.SetWeaponOwnedState(true);
    EXPECT_FLOAT_EQ(counter.Text->color.a, 1.0f);
    // This switches the image component itself off, which is separate from the dimming by alpha.
    counter.SetEnabled(false);
    EXPECT_FALSE(counter.Background->IsEnabled());

    auto& combo = object.AddComponent<EffectCombo>();
    // The list may hold a null entry; SetAlpha passes over it and still reaches the image before
    // it.
    combo.Images = {counter.Background, nullptr};
    combo.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(counter.Background->color.a, 0.5f);
}

TEST(SmallWidgets, ASectionSwitchesTheLayoutGroupsOfItsActiveChildren) {
    Rig r;
    engine::GameObject& section = engine::GameObject::Create("Mods");
    // The controller collects the layout groups when the section wakes, so the children have to be
    // in place and the hidden one switched off before the section is activated.
    section.SetActive(false);
    auto& controller = section.AddComponent<LayoutSectionController>();
    auto& rows = section.AddComponent<engine::ui::VerticalLayoutGroup>();
    engine::GameObject& line = engine::GameObject::Create("Line");
    line.GetTransform().SetParent(&section.GetTransform(), false);
    auto& cells = line.AddComponent<engine::ui::HorizontalLayoutGroup>();
    engine::GameObject& hidden = engine::GameObject::Create("Hidden");
    hidden.GetTransform().SetParent(&section.GetTransform(), false);
    // The hidden child has a group of the same kind as the visible line, so only its inactive
    // state can be what keeps it out.
    hidden.AddComponent<engine::ui::HorizontalLayoutGroup>();
    hidden.SetActive(false);
    section.SetActive(true);
    ASSERT_EQ(controller.HorizontalLayoutGroups.size(), 1u) << "inactive children are left out";
    // One call switches both the vertical group on the section itself and the horizontal group of
    // its child line.
    controller.ToggleLayoutGroups(false);
    EXPECT_FALSE(rows.IsEnabled());
    EXPECT_FALSE(cells.IsEnabled());

    // The defaults are tested, with nothing set. The rotation is compared by the angle between the
    // two, since a quaternion and its negative stand for the same rotation.
    const HRListPlacement placement;
    EXPECT_NEAR(engine::Quaternion::Angle(placement.Rotation(), engine::Quaternion::Euler(0.0f, 90.0f, 0.0f)),
                0.0f, 1e-3f);
    EXPECT_EQ(placement.Scale.x, 450.0f);
}

TEST(SmallWidgets, DisabledLabelledButtonsStopPressingAndTheSelectButtonTakesItsPalettesColours) {
    Rig r;
    engine::ui::PointerEventData tap;
    tap.button = engine::ui::InputButton::Left;

    auto& labelled = engine::GameObject::Create("Equip").AddComponent<LabeledButton>();
    // With this type the press is reported on pointer down, so the test needs no pointer up.
    labelled.Type = ButtonType::MultiTap;
    int presses = 0;
    labelled.ButtonPressed.Add([&presses](PressedButton&) { ++presses; });
    labelled.OnPointerDown(tap);
    // The same event is sent before and after this call; only the first is counted.
    labelled.SetDisabledState();
    labelled.OnPointerDown(tap);
    EXPECT_EQ(presses, 1) << "no press once disabled";

    engine::GameObject& object = engine::GameObject::Create("Select");
    // Activated only once the palette, background and label are assigned.
    object.SetActive(false);
    auto& select = object.AddComponent<MenuSelectButton>();
    select.Type = ButtonType::MultiTap;
    select.CustomColors = std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load());
    select.Background = &engine::GameObject::Create("Background").AddComponent<engine::ui::Image>();
    select.Label = &engine::GameObject::Create("Label").AddComponent<engine::ui::Text>();
    // No stroke: the rest is coloured all the same.
    object.SetActive(true);
    const zarvo::ButtonState equip({0.1f, 0.2f, 0.3f, 1}, {1, 1, 1, 1}, {0.4f, 0.5f, 0.6f, 1},
                                   {0.7f, 0.8f, 0.9f, 1});
    // Disabled first, so that the normal state has to make the button interactable again as well
    // as colour it.
    select.SetDisabledState();
    select.SetNormalState(equip);
    EXPECT_TRUE(select.IsInteractable());
    EXPECT_EQ(select.Background->color, equip.Background());
    EXPECT_EQ(select.Label->color, equip.Text());
    // The disabled colours come from the shared palette, not from the state passed in for "equip".
    select.SetDisabledState();
    EXPECT_FALSE(select.IsInteractable());
    EXPECT_EQ(select.Background->color, select.CustomColors->DisabledState().Background());
    EXPECT_EQ(select.Label->color, select.CustomColors->DisabledState().Text());
    int selected = 0;
    // The listener is added after the button was disabled, so the expected count is 0 rather than
    // an unchanged earlier one.
    select.ButtonPressed.Add([&selected](PressedButton&) { ++selected; });
    select.OnPointerDown(tap);
    EXPECT_EQ(selected, 0);
}

TEST(SmallWidgets, TheDropDownsChosenRowPlaysSelectedOnTheReturnToNormalAndEachListCountsFromZero) {
    Rig r;
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& object = engine::GameObject::Create("Resolution");
    object.GetTransform().SetParent(&canvas.GetTransform(), false);
    engine::ui::EnsureRectTransform(object);
    // The dropdown and its wrapper are both added and connected before the object wakes.
    object.SetActive(false);
    auto& dropdown = object.AddComponent<engine::ui::Dropdown>();
    dropdown.AddOptions({"720p", "1080p", "1440p"});
    auto& custom = object.AddComponent<CustomUIDropDown>();
    custom.Dropdown = &dropdown;
    // The rows' animators need a "Selected" bool, since that is the parameter the wrapper sets on
    // the chosen row.
    const auto controller =
        skyrend::test::ControllerWith({{"Selected", engine::AnimatorParameterType::Bool}});
    std::vector<engine::Animator*> rows;
    // Replaces the way a row is made and notes each row's animator in order of creation. The
    // vector is not cleared between lists, so the first list fills 0 to 2 and the second 3 to 5.
    custom.MakeItem = [&](engine::ui::RectTransform& list, const engine::ui::Dropdown::OptionData&,
                          int) -> engine::GameObject& {
        engine::GameObject& row = engine::GameObject::Create("Row");
        row.GetTransform().SetParent(&list.GetTransform(), false);
        rows.push_back(&row.AddComponent<engine::Animator>());
        rows.back()->SetController(controller);
        return row;
    };
    object.SetActive(true);
    const int selected = engine::Animator::StringToHash("Selected");

    // A return to normal while the list is closed marks nothing.
    engine::ui::PointerEventData press;
    press.button = engine::ui::InputButton::Left;
    // Press, step, release, step: the dropdown goes to pressed and back to normal, with a frame
    // for each change. No list has been opened yet, so no row can be marked.
    dropdown.OnPointerDown(press);
    r.engine->Step(0.016f);
    dropdown.OnPointerUp(press);
    r.engine->Step(0.016f);
    EXPECT_EQ(custom.SelectedItemAnimator(), nullptr);

    // The value is set before Show because the chosen row is picked out while the rows are being
    // made: value 2 matches the third one.
    dropdown.SetValueWithoutNotify(2);
    dropdown.Show();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(custom.CurrentCount(), 3);
    EXPECT_EQ(custom.SelectedItemAnimator(), rows[2]) << "the third row is the chosen one";
    // While the dropdown is held down the chosen row is not marked yet. The flag comes with the
    // return to normal after the release.
    dropdown.OnPointerDown(press);
    r.engine->Step(0.016f);
    EXPECT_FALSE(rows[2]->GetBool(selected));
    dropdown.OnPointerUp(press);
    r.engine->Step(0.016f);
    EXPECT_TRUE(rows[2]->GetBool(selected)) << "back to normal: the chosen row shows as chosen";
    EXPECT_FALSE(rows[0]->GetBool(selected) || rows[1]->GetBool(selected));

    // Closing the list resets the wrapper's row count and forgets the chosen row, which the next
    // opening depends on.
    dropdown.Hide();
    EXPECT_EQ(custom.CurrentCount(), 0);
    EXPECT_EQ(custom.SelectedItemAnimator(), nullptr);
    dropdown.SetValueWithoutNotify(0);
    dropdown.Show();
    ASSERT_EQ(rows.size(), 6u);
    // Value 0 is the first row of the second list, so rows[3]. Had the count run on from 3, no new
    // row would have matched 0.
    EXPECT_EQ(custom.SelectedItemAnimator(), rows[3]) << "counted from 0 again";
}

// Laid out, the engine's dropdown is made first on the node with its own fields (the selectable's, the row
// height, the caption) and the rows come from the item layout, the option's text on their "Label".
TEST(SmallWidgets, ALaidOutDropDownTakesItsFieldsAndMakesItsRowsFromTheItemLayout) {
    Rig r;
    zarvo::Container container;
    const std::shared_ptr<UiLayouts> layouts = OverlayLayouts(container);
    // The container hands out the same UiLayouts instance that the row layout is added to below.
    container.Bind<UiLayouts>().AsSingle(layouts);
    const json text = {{{"$type", "Text"}}};
    // The row layout is registered before the dropdown is instantiated, as the dropdown refers to
    // it by name through "Item".
    ASSERT_TRUE(layouts->Add(
        {{"Name", "DropRow"},
         {"Root", {{"Name", "DropRow"}, {"Children", {{{"Name", "Label"}, {"Components", text}}}}}}}));
    // Only the wrapper is named in the layout; the engine's dropdown comes along with it.
    // "Interactable", "ItemHeight" and "Caption" are written on the wrapper's entry but end up on
    // that dropdown, while "Item" names the layout for the rows.
    ASSERT_TRUE(layouts->Add({{"Name", "Drop"},
                              {"Root",
                               {{"Name", "Drop"},
                                {"Components",
                                 {{{"$type", "Image"}},
                                  {{"$type", "CustomUIDropDown"},
                                   {"Interactable", false},
                                   {"ItemHeight", 28},
                                   {"Caption", "Caption"},
                                   {"Item", "DropRow"}}}},
                                {"Children", {{{"Name", "Caption"}, {"Components", text}}}}}}}));
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject* drop = layouts->Instantiate("Drop", canvas.GetTransform());
    ASSERT_NE(drop, nullptr);

    auto* dropdown = drop->GetComponent<engine::ui::Dropdown>();
    auto* custom = drop->GetComponent<CustomUIDropDown>();
    // Both are needed by the order check below: a missing component would be found at the end of
    // the list and could pass for the later one.
    ASSERT_TRUE(dropdown && custom);
    EXPECT_EQ(custom->Dropdown, dropdown);
    const std::vector<engine::Component*> components = drop->GetComponents<engine::Component>();
    // Two iterators into the same vector are compared, so this is a comparison of positions on the
    // node.
    EXPECT_LT(std::ranges::find(components, dropdown), std::ranges::find(components, custom))
        << "the dropdown is made before its wrapper";
    EXPECT_FALSE(dropdown->interactable());
    EXPECT_FLOAT_EQ(dropdown->itemHeight, 28.0f);
    EXPECT_EQ(dropdown->captionText, At<engine::ui::Text>(drop, "Caption"));

    // The layout made the dropdown not interactable, so it is switched on before it is opened.
    dropdown->SetInteractable(true);
    dropdown->AddOptions({"Low", "High"});
    dropdown->Show();
    ASSERT_NE(dropdown->List(), nullptr);
    const engine::Transform& list = dropdown->List()->GetTransform();
    ASSERT_EQ(list.ChildCount(), 2u);
    // Each row carries the layout's name, which shows where it came from, and its "Label" child
    // holds the option's text in the order the options were added.
    for (std::size_t i = 0; i < 2; ++i) {
        engine::GameObject& row = list.GetChild(i).GetGameObject();
        EXPECT_EQ(row.GetName(), "DropRow");
        auto* label = At<engine::ui::Text>(&row, "Label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), i == 0 ? "Low" : "High");
    }
    EXPECT_EQ(custom->CurrentCount(), 2) << "the rows are made through the wrapper";
}

TEST(SmallWidgets, TwoCursorResetsInAFrameConfineTheCursorOnceTwoFramesLaterAndATestAccountsIsLeftAlone) {
    Rig r;
    // The cursor's delayed step runs as a coroutine, so it needs a component in the engine to run
    // on, and it moves on only when the engine steps.
    auto& host = engine::GameObject::Create("Routines").AddComponent<zarvo::CoroutineStarter>();
    // The component belongs to its GameObject. The empty deleter lets the cursor share the pointer
    // without deleting the component when the last reference goes.
    const std::shared_ptr<zarvo::CoroutineStarter> routines(&host, [](zarvo::CoroutineStarter*) {});
    for (const bool test : {false, true}) {
        SCOPED_TRACE(test ? "test account" : "player");
        auto account = std::make_shared<app::TestAccountSettings>();
        // The device ID type is what makes an account a test account here. For such an account the
        // list of lock modes stays empty throughout.
        account->SetDeviceIDType(test ? app::DeviceIDType::TestUniqueID : app::DeviceIDType::RealID);
        // Declared before the cursor, whose callback writes to it, so it outlives the cursor.
        std::vector<engine::CursorLockMode> locks;
        MouseCursor cursor(routines, account,
                           [&locks](engine::CursorLockMode mode) { locks.push_back(mode); });
        // Two resets without a step between them fall into the same frame. Each frees the cursor,
        // giving None twice, but they share a single confinement.
        cursor.ResetMouseCursor();
        cursor.ResetMouseCursor();
        using M = engine::CursorLockMode;
        const std::vector<M> freed = test ? std::vector<M>{} : std::vector<M>{M::None, M::None};
        EXPECT_EQ(locks, freed) << "each reset frees the cursor at once";
        // After one step nothing has been added, so the cursor is still free.
        r.engine->Step(0.016f);
        EXPECT_EQ(locks, freed);
        r.engine->Step(0.016f);
        // One step more than the two-frame wait: a second confinement left over from the other
        // reset would have a chance to show up, and the list must still end in a single Confined.
        r.engine->Step(0.016f);
        const std::vector<M> confined =
            test ? std::vector<M>{} : std::vector<M>{M::None, M::None, M::Confined};
        EXPECT_EQ(locks, confined) << "confined once";
        // Holds for both accounts: the player's reset has finished, and the test account has none
        // under way.
        EXPECT_FALSE(cursor.Resetting());
    }
}

}  // namespace
}  // namespace skyrend::ui
