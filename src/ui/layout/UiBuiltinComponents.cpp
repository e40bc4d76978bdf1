// Builders of the engine's own UI components, as content/Ui/Components.json lists their fields.

#include <algorithm>
#include <array>
#include <string_view>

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
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiSkin.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

// The index of `value` among `names` (the enum's declaration order), `fallback` when absent.
template <class E, std::size_t N>
E Choice(const json& fields, std::string_view key, const std::array<std::string_view, N>& names, E fallback) {
    const std::string value = Context::String(fields, key);
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == value) return static_cast<E>(i);
    }
    return fallback;
}

constexpr std::array<std::string_view, 9> Anchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};

engine::ui::RectTransform* RectOf(engine::GameObject* object) {
    return object != nullptr ? &engine::ui::EnsureRectTransform(*object) : nullptr;
}

void GraphicFields(engine::ui::Graphic& graphic, const json& fields) {
    graphic.color = Context::Color(fields, "Color", graphic.color);
    graphic.raycastTarget = Context::Bool(fields, "RaycastTarget", graphic.raycastTarget);
}

engine::Color ToColor(const std::array<float, 4>& c) {
    return {c[0], c[1], c[2], c[3]};
}

// An Image stretched over its parent is a backdrop, not a panel.
bool Stretched(const UiNodeSpec& node) {
    const UiRectSpec& r = node.Rect;
    return r.AnchorMin == std::array<float, 2>{0, 0} && r.AnchorMax == std::array<float, 2>{1, 1} &&
           r.Size == std::array<float, 2>{0, 0};
}

// The style an Image takes when its fields name none: that of the selectable on its node (the button's
// face), else the skin's default for a stretched Image or for any Image. An Image that names its own
// sprite and no style keeps its picture unskinned.
const UiStyle* ImageStyle(const json& fields, const UiNodeSpec& node, const Context& context) {
    const UiSkin* skin = context.Services().Skin;
    if (skin == nullptr) return nullptr;
    if (fields.contains("Style")) return context.StyleOf(fields, "Image");
    if (fields.contains("Sprite")) return nullptr;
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
    if (!fields.contains("Sprite") && !style.Sprite.empty()) image.sprite = context.SkinSprite(style.Sprite);
    if (!fields.contains("Type") && image.sprite)
        image.type = style.Sliced ? engine::ui::Image::Type::Sliced : engine::ui::Image::Type::Simple;
    if (!fields.contains("Color") && style.Color) image.color = ToColor(*style.Color);
}

const json& ImageFields(const UiNodeSpec& node) {
    static const json none = json::object();
    const auto image = std::ranges::find(node.Components, "Image", &UiComponentSpec::Type);
    return image == node.Components.end() ? none : image->Fields;
}

void BuildImage(engine::GameObject& object, const json& fields, Context& context) {
    auto& image = object.AddComponent<engine::ui::Image>();
    GraphicFields(image, fields);
    image.sprite = context.Sprite(fields, "Sprite");
    using Type = engine::ui::Image::Type;
    image.type =
        Choice(fields, "Type", std::array<std::string_view, 3>{"Simple", "Sliced", "Filled"}, Type::Simple);
    if (const UiStyle* style = ImageStyle(fields, context.CurrentNode(), context))
        ApplyImageStyle(image, *style, fields, context);
    image.fillMethod =
        Choice(fields, "FillMethod", std::array<std::string_view, 3>{"Horizontal", "Vertical", "Radial360"},
               image.fillMethod);
    image.fillOrigin = Context::Integer(fields, "FillOrigin", image.fillOrigin);
    image.fillClockwise = Context::Bool(fields, "FillClockwise", image.fillClockwise);
    image.fillCenter = Context::Bool(fields, "FillCenter", image.fillCenter);
    image.preserveAspect = Context::Bool(fields, "PreserveAspect", image.preserveAspect);
    image.SetFillAmount(Context::Number(fields, "FillAmount", 1.0f));
}

