// A layout component declared once: its table entry and its build come from the one declaration.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "support/HeadlessUiEngine.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::ui {
namespace {

using nlohmann::json;

// The service the container hands to the probe; it is bound as a single instance, so both of the
// probe's pointers should lead to the same object.
struct Clock {
    int Now = 7;
};

enum class Mode { Slow, Fast };

// What every probe shares: a base field, described once.
class ProbeBase : public engine::MonoBehaviour {
public:
    // The starting text shows whether a layout that leaves Title out has left the member alone.
    std::string Title = "untitled";
};

// Written against the base type, so any component derived from ProbeBase can take it in through
// Include without listing Title again.
void DescribeProbeBase(LayoutOf<ProbeBase>& t) {
    t.Term("Title", &ProbeBase::Title);
}

// The probe's sibling part: made before the probe on the same node, with a field of its own.
class ProbePart final : public engine::MonoBehaviour {
public:
    float Weight = 1.0f;
};

// Records what it held when it woke and the order its declaration's work ran in.
class Probe final : public ProbeBase {
public:
    std::string Label;
    float Speed = 2.5f;
    // Starts at -1 while its declaration gives 3 as the fallback, so the two sources can be told
    // apart when the layout leaves Count out.
    int Count = -1;
    bool Enabled = true;
    engine::Color Tint;
    engine::Vector2 Offset;
    Mode Pace = Mode::Slow;
    engine::GameObject* Marker = nullptr;
    engine::Transform* Anchor = nullptr;
    engine::ui::RectTransform* Area = nullptr;
    // Node references can be resolved only when the whole tree exists, so this pointer is still
    // null while the probe's own build step runs.
    engine::ui::Text* Caption = nullptr;  // on a node built after this one
    std::vector<engine::ui::Image*> Images;
    std::shared_ptr<Clock> Time;
    std::shared_ptr<const Clock> ReadTime;
    ProbePart* Part = nullptr;
    int Span = 0;  // read from Left and Right together
    // Each piece of declared work appends a line that also says what was already set at that
    // moment, so the list proves both the order and the state.
    std::vector<std::string> Steps;

