#include "ui/widgets/WidgetComponents.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/util/CustomColors.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"
#include "ui/widgets/CustomUIDropDown.h"
#include "ui/widgets/IteratingListView.h"
#include "ui/widgets/LabeledButtons.h"
#include "ui/widgets/PooledScrollList.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/ScrollCarousel.h"
#include "ui/widgets/SelectionList.h"
#include "ui/widgets/TextStyles.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

engine::ui::RectTransform* RectAt(engine::GameObject* object) {
    return object != nullptr ? &engine::ui::EnsureRectTransform(*object) : nullptr;
}

ButtonType PressMode(const json& fields) {
    const std::string mode = Context::String(fields, "ButtonType", "MultiTap");
    if (mode == "Single") return ButtonType::Single;
    if (mode == "OnRelease") return ButtonType::OnRelease;
    return ButtonType::MultiTap;
}

void BuildPressedButton(engine::GameObject& object, const json& fields, Context& context) {
    auto& button = object.AddComponent<PressedButton>();
    ApplySelectableFields(button, object, fields, context);
    button.Type = PressMode(fields);
}

void BuildLabeledButton(engine::GameObject& object, const json& fields, Context& context) {
    auto& button = object.AddComponent<LabeledButton>();
    ApplySelectableFields(button, object, fields, context);
    button.Type = PressMode(fields);
    engine::GameObject* label = context.NodeField(fields, "Label");
    context.Defer([&button, label] { button.Label = At<engine::ui::Text>(label); });
}

void BuildMenuSelectButton(engine::GameObject& object, const json& fields, Context& context) {
    // Its references are read before it wakes: the tree activates after every component is built.
    auto& button = object.AddComponent<MenuSelectButton>();
    ApplySelectableFields(button, object, fields, context);
    button.Type = PressMode(fields);
    if (zarvo::IContainer* container = context.Services().Container)
        button.CustomColors = container->Get<zarvo::CustomColors>();
    engine::GameObject* background = context.NodeField(fields, "Background");
    engine::GameObject* stroke = context.NodeField(fields, "Stroke");
    engine::GameObject* label = context.NodeField(fields, "Label");
    context.Defer([&button, background, stroke, label] {
        button.Background = At<engine::ui::Image>(background);
        button.Stroke = At<engine::ui::Image>(stroke);
        button.Label = At<engine::ui::Text>(label);
    });
}

// The engine's dropdown with the menus' addition; its rows are made from the item layout (its "Label"
// child shows the option's text) when one is named.
void BuildDropDown(engine::GameObject& object, const json& fields, Context& context) {
    auto& dropdown = object.AddComponent<engine::ui::Dropdown>();
    ApplySelectableFields(dropdown, object, fields, context);
    dropdown.itemHeight = Context::Number(fields, "ItemHeight", dropdown.itemHeight);
    auto& custom = object.AddComponent<CustomUIDropDown>();
    custom.Dropdown = &dropdown;
    zarvo::IContainer* container = context.Services().Container;
    const std::string item = Context::String(fields, "Item");
    if (container != nullptr && !item.empty()) {
        custom.MakeItem = [layouts = std::weak_ptr<UiLayouts>(container->Get<UiLayouts>()), item](
                              engine::ui::RectTransform& list, const engine::ui::Dropdown::OptionData& option,
                              int) -> engine::GameObject& {
            const auto held = layouts.lock();
            engine::GameObject* row = held ? held->Instantiate(item, list.GetTransform()) : nullptr;
            if (row == nullptr) {  // logged by the layouts; an empty row keeps the list whole
                row = &engine::GameObject::Create("Item");
                row->GetTransform().SetParent(&list.GetTransform(), false);
            }
            if (engine::GameObject* label = FindUiNode(*row, "Label"))
                if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetText(option.text);
            return *row;
        };
    }
    engine::GameObject* caption = context.NodeField(fields, "Caption");
    context.Defer([&dropdown, caption] { dropdown.captionText = At<engine::ui::Text>(caption); });
}

void BuildToggle(engine::GameObject& object, const json& fields, Context& context) {
    auto& toggle = object.AddComponent<ZarvoToggle>();
    engine::GameObject* button = context.NodeField(fields, "Button");
    toggle.Panel = context.NodeField(fields, "Panel");
    context.Defer([&toggle, button] { toggle.ButtonRef = At<PressedButton>(button); });
}

void BuildToggleGroup(engine::GameObject& object, const json& fields, Context& context) {
    auto& group = object.AddComponent<ZarvoToggleGroup>();
    group.StartIndex = Context::Integer(fields, "StartIndex", -1);
    const std::vector<engine::GameObject*> toggles = context.NodeListField(fields, "Toggles");
    context.Defer([&group, toggles] {
        for (engine::GameObject* toggle : toggles) group.Toggles.push_back(At<ZarvoToggle>(toggle));
    });
}

