// The engine's own UI components, declared as layout components: each field once, with its kind, and the
// skin's styles applied where a style is read with the fields it yields to.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextLocalizer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiSkin.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

// An enum field's choices: `names` in the enum's declaration order.
template <class E, std::size_t N>
std::vector<std::pair<std::string, E>> Choices(const std::array<std::string_view, N>& names) {
    // Each name is paired with the enum value equal to its index, so the enum has to count up from
    // 0 without gaps. With "Simple", "Sliced", "Filled", the name "Sliced" gets value 1. A name
    // inserted in the middle shifts the values after it.
    std::vector<std::pair<std::string, E>> choices;
    for (std::size_t i = 0; i < N; ++i) choices.emplace_back(names[i], static_cast<E>(i));
    return choices;
}

// Used for two enums, the label's text alignment and the layout groups' child alignment, both cast
// from the index. The index is row * 3 + column, so "MiddleCenter" is 1 * 3 + 1 = 4. Reordering
// the names would change both fields.
constexpr std::array<std::string_view, 9> Anchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};

engine::Color ToColor(const std::array<float, 4>& c) {
    return {c[0], c[1], c[2], c[3]};
}

// An Image stretched over its parent is a backdrop, not a panel.
bool Stretched(const UiNodeSpec& node) {
    // The comparison is exact. Anchors from {0, 0} to {1, 1} with a Size of {-10, 0} already count
    // as a panel and not as a backdrop.
    const UiRectSpec& r = node.Rect;
    return r.AnchorMin == std::array<float, 2>{0, 0} && r.AnchorMax == std::array<float, 2>{1, 1} &&
           r.Size == std::array<float, 2>{0, 0};
}

// The style an Image takes when its fields name none: that of the selectable on its node (the button's
// face), else the skin's default for a stretched Image or for any Image. An Image that names its own
// sprite and no style keeps its picture unskinned.
const UiStyle* ImageStyle(const json& fields, const UiNodeSpec& node, const Context& context) {
    // The order of the tests sets the precedence: no skin means no style, a named Style wins even
    // beside a Sprite, and a Sprite alone turns styling off. Only an Image naming neither goes on
    // to its neighbours and the defaults.
    const UiSkin* skin = context.Services().Skin;
    if (skin == nullptr) return nullptr;
    if (fields.contains("Style")) return context.StyleOf(fields, "Image");
    if (fields.contains("Sprite")) return nullptr;
    // The first other component whose type has a default style in the skin counts as the
    // selectable. Its own fields are passed on, so a Button with a named Style hands that style to
    // its face. Text is passed over because a label's style is not meant for an Image.
    for (const UiComponentSpec& other : node.Components) {
        if (other.Type == "Image" || other.Type == "Text" || skin->DefaultName(other.Type).empty()) continue;
        return context.StyleOf(other.Fields, other.Type);
    }
    if (Stretched(node)) return skin->DefaultFor(UiSkin::FillImage);
    return skin->DefaultFor("Image");
}

// The style's sprite, drawing and colour where the Image's own fields give none.
void ApplyImageStyle(engine::ui::Image& image, const UiStyle& style, const json& fields,
                     const Context& context) {
    // The sprite is settled first because the drawing type is chosen only when the Image has one.
    // An Image that names both Style and Sprite keeps its picture but still takes Sliced or Simple
    // from the style, unless it gives a Type.
    if (!fields.contains("Sprite") && !style.Sprite.empty()) image.sprite = context.SkinSprite(style.Sprite);
    if (!fields.contains("Type") && image.sprite)
        image.type = style.Sliced ? engine::ui::Image::Type::Sliced : engine::ui::Image::Type::Simple;
    if (!fields.contains("Color") && style.Color) image.color = ToColor(*style.Color);
}

// Returns a reference in both cases, which is why the empty object is static:
// ApplySelectableFields keeps the reference in a deferred step that runs after this call has
// ended. If a node lists several Images, the first one counts.
const json& ImageFields(const UiNodeSpec& node) {
    static const json none = json::object();
    const auto image = std::ranges::find(node.Components, "Image", &UiComponentSpec::Type);
    return image == node.Components.end() ? none : image->Fields;
}