    std::string LabelAtAwake;
    bool CaptionAtAwake = false;

protected:
    // Copies what the probe holds at this point, since a check made after the build could not tell
    // a field set before waking from one set later.
    void Awake() override {
        LabelAtAwake = Label;
        CaptionAtAwake = Caption != nullptr;
    }
};

// The order of these calls is part of the behaviour: linked work runs after the linked fields
// declared above it. Moving OnLinked above Caption, or Note above Images, would change what the
// steps record.
void DescribeProbe(LayoutOf<Probe>& t) {
    t.Include(&DescribeProbeBase);
    // The part's fields are read from the probe's own layout entry, so Weight stands beside Speed
    // there and shares one set of keys with it.
    t.Part(&Probe::Part, [](LayoutOf<ProbePart>& part) { part.Field("Weight", &ProbePart::Weight); });
    // Injected members come from the container and have no key, so they don't appear in the table
    // entry and a layout can't set them.
    t.Inject(&Probe::Time);
    t.Inject(&Probe::ReadTime);
    // Required shows in the table as "string!". A layout must give Label and Right, the two keys
    // marked this way.
    t.Field("Label", &Probe::Label).Required();
    t.Field("Speed", &Probe::Speed);
    t.Field("Count", &Probe::Count, 3);
    t.Field("Enabled", &Probe::Enabled);
    t.Field("Tint", &Probe::Tint);
    t.Field("Offset", &Probe::Offset);
    // The names become the kind's text in this order, "enum:Slow|Fast".
    t.Enum("Pace", &Probe::Pace, {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
    t.Field("Marker", &Probe::Marker);
    t.Field("Anchor", &Probe::Anchor);
    t.Field("Area", &Probe::Area);
    // Runs before the component's own fields are set, although several are declared above it.
    t.OnBuild([](Probe& probe, UiBuildContext&) {
        probe.Steps.push_back("build, caption " + std::string(probe.Caption != nullptr ? "set" : "unset"));
    });
    t.Field("Caption", &Probe::Caption);
    // Runs even when the layout gives no linked field, unlike the custom Note below, which needs
    // its key to be present.
    t.OnLinked([](Probe& probe, UiBuildContext&) {
        probe.Steps.push_back("linked, caption " + std::string(probe.Caption != nullptr ? "set" : "unset"));
    });
    t.Field("Images", &Probe::Images);
    // Two keys handled by one function, because Span needs both: Left 2 and Right 9 give 7. Left
    // is optional and counts as 0 when absent, so Right 4 alone gives 4.
    t.Group({{"Left", "integer"}, {"Right", "integer!"}},
            [](Probe& probe, const json& fields, UiBuildContext&) {
                probe.Span = fields.value("Right", 0) - fields.value("Left", 0);
            });
    // Being linked and declared after Images, it already sees the full list, whose size it writes
    // into its step.
    t.CustomLinked("Note", "enum:Low|High", [](Probe& probe, const json& value, UiBuildContext&) {
        probe.Steps.push_back("note " + value.get<std::string>() + ", images " +
                              std::to_string(probe.Images.size()));
    });
}

TEST(UiDeclaration, TheTableEntryNamesEveryFieldWithItsKind) {
    UiComponentRegistry registry;
    registry.Declare<Probe>("Probe", &DescribeProbe);
    const UiSchema schema = registry.Schema();
    const UiComponentSchema* entry = schema.Find("Probe");
    ASSERT_NE(entry, nullptr);
    // The complete table: the base's Title and the part's Weight stand beside the probe's own
    // keys, and both keys of the group are listed one by one. Marker, Anchor and Area differ in
    // C++ type but are all plain "node" to a layout.
    const std::map<std::string, std::string> expected = {
        {"Title", "term"},          {"Weight", "number"}, {"Label", "string!"},      {"Speed", "number"},
        {"Count", "integer"},       {"Enabled", "bool"},  {"Tint", "color"},         {"Offset", "vector2"},
        {"Pace", "enum:Slow|Fast"}, {"Marker", "node"},   {"Anchor", "node"},        {"Area", "node"},
        {"Caption", "node"},        {"Images", "nodes"},  {"Note", "enum:Low|High"}, {"Left", "integer"},
        {"Right", "integer!"}};
    // Turned into a map of texts so that one comparison catches a missing key, an extra key and a
    // wrong kind alike.
    std::map<std::string, std::string> declared;
    for (const auto& [key, field] : entry->Fields) declared[key] = UiFieldKindText(field);
    EXPECT_EQ(declared, expected);
    // The table's spelling reads back to the same field.
    for (const auto& [key, kind] : expected) EXPECT_EQ(UiFieldKindText(ParseUiFieldKind(kind)), kind) << key;
    // A kind outside the known spellings is a layout error, whereas the mistakes in declarations
    // below raise std::logic_error.
    EXPECT_THROW(ParseUiFieldKind("vector3"), UiLayoutError);

    // A key declared twice, or a type declared twice, is refused when it is registered.
    EXPECT_THROW(registry.Declare<Probe>("Twice",
                                         [](LayoutOf<Probe>& t) {
                                             // The clash is by key, not by member or kind: one is
                                             // a plain field and the other a term, bound to
                                             // different members.
                                             t.Field("Label", &Probe::Label);
                                             t.Term("Label", &Probe::Title);
                                         }),
                 std::logic_error);
    EXPECT_THROW(registry.Declare<Probe>("Probe", &DescribeProbe), std::logic_error);
    // A refused declaration leaves nothing behind, so "Twice" can't be found afterwards.
    EXPECT_EQ(registry.Declaration("Twice"), nullptr);
}

// Builds a panel holding one probe under a canvas, with the registry, schema and services the
// build needs. _input is declared before _engine, which is made from it, and _container before
// _services, which keeps a pointer to it.
class UiDeclarationBuild : public ::testing::Test {
protected:
    UiDeclarationBuild() : _engine(engine::test::MakeUiEngine(_input, {})) {
        _container.Bind<Clock>().AsSingle(std::make_shared<Clock>());
        _services.Container = &_container;
        RegisterBuiltinUiComponents(_registry);
        _registry.Declare<Probe>("Probe", &DescribeProbe);
        // Taken after the built-in components and Probe are registered, because ParseUiLayout
        // checks the document against this schema and has to know every type used in it.
        _schema = _registry.Schema();
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        engine::ui::EnsureRectTransform(canvas);
        canvas.AddComponent<engine::ui::Canvas>();
        _canvas = &canvas;
    }

    // Takes the probe's fields by value, as the type name is added to them. The children come
    // after the probe in the tree: Marker has no components, Picture has an Image and Caption has
    // a Text, so references by name point at nodes built later.
    engine::GameObject& Build(json probe) {
        probe["$type"] = "Probe";
        const json document = {{"Name", "Panel"},
                               {"Root",
                                {{"Name", "Panel"},
                                 {"Components", {probe}},
                                 {"Children",
                                  {{{"Name", "Marker"}},
                                   {{"Name", "Picture"}, {"Components", {{{"$type", "Image"}}}}},
                                   {{"Name", "Caption"}, {"Components", {{{"$type", "Text"}}}}}}}}}};
        return BuildUiLayout(ParseUiLayout(document, _schema), _canvas->GetTransform(), _registry, _services);
    }

    engine::InputSystem _input;
    std::unique_ptr<engine::Engine> _engine;
    zarvo::Container _container;
    UiBuildServices _services;
    UiComponentRegistry _registry;
    UiSchema _schema;
    engine::GameObject* _canvas = nullptr;
};

TEST_F(UiDeclarationBuild, SetsTheGivenFieldsBeforeTheComponentWakes) {
    // Gives every key in the table a value other than the member's starting one, so each check
    // below shows that the layout was read.
    engine::GameObject& root = Build({{"Title", "menu.title"},
                                      {"Weight", 4.5},
                                      {"Label", "ready"},
                                      {"Speed", 9.0},
                                      {"Count", 12},
                                      {"Enabled", false},
                                      {"Tint", "#ff000080"},
                                      {"Offset", {3, -4}},
                                      {"Pace", "Fast"},
                                      {"Marker", "Marker"},
                                      {"Anchor", "Picture"},
                                      {"Area", "Marker"},
                                      {"Caption", "Caption"},
                                      {"Images", {"Picture", "Caption", "Picture"}},
                                      {"Note", "High"},
                                      {"Left", 2},
                                      {"Right", 9}});
    auto* probe = root.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Title, "menu.title");
    EXPECT_EQ(probe->LabelAtAwake, "ready");
    // Set by the time the probe wakes although Caption is a later node, so waking waits until the
    // references are linked.
    EXPECT_TRUE(probe->CaptionAtAwake);
    EXPECT_FLOAT_EQ(probe->Speed, 9.0f);
    EXPECT_EQ(probe->Count, 12);
    EXPECT_FALSE(probe->Enabled);
    EXPECT_FLOAT_EQ(probe->Tint.r, 1.0f);
    // The last two hex digits are the alpha: 80 is 128, hence 128 / 255.
    EXPECT_FLOAT_EQ(probe->Tint.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(probe->Offset.y, -4.0f);
    EXPECT_EQ(probe->Pace, Mode::Fast);
    EXPECT_EQ(probe->Span, 7);
    EXPECT_EQ(probe->Marker, FindUiNode(root, "Marker"));
    // The same kind of reference gives what the member's type asks for: the node itself, its
    // transform, or a component found on it.
    EXPECT_EQ(probe->Anchor, &FindUiNode(root, "Picture")->GetTransform());
    EXPECT_EQ(probe->Area, FindUiNode(root, "Marker")->GetComponent<engine::ui::RectTransform>());
    EXPECT_EQ(probe->Caption, At<engine::ui::Text>(&root, "Caption"));
    // A node without the component stays in its place as null.
    auto* picture = At<engine::ui::Image>(&root, "Picture");
    // Caption has a Text but no Image, so its place is null. Picture is listed twice and stays
    // twice; neither gaps nor repeats are removed.
    EXPECT_EQ(probe->Images, (std::vector<engine::ui::Image*>{picture, nullptr, picture}));
    ASSERT_TRUE(probe->Time);
    EXPECT_EQ(probe->Time.get(), _container.Get<Clock>().get());
    EXPECT_EQ(probe->ReadTime.get(), probe->Time.get());
    // The part is the node's own, made first, and reads its own field.
    ASSERT_NE(probe->Part, nullptr);
    EXPECT_FLOAT_EQ(probe->Part->Weight, 4.5f);
    const auto behaviours = root.GetComponents<engine::MonoBehaviour>();
    // Exactly two behaviours, the part first: it is added before the probe, so it exists by the
    // time the probe is made.
    ASSERT_EQ(behaviours.size(), 2u);
    EXPECT_EQ(behaviours[0], probe->Part);
    EXPECT_EQ(behaviours[1], probe);
    // Work runs in its place: the build's before any component field, the linked after the ones above it.
    EXPECT_EQ(probe->Steps, (std::vector<std::string>{"build, caption unset", "linked, caption set",
                                                      "note High, images 3"}));
}

TEST_F(UiDeclarationBuild, AFieldLeftOutKeepsTheMembersValueOrTakesItsFallback) {
    // Gives just the two required keys; leaving out either would make the layout invalid.
    auto* probe = Build({{"Label", "only"}, {"Right", 4}}).GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Title, "untitled");
    EXPECT_FLOAT_EQ(probe->Speed, 2.5f);
    EXPECT_EQ(probe->Count, 3);  // the declared fallback
    EXPECT_TRUE(probe->Enabled);
    EXPECT_EQ(probe->Pace, Mode::Slow);
    EXPECT_EQ(probe->Marker, nullptr);
    EXPECT_EQ(probe->Caption, nullptr);
    EXPECT_TRUE(probe->Images.empty());
    EXPECT_EQ(probe->Span, 4);
    ASSERT_NE(probe->Part, nullptr);
    // The part is made even though none of its fields are given, and it keeps its own starting
    // weight.
    EXPECT_FLOAT_EQ(probe->Part->Weight, 1.0f);
    // The linked work runs though no linked field was given; a custom field left out does not run.
    EXPECT_EQ(probe->Steps, (std::vector<std::string>{"build, caption unset", "linked, caption unset"}));
}

// A part the node may already have is the node's own; otherwise one is made.
TEST_F(UiDeclarationBuild, AReusedPartIsTheNodesOwnWhenItHasOne) {
    class Holder final : public engine::MonoBehaviour {
    public:
        engine::ui::Image* Picture = nullptr;
    };
    // A registry of its own, as Holder is not part of the fixture's schema. The component is built
    // directly through Find, without parsing a layout.
    UiComponentRegistry registry;
    // The null describer means the part adds no keys. ReuseOrAdd looks for an Image on the node
    // before making one.
    registry.Declare<Holder>(
        "Holder", [](LayoutOf<Holder>& t) { t.Part(&Holder::Picture, nullptr, UiPartUse::ReuseOrAdd); });
    // An empty node description: the context needs one, but Holder reads nothing from it.
    const UiNodeSpec spec;
    UiBuildContext context(_services, *_canvas, spec);
    engine::GameObject& with = engine::GameObject::Create("With");
    auto& own = with.AddComponent<engine::ui::Image>();
    (*registry.Find("Holder"))(with, json::object(), context);
    EXPECT_EQ(with.GetComponent<Holder>()->Picture, &own);
    // Comparing the pointer alone would miss a second Image added beside the reused one, so the
    // count is checked too.
    EXPECT_EQ(with.GetComponents<engine::ui::Image>().size(), 1u);
    engine::GameObject& without = engine::GameObject::Create("Without");
    (*registry.Find("Holder"))(without, json::object(), context);
    EXPECT_EQ(without.GetComponent<Holder>()->Picture, without.GetComponent<engine::ui::Image>());
    // The comparison above would also hold if both sides were null, so this line proves that an
    // Image was really made.
    EXPECT_NE(without.GetComponent<Holder>()->Picture, nullptr);
}

}  // namespace
}  // namespace skyrend::ui
