// The showcase's layout builders: every type they register is in the shipped component table, and a built
// layout wires each component to the components of the nodes it names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BuildPaths.h"
#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/HeadlessUiEngine.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/AutoRefreshingAlertUI.h"
#include "ui/overlays/EnterAliasName.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/ShowcaseComponents.h"

namespace skyrend::ui {
namespace {

using nlohmann::json;

// The arguments are taken by value and moved, so one constant such as image can serve several
// nodes. A leaf leaves out the children and gets an empty array, not a null.
json Node(const char* name, json components, json children = json::array()) {
    return {{"Name", name}, {"Components", std::move(components)}, {"Children", std::move(children)}};
}

// The first part compares the registry with the shipped table, and the second builds a small
// layout held in the test. The layout names its nodes by string, so the checks compare pointers:
// each field must hold the very component that sits on the named node.
TEST(ShowcaseComponents, TheTableListsThemAndABuiltLayoutWiresEachToItsNodes) {
    engine::InputSystem input;
    auto engine = engine::test::MakeUiEngine(input, {});
    UiLayouts layouts(UiBuildServices{},
                      UiSchema::Parse(json::parse(std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) /
                                                                "Ui" / "Components.json"))));
    RegisterShowcaseComponents(layouts.Registry());
    const UiRegistryMismatch mismatch = layouts.CheckRegistry();
    // The message calls front() only when the expectation fails, which is when the list has an
    // entry; on an empty list it is not evaluated.
    EXPECT_TRUE(mismatch.NotInTable.empty()) << mismatch.NotInTable.front();

    // The innermost braces are a key and its value, the next pair makes the object and the outer
    // pair an array of one component, the form Node expects.
    const json image = {{{"$type", "Image"}}};
    const json text = {{{"$type", "Text"}}};
    ASSERT_TRUE(layouts.Add(
        {{"Name", "RewardRow"},
         {"Root", Node("RewardRow",
                       {{{"$type", "CardView"}, {"Image", "Card"}, {"Background", "Back"}, {"Name", "Title"}},
                        {{"$type", "AlertBadge"}, {"Badge", "New"}, {"Alerts", "Weapon, Perk,Nonsense"}},
                        {{"$type", "FriendUI"}, {"Name", "Title"}, {"OnlineStatus", "Dot"}}},
                       {Node("Card", image), Node("Back", image), Node("Title", text), Node("New", image),
                        Node("Dot", image)})}}));
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject* row = layouts.Instantiate("RewardRow", canvas.GetTransform());
    // Asserted, since the lookups below dereference the row.
    ASSERT_NE(row, nullptr);

    auto* card = row->GetComponent<CardView>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CardImage, FindUiNode(*row, "Card")->GetComponent<engine::ui::Image>());
    EXPECT_EQ(card->Background, FindUiNode(*row, "Back")->GetComponent<engine::ui::Image>());
    EXPECT_EQ(card->Name, FindUiNode(*row, "Title")->GetComponent<engine::ui::Text>());
    // The layout gives CardView no type icon, and a reference that is not named stays null.
    EXPECT_EQ(card->TypeIcon, nullptr);

    auto* badge = row->GetComponent<AutoRefreshingAlertUI>();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->AlertLayout, FindUiNode(*row, "New"));
    // "Weapon, Perk,Nonsense" gives two types in the order written: the space after the comma does
    // not matter and the unknown name is dropped.
    EXPECT_EQ(badge->AlertTypes,
              (std::vector<data::AlertType>{data::AlertType::Weapon, data::AlertType::Perk}));

    auto* friendUI = row->GetComponent<FriendUI>();
    ASSERT_NE(friendUI, nullptr);
    EXPECT_EQ(friendUI->OnlineStatusImage, FindUiNode(*row, "Dot")->GetComponent<engine::ui::Image>());
}

// Both JSON files are read from the content directory, so renaming one of the nodes looked up
// below in the shipped layout fails this test as surely as a change in the code. Paths such as
// "Panel/Ok" name a child through its parent.
TEST(ShowcaseComponents, TheShippedAliasPopupBuildsWithItsPartsWired) {
    engine::InputSystem input;
    auto engine = engine::test::MakeUiEngine(input, {});
    const std::filesystem::path ui = std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui";
    UiLayouts layouts(UiBuildServices{}, UiSchema::Parse(json::parse(std::ifstream(ui / "Components.json"))));
    RegisterShowcaseComponents(layouts.Registry());
    ASSERT_TRUE(layouts.Add(json::parse(std::ifstream(ui / "EnterAliasName.json"))));
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject* popup = layouts.Instantiate("EnterAliasName", canvas.GetTransform());
    ASSERT_NE(popup, nullptr);
    auto* alias = popup->GetComponent<EnterAliasName>();
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->OkButton, FindUiNode(*popup, "Panel/Ok")->GetComponent<engine::ui::Button>());
    EXPECT_EQ(alias->InputField, FindUiNode(*popup, "Panel/Alias")->GetComponent<engine::ui::InputField>());
    EXPECT_EQ(alias->TitleText, FindUiNode(*popup, "Panel/Title")->GetComponent<engine::ui::Text>());
    // Only the presence of the description is checked, not which node it sits on.
    EXPECT_NE(alias->DescriptionText, nullptr);
    int sent = 0;
    // Only calls that switch the spinner on are counted, so switching it off again would leave the
    // total at 1. The lambda refers to a local, so it must not be called after the test ends.
    alias->Spinner = [&sent](bool on) { sent += on ? 1 : 0; };
    alias->OkButton->onClick.Invoke();
    EXPECT_EQ(sent, 1) << "the layout's OK button is wired to the pop-up when it woke";
}

}  // namespace
}  // namespace skyrend::ui
