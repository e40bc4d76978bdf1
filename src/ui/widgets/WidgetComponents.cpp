/*
 * Tells the layout system how to build the widgets of this folder. Each Describe function binds
 * the names used in layouts to members of one component, and RegisterWidgetComponents declares the
 * component under its own name with that function. Where plain fields are not enough, hooks finish
 * the work: OnBuild gives a dropdown its row maker, and OnLinked handles what depends on
 * references already being filled in. The names are the contract with the layouts, so renaming one
 * here breaks the layouts that use it.
 */
#include "ui/widgets/WidgetComponents.h"

#include "ui/layout/UiLayouts.h"
#include "ui/widgets/BindingIcons.h"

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
#include "ui/layout/UiDeclaration.h"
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

// Also included by the menu select button and the labeled button, so a field added here reaches
// all three.
void DescribePressedButton(LayoutOf<PressedButton>& t) {
    t.Include(SelectableFields());
    t.Enum("ButtonType", &PressedButton::Type,
           {{"Single", ButtonType::Single},
            {"MultiTap", ButtonType::MultiTap},
            {"OnRelease", ButtonType::OnRelease}});
}

// Its references are read before it wakes: the tree activates after every component is built.
void DescribeMenuSelectButton(LayoutOf<MenuSelectButton>& t) {
    t.Include(&DescribePressedButton);
    // Comes from the services, not from the layout, unlike the three references below.
    t.Inject(&MenuSelectButton::CustomColors);
    t.Field("Background", &MenuSelectButton::Background);
    t.Field("Stroke", &MenuSelectButton::Stroke);
    t.Field("Label", &MenuSelectButton::Label);
}

void DescribeEngineDropdown(LayoutOf<engine::ui::Dropdown>& t) {
    t.Include(SelectableFields());
    t.Field("ItemHeight", &engine::ui::Dropdown::itemHeight);
    t.Field("Caption", &engine::ui::Dropdown::captionText);
}

// The engine's dropdown with the menus' addition; its rows are made from the item layout (its "Label"
// child shows the option's text) when one is named.
void DescribeDropDown(LayoutOf<CustomUIDropDown>& t) {
    // Describes the engine dropdown held inside the component, so a layout sets the fields of both
    // in one place.
    t.Part(&CustomUIDropDown::Dropdown, &DescribeEngineDropdown);
    t.Layout("Item", &CustomUIDropDown::ItemLayout);
    t.OnBuild([](CustomUIDropDown& custom, UiBuildContext& context) {
        zarvo::IContainer* container = context.Services().Container;
        // Without a container or an item layout MakeItem is left as it was.
        if (container == nullptr || custom.ItemLayout.empty()) return;
        // The function outlives this build step. It therefore holds its own copy of the layout's
        // name, and only a weak reference to the layouts, so an open menu does not keep them
        // alive.
        custom.MakeItem = [layouts = std::weak_ptr<UiLayouts>(container->Get<UiLayouts>()),
                           item = custom.ItemLayout](engine::ui::RectTransform& list,
                                                     const engine::ui::Dropdown::OptionData& option,
                                                     int) -> engine::GameObject& {
            // Empty once the layouts are gone; the row then falls back to the plain object made
            // below.
            const auto held = layouts.lock();
            engine::GameObject* row = held ? held->Instantiate(item, list.GetTransform()) : nullptr;
            if (row == nullptr) {  // logged by the layouts; an empty row keeps the list whole
                row = &engine::GameObject::Create("Item");
                row->GetTransform().SetParent(&list.GetTransform(), false);
            }
            // The label is optional: a row without a "Label" node or without a text component on
            // it is still returned, only without the option's text.
            if (engine::GameObject* label = FindUiNode(*row, "Label"))
                if (auto* text = label->GetComponent<engine::ui::Text>()) text->SetText(option.text);
            // Never null here, because the fallback has filled in a missing row; the signature
            // returns a reference and needs this.
            return *row;
        };
    });
}

void DescribeStyleText(LayoutOf<CustomStyleText>& t) {
    t.Enum("Style", &CustomStyleText::StyleType,
           {{"Body", CustomStyleType::Body},
            {"Caps", CustomStyleType::Caps},
            {"Header", CustomStyleType::Header},
            {"ImportantText", CustomStyleType::ImportantText}});
}

void DescribeToggle(LayoutOf<ZarvoToggle>& t) {
    // The toggle subscribes to this button when it wakes and does nothing but log an error without
    // it, hence required.
    t.Field("Button", &ZarvoToggle::ButtonRef).Required();
    t.Field("Panel", &ZarvoToggle::Panel);
}

void DescribeToggleGroup(LayoutOf<ZarvoToggleGroup>& t) {
    // The order in the layout is the tab order: it decides the reported indices and the neighbours
    // reached with the shoulders.
    t.Field("Toggles", &ZarvoToggleGroup::Toggles);
    t.Field("StartIndex", &ZarvoToggleGroup::StartIndex);
    // A tab bar cycles on the shoulders: their hints stand at its two ends.
    t.OnLinked([](ZarvoToggleGroup& group, UiBuildContext& context) {
        const auto layouts = context.Injected<UiLayouts>();
        // Without the layouts the tab bar still works, only without its two hints.
        if (!layouts) return;
        // The left hint is added first, then the right one, both as components on the group's own
        // object.
        for (const bool right : {false, true}) {
            auto& hint = group.GetGameObject().AddComponent<MenuHint>();
            hint.Action =
                right ? input::BindingIconAction::MenuTabRight : input::BindingIconAction::MenuTabLeft;
            hint.Right = right;
            // Place runs after Action and Right are set, and what it returns is kept as the hint's
            // icon.
            hint.Icon = hint.Place(*layouts);
        }
    });
}