// Most fields map straight to a member. The style is handled as a group because it needs the whole
// field object, to see which of Sprite, Type and Color the layout names itself.
void DescribeImage(LayoutOf<engine::ui::Image>& t) {
    using engine::ui::Image;
    t.Field("Color", &Image::color);
    t.Field("RaycastTarget", &Image::raycastTarget);
    t.Field("Sprite", &Image::sprite);
    t.Enum("Type", &Image::type,
           Choices<Image::Type>(std::array<std::string_view, 3>{"Simple", "Sliced", "Filled"}));
    t.Enum(
        "FillMethod", &Image::fillMethod,
        Choices<Image::FillMethod>(std::array<std::string_view, 3>{"Horizontal", "Vertical", "Radial360"}));
    t.Field("FillOrigin", &Image::fillOrigin);
    t.Field("FillClockwise", &Image::fillClockwise);
    t.Field("FillCenter", &Image::fillCenter);
    t.Field("PreserveAspect", &Image::preserveAspect);
    t.Custom("FillAmount", "number",
             [](Image& image, const json& value, Context&) { image.SetFillAmount(value.get<float>()); });
    // The style yields to the sprite, drawing and colour the Image gives itself.
    t.Group({{"Style", "style"}}, [](Image& image, const json& fields, Context& context) {
        if (const UiStyle* style = ImageStyle(fields, context.CurrentNode(), context))
            ApplyImageStyle(image, *style, fields, context);
    });
}

// A field of a label's settings, of the kind the setting's type gives.
template <class M>
void Setting(LayoutOf<engine::ui::Text>& t, std::string key, M engine::TextSettings::*setting) {
    using Reader = UiFieldReader<M>;
    // The setting lies inside `text.settings`, one level below the label, so a plain member field
    // cannot name it. The declared kind comes from the same reader that later reads the value,
    // which keeps the two in agreement.
    t.Custom(std::move(key), UiFieldKindText({Reader::Kind, {}, false}),
             [setting](engine::ui::Text& text, const json& value, Context& context) {
                 text.settings.*setting = Reader::Read(value, context);
             });
}

// An enum of a label's settings: `names` in the enum's declaration order.
template <class E, std::size_t N>
void SettingChoice(LayoutOf<engine::ui::Text>& t, std::string key,
                   const std::array<std::string_view, N>& names, E engine::TextSettings::*setting) {
    // Builds the kind text from the names, for example "enum:None|Upper|Lower", so the declared
    // choices and the ones matched below come from one list.
    std::string kind = "enum";
    for (std::size_t i = 0; i < N; ++i) {
        kind += i == 0 ? ':' : '|';
        kind += names[i];
    }
    // The names are captured by value because the handler runs after this function has returned. A
    // value that equals none of them leaves the setting as it was.
    t.Custom(std::move(key), kind, [names, setting](engine::ui::Text& text, const json& value, Context&) {
        for (std::size_t i = 0; i < N; ++i)
            if (value == names[i]) text.settings.*setting = static_cast<E>(i);
    });
}

// Most entries write into the label's settings through Setting and SettingChoice. Font and Style
// share one group because the choice of font depends on both.
void DescribeText(LayoutOf<engine::ui::Text>& t) {
    using engine::TextSettings;
    using engine::ui::Text;
    t.Field("Color", &Text::color);
    // A label lets raycasts through unless its layout says otherwise.
    t.Field("RaycastTarget", &Text::raycastTarget, false);
    // The style gives the colour and the font the label does not give itself; without a style or a font of
    // its own the label takes the default face.
    t.Group({{"Font", "enum:Regular|Bold"}, {"Style", "style"}}, [](Text& text, const json& fields,
                                                                    Context& context) {
        const UiStyle* style = context.StyleOf(fields, "Text");
        if (style != nullptr && style->Color && !fields.contains("Color"))
            text.color = ToColor(*style->Color);
        // A font named by the label wins over the style's. A label with Font "Regular" and a style
        // whose font is "Bold" gets "Regular"; without its own Font it gets "Bold". The style's
        // font is taken only when there is a style and the label names none.
        const std::string font =
            fields.contains("Font") || style == nullptr ? Context::String(fields, "Font") : style->Font;
        // The font source is optional. Without one, the label keeps the font its settings already
        // hold.
        if (context.Services().Fonts) text.settings.font = context.Services().Fonts(font);
    });
    Setting(t, "Size", &TextSettings::fontSize);
    SettingChoice(t, "Alignment", Anchors, &TextSettings::alignment);
    Setting(t, "AutoSize", &TextSettings::autoSize);
    Setting(t, "MinSize", &TextSettings::minSize);
    Setting(t, "MaxSize", &TextSettings::maxSize);
    // Only false has an effect, switching to overflow; true leaves the label's existing wrap mode.
    // OverflowVertically below works the other way round and acts only on true.
    t.Custom("Wrap", "bool", [](Text& text, const json& value, Context&) {
        if (!value.get<bool>()) text.settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    });
    t.Custom("OverflowVertically", "bool", [](Text& text, const json& value, Context&) {
        if (value.get<bool>()) text.settings.verticalOverflow = engine::VerticalWrapMode::Overflow;
    });
    Setting(t, "RichText", &TextSettings::richText);
    SettingChoice(t, "Case", std::array<std::string_view, 3>{"None", "Upper", "Lower"},
                  &TextSettings::caseStyle);
    Setting(t, "LineSpacing", &TextSettings::lineSpacing);
    Setting(t, "CharacterSpacing", &TextSettings::characterSpacing);
    t.Custom("Text", "string",
             [](Text& text, const json& value, Context&) { text.SetText(value.get<std::string>()); });
    // A term shows in the current language (and again after every switch); without a localizer, its key.
    t.Custom("Term", "term", [](Text& text, const json& value, Context& context) {
        // An empty term returns early, so it neither binds nor clears the text the label has.
        std::string term = value.get<std::string>();
        if (term.empty()) return;
        if (context.Services().Localizer != nullptr)
            text.BindTerm(*context.Services().Localizer, std::move(term));
        else
            text.SetText(std::move(term));
    });
}

}  // namespace