void BuildPooledList(engine::GameObject& object, const json& fields, Context& context) {
    auto& list = object.AddComponent<PooledScrollList>();
    engine::GameObject* view = context.NodeField(fields, "ScrollView");
    list.ContentRoot = RectAt(context.NodeField(fields, "Content"));
    context.Defer([&list, view] { list.ScrollView = At<engine::ui::ScrollRect>(view); });
}

void BuildCarousel(engine::GameObject& object, const json& fields, Context& context) {
    auto& carousel = object.AddComponent<ScrollCarousel>();
    engine::GameObject* view = context.NodeField(fields, "ScrollView");
    carousel.Content = RectAt(context.NodeField(fields, "Content"));
    carousel.ScrollRate = Context::Number(fields, "ScrollRate", ScrollCarousel::DefaultScrollRate);
    carousel.LimitFastScroll = Context::Bool(fields, "LimitFastScroll", false);
    context.Defer([&carousel, view] {
        carousel.ScrollView = At<engine::ui::ScrollRect>(view);
        carousel.RefreshContent();
    });
}

void BuildImageCarousel(engine::GameObject& object, const json& fields, Context& context) {
    auto& images = object.AddComponent<ImageCarousel>();
    engine::GameObject* carousel = context.NodeField(fields, "Carousel");
    engine::GameObject* content = context.NodeField(fields, "Content");
    images.Content = content != nullptr ? &content->GetTransform() : nullptr;
    images.ImageSize = Context::Vector(fields, "ImageSize", images.ImageSize);
    context.Defer([&images, carousel] { images.Carousel = At<ScrollCarousel>(carousel); });
}

void BuildScrollSnap(engine::GameObject& object, const json& fields, Context& context) {
    auto& snap = object.AddComponent<ScrollSnap>();
    snap.ListScroll = RectAt(context.NodeField(fields, "ListScroll"));
    snap.ListContent = RectAt(context.NodeField(fields, "ListContent"));
}

void BuildSelectionButton(engine::GameObject& object, const json& fields, Context& context) {
    auto& selection = object.AddComponent<SelectionButton>();
    engine::GameObject* button = context.NodeField(fields, "Button");
    engine::GameObject* image = context.NodeField(fields, "Image");
    engine::GameObject* text = context.NodeField(fields, "Text");
    selection.Highlight = context.Sprite(fields, "Highlight");
    selection.Disable = context.Sprite(fields, "Disable");
    selection.SelectedTextColor = Context::Color(fields, "SelectedColor", selection.SelectedTextColor);
    selection.DeselectedTextColor = Context::Color(fields, "DeselectedColor", selection.DeselectedTextColor);
    context.Defer([&selection, &object, button, image, text] {
        selection.ButtonRef = At<engine::ui::Button>(button != nullptr ? button : &object);
        selection.ImageRef = At<engine::ui::Image>(image);
        selection.TextRef = At<engine::ui::Text>(text);
    });
}

void BuildIteratingList(engine::GameObject& object, const json& fields, Context& context) {
    auto& list = object.AddComponent<IteratingListView>();
    list.IsWrapping = Context::Bool(fields, "Wrapping", false);
    engine::GameObject* next = context.NodeField(fields, "Next");
    engine::GameObject* previous = context.NodeField(fields, "Previous");
    engine::GameObject* text = context.NodeField(fields, "Text");
    engine::GameObject* graphic = context.NodeField(fields, "Graphic");
    context.Defer([&list, next, previous, text, graphic] {
        list.NextButton = At<engine::ui::Button>(next);
        list.PreviousButton = At<engine::ui::Button>(previous);
        list.TextRef = At<engine::ui::Text>(text);
        list.GraphicRef = At<engine::ui::Graphic>(graphic);
    });
}

}  // namespace

void RegisterWidgetComponents(UiComponentRegistry& registry) {
    registry.Register("PressedButton", &BuildPressedButton);
    registry.Register("LabeledButton", &BuildLabeledButton);
    registry.Register("MenuSelectButton", &BuildMenuSelectButton);
    registry.Register("CustomUIDropDown", &BuildDropDown);
    registry.Register("CustomStyleText", [](engine::GameObject& object, const json& fields, Context&) {
        const std::string style = Context::String(fields, "Style", "Body");
        auto& tag = object.AddComponent<CustomStyleText>();
        for (const auto& [name, type] : {std::pair{"Body", CustomStyleType::Body},
                                         {"Caps", CustomStyleType::Caps},
                                         {"Header", CustomStyleType::Header},
                                         {"ImportantText", CustomStyleType::ImportantText}})
            if (style == name) tag.StyleType = type;
    });
    registry.Register("ZarvoToggle", &BuildToggle);
    registry.Register("ZarvoToggleGroup", &BuildToggleGroup);
    registry.Register("PooledScrollList", &BuildPooledList);
    registry.Register("ScrollCarousel", &BuildCarousel);
    registry.Register("ImageCarousel", &BuildImageCarousel);
    registry.Register("ScrollSnap", &BuildScrollSnap);
    registry.Register("SelectionButton", &BuildSelectionButton);
    registry.Register("IteratingListView", &BuildIteratingList);
}

}  // namespace skyrend::ui