void DescribePooledList(LayoutOf<PooledScrollList>& t) {
    // Both the view and its content must be named in the layout.
    t.Field("ScrollView", &PooledScrollList::ScrollView).Required();
    t.Field("Content", &PooledScrollList::ContentRoot).Required();
}

void DescribeCarousel(LayoutOf<ScrollCarousel>& t) {
    t.Field("ScrollView", &ScrollCarousel::ScrollView).Required();
    t.Field("Content", &ScrollCarousel::Content).Required();
    t.Field("ScrollRate", &ScrollCarousel::ScrollRate);
    t.Field("LimitFastScroll", &ScrollCarousel::LimitFastScroll);
    // Waits for the link step, when the scroll view and content references have been filled in.
    t.OnLinked([](ScrollCarousel& carousel, UiBuildContext&) { carousel.RefreshContent(); });
}

void DescribeImageCarousel(LayoutOf<ImageCarousel>& t) {
    // Refers to a carousel component described separately, so a layout needs both: the carousel
    // for scrolling and this one for its images.
    t.Field("Carousel", &ImageCarousel::Carousel).Required();
    t.Field("Content", &ImageCarousel::Content).Required();
    t.Field("ImageSize", &ImageCarousel::ImageSize);
}

void DescribeScrollSnap(LayoutOf<ScrollSnap>& t) {
    t.Field("ListScroll", &ScrollSnap::ListScroll).Required();
    t.Field("ListContent", &ScrollSnap::ListContent).Required();
}

// No field is required. Image and text are checked for null by the button itself, and both colours
// have defaults in the class, so a layout names only what it wants to change.
void DescribeSelectionButton(LayoutOf<SelectionButton>& t) {
    t.Field("Button", &SelectionButton::ButtonRef);
    t.Field("Image", &SelectionButton::ImageRef);
    t.Field("Highlight", &SelectionButton::Highlight);
    t.Field("Disable", &SelectionButton::Disable);
    t.Field("Text", &SelectionButton::TextRef);
    t.Field("SelectedColor", &SelectionButton::SelectedTextColor);
    t.Field("DeselectedColor", &SelectionButton::DeselectedTextColor);
    // Without a button of its own it is the button on its node.
    t.OnLinked([](SelectionButton& selection, UiBuildContext&) {
        // A button named in the layout wins. If the node has none either, the reference stays null
        // and the selection button logs an error when it wakes.
        if (selection.ButtonRef == nullptr)
            selection.ButtonRef = selection.GetGameObject().GetComponent<engine::ui::Button>();
    });
}

// None of these references is marked as required, so a layout may leave out the text or the
// graphic.
void DescribeIteratingList(LayoutOf<IteratingListView>& t) {
    t.Field("Next", &IteratingListView::NextButton);
    t.Field("Previous", &IteratingListView::PreviousButton);
    t.Field("Text", &IteratingListView::TextRef);
    t.Field("Graphic", &IteratingListView::GraphicRef);
    t.Field("Wrapping", &IteratingListView::IsWrapping);
}

}  // namespace

// Stands outside the unnamed namespace, so descriptions in other source files can include it as
// this one includes that of the pressed button.
void DescribeLabeledButton(LayoutOf<LabeledButton>& t) {
    t.Include(&DescribePressedButton);
    t.Field("Label", &LabeledButton::Label);
}

// A new widget needs a line here as well as its Describe function; without it a layout cannot ask
// for the component by name.
void RegisterWidgetComponents(UiComponentRegistry& registry) {
    registry.Declare<PressedButton>("PressedButton", &DescribePressedButton);
    registry.Declare<LabeledButton>("LabeledButton", &DescribeLabeledButton);
    registry.Declare<MenuSelectButton>("MenuSelectButton", &DescribeMenuSelectButton);
    registry.Declare<CustomUIDropDown>("CustomUIDropDown", &DescribeDropDown);
    registry.Declare<CustomStyleText>("CustomStyleText", &DescribeStyleText);
    registry.Declare<ZarvoToggle>("ZarvoToggle", &DescribeToggle);
    registry.Declare<ZarvoToggleGroup>("ZarvoToggleGroup", &DescribeToggleGroup);
    registry.Declare<PooledScrollList>("PooledScrollList", &DescribePooledList);
    registry.Declare<ScrollCarousel>("ScrollCarousel", &DescribeCarousel);
    registry.Declare<ImageCarousel>("ImageCarousel", &DescribeImageCarousel);
    registry.Declare<ScrollSnap>("ScrollSnap", &DescribeScrollSnap);
    registry.Declare<SelectionButton>("SelectionButton", &DescribeSelectionButton);
    registry.Declare<IteratingListView>("IteratingListView", &DescribeIteratingList);
}

}  // namespace skyrend::ui