void BuildText(engine::GameObject& object, const json& fields, Context& context) {
    auto& text = object.AddComponent<engine::ui::Text>();
    GraphicFields(text, fields);
    text.raycastTarget = Context::Bool(fields, "RaycastTarget", false);
    const UiStyle* style = context.StyleOf(fields, "Text");
    if (style != nullptr && style->Color && !fields.contains("Color")) text.color = ToColor(*style->Color);
    const std::string font =
        fields.contains("Font") || style == nullptr ? Context::String(fields, "Font") : style->Font;
    engine::TextSettings& settings = text.settings;
    if (context.Services().Fonts) settings.font = context.Services().Fonts(font);
    settings.fontSize = Context::Integer(fields, "Size", settings.fontSize);
    settings.alignment = Choice(fields, "Alignment", Anchors, settings.alignment);
    settings.autoSize = Context::Bool(fields, "AutoSize", settings.autoSize);
    settings.minSize = Context::Integer(fields, "MinSize", settings.minSize);
    settings.maxSize = Context::Integer(fields, "MaxSize", settings.maxSize);
    if (!Context::Bool(fields, "Wrap", true))
        settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    if (Context::Bool(fields, "OverflowVertically", false))
        settings.verticalOverflow = engine::VerticalWrapMode::Overflow;
    settings.richText = Context::Bool(fields, "RichText", settings.richText);
    settings.caseStyle =
        Choice(fields, "Case", std::array<std::string_view, 3>{"None", "Upper", "Lower"}, settings.caseStyle);
    settings.lineSpacing = Context::Number(fields, "LineSpacing", settings.lineSpacing);
    settings.characterSpacing = Context::Number(fields, "CharacterSpacing", settings.characterSpacing);
    text.SetText(Context::String(fields, "Text"));
    const std::string term = Context::String(fields, "Term");
    if (!term.empty()) {
        if (context.Services().Localizer != nullptr)
            text.BindTerm(*context.Services().Localizer, term);
        else
            text.SetText(term);
    }
}

}  // namespace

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
    const bool ownStates = fields.contains("HighlightedSprite") || fields.contains("PressedSprite") ||
                           fields.contains("SelectedSprite") || fields.contains("DisabledSprite");
    if (style != nullptr && !ownStates) {
        engine::ui::SpriteState& states = selectable.spriteState;
        states.highlightedSprite = context.SkinSprite(style->HighlightedSprite);
        states.pressedSprite = context.SkinSprite(style->PressedSprite);
        states.selectedSprite = context.SkinSprite(style->SelectedSprite);
        states.disabledSprite = context.SkinSprite(style->DisabledSprite);
    }
    if (selectable.spriteState.pressedSprite || selectable.spriteState.highlightedSprite)
        selectable.transition = engine::ui::Selectable::Transition::SpriteSwap;
    // The parts' Images that name no style or sprite of their own take the part's style.
    if (style != nullptr && context.Services().Skin != nullptr) {
        for (const auto& [part, named] : style->Parts) {
            const UiStyle* partStyle = context.Services().Skin->Find(named);
            engine::GameObject* node = context.NodeField(fields, part);
            const UiNodeSpec* spec =
                node != nullptr ? context.NodeSpec(Context::String(fields, part)) : nullptr;
            if (partStyle == nullptr || spec == nullptr) continue;
            const json& imageFields = ImageFields(*spec);
            if (imageFields.contains("Style") || imageFields.contains("Sprite")) continue;
            // The part's Image is built after its selectable (children come later).
            context.Defer([node, partStyle, &imageFields, &context] {
                if (auto* image = node->GetComponent<engine::ui::Image>())
                    ApplyImageStyle(*image, *partStyle, imageFields, context);
            });
        }
    }
    if (!Context::Bool(fields, "Interactable", true)) selectable.SetInteractable(false);
    engine::GameObject* target = context.NodeField(fields, "Target");
    context.Defer([&selectable, &object, target] {
        engine::GameObject& from = target != nullptr ? *target : object;
        selectable.targetGraphic = from.GetComponent<engine::ui::Graphic>();
    });
}

