// Screen layouts: what the reader refuses (and says why), that the shipped component table and the
// game's builders agree, and what a built layout holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "BuildPaths.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/HeadlessUiEngine.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayoutDocument.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::ui {
namespace {

using nlohmann::json;

UiSchema ShippedSchema() {
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui" / "Components.json");
    return UiSchema::Parse(json::parse(in));
}

json Layout(json root) {
    return {{"Name", "Sample"}, {"Root", std::move(root)}};
}

TEST(UiLayoutDocument, RefusesBadDocumentsNamingWhereAndWhy) {
    const UiSchema schema = ShippedSchema();
    json deep = {{"Name", "Leaf"}};
    for (int i = 0; i < 40; ++i) deep = {{"Name", "N"}, {"Children", json::array({deep})}};
    const struct {
        const char* what;
        json document;
        const char* message;
    } cases[] = {
        {"no name", json{{"Root", {{"Name", "A"}}}}, "expected a \"Name\""},
        {"unknown top key", json{{"Name", "Sample"}, {"Root", {{"Name", "A"}}}, {"Extra", 1}},
         "unknown key \"Extra\""},
        {"node without name", Layout({{"Active", true}}), "needs a \"Name\""},
        {"bad node name", Layout({{"Name", "a/b"}}), "\"Name\" is 1 to 64"},
        {"unknown node key", Layout({{"Name", "A"}, {"Colour", 1}}), "unknown key \"Colour\""},
        {"duplicate siblings", Layout({{"Name", "A"}, {"Children", {{{"Name", "B"}}, {{"Name", "B"}}}}}),
         "two children are named \"B\""},
        {"unknown component", Layout({{"Name", "A"}, {"Components", {{{"$type", "Blink"}}}}}),
         "unknown component type \"Blink\""},
        {"unknown field", Layout({{"Name", "A"}, {"Components", {{{"$type", "Image"}, {"Colour", "#fff"}}}}}),
         "Image has no field \"Colour\""},
        {"bad colour", Layout({{"Name", "A"}, {"Components", {{{"$type", "Image"}, {"Color", "red"}}}}}),
         "Image.Color: expected"},
        {"bad enum", Layout({{"Name", "A"}, {"Components", {{{"$type", "Image"}, {"Type", "Tiled"}}}}}),
         "Image.Type: expected one of its choices"},
        {"bad sprite", Layout({{"Name", "A"}, {"Components", {{{"$type", "Image"}, {"Sprite", "Panel"}}}}}),
         "Image.Sprite: expected \"Atlas/Sprite\""},
        {"missing required", Layout({{"Name", "A"}, {"Components", {{{"$type", "ScrollRect"}}}}}),
         "ScrollRect needs its field \"Content\""},
        {"dangling node",
         Layout({{"Name", "A"}, {"Components", {{{"$type", "ScrollRect"}, {"Content", "Rows"}}}}}),
         "no node \"Rows\""},
        {"infinite rect",
         Layout({{"Name", "A"}, {"Rect", {{"Size", {std::numeric_limits<double>::infinity(), 1}}}}}),
         "finite numbers"},
        {"fill and rect", Layout({{"Name", "A"}, {"Fill", true}, {"Rect", json::object()}}), "not both"},
        {"too deep", Layout(deep), "nest deeper than 32"},
    };
    for (const auto& c : cases) {
        try {
            ParseUiLayout(c.document, schema);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const UiLayoutError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

TEST(UiLayoutDocument, ReadsRectsPathsAndReferences) {
    const UiSchema schema = ShippedSchema();
    const UiLayoutDocument layout = ParseUiLayout(
        Layout(
            {{"Name", "Panel"},
             {"Fill", true},
             {"Children",
              {{{"Name", "Title"},
                {"Rect",
                 {{"Anchor", {0.5, 1}}, {"Pivot", {0.5, 1}}, {"Position", {0, -12}}, {"Size", {400, 60}}}},
                {"Components", {{{"$type", "Text"}, {"Term", "general.ok"}}}}},
               {{"Name", "List"},
                {"Active", false},
                {"Components", {{{"$type", "ScrollRect"}, {"Content", "List/Rows"}}}},
                {"Children",
                 {{{"Name", "Rows"}, {"Components", {{{"$type", "Image"}, {"Sprite", "Hud/Panel"}}}}}}}}}}}),
        schema);
    const UiNodeSpec* title = FindNode(layout.Root, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Rect.AnchorMin, (std::array<float, 2>{0.5f, 1.0f}));
    EXPECT_EQ(title->Rect.AnchorMax, (std::array<float, 2>{0.5f, 1.0f}));
    EXPECT_EQ(title->Rect.Position, (std::array<float, 2>{0.0f, -12.0f}));
    EXPECT_EQ(layout.Root.Rect.AnchorMax, (std::array<float, 2>{1.0f, 1.0f}));
    EXPECT_EQ(layout.Root.Rect.Size, (std::array<float, 2>{0.0f, 0.0f}));
    ASSERT_NE(FindNode(layout.Root, "List/Rows"), nullptr);
    EXPECT_FALSE(FindNode(layout.Root, "List")->Active);
    EXPECT_EQ(FindNode(layout.Root, "List/Nope"), nullptr);
    const UiLayoutReferences references = CollectReferences(layout, schema);
    EXPECT_EQ(references.Terms, (std::set<std::string, std::less<>>{"general.ok"}));
    EXPECT_EQ(references.Sprites, (std::set<std::string, std::less<>>{"Hud/Panel"}));
}

TEST(UiLayoutDocument, ParsesColours) {
    const auto opaque = ParseUiColor("#ff8000");
    ASSERT_TRUE(opaque);
    EXPECT_FLOAT_EQ((*opaque)[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ((*opaque)[3], 1.0f);
    EXPECT_FLOAT_EQ((*ParseUiColor("#00000080"))[3], 128.0f / 255.0f);
    for (const char* bad : {"", "#fff", "ff8000", "#ff80zz", "#ff8000f"})
        EXPECT_FALSE(ParseUiColor(bad)) << bad;
}

// A game component: records what it saw when it woke.
class WakeProbe final : public engine::MonoBehaviour {
public:
    std::string Label;
    std::string SeenAtAwake;
    bool TargetAtAwake = false;
    engine::GameObject* Target = nullptr;

protected:
    void Awake() override {
        SeenAtAwake = Label;
        TargetAtAwake = Target != nullptr;
    }
};

class UiLayoutBuild : public ::testing::Test {
protected:
    UiLayoutBuild() : _engine(engine::test::MakeUiEngine(_input, {})) {
        UiSchema schema = ShippedSchema();
        json table =
            json::parse(std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui" / "Components.json"));
        table["WakeProbe"] = {{"Label", "string"}, {"Target", "node"}};
        _layouts = std::make_unique<UiLayouts>(UiBuildServices{}, UiSchema::Parse(table));
        _layouts->Registry().Register(
            "WakeProbe", [](engine::GameObject& object, const json& fields, UiBuildContext& context) {
                auto& probe = object.AddComponent<WakeProbe>();
                probe.Label = UiBuildContext::String(fields, "Label");
                probe.Target = context.NodeField(fields, "Target");
            });
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        engine::ui::EnsureRectTransform(canvas);
        canvas.AddComponent<engine::ui::Canvas>();
        _canvas = &canvas;
    }

    engine::InputSystem _input;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<UiLayouts> _layouts;
    engine::GameObject* _canvas = nullptr;
};

TEST_F(UiLayoutBuild, BuildsNamedObjectsWithComponentsThatWakeConfigured) {
    ASSERT_TRUE(_layouts->Add(
        {{"Name", "Dialog"},
         {"Root",
          {{"Name", "Dialog"},
           {"Fill", true},
           {"Components", {{{"$type", "WakeProbe"}, {"Label", "ready"}, {"Target", "Ok/Label"}}}},
           {"Children",
            {{{"Name", "Ok"},
              {"Rect", {{"Size", {200, 50}}, {"Position", {0, -100}}}},
              {"Components", {{{"$type", "Button"}, {"Target", "Ok/Backing"}}}},
              {"Children",
               {{{"Name", "Backing"},
                 {"Fill", true},
                 {"Components", {{{"$type", "Image"}, {"Color", "#ff000080"}}}}},
                {{"Name", "Label"}, {"Components", {{{"$type", "Text"}, {"Text", "OK"}, {"Size", 30}}}}}}}},
             {{"Name", "Hidden"}, {"Active", false}}}}}}}));
    engine::GameObject* root = _layouts->Instantiate("Dialog", _canvas->GetTransform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform().GetParent(), &_canvas->GetTransform());
    EXPECT_TRUE(root->ActiveInHierarchy());
    auto* probe = root->GetComponent<WakeProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->SeenAtAwake, "ready");
    EXPECT_TRUE(probe->TargetAtAwake);
    EXPECT_EQ(probe->Target, FindUiNode(*root, "Ok/Label"));

    engine::GameObject* ok = FindUiNode(*root, "Ok");
    ASSERT_NE(ok, nullptr);
    auto* button = ok->GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->targetGraphic, FindUiNode(*root, "Ok/Backing")->GetComponent<engine::ui::Image>());
    EXPECT_FLOAT_EQ(button->targetGraphic->color.a, 128.0f / 255.0f);
    EXPECT_EQ(FindUiNode(*root, "Ok/Label")->GetComponent<engine::ui::Text>()->settings.fontSize, 30);
    EXPECT_EQ(engine::ui::EnsureRectTransform(*ok).GetSizeDelta().x, 200.0f);
    EXPECT_FALSE(FindUiNode(*root, "Hidden")->ActiveSelf());
    EXPECT_EQ(FindUiNode(*root, "Ok/Nope"), nullptr);
}

TEST_F(UiLayoutBuild, AMissingOrRefusedLayoutBuildsNothingAndIsNotReadAgain) {
    EXPECT_EQ(_layouts->Instantiate("NoSuchLayout", _canvas->GetTransform()), nullptr);
    EXPECT_EQ(_layouts->Instantiate("../Settings/BuildSettings", _canvas->GetTransform()), nullptr);
    EXPECT_FALSE(_layouts->Add(Layout({{"Name", "A"}, {"Components", {{{"$type", "Nope"}}}}})));
    EXPECT_EQ(_canvas->GetTransform().ChildCount(), 0u);
}

TEST(UiLayoutRegistry, TheShippedTableAndTheEnginesBuildersAgree) {
    UiComponentRegistry registry;
    RegisterBuiltinUiComponents(registry);
    const UiRegistryMismatch mismatch = CompareWithSchema(registry, ShippedSchema());
    // The game registers the table's other types; none of the engine's may be missing from it.
    EXPECT_TRUE(mismatch.NotInTable.empty()) << mismatch.NotInTable.front();
    EXPECT_THROW(registry.Register("Image", {}), std::logic_error);
}

}  // namespace
}  // namespace skyrend::ui
