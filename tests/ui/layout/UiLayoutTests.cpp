// Screen layouts: what the reader refuses (and says why), that the shipped component table and the
// game's builders agree, and what a built layout holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>

#include "BuildPaths.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Sprite.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/EngineTestSupport.h"
#include "support/HeadlessUiEngine.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayoutDocument.h"
#include "ui/layout/UiLayouts.h"
#include "ui/layout/UiSkin.h"

namespace skyrend::ui {
namespace {

using nlohmann::json;

// Reads the component table from the content directory on each call, so the tests judge layouts by
// the field names and kinds that ship. If the file can't be opened, json::parse throws on the
// empty stream, and the test fails there instead of going on with an empty schema.
UiSchema ShippedSchema() {
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui" / "Components.json");
    return UiSchema::Parse(json::parse(in));
}

// Wraps a root node in the document's two outer keys. The layout's name is fixed, so tests that
// add a layout through this helper instantiate "Sample", whatever their root node is called. The
// nested braces become a JSON object because each inner pair starts with a string.
json Layout(json root) {
    return {{"Name", "Sample"}, {"Root", std::move(root)}};
}

TEST(UiLayoutDocument, RefusesBadDocumentsNamingWhereAndWhy) {
    const UiSchema schema = ShippedSchema();
    // Forty wraps round the leaf make 41 levels, well past the limit of 32 that the last case
    // expects to see named. json::array spells out the child list, since a brace list holding a
    // single json value can be taken as a copy of that value instead of an array.
    json deep = {{"Name", "Leaf"}};
    for (int i = 0; i < 40; ++i) deep = {{"Name", "N"}, {"Children", json::array({deep})}};
    // A message is only a fragment of the expected error. The numeric rows sit just outside what
    // the target type holds: -1e39 is finite as a double but beyond a float's limit of about
    // 3.4e38, and 4294967296 is 2 to the 32nd, which a plain narrowing to a 32-bit int would turn
    // into 0.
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
        {"node list not a list",
         Layout({{"Name", "A"}, {"Components", {{{"$type", "HomeActionBar"}, {"ReadyInteractables", ""}}}}}),
         "HomeActionBar.ReadyInteractables: expected an array of node paths"},
        {"dangling node in a list",
         Layout({{"Name", "A"},
                 {"Components", {{{"$type", "HomeActionBar"}, {"ReadyInteractables", {"", "Gone"}}}}}}),
         "no node \"Gone\""},
        {"infinite rect",
         Layout({{"Name", "A"}, {"Rect", {{"Size", {std::numeric_limits<double>::infinity(), 1}}}}}),
         "finite numbers"},
        // Finite as a double, infinite as the float it becomes.
        {"rect beyond the float range", Layout({{"Name", "A"}, {"Rect", {{"Size", {1e308, 1}}}}}),
         "finite numbers"},
        {"number beyond the float range",
         Layout({{"Name", "A"}, {"Components", {{{"$type", "ChatMenuController"}, {"LineWidth", -1e39}}}}}),
         "ChatMenuController.LineWidth: expected a finite number"},
        {"integer beyond the int range",
         Layout({{"Name", "A"}, {"Components", {{{"$type", "Canvas"}, {"SortingOrder", 4294967296}}}}}),
         "Canvas.SortingOrder: expected an integer"},
        {"fill and rect", Layout({{"Name", "A"}, {"Fill", true}, {"Rect", json::object()}}), "not both"},
        {"free with a rect", Layout({{"Name", "A"}, {"Free", true}, {"Fill", true}}), "has no"},
        {"too deep", Layout(deep), "nest deeper than 32"},
    };
    for (const auto& c : cases) {
        // A document that is accepted reaches ADD_FAILURE, which records the case and lets the
        // loop go on to the next one. Only UiLayoutError is caught, so an exception of another
        // type ends the whole test.
        try {
            ParseUiLayout(c.document, schema);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const UiLayoutError& error) {
            // Searching for a fragment leaves the wording around it free to change, while the
            // fragment itself still pins the node, field or type that the error has to name.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

TEST(UiLayoutDocument, ReadsRectsPathsAndReferences) {
    const UiSchema schema = ShippedSchema();
    // The rects use the short forms: one "Anchor" for both corners, and "Fill" in place of a rect.
    // The node path "List/Rows" is written from the layout's root, without the root's own name,
    // even though the component naming it sits on "List".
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
    // The single "Anchor" of 0.5, 1 has to arrive in both AnchorMin and AnchorMax, which makes the
    // rect a point anchor at the parent's top centre.
    EXPECT_EQ(title->Rect.AnchorMin, (std::array<float, 2>{0.5f, 1.0f}));
    EXPECT_EQ(title->Rect.AnchorMax, (std::array<float, 2>{0.5f, 1.0f}));
    EXPECT_EQ(title->Rect.Position, (std::array<float, 2>{0.0f, -12.0f}));
    // "Fill" comes out as an ordinary rect: the upper anchor at 1, 1 with a size of zero. Size
    // counts on top of the span between the anchors, so zero means exactly as large as the parent.
    EXPECT_EQ(layout.Root.Rect.AnchorMax, (std::array<float, 2>{1.0f, 1.0f}));
    EXPECT_EQ(layout.Root.Rect.Size, (std::array<float, 2>{0.0f, 0.0f}));
    // This check comes first because the next line dereferences the "List" node without a test of
    // its own. Finding "List/Rows" shows that "List" is there too.
    ASSERT_NE(FindNode(layout.Root, "List/Rows"), nullptr);
    EXPECT_FALSE(FindNode(layout.Root, "List")->Active);
    // A path whose last step doesn't exist gives null, even though its first step does.
    EXPECT_EQ(FindNode(layout.Root, "List/Nope"), nullptr);
    // The schema is passed in because only a field's kind tells what its string refers to.
    // "List/Rows" has the same slashed shape as a sprite name, yet it is a node path and must stay
    // out of Sprites.
    const UiLayoutReferences references = CollectReferences(layout, schema);
    EXPECT_EQ(references.Terms, (std::set<std::string, std::less<>>{"general.ok"}));
    EXPECT_EQ(references.Sprites, (std::set<std::string, std::less<>>{"Hud/Panel"}));
}

TEST(UiLayoutDocument, ParsesColours) {
    const auto opaque = ParseUiColor("#ff8000");
    ASSERT_TRUE(opaque);
    // The green byte is 0x80, so 128 of 255, about 0.502. With no alpha digits the colour is
    // opaque, which the next line checks.
    EXPECT_FLOAT_EQ((*opaque)[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ((*opaque)[3], 1.0f);
    EXPECT_FLOAT_EQ((*ParseUiColor("#00000080"))[3], 128.0f / 255.0f);
    // The refused forms are an empty text, three digits, a missing hash sign, letters that aren't
    // hex digits, and seven digits, which is neither six nor eight.
    for (const char* bad : {"", "#fff", "ff8000", "#ff80zz", "#ff8000f"})
        EXPECT_FALSE(ParseUiColor(bad)) << bad;
}

// A game component: records what it saw when it woke.
class WakeProbe final : public engine::MonoBehaviour {
public:
    std::string Label;
    // A copy of Label taken during Awake. Comparing it with the label in the layout shows whether
    // the field was filled before the component woke, which Label alone can't show once the build
    // is over.
    std::string SeenAtAwake;
    bool TargetAtAwake = false;
    engine::GameObject* Target = nullptr;

protected:
    // If this ran as soon as the component was added, SeenAtAwake would stay empty and
    // TargetAtAwake false, because the builder fills both fields only after AddComponent has
    // returned.
    void Awake() override {
        SeenAtAwake = Label;
        TargetAtAwake = Target != nullptr;
    }
};

// Gives each test a headless engine, a set of layouts whose table is the shipped one plus
// WakeProbe, and an empty canvas to build under. GoogleTest makes a new fixture object for each
// test, so a layout added in one test isn't known to the next.
class UiLayoutBuild : public ::testing::Test {
protected:
    UiLayoutBuild() : _engine(engine::test::MakeUiEngine(_input, {})) {
        UiSchema schema = ShippedSchema();
        // The table is read as plain JSON because the probe's entry has to be put in before the
        // schema is parsed.
        json table =
            json::parse(std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui" / "Components.json"));
        // The entry must name the same fields that the builder below reads, since a layout using a
        // field the table lacks is refused. Neither kind ends in an exclamation mark, so both
        // fields may be left out.
        table["WakeProbe"] = {{"Label", "string"}, {"Target", "node"}};
        _layouts = std::make_unique<UiLayouts>(UiBuildServices{}, UiSchema::Parse(table));
        _layouts->Registry().Register(
            "WakeProbe", [](engine::GameObject& object, const json& fields, UiBuildContext& context) {
                // The component is added first and configured afterwards, so its Awake sees the
                // values only if waking is held back until the builder is done. The build tests
                // rely on this order to prove that.
                auto& probe = object.AddComponent<WakeProbe>();
                probe.Label = UiBuildContext::String(fields, "Label");
                // Turns the node path into the built object. The tests expect a target that is a
                // descendant of the probe's node, so that object has to exist by the time this
                // builder runs.
                probe.Target = context.NodeField(fields, "Target");
            });
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        engine::ui::EnsureRectTransform(canvas);
        canvas.AddComponent<engine::ui::Canvas>();
        _canvas = &canvas;
    }

    // Declared ahead of _engine because members are constructed in declaration order and _engine's
    // initialiser uses it. Destruction runs the other way, so the engine goes before the input.
    engine::InputSystem _input;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<UiLayouts> _layouts;
    // Only borrowed: the fixture never deletes it.
    engine::GameObject* _canvas = nullptr;
};

TEST_F(UiLayoutBuild, BuildsNamedObjectsWithComponentsThatWakeConfigured) {
    // Both "Target" paths start at the layout's root, including the button's "Ok/Backing", though
    // the button itself sits on "Ok". A path read from the component's own node would have been
    // just "Backing".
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
    // The same path looked up from outside must give the very object the builder was handed, so
    // this compares addresses.
    EXPECT_EQ(probe->Target, FindUiNode(*root, "Ok/Label"));

    engine::GameObject* ok = FindUiNode(*root, "Ok");
    ASSERT_NE(ok, nullptr);
    auto* button = ok->GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    // The layout names a node, but the button holds a graphic: the build has to go from the node
    // "Ok/Backing" to the Image on it.
    EXPECT_EQ(button->targetGraphic, FindUiNode(*root, "Ok/Backing")->GetComponent<engine::ui::Image>());
    EXPECT_FLOAT_EQ(button->targetGraphic->color.a, 128.0f / 255.0f);
    EXPECT_EQ(FindUiNode(*root, "Ok/Label")->GetComponent<engine::ui::Text>()->settings.fontSize, 30);
    EXPECT_EQ(engine::ui::EnsureRectTransform(*ok).GetSizeDelta().x, 200.0f);
    // An inactive node is still built and can still be found by its path. Only its own active flag
    // is off.
    EXPECT_FALSE(FindUiNode(*root, "Hidden")->ActiveSelf());
    EXPECT_EQ(FindUiNode(*root, "Ok/Nope"), nullptr);
}

// A node anchored to a corner of a root that fills its parent sits at that corner as soon as it is built,
// before any layout pass.
TEST_F(UiLayoutBuild, NodesArePlacedInTheRootsRectUnderItsParentOnceBuilt) {
    // The canvas is 400 by 200 around its centre, so its edges lie at -200 and 200 across and at
    // -100 and 100 up. The root fills it, and the expected positions below are counted from those
    // edges.
    engine::ui::EnsureRectTransform(*_canvas).SetSizeDelta({400.0f, 200.0f});
    ASSERT_TRUE(_layouts->Add(
        {{"Name", "Corners"},
         {"Root",
          {{"Name", "Corners"},
           {"Fill", true},
           {"Children",
            {{{"Name", "LowerLeft"},
              {"Rect", {{"Anchor", {0, 0}}, {"Size", {100, 50}}, {"Position", {60, 40}}}}},
             {{"Name", "UpperRight"},
              {"Rect", {{"Anchor", {1, 1}}, {"Size", {20, 20}}, {"Position", {-10, -10}}}},
              {"Children", {{{"Name", "Inner"}, {"Rect", {{"Anchor", {0, 0}}, {"Size", {4, 4}}}}}}}}}}}}}));
    // No engine step follows before the positions are read, so they have to be right from the
    // build alone.
    engine::GameObject* root = _layouts->Instantiate("Corners", _canvas->GetTransform());
    ASSERT_NE(root, nullptr);
    const auto at = [&](const char* path) {
        return FindUiNode(*root, path)->GetTransform().GetLocalPosition();
    };
    // The lower left corner is at -200, -100, and the node's position of 60, 40 is added to it,
    // giving -140, -60.
    EXPECT_FLOAT_EQ(at("LowerLeft").x, -200.0f + 60.0f);
    EXPECT_FLOAT_EQ(at("LowerLeft").y, -100.0f + 40.0f);
    EXPECT_FLOAT_EQ(at("UpperRight").x, 200.0f - 10.0f);
    EXPECT_FLOAT_EQ(at("UpperRight").y, 100.0f - 10.0f);
    // "Inner" hangs from the lower left corner of a 20 by 20 parent, which lies 10 left of that
    // parent's centre. It gives no position, so it stays at -10. This shows that nested rects are
    // placed in their parent's rect, not in the root's.
    EXPECT_FLOAT_EQ(at("UpperRight/Inner").x, -10.0f);
}

// A free node is a plain transform its code moves: the layout pass leaves where it was put, and its
// children's rects hang from it as from a root.
TEST_F(UiLayoutBuild, AFreeNodeKeepsThePlaceItsCodeGivesIt) {
    ASSERT_TRUE(
        _layouts->Add({{"Name", "Slide"},
                       {"Root",
                        {{"Name", "Slide"},
                         {"Fill", true},
                         {"Children",
                          {{{"Name", "Panel"},
                            {"Free", true},
                            {"Children", {{{"Name", "Content"}, {"Rect", {{"Size", {300, 80}}}}}}}}}}}}}));
    engine::GameObject* root = _layouts->Instantiate("Slide", _canvas->GetTransform());
    ASSERT_NE(root, nullptr);
    engine::GameObject* panel = FindUiNode(*root, "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponent<engine::ui::RectTransform>(), nullptr);
    // The place is set after the build and before the step, so a layout pass that wrote to this
    // node would overwrite the 250.
    panel->GetTransform().SetLocalPosition({0.0f, 250.0f, 0.0f});
    _engine->Step(0.016f);
    EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalPosition().y, 250.0f);
    auto* content = FindUiNode(*root, "Panel/Content")->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(content, nullptr);
    // The transform of "Content" does have a parent, namely "Panel", but Parent() counts rects
    // only. As the free node has none, the child's rect is the top of its own chain and keeps the
    // size it was given.
    EXPECT_EQ(content->Parent(), nullptr);
    EXPECT_EQ(content->GetSizeDelta().x, 300.0f);
}

// A toggle's mark shows the value the layout gives, though the mark is linked after the value is set.
TEST_F(UiLayoutBuild, AToggleShowsItsMarkOnlyWhileOn) {
    // The name goes in twice, as the node's name and as the first step of the mark's path, because
    // the path is read from the layout's root and not from the toggle.
    const auto toggle = [](const char* name, bool on) {
        return json{
            {"Name", name},
            {"Rect", {{"Size", {60, 60}}}},
            {"Components", {{{"$type", "Toggle"}, {"IsOn", on}, {"Graphic", std::string(name) + "/Mark"}}}},
            {"Children", {{{"Name", "Mark"}, {"Components", {{{"$type", "Image"}}}}}}}};
    };
    ASSERT_TRUE(
        _layouts->Add(Layout({{"Name", "Boxes"}, {"Children", {toggle("On", true), toggle("Off", false)}}})));
    engine::GameObject* root = _layouts->Instantiate("Sample", _canvas->GetTransform());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(FindUiNode(*root, "On/Mark")->GetComponent<engine::ui::Image>()->IsEnabled());
    // The mark is hidden by disabling its Image. Its object is still there to be found, and so can
    // be shown again.
    EXPECT_FALSE(FindUiNode(*root, "Off/Mark")->GetComponent<engine::ui::Image>()->IsEnabled());
    auto* off = FindUiNode(*root, "Off")->GetComponent<engine::ui::Toggle>();
    // A later change has to reach the mark at once, since no step or update runs between this call
    // and the check.
    off->SetIsOn(true);
    EXPECT_TRUE(FindUiNode(*root, "Off/Mark")->GetComponent<engine::ui::Image>()->IsEnabled());
}

// A layout's animator plays its own controller: an "alpha" curve fades the node's group, else its graphic; a
// node with neither is logged and left alone.
TEST_F(UiLayoutBuild, AnAnimatorsAlphaCurvesFadeTheGroupOrGraphicOfTheirNode) {
    // Makes an alpha curve for the node at the given path, with keys of time and value: 1 at the
    // start, falling to 0.2 after half a second. An empty path means the animator's own node.
    const auto fade = [](const char* path) {
        return json{{"path", path}, {"property", "alpha"}, {"keys", {{0, 1}, {0.5, 0.2}}}};
    };
    // "Idle" has no clip and leaves for "Fade" only once the trigger is set, so the alphas should
    // stay as built until then. "Bare" is listed among the curves on purpose, though nothing on
    // that node can fade.
    const json controller = {
        {"parameters", {{{"name", "Fade"}, {"type", "Trigger"}}}},
        {"clips",
         {{{"name", "Fade"}, {"length", 0.5}, {"curves", {fade(""), fade("Backing"), fade("Bare")}}}}},
        {"states",
         {{{"name", "Idle"},
           {"transitions", {{{"to", "Fade"}, {"conditions", {{{"parameter", "Fade"}, {"mode", "If"}}}}}}}},
          {{"name", "Fade"}, {"clip", "Fade"}}}}};
    ASSERT_TRUE(_layouts->Add(Layout(
        {{"Name", "Panel"},
         {"Components", {{{"$type", "CanvasGroup"}}, {{"$type", "Animator"}, {"Controller", controller}}}},
         {"Children",
          {{{"Name", "Backing"}, {"Components", {{{"$type", "Image"}, {"Color", "#ff0000"}}}}},
           {{"Name", "Bare"}}}}})));
    // The capture has to exist before the layout is built, as the complaint about "Bare" is
    // checked straight after Instantiate, with no update in between.
    engine::test::LogCapture log;
    engine::GameObject* root = _layouts->Instantiate("Sample", _canvas->GetTransform());
    ASSERT_NE(root, nullptr);
    // The curve that finds nothing to fade costs only a logged error: the layout is still built,
    // and the other two curves still play, as the checks below show.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "fades no group or graphic at \"Bare\""));
    auto* animator = root->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    auto* group = root->GetComponent<engine::ui::CanvasGroup>();
    auto* backing = FindUiNode(*root, "Backing")->GetComponent<engine::ui::Image>();
    animator->Update(0.1f);
    EXPECT_EQ(group->alpha, 1.0f) << "nothing fades before the trigger";
    animator->SetTrigger("Fade");
    // A step of zero length lets the trigger's transition be taken without using up any time. The
    // full second that follows runs past the end of the half-second clip, so both alphas come to
    // rest at the last key, 0.2.
    animator->Update(0.0f);
    animator->Update(1.0f);
    EXPECT_NEAR(group->alpha, 0.2f, 1e-4f);
    EXPECT_NEAR(backing->color.a, 0.2f, 1e-4f);
    EXPECT_EQ(backing->color.r, 1.0f) << "only the alpha";
}

// What the engine's components take where the layout leaves a field out and the component's own default is
// not the layout's (a label lets raycasts through, a slider stands at its minimum with its fill drawn there),
// and the fields that do more than set a member.
TEST_F(UiLayoutBuild, TheEnginesComponentsTakeTheLayoutsFallbacks) {
    // The fields are taken by value and completed here, so a caller passes only the numbers that
    // differ. The fill's path repeats the slider's name because it starts at the layout's root.
    const auto slider = [](const char* name, json fields) {
        fields["$type"] = "Slider";
        fields["Fill"] = std::string(name) + "/Fill";
        return json{{"Name", name},
                    {"Rect", {{"Size", {200, 20}}}},
                    {"Components", {fields}},
                    {"Children", {{{"Name", "Fill"}, {"Components", {{{"$type", "Image"}}}}}}}};
    };
    ASSERT_TRUE(_layouts->Add(
        Layout({{"Name", "Panel"},
                {"Children",
                 {{{"Name", "Label"}, {"Components", {{{"$type", "Text"}, {"Wrap", false}}}}},
                  {{"Name", "Hit"}, {"Components", {{{"$type", "Text"}, {"RaycastTarget", true}}}}},
                  {{"Name", "Row"},
                   {"Components", {{{"$type", "HorizontalLayoutGroup"}, {"Padding", {1, 2, 3, 4}}}}}},
                  slider("AtMin", {{"Min", 2}, {"Max", 10}}),
                  slider("Given", {{"Min", 2}, {"Max", 10}, {"Value", 6}})}}})));
    engine::GameObject* root = _layouts->Instantiate("Sample", _canvas->GetTransform());
    ASSERT_NE(root, nullptr);
    const auto* label = FindUiNode(*root, "Label")->GetComponent<engine::ui::Text>();
    EXPECT_FALSE(label->raycastTarget);
    EXPECT_EQ(label->settings.horizontalOverflow, engine::HorizontalWrapMode::Overflow);
    // "Wrap" set to false changes the horizontal overflow alone. The vertical one still truncates.
    EXPECT_EQ(label->settings.verticalOverflow, engine::VerticalWrapMode::Truncate);
    EXPECT_TRUE(FindUiNode(*root, "Hit")->GetComponent<engine::ui::Text>()->raycastTarget);
    EXPECT_EQ(FindUiNode(*root, "Hit")->GetComponent<engine::ui::Text>()->settings.horizontalOverflow,
              engine::HorizontalWrapMode::Wrap);
    // Four different numbers show the order in which the layout lists them: left, right, top,
    // bottom. Equal numbers would hide a swap.
    const engine::ui::RectOffset padding =
        FindUiNode(*root, "Row")->GetComponent<engine::ui::HorizontalLayoutGroup>()->padding;
    EXPECT_EQ((std::array<int, 4>{padding.left, padding.right, padding.top, padding.bottom}),
              (std::array<int, 4>{1, 2, 3, 4}));
    // The fill is the value's share of the range. For "Given" that is (6 - 2) / (10 - 2) = 0.5.
    // "AtMin" leaves out its value and has to stand at 2, its minimum, where the share is 0. All
    // of these are exact as floats, so plain equality is enough.
    const struct {
        const char* path;
        float value, fill;
    } sliders[] = {{"AtMin", 2.0f, 0.0f}, {"Given", 6.0f, 0.5f}};
    for (const auto& s : sliders) {
        EXPECT_EQ(FindUiNode(*root, s.path)->GetComponent<engine::ui::Slider>()->value(), s.value) << s.path;
        // The share is drawn by moving the right anchor of the fill's rect, so that is where it is
        // read. A value set without redrawing the fill would show up here.
        EXPECT_EQ(engine::ui::EnsureRectTransform(*FindUiNode(*root, std::string(s.path) + "/Fill"))
                      .GetAnchorMax()
                      .x,
                  s.fill)
            << s.path;
    }
}

// A layout built onto an object its owner made: a pool's copy takes the root's rect and components, which
// wake configured; a canvas that holds other trees keeps its rect and its children, and the layout's nodes
// come after them and wake configured, their paths read from the canvas.
TEST_F(UiLayoutBuild, BuildsOntoAnObjectItsOwnerMade) {
    ASSERT_TRUE(_layouts->Add(
        {{"Name", "Row"},
         {"Root",
          {{"Name", "Row"},
           {"Rect", {{"Anchor", {0, 1}}, {"Pivot", {0, 1}}, {"Size", {300, 40}}}},
           {"Components", {{{"$type", "WakeProbe"}, {"Label", "row"}, {"Target", "Label"}}}},
           {"Children", {{{"Name", "Label"}, {"Components", {{{"$type", "Text"}, {"Text", "x"}}}}}}}}}}));
    // The object exists and is active before the layout comes to it, so the components added to it
    // could wake too early. The checks on SeenAtAwake and TargetAtAwake below cover just that.
    engine::GameObject& copy = engine::GameObject::Create("Row(Clone)");
    ASSERT_TRUE(_layouts->InstantiateOnto("Row", copy, UiRootRect::Apply));
    const auto* row = copy.GetComponent<WakeProbe>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->SeenAtAwake, "row");
    EXPECT_TRUE(row->TargetAtAwake);
    EXPECT_EQ(row->Target, FindUiNode(copy, "Label"));
    // The object keeps the name its owner gave it. The "Name" of the layout's root is not carried
    // over.
    EXPECT_EQ(copy.GetName(), "Row(Clone)");
    EXPECT_TRUE(copy.ActiveSelf());
    const engine::ui::RectTransform& rowRect = engine::ui::EnsureRectTransform(copy);
    EXPECT_EQ(rowRect.GetSizeDelta().x, 300.0f);
    EXPECT_EQ(rowRect.GetAnchorMin().y, 1.0f);
    EXPECT_EQ(rowRect.GetPivot().x, 0.0f);

    engine::ui::RectTransform& canvasRect = engine::ui::EnsureRectTransform(*_canvas);
    canvasRect.SetSizeDelta({640.0f, 480.0f});
    engine::GameObject& own = engine::GameObject::Create("Own");
    own.GetTransform().SetParent(&_canvas->GetTransform(), false);
    // The root asks to fill its parent, which under UiRootRect::Apply would bring the size delta
    // to zero. That makes the 640 checked below a real test of UiRootRect::Keep.
    ASSERT_TRUE(_layouts->Add(
        Layout({{"Name", "Stand-in"},
                {"Fill", true},
                {"Children",
                 {{{"Name", "Panel"},
                   {"Rect", {{"Size", {200, 100}}}},
                   {"Components", {{{"$type", "WakeProbe"}, {"Label", "panel"}, {"Target", "Panel/Body"}}}},
                   {"Children", {{{"Name", "Body"}}}}},
                  {{"Name", "Hidden"}, {"Active", false}}}}})));
    ASSERT_TRUE(_layouts->InstantiateOnto("Sample", *_canvas, UiRootRect::Keep));
    EXPECT_EQ(canvasRect.GetSizeDelta().x, 640.0f) << "the canvas keeps its rect";
    EXPECT_TRUE(_canvas->ActiveSelf());
    // The three are "Own", "Panel" and "Hidden". The layout's root adds no object of its own,
    // because the canvas takes its place.
    ASSERT_EQ(_canvas->GetTransform().ChildCount(), 3u);
    EXPECT_EQ(&_canvas->GetTransform().GetChild(0).GetGameObject(), &own) << "its own children stay first";
    engine::GameObject* panel = FindUiNode(*_canvas, "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&_canvas->GetTransform().GetChild(1).GetGameObject(), panel);
    EXPECT_TRUE(panel->ActiveSelf());
    const auto* probe = panel->GetComponent<WakeProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->SeenAtAwake, "panel");
    EXPECT_TRUE(probe->TargetAtAwake);
    // The path begins at "Panel" since the canvas now stands for the layout's root, so a lookup
    // from the canvas gives the same object.
    EXPECT_EQ(probe->Target, FindUiNode(*_canvas, "Panel/Body"));
    EXPECT_FALSE(FindUiNode(*_canvas, "Hidden")->ActiveSelf());
}

TEST_F(UiLayoutBuild, AMissingOrRefusedLayoutBuildsNothingAndIsNotReadAgain) {
    EXPECT_EQ(_layouts->Instantiate("NoSuchLayout", _canvas->GetTransform()), nullptr);
    // A name with path steps in it gives null, just as an unknown name does.
    EXPECT_EQ(_layouts->Instantiate("../Settings/BuildSettings", _canvas->GetTransform()), nullptr);
    // Here a refused document shows up as a false result, not as the UiLayoutError that
    // ParseUiLayout throws, so a caller has to look at what Add returns.
    EXPECT_FALSE(_layouts->Add(Layout({{"Name", "A"}, {"Components", {{{"$type", "Nope"}}}}})));
    // None of the failed calls may leave a partly built object under the canvas.
    EXPECT_EQ(_canvas->GetTransform().ChildCount(), 0u);
}

// A skin of four styles over sprites made here: what a layout that names no style, or names one, comes out
// as.
class UiSkinBuild : public ::testing::Test {
protected:
    UiSkinBuild() : _engine(engine::test::MakeUiEngine(_input, {})) {
        // "Defaults" gives each component type the style it takes when it names none, with
        // "Image.Fill" kept apart for an Image on a stretched node. Under "Parts", a slider's
        // style names further styles for the nodes its own fields point to.
        _skin = UiSkin::Parse(json::parse(R"({
          "Defaults": {"Image": "Panel", "Image.Fill": "Backdrop", "Text": "Body", "Button": "Button",
                       "Slider": "Slider"},
          "Styles": {
            "Backdrop": {"Color": "#00000080"},
            "Panel": {"Sprite": "Skin/Panel", "Color": "#203040ff"},
            "Button": {"Sprite": "Skin/Button", "Color": "#4060a0ff", "HighlightedSprite": "Skin/ButtonHover",
                       "PressedSprite": "Skin/ButtonPressed", "DisabledSprite": "Skin/ButtonDisabled"},
            "Primary": {"Sprite": "Skin/Button", "Color": "#ffb040ff", "HighlightedSprite": "Skin/ButtonHover"},
            "Slider": {"Sprite": "Skin/Track", "Parts": {"Fill": "Fill", "Handle": "Knob"}},
            "Fill": {"Sprite": "Skin/Fill", "Color": "#ffb040ff"},
            "Knob": {"Sprite": "Skin/Knob", "Type": "Simple"},
            "Body": {"Color": "#e0e0e0ff"},
            "Title": {"Color": "#ffd070ff", "Font": "Bold"}
          }})"));
        UiBuildServices services;
        // The services hold a plain pointer to the member, so _skin must stay in place for as long
        // as _layouts is in use.
        services.Skin = &_skin;
        // Only the atlas "Skin" is known here. Any other atlas gives null. The lambda captures the
        // fixture so that builders and checks draw on the same set of sprites.
        services.Sprites = [this](std::string_view atlas, std::string_view name) {
            return atlas == "Skin" ? SpriteNamed(name) : nullptr;
        };
        _layouts = std::make_unique<UiLayouts>(std::move(services), ShippedSchema());
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        engine::ui::EnsureRectTransform(canvas);
        canvas.AddComponent<engine::ui::Canvas>();
        _canvas = &canvas;
    }

    std::shared_ptr<engine::Sprite> SpriteNamed(std::string_view name) {
        // Looking up a new name inserts an empty pointer, which is then filled through the
        // reference. Later calls return that same sprite, so the tests can compare sprites by
        // address.
        auto& sprite = _sprites[std::string(name)];
        if (!sprite) {
            sprite = engine::Sprite::Create(_page, {0, 0, 8, 8}, {0.5f, 0.5f}, 100.0f, {2, 2, 2, 2});
            sprite->name = name;
        }
        return sprite;
    }

    // Adds the tree as the layout "Sample" and builds it under the canvas. The checks are EXPECT
    // because ASSERT needs a function that returns void, and this one returns the built root.
    engine::GameObject& Build(json root) {
        EXPECT_TRUE(_layouts->Add(Layout(std::move(root))));
        engine::GameObject* built = _layouts->Instantiate("Sample", _canvas->GetTransform());
        EXPECT_NE(built, nullptr);
        return *built;
    }

    engine::InputSystem _input;
    std::unique_ptr<engine::Engine> _engine;
    UiSkin _skin;
    std::shared_ptr<engine::Texture2D> _page = std::make_shared<engine::Texture2D>(8, 8);
    std::map<std::string, std::shared_ptr<engine::Sprite>> _sprites;
    // Declared after _skin, _page and _sprites, so it is destroyed before them, while the skin
    // pointer and the sprite lookup it was given still lead to live members.
    std::unique_ptr<UiLayouts> _layouts;
    engine::GameObject* _canvas = nullptr;
};

// Each node made here has a fixed size, so its Image counts as a panel and not as a stretched
// backdrop. The components and children are moved in, as they were taken by value.
json Node(const char* name, json components, json children = json::array()) {
    return {{"Name", name},
            {"Rect", {{"Size", {200, 60}}}},
            {"Components", std::move(components)},
            {"Children", std::move(children)}};
}

TEST_F(UiSkinBuild, NodesThatNameNoStyleComeOutSkinnedAndTheirOwnFieldsWin) {
    // Written out by hand because Node always gives a "Rect", and a layout may not have both that
    // and "Fill".
    json backdrop = {{"Name", "Dim"}, {"Fill", true}, {"Components", {{{"$type", "Image"}}}}};
    engine::GameObject& root =
        Build(Node("Root", {{{"$type", "Image"}}},
                   {backdrop,
                    Node("Plain", {{{"$type", "Image"}}, {{"$type", "Button"}}},
                         {Node("Label", {{{"$type", "Text"}, {"Text", "Go"}}})}),
                    Node("Go", {{{"$type", "Image"}}, {{"$type", "Button"}, {"Style", "Primary"}}}),
                    Node("Tinted", {{{"$type", "Image"}, {"Color", "#ff0000ff"}}}),
                    Node("Icon", {{{"$type", "Image"}, {"Sprite", "Skin/Icon"}}}),
                    Node("Heading", {{{"$type", "Text"}, {"Style", "Title"}}}),
                    Node("Volume",
                         {{{"$type", "Image"}},
                          {{"$type", "Slider"}, {"Fill", "Volume/Fill"}, {"Handle", "Volume/Knob"}}},
                         {Node("Fill", {{{"$type", "Image"}}}), Node("Knob", {{{"$type", "Image"}}})})}));
    using engine::ui::Image;
    // An empty path gives the root itself.
    const auto image = [&](const char* path) { return FindUiNode(root, path)->GetComponent<Image>(); };
    const engine::Color panel{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1.0f};

    EXPECT_EQ(image("")->sprite, SpriteNamed("Panel"));
    EXPECT_EQ(image("")->type, Image::Type::Sliced);
    EXPECT_EQ(image("")->color, panel);
    EXPECT_EQ(image("Dim")->sprite, nullptr) << "a stretched Image is a backdrop";
    EXPECT_FLOAT_EQ(image("Dim")->color.a, 128.0f / 255.0f);

    // A button's face takes the button's style, and the button shows its states with its sprites.
    EXPECT_EQ(image("Plain")->sprite, SpriteNamed("Button"));
    auto* plain = FindUiNode(root, "Plain")->GetComponent<engine::ui::Button>();
    // The layout asks for no transition. It follows from the style, which brings sprites for the
    // button's states.
    EXPECT_EQ(plain->transition, engine::ui::Selectable::Transition::SpriteSwap);
    EXPECT_EQ(plain->spriteState.highlightedSprite, SpriteNamed("ButtonHover"));
    EXPECT_EQ(plain->spriteState.pressedSprite, SpriteNamed("ButtonPressed"));
    EXPECT_EQ(plain->spriteState.disabledSprite, SpriteNamed("ButtonDisabled"));
    EXPECT_FLOAT_EQ(FindUiNode(root, "Plain/Label")->GetComponent<engine::ui::Text>()->color.r,
                    0xe0 / 255.0f);
    // The style is named on the Button, while the colour is read from the Image beside it, which
    // names none. Red tells the two styles apart: "Primary" has 0xff, so 1.0, where the default
    // "Button" has 0x40, about 0.25.
    EXPECT_FLOAT_EQ(image("Go")->color.r, 1.0f) << "the button's named style colours its face";

    // What a layout gives itself wins: its colour tints the panel, its own sprite stays unskinned.
    EXPECT_EQ(image("Tinted")->sprite, SpriteNamed("Panel"));
    // A layout's own value replaces just that field of the style. The sprite checked one line up
    // still comes from "Panel".
    EXPECT_EQ(image("Tinted")->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(image("Icon")->sprite, SpriteNamed("Icon"));
    // The sprites made here share one border, so a border alone doesn't make an Image sliced: the
    // root's panel is sliced through its style, while an Image that brings its own sprite stays
    // simple.
    EXPECT_EQ(image("Icon")->type, Image::Type::Simple);
    // Green tells the named style from the default: "Title" has 0xd0, "Body" has 0xe0.
    EXPECT_FLOAT_EQ(FindUiNode(root, "Heading")->GetComponent<engine::ui::Text>()->color.g, 0xd0 / 255.0f);

    // A slider's parts take their own styles.
    EXPECT_EQ(image("Volume")->sprite, SpriteNamed("Track"));
    // This node is a plain Image that names no style and would come out as "Panel". It takes the
    // style "Fill" because the slider's "Fill" field points to it and the slider's style lists
    // that part.
    EXPECT_EQ(image("Volume/Fill")->sprite, SpriteNamed("Fill"));
    EXPECT_FLOAT_EQ(image("Volume/Fill")->color.r, 1.0f);
    EXPECT_EQ(image("Volume/Knob")->sprite, SpriteNamed("Knob"));
    EXPECT_EQ(image("Volume/Knob")->type, Image::Type::Simple);
}

// Covers faults inside one style, such as a wrong value or an unknown field, and names that lead
// to no style, in "Parts" and in "Defaults". The expected texts begin with "skin:" and the place
// wherever the fault lies inside a style or a default.
TEST(UiSkin, RefusesBadTablesNamingTheStyleAndField) {
    const struct {
        const char* table;
        const char* message;
    } cases[] = {
        {R"({"Styles": {"A": {"Sprite": "NoSlash"}}})", "skin: A.Sprite: expected \"Atlas/Sprite\""},
        {R"({"Styles": {"A": {"Color": "red"}}})", "skin: A.Color: expected"},
        {R"({"Styles": {"A": {"Glow": 1}}})", "skin: A: unknown field \"Glow\""},
        {R"({"Styles": {"A": {"Type": "Filled"}}})", "skin: A.Type"},
        {R"({"Styles": {"A": {"Font": "Italic"}}})", "skin: A.Font"},
        {R"({"Styles": {"A": {"Parts": {"Fill": "B"}}}})", "skin: A.Parts.Fill: no style \"B\""},
        {R"({"Styles": {"A": {}}, "Defaults": {"Image": "B"}})", "skin: Defaults.Image: no style"},
        {R"({"Defaults": {}})", "expected an object \"Styles\""},
        {R"({"Styles": {}, "Extra": 1})", "unknown key \"Extra\""},
    };
    for (const auto& c : cases) {
        try {
            // The parsed skin is dropped, since only the throw matters. As in the layout cases, a
            // table that is accepted is recorded and the loop goes on.
            UiSkin::Parse(json::parse(c.table));
            ADD_FAILURE() << c.table;
        } catch (const UiLayoutError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// The shipped skin reads, and every style it defaults to exists.
TEST(UiSkin, TheShippedSkinReads) {
    std::ifstream in(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui" / "Skin.json");
    const UiSkin skin = UiSkin::Parse(json::parse(in));
    for (const char* type : {"Image", "Button", "Toggle", "Slider", "InputField", "Text"})
        EXPECT_NE(skin.DefaultFor(type), nullptr) << type;
    EXPECT_FALSE(skin.Sprites().empty());
}

// An entry's fields with their kinds as the table spells them.
std::map<std::string, std::string> Kinds(const UiComponentSchema& entry) {
    std::map<std::string, std::string> kinds;
    // Comparing the kinds as text also covers whether a field is required and the order of an
    // enum's choices, since both are part of how the table spells a kind. Keeping them in a sorted
    // map makes the order of the fields irrelevant.
    for (const auto& [key, field] : entry.Fields) kinds[key] = UiFieldKindText(field);
    return kinds;
}

// Every engine component is declared, and its declaration is its shipped entry, field by field and kind by
// kind.
TEST(UiLayoutRegistry, TheShippedTableAndTheEnginesBuildersAgree) {
    UiComponentRegistry registry;
    RegisterBuiltinUiComponents(registry);
    const UiSchema shipped = ShippedSchema();
    // Walks the registered types, not the table's, so an entry that has no engine builder is
    // simply not looked at.
    for (const std::string& type : registry.Types()) {
        const UiComponentDeclaration* declaration = registry.Declaration(type);
        const UiComponentSchema* entry = shipped.Find(type);
        // Both pointers are dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(declaration, nullptr) << type << " is not declared";
        ASSERT_NE(entry, nullptr) << type << " is not in the table";
        EXPECT_EQ(Kinds(declaration->Schema()), Kinds(*entry)) << type;
    }
    const UiRegistryMismatch mismatch = CompareWithSchema(registry, shipped);
    // The game registers the table's other types; none of the engine's may be missing from it.
    EXPECT_TRUE(mismatch.NotInTable.empty()) << mismatch.NotInTable.front();
    // The text after the check is evaluated only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(mismatch.NotAsDeclared.empty()) << mismatch.NotAsDeclared.front();
    // "Image" is already registered, and a second registration under the same name must throw
    // instead of replacing the first.
    EXPECT_THROW(registry.Register("Image", {}), std::logic_error);
}

// The start-up check names each declared type whose entry is not its declaration's: a field of another kind,
// required or not, with its choices in another order, left out or added. A hand-written builder's entry is
// taken as it is.
TEST(UiLayoutRegistry, NamesTheDeclaredTypesWhoseEntryIsNotTheirDeclarations) {
    UiComponentRegistry registry;
    RegisterBuiltinUiComponents(registry);
    // Registered with a builder alone and no declaration, so there is nothing to hold its table
    // entry against. Its entry below can therefore list any field without the type being reported.
    registry.Register("Handmade", [](engine::GameObject&, const json&, UiBuildContext&) {});
    json table =
        json::parse(std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui" / "Components.json"));
    table["Image"]["Color"] = "string";
    // The exclamation mark makes the field required. The kind is still a number, so this entry
    // differs from the declaration in that mark alone.
    table["Slider"]["Value"] = "number!";
    table["ScrollRect"]["Axis"] = "enum:Vertical|Horizontal";
    table["Text"].erase("Term");
    table["Mask"]["Glow"] = "bool";
    table["Handmade"] = {{"Anything", "any"}};
    const UiRegistryMismatch mismatch = CompareWithSchema(registry, UiSchema::Parse(table));
    // The names are expected in alphabetical order, not in the order of the edits above.
    // "Handmade" must not be among them.
    EXPECT_EQ(mismatch.NotAsDeclared,
              (std::vector<std::string>{"Image", "Mask", "ScrollRect", "Slider", "Text"}));
    EXPECT_TRUE(mismatch.NotInTable.empty()) << mismatch.NotInTable.front();
    // One list with entries is enough for a mismatch, even though the other is empty.
    EXPECT_FALSE(mismatch.Empty());
}

}  // namespace
}  // namespace skyrend::ui