// Fills in what the selectable types share. Colours not given keep the selectable's present
// values, while the state sprites come from the layout or, if it names none, from the style.
// `type` is the component's layout name and is used to look up its style. Work that needs
// components not yet built is handed to Defer, so the selectable is complete only once the
// deferred steps have run.
void ApplySelectableFields(engine::ui::Selectable& selectable, engine::GameObject& object, const json& fields,
                           Context& context, std::string_view type) {
    selectable.colors.normalColor = Context::Color(fields, "NormalColor", selectable.colors.normalColor);
    selectable.colors.highlightedColor =
        Context::Color(fields, "HighlightedColor", selectable.colors.highlightedColor);
    selectable.colors.pressedColor = Context::Color(fields, "PressedColor", selectable.colors.pressedColor);
    selectable.colors.selectedColor =
        Context::Color(fields, "SelectedColor", selectable.colors.selectedColor);
    selectable.colors.disabledColor =
        Context::Color(fields, "DisabledColor", selectable.colors.disabledColor);
    selectable.spriteState.highlightedSprite = context.Sprite(fields, "HighlightedSprite");
    selectable.spriteState.pressedSprite = context.Sprite(fields, "PressedSprite");
    selectable.spriteState.selectedSprite = context.Sprite(fields, "SelectedSprite");
    selectable.spriteState.disabledSprite = context.Sprite(fields, "DisabledSprite");
    const UiStyle* style = context.StyleOf(fields, type);
    // The style's state sprites are taken together or not at all. A layout that names just
    // PressedSprite gets none of the style's other three, so pictures from two sets are not mixed
    // on one control.
    const bool ownStates = fields.contains("HighlightedSprite") || fields.contains("PressedSprite") ||
                           fields.contains("SelectedSprite") || fields.contains("DisabledSprite");
    if (style != nullptr && !ownStates) {
        engine::ui::SpriteState& states = selectable.spriteState;
        states.highlightedSprite = context.SkinSprite(style->HighlightedSprite);
        states.pressedSprite = context.SkinSprite(style->PressedSprite);
        states.selectedSprite = context.SkinSprite(style->SelectedSprite);
        states.disabledSprite = context.SkinSprite(style->DisabledSprite);
    }
    // This runs after both sources have been applied, so sprites from the layout and from the
    // style count alike. With neither a pressed nor a highlighted sprite, the transition stays as
    // it was.
    if (selectable.spriteState.pressedSprite || selectable.spriteState.highlightedSprite)
        selectable.transition = engine::ui::Selectable::Transition::SpriteSwap;
    // The parts' Images that name no style or sprite of their own take the part's style.
    if (style != nullptr && context.Services().Skin != nullptr) {
        // Each entry pairs the name of a node field in this selectable's layout with the name of a
        // style. For a slider style, a part called "Fill" would style the node that the slider's
        // Fill field points to.
        for (const auto& [part, named] : style->Parts) {
            const UiStyle* partStyle = context.Services().Skin->Find(named);
            engine::GameObject* node = context.NodeField(fields, part);
            // The node's description is needed besides the node itself, because only the
            // description tells which fields the part's Image was given. A part that the layout
            // does not fill in, or whose style the skin lacks, is skipped.
            const UiNodeSpec* spec =
                node != nullptr ? context.NodeSpec(Context::String(fields, part)) : nullptr;
            if (partStyle == nullptr || spec == nullptr) continue;
            const json& imageFields = ImageFields(*spec);
            if (imageFields.contains("Style") || imageFields.contains("Sprite")) continue;
            // The part's Image is built after its selectable (children come later).
            context.Defer([node, partStyle, &imageFields, &context] {
                // A node without an Image gets this far with empty fields, and is passed over
                // here. Otherwise the part's style is written over what ImageStyle chose, while a
                // Color or Type in the Image's own fields still wins. The step holds `imageFields`
                // and `context` by reference, so both must live until the deferred steps run.
                if (auto* image = node->GetComponent<engine::ui::Image>())
                    ApplyImageStyle(*image, *partStyle, imageFields, context);
            });
        }
    }
    // Only false is applied; an absent field counts as true and leaves the selectable untouched.
    if (!Context::Bool(fields, "Interactable", true)) selectable.SetInteractable(false);
    // The node is resolved now, but its Graphic is looked up later, since it may not be built yet,
    // whether it sits on this object or on a child. Without a Target the selectable's own object
    // is searched.
    engine::GameObject* target = context.NodeField(fields, "Target");
    context.Defer([&selectable, &object, target] {
        engine::GameObject& from = target != nullptr ? *target : object;
        selectable.targetGraphic = from.GetComponent<engine::ui::Graphic>();
    });
}