namespace {

void BuildButton(engine::GameObject& object, const json& fields, Context& context) {
    ApplySelectableFields(object.AddComponent<engine::ui::Button>(), object, fields, context);
}

void BuildToggle(engine::GameObject& object, const json& fields, Context& context) {
    auto& toggle = object.AddComponent<engine::ui::Toggle>();
    ApplySelectableFields(toggle, object, fields, context, "Toggle");
    toggle.SetIsOnWithoutNotify(Context::Bool(fields, "IsOn", false));
    engine::GameObject* graphic = context.NodeField(fields, "Graphic");
    engine::GameObject* group = context.NodeField(fields, "Group");
    context.Defer([&toggle, graphic, group] {
        if (graphic != nullptr) toggle.graphic = graphic->GetComponent<engine::ui::Graphic>();
        // The mark shows the value the toggle was built with (it was set before the mark was linked).
        if (toggle.graphic != nullptr) toggle.graphic->SetEnabled(toggle.isOn());
        if (group != nullptr) {
            if (auto* owner = group->GetComponent<engine::ui::ToggleGroup>()) toggle.SetGroup(owner);
        }
    });
}

void BuildToggleGroup(engine::GameObject& object, const json& fields, Context&) {
    object.AddComponent<engine::ui::ToggleGroup>().allowSwitchOff =
        Context::Bool(fields, "AllowSwitchOff", false);
}

void BuildSlider(engine::GameObject& object, const json& fields, Context& context) {
    auto& slider = object.AddComponent<engine::ui::Slider>();
    ApplySelectableFields(slider, object, fields, context, "Slider");
    using Direction = engine::ui::Slider::Direction;
    slider.direction =
        Choice(fields, "Direction",
               std::array<std::string_view, 4>{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"},
               Direction::LeftToRight);
    slider.minValue = Context::Number(fields, "Min", slider.minValue);
    slider.maxValue = Context::Number(fields, "Max", slider.maxValue);
    slider.wholeNumbers = Context::Bool(fields, "WholeNumbers", slider.wholeNumbers);
    slider.fillRect = RectOf(context.NodeField(fields, "Fill"));
    slider.handleRect = RectOf(context.NodeField(fields, "Handle"));
    slider.SetValueWithoutNotify(Context::Number(fields, "Value", slider.minValue));
}

void BuildScrollRect(engine::GameObject& object, const json& fields, Context& context) {
    auto& scroll = object.AddComponent<engine::ui::ScrollRect>();
    using Axis = engine::ui::ScrollRect::Axis;
    scroll.axis =
        Choice(fields, "Axis", std::array<std::string_view, 2>{"Horizontal", "Vertical"}, Axis::Vertical);
    using Movement = engine::ui::ScrollRect::MovementType;
    scroll.movementType =
        Choice(fields, "Movement", std::array<std::string_view, 3>{"Unrestricted", "Elastic", "Clamped"},
               Movement::Elastic);
    scroll.inertia = Context::Bool(fields, "Inertia", scroll.inertia);
    scroll.decelerationRate = Context::Number(fields, "DecelerationRate", scroll.decelerationRate);
    scroll.scrollSensitivity = Context::Number(fields, "Sensitivity", scroll.scrollSensitivity);
    scroll.content = RectOf(context.NodeField(fields, "Content"));
    scroll.viewport = RectOf(context.NodeField(fields, "Viewport"));
    scroll.scrollbar = context.NodeField(fields, "Scrollbar");
}

void BuildInputField(engine::GameObject& object, const json& fields, Context& context) {
    auto& input = object.AddComponent<engine::ui::InputField>();
    ApplySelectableFields(input, object, fields, context, "InputField");
    input.characterLimit = Context::Integer(fields, "CharacterLimit", input.characterLimit);
    input.contentType =
        Choice(fields, "ContentType",
               std::array<std::string_view, 8>{"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric",
                                               "Name", "EmailAddress", "Pin", "Password"},
               input.contentType);
    engine::GameObject* text = context.NodeField(fields, "Text");
    engine::GameObject* placeholder = context.NodeField(fields, "Placeholder");
    context.Defer([&input, text, placeholder] {
        if (text != nullptr) input.textComponent = text->GetComponent<engine::ui::Text>();
        if (placeholder != nullptr) input.placeholder = placeholder->GetComponent<engine::ui::Graphic>();
    });
}

engine::ui::RectOffset Padding(const json& fields) {
    engine::ui::RectOffset padding;
    const auto value = fields.find("Padding");
    if (value != fields.end() && value->is_array() && value->size() == 4 &&
        std::ranges::all_of(*value, [](const json& side) { return side.is_number_integer(); })) {
        padding.left = (*value)[0].get<int>();
        padding.right = (*value)[1].get<int>();
        padding.top = (*value)[2].get<int>();
        padding.bottom = (*value)[3].get<int>();
    }
    return padding;
}

template <class Group>
Group& AddGroup(engine::GameObject& object, const json& fields) {
    auto& group = object.AddComponent<Group>();
    group.padding = Padding(fields);
    group.childAlignment = Choice(fields, "ChildAlignment", Anchors, group.childAlignment);
    return group;
}

template <class Group>
void BuildLine(engine::GameObject& object, const json& fields, Context&) {
    auto& group = AddGroup<Group>(object, fields);
    group.spacing = Context::Number(fields, "Spacing", group.spacing);
    group.childControlWidth = Context::Bool(fields, "ControlWidth", group.childControlWidth);
    group.childControlHeight = Context::Bool(fields, "ControlHeight", group.childControlHeight);
    group.childForceExpandWidth = Context::Bool(fields, "ExpandWidth", group.childForceExpandWidth);
    group.childForceExpandHeight = Context::Bool(fields, "ExpandHeight", group.childForceExpandHeight);
}

void BuildGrid(engine::GameObject& object, const json& fields, Context&) {
    auto& grid = AddGroup<engine::ui::GridLayoutGroup>(object, fields);
    grid.cellSize = Context::Vector(fields, "CellSize", grid.cellSize);
    grid.spacing = Context::Vector(fields, "Spacing", grid.spacing);
    using Constraint = engine::ui::GridLayoutGroup::Constraint;
    grid.constraint = Choice(fields, "Constraint",
                             std::array<std::string_view, 3>{"Flexible", "FixedColumnCount", "FixedRowCount"},
                             Constraint::Flexible);
    grid.constraintCount = Context::Integer(fields, "Count", grid.constraintCount);
}

void BuildLayoutElement(engine::GameObject& object, const json& fields, Context&) {
    auto& element = object.AddComponent<engine::ui::LayoutElement>();
    element.minWidth = Context::Number(fields, "MinWidth", element.minWidth);
    element.minHeight = Context::Number(fields, "MinHeight", element.minHeight);
    element.preferredWidth = Context::Number(fields, "PreferredWidth", element.preferredWidth);
    element.preferredHeight = Context::Number(fields, "PreferredHeight", element.preferredHeight);
    element.flexibleWidth = Context::Number(fields, "FlexibleWidth", element.flexibleWidth);
    element.flexibleHeight = Context::Number(fields, "FlexibleHeight", element.flexibleHeight);
    element.ignoreLayout = Context::Bool(fields, "IgnoreLayout", element.ignoreLayout);
}

void BuildFitter(engine::GameObject& object, const json& fields, Context&) {
    auto& fitter = object.AddComponent<engine::ui::ContentSizeFitter>();
    using Fit = engine::ui::ContentSizeFitter::FitMode;
    constexpr std::array<std::string_view, 3> modes = {"Unconstrained", "MinSize", "PreferredSize"};
    fitter.horizontalFit = Choice(fields, "Horizontal", modes, Fit::Unconstrained);
    fitter.verticalFit = Choice(fields, "Vertical", modes, Fit::Unconstrained);
}

void BuildCanvas(engine::GameObject& object, const json& fields, Context&) {
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = Context::Integer(fields, "SortingOrder", canvas.sortingOrder);
}

void BuildCanvasGroup(engine::GameObject& object, const json& fields, Context&) {
    auto& group = object.AddComponent<engine::ui::CanvasGroup>();
    group.alpha = Context::Number(fields, "Alpha", group.alpha);
    group.interactable = Context::Bool(fields, "Interactable", group.interactable);
    group.blocksRaycasts = Context::Bool(fields, "BlocksRaycasts", group.blocksRaycasts);
    group.ignoreParentGroups = Context::Bool(fields, "IgnoreParentGroups", group.ignoreParentGroups);
}

// Drives the opacity of the node at `path` below the animator: its CanvasGroup's alpha, else its
// Graphic's colour alpha. False when the node has neither.
bool BindAlpha(engine::Animator& animator, engine::GameObject& root, const std::string& path) {
    engine::GameObject* node = FindUiNode(root, path);
    if (node == nullptr) return false;
    if (auto* group = node->GetComponent<engine::ui::CanvasGroup>()) {
        animator.BindFloat(
            path, UiAlphaProperty,
            [ref = engine::ObjectRef<engine::ui::CanvasGroup>(group)](float alpha) {
                if (engine::ui::CanvasGroup* held = ref.Get()) held->alpha = alpha;
            },
            group->alpha);
        return true;
    }
    if (auto* graphic = node->GetComponent<engine::ui::Graphic>()) {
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

// The controller is given whole in the layout; its curves' "alpha" properties are bound once every node
// has its components.
void BuildAnimator(engine::GameObject& object, const json& fields, Context& context) {
    auto& animator = object.AddComponent<engine::Animator>();
    std::shared_ptr<engine::AnimatorController> controller;
    try {
        controller = engine::AnimatorController::FromJson(fields.value("Controller", json::object()));
    } catch (const std::exception& error) {
        engine::Console::LogError("UI layout: the animator on " + object.GetName() +
                                  " has no controller: " + error.what());
        return;
    }
    context.Defer([&animator, &object, controller] {
        for (const engine::AnimationClip& clip : controller->clips)
            for (const engine::AnimationCurveBinding& curve : clip.curves)
                if (curve.property == UiAlphaProperty && !BindAlpha(animator, object, curve.path))
                    engine::Console::LogError("UI layout: the animator on " + object.GetName() +
                                              " fades no group or graphic at \"" + curve.path + "\"");
        animator.SetController(controller);
    });
}

}  // namespace

void RegisterBuiltinUiComponents(UiComponentRegistry& registry) {
    registry.Register("Image", &BuildImage);
    registry.Register("Text", &BuildText);
    registry.Register("Button", &BuildButton);
    registry.Register("Toggle", &BuildToggle);
    registry.Register("ToggleGroup", &BuildToggleGroup);
    registry.Register("Slider", &BuildSlider);
    registry.Register("ScrollRect", &BuildScrollRect);
    registry.Register("InputField", &BuildInputField);
    registry.Register("Mask", [](engine::GameObject& object, const json& fields, Context&) {
        object.AddComponent<engine::ui::Mask>().showMaskGraphic = Context::Bool(fields, "ShowGraphic", true);
    });
    registry.Register("RaycastTarget", [](engine::GameObject& object, const json&, Context&) {
        object.AddComponent<engine::ui::InvisibleRaycastTarget>();
    });
    registry.Register("GraphicRaycaster", [](engine::GameObject& object, const json&, Context&) {
        object.AddComponent<engine::ui::GraphicRaycaster>();
    });
    registry.Register("Canvas", &BuildCanvas);
    registry.Register("CanvasGroup", &BuildCanvasGroup);
    registry.Register("Animator", &BuildAnimator);
    registry.Register("HorizontalLayoutGroup", &BuildLine<engine::ui::HorizontalLayoutGroup>);
    registry.Register("VerticalLayoutGroup", &BuildLine<engine::ui::VerticalLayoutGroup>);
    registry.Register("GridLayoutGroup", &BuildGrid);
    registry.Register("LayoutElement", &BuildLayoutElement);
    registry.Register("ContentSizeFitter", &BuildFitter);
}

}  // namespace skyrend::ui