// Returns a description that the concrete components include in their own, so the shared fields
// are declared once. `type` is copied into the returned function and again into the group's
// handler, because both run after this call has ended.
std::function<void(LayoutOf<engine::ui::Selectable>&)> SelectableFields(std::string type) {
    return [type = std::move(type)](LayoutOf<engine::ui::Selectable>& t) {
        // One group takes all these fields because they depend on each other: the style's state
        // sprites, for instance, apply only if none of the four sprite fields is present.
        t.Group({{"Target", "node"},
                 {"Interactable", "bool"},
                 {"NormalColor", "color"},
                 {"HighlightedColor", "color"},
                 {"PressedColor", "color"},
                 {"SelectedColor", "color"},
                 {"DisabledColor", "color"},
                 {"HighlightedSprite", "sprite"},
                 {"PressedSprite", "sprite"},
                 {"SelectedSprite", "sprite"},
                 {"DisabledSprite", "sprite"},
                 {"Style", "style"}},
                [type](engine::ui::Selectable& selectable, const json& fields, Context& context) {
                    // The selectable's own object is passed along as the place to look for the
                    // target graphic when the layout names no Target.
                    ApplySelectableFields(selectable, selectable.GetGameObject(), fields, context, type);
                });
    };
}

namespace {

void DescribeToggle(LayoutOf<engine::ui::Toggle>& t) {
    using engine::ui::Toggle;
    t.Include(SelectableFields("Toggle"));
    // Set without notifying, so building a screen does not call the toggle's listeners as if the
    // player had switched it.
    t.Custom("IsOn", "bool", [](Toggle& toggle, const json& value, Context&) {
        toggle.SetIsOnWithoutNotify(value.get<bool>());
    });
    t.Field("Graphic", &Toggle::graphic);
    // The mark shows the value the toggle was built with (it was set before the mark was linked).
    t.OnLinked([](Toggle& toggle, Context&) {
        if (toggle.graphic != nullptr) toggle.graphic->SetEnabled(toggle.isOn());
    });
    // Resolved in the linking step, when the group's node has its components. A node without a
    // ToggleGroup leaves the toggle ungrouped.
    t.CustomLinked("Group", "node", [](Toggle& toggle, const json& value, Context& context) {
        if (auto* owner = At<engine::ui::ToggleGroup>(UiNodeValue(value, context))) toggle.SetGroup(owner);
    });
}

// The order of the declarations matters. Range, direction, fill and handle come first, because
// placing the slider relies on them, and Value comes after the build step. The other way round, a
// slider with Min 0 and Value 5 would be put back to 0.
void DescribeSlider(LayoutOf<engine::ui::Slider>& t) {
    using engine::ui::Slider;
    t.Include(SelectableFields("Slider"));
    t.Enum("Direction", &Slider::direction,
           Choices<Slider::Direction>(
               std::array<std::string_view, 4>{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}));
    t.Field("Min", &Slider::minValue);
    t.Field("Max", &Slider::maxValue);
    t.Field("WholeNumbers", &Slider::wholeNumbers);
    t.Field("Fill", &Slider::fillRect);
    t.Field("Handle", &Slider::handleRect);
    // Placed (with its fill and handle) at its minimum, then at the value the layout gives, if any.
    t.OnBuild([](Slider& slider, Context&) { slider.SetValueWithoutNotify(slider.minValue); });
    // Silent like the initial placing, so a value from the layout does not reach the slider's
    // listeners.
    t.Custom("Value", "number", [](Slider& slider, const json& value, Context&) {
        slider.SetValueWithoutNotify(value.get<float>());
    });
}

// Content is the one field that must be given; a layout may leave out the viewport and the
// scrollbar.
void DescribeScrollRect(LayoutOf<engine::ui::ScrollRect>& t) {
    using engine::ui::ScrollRect;
    t.Enum("Axis", &ScrollRect::axis,
           Choices<ScrollRect::Axis>(std::array<std::string_view, 2>{"Horizontal", "Vertical"}));
    t.Enum("Movement", &ScrollRect::movementType,
           Choices<ScrollRect::MovementType>(
               std::array<std::string_view, 3>{"Unrestricted", "Elastic", "Clamped"}));
    t.Field("Inertia", &ScrollRect::inertia);
    t.Field("DecelerationRate", &ScrollRect::decelerationRate);
    t.Field("Sensitivity", &ScrollRect::scrollSensitivity);
    t.Field("Content", &ScrollRect::content).Required();
    t.Field("Viewport", &ScrollRect::viewport);
    t.Field("Scrollbar", &ScrollRect::scrollbar);
}

// The text component is required and the placeholder optional. The content types are matched by
// position, so their names have to follow the enum's order.
void DescribeInputField(LayoutOf<engine::ui::InputField>& t) {
    using engine::ui::InputField;
    t.Include(SelectableFields("InputField"));
    t.Field("CharacterLimit", &InputField::characterLimit);
    t.Enum("ContentType", &InputField::contentType,
           Choices<InputField::ContentType>(
               std::array<std::string_view, 8>{"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric",
                                               "Name", "EmailAddress", "Pin", "Password"}));
    t.Field("Text", &InputField::textComponent).Required();
    t.Field("Placeholder", &InputField::placeholder);
}

void DescribeLayoutGroup(LayoutOf<engine::ui::LayoutGroup>& t) {
    using engine::ui::LayoutGroup;
    // [left, right, top, bottom] in whole units; anything else leaves no padding.
    t.Custom("Padding", "any", [](LayoutGroup& group, const json& value, Context&) {
        // The kind "any" leaves the checking to this handler, and the array is taken whole or not
        // at all. [8, 8, 4, 2] sets left and right to 8, top to 4 and bottom to 2. [8, 8, 4.5, 2]
        // changes nothing, and neither does [8, 8, 4.0, 2], because JSON numbers written with a
        // fraction are not integers here.
        if (!value.is_array() || value.size() != 4 ||
            !std::ranges::all_of(value, [](const json& side) { return side.is_number_integer(); }))
            return;
        group.padding.left = value[0].get<int>();
        group.padding.right = value[1].get<int>();
        group.padding.top = value[2].get<int>();
        group.padding.bottom = value[3].get<int>();
    });
    t.Enum("ChildAlignment", &LayoutGroup::childAlignment, Choices<engine::ui::Alignment>(Anchors));
}

// Holds what the horizontal and the vertical group have in common, written against their shared
// base. Padding and child alignment come from DescribeLayoutGroup, so a field added there reaches
// the line groups and the grid.
void DescribeLine(LayoutOf<engine::ui::HorizontalOrVerticalLayoutGroup>& t) {
    using Line = engine::ui::HorizontalOrVerticalLayoutGroup;
    t.Include(&DescribeLayoutGroup);
    t.Field("Spacing", &Line::spacing);
    t.Field("ControlWidth", &Line::childControlWidth);
    t.Field("ControlHeight", &Line::childControlHeight);
    t.Field("ExpandWidth", &Line::childForceExpandWidth);
    t.Field("ExpandHeight", &Line::childForceExpandHeight);
}

void DescribeGrid(LayoutOf<engine::ui::GridLayoutGroup>& t) {
    using engine::ui::GridLayoutGroup;
    t.Include(&DescribeLayoutGroup);
    t.Field("CellSize", &GridLayoutGroup::cellSize);
    t.Field("Spacing", &GridLayoutGroup::spacing);
    t.Enum("Constraint", &GridLayoutGroup::constraint,
           Choices<GridLayoutGroup::Constraint>(
               std::array<std::string_view, 3>{"Flexible", "FixedColumnCount", "FixedRowCount"}));
    t.Field("Count", &GridLayoutGroup::constraintCount);
}

void DescribeLayoutElement(LayoutOf<engine::ui::LayoutElement>& t) {
    using engine::ui::LayoutElement;
    t.Field("MinWidth", &LayoutElement::minWidth);
    t.Field("MinHeight", &LayoutElement::minHeight);
    t.Field("PreferredWidth", &LayoutElement::preferredWidth);
    t.Field("PreferredHeight", &LayoutElement::preferredHeight);
    t.Field("FlexibleWidth", &LayoutElement::flexibleWidth);
    t.Field("FlexibleHeight", &LayoutElement::flexibleHeight);
    t.Field("IgnoreLayout", &LayoutElement::ignoreLayout);
}

void DescribeFitter(LayoutOf<engine::ui::ContentSizeFitter>& t) {
    using Fit = engine::ui::ContentSizeFitter::FitMode;
    // Both axes use the same names but are set independently, so a node can fit its height to its
    // content and leave its width alone.
    constexpr std::array<std::string_view, 3> modes = {"Unconstrained", "MinSize", "PreferredSize"};
    t.Enum("Horizontal", &engine::ui::ContentSizeFitter::horizontalFit, Choices<Fit>(modes));
    t.Enum("Vertical", &engine::ui::ContentSizeFitter::verticalFit, Choices<Fit>(modes));
}

void DescribeCanvasGroup(LayoutOf<engine::ui::CanvasGroup>& t) {
    using engine::ui::CanvasGroup;
    t.Field("Alpha", &CanvasGroup::alpha);
    t.Field("Interactable", &CanvasGroup::interactable);
    t.Field("BlocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("IgnoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Drives the opacity of the node at `path` below the animator: its CanvasGroup's alpha, else its
// Graphic's colour alpha. False when the node has neither.
bool BindAlpha(engine::Animator& animator, engine::GameObject& root, const std::string& path) {
    // The path is resolved from the animator's object. A CanvasGroup takes precedence, so a node
    // with both a group and a graphic has only the group's alpha driven.
    engine::GameObject* node = FindUiNode(root, path);
    if (node == nullptr) return false;
    if (auto* group = node->GetComponent<engine::ui::CanvasGroup>()) {
        // The setter is called later, during playback, when the component may already be
        // destroyed. It therefore holds an ObjectRef and does nothing once that comes back null.
        // The alpha of this moment is passed along with the binding.
        animator.BindFloat(
            path, UiAlphaProperty,
            [ref = engine::ObjectRef<engine::ui::CanvasGroup>(group)](float alpha) {
                if (engine::ui::CanvasGroup* held = ref.Get()) held->alpha = alpha;
            },
            group->alpha);
        return true;
    }
    if (auto* graphic = node->GetComponent<engine::ui::Graphic>()) {
        // The same guard for a Graphic. Only the alpha channel is written, so red, green and blue
        // keep the values that the layout or the style gave them.
        animator.BindFloat(
            path, UiAlphaProperty,
            [ref = engine::ObjectRef<engine::ui::Graphic>(graphic)](float alpha) {
                if (engine::ui::Graphic* held = ref.Get()) held->color.a = alpha;
            },
            graphic->color.a);
        return true;
    }
    return false;
}

// The controller is given whole in the layout; it is read and its curves' "alpha" properties are bound once
// every node has its components.
void DescribeAnimator(LayoutOf<engine::Animator>& t) {
    // Linking comes late enough for BindAlpha to find groups and graphics on nodes below the
    // animator. Were this done while the animator itself is built, those children would not have
    // their components yet.
    t.CustomLinked("Controller", "any", [](engine::Animator& animator, const json& value, Context&) {
         engine::GameObject& object = animator.GetGameObject();
         std::shared_ptr<engine::AnimatorController> controller;
         // A malformed controller throws while it is read. The error is logged with the object's
         // name, and the animator is left without a controller while the rest of the layout goes
         // on.
         try {
             controller = engine::AnimatorController::FromJson(value);
         } catch (const std::exception& error) {
             engine::Console::LogError("UI layout: the animator on " + object.GetName() +
                                       " has no controller: " + error.what());
             return;
         }
         // The curves are bound before the controller is set, so its targets are in place when it
         // takes over. Only alpha curves are looked at here. One that finds no target is logged,
         // and the controller is still set so that its other curves can play.
         for (const engine::AnimationClip& clip : controller->clips)
             for (const engine::AnimationCurveBinding& curve : clip.curves)
                 if (curve.property == UiAlphaProperty && !BindAlpha(animator, object, curve.path))
                     engine::Console::LogError("UI layout: the animator on " + object.GetName() +
                                               " fades no group or graphic at \"" + curve.path + "\"");
         animator.SetController(controller);
     }).Required();
}

// A component a layout only adds: it takes no fields.
template <class C>
void NoFields(LayoutOf<C>&) {}

}  // namespace

// The names given here are the type names that layouts use, and other code in this unit compares
// them as text. ImageStyle and ImageFields look for "Image" and "Text", and the names passed to
// SelectableFields, such as "Toggle", pick the style. Renaming a component means changing those
// places too.
void RegisterBuiltinUiComponents(UiComponentRegistry& registry) {
    namespace eui = engine::ui;
    registry.Declare<eui::Image>("Image", &DescribeImage);
    registry.Declare<eui::Text>("Text", &DescribeText);
    // A button has no fields beyond the shared ones, so it includes them directly, with the
    // default type name of SelectableFields.
    registry.Declare<eui::Button>("Button", [](LayoutOf<eui::Button>& t) { t.Include(SelectableFields()); });
    registry.Declare<eui::Toggle>("Toggle", &DescribeToggle);
    registry.Declare<eui::ToggleGroup>("ToggleGroup", [](LayoutOf<eui::ToggleGroup>& t) {
        t.Field("AllowSwitchOff", &eui::ToggleGroup::allowSwitchOff);
    });
    registry.Declare<eui::Slider>("Slider", &DescribeSlider);
    registry.Declare<eui::ScrollRect>("ScrollRect", &DescribeScrollRect);
    registry.Declare<eui::InputField>("InputField", &DescribeInputField);
    registry.Declare<eui::Mask>(
        "Mask", [](LayoutOf<eui::Mask>& t) { t.Field("ShowGraphic", &eui::Mask::showMaskGraphic); });
    // As a component name, "RaycastTarget" stands for the InvisibleRaycastTarget class. It is
    // separate from the boolean field of the same name on Image and Text.
    registry.Declare<eui::InvisibleRaycastTarget>("RaycastTarget", &NoFields<eui::InvisibleRaycastTarget>);
    registry.Declare<eui::GraphicRaycaster>("GraphicRaycaster", &NoFields<eui::GraphicRaycaster>);
    registry.Declare<eui::Canvas>(
        "Canvas", [](LayoutOf<eui::Canvas>& t) { t.Field("SortingOrder", &eui::Canvas::sortingOrder); });
    registry.Declare<eui::CanvasGroup>("CanvasGroup", &DescribeCanvasGroup);
    registry.Declare<engine::Animator>("Animator", &DescribeAnimator);
    // The lambda bridges two types: Declare wants a description of the concrete group, while
    // DescribeLine is written for the base. Include accepts the base's description, so both line
    // groups share it. The grid below needs no such step, since DescribeGrid is written for its
    // exact type.
    registry.Declare<eui::HorizontalLayoutGroup>(
        "HorizontalLayoutGroup", [](LayoutOf<eui::HorizontalLayoutGroup>& t) { t.Include(&DescribeLine); });
    registry.Declare<eui::VerticalLayoutGroup>(
        "VerticalLayoutGroup", [](LayoutOf<eui::VerticalLayoutGroup>& t) { t.Include(&DescribeLine); });
    registry.Declare<eui::GridLayoutGroup>("GridLayoutGroup", &DescribeGrid);
    registry.Declare<eui::LayoutElement>("LayoutElement", &DescribeLayoutElement);
    registry.Declare<eui::ContentSizeFitter>("ContentSizeFitter", &DescribeFitter);
}

}  // namespace skyrend::ui
